/*
 * Builds the feed's request path and turns the JSON answer into items. Each request for the
 * endpoint reads the clock, the front company's stored dates, the preferences and the
 * configuration afresh, so the path can differ from call to call. Building it also has side
 * effects: a missing first-launch date and missing weekday defaults are written on the way.
 */
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

#include <cmath>

#include "app/ZKPUserCompanyContext.h"
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "base/UserDefaults.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"
#include "zkw/services/VexoServiceFormatter.h"

namespace {

long long milliseconds(base::Date date) {
    // Floors to whole seconds before scaling, so the last three digits are zero: 1400000000.75
    // gives 1400000000000.
    return static_cast<long long>(std::floor(date.timeIntervalSince1970()) * 1000.0);
}

std::optional<base::Date> readDate(const std::shared_ptr<ZKPUserCompanyContext>& store, std::string_view key) {
    return store ? store->readUserCompanyData(key).asDate() : std::nullopt;
}

}  // namespace

std::shared_ptr<ZKPUserCompanyContext> ZKWMacActivityFeedService::dataStore() {
    auto shell = ZKWAppShellInterface::shared();
    return shell ? shell->frontUserCompanyContext() : nullptr;
}

std::optional<std::string> ZKWMacActivityFeedService::getEndpoint() {
    return base::format("%@?%@", getEndpointBase(), getQueryParams());
}

std::string ZKWMacActivityFeedService::getQueryParams() {
    const auto store = dataStore();
    const base::Date now = base::Clock::now();
    auto firstLaunch = readDate(store, FIRST_TIME_LAUNCH_DATE);
    if (!firstLaunch) {
        // Without a store the date is used for this query but not kept. After a failed write the
        // query still goes out, and the next call finds no date and tries again.
        firstLaunch = startOfDay(now);
        if (store) {
            if (auto written = store->writeUserCompanyData(base::Value(*firstLaunch), FIRST_TIME_LAUNCH_DATE); !written)
                ZKP_LOG_ERROR(base::format("Unable to store %@: %@", FIRST_TIME_LAUNCH_DATE, written.error().description()));
        }
    }
    const std::string filter = base::format("%@=%@-%lli", "filterCriteria", FIRST_TIME_LAUNCH_DATE, milliseconds(*firstLaunch));

    base::Date since;
    if (ConfigurationPreferencesController::showOlderActivityItems()) {
        since = VexoServiceFormatter::dateFromString("2013-01-01").value_or(base::Date());
    } else {
        // Just the presence of the last-updated date counts, not its value: 15 days once it
        // exists, 30 before that.
        since = dateFromPastDays(now, readDate(store, FEED_LAST_UPDATED_DATE) ? 15 : 30);
    }
    const std::string filterAndSince = base::format("%@:%@-%lli", filter, "since", milliseconds(since));
    return base::format("%@&%@", filterAndSince, getExclusionFilters());
}

std::string ZKWMacActivityFeedService::getExclusionFilters() {
    const base::Dictionary section = ZKWConfigurationManager::sharedInstance()->configurationForKey(className());
    std::string exclusions;
    // A configured array replaces the built-in list entirely; it is not merged with it.
    if (const auto* groups = section.get(kExclusionsKey).asArray()) {
        // Configured names go into the query escaped; plain names are unchanged.
        exclusions = base::format("%@=", "exclusionSet");
        for (std::size_t i = 0; i < groups->size(); ++i) {
            // ":" separates the names, so one inside a name must be escaped (as %3A) or it would
            // split that name in two.
            exclusions += base::percentEncode((*groups)[i].stringValue(), base::AllowedCharacters::unreserved());
            if (i + 1 < groups->size()) exclusions += ":";
        }
    } else {
        exclusions = base::format("%@=%@:%@:%@:%@:%@:%@:%@:%@:%@:%@:%@:%@:%@", "exclusionSet", "ipd", "export",
                                  "activity_log", "attachment", "subscription", "lists", "setup", "paid_invoice",
                                  "drytests", "invoice_summary_activities", "obill_activities", "core", "chat");
    }

    auto& defaults = base::UserDefaults::standard();
    auto days = defaults.arrayForKey(kDaysOfWeekToCheckForDTX);
    if (!days) {
        // Weekdays count from Sunday as 1, so the defaults are Monday and Thursday.
        days = base::Array{base::Value(std::int64_t(2)), base::Value(std::int64_t(5))};
        defaults.setObject(base::Value(*days), kDaysOfWeekToCheckForDTX);
    }
    const std::int64_t today = getDayOfWeek();
    bool askForBanking = false;
    for (const auto& day : *days) askForBanking = askForBanking || day.integerValue() == today;
    // Banking is left out unless today is a listed weekday and no banking activity is dated today.
    // With days 2 and 5, a Wednesday (4) adds "banking"; a Monday adds it only when the latest
    // date is already today. An empty weekday list leaves banking out every day.
    if (!askForBanking || isToday(readDate(dataStore(), LATEST_BANKING_ACTIVITY_DATE)))
        exclusions = base::format("%@:%@", exclusions, "banking");
    return exclusions;
}

std::int64_t ZKWMacActivityFeedService::getDayOfWeek() {
    return base::Calendar::currentCalendar().components(base::Clock::now()).weekday.value_or(0);
}

// The leading "::" picks the free function; without it the name would find this method again,
// since a date converts to an optional, and recurse without end. No date counts as not today.
bool ZKWMacActivityFeedService::isToday(const std::optional<base::Date>& date) { return date && ::isToday(*date); }

VexoService::ProcessorBlock ZKWMacActivityFeedService::getProcessorBlock() {
    // Captures nothing, so the block does not depend on this service staying alive.
    return [](const VexoServiceResponse& response) {
        base::Array items;
        for (const auto& element : arrayFromObject(response.json()))
            items.push_back(base::Value(std::make_shared<VexoActivityItem>(dictionaryFromObject(element))));
        return base::Value(std::move(items));
    };
}
