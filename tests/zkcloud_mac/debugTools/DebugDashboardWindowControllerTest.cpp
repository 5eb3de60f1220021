/*
 * Drives the debug dashboard by posting notifications and checking what it counts, groups,
 * filters, stores and times. Posts are counted on a queue of the dashboard and reach the visible
 * rows when a half-second timer merges them, so the tests post, call merge() and then read. A
 * virtual clock fires that timer and makes the times exact. User defaults and the notification
 * center are shared by the process, so the fixture resets the defaults around each test and
 * releases the dashboard at the end. The last two tests post from other threads while the main
 * thread works.
 */
#include "debugTools/DebugDashboardWindowController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/DispatchQueue.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/Strings.h"
#include "base/TimeZone.h"
#include "base/UserDefaults.h"
#include "support/RunLoopPump.h"
#include "ui/ArrayController.h"
#include "ui/Button.h"
#include "ui/LevelIndicator.h"
#include "ui/SearchField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "utilities/ZKPConnectivityNotifications.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

// A sender with a description of its own.
class Described : public base::Object {
public:
    explicit Described(std::string text) : text_(std::move(text)) {}
    // This text is what the dashboard shows for the object and what it compares when grouping.
    std::string description() const override { return text_; }

private:
    std::string text_;
};

// Owns one dashboard per test and the helpers that bring its asynchronous counting to a known
// point.
class DebugDashboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the dashboard is made, so that it starts from default settings rather than
        // those of an earlier test.
        base::UserDefaults::resetStandardForTesting();
        // Made before any company controller, so that the stage is not read from the companies manager.
        dashboard = DebugDashboardWindowController::makeBeforeCompanyController();
    }
    void TearDown() override {
        // Queued counting is finished while the dashboard still exists. It is then released, and
        // the pump lets pending main-thread work run before the shared state is reset.
        drain();
        dashboard.reset();
        zktest::pumpPending();
        DebugDashboardWindowController::resetCreatedBeforeCompanyControllerForTesting();
        base::UserDefaults::resetStandardForTesting();
    }

    // Every counting step queued so far has run (the main thread pumps meanwhile).
    void drain() {
        if (!dashboard) return;
        // The block owns a share of the flag. If the wait times out and this function returns, a
        // late block still writes to live memory.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Queued behind the counting steps already there, so the flag marks the point where they
        // are done.
        dashboard->countingQueue()->async([done] { *done = true; });
        // Pumping instead of blocking matters, because a merge on the queue waits for the main
        // thread. A plain wait here could hang both.
        ASSERT_TRUE(zktest::pumpUntil([&] { return done->load(); }));
        zktest::pumpPending(0.01);
    }
    // The next firing of the half-second timer, and its merge.
    void merge() {
        // The first drain gets earlier posts counted before the timer fires, and the second waits
        // until the merge it started is finished. Without the first, a post could miss this merge.
        drain();
        base::Clock::advance(DebugDashboardWindowController::kUIUpdateInterval);
        drain();
    }
    void post(const std::string& name, std::shared_ptr<void> object = {}) {
        base::NotificationCenter::defaultCenter().post(name, std::move(object));
    }
    // Passes the object as a base::Object, so its description can be read. The helper above erases
    // the type to void.
    void postObject(const std::string& name, const std::shared_ptr<base::Object>& object) {
        base::NotificationCenter::defaultCenter().post(name, object);
    }
    // Names as the table shows them, after filtering. The two helpers below read the unfiltered
    // rows, so comparing both tells a hidden row from one that does not exist.
    std::vector<std::string> tableNames() const {
        std::vector<std::string> names;
        for (const auto& v : dashboard->allNotificationItemsArrayController()->arrangedObjects())
            names.push_back(v.asObjectOf<DebugNotificationRow>()->name());
        return names;
    }
    // Returns the nth row with this name, counted from 0, or null if there are fewer. The &&
    // decrements nth only on a name match, so nth 1 skips one matching row and ignores the others.
    std::shared_ptr<DebugNotificationRow> row(const std::string& name, std::size_t nth = 0) const {
        for (const auto& r : dashboard->allNotificationItems())
            if (r->name() == name && nth-- == 0) return r;
        return nullptr;
    }
    std::size_t rowCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& r : dashboard->allNotificationItems()) n += r->name() == name;
        return n;
    }

    // Declared before the dashboard, so the virtual time is in place when the dashboard makes its
    // timer and is destroyed after it.
    base::Clock::VirtualScope clock;
    std::shared_ptr<DebugDashboardWindowController> dashboard;
};

