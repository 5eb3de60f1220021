/*
 * Checks how v2 feed records of overdue groups become feed items. The first three tests build a
 * record with overdueGroup and give it to the factory, directly or through
 * FeedItem::feedItemsWithObject, which reaches the factory the fixture installed. An empty
 * optional means the record makes no list at all, while a present one may still hold an empty
 * list. The last test takes the whole road, from a service reply through a refresh to the feed's
 * notifications array.
 */
#include "sidelook/activity/v2/ActivityFeedItemV2Factory.h"

#include <gtest/gtest.h>

#include <ctime>

#include "base/Clock.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/activity/v2/OverdueInvoiceFeedItemV2.h"
#include "zkcloud_mac/sidelook/activity/v2/v2TestSupport.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"

namespace sidelooktest {
namespace {

using ActivityFeedItemV2FactoryTest = FeedItemV2Test;

// Formats whole seconds since 1970 in UTC, so 1698796800 gives 2023-11-01T00:00:00Z. The cast
// drops any fraction of a second, and gmtime_r keeps the machine's time zone out of a text that
// ends in a literal Z.
std::string rfc3339(double seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::vector<std::string> classNames(const FeedItem::Items& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item->className());
    return out;
}

// An item's class follows its own txnType, not the group's feed type, so a bills group may also
// give an invoice item. Case matters: estimate and Invoice are dropped, invoice stays. An empty
// group gives an empty list, but an unmatched feed type gives none.
TEST_F(ActivityFeedItemV2FactoryTest, OneItemPerInvoiceOrBillOfAnOverdueGroupInItsOrder) {
    const struct {
        const char* feedType;
        const char* items;
        std::optional<std::vector<std::string>> made;
    } cases[] = {
        {"OVERDUE_BILLS_GROUP",
         R"([{"txnType": "bill", "txnId": 1}, {"txnType": "bill", "txnId": 2}, {"txnType": "invoice", "txnId": 3}])",
         std::vector<std::string>{"OverdueBillFeedItemV2", "OverdueBillFeedItemV2", "OverdueInvoiceFeedItemV2"}},
        {"OVERDUE_INVOICES_GROUP", R"([{"txnType": "estimate"}, {"txnType": "Invoice"}, {"txnType": "invoice"}])",
         std::vector<std::string>{"OverdueInvoiceFeedItemV2"}},
        {"OVERDUE_BILLS_GROUP", "[]", std::vector<std::string>{}},
        {"OVERDUE_INVOICES", R"([{"txnType": "invoice"}])", std::nullopt},
        {"", R"([{"txnType": "invoice"}])", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.feedType) + " " + k.items);
        const auto record = overdueGroup(k.feedType, k.items);
        EXPECT_EQ(ActivityFeedItemV2Factory::determineFeedType(*record), k.made ? 0 : 1);
        const auto made = FeedItem::feedItemsWithObject(base::Value(record));
        ASSERT_EQ(made.has_value(), k.made.has_value());
        if (made) {
            EXPECT_EQ(classNames(*made), *k.made);
        }
    }
}

TEST_F(ActivityFeedItemV2FactoryTest, ItemsCarryTheTransactionAndItsDueDate) {
    const auto made = ActivityFeedItemV2Factory::activityFeedItemsWithResponse(*overdueGroup(
        "OVERDUE_INVOICES_GROUP", R"([{"txnType": "invoice", "txnId": 12, "dueDate": "2023-11-01T00:00:00Z"}])"));
    ASSERT_TRUE(made && made->size() == 1);
    const auto item = std::dynamic_pointer_cast<OverdueInvoiceFeedItemV2>(made->front());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type(), FeedItem::kTypeOverdueV2);
    EXPECT_EQ(item->icon(), std::string(FeedItem::kIconAlert));
    EXPECT_EQ(item->date(), std::optional<base::Date>(base::Date(1698796800)));
    EXPECT_EQ(item->overdueDTO()->txnId(), 12);
    EXPECT_EQ(item->title(), "");
    EXPECT_FALSE(item->isSingleton());
    EXPECT_EQ(item->actionString(), "View");
}

