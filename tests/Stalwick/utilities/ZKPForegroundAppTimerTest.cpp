/*
 * Checks, on a virtual clock, that a countdown stops while the application is inactive or offline
 * and later goes on with the time it had left. The fixture starts each test with an active
 * application; the tests then move time with Clock::advance() and cause pauses with deactivate(),
 * activate() or posted online and offline notices. Results are read from the delegate's call count
 * and from the timer's own state, where a null timer() means that nothing is scheduled. The
 * application is shared by the whole process, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/CompanyController.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/Timer.h"
#include "ui/Application.h"
#include "utilities/ZKPForegroundAppTimer.h"

namespace {

// Counts the callbacks. onFire runs after the count has gone up, so a test can act from inside the
// callback, for example by starting the timer again.
struct Delegate {
    int fired = 0;
    std::function<void()> onFire;
    void timerFired() {
        ++fired;
        if (onFire) onFire();
    }
};

class ZKPForegroundAppTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        ui::Application::shared().activate();
    }
    void TearDown() override { ui::Application::reset(); }

    static void post(std::string_view name) { base::NotificationCenter::defaultCenter().post(name); }

    base::Clock::VirtualScope clock_;
    // The fixture's one strong reference, so resetting it in a test shows whether the timer keeps
    // the delegate alive.
    std::shared_ptr<Delegate> delegate_ = std::make_shared<Delegate>();
};

TEST_F(ZKPForegroundAppTimerTest, DurationOfZeroOrLessIsFiveMinutes) {
    for (double duration : {0.0, -5.0, 300.0}) {
        ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, duration);
        EXPECT_EQ(timer.timerDuration(), 300) << duration;
        // The setter has to apply the same rule as the constructor: 0 and -5 become 300, and 300
        // itself stays.
        timer.setTimerDuration(duration);
        EXPECT_EQ(timer.timerDuration(), 300) << duration;
    }
    ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 12);
    EXPECT_EQ(timer.timerDuration(), 12);
    EXPECT_TRUE(timer.isOnline());
    EXPECT_FALSE(timer.timer());  // not started
}

TEST_F(ZKPForegroundAppTimerTest, ResignActiveStopsTheCountdownAndActivationContinuesIt) {
    ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 300);
    timer.start();
    base::Clock::advance(200);
    ui::Application::shared().deactivate();
    EXPECT_FALSE(timer.timer());
    base::Clock::advance(3600);
    EXPECT_EQ(delegate_->fired, 0);

    ui::Application::shared().activate();
    ASSERT_TRUE(timer.timer());
    // 200 of the 300 seconds had run before the pause, so 100 remain and the 3600 seconds away
    // count for nothing. The start time has moved along with the pause: it lies 200 seconds back,
    // not 3800.
    EXPECT_DOUBLE_EQ(timer.timer()->fireDate().timeIntervalSince(base::Clock::now()), 100);
    EXPECT_DOUBLE_EQ(timer.startTime()->timeIntervalSince(base::Clock::now()), -200);
    base::Clock::advance(99.9);
    EXPECT_EQ(delegate_->fired, 0);
    base::Clock::advance(0.1);
    EXPECT_EQ(delegate_->fired, 1);
}

TEST_F(ZKPForegroundAppTimerTest, GoingOfflineStopsTheCountdownAndOnlineContinuesIt) {
    ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 300);
    timer.start();
    base::Clock::advance(120);
    post(ZKPN_APP_IS_OFFLINE);
    EXPECT_FALSE(timer.isOnline());
    base::Clock::advance(1000);
    ui::Application::shared().deactivate();
    ui::Application::shared().activate();  // active but offline: still stopped
    EXPECT_FALSE(timer.timer());
    base::Clock::advance(1000);

    post(ZKPN_APP_IS_ONLINE);
    EXPECT_TRUE(timer.isOnline());
    // 120 seconds had run before the offline notice, so 180 are left: no callback after 179 more,
    // one at 180.
    base::Clock::advance(179);
    EXPECT_EQ(delegate_->fired, 0);
    base::Clock::advance(1);
    EXPECT_EQ(delegate_->fired, 1);
}

TEST_F(ZKPForegroundAppTimerTest, AfterFiringTheNextActivationFiresAtOnceUnlessTheDelegateRestarted) {
    ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 60);
    timer.start();
    base::Clock::advance(60);
    ASSERT_EQ(delegate_->fired, 1);
    ui::Application::shared().deactivate();
    // The 60 seconds are used up and nothing started a new countdown, so activation schedules a
    // wait of a millisecond instead of another 60 seconds.
    ui::Application::shared().activate();
    base::Clock::advance(0.001);
    EXPECT_EQ(delegate_->fired, 2);

    // A delegate that starts a new countdown in its callback.
    delegate_->onFire = [&] { timer.start(); };
    ui::Application::shared().deactivate();
    ui::Application::shared().activate();
    base::Clock::advance(0.001);
    EXPECT_EQ(delegate_->fired, 3);
    ui::Application::shared().deactivate();
    ui::Application::shared().activate();
    // The third callback started a fresh 60 seconds, and the pause right after it used none of
    // them: no call at 59, the fourth once 60.001 have passed.
    base::Clock::advance(59);
    EXPECT_EQ(delegate_->fired, 3);
    base::Clock::advance(1.001);
    EXPECT_EQ(delegate_->fired, 4);
}

TEST_F(ZKPForegroundAppTimerTest, SchedulingIsIgnoredWhileATimerIsPendingOrInactive) {
    ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 300);
    timer.scheduleTimerIn(-4);  // at least a millisecond
    ASSERT_TRUE(timer.timer());
    // Starting again must keep the pending timer: the object stays the same, and the callback
    // comes after the millisecond, not after 300 seconds.
    const auto first = timer.timer();
    timer.start();
    EXPECT_EQ(timer.timer(), first);
    base::Clock::advance(0.001);
    EXPECT_EQ(delegate_->fired, 1);

    ui::Application::shared().deactivate();
    timer.scheduleTimer();
    EXPECT_FALSE(timer.timer());
}

TEST_F(ZKPForegroundAppTimerTest, FiresSilentlyWhenInactiveOrTheDelegateIsGone) {
    ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 10);
    ui::Application::shared().deactivate();
    timer.start();  // a direct start counts even while inactive
    base::Clock::advance(10);
    EXPECT_EQ(delegate_->fired, 0);
    EXPECT_FALSE(timer.timer());

    ui::Application::shared().activate();
    const std::weak_ptr<Delegate> weak = delegate_;
    // The countdown ran out while inactive, so activation has already scheduled a prompt firing;
    // the delegate goes away before the clock moves.
    delegate_.reset();
    EXPECT_TRUE(weak.expired());  // held weakly
    base::Clock::advance(1);      // fires, telling no one
    EXPECT_FALSE(timer.timer());
}

TEST_F(ZKPForegroundAppTimerTest, StopsObservingAndTimingWhenDestroyed) {
    auto& center = base::NotificationCenter::defaultCenter();
    const std::size_t before = center.observerCount();
    // Outlives the scope below, so the platform timer can still be asked whether it was
    // invalidated.
    std::shared_ptr<base::Timer> platformTimer;
    {
        ZKPForegroundAppTimer timer(delegate_, &Delegate::timerFired, 10);
        // The four observers must all be gone after destruction; otherwise the notice posted at
        // the end would reach a dead object.
        EXPECT_EQ(center.observerCount(), before + 4);
        timer.start();
        platformTimer = timer.timer();
    }
    EXPECT_EQ(center.observerCount(), before);
    EXPECT_FALSE(platformTimer->isValid());
    post(ZKPN_APP_IS_ONLINE);
    base::Clock::advance(20);
    EXPECT_EQ(delegate_->fired, 0);
}

}  // namespace
