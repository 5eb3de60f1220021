/*
 * JSON records of the v1 feed are turned into items here, and the tests check which records make
 * an item, of which class, and under which key. Age filtering depends on the older-items setting,
 * the first feed day in the company data and the companion's context, so those are set before each
 * item is made. The last test also sends records through the feed controller, where a stable key
 * keeps a refresh from adding rows twice.
 */
#include "sidelook/activity/v1/ActivityFeedItemV1Factory.h"

#include <gtest/gtest.h>

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/activity/v1/ZKWActivityFeedItem.h"
#include "zkcloud_mac/sidelook/activity/v1/v1TestSupport.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace v1test {
namespace {

using ActivityFeedItemV1FactoryTest = V1ItemTest;

// Gives noon in the current calendar's time zone. The optional is dereferenced unchecked, so month
// and day must form a real date.
base::Date localNoon(std::int64_t month, std::int64_t day) {
    return *base::Calendar::currentCalendar().dateFromComponents(
        {.year = 2026, .month = month, .day = day, .hour = 12, .minute = 0, .second = 0});
}

// The record's activityDate is in milliseconds since 1970, hence the factor of 1000; the cast
// matches the %lli format.
std::string datedTooltip(base::Date when) {
    return base::format(R"({"activityId":"a","activityType":"tooltip","title":["Tip"],"activityDate":%lli})",
                        static_cast<long long>(when.timeIntervalSince1970() * 1000));
}

TEST_F(ActivityFeedItemV1FactoryTest, ActivityOlderThanThirtyDaysBeforeTheFirstFeedDayMakesNoItem) {
    // With 31 March as the first feed day, thirty days earlier is 1 March, so noon on that day is
    // the oldest moment still accepted.
    const base::Date limit = localNoon(3, 1);
    struct Case {
        bool showOlder;
        double offset;
        bool made;
    };
    // The limit itself is kept and one minute before it is dropped, unless older items are to be
    // shown.
    const Case cases[] = {{false, 0, true}, {false, -60, false}, {true, 0, true}, {true, -60, true}};
    for (const auto& c : cases) {
        // A change of the setting resets the feed, and with it the first feed day.
        ConfigurationPreferencesController::setShowOlderActivityItems(c.showOlder);
        // Has to follow the change of the setting, which would otherwise wipe the day just
        // written.
        ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(localNoon(3, 31)), FIRST_TIME_LAUNCH_DATE));
        const auto item = itemOf(record(datedTooltip(base::Date(limit.timeIntervalSince1970() + c.offset))));
        EXPECT_EQ(item != nullptr, c.made) << c.showOlder << " " << c.offset;
    }
    // Without a first feed day, or without a company, nothing is dropped.
    ConfigurationPreferencesController::setShowOlderActivityItems(false);
    // 1 January lies well before the limit, so it would be dropped if a first feed day and a
    // company were both there.
    const auto old = datedTooltip(localNoon(1, 1));
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(), FIRST_TIME_LAUNCH_DATE));
    EXPECT_TRUE(itemOf(record(old)));
    // The first feed day is put back so that the absent company is the only reason left for
    // keeping the item.
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(localNoon(3, 31)), FIRST_TIME_LAUNCH_DATE));
    companion->context.reset();
    EXPECT_TRUE(itemOf(record(old)));
}

TEST_F(ActivityFeedItemV1FactoryTest, TheActivityTypePicksTheItemClass) {
    struct Case {
        const char* activityType;
        std::int64_t type;
        const char* className;
        const char* icon;
    };
    // "Banking" with a capital shows that case does not matter. "invoice" has a type number, 14,
    // but no item class, which the null class name marks.
    const Case cases[] = {
        {"zkw_mac_setup", 3, "ZKWSetupFeedItem", "icon_activity_feed_logo"},
        {"transaction", 5, "ZKWTransactionFeedItem", "icon_activity_feed_alert"},
        {"activitylog", 2, "ZKWActivityLogFeedItem", "icon_activity_feed_information"},
        {"tooltip", 4, "ZKWTooltipFeedItem", "icon_activity_feed_information"},
        {"Banking", 7, "ZKWBankingFeedItem", "icon_activity_feed_banking"},
        {"status", 6, "RuvStatusFeedItem", "icon_activity_feed_information"},
        {"invoice", 14, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto made = record(base::format(R"({"activityType":"%@","isAttention":true})", c.activityType));
        EXPECT_EQ(ActivityFeedItemV1Factory::determineFeedObjectType(*made), c.type) << c.activityType;
        const auto item = itemOf(made);
        if (!c.className) {
            EXPECT_FALSE(item) << c.activityType;
            continue;
        }
        ASSERT_TRUE(item) << c.activityType;
        EXPECT_EQ(item->className(), c.className);
        EXPECT_EQ(item->type(), c.type);
        EXPECT_EQ(item->icon(), c.icon);
        // Compares pointers: the item holds the very record it was made from.
        EXPECT_EQ(item->feedObject(), made);
        EXPECT_TRUE(std::dynamic_pointer_cast<ZKWActivityFeedItem>(item)->isAttention());
    }
    // The banking item recorded the day's banking activity.
    EXPECT_EQ(shell->context->readUserCompanyData(LATEST_BANKING_ACTIVITY_DATE).asDate(), base::Clock::now());
}

TEST_F(ActivityFeedItemV1FactoryTest, ARecordWithoutIdKeepsItsKeyAcrossRefreshes) {
    // Neither record has an activityId, so the key has to come from something else that stays the
    // same when an equal record is parsed again.
    constexpr const char* kWithoutId =
        R"({"activityType":"tooltip","title":["Tip"],"nlsDescription":"tip_1","activityDate":"2026-03-04T10:11:12-07:00"})";
    constexpr const char* kUndated = R"({"activityType":"tooltip","title":["Other tip"]})";
    EXPECT_EQ(itemOf(record(kWithoutId))->key(), itemOf(record(kWithoutId))->key());
    EXPECT_NE(itemOf(record(kWithoutId))->key(), itemOf(record(kUndated))->key());
    EXPECT_EQ(itemOf(record(R"({"activityId":"id-7","activityType":"tooltip"})"))->key(), "id-7");

    feed->setEnabledServiceClasses({fakeV1()});
    // Two refreshes bring the same two records. If their keys changed between refreshes, the feed
    // would end with four rows instead of two.
    for (int refresh = 0; refresh < 2; ++refresh) {
        feed->refreshNotificationsNow();
        ASSERT_EQ(v1.size(), static_cast<std::size_t>(refresh + 1));
        v1.back()->answer({base::Value(record(kWithoutId)), base::Value(record(kUndated))});
        zktest::pumpPending();
        // Time passes between the refreshes, so a key that took in the current time, say for the
        // undated record, would differ the second time.
        base::Clock::advance(60);
    }
    EXPECT_EQ(feed->notificationsArray().size(), 2u);
}

}  // namespace
}  // namespace v1test
