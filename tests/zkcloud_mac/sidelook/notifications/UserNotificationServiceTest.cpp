/*
 * Drives the shared notification service through posted notifications and reads the outcome back
 * from the user notification centre. A test fills the feed, makes the service, posts a sync or a
 * count change and compares the titles of the delivered banners. Creating the service switches the
 * stored preferences off, so tests that want banners from later synchronizations switch them on
 * after makeService(). The service, the centre, the preferences, the time zone and the locale
 * outlive a test, so the fixture clears them between tests.
 */
#include "sidelook/notifications/UserNotificationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "base/UserDefaults.h"
#include "oauth/OAuthRealmInfo.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "support/RunLoopPump.h"
#include "sys/UserNotificationCenter.h"
#include "zkcloud_mac/sidelook/activity/sidelookTestSupport.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace {

using Prefs = ConfigurationPreferencesController;
using sidelooktest::KeyedItem;

// The companion (used state, fake drop-down window) with a feed the test fills, an empty centre and the
// service made by each test.
class UserNotificationServiceTest : public menubartest::CompanionTest {
protected:
    // The maker has to be in place before the companion is made, so that the drop-down window it
    // gets is the fake whose state the tests read. The feed is the companion's own controller, the
    // one whose items turn into banners.
    void SetUp() override {
        CompanionTest::SetUp();
        centre().reset();
        Prefs::setSharedPreferencesController(nullptr);
        StatusItemWindowControllerInterface::setMaker([this](const std::string&) { return dropDown; });
        feed = makeCompanion(StatusItemController::kStateUsed)->notificationsController();
    }
    // The service goes first, while the feed and the centre it works with still exist. The time
    // zone and locale overrides would otherwise carry over into the next test.
    void TearDown() override {
        UserNotificationService::cleanup();
        feed.reset();
        centre().reset();
        Prefs::setSharedPreferencesController(nullptr);
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
        CompanionTest::TearDown();
    }

    static sys::UserNotificationCenter& centre() { return sys::UserNotificationCenter::defaultCenter(); }
    // The posted count is 0 whatever the feed holds, as the tests expect results taken from the
    // feed itself. Pumping runs the work the observers queued for the main thread, so a caller can
    // check the outcome on the next line.
    static void post(std::string_view name) {
        base::NotificationCenter::defaultCenter().post(name, std::make_shared<base::Value>(std::int64_t(0)));
        zktest::pumpPending();
    }
    static void sync() { post(ZKN_NOTIFICATIONS_DID_SYNC); }
    static void countChanged() { post(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED); }
    // Call it after makeService(); values set earlier last only for the synchronization that
    // creation runs.
    static void setUserNotificationPrefs(bool alerts, bool summary) {
        Prefs::setShowAlertsInUserNotifications(alerts);
        Prefs::setShowAlertSummaryInUserNotifications(summary);
    }

    // Items keyed by the given names; those named in `viewed` are viewed.
    void setFeed(const std::vector<std::string>& keys, const std::vector<std::string>& viewed = {}) {
        // New item objects are built even for keys that were already in the feed. A banner that
        // survives a second setFeed() therefore shows that items are matched by key and not by
        // object.
        FeedItem::Items items;
        for (const auto& key : keys) {
            auto item = std::make_shared<KeyedItem>(key, 0, "Title " + key);
            item->setSubtitle("Subtitle " + key);
            item->setIsViewed(std::find(viewed.begin(), viewed.end(), key) != viewed.end());
            items.push_back(item);
        }
        feed->setNotificationsArray(std::move(items));
    }
    // Gives null for a key that is not in the feed. The callers dereference the result at once, so
    // they ask only for keys they have just put there.
    std::shared_ptr<FeedItem> item(const std::string& key) const {
        for (const auto& i : feed->notificationsArray())
            if (i->key() == key) return i;
        return nullptr;
    }
    // The titles of the delivered banners, oldest first.
    static std::vector<std::string> delivered() {
        std::vector<std::string> titles;
        for (const auto& n : centre().deliveredNotifications()) titles.push_back(n->title);
        return titles;
    }
    std::shared_ptr<UserNotificationService> makeService() {
        // The first call after a cleanup() creates the service, which at once reads the feed and
        // any kept launch notification. What a test wants seen at that point has to be set up
        // before.
        service = UserNotificationService::sharedNotificationService();
        return service;
    }

    std::shared_ptr<menubartest::FakeDropDown> dropDown = std::make_shared<menubartest::FakeDropDown>();
    std::shared_ptr<ZKNNotificationsController> feed;
    std::shared_ptr<UserNotificationService> service;
};

