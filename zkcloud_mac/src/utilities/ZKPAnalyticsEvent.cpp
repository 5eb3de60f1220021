/*
 * Holds one event's fields and mirrors action, category and timestamp into its segments. The
 * mirroring runs one way, from the setters: changing a segment directly leaves the field as it
 * was, so the two can differ in the dictionary made for sending.
 */
#include "utilities/ZKPAnalyticsEvent.h"

#include "base/Format.h"

namespace {
std::string orNull(const std::optional<std::string>& text) { return text ? *text : std::string("(null)"); }
}  // namespace

std::string ZKPAnalyticsEvent::description() const {
    return base::format("Analytics event action='%@' category='%@' time='%@' segments='%@'", orNull(action_),
                        orNull(category_), orNull(timestamp_), base::Value(segments_).description());
}

void ZKPAnalyticsEvent::setAction(std::optional<std::string> action) {
    action_ = std::move(action);
    // Clearing the action also removes its segment, so no stale value stays behind.
    setSegmentWithName("action", action_ ? std::optional<base::Value>(*action_) : std::nullopt);
}

void ZKPAnalyticsEvent::setCategory(std::optional<std::string> category) {
    category_ = std::move(category);
    setSegmentWithName("category", category_ ? std::optional<base::Value>(*category_) : std::nullopt);
}

void ZKPAnalyticsEvent::setTimestamp(std::optional<std::string> timestamp) {
    timestamp_ = std::move(timestamp);
    setSegmentWithName("timestamp", timestamp_ ? std::optional<base::Value>(*timestamp_) : std::nullopt);
}

void ZKPAnalyticsEvent::addSegments(const base::Dictionary& segments) {
    // A key such as "action" overwrites the mirrored segment but not the field.
    for (const auto& [key, value] : segments) segments_.set(key, value);
}

void ZKPAnalyticsEvent::setSegmentWithName(std::string_view name, std::optional<base::Value> value) {
    if (value) segments_.set(std::string(name), std::move(*value));
    else segments_.remove(name);
}

base::Value ZKPAnalyticsEvent::getSegmentWithName(std::string_view name) const {
    const auto* found = segments_.find(name);
    // An unknown name gives a default value, not an error.
    return found ? *found : base::Value();
}

base::Dictionary ZKPAnalyticsEvent::getDictionary() const {
    base::Dictionary dictionary;
    if (action_) dictionary.set("action", *action_);
    if (category_) dictionary.set("category", *category_);
    // The key here is "time", while the mirrored segment is named "timestamp".
    if (timestamp_) dictionary.set("time", *timestamp_);
    // Written even when there are no segments.
    dictionary.set("segments", segments_);
    return dictionary;
}
