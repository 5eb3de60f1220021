/*
 * Runs the dispatch layer on real threads: main, serial and global queues, groups, semaphores,
 * one-time execution and timer sources. The tests themselves run on the main thread, so work sent
 * to the main queue proceeds only while they pump the run loop, whereas work on other queues is
 * awaited by blocking on a group or semaphore. Waits for expected work are mostly bounded by
 * kEventTimeoutSeconds, so a stuck queue shows up as a failure rather than a hang. Tests of delays
 * and timers install a virtual clock before scheduling anything and then move time with
 * Clock::advance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/Date.h"
#include "base/DispatchGroup.h"
#include "base/DispatchQueue.h"
#include "base/DispatchSemaphore.h"
#include "base/DispatchTimerSource.h"
#include "base/Error.h"
#include "base/Thread.h"
#include "support/RunLoopPump.h"

namespace {

using base::DispatchQueue;

TEST(DispatchQueueTest, MainQueueRunsTasksFifoOnTheMainThread) {
    std::vector<int> order;  // touched only on the main thread
    std::atomic<int> queued{0};
    // A plain bool is enough: the tasks write it on the main thread, which is also the thread that
    // reads it after pumping.
    bool allOnMain = true;
    // From several threads at once: each thread's tasks keep their order.
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                DispatchQueue::main()->async([&, t, i] {
                    allOnMain =
                        allOnMain && base::Thread::isMainThread() && DispatchQueue::main()->isCurrent();
                    // Packs poster and index into one number: poster 2's task 37 is stored as
                    // 2037, which the check below splits again with / 1000 and % 1000.
                    order.push_back(t * 1000 + i);
                });
                queued++;
            }
        });
    }
    // Joining before pumping works because async does not wait for its task; all 400 tasks are
    // queued before the main thread starts to run them.
    for (auto& p : posters) p.join();
    zktest::pumpUntil([&] { return order.size() == 400; });
    EXPECT_TRUE(allOnMain);
    // Starts at -1 so that index 0 of each poster passes the greater-than check. Only the order
    // within one poster is checked; tasks of different posters may interleave freely.
    std::vector<int> last(4, -1);
    for (int v : order) {
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
}

TEST(DispatchQueueTest, MainQueueFifoWithTasksQueuedByTasks) {
    std::vector<std::string> order;
    auto main = DispatchQueue::main();
    // The main thread is busy in this test, so neither task starts before both are queued. When
    // "1" runs, "2" is already waiting, so the nested "3" lands behind it.
    main->async([&] {
        order.push_back("1");
        main->async([&] { order.push_back("3"); });
    });
    main->async([&] { order.push_back("2"); });
    zktest::pumpUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(DispatchQueueTest, SerialQueueRunsOneTaskAtATimeInOrder) {
    auto queue = DispatchQueue::serial("com.zelkara.test.serial");
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Needs no lock: the serial queue's tasks append one at a time, and the test reads it only
    // after the group wait has succeeded.
    std::vector<int> order;
    auto group = base::DispatchGroup::make();
    for (int i = 0; i < 500; ++i) {
        group->async(queue, [&, i] {
            // fetch_add returns the count before the increment, so anything but 0 means another
            // task was still between here and the decrement.
            if (inside.fetch_add(1) != 0) overlapped = true;
            order.push_back(i);
            EXPECT_TRUE(queue->isCurrent());
            inside--;
        });
    }
    ASSERT_TRUE(group->wait(zktest::kEventTimeoutSeconds));
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(queue->isCurrent());
}

TEST(DispatchQueueTest, RunIfIdleRunsHereOnlyWhenTheSerialQueueIsIdle) {
    auto queue = DispatchQueue::serial("com.zelkara.test.inline");
    std::vector<std::string> order;
    auto here = std::this_thread::get_id();
    bool onQueueHere = false;
    std::function<void()> first = [&] {
        onQueueHere = queue->isCurrent() && std::this_thread::get_id() == here;
        order.push_back("first");
        // Queued meanwhile: runs after this one, still here and in order.
        queue->async([&] { order.push_back("queued"); });
    };
    // The order is checked with no wait in between, so runIfIdle must also have drained the task
    // queued by "first" before it returned.
    EXPECT_TRUE(queue->runIfIdle(first));
    EXPECT_TRUE(onQueueHere);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "queued"}));
    EXPECT_FALSE(queue->isCurrent());

    // Busy: the task is left to the caller.
    base::DispatchSemaphore entered, release;
    // Parks the queue: the task signals that it has started, then blocks until released. Waiting
    // for entered makes sure the queue is really busy when runIfIdle is called.
    queue->async([&] {
        entered.signal();
        EXPECT_TRUE(release.wait(zktest::kEventTimeoutSeconds));
    });
    ASSERT_TRUE(entered.wait(zktest::kEventTimeoutSeconds));
    bool ran = false;
    std::function<void()> second = [&] { ran = true; };
    EXPECT_FALSE(queue->runIfIdle(second));
    // A refused task must not have been moved from; the caller still holds a callable it can run
    // or queue some other way.
    EXPECT_TRUE(second);
    EXPECT_FALSE(ran);
    release.signal();
    queue->sync([] {});  // the busy task is done with the semaphores before they go
    std::function<void()> onMain = [] {};
    // The main queue declines even though the caller is on the main thread and the task is
    // trivial.
    EXPECT_FALSE(DispatchQueue::main()->runIfIdle(onMain));
}

TEST(DispatchQueueTest, GlobalQueueRunsTasksConcurrently) {
    // Two tasks that each wait for the other can only finish when they run at the same time.
    base::DispatchSemaphore a, b;
    auto group = base::DispatchGroup::make();
    std::atomic<bool> ok{true};
    group->async(DispatchQueue::global(), [&] {
        a.signal();
        if (!b.wait(zktest::kEventTimeoutSeconds)) ok = false;
    });
    // Using another priority also shows that background work gets a thread while a
    // default-priority task is blocked.
    group->async(DispatchQueue::global(DispatchQueue::Priority::Background), [&] {
        b.signal();
        if (!a.wait(zktest::kEventTimeoutSeconds)) ok = false;
    });
    EXPECT_TRUE(group->wait(zktest::kEventTimeoutSeconds));
    EXPECT_TRUE(ok);
}

TEST(DispatchQueueTest, SyncWaitsForTheQueueAndChecksForDeadlock) {
    auto queue = DispatchQueue::serial("com.zelkara.test.sync");
    int value = 0;
    queue->async([&] { value = 1; });
    // Shows that sync takes its turn behind earlier work: 1 * 10 gives 10, while a sync that
    // overtook the async task would compute 0 * 10 and leave 1 at the end.
    queue->sync([&] { value *= 10; });
    EXPECT_EQ(value, 10);

    std::string message;
    queue->sync([&] {
        // Caught inside the outer task, so the exception is examined on the queue and does not
        // travel through the outer sync.
        try {
            queue->sync([] {});
        } catch (const base::InternalInconsistency& e) {
            message = e.what();
        }
    });
    EXPECT_EQ(message, "sync onto the current queue would deadlock");
    EXPECT_THROW(DispatchQueue::main()->sync([] {}), base::InternalInconsistency);

    // The re-entrant forms run inline when already on the queue.
    std::vector<int> order;
    queue->sync([&] {
        queue->syncReentrant([&] { order.push_back(1); });
        // Running inline puts 2 before 3; if this call were queued instead, it would run after the
        // enclosing task and the order would be 1, 3, 2.
        queue->asyncReentrant([&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatchQueueTest, SyncFromEveryWorkerOfThePoolDoesNotDeadlock) {
    // As many global tasks as the pool has workers (64), all inside `sync` onto one serial queue at once:
    // the serial queue still gets a worker to run their tasks.
    constexpr int kTasks = 80;
    struct State {
        std::mutex m;
        std::condition_variable cv;
        int arrived = 0;
        std::atomic<int> ran{0};
    };
    auto state = std::make_shared<State>();  // the tasks outlive a failed test
    auto serial = DispatchQueue::serial("com.zelkara.test.saturated");
    auto group = base::DispatchGroup::make();
    for (int i = 0; i < kTasks; ++i) {
        group->async(DispatchQueue::global(), [state, serial] {
            {
                std::unique_lock lock(state->m);
                ++state->arrived;
                state->cv.notify_all();
                // The first 63 arrivals hold their workers here until the 64th wakes them, so they
                // enter sync together. The remaining 16 of the 80 tasks find the count already
                // reached and pass straight through. The time limit keeps a smaller pool from
                // blocking here for ever.
                state->cv.wait_for(lock, std::chrono::duration<double>(zktest::kEventTimeoutSeconds), [&] { return state->arrived >= 64; });
            }
            serial->sync([&] { state->ran++; });
        });
    }
    EXPECT_TRUE(group->wait(zktest::kEventTimeoutSeconds));
    EXPECT_EQ(state->ran.load(), kTasks);
}

TEST(DispatchQueueTest, SyncOntoMainFromAWorker) {
    std::atomic<bool> done{false};
    DispatchQueue::global()->async([&] {
        bool onMain = false;
        // Blocks the worker until the main thread runs the block, so the test has to pump below;
        // blocking the main thread on a group instead would leave both sides waiting.
        DispatchQueue::main()->sync([&] { onMain = base::Thread::isMainThread(); });
        done = onMain;
    });
    EXPECT_TRUE(zktest::pumpUntil([&] { return done.load(); }));
}

// Suspension holds back the tasks not yet started and never waits for the running one: the main thread
// suspends a queue whose task waits in a sync onto the main thread, and both go on.
TEST(DispatchQueueTest, SuspendHoldsLaterTasksAndNeverWaitsForTheRunningOne) {
    auto queue = DispatchQueue::serial("test.suspend");
    std::atomic<bool> entered{false};
    std::atomic<bool> syncDone{false};
    queue->async([&] {
        entered = true;
        DispatchQueue::main()->sync([] {});
        syncDone = true;
    });
    std::atomic<bool> laterRan{false};
    queue->async([&] { laterRan = true; });
    ASSERT_TRUE(zktest::pumpUntil([&] { return entered.load(); }));
    queue->suspend();
    // Suspensions are counted: after two suspends the first resume still leaves the later task
    // held, and only the second lets it go.
    queue->suspend();
    EXPECT_TRUE(queue->isSuspended());
    ASSERT_TRUE(zktest::pumpUntil([&] { return syncDone.load(); }));
    zktest::pumpPending(0.05);
    EXPECT_FALSE(laterRan.load());
    queue->resume();
    zktest::pumpPending(0.05);
    EXPECT_FALSE(laterRan.load());
    queue->resume();
    EXPECT_FALSE(queue->isSuspended());
    ASSERT_TRUE(zktest::pumpUntil([&] { return laterRan.load(); }));

    std::function<void()> task = [] {};
    queue->suspend();
    // The queue has nothing to run here, yet being suspended is enough for it not to count as
    // idle.
    EXPECT_FALSE(queue->runIfIdle(task));
    queue->resume();
    // The count is back at zero, so a further resume is unbalanced and throws. The main queue
    // cannot be suspended at all.
    EXPECT_THROW(queue->resume(), base::InternalInconsistency);
    EXPECT_THROW(DispatchQueue::main()->suspend(), base::InternalInconsistency);
}

TEST(DispatchQueueTest, CurrentQueue) {
    // The main thread counts as being on the main queue even when no queued task is running.
    EXPECT_EQ(DispatchQueue::current(), DispatchQueue::main());
    auto queue = DispatchQueue::serial("com.zelkara.test.current");
    std::shared_ptr<DispatchQueue> seen;
    queue->sync([&] { seen = DispatchQueue::current(); });
    EXPECT_EQ(seen, queue);
    EXPECT_EQ(queue->label(), "com.zelkara.test.current");
}

TEST(DispatchQueueTest, OnceRunsOnceAcrossThreads) {
    base::OnceFlag flag;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { DispatchQueue::once(flag, [&] { runs++; }); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs.load(), 1);
}

TEST(DispatchQueueTest, OnceWhoseTaskThrowsLetsTheNextCallerRunIt) {
    base::OnceFlag flag;
    EXPECT_THROW(DispatchQueue::once(flag, [] { throw std::runtime_error("first"); }), std::runtime_error);

    // Under contention: the first three tasks throw while the other callers wait; the fourth succeeds and
    // no task runs after it.
    std::atomic<int> attempts{0};
    std::atomic<int> succeeded{0};
    std::atomic<int> thrown{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            try {
                DispatchQueue::once(flag, [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    // attempts++ yields 0, 1 and 2 for the three tasks that throw and 3 for the
                    // one that succeeds. Of the 8 callers, 3 see the exception, 1 runs the task to
                    // its end and 4 return without running it. The sleep gives the other callers
                    // time to pile up on the flag.
                    if (attempts++ < 3) throw std::runtime_error("again");
                    succeeded++;
                });
            } catch (const std::runtime_error&) {
                thrown++;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(attempts.load(), 4);
    EXPECT_EQ(succeeded.load(), 1);
    EXPECT_EQ(thrown.load(), 3);
    DispatchQueue::once(flag, [] { ADD_FAILURE() << "ran after a successful once"; });
}

TEST(DispatchQueueTest, AfterFollowsTheVirtualClockInOrder) {
    base::Clock::VirtualScope clock;
    auto queue = DispatchQueue::serial("com.zelkara.test.after");
    std::mutex m;
    std::vector<std::string> order;
    // Locked because the test thread looks at the list while the queue may still be appending to
    // it.
    auto record = [&](std::string s) {
        std::lock_guard lock(m);
        order.push_back(std::move(s));
    };
    auto group = base::DispatchGroup::make();
    for (auto [name, delay] : std::vector<std::pair<std::string, double>>{{"c", 30}, {"a", 10}, {"b", 20}}) {
        // Entered before scheduling, so the group already counts all three delayed tasks when it
        // is waited on.
        group->enter();
        // The name is copied into the task because the loop variable is gone by the time the delay
        // has passed.
        queue->after(delay, [&, name = name] {
            record(name);
            group->leave();
        });
    }
    // Time 15 is past the delay of "a" (10) but short of "b" (20) and "c" (30), so exactly one
    // task comes due. The later advance to 115 passes both others at once, and they must still run
    // by deadline, not in the order they were scheduled.
    base::Clock::advance(15);
    {
        // "a" is queued; it runs on its own.
        EXPECT_TRUE(zktest::pumpUntil([&] {
            std::lock_guard lock(m);
            return order.size() == 1;
        }));
    }
    base::Clock::advance(100);
    EXPECT_TRUE(group->wait(zktest::kEventTimeoutSeconds));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

// Work left waiting on a virtual clock that ends is due at once: it runs while a later virtual clock (which
// starts at the same moment and is never advanced) is installed right after.
TEST(DispatchQueueTest, AfterLeftOnAnEndedVirtualClockRunsAtOnce) {
    auto queue = DispatchQueue::serial("com.zelkara.test.after-ended");
    auto group = base::DispatchGroup::make();
    for (int round = 0; round < 20; ++round) {
        {
            base::Clock::VirtualScope clock;
            group->enter();
            queue->after(1, [group] { group->leave(); });
        }
        base::Clock::VirtualScope later;
        ASSERT_TRUE(group->wait(zktest::kEventTimeoutSeconds)) << "round " << round;
    }
}

TEST(DispatchQueueTest, GroupNotifyRunsOnceEmpty) {
    auto group = base::DispatchGroup::make();
    std::atomic<int> done{0};
    // Not atomic, since the notify block runs on the main queue and the condition is polled on the
    // main thread.
    bool notified = false;
    for (int i = 0; i < 10; ++i) group->async(DispatchQueue::global(), [&] { done++; });
    group->notify(DispatchQueue::main(), [&] { notified = true; });
    EXPECT_TRUE(zktest::pumpUntil([&] { return notified; }));
    EXPECT_EQ(done.load(), 10);
    // All ten tasks have left, so the count is zero and one more leave throws instead of going
    // negative.
    EXPECT_THROW(group->leave(), base::InternalInconsistency);
    group->enter();
    EXPECT_FALSE(group->wait(0.01));
    group->leave();
    // An empty group satisfies even a zero time-out, because there is nothing to wait for.
    EXPECT_TRUE(group->wait(0));
}

TEST(DispatchQueueTest, SemaphoreCountsAndTimesOut) {
    // The starting count of 2 serves two waits without blocking; the third finds zero and times
    // out until another thread signals.
    base::DispatchSemaphore s(2);
    EXPECT_TRUE(s.wait(0));
    EXPECT_TRUE(s.wait(0));
    EXPECT_FALSE(s.wait(0.01));
    std::thread t([&] { s.signal(); });
    EXPECT_TRUE(s.wait(zktest::kEventTimeoutSeconds));
    t.join();
}

TEST(DispatchQueueTest, VeryLongTimeOutsWaitInsteadOfFailingAtOnce) {
    // Time-outs beyond what the clock holds in nanoseconds: until the distant future, or 1e12 s.
    const double untilDistantFuture = base::Date::distantFuture().timeIntervalSince(base::Clock::now());
    // A time-out that is no number waits without limit too.
    for (double timeout : {1e12, untilDistantFuture, std::nan("")}) {
        base::DispatchSemaphore s;
        auto group = base::DispatchGroup::make();
        group->enter();
        std::thread t([&] {
            // The delay lets the wait begin before the signal, so a time-out that overflowed into
            // the past would return false here.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            s.signal();
            group->leave();
        });
        EXPECT_TRUE(s.wait(timeout)) << timeout;
        EXPECT_TRUE(group->wait(timeout)) << timeout;
        t.join();
    }
}

class DispatchTimerSourceTest : public ::testing::Test {
protected:
    // Declared first so that the virtual clock is in place before the source is made and, as
    // members are destroyed in reverse order, is still there when the source goes. queue_ must
    // likewise come before source_, which is built from it.
    base::Clock::VirtualScope clock_;
    std::shared_ptr<DispatchQueue> queue_ = DispatchQueue::main();
    int events_ = 0;
    std::shared_ptr<base::DispatchTimerSource> source_ = base::DispatchTimerSource::make(queue_);
    void SetUp() override {
        source_->setEventHandler([this] { events_++; });
    }
};

TEST_F(DispatchTimerSourceTest, RepeatsAtItsIntervalOnceResumed) {
    source_->setTimer(5, 10, 1);
    EXPECT_DOUBLE_EQ(source_->leeway(), 1);
    // Deadlines at 5, 15 and 25 pass while the source is suspended; they are not delivered one by
    // one later.
    base::Clock::advance(30);
    EXPECT_EQ(events_, 0);  // made suspended
    source_->resume();
    base::Clock::advance(4);
    EXPECT_EQ(events_, 1);  // the start had passed while suspended: one merged event on resume
    // A span of 20 seconds holds two ticks of the 10 second interval, so the count goes from 1 to
    // 3. The count is read without pumping, so the test relies on advance to run the due
    // main-queue work itself.
    base::Clock::advance(20);
    EXPECT_EQ(events_, 3);
}

TEST_F(DispatchTimerSourceTest, OneShotSuspendResumeAndCancel) {
    bool cancelled = false;
    source_->setCancelHandler([&] { cancelled = true; });
    // An interval of 0 means no repeat: advancing by 100 after the event adds nothing.
    source_->setTimer(10, 0);
    source_->resume();
    source_->suspend();
    // The deadline at 10 passes during the suspension. The event is kept, not lost, and arrives
    // after resume once the main queue is pumped.
    base::Clock::advance(20);
    EXPECT_EQ(events_, 0);
    source_->resume();
    zktest::pumpPending();
    EXPECT_EQ(events_, 1);
    base::Clock::advance(100);
    EXPECT_EQ(events_, 1);
    // Arms the spent source again, then cancels it before the second has passed, so the count
    // stays at 1 and only the cancel handler runs.
    source_->setTimer(1, 1);
    source_->cancel();
    base::Clock::advance(10);
    zktest::pumpPending();
    EXPECT_EQ(events_, 1);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(source_->isCancelled());
    EXPECT_THROW(
        {
            source_->resume();
            source_->resume();
        },
        base::InternalInconsistency);
}

TEST_F(DispatchTimerSourceTest, NotANumberStartOrIntervalGivesOneEventAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A start that is not a number counts as due now, and such an interval as no repeat, hence a
    // single event even after 5 seconds.
    source_->setTimer(nan, nan);
    source_->resume();
    int after = 0;
    // An ordinary delayed task beside the timer: it shows that advance gets past the odd deadline
    // and still serves the others.
    queue_->after(1, [&] { after++; });
    base::Clock::advance(5);  // used to spin for ever re-arming a deadline that is not a number
    zktest::pumpPending();
    EXPECT_EQ(events_, 1);
    EXPECT_EQ(after, 1);
}

TEST(DispatchTimerSourceOnAGlobalQueueTest, HandlerNeverOverlapsItselfAndCancelWaitsForIt) {
    base::Clock::VirtualScope clock;
    struct State {
        std::atomic<int> inside{0};
        std::atomic<int> mostInside{0};
        std::atomic<bool> cancelDuringHandler{false};
        std::atomic<bool> cancelled{false};
        base::DispatchSemaphore entered, release;
    };
    auto state = std::make_shared<State>();  // the handlers outlive a failed test
    auto source = base::DispatchTimerSource::make(DispatchQueue::global());
    source->setEventHandler([state] {
        int n = ++state->inside;
        if (n > state->mostInside) state->mostInside = n;
        state->entered.signal();
        // Holds the handler open so that the test can let another event come due, and then cancel,
        // while it is still inside.
        state->release.wait(zktest::kEventTimeoutSeconds);
        --state->inside;
    });
    source->setCancelHandler([state] {
        state->cancelDuringHandler = state->inside.load() > 0;
        state->cancelled = true;
    });
    source->setTimer(1, 1);
    source->resume();
    base::Clock::advance(1);
    ASSERT_TRUE(state->entered.wait(zktest::kEventTimeoutSeconds));
    base::Clock::advance(1);  // an event while the handler runs: merged into a later call, not a second one now
    // Each handler call signals entered, so a second, overlapping call would end this wait early.
    EXPECT_FALSE(state->entered.wait(0.2));
    // Must return without waiting for the handler, which is released only by the next lines on
    // this same thread; it is the cancel handler that has to hold back until the event handler is
    // out.
    source->cancel();  // while the handler runs
    state->release.signal();
    // The second signal is for a merged call, should one still start; without it that call would
    // sit inside until its own time-out.
    state->release.signal();
    EXPECT_TRUE(zktest::pumpUntil([&] { return state->cancelled.load() && state->inside.load() == 0; }));
    EXPECT_EQ(state->mostInside.load(), 1);
    EXPECT_FALSE(state->cancelDuringHandler.load());
}

}  // namespace