using Strings = std::vector<std::string>;

TEST_F(UserNotificationServiceTest, CreationSyncsOnceWithTheStoredPreferencesThenSwitchesThemOff) {
    Prefs::setShowTransactionsInUserNotifications(true);
    setUserNotificationPrefs(true, true);
    setFeed({"a"});
    // Creation synchronizes with the three preferences still on, so a gets its banner without a
    // posted notification. The summary stays out although its preference is on; it would show up
    // below as a second title.
    makeService();
    EXPECT_EQ(centre().delegate(), service);
    EXPECT_EQ(delivered(), Strings{"Title a"});
    EXPECT_FALSE(Prefs::showTransactionsInUserNotifications());
    EXPECT_FALSE(Prefs::showAlertsInUserNotifications());
    EXPECT_FALSE(Prefs::showAlertSummaryInUserNotifications());
    EXPECT_EQ(UserNotificationService::sharedNotificationService(), service);

    // The preferences are off by now, so b gets no banner from either trigger. The banner of a
    // stays, as its item is still in the feed.
    setFeed({"a", "b"});
    countChanged();
    sync();
    EXPECT_EQ(delivered(), Strings{"Title a"});

    // The fixture's reference is released along with the shared one, so nothing in the test keeps
    // the service alive when the delegate is read.
    UserNotificationService::cleanup();
    service.reset();
    EXPECT_EQ(centre().delegate(), nullptr);
}

TEST_F(UserNotificationServiceTest, OneBannerPerUnviewedItemEachDeliveredOnce) {
    setFeed({"a", "b", "c"}, {"b"});
    makeService();
    EXPECT_TRUE(delivered().empty());
    setUserNotificationPrefs(true, false);

    sync();
    EXPECT_EQ(delivered(), (Strings{"Title a", "Title c"}));
    const auto banner = centre().deliveredNotifications().front();
    EXPECT_EQ(banner->informativeText, "Subtitle a");
    EXPECT_EQ(banner->userInfo.get(FEED_NOTIFICATION_KEY).stringValue(), "a");
    // The date marks the first delivery. The clock moves on 60 seconds before the next
    // synchronizations, so a banner delivered again would carry a later date.
    const auto firstDelivery = banner->deliveryDate;

    // The next synchronizations find the banners and record them; none is delivered again, not even
    // after its banner has left the centre.
    base::Clock::advance(60);
    sync();
    countChanged();
    EXPECT_EQ(banner->deliveryDate, firstDelivery);
    EXPECT_EQ(service->presentedAlerts(), (UserNotificationService::Keys{"a", "c"}));
    // The key of a is recorded by now, so its item gets no new banner although it is still
    // unviewed.
    centre().removeDeliveredNotification(banner);
    sync();
    EXPECT_EQ(delivered(), Strings{"Title c"});
}

TEST_F(UserNotificationServiceTest, ABannerWhoseItemLeftTheFeedIsRemovedAtTheNextSynchronization) {
    struct Case {
        const char* name;
        void (*trigger)();
    };
    // From another thread the keys are rebuilt there and the centre is touched on the main thread only.
    auto elsewhere = [] {
        // The join comes before the pump, so whatever the observer queued for the main thread is
        // already waiting when it is pumped.
        std::thread([] {
            base::NotificationCenter::defaultCenter().post(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED,
                                                           std::make_shared<base::Value>(std::int64_t(1)));
        }).join();
        zktest::pumpPending();
    };
    for (const Case& c : {Case{"sync", &sync}, Case{"count change", &countChanged}, Case{"count change elsewhere", elsewhere}}) {
        SCOPED_TRACE(c.name);
        // A new service per case is needed because the old one remembers the keys it has presented
        // and would not deliver a and b again.
        centre().reset();
        UserNotificationService::cleanup();
        setFeed({"a", "b"});
        makeService();
        setUserNotificationPrefs(true, false);
        sync();
        ASSERT_EQ(delivered(), (Strings{"Title a", "Title b"}));

        // A banner of another kind goes too.
        centre().deliverNotification(sys::UserNotification::make("Other"));
        // a is gone from the feed while b comes back as a new object with the same key, so the
        // banner of b is kept.
        setFeed({"b"});
        c.trigger();
        EXPECT_EQ(delivered(), Strings{"Title b"});
    }
}

