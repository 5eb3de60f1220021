/*
 * Holds one v2 feed record as typed members plus the dictionary they came from. Most members are
 * kept as generic values, and the two times are parsed, with a wrong kind refused by an exception.
 * The service builds each record after it has replaced content text with parsed JSON, so both the
 * content member and the kept dictionary see the parsed form. Encoding and decoding share one set
 * of key names, which must change together.
 */
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "framework_extensions/String+YVExtensions.h"
#include "zkw/services/VexoService.h"
#include "utilities/ZKPUtilities.h"

const base::Class& ActivityFeedV2Response::runtimeClass =
    base::ClassBuilder<ActivityFeedV2Response>::lazy("ActivityFeedV2Response", [](auto&) {});

namespace {

// Three outcomes: a missing member or text that does not parse gives none, RFC 3339 text gives the
// date, and another kind, such as a number of milliseconds, throws.
std::optional<base::Date> rfc3339Member(const base::Dictionary& properties, std::string_view key) {
    const base::Value& value = properties.get(key);
    if (value.isNull()) return std::nullopt;
    const auto* text = value.asString();
    if (!text) throw VexoServiceException("NSInvalidArgumentException", base::format("%@ is not text", key));
    return parseRFC3339DateTime(*text);
}

}  // namespace

// A throw from either time leaves no record behind, and the feed's processor block lets it pass,
// so the other records of that answer are lost with it.
ActivityFeedV2Response::ActivityFeedV2Response(const base::Dictionary& properties)
    : feedId_(properties.get("feedId")),
      companyId_(properties.get("companyId")),
      feedType_(properties.get("feedType")),
      priority_(properties.get("priority")),
      content_(properties.get("content")),
      createdTime_(rfc3339Member(properties, "createdTime")),
      expirationTime_(rfc3339Member(properties, "expirationTime")),
      metadata_(properties.get("metadata")),
      properties_(properties) {}

// Adds the feed and company ids to what description() prints.
std::string ActivityFeedV2Response::debugDescription() const {
    return base::format("#%@: [feedType=%@; feedId=%@; companyId=%@; properties=%@]", className(),
                        feedType_.stringValue(), feedId_.stringValue(), companyId_.stringValue(),
                        ZKPUtilities::shapeDescription(base::Value(properties_)));
}

std::string ActivityFeedV2Response::description() const {
    return base::format("<ActivityFeedV2Response %@ keys=%@>", feedType_.stringValue(),
                        ZKPUtilities::shapeDescription(base::Value(properties_)));
}

void ActivityFeedV2Response::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(feedId_, "feedId");
    coder.encodeObject(companyId_, "companyId");
    coder.encodeObject(feedType_, "feedType");
    coder.encodeObject(priority_, "priority");
    coder.encodeObject(content_, "content");
    // An absent time is written as a null value, not skipped.
    coder.encodeObject(createdTime_ ? base::Value(*createdTime_) : base::Value(), "createdTime");
    coder.encodeObject(expirationTime_ ? base::Value(*expirationTime_) : base::Value(), "expirationTime");
    coder.encodeObject(base::Value(properties_), "properties");
}

bool ActivityFeedV2Response::initWithCoder(base::Coder& coder) {
    feedId_ = coder.decodeObjectForKey("feedId");
    companyId_ = coder.decodeObjectForKey("companyId");
    feedType_ = coder.decodeObjectForKey("feedType");
    priority_ = coder.decodeObjectForKey("priority");
    content_ = coder.decodeObjectForKey("content");
    createdTime_ = coder.decodeObjectForKey("createdTime").asDate();
    expirationTime_ = coder.decodeObjectForKey("expirationTime").asDate();
    // Named so that the pointer taken from it stays valid for the copy. A value of another kind
    // leaves properties_ unchanged, and decoding still reports success.
    const base::Value properties = coder.decodeObjectForKey("properties");
    if (const auto* dictionary = properties.asDictionary()) properties_ = *dictionary;
    return true;
}
