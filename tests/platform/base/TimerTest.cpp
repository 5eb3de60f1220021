/*
 * Checks timers, delayed requests and the run loop against a virtual clock, so that hours pass
 * without waiting. Clock::advance() moves the time and fires what falls due on the way, in order
 * of date, with the clock showing each timer's own date during its callback. Callbacks mostly
 * append to a list, which then shows both order and time. Further tests cover loop modes, owners
 * of delayed requests, the main queue and a loop on another thread. The last test alone uses the
 * real clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "support/RunLoopPump.h"

namespace {

using base::Clock;
using base::Date;
using base::Timer;

// Starts each test at second 5000 of the virtual clock. The clock scope is the first member and so
// is destroyed last, after the list of timers.
class TimerTest : public ::testing::Test {
protected:
    Clock::VirtualScope clock_{Date(5000.0)};
    std::vector<std::string> fired_;
    std::vector<std::shared_ptr<Timer>> made_;

    // Nothing of this fixture may fire once the real clock is back.
    void TearDown() override {
        for (auto& t : made_) t->invalidate();
    }

    std::shared_ptr<Timer> schedule(const std::string& name, double interval, bool repeats = false) {
        // The name is captured by value because the callback runs after this call has returned.
        // Each entry reads name@seconds since the start, so a timer firing at 5030 adds "c@30".
        // The timer is also remembered for TearDown.
        auto t = Timer::scheduled(interval, repeats, [this, name](Timer&) {
            fired_.push_back(name + "@" +
                             std::to_string(static_cast<int>(Clock::now().timeIntervalSince1970() - 5000)));
        });
        made_.push_back(t);
        return t;
    }
};

TEST_F(TimerTest, FireInFireDateOrderEachAtItsOwnTime) {
    auto c = schedule("c", 30);
    auto a = schedule("a", 10);
    auto b = schedule("b", 20);
    auto tie = schedule("a2", 10);  // same date as a, added later
    Clock::advance(5);
    EXPECT_TRUE(fired_.empty());
    // Goes from 5005 to 5105 in one step. Each callback still has to see its own date, and timers
    // with equal dates fire in the order they were added.
    Clock::advance(100);
    EXPECT_EQ(fired_, (std::vector<std::string>{"a@10", "a2@10", "b@20", "c@30"}));
    EXPECT_EQ(Clock::now(), Date(5105.0));
    EXPECT_FALSE(a->isValid());
}

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalUntilInvalidated) {
    int count = 0;
    auto t = Timer::scheduled(10, true, [&](Timer& timer) {
        // Firings come at 5010, 5020 and 5030. After 25 seconds two have happened and the next is
        // due at 5030. The third invalidates the timer from within its own callback, and the rest
        // of the advance must not fire it again.
        if (++count == 3) timer.invalidate();
    });
    Clock::advance(25);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(t->fireDate(), Date(5030.0));
    Clock::advance(100);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(t->isValid());
}

TEST_F(TimerTest, RepeatingTimerWithAnIntervalThatIsNotANumberKeepsTheShortestInterval) {
    int count = 0;
    auto t = Timer::scheduled(std::numeric_limits<double>::quiet_NaN(), true, [&](Timer&) { count++; });
    made_.push_back(t);
    Clock::advance(0.001);  // used to fire on every turn, the fire date staying not a number
    EXPECT_GE(count, 1);
    // With the shortest interval of 0.0001 a step of 0.001 holds 10 firings; the bound leaves room
    // for one more from rounding.
    EXPECT_LE(count, 11);
    EXPECT_DOUBLE_EQ(t->timeInterval(), 0.0001);
}

TEST_F(TimerTest, TimerScheduledByATimerFiresInOrderWithinOneAdvance) {
    Timer::scheduled(10, false, [this](Timer&) {
        fired_.push_back("first");
        // Scheduled while the clock stands at 5010, so it is due at 5015, within the same advance
        // and before the timer at 5020. The returned pointer is dropped here, so the timer must
        // not depend on its creator to stay alive.
        Timer::scheduled(5, false, [this](Timer&) { fired_.push_back("chained"); });
    });
    schedule("late", 20);
    Clock::advance(60);
    EXPECT_EQ(fired_, (std::vector<std::string>{"first", "chained", "late@20"}));
}

TEST_F(TimerTest, SetFireDateMovesTheFiring) {
    auto t = schedule("t", 10);
    // The new date replaces the old one of 5010: nothing happens up to 5040, and the firing comes
    // at 5050.
    t->setFireDate(Date(5050.0));
    Clock::advance(40);
    EXPECT_TRUE(fired_.empty());
    Clock::advance(10);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@50"}));
}

TEST_F(TimerTest, InvalidatedTimerNeverFires) {
    auto t = schedule("t", 10);
    t->setTolerance(2);
    EXPECT_DOUBLE_EQ(t->tolerance(), 2);
    t->invalidate();
    Clock::advance(60);
    EXPECT_TRUE(fired_.empty());
    EXPECT_FALSE(t->isValid());
}

TEST_F(TimerTest, FireNowRunsTheCallbackAndEndsAOneShotTimer) {
    auto once = schedule("once", 10);
    auto repeating = schedule("rep", 10, true);
    // Firing by hand happens at second 0. It uses up a one-shot timer, but leaves a repeating one
    // valid with its planned date of 5010.
    once->fire();
    repeating->fire();
    EXPECT_EQ(fired_, (std::vector<std::string>{"once@0", "rep@0"}));
    EXPECT_FALSE(once->isValid());
    EXPECT_TRUE(repeating->isValid());
    EXPECT_EQ(repeating->fireDate(), Date(5010.0));
    repeating->invalidate();
}

TEST_F(TimerTest, RunUntilDateFiresTimersWithoutSleeping) {
    auto real = std::chrono::steady_clock::now();
    schedule("hour", 3600);
    // The run ends at 5000 + 7200 on the virtual clock, though the last timer is due at 3600: the
    // loop moves the clock on to the deadline.
    base::RunLoop::current().runUntil(Clock::now().addingTimeInterval(7200));
    EXPECT_EQ(fired_, (std::vector<std::string>{"hour@3600"}));
    EXPECT_EQ(Clock::now(), Date(5000.0 + 7200));
    EXPECT_LT(std::chrono::steady_clock::now() - real, std::chrono::seconds(60)) << "the hour is not waited out";
}

TEST_F(TimerTest, TimerInModalModeFiresDuringAModalRun) {
    // Made without being scheduled, so it belongs only to the modes it is added to below. Being in
    // two modes must not make a one-shot timer fire twice.
    auto t = Timer::make(30, false, [this](Timer&) { fired_.push_back("page load timeout"); });
    auto& loop = base::RunLoop::current();
    loop.addTimer(t, base::kDefaultRunLoopMode);
    loop.addTimer(t, base::kModalPanelRunLoopMode);
    auto defaultOnly = Timer::make(30, false, [this](Timer&) { fired_.push_back("default only"); });
    loop.addTimer(defaultOnly, base::kDefaultRunLoopMode);
    loop.perform([&] {
        // Inside a modal run the clock moves on: only the timer added in the modal mode fires.
        EXPECT_EQ(loop.currentMode(), std::string(base::kDefaultRunLoopMode));
        // Queued for the modal mode, so it runs in the nested run that follows. It moves the clock
        // by 60 seconds, past the due time of both timers, while only the modal mode is active.
        loop.perform([&] { Clock::advance(60); }, base::kModalPanelRunLoopMode);
        loop.runMode(base::kModalPanelRunLoopMode, Date::distantPast());
    });
    loop.runMode(base::kDefaultRunLoopMode, Date::distantPast());
    EXPECT_EQ(fired_, (std::vector<std::string>{"page load timeout"}));
    // The other timer has been overdue since the modal run; it is not lost but fires at the next
    // turn in its own mode.
    loop.runMode(base::kDefaultRunLoopMode, Date::distantPast());
    EXPECT_EQ(fired_, (std::vector<std::string>{"page load timeout", "default only"}));
}

TEST_F(TimerTest, PerformAfterDelayIsCancelledByTheOwnersDestruction) {
    auto owner = std::make_shared<int>(1);
    auto keeper = std::make_shared<int>(2);
    bool ranDropped = false, ranKept = false;
    Timer::performAfterDelay(owner, 1, [&] { ranDropped = true; });
    Timer::performAfterDelay(keeper, 1, [&] { ranKept = true; });
    // Drops the last reference before the request is due, which shows that a waiting request does
    // not keep its owner alive.
    owner.reset();
    Clock::advance(5);
    EXPECT_FALSE(ranDropped);
    EXPECT_TRUE(ranKept);
}

TEST_F(TimerTest, PerformAfterDelayKeepsItsOwnerAliveWhileItRuns) {
    struct Owner {
        explicit Owner(std::atomic<bool>& d) : destroyed(d) {}
        ~Owner() { destroyed = true; }
        std::atomic<bool>& destroyed;
    };
    std::atomic<bool> destroyed{false};
    auto owner = std::make_shared<Owner>(destroyed);
    bool ran = false, destroyedDuringTask = true;
    Timer::performAfterDelay(owner, 1, [&] {
        ran = true;
        // The owner's last reference goes on another thread while its request runs here.
        std::thread([last = std::move(owner)]() mutable { last.reset(); }).join();
        destroyedDuringTask = destroyed.load();
    });
    Clock::advance(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(destroyedDuringTask);
    // The request's own reference ends with the task, so the owner is gone once advance() has
    // returned.
    EXPECT_TRUE(destroyed.load());
}

TEST_F(TimerTest, CancelPreviousPerformRequestsOfOneOwner) {
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    std::vector<std::string> ran;
    Timer::performAfterDelay(a, 1, [&] { ran.push_back("a1"); });
    Timer::performAfterDelay(b, 2, [&] { ran.push_back("b"); });
    Timer::performAfterDelay(a, 3, [&] { ran.push_back("a2"); });
    // Removes both waiting requests of a. The request of b stays, and so does one made for a after
    // this call.
    Timer::cancelPreviousPerformRequests(a);
    Timer::performAfterDelay(a, 4, [&] { ran.push_back("a3"); });
    Clock::advance(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "a3"}));
}

TEST_F(TimerTest, StopFromATimerFiredByAdvanceOutsideARunIsNotKeptForTheNextRun) {
    auto& loop = base::RunLoop::current();
    // An open source keeps run() from ending for want of work, so the run below ends only by
    // stop().
    auto keep = loop.addSource();
    Timer::scheduled(10, false, [&](Timer&) { loop.stop(); });  // the loop is not running: nothing to stop
    Clock::advance(10);
    loop.perform([&] {
        fired_.push_back("x");
        // Queued from within the first task, so it needs the loop to go on after "x". A stop
        // remembered from the timer would end the run before "y".
        loop.perform([&] {
            fired_.push_back("y");
            loop.stop();
        });
    });
    loop.run();
    EXPECT_EQ(fired_, (std::vector<std::string>{"x", "y"}));
}

TEST_F(TimerTest, MainQueueAfterAndTimersShareOneTimeline) {
    // Delayed blocks of the main queue and timers must be merged by date: 10, 15, 20, whatever the
    // order in which they were added.
    base::DispatchQueue::main()->after(15, [this] { fired_.push_back("after@15"); });
    schedule("t", 10);
    schedule("u", 20);
    Clock::advance(30);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@10", "after@15", "u@20"}));
}

TEST_F(TimerTest, TimerOnAnotherThreadsLoopFiresWhenTheClockIsAdvanced) {
    std::atomic<bool> fired{false};
    std::atomic<bool> scheduled{false};
    std::atomic<bool> ended{false};
    base::Thread::detach("network", [&] {
        auto& loop = base::RunLoop::current();
        auto keep = loop.addSource();
        auto timeout = Timer::scheduled(60, false, [&](Timer&) {
            fired = true;
            // Takes away what keeps the loop running, so run() returns and the thread can end.
            keep.reset();
        });
        scheduled = true;
        loop.run();  // waits, without sleeping for the timer, until the clock moves
        ended = true;
    });
    // The clock may move only once the timer exists. Advancing earlier would let the timer count
    // its 60 seconds from a later start, and the checks at 59 and 60 would no longer fit.
    ASSERT_TRUE(zktest::pumpUntil([&] { return scheduled.load(); }));
    Clock::advance(59);
    EXPECT_FALSE(fired.load());
    Clock::advance(1);
    // The callback runs on the other thread, so its effect is waited for. Waiting for the end of
    // the thread's work also keeps the captured locals in place while it uses them.
    EXPECT_TRUE(zktest::pumpUntil([&] { return ended.load(); }));
    EXPECT_TRUE(fired.load());
}

// Does not use the fixture, so no virtual clock is set up. The 10 milliseconds really pass while
// the loop is pumped.
TEST(TimerRealClockTest, OneShotTimerFiresOnTheRealClock) {
    bool fired = false;
    Timer::scheduled(0.01, false, [&](Timer&) { fired = true; });
    EXPECT_TRUE(zktest::pumpUntil([&] { return fired; }));
}

}  // namespace