TEST_F(UserNotificationServiceTest, TheSummaryFollowsOnlyACompletedSync) {
    setFeed({"a", "b", "c"}, {"c"});
    makeService();
    setUserNotificationPrefs(false, true);

    // A count change brings no summary, and neither does a sync posted while the feed still says
    // it is refreshing. The post after setIsRefreshing(false) counts as completed; it finds a and
    // b unviewed and c viewed, hence a summary for 2.
    countChanged();
    EXPECT_TRUE(delivered().empty());
    feed->setIsRefreshing(true);
    sync();
    EXPECT_TRUE(delivered().empty());
    feed->setIsRefreshing(false);
    sync();
    ASSERT_EQ(delivered(), Strings{"2 New Alerts"});
    auto summary = centre().deliveredNotifications().front();
    EXPECT_EQ(summary->informativeText, "New or updated alerts are now in Zelkara.");
    EXPECT_EQ(summary->userInfo.get(UserNotificationService::kAlertCountKey).integerValue(), 2);
    EXPECT_EQ(UserNotificationService::getUserNotificationType(summary), UserNotificationService::kTypeAlertSummary);

    // The same keys again: nothing, whether or not the banner is still there.
    const auto firstDelivery = summary->deliveryDate;
    base::Clock::advance(60);
    sync();
    EXPECT_EQ(summary->deliveryDate, firstDelivery);
    // Removing the summary does not make the service forget it: the keys are still a and b, so
    // this sync brings nothing back.
    centre().removeAllDeliveredNotifications();
    sync();
    EXPECT_TRUE(delivered().empty());

    // A third alert: the summary for 3 replaces the old one.
    centre().deliverNotification(summary);
    // The old summary was put back by hand just above, so a stale one is present when c turns
    // unviewed. The single title expected afterwards shows that it was taken away and not merely
    // joined by the new one.
    item("c")->setIsViewed(false);
    sync();
    EXPECT_EQ(delivered(), Strings{"3 New Alerts"});

    // One alert; then the preference off makes any summary stale.
    UserNotificationService::cleanup();
    // The new service starts with no remembered keys, so its first completed sync gives a summary
    // again, with the singular wording for 1.
    centre().reset();
    setFeed({"a"});
    makeService();
    setUserNotificationPrefs(false, true);
    sync();
    ASSERT_EQ(delivered(), Strings{"1 New Alert"});
    EXPECT_EQ(centre().deliveredNotifications().front()->informativeText, "A new or updated alert is now in Zelkara.");
    Prefs::setShowAlertSummaryInUserNotifications(false);
    sync();
    EXPECT_TRUE(delivered().empty());
}

TEST_F(UserNotificationServiceTest, AClickOnABannerTogglesTheDropDownWindow) {
    setFeed({"a"});
    makeService();
    setUserNotificationPrefs(true, true);
    sync();
    ASSERT_EQ(delivered(), (Strings{"Title a", "1 New Alert"}));
    auto banner = centre().deliveredNotifications()[0];
    auto summary = centre().deliveredNotifications()[1];

    EXPECT_TRUE(centre().activate(banner));
    EXPECT_TRUE(dropDown->showing);
    EXPECT_TRUE(centre().activate(banner));  // open: the click closes it
    EXPECT_FALSE(dropDown->showing);

    // The summary opens the window and leaves the scheduled list; another banner only leaves it.
    auto other = sys::UserNotification::make("Other");
    for (const auto& n : {summary, other}) {
        // A date an hour ahead keeps both on the scheduled list, so their removal by the click can
        // be seen.
        n->deliveryDate = base::Date(base::Clock::now().timeIntervalSince1970() + 3600);
        centre().scheduleNotification(n);
    }
    service->userNotificationCenterDidActivateNotification(centre(), summary);
    EXPECT_TRUE(dropDown->showing);
    service->userNotificationCenterDidActivateNotification(centre(), other);
    EXPECT_TRUE(dropDown->showing);
    EXPECT_TRUE(centre().scheduledNotifications().empty());
    // Three is the two clicks on the banner plus the one on the summary; the click on the other
    // banner adds nothing.
    EXPECT_EQ(dropDown->alerts, 3);
    EXPECT_TRUE(service->userNotificationCenterShouldPresentNotification(centre(), other));
}

TEST_F(UserNotificationServiceTest, TheLaunchNotificationIsAClickForTheService) {
    setFeed({"a"});
    auto launch = item("a")->userNotification();
    const base::Dictionary options{{std::string(sys::kLaunchUserNotificationKey), base::Value(launch)}};

    UserNotificationService::checkForUserNotification(std::nullopt);
    EXPECT_EQ(UserNotificationService::startupUserNotification(), nullptr);
    UserNotificationService::checkForUserNotification(options);  // no service yet: kept
    EXPECT_EQ(UserNotificationService::startupUserNotification(), launch);
    EXPECT_EQ(dropDown->alerts, 0);
    makeService();
    // Creating the service handles the kept notification as a click and clears it, so it is not
    // handled a second time.
    EXPECT_EQ(UserNotificationService::startupUserNotification(), nullptr);
    EXPECT_EQ(dropDown->alerts, 1);
    EXPECT_TRUE(dropDown->showing);

    UserNotificationService::checkForUserNotification(options);  // with the service: at once
    EXPECT_EQ(dropDown->alerts, 2);
    EXPECT_FALSE(dropDown->showing);
    EXPECT_EQ(UserNotificationService::startupUserNotification(), nullptr);
}

