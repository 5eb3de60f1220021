#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "zkw/services/VexoService.h"

class ZKPUserCompanyContext;

// Keys of the per-user-and-company data the feed reads and writes.
inline constexpr std::string_view FIRST_TIME_LAUNCH_DATE = "FirstTimeLaunchDate";
inline constexpr std::string_view FEED_LAST_UPDATED_DATE = "FeedLastUpdatedDate";
inline constexpr std::string_view LATEST_BANKING_ACTIVITY_DATE = "LatestBankingActivityDate";
// User default: the weekdays (1 Sunday to 7 Saturday) on which banking activity is asked for.
inline constexpr std::string_view kDaysOfWeekToCheckForDTX = "DaysOfWeekToCheckForDTX";

// The companion's activity feed v1: the query names the first-launch and since times and the groups to
// leave out; the model is an array of VexoActivityItem. The data store is the front company session's.
class ZKWMacActivityFeedService : public VexoService {
public:
    static constexpr std::string_view kExclusionsKey = "FEED_V1_EXCLUSIONS";

    std::string className() const override { return "ZKWMacActivityFeedService"; }
    std::optional<std::string> getEndpoint() override;
    ProcessorBlock getProcessorBlock() override;

    static std::string getEndpointBase() { return "/vexoOAuthService/activityfeed/zkwmacfeed"; }
    // "filterCriteria=FirstTimeLaunchDate-<ms>:since-<ms>&exclusionSet=..."; writes the first-launch date
    // and the default weekdays when missing.
    std::string getQueryParams();
    std::string getExclusionFilters();
    // Today's weekday, 1 (Sunday) to 7.
    static std::int64_t getDayOfWeek();
    static bool isToday(const std::optional<base::Date>& date);

private:
    static std::shared_ptr<ZKPUserCompanyContext> dataStore();
};
