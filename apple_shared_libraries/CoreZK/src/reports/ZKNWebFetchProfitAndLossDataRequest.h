#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Value.h"
#include "web/server/ZKNWebRequest.h"

// Range types of the profit-and-loss request; 0 for a "type" the request does not know.
enum ZKNWebReportsRangeType : std::int64_t {
    ZKNWebReportsRangeTypeUnknown = 0,
    ZKNWebReportsRangeTypeCustom = 1,
    ZKNWebReportsRangeTypeThisMonth = 2,
    ZKNWebReportsRangeTypeLastMonth = 3,
    ZKNWebReportsRangeTypeThisYear = 4,
    ZKNWebReportsRangeTypeAllTime = 5,
};

// The bridge request "fetchProfitAndLossReportsData": JSON data with "type" (the range type's name) and
// "range" ({"start": text, "end": text}). A member of another type, or data that is not JSON, reads as
// absent.
class ZKNWebFetchProfitAndLossDataRequest : public ZKNWebRequest {
public:
    explicit ZKNWebFetchProfitAndLossDataRequest(const ZKNWebRequest& request) : ZKNWebRequest(request) {}
    std::string className() const override { return "ZKNWebFetchProfitAndLossDataRequest"; }

    std::optional<base::Dictionary> getRange() { return dictionaryEntry("range"); }
    std::optional<std::string> getStartDate();
    std::optional<std::string> getEndDate();
    // The "type" text as the page sent it.
    std::optional<std::string> getRangeString() { return stringEntry("type"); }
    // "thisMonth", "lastMonth", "thisYear", "allTime", "custom" compared in that order without regard to
    // case, the first match winning; 0 for anything else.
    ZKNWebReportsRangeType getRangeType();
};