TEST_F(UserNotificationServiceTest, TheToolTipShowsTheNewCountsAndTheLastUpdate) {
    // The expected texts hold wall-clock times in a locale's layout, so both are pinned; otherwise
    // the result would depend on the machine.
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    makeService();
    EXPECT_EQ(service->tooltip(), std::nullopt);  // signed out

    openWindow();
    auto context = front->userCompanyContext();
    // The companion gets the same context object that the loop below writes its dates into, which
    // is how the tooltip comes to see them.
    context->setCurrentAuthId(std::string("agent-1"));
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId(std::string("123"));
    context->setCurrentRealm(realm);
    companion->setUserCompanyContext(context);
    const double now = base::Clock::now().timeIntervalSince1970();
    struct Case {
        const char* name;
        Strings unviewed;
        bool alertsOnBadge;
        bool refreshing;
        std::optional<double> lastUpdated;
        std::string expected;
    };
    // The order matters: a written date stays in the context, so the cases that expect Never come
    // before the first one that stores a date. The clock stands at 10:13 PM UTC. 3600 seconds
    // earlier is 9:13 PM the same day. 47 hours earlier is 11:13 PM two calendar days back, still
    // under 48 hours and so in the locale's style. 72 hours earlier takes the fixed format, with a
    // four-digit year, a plain space before PM and a space at the end.
    const Case cases[] = {
        {"two alerts", {"a", "b"}, true, false, std::nullopt, "Unread Alerts: 2\nLast Updated: Never"},
        {"no counts", {}, true, false, std::nullopt, "Last Updated: Never"},
        {"alerts not on the badge", {"a"}, false, false, std::nullopt, "Last Updated: Never"},
        {"refreshing", {}, true, true, now, "Last Updated: Currently Refreshing\u2026"},
        {"an hour ago", {}, true, false, now - 3600, "Last Updated: Today at 9:13\u202fPM"},
        {"two days ago", {}, true, false, now - 47 * 3600, "Last Updated: 11/12/23 at 11:13\u202fPM"},
        {"three days ago", {}, true, false, now - 3 * 86400, "Last Updated: 11/11/2023 at 10:13 PM "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFeed(c.unviewed);
        // No notification is posted in this loop, so the new alert keys are rebuilt by hand before
        // the tooltip is read.
        service->updateNewAlerts();
        Prefs::setShowAlertsOnBadge(c.alertsOnBadge);
        feed->setIsRefreshing(c.refreshing);
        if (c.lastUpdated) {
            ASSERT_TRUE(context->writeUserCompanyData(base::Value(base::Date(*c.lastUpdated)), FEED_LAST_UPDATED_DATE));
        }
        EXPECT_EQ(service->tooltip(), c.expected);
    }
}

TEST_F(UserNotificationServiceTest, CountsFollowTheBadgePreferencesAndClearingEmptiesTheTransactions) {
    openWindow();
    setFeed({"a", "b"});
    makeService();
    // The transaction is put in by hand, while the alerts come from the feed: 1 transaction and 2
    // unviewed alerts make the 3 below.
    service->setTransactionIDsNew({"t"});
    countChanged();
    EXPECT_EQ(service->numberOfUserNotifications(), 3u);
    EXPECT_EQ(service->tooltip(), "New Transactions: 1\nUnread Alerts: 2\nLast Updated: Never");
    Prefs::setShowTransactionsOnBadge(false);
    service->updateNumberOfUserNotifications(std::nullopt);
    EXPECT_EQ(service->numberOfUserNotifications(), 2u);

    // Transactions count again from here, so the total of 1 comes from the emptied set and not
    // from a preference that hides it. With a viewed, the alert keys are rebuilt to b alone.
    Prefs::setShowTransactionsOnBadge(true);
    item("a")->setIsViewed(true);
    service->clearNotifications();
    EXPECT_TRUE(service->transactionIDsNew().empty());
    EXPECT_EQ(service->alertIDsNew(), UserNotificationService::Keys{"b"});
    EXPECT_EQ(service->numberOfUserNotifications(), 1u);
}

}  // namespace