TEST_F(DebugDashboardTest, GroupingMergesIdenticalNotificationsIntoOneRowWithTheLatestTime) {
    // Line breaks in a description become spaces before comparing, so the variants with \n and \r
    // both read "the same object" and fall into one group.
    auto same = std::make_shared<Described>("the same\nobject");
    postObject("TEST_EVENT", same);
    base::Clock::advance(0.1);
    postObject("TEST_EVENT", same);
    base::Clock::advance(0.1);
    // Taken after both steps of 0.1 seconds, when the last of the three matching posts happens.
    // The row must show this time and not that of the first post.
    const base::Date third = base::Clock::now();
    postObject("TEST_EVENT", std::make_shared<Described>("the same\robject"));
    postObject("TEST_EVENT", std::make_shared<Described>("another object"));
    merge();

    ASSERT_EQ(rowCount("TEST_EVENT"), 2u);
    auto grouped = row("TEST_EVENT");
    EXPECT_EQ(grouped->count(), 3u);
    EXPECT_EQ(grouped->objectDescription(), "the same object");
    // Uses the dashboard's own format with a fixed locale, so the expected text does not depend on
    // the machine's language.
    base::DateFormatter formatter(std::string(DebugDashboardWindowController::kTimeFormat), base::Locale("en_US_POSIX"),
                                  base::TimeZone::systemTimeZone());
    EXPECT_EQ(grouped->lastPostedDate(), formatter.stringFromDate(third));
    // The merge moves the pending count into the count and must leave no pending key in the row.
    EXPECT_FALSE(grouped->values().contains(std::string(kNotificationPendingCountKey)));
    EXPECT_EQ(row("TEST_EVENT", 1)->count(), 1u);
    EXPECT_EQ(row("TEST_EVENT", 1)->objectDescription(), "another object");
}

TEST_F(DebugDashboardTest, GroupingOffGivesARowPerNotification) {
    // Grouping is on by default, so one click turns it off. The choice must also reach the user
    // defaults.
    dashboard->groupIdenticalCheckbox()->performClick();
    ASSERT_EQ(dashboard->groupIdenticalCheckbox()->state(), ui::ControlState::Off);
    EXPECT_FALSE(dashboard->groupIdenticalNotifications());
    EXPECT_FALSE(base::UserDefaults::standard().boolForKey(DebugDashboardGroupIdenticalNotifications));
    auto same = std::make_shared<Described>("same");
    for (int i = 0; i < 3; ++i) postObject("TEST_EVENT", same);
    merge();
    EXPECT_EQ(rowCount("TEST_EVENT"), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(row("TEST_EVENT", i)->count(), 1u);
}

TEST_F(DebugDashboardTest, NamelessNotificationsAndTheDashboardsOwnWindowAreNeverCounted) {
    auto window = dashboard->window();
    // An object that is the dashboard's window, or a view in it, is skipped. Otherwise the
    // dashboard's own redrawing would feed its log.
    post("OWN_WINDOW", std::static_pointer_cast<void>(window));
    post("OWN_VIEW", std::static_pointer_cast<void>(dashboard->notificationSearchField()));
    post("");
    // This name is left out under the default settings although it has no tie to the dashboard's
    // window.
    post("_NSWindowTransformAnimationDidStart");
    post("COUNTED");
    merge();
    EXPECT_EQ(tableNames(), std::vector<std::string>{"COUNTED"});
    EXPECT_EQ(dashboard->totalNotificationCount(), 1u);
    EXPECT_EQ(dashboard->totalNotificationsCountField()->stringValue(), "1");
    // A notification without an object still gets a row, with this placeholder as its description.
    EXPECT_EQ(row("COUNTED")->objectDescription(), "<null object>");
}

TEST_F(DebugDashboardTest, NSExclusionHidesAndStopsCountingPlatformNames) {
    // Posted before the exclusion is switched on, to show that rows already counted are hidden
    // too.
    post("NSEarlier");
    merge();
    EXPECT_EQ(tableNames(), std::vector<std::string>{"NSEarlier"});

    dashboard->excludeNSButton()->performClick();
    ASSERT_TRUE(base::UserDefaults::standard().boolForKey(DebugDashboardExcludeNS));
    EXPECT_TRUE(tableNames().empty()) << "the shown NS row is filtered away";
    // The total is compared by difference, because the NS notification counted earlier may still
    // be part of it.
    const auto before = dashboard->totalNotificationCount();
    post("NSViewBoundsChanged");
    post("_NSPrivateThing");
    post(std::string(ZKPN_APP_IS_ONLINE));
    merge();
    EXPECT_EQ(dashboard->totalNotificationCount(), before + 1);
    EXPECT_EQ(tableNames(), std::vector<std::string>{std::string(ZKPN_APP_IS_ONLINE)});
    // Looks at the unfiltered rows: the excluded names were not stored at all, rather than just
    // hidden.
    EXPECT_EQ(rowCount("NSViewBoundsChanged") + rowCount("_NSPrivateThing"), 0u);
}

TEST_F(DebugDashboardTest, LowerCaseSearchShowsUpperCaseRowsByNameOrDescription) {
    post("ZKPN_APP_IS_OFFLINE");
    postObject("OTHER_EVENT", std::make_shared<Described>("Owner: APP_IS Company"));
    post("UNRELATED");
    merge();
    // The search ignores case and looks at both texts. The first row matches by its name, and
    // OTHER_EVENT matches by the "APP_IS" in its description.
    dashboard->notificationSearchField()->insertText("app_is");
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"ZKPN_APP_IS_OFFLINE", "OTHER_EVENT"}));
    EXPECT_EQ(dashboard->allNotificationsTable()->numberOfRows(), 2);
    post("LATER_APP_IS_EVENT");
    post("LATER_UNRELATED");
    merge();
    // The later row passes through the filter while LATER_UNRELATED does not, without typing the
    // search again.
    EXPECT_EQ(tableNames().back(), "LATER_APP_IS_EVENT") << "the filter stays on insertion";
    EXPECT_EQ(tableNames().size(), 3u);
}

