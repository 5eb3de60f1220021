#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "web/server/ZKNWebRequest.h"

// The bridge request "analytics": JSON data with "action", "category" and "segments" (an object). A
// member of another type, or data that is not JSON, reads as absent.
class ZKNWebAnalyticsRequest : public ZKNWebRequest {
public:
    explicit ZKNWebAnalyticsRequest(const ZKNWebRequest& request) : ZKNWebRequest(request) {}
    std::string className() const override { return "ZKNWebAnalyticsRequest"; }

    std::optional<std::string> getAction() { return stringEntry("action"); }
    std::optional<std::string> getCategory() { return stringEntry("category"); }
    std::optional<base::Dictionary> getSegments() { return dictionaryEntry("segments"); }
    // The value under `name` in the segments; null when absent.
    base::Value getSegmentByName(std::string_view name);
};