// The limit itself is still inside: a group created exactly thirty days before is kept, one
// created 60 seconds earlier is not. A group without a creation time counts as too old. None of
// this applies when the first launch is unknown or older items are wanted.
TEST_F(ActivityFeedItemV2FactoryTest, GroupsCreatedMoreThanThirtyDaysBeforeTheFirstLaunchAreLeftOut) {
    const base::Date firstLaunch = base::Clock::now();
    const base::Date limit = dateByAddingDays(firstLaunch, -30);
    const struct {
        bool firstLaunchKnown;
        bool showOlder;
        std::optional<double> createdOffset;  // seconds from the limit; none: no creation time
        bool made;
    } cases[] = {
        {true, false, 0, true},  {true, false, -60, false}, {true, false, std::nullopt, false},
        {true, true, -60, true}, {true, true, std::nullopt, true}, {false, false, -60, true},
        {false, false, std::nullopt, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.firstLaunchKnown << k.showOlder << k.createdOffset.value_or(-1));
        ConfigurationPreferencesController::setShowOlderActivityItems(k.showOlder);  // resets the feed's dates
        // Must follow the preference call, whose reset would take this date away again. The null
        // value stands for an unknown first launch.
        ASSERT_TRUE(shell->context->writeUserCompanyData(k.firstLaunchKnown ? base::Value(firstLaunch) : base::Value(),
                                                         FIRST_TIME_LAUNCH_DATE));
        // Left empty, this makes overdueGroup omit createdTime instead of using its default date.
        std::string time;
        if (k.createdOffset) time = rfc3339(limit.timeIntervalSince1970() + *k.createdOffset);
        const auto made = ActivityFeedItemV2Factory::activityFeedItemsWithResponse(
            *overdueGroup("OVERDUE_BILLS_GROUP", R"([{"txnType": "bill", "txnId": 1}])", time));
        EXPECT_EQ(made.has_value(), k.made);
    }
}

// The real v2 service against the local service: a later group's items join the feed beside the first
// group's, and a group answered again adds nothing.
TEST_F(ActivityFeedItemV2FactoryTest, ALaterOverdueGroupJoinsTheFeedBesideTheFirst) {
    feed->setEnabledServiceClasses({{"ActivityFeedV2Service", [] { return std::make_shared<ActivityFeedV2Service>(); }}});
    // An ASSERT inside a lambda leaves only the lambda, so after a timeout the test goes on to its
    // next check.
    auto answer = [this](const std::string& groups) {
        service.reply("GET", "/vexoOAuthService/activityfeed/feedsV2", json(R"({"result": "OK", "feed": [)" + groups + "]}"));
        feed->refreshNotificationsNow();
        ASSERT_TRUE(zktest::pumpUntil([&] { return !feed->isRefreshing(); }));
    };
    // Here content is a string of JSON text, written as JSON once more to escape its quotes,
    // whereas overdueGroup passes a parsed dictionary.
    auto group = [](const char* type, const char* items) {
        return base::format(R"({"feedId": "%@", "feedType": "%@", "content": %@})", type, type,
                            base::JSON::write(base::Value(base::format(R"({"items": %@})", items))).value_or(""));
    };
    const std::string invoices = group("OVERDUE_INVOICES_GROUP",
        R"([{"txnType": "invoice", "txnId": 1, "dueDate": "2023-11-01T00:00:00Z"}])");
    const std::string bills = group("OVERDUE_BILLS_GROUP",
        R"([{"txnType": "bill", "txnId": 1, "dueDate": "2023-11-03T00:00:00Z"},
            {"txnType": "bill", "txnId": 2, "dueDate": "2023-11-02T00:00:00Z"}])");

    answer(invoices);
    ASSERT_EQ(feed->notificationsArray().size(), 1u);
    answer(invoices + "," + bills);
    std::vector<std::string> keys;
    for (const auto& item : feed->notificationsArray()) keys.push_back(item->key());
    // Latest due date first: November 3, 2, then 1. The invoice and the first bill share
    // transaction id 1 and stay apart through the type in the key.
    EXPECT_EQ(keys, (std::vector<std::string>{"bill:1", "bill:2", "invoice:1"}));
    EXPECT_EQ(feed->unviewedNotificationsCount(), 3);
}

}  // namespace
}  // namespace sidelooktest