TEST_F(DebugDashboardTest, SettingsSplitAtCommaSpaceAndLineBreaksStoreEachNameOnceInOrder) {
    dashboard->showSettings();
    EXPECT_EQ(dashboard->window()->attachedSheetWindow(), dashboard->settingsWindow());
    // The view lists one name per line with \r between them, so eleven pieces mean eleven default
    // names.
    EXPECT_EQ(base::split(dashboard->excludedNotificationsView()->string(), '\r').size(), 11u);
    // Mixes the separators and ends with several in a row. These must not produce empty names.
    dashboard->excludedNotificationsView()->setString("FIRST_NAME, SECOND_NAME\nTHIRD_NAME\r\n, ");
    dashboard->saveSettings();
    EXPECT_FALSE(dashboard->window()->attachedSheetWindow());
    EXPECT_EQ(base::UserDefaults::standard().objectForKey(DebugDashboardExcludedNotifications),
              base::Value(base::Array{base::Value("FIRST_NAME"), base::Value("SECOND_NAME"), base::Value("THIRD_NAME")}));
    EXPECT_EQ(dashboard->excludedNotificationNames(), (std::vector<std::string>{"FIRST_NAME", "SECOND_NAME", "THIRD_NAME"}));
    // Saving takes effect at once for new posts: the name just listed is dropped, and a default
    // name that the new list lacks is counted.
    post("SECOND_NAME");
    post("NSWindowDidUpdateNotification");  // no longer in the list
    merge();
    EXPECT_EQ(tableNames(), std::vector<std::string>{"NSWindowDidUpdateNotification"});

    dashboard->showSettings();
    // Puts the default names into the text view only. Cancelling afterwards must therefore leave
    // the three saved names in force.
    dashboard->useDefaultNotificationNames();
    EXPECT_EQ(dashboard->excludedNotificationsView()->string().rfind("NSApplicationDidUpdateNotification\r", 0), 0u);
    dashboard->cancelSettings();
    EXPECT_EQ(dashboard->excludedNotificationNames().size(), 3u) << "cancel stores nothing";
}

