#include "reports/ZKNWebFetchProfitAndLossDataRequest.h"

#include <string_view>
#include <utility>

#include "base/Strings.h"

namespace {

std::optional<std::string> rangeText(const std::optional<base::Dictionary>& range, std::string_view key) {
    if (!range) return std::nullopt;
    const std::string* text = range->get(key).asString();
    return text ? std::optional(*text) : std::nullopt;
}

constexpr std::pair<std::string_view, ZKNWebReportsRangeType> kRangeTypes[] = {
    {"thisMonth", ZKNWebReportsRangeTypeThisMonth}, {"lastMonth", ZKNWebReportsRangeTypeLastMonth},
    {"thisYear", ZKNWebReportsRangeTypeThisYear},   {"allTime", ZKNWebReportsRangeTypeAllTime},
    {"custom", ZKNWebReportsRangeTypeCustom},
};

}  // namespace

std::optional<std::string> ZKNWebFetchProfitAndLossDataRequest::getStartDate() { return rangeText(getRange(), "start"); }

std::optional<std::string> ZKNWebFetchProfitAndLossDataRequest::getEndDate() { return rangeText(getRange(), "end"); }

ZKNWebReportsRangeType ZKNWebFetchProfitAndLossDataRequest::getRangeType() {
    const std::optional<std::string> type = getRangeString();
    if (!type) return ZKNWebReportsRangeTypeUnknown;
    for (const auto& [name, code] : kRangeTypes) {
        if (base::equalsCaseInsensitive(*type, name)) return code;
    }
    return ZKNWebReportsRangeTypeUnknown;
}
