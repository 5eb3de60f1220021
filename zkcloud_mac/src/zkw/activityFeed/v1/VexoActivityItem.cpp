/*
 * Turns one feed dictionary into a typed record and moves that record in and out of a coder.
 * Construction lower-cases the two type texts and settles on a date by trying several forms, with
 * the current time as the last resort. The source dictionary is kept beside the typed fields and
 * both are archived, so decoding restores the fields without parsing the dictionary again.
 */
#include "zkw/activityFeed/v1/VexoActivityItem.h"

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "framework_extensions/String+YVExtensions.h"
#include "zkw/services/VexoService.h"
#include "utilities/ZKPUtilities.h"

const base::Class& VexoActivityItem::runtimeClass =
    base::ClassBuilder<VexoActivityItem>::lazy("VexoActivityItem", [](auto&) {});

namespace {

// A lower-cased text member; the empty text when missing, a throw when of another kind.
std::string lowerText(const base::Dictionary& properties, std::string_view key) {
    const base::Value& value = properties.get(key);
    if (value.isNull()) return "";
    const auto* text = value.asString();
    // The throw leaves the constructor, so no half-filled item exists; the feed's processor block
    // does not catch it, so one such element ends the whole array.
    if (!text) throw VexoServiceException("NSInvalidArgumentException", base::format("%@ is not text", key));
    return base::asciiLowercased(*text);
}

// Every "." followed by digits and then "-" becomes "-".
std::string withoutFractionBeforeOffset(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            // With "10:11:12.345-08:00", j stops at the "-" and the copy resumes there, giving
            // "10:11:12-08:00". In "10:11:12.345Z" the digits end at "Z", so the fraction stays.
            std::size_t j = i + 1;
            while (j < text.size() && base::isAsciiDigit(text[j])) ++j;
            if (j < text.size() && text[j] == '-') {
                i = j - 1;  // the "-" is copied next
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The text date forms the companion meets besides RFC 3339.
std::optional<base::Date> parseLooseDate(const std::string& text) {
    if (auto date = parseRFC3339DateTime(text)) return date;
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd'T'HH:mm:ss", "MM/dd/yyyy HH:mm", "MM/dd/yyyy", "yyyy-MM-dd"}) {
        // These patterns carry no offset, so the text is read in the system time zone. The first
        // pattern that matches wins, and in the slash forms the month comes first: "03/04/2015" is
        // 4 March.
        base::DateFormatter formatter(pattern, base::Locale("en_US_POSIX"), base::TimeZone::systemTimeZone());
        if (auto date = formatter.dateFromString(text)) return date;
    }
    return std::nullopt;
}

}  // namespace

VexoActivityItem::VexoActivityItem(const base::Dictionary& properties)
    : action_(properties.get("action")),
      activityDate_(dateFromProperties(properties)),
      activityId_(properties.get("activityId")),
      activityType_(lowerText(properties, "activityType")),
      filterType_(lowerText(properties, "filterType")),
      isCompleted_(properties.get("completed").boolValue()),
      isAttention_(properties.get("isAttention").boolValue()),
      nlsDescription_(properties.get("nlsDescription")),
      properties_(properties) {}

// The kind of "activityDate" picks the branch, not whether it parses: once it is text, "dateTime"
// is not consulted, and text that fails to parse ends as now.
base::Date VexoActivityItem::dateFromProperties(const base::Dictionary& properties) {
    std::optional<base::Date> date;
    const base::Value& activityDate = properties.get("activityDate");
    if (const auto* text = activityDate.asString()) {
        date = parseRFC3339DateTime(withoutFractionBeforeOffset(*text));
    } else if (activityDate.isNumber() && !activityDate.isBool()) {
        // Milliseconds become seconds, so 1500000000000 gives 1500000000. A boolean is kept out of
        // this branch and falls through to "dateTime".
        date = base::Date(activityDate.doubleValue() / 1000.0);
    } else if (const auto* dateTime = properties.get("dateTime").asString()) {
        date = parseLooseDate(*dateTime);
    }
    return date.value_or(base::Clock::now());
}

// Unlike description(), this prints the activity id and the nlsDescription text, so its output can
// hold user data.
std::string VexoActivityItem::debugDescription() const {
    return base::format(
        "#VexoActivityItem: [activityType=%@; activityId=%@; activityDate=%@; filterType=%@; isCompleted=%@; "
        "isAttention=%@; nlsDescription=%@; properties=%@]",
        activityType_, activityId_.stringValue(), base::format("%f", activityDate_.timeIntervalSince1970()), filterType_,
        isCompleted_ ? "YES" : "NO", isAttention_ ? "YES" : "NO", nlsDescription_.stringValue(),
        ZKPUtilities::shapeDescription(base::Value(properties_)));
}

std::string VexoActivityItem::description() const {
    return base::format("<VexoActivityItem %@ %@ keys=%@>", activityType_, filterType_,
                        ZKPUtilities::shapeDescription(base::Value(properties_)));
}

// The keys must match those in initWithCoder. They are not all the feed's own names: the completed
// flag arrives as "completed" but is archived as "isCompleted".
void VexoActivityItem::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(action_, "action");
    coder.encodeObject(base::Value(activityDate_), "activityDate");
    coder.encodeObject(activityId_, "activityId");
    coder.encodeObject(base::Value(activityType_), "activityType");
    coder.encodeObject(base::Value(filterType_), "filterType");
    coder.encodeBool(isCompleted_, "isCompleted");
    coder.encodeBool(isAttention_, "isAttention");
    coder.encodeObject(nlsDescription_, "nlsDescription");
    coder.encodeObject(base::Value(properties_), "properties");
}

bool VexoActivityItem::initWithCoder(base::Coder& coder) {
    action_ = coder.decodeObjectForKey("action");
    // An archive without a usable date leaves the present activityDate_ in place.
    if (const auto date = coder.decodeObjectForKey("activityDate").asDate()) activityDate_ = *date;
    activityId_ = coder.decodeObjectForKey("activityId");
    // Taken as stored, because the constructor lower-cased both type texts before they could be
    // encoded.
    activityType_ = coder.decodeObjectForKey("activityType").stringValue();
    filterType_ = coder.decodeObjectForKey("filterType").stringValue();
    isCompleted_ = coder.decodeBoolForKey("isCompleted");
    isAttention_ = coder.decodeBoolForKey("isAttention");
    nlsDescription_ = coder.decodeObjectForKey("nlsDescription");
    // The named local keeps the decoded value alive while the dictionary pointer into it is used
    // for the copy.
    const base::Value properties = coder.decodeObjectForKey("properties");
    if (const auto* dictionary = properties.asDictionary()) properties_ = *dictionary;
    return true;
}