TEST_F(DebugDashboardTest, StatusMessagesMoveTheStageIndicator) {
    struct Step {
        std::string message;
        double value, warning, critical;
        std::string label;
    };
    const std::string prefix = "ZKW Status Notification (message == ";
    // The steps run on one dashboard and depend on their order. "busy" puts the warning level at
    // the value, 4, and "PAGE-READY" clears it. "trowser-did-show" changes nothing, so its
    // expected label is still that of the step before. "Session_Expired" puts the critical level
    // at the value instead.
    const std::vector<Step> steps{
        {"busy", 4, 4, 0, prefix + "busy)"},
        {"PAGE-READY", 4, 0, 0, prefix + "PAGE-READY)"},
        {"trowser-did-show", 4, 0, 0, prefix + "PAGE-READY)"},
        {"Session_Expired", 4, 0, 4, prefix + "Session_Expired)"},
    };
    auto level = dashboard->authenticationLevelIndicator();
    EXPECT_EQ(dashboard->authenticationNotificationName()->stringValue(), "No activity yet.");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification, std::make_shared<ZKWWebStatusRequest>(step.message));
        // The indicator is updated on the main thread, so pending work must run before it is read.
        zktest::pumpPending();
        EXPECT_EQ(level->doubleValue(), step.value);
        EXPECT_EQ(level->warningValue(), step.warning);
        EXPECT_EQ(level->criticalValue(), step.critical);
        EXPECT_EQ(dashboard->authenticationNotificationName()->stringValue(), step.label);
    }
}

TEST_F(DebugDashboardTest, TimingsRunFromTheirStartToTheirEndOnce) {
    // Made before the company controller: online and total run from creation.
    EXPECT_NE(dashboard->timingStarted(DebugDashboardWindowController::kOnlineTiming), 0u);
    base::Clock::advance(2);
    // Ends the online timing and starts the OAuth timing.
    post("OAUTH_LOGIN_WILL_START_NOTIFICATION");
    zktest::pumpPending();
    // Durations are kept in nanoseconds and shown in seconds with six decimals, so 2 seconds are
    // 2'000'000'000 and "2.000000".
    EXPECT_EQ(dashboard->timingDuration(DebugDashboardWindowController::kOnlineTiming), 2'000'000'000u);
    EXPECT_EQ(dashboard->durationField(DebugDashboardWindowController::kOnlineTiming)->stringValue(), "2.000000");
    base::Clock::advance(1.5);
    post("kZKPN_LOGIN_SUCCESSFUL");
    post("kZKPN_LOGIN_SUCCESSFUL");  // a second end is ignored
    zktest::pumpPending();
    // Runs from the login start to its success, 1.5 seconds later, and does not include the 2
    // seconds before.
    EXPECT_EQ(dashboard->timingDuration(DebugDashboardWindowController::kOAuthTiming), 1'500'000'000u);
    EXPECT_EQ(dashboard->authenticationLevelIndicator()->doubleValue(), 2);
}

TEST_F(DebugDashboardTest, CacheRequestNotificationsCount) {
    // A miss counts only when its object holds true, so these two posts add one. A hit is counted
    // here without any object.
    post(std::string(CacheRequestMissedNotification), std::make_shared<base::Value>(true));
    post(std::string(CacheRequestMissedNotification), std::make_shared<base::Value>(false));
    post(std::string(CacheRequestHitNotification));
    zktest::pumpPending();
    EXPECT_EQ(dashboard->cacheRequestCount(CacheRequestMissedNotification), 1);
    EXPECT_EQ(dashboard->cacheRequestCountField(CacheRequestHitNotification)->stringValue(), "1");
    // Resets the counts, and the field shows "0" once the main thread has run.
    dashboard->clearCacheRequestCounts();
    zktest::pumpPending();
    EXPECT_EQ(dashboard->cacheRequestCountField(CacheRequestMissedNotification)->stringValue(), "0");
}

TEST_F(DebugDashboardTest, AMergeWithoutChangesAnnouncesNothing) {
    post("ONCE");
    merge();
    // Taken after the row exists. Two merges without new posts must leave the number alone, so the
    // table is not reloaded on each timer tick.
    const auto changes = dashboard->allNotificationItemsChangeCount();
    merge();
    merge();
    EXPECT_EQ(dashboard->allNotificationItemsChangeCount(), changes);
    post("ONCE");
    merge();
    // One announcement for the merge, even though it only raised the count of an existing row.
    EXPECT_EQ(dashboard->allNotificationItemsChangeCount(), changes + 1);
    EXPECT_EQ(row("ONCE")->count(), 2u);
}

// Threads that come and go each hand their notifications over, and every one is counted once, in its
// thread's order, by each dashboard observing; the main thread takes some over while they post.
TEST_F(DebugDashboardTest, NotificationsFromThreadsThatComeAndGoAreAllCountedInTheirOrder) {
    dashboard->groupIdenticalCheckbox()->performClick();  // a row per notification
    // A second observer of the same posts. Each dashboard must count the full number, so neither
    // may take notifications away from the other.
    auto second = DebugDashboardWindowController::makeBeforeCompanyController();
    constexpr int kRounds = 3, kThreads = 3, kPosts = 200;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t, round] {
                for (int i = 0; i < kPosts; ++i)
                    base::NotificationCenter::defaultCenter().post("THREAD_" + std::to_string(t),
                                                                   std::make_shared<Described>(std::to_string(round * kPosts + i)));
            });
        // Lets the main thread take over notifications while the threads are still posting.
        zktest::pumpPending(0.001);
        // All threads end before the next round starts. Otherwise two threads would post under one
        // name at once and its order would be undefined.
        for (auto& thread : threads) thread.join();
    }
    // 3 rounds * 3 threads * 200 posts = 1800.
    const std::uint64_t expected = kRounds * kThreads * kPosts;
    // Waits with >= so that a count that is too high ends the wait and then fails the exact
    // comparison below, instead of timing out.
    ASSERT_TRUE(zktest::pumpUntil([&] {
        return dashboard->totalNotificationCount() >= expected && second->totalNotificationCount() >= expected;
    }));
    merge();
    EXPECT_EQ(dashboard->totalNotificationCount(), expected);
    EXPECT_EQ(second->totalNotificationCount(), expected);
    EXPECT_EQ(dashboard->allNotificationItems().size(), expected);
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> sequence;
        // Grouping is off, so the rows keep one entry per post and their order can be compared
        // with the order of posting.
        for (const auto& r : dashboard->allNotificationItems())
            if (r->name() == "THREAD_" + std::to_string(t)) sequence.push_back(std::stoi(r->objectDescription()));
        std::vector<int> posted(kRounds * kPosts);
        std::iota(posted.begin(), posted.end(), 0);
        EXPECT_EQ(sequence, posted) << "thread " << t;
    }
    // Released while the virtual clock is still running, followed by a pump for the work it left
    // on the main thread.
    second.reset();
    zktest::pumpPending();
}

