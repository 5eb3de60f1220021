#include "sidelook/activity/v2/ActivityFeedItemV2Factory.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "app/ZKPUserCompanyContext.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/activity/v2/OverdueBillFeedItemV2.h"
#include "sidelook/activity/v2/OverdueInvoiceFeedItemV2.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTxnGroupDTO.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"

namespace {

using Maker = std::function<std::shared_ptr<FeedItem>(std::shared_ptr<ActivityFeedV2OverdueTransactionDTO>)>;

template <class Item>
Maker maker() {
    return [](std::shared_ptr<ActivityFeedV2OverdueTransactionDTO> record) -> std::shared_ptr<FeedItem> {
        return std::make_shared<Item>(std::move(record), FeedItem::kTypeOverdueV2);
    };
}

std::once_flag classTableOnce;
std::map<std::string, Maker, std::less<>> classTable;

// A group created before the limit is left out; with a limit, a group without a creation time is too.
bool isOlderThanTheLimit(const ActivityFeedV2Response& record) {
    if (ConfigurationPreferencesController::showOlderActivityItems()) return false;
    const auto context = sidelook::companionUserCompanyContext();
    const auto firstLaunch = context ? context->readUserCompanyData(FIRST_TIME_LAUNCH_DATE).asDate() : std::nullopt;
    if (!firstLaunch) return false;
    const base::Date limit = dateByAddingDays(*firstLaunch, -ActivityFeedItemV2Factory::kActivityLimitDays);
    return !record.createdTime() || *record.createdTime() < limit;
}

}  // namespace

void ActivityFeedItemV2Factory::initialize() {
    std::call_once(classTableOnce, [] {
        classTable.emplace("invoice", maker<OverdueInvoiceFeedItemV2>());
        classTable.emplace("bill", maker<OverdueBillFeedItemV2>());
    });
}

std::int64_t ActivityFeedItemV2Factory::determineFeedType(const ActivityFeedV2Response& record) {
    const std::string feedType = record.feedType().stringValue();
    return feedType == "OVERDUE_INVOICES_GROUP" || feedType == "OVERDUE_BILLS_GROUP" ? 0 : 1;
}

std::optional<FeedItem::Items> ActivityFeedItemV2Factory::activityFeedItemsWithResponse(const ActivityFeedV2Response& record) {
    if (isOlderThanTheLimit(record)) return std::nullopt;
    if (determineFeedType(record) == 1) return std::nullopt;
    initialize();
    const auto* content = record.content().asDictionary();
    const ActivityFeedV2OverdueTxnGroupDTO group = content ? ActivityFeedV2OverdueTxnGroupDTO(*content)
                                                           : ActivityFeedV2OverdueTxnGroupDTO();
    FeedItem::Items items;
    for (const auto& transaction : group.items()) {
        const auto made = classTable.find(transaction->txnType().stringValue());
        if (made != classTable.end()) items.push_back(made->second(transaction));
    }
    return items;
}

void ActivityFeedItemV2Factory::install() {
    FeedItem::setActivityFeedV2Factory([](const std::shared_ptr<base::Object>& record) -> std::optional<FeedItem::Items> {
        const auto response = std::dynamic_pointer_cast<ActivityFeedV2Response>(record);
        return response ? activityFeedItemsWithResponse(*response) : std::nullopt;
    });
}
