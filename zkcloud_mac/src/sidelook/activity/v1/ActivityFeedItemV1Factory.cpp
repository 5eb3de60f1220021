/*
 * Converts an activity record into at most one feed item. The record's type name is looked up in a
 * table to get an item type, and that type selects the class to build. Records that are too old or
 * of an unknown type end as nullopt, and install registers the whole path with FeedItem.
 */
#include "sidelook/activity/v1/ActivityFeedItemV1Factory.h"

#include <string_view>

#include "app/ZKPUserCompanyContext.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/activity/v1/RuvStatusFeedItem.h"
#include "sidelook/activity/v1/ZKWActivityLogFeedItem.h"
#include "sidelook/activity/v1/ZKWBankingFeedItem.h"
#include "sidelook/activity/v1/ZKWSetupFeedItem.h"
#include "sidelook/activity/v1/ZKWTooltipFeedItem.h"
#include "sidelook/activity/v1/ZKWTransactionFeedItem.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace {

constexpr std::int64_t kOldestActivityDays = 30;

// A new activity type needs an entry in the table below and a case in makeItem; with the entry
// alone, its records still produce no item.
struct ActivityType {
    std::string_view name;
    std::int64_t type;
};

// Compared in this order.
constexpr ActivityType kActivityTypes[] = {
    {"zkw_mac_setup", FeedItem::kTypeSetup},     {"transaction", FeedItem::kTypeTransaction},
    {"activitylog", FeedItem::kTypeActivityLog}, {"tooltip", FeedItem::kTypeTooltip},
    {"banking", FeedItem::kTypeBanking},         {"status", FeedItem::kTypeStatus},
};

// Older than 30 days before the company's first feed request.
bool isTooOld(const VexoActivityItem& record) {
    // Each early return keeps the record: age is judged only when older items are hidden, a
    // company context exists and a first launch date is stored.
    if (ConfigurationPreferencesController::showOlderActivityItems()) return false;
    auto context = sidelook::companionUserCompanyContext();
    if (!context) return false;
    const auto firstLaunch = context->readUserCompanyData(FIRST_TIME_LAUNCH_DATE).asDate();
    if (!firstLaunch) return false;
    // The limit is tied to the first launch, not to today, so it doesn't move as time passes. A
    // first launch on 31 March puts it at 1 March; a record exactly at the limit is kept.
    return record.activityDate() < dateByAddingDays(*firstLaunch, -kOldestActivityDays);
}

std::shared_ptr<FeedItem> makeItem(const std::shared_ptr<VexoActivityItem>& record, std::int64_t type) {
    switch (type) {
        case FeedItem::kTypeActivityLog: return std::make_shared<ZKWActivityLogFeedItem>(record);
        case FeedItem::kTypeSetup: return std::make_shared<ZKWSetupFeedItem>(record);
        case FeedItem::kTypeTooltip: return std::make_shared<ZKWTooltipFeedItem>(record);
        case FeedItem::kTypeTransaction: return std::make_shared<ZKWTransactionFeedItem>(record);
        case FeedItem::kTypeStatus: return std::make_shared<RuvStatusFeedItem>(record);
        case FeedItem::kTypeBanking: return std::make_shared<ZKWBankingFeedItem>(record);
        // Reached for kTypeUnknown; the caller turns the null into nullopt.
        default: return nullptr;
    }
}

}  // namespace

std::optional<FeedItem::Items> ActivityFeedItemV1Factory::activityFeedItemsWithVexoActivityItem(
    const std::shared_ptr<VexoActivityItem>& record) {
    // The null test must come first because isTooOld takes a reference. It also catches objects of
    // another class, which the cast in install turns into null.
    if (!record || isTooOld(*record)) return std::nullopt;
    auto item = makeItem(record, determineFeedObjectType(*record));
    if (!item) return std::nullopt;
    return FeedItem::Items{std::move(item)};
}

std::int64_t ActivityFeedItemV1Factory::determineFeedObjectType(const VexoActivityItem& record) {
    // The match is exact, including case: "banking" is found, "Banking" is unknown.
    for (const auto& known : kActivityTypes)
        if (record.activityType() == known.name) return known.type;
    return FeedItem::kTypeUnknown;
}

void ActivityFeedItemV1Factory::install() {
    FeedItem::setActivityFeedV1Factory([](const std::shared_ptr<base::Object>& object) -> std::optional<FeedItem::Items> {
        return activityFeedItemsWithVexoActivityItem(std::dynamic_pointer_cast<VexoActivityItem>(object));
    });
}
