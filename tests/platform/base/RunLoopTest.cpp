/*
 * Exercises the run loop's task order, modes, sources, observers, cross-thread calls and the
 * replaceable wait host. Tests on the main loop queue work and then turn the loop by hand, either
 * with the pump helpers or with runMode() and a date in the past, which makes one pass without
 * waiting. Tests that need a loop with no sources or modes of its own run on a fresh thread
 * through onThread(). The main loop is shared between tests, so queued tasks that refer to locals
 * are run before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/DispatchSemaphore.h"
#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "support/RunLoopPump.h"

namespace {

using base::RunLoop;

// Runs `body` on a detached thread and waits (real time) for it to return.
void onThread(const std::string& name, std::function<void()> body) {
    base::DispatchSemaphore done;
    base::Thread::detach(name, [&] {
        body();
        done.signal();
    });
    // A failed ASSERT leaves just this helper, so the calling test continues after a timeout.
    ASSERT_TRUE(done.wait(zktest::kEventTimeoutSeconds)) << name << " did not finish";
}

TEST(RunLoopTest, PerformedTasksRunInOrderOnTheNextTurn) {
    std::vector<int> order;
    auto& loop = RunLoop::main();
    // The index is captured by value because the tasks run after the loop variable is gone.
    for (int i = 0; i < 5; ++i) loop.perform([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    zktest::pumpUntil([&] { return order.size() == 5; });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RunLoopTest, TaskQueuedByATaskWaitsForTheNextTurn) {
    std::vector<std::string> order;
    auto& loop = RunLoop::main();
    loop.perform([&] {
        order.push_back("a");
        // Queued while the first turn is already running, so it must wait for the second turn even
        // though "b" still runs in the first.
        loop.perform([&] { order.push_back("c"); });
    });
    loop.perform([&] { order.push_back("b"); });
    EXPECT_TRUE(loop.runMode(base::kDefaultRunLoopMode, base::Date::distantPast()));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop.runMode(base::kDefaultRunLoopMode, base::Date::distantPast()));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // Nothing is left to run, and the result false says so.
    EXPECT_FALSE(loop.runMode(base::kDefaultRunLoopMode, base::Date::distantPast()));
}

TEST(RunLoopTest, PerformFromAnotherThreadWakesTheLoop) {
    std::atomic<bool> ran{false};
    // The main thread may already be waiting inside pumpUntil() when the task arrives, so queueing
    // has to wake the loop and not just add to a list.
    base::Thread::detach("poster", [&] { RunLoop::main().perform([&] { ran = true; }); });
    EXPECT_TRUE(zktest::pumpUntil([&] { return ran.load(); }));
}

TEST(RunLoopTest, TasksRunOnlyInTheirModes) {
    struct Case {
        std::string registered;
        std::string running;
        bool runs;
    };
    // The common modes cover the default and the modal panel mode. A private mode is not part of
    // them unless it is added, so the common task stays queued while "PrivateMode" runs.
    const std::vector<Case> cases = {
        {std::string(base::kDefaultRunLoopMode), std::string(base::kDefaultRunLoopMode), true},
        {std::string(base::kDefaultRunLoopMode), std::string(base::kModalPanelRunLoopMode), false},
        {std::string(base::kModalPanelRunLoopMode), std::string(base::kDefaultRunLoopMode), false},
        {std::string(base::kModalPanelRunLoopMode), std::string(base::kModalPanelRunLoopMode), true},
        {std::string(base::kCommonRunLoopModes), std::string(base::kDefaultRunLoopMode), true},
        {std::string(base::kCommonRunLoopModes), std::string(base::kModalPanelRunLoopMode), true},
        {std::string(base::kCommonRunLoopModes), "PrivateMode", false},
        {"PrivateMode", "PrivateMode", true},
    };
    for (const auto& c : cases) {
        auto& loop = RunLoop::main();
        bool ran = false;
        loop.perform([&] { ran = true; }, c.registered);
        loop.runMode(c.running, base::Date::distantPast());
        EXPECT_EQ(ran, c.runs) << c.registered << " while running " << c.running;
        zktest::pumpPending();
        // A task that was skipped is still queued and refers to the local flag, so it is run now
        // in a mode that accepts it. The name of the common set is replaced by one of its members
        // for this. The check after it shows that skipped tasks are kept, not dropped.
        if (!ran)
            loop.runMode(c.registered == base::kCommonRunLoopModes ? base::kDefaultRunLoopMode : c.registered,
                         base::Date::distantPast());
        EXPECT_TRUE(ran);
    }
}

TEST(RunLoopTest, AddedCommonModeRunsCommonTasks) {
    onThread("common modes", [] {
        auto& loop = RunLoop::current();
        // Changes the loop of this short-lived thread, so the main loop's common modes stay as
        // other tests expect them.
        loop.addCommonMode("TrackingMode");
        bool ran = false;
        // No mode is given, and the task still has to run in the newly added mode: it is queued
        // for the common modes.
        loop.perform([&] { ran = true; });
        EXPECT_TRUE(loop.runMode("TrackingMode", base::Date::distantPast()));
        EXPECT_TRUE(ran);
    });
}

TEST(RunLoopTest, LoopWithoutSourcesReturnsAtOnce) {
    onThread("no sources", [] {
        auto& loop = RunLoop::current();
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(loop.hasSources(base::kDefaultRunLoopMode));
        // With a deadline in the distant future, a loop that waited despite having no sources
        // would hang here.
        EXPECT_FALSE(loop.runMode(base::kDefaultRunLoopMode, base::Date::distantFuture()));
        loop.run();
        loop.runUntil(base::Clock::now().addingTimeInterval(120));
        // The 60 s bound is half of the 120 s given to runUntil(), so waiting out that period
        // would fail the test.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    });
}

TEST(RunLoopTest, KeepAliveSourceMakesTheLoopWaitForWork) {
    std::shared_ptr<base::Thread> worker;
    std::atomic<int> handled{0};
    base::DispatchSemaphore started, ended;
    std::shared_ptr<RunLoop::Source> source;
    worker = base::Thread::detach("network", [&] {
        // The source belongs to the worker's own loop, so it is added on that thread, and before
        // run(), which would otherwise return at once. Signalling afterwards guarantees that the
        // pointer is set when the test goes on.
        source = std::make_shared<RunLoop::Source>(RunLoop::current().addSource());
        started.signal();
        RunLoop::current().run();  // returns once the source is gone
        ended.signal();
    });
    ASSERT_TRUE(started.wait(zktest::kEventTimeoutSeconds));
    // Each call waits until its task has run on the worker, so the count is exactly 3 right after
    // the loop.
    for (int i = 0; i < 3; ++i)
        RunLoop::performOnThread(
            worker, [&] { handled++; }, true);
    EXPECT_EQ(handled.load(), 3);
    // Dropping the source on the worker leaves its loop with nothing to wait for, and run()
    // returns. The call does not wait for the task; the semaphore confirms the end.
    RunLoop::performOnThread(
        worker, [&] { source->reset(); }, false);
    EXPECT_TRUE(ended.wait(zktest::kEventTimeoutSeconds));
}

TEST(RunLoopTest, PerformOnThreadInlineOnlyWhenWaitingOnTheCallingThread) {
    bool ran = false;
    // Waiting for a task on the calling thread has to run it inline, since a queued task could not
    // start while its own thread is blocked.
    RunLoop::performOnThread(
        base::Thread::current(), [&] { ran = true; }, true);
    EXPECT_TRUE(ran);
    ran = false;
    // Without waiting, the task is queued even though the target is the calling thread, and runs
    // when the loop is pumped.
    RunLoop::performOnThread(
        base::Thread::current(), [&] { ran = true; }, false);
    EXPECT_FALSE(ran);
    zktest::pumpUntil([&] { return ran; });
}

TEST(RunLoopTest, PerformOnMainThreadAndWaitFromAWorker) {
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> workerDone{false};
    base::Thread::detach("asks main", [&] {
        RunLoop::performOnMainThread([&] { ranOnMain = base::Thread::isMainThread(); }, true);
        workerDone = ranOnMain.load();
    });
    // The main thread has to keep turning its loop here: the worker is blocked until its task has
    // run, so joining it instead would deadlock.
    EXPECT_TRUE(zktest::pumpUntil([&] { return workerDone.load(); }));
}

TEST(RunLoopTest, NestedRunInsideACallbackRunsLaterTasks) {
    auto& loop = RunLoop::main();
    std::vector<std::string> order;
    bool answered = false;
    loop.perform([&] {
        order.push_back("alert shown");
        // A modal alert: a nested run in the modal panel mode until the answer comes.
        while (!answered)
            loop.runMode(base::kModalPanelRunLoopMode, base::Clock::now().addingTimeInterval(5));
        order.push_back("alert closed");
    });
    // Queued before the answer but limited to the default mode, so the nested modal run passes
    // over it and it finishes last.
    loop.perform([&] { order.push_back("default-only task"); }, base::kDefaultRunLoopMode);
    // Queued for the common modes, so the nested run picks it up although the task that started
    // that run has not returned yet. Setting the flag ends the inner loop.
    loop.perform([&] {
        order.push_back("answer");
        EXPECT_EQ(loop.currentMode(), std::string(base::kModalPanelRunLoopMode));
        answered = true;
    });
    zktest::pumpUntil([&] { return order.size() == 4; });
    EXPECT_EQ(order,
              (std::vector<std::string>{"alert shown", "answer", "alert closed", "default-only task"}));
    EXPECT_FALSE(loop.currentMode().has_value());
}

TEST(RunLoopTest, StopEndsTheInnermostRun) {
    onThread("stopper", [] {
        auto& loop = RunLoop::current();
        // Keeps run() from returning for lack of sources, so that stop() is what ends it.
        auto keep = loop.addSource();
        int after = 0;
        loop.perform([&] { loop.stop(); });
        loop.run();
        // The stop applies to the run that was active; a later run on the same loop still performs
        // tasks.
        loop.perform([&] { after++; });
        loop.runMode(base::kDefaultRunLoopMode, base::Date::distantPast());
        EXPECT_EQ(after, 1);
    });
}

TEST(RunLoopTest, RunUntilPredicateTimesOutInRealTime) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.05));
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the full 0.05 s were waited; the upper one is loose to allow for
    // a busy machine.
    EXPECT_GE(elapsed, std::chrono::milliseconds(50));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(RunLoopTest, RunningAnotherThreadsLoopFails) {
    std::shared_ptr<base::Thread> other;
    // The loop is obtained on its own thread, which then ends. The shared pointer keeps the thread
    // object, and through it the loop can still be reached from here.
    std::thread([&] {
        other = base::Thread::current();
        other->runLoop();
    }).join();
    EXPECT_THROW(other->runLoop().runMode(base::kDefaultRunLoopMode, base::Date::distantPast()),
                 base::InternalInconsistency);
}

TEST(RunLoopTest, ObserversSeeEntryWaitingAndExit) {
    auto& loop = RunLoop::main();
    std::vector<unsigned> seen;
    auto token = loop.addObserver(RunLoop::kEntry | RunLoop::kBeforeWaiting | RunLoop::kExit,
                                  [&](RunLoop::Activity a) { seen.push_back(a); });
    // The predicate is false for n = 1 and 2 and true at 3, so the loop has to go round more than
    // once before it exits.
    int n = 0;
    loop.runUntil([&] { return ++n > 2; }, 1);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), RunLoop::kEntry);
    EXPECT_EQ(seen[1], RunLoop::kBeforeWaiting);
    EXPECT_EQ(seen.back(), RunLoop::kExit);
    // Resetting the token ends the observation, so the next run must leave the list empty.
    token.reset();
    seen.clear();
    loop.runMode(base::kDefaultRunLoopMode, base::Date::distantPast());
    EXPECT_TRUE(seen.empty());
}

}  // namespace

// An outside event loop for the wait host: waits on its own condition, counts its waits and wakes, and
// can hand over an event of its own during a wait.
class FakeHost : public RunLoop::WaitHost {
public:
    // Returns true when an event was handled during the wait, and false after a mere wake or a
    // passed deadline. Without a deadline the wait lasts until wake() is called.
    bool wait(std::optional<std::chrono::steady_clock::time_point> deadline) override {
        std::unique_lock lock(mutex);
        ++waits;
        if (deadline) sawDeadline = true;
        // A wake that came before the wait is remembered in the flag, so it is not lost and the
        // wait ends at once.
        if (!woken) {
            if (deadline) cv.wait_until(lock, *deadline, [&] { return woken; });
            else cv.wait(lock, [&] { return woken; });
        }
        woken = false;
        if (event) {
            // Taking the event out makes it run once. The mutex is released first because the
            // event may call back into this object, and wake() locks the same non-recursive mutex.
            auto run = std::exchange(event, nullptr);
            lock.unlock();
            run();
            return true;
        }
        return false;
    }
    void wake() override {
        std::lock_guard lock(mutex);
        // Set under the mutex, so a wake cannot slip in between the waiter's check of the flag and
        // its sleep.
        woken = true;
        ++wakes;
        cv.notify_all();
    }
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;
    int waits = 0;
    int wakes = 0;
    bool sawDeadline = false;
    std::function<void()> event;
};

// Installs the host for one scope. The destructor removes it again, since the main loop outlives
// the test and would otherwise go on waiting in the fake.
struct HostScope {
    explicit HostScope(std::shared_ptr<FakeHost> host) { RunLoop::main().setWaitHost(std::move(host)); }
    ~HostScope() { RunLoop::main().setWaitHost(nullptr); }
};

TEST(RunLoopWaitHostTest, TheLoopWaitsInTheHostAndPerformsFromOtherThreadsWakeIt) {
    auto host = std::make_shared<FakeHost>();
    HostScope scope(host);
    bool ran = false;
    std::thread other([&] {
        // Gives the main thread a chance to start waiting first, but either order works because
        // the task stays queued until the loop runs it.
        std::this_thread::yield();
        RunLoop::main().perform([&] { ran = true; });
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return ran; }, 10));
    // The join comes before the counters are read, as they are read here without the host's mutex.
    other.join();
    EXPECT_GE(host->waits, 1);
    EXPECT_GE(host->wakes, 1);
}

TEST(RunLoopWaitHostTest, ATimersFireDateBoundsTheHostsWait) {
    auto host = std::make_shared<FakeHost>();
    HostScope scope(host);
    bool fired = false;
    auto timer = base::Timer::scheduled(0.02, false, [&](base::Timer&) { fired = true; });
    // The timer is due after 0.02 s, well inside the 0.05 s run, so the host's wait must not last
    // beyond that date.
    RunLoop::main().runUntil(base::Clock::now().addingTimeInterval(0.05));
    EXPECT_TRUE(fired);
    EXPECT_TRUE(host->sawDeadline);
}

TEST(RunLoopWaitHostTest, AnEventTheHostHandledEndsRunMode) {
    auto host = std::make_shared<FakeHost>();
    HostScope scope(host);
    // Without a source in this mode runMode() could return before it ever waited in the host.
    auto keepAlive = RunLoop::main().addSource({std::string(base::kModalPanelRunLoopMode)});
    bool answered = false;
    host->event = [&] { answered = true; };  // a person's click during the modal wait
    // Woken in advance, so the first wait returns at once and handles the event. With a deadline
    // in the distant future, it is the host's true result that ends the run.
    host->wake();
    EXPECT_TRUE(RunLoop::main().runMode(base::kModalPanelRunLoopMode, base::Date::distantFuture()));
    EXPECT_TRUE(answered);
}