// Notifications come from another thread while the main thread clears the log right as the timer fires:
// the merge waits for the main thread and the clearing never waits for the counting queue.
TEST_F(DebugDashboardTest, ClearingWhileTheTimerFiresNeverDeadlocks) {
    // Atomic because the main thread sets it while the posting thread reads it.
    std::atomic<bool> stop{false};
    // A bounded stream, so that what is left to count afterwards stays small on a slow machine.
    std::thread poster([&] {
        // Seven names without objects, so identical posts fall into few groups however long the
        // stream runs.
        for (int i = 0; !stop && i < 50000; ++i)
            base::NotificationCenter::defaultCenter().post(base::Notification("FROM_A_THREAD_" + std::to_string(i % 7)));
    });
    for (int round = 0; round < 40; ++round) {
        // The advance makes the timer due and the clearing follows at once, with no pump between.
        // This puts the merge and the clearing on top of each other, forty times over.
        base::Clock::advance(DebugDashboardWindowController::kUIUpdateInterval);
        dashboard->clearNotificationTable();
        zktest::pumpPending(0.005);
    }
    stop = true;
    // Joined before draining, so nothing new can be queued behind the drain.
    poster.join();
    drain();
    // Closing must empty the log, remove the observers and record that the window is not to open
    // at the next launch.
    EXPECT_TRUE(dashboard->window()->performClose());
    EXPECT_TRUE(dashboard->allNotificationItems().empty());
    EXPECT_EQ(dashboard->totalNotificationsCountField()->stringValue(), "0");
    EXPECT_FALSE(dashboard->hasNotificationObservers());
    EXPECT_FALSE(base::UserDefaults::standard().boolForKey(DebugDashboardShowOnLaunch));
}

}  // namespace
