#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// One usage-analytics event: action, category, timestamp and its named segments. The three setters also
// write the segment of the same name. A plain record; one thread at a time.
class ZKPAnalyticsEvent : public base::Object {
public:
    std::string className() const override { return "ZKPAnalyticsEvent"; }
    std::string description() const override;

    const std::optional<std::string>& action() const { return action_; }
    void setAction(std::optional<std::string> action);
    const std::optional<std::string>& category() const { return category_; }
    void setCategory(std::optional<std::string> category);
    const std::optional<std::string>& timestamp() const { return timestamp_; }
    void setTimestamp(std::optional<std::string> timestamp);

    const base::Dictionary& segments() const { return segments_; }
    base::Dictionary& segments() { return segments_; }
    void setSegments(base::Dictionary segments) { segments_ = std::move(segments); }
    // Existing keys are replaced.
    void addSegments(const base::Dictionary& segments);
    // An absent value removes the segment.
    void setSegmentWithName(std::string_view name, std::optional<base::Value> value);
    base::Value getSegmentWithName(std::string_view name) const;

    // {"action", "category", "time", "segments"}, each only when its field is set.
    base::Dictionary getDictionary() const;

private:
    std::optional<std::string> action_;
    std::optional<std::string> category_;
    std::optional<std::string> timestamp_;
    base::Dictionary segments_;
};
