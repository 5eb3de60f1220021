/*
 * Checks operations on their own, then queues that run them. The first tests start operations by
 * hand and record the announced state changes; the later ones hand operations to a queue and check
 * width, order, dependencies, cancellation and completion. HandOffOperation supplies an operation
 * whose work outlives its start call. Blocks capture the test's locals by reference, so a test
 * waits for its queue, or pumps the main run loop, before it reads the results. Semaphores and
 * timed waits force the interleavings, and a timeout makes a broken queue fail instead of hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "base/DispatchSemaphore.h"
#include "base/Error.h"
#include "base/Operation.h"
#include "base/OperationQueue.h"
#include "base/RecursiveLock.h"
#include "base/Thread.h"
#include "support/RunLoopPump.h"

namespace {

using base::BlockOperation;
using base::Operation;
using base::OperationQueue;

// A concurrent operation in the manner of a URL connection operation: `start` hands the work to another
// thread, and the operation stays executing until that work calls `finish`.
class HandOffOperation : public Operation {
public:
    // Ready leads to Executing and then to Finished, or straight to Finished once cancelled;
    // setState ignores every other step.
    enum State { Ready = 1, Executing = 2, Finished = 3 };

    explicit HandOffOperation(std::function<void(HandOffOperation&)> work) : work_(std::move(work)) {}

    bool isConcurrent() const override { return true; }
    // Both parts are needed: the base class answers for dependencies, while state_ makes the
    // operation unready once it has started.
    bool isReady() const override { return state_ == Ready && Operation::isReady(); }
    bool isExecuting() const override { return state_ == Executing; }
    bool isFinished() const override { return state_ == Finished; }

    // An unready operation returns with its state unchanged, so a second call does nothing. The
    // plain operation throws in that case.
    void start() override {
        std::lock_guard lock(lock_);
        if (!isReady()) return;
        if (isCancelled()) {
            // A cancelled operation must still announce that it finished, or a queue would go on
            // counting it.
            setState(Finished);
            return;
        }
        setState(Executing);
        // The captured pointer keeps the operation alive until its work returns. shared_from_this
        // requires a shared_ptr owner, so the tests create these with make_shared.
        auto self = std::static_pointer_cast<HandOffOperation>(shared_from_this());
        // The work may begin before start returns, but its finish then waits for lock_, so
        // Finished cannot overtake Executing.
        base::DispatchQueue::global()->async([self] { self->work_(*self); });
    }

    // Takes effect only while executing, or when ready and cancelled; a second call finds Finished
    // and changes nothing.
    void finish() {
        std::lock_guard lock(lock_);
        setState(Finished);
    }

private:
    // Maps a state to the key of the property that is true in it, so one step of the state changes
    // two observable properties.
    static std::string_view key(int s) {
        switch (s) {
            case Ready:
                return base::kOperationIsReadyKey;
            case Executing:
                return base::kOperationIsExecutingKey;
            case Finished:
                return base::kOperationIsFinishedKey;
        }
        return "state";
    }
    // Callers hold lock_, so the check and the store form one step. The old and new keys are both
    // announced around the store: Ready to Executing gives will isExecuting, will isReady, the
    // store, did isReady, did isExecuting. Observers of a did call therefore read the new state.
    void setState(State next) {
        int old = state_;
        bool allowed = (old == Ready && (next == Executing || (next == Finished && isCancelled()))) ||
                       (old == Executing && next == Finished);
        if (!allowed) return;
        willChangeValueForKey(key(next));
        willChangeValueForKey(key(old));
        state_ = next;
        didChangeValueForKey(key(old));
        didChangeValueForKey(key(next));
    }

    // Recursive because observers are called while it is held; one that calls start or finish on
    // the same thread re-enters instead of blocking itself.
    base::RecursiveLock lock_;
    // Atomic because isReady, isExecuting and isFinished read it without taking lock_.
    std::atomic<int> state_{Ready};
    std::function<void(HandOffOperation&)> work_;
};

TEST(OperationTest, PlainOperationGoesThroughItsStatesWithAnnouncements) {
    auto op = BlockOperation::make([] {});
    std::vector<std::string> seen;
    auto token = op->addStateObserver([&](Operation& o, std::string_view key, bool prior) {
        // The did entry for isFinished also records what the operation answers at that moment,
        // which shows that the state changed before the announcement.
        seen.push_back(
            std::string(prior ? "will " : "did ") + std::string(key) +
            (key == base::kOperationIsFinishedKey && !prior ? (o.isFinished() ? "=YES" : "=NO") : ""));
    });
    EXPECT_TRUE(op->isReady());
    bool completed = false;
    // Reads the state from inside the block, so the test proves that completion runs after the
    // operation counts as finished.
    op->setCompletionBlock([&] { completed = op->isFinished(); });
    op->start();
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(op->isExecuting());
    EXPECT_TRUE(completed);
    // The block is dropped once it has run, which also lets go of whatever it captured.
    EXPECT_FALSE(op->hasCompletionBlock());
    // The two changes at the end overlap: both will calls come before either did call.
    EXPECT_EQ(seen, (std::vector<std::string>{"will isExecuting", "did isExecuting", "will isExecuting",
                                              "will isFinished", "did isExecuting", "did isFinished=YES"}));
    EXPECT_THROW(op->start(), base::InternalInconsistency);
}

TEST(OperationTest, CancelledOperationSkipsItsBodyButCompletes) {
    bool body = false, completion = false;
    auto op = BlockOperation::make([&] { body = true; });
    op->setCompletionBlock([&] { completion = true; });
    std::vector<std::string> seen;
    auto token = op->addStateObserver([&](Operation&, std::string_view key, bool prior) {
        if (!prior) seen.emplace_back(key);
    });
    op->cancel();
    op->cancel();  // once
    op->start();
    EXPECT_FALSE(body);
    EXPECT_TRUE(completion);
    // Cancelling also announces isReady, and isExecuting is absent because the body is skipped.
    EXPECT_EQ(seen, (std::vector<std::string>{"isCancelled", "isReady", "isFinished"}));
}

TEST(OperationTest, DependenciesGateReadiness) {
    auto first = BlockOperation::make([] {});
    auto second = BlockOperation::make([] {});
    second->addDependency(first);
    EXPECT_FALSE(second->isReady());
    EXPECT_THROW(second->start(), base::InternalInconsistency);
    int readyAnnouncements = 0;
    auto token = second->addStateObserver([&](Operation&, std::string_view key, bool prior) {
        if (!prior && key == base::kOperationIsReadyKey) readyAnnouncements++;
    });
    first->start();
    // One announcement is expected, at the moment the last unfinished dependency finishes.
    EXPECT_EQ(readyAnnouncements, 1);
    EXPECT_TRUE(second->isReady());
    // A finished dependency no longer blocks but stays in the list until it is removed.
    EXPECT_EQ(second->dependencies().size(), 1u);
    second->removeDependency(first);
    EXPECT_TRUE(second->dependencies().empty());
}

TEST(OperationQueueTest, WidthIsNeverExceededUnderLoad) {
    struct Case {
        std::int64_t width;
        int limit;
    };
    for (auto c : {Case{6, 6}, Case{1, 1}, Case{4, 4}}) {
        auto queue = OperationQueue::make("width test");
        queue->setMaxConcurrentOperationCount(c.width);
        std::atomic<int> running{0}, peak{0}, done{0};
        for (int i = 0; i < 1000; ++i) {
            queue->addOperationWithBlock([&] {
                int now = ++running;
                int p = peak.load();
                // Raises peak to now unless it is already as high. A failed exchange reloads p:
                // with now 3 and p 1, if another thread has stored 4, p becomes 4 and the loop
                // ends.
                while (now > p && !peak.compare_exchange_weak(p, now)) {
                }
                // Gives other threads a chance to overlap while this operation is counted as
                // running.
                std::this_thread::yield();
                --running;
                ++done;
            });
        }
        // The blocks refer to counters local to this loop round, so the queue must drain before
        // the round ends.
        queue->waitUntilAllOperationsAreFinished();
        EXPECT_EQ(done.load(), 1000);
        EXPECT_LE(peak.load(), c.limit) << "width " << c.width;
        EXPECT_GE(peak.load(), 1);
        EXPECT_EQ(queue->operationCount(), 0u);
    }
}

TEST(OperationQueueTest, WidthIsReached) {
    // Six operations that wait for each other can only all finish when six run at once.
    auto queue = OperationQueue::make();
    queue->setMaxConcurrentOperationCount(6);
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    std::atomic<int> met{0};
    for (int i = 0; i < 6; ++i) {
        queue->addOperationWithBlock([&] {
            std::unique_lock lock(m);
            ++arrived;
            cv.notify_all();
            // Waiting releases m, so the others can arrive. If fewer than six ran at once, the
            // first wait to time out would leave met below 6.
            if (cv.wait_for(lock, std::chrono::duration<double>(zktest::kEventTimeoutSeconds), [&] { return arrived == 6; })) met++;
        });
    }
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(met.load(), 6);
}

TEST(OperationQueueTest, DefaultWidthRunsOperationsConcurrently) {
    auto queue = OperationQueue::make();
    EXPECT_EQ(queue->maxConcurrentOperationCount(), OperationQueue::kDefaultMaxConcurrentOperationCount);
    base::DispatchSemaphore a, b;
    std::atomic<bool> ok{true};
    // Each block signals the other before it waits. Run one after the other, the first would time
    // out and clear ok.
    queue->addOperationWithBlock([&] {
        a.signal();
        if (!b.wait(zktest::kEventTimeoutSeconds)) ok = false;
    });
    queue->addOperationWithBlock([&] {
        b.signal();
        if (!a.wait(zktest::kEventTimeoutSeconds)) ok = false;
    });
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(ok);
}

TEST(OperationQueueTest, SerialQueueKeepsOrderAndRespectsDependencies) {
    auto queue = OperationQueue::make();
    queue->setMaxConcurrentOperationCount(1);
    std::mutex m;
    std::vector<std::string> order;
    auto record = [&](std::string s) {
        std::lock_guard lock(m);
        order.push_back(std::move(s));
    };
    auto late = BlockOperation::make([&] { record("after b"); });
    auto b = BlockOperation::make([&] { record("b"); });
    late->addDependency(b);
    // Held back until all four are added, so the order depends on the queue's choice and not on
    // the speed of adding.
    queue->setSuspended(true);
    queue->addOperation(late);
    queue->addOperationWithBlock([&] { record("a"); });
    queue->addOperation(b);
    queue->addOperationWithBlock([&] { record("c"); });
    EXPECT_EQ(queue->operationCount(), 4u);
    EXPECT_TRUE(queue->isSuspended());
    queue->setSuspended(false);
    queue->waitUntilAllOperationsAreFinished();
    // The first operation added is unready and is passed over, so "a" and "b" run. Finishing b
    // makes it ready, and it goes ahead of "c" because it was added earlier.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "after b", "c"}));
}

TEST(OperationQueueTest, CancelledWaitingOperationNeverRunsItsBodyButRunsItsCompletion) {
    auto queue = OperationQueue::make();
    queue->setMaxConcurrentOperationCount(1);
    base::DispatchSemaphore release;
    std::atomic<bool> bodyRan{false}, completionRan{false};
    // Occupies the single slot, so the next operation is certain to be still waiting when it is
    // cancelled.
    queue->addOperationWithBlock([&] { release.wait(zktest::kEventTimeoutSeconds); });
    auto waiting = BlockOperation::make([&] { bodyRan = true; });
    waiting->setCompletionBlock([&] { completionRan = true; });
    queue->addOperation(waiting);
    waiting->cancel();
    release.signal();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(bodyRan);
    EXPECT_TRUE(completionRan);
    EXPECT_TRUE(waiting->isFinished());
}

TEST(OperationQueueTest, CancelledOperationWithUnfinishedDependencyStillFinishes) {
    auto queue = OperationQueue::make();
    auto never = BlockOperation::make([] {});  // never queued
    std::atomic<bool> completed{false};
    auto op = BlockOperation::make([] {});
    op->addDependency(never);
    op->setCompletionBlock([&] { completed = true; });
    queue->addOperation(op);
    EXPECT_EQ(queue->operationCount(), 1u);
    // Cancelling makes the operation ready despite its unfinished dependency; otherwise the wait
    // below would never return.
    op->cancel();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(completed);
}

TEST(OperationQueueTest, CancelAllOperationsWhileOneRuns) {
    auto queue = OperationQueue::make();
    queue->setMaxConcurrentOperationCount(1);
    base::DispatchSemaphore started, release;
    std::atomic<bool> runningSawCancel{false};
    std::atomic<int> bodies{0}, completions{0};
    // Declared before its body is made because the body captures this variable and asks it about
    // cancellation. The assignment is complete before the operation is queued.
    std::shared_ptr<BlockOperation> running;
    running = BlockOperation::make([&] {
        started.signal();
        release.wait(zktest::kEventTimeoutSeconds);
        runningSawCancel = running->isCancelled();
    });
    running->setCompletionBlock([&] { completions++; });
    queue->addOperation(running);
    for (int i = 0; i < 5; ++i) {
        auto op = BlockOperation::make([&] { bodies++; });
        op->setCompletionBlock([&] { completions++; });
        queue->addOperation(op);
    }
    // The first body must have begun before everything is cancelled, or it would be skipped like
    // the other five.
    ASSERT_TRUE(started.wait(zktest::kEventTimeoutSeconds));
    queue->cancelAllOperations();
    release.signal();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(runningSawCancel);
    EXPECT_EQ(bodies.load(), 0);
    // Completion blocks run for the one operation that ran and for the five cancelled before their
    // turn.
    EXPECT_EQ(completions.load(), 6);
    running.reset();
}

TEST(OperationQueueTest, WaitCoversOperationsAddedByOperations) {
    auto queue = OperationQueue::make();
    queue->setMaxConcurrentOperationCount(2);
    std::atomic<int> ran{0};
    std::function<void(int)> spawn = [&](int depth) {
        ran++;
        if (depth == 0) return;
        // Children are added while their parent still runs, so the queue is never empty between
        // levels. Depths 6 down to 0 give 1 + 2 + 4 + ... + 64 = 127 runs. The depth is copied
        // because this call returns before its children need it.
        for (int i = 0; i < 2; ++i) queue->addOperationWithBlock([&, depth] { spawn(depth - 1); });
    };
    queue->addOperationWithBlock([&] { spawn(6); });
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 127);  // 2^7 - 1
    EXPECT_EQ(queue->operationCount(), 0u);
}

TEST(OperationQueueTest, ConcurrentOperationStaysExecutingUntilItFinishesItself) {
    auto queue = OperationQueue::make();
    queue->setMaxConcurrentOperationCount(1);
    base::DispatchSemaphore handedOff, finishNow;
    auto op = std::make_shared<HandOffOperation>([&](HandOffOperation& self) {
        handedOff.signal();
        finishNow.wait(zktest::kEventTimeoutSeconds);
        self.finish();
    });
    std::atomic<bool> nextRan{false};
    queue->addOperation(op);
    queue->addOperationWithBlock([&] { nextRan = true; });
    ASSERT_TRUE(handedOff.wait(zktest::kEventTimeoutSeconds));
    EXPECT_TRUE(op->isExecuting());
    // The handed-off operation still counts although its work runs outside the queue's own call to
    // start.
    EXPECT_EQ(queue->operationCount(), 2u);
    EXPECT_FALSE(nextRan.load());  // the width holds while the hand-off runs
    finishNow.signal();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(nextRan.load());
}

TEST(OperationQueueTest, CancelledConcurrentOperationFinishesFromReady) {
    auto queue = OperationQueue::make();
    std::atomic<bool> worked{false};
    auto op = std::make_shared<HandOffOperation>([&](HandOffOperation& self) {
        worked = true;
        self.finish();
    });
    // Cancelled before it is queued, so start goes from Ready to Finished and never hands the work
    // over.
    op->cancel();
    queue->addOperation(op);
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(worked);
    EXPECT_TRUE(op->isFinished());
}

// A concurrent operation that loses its readiness after the queue picked it goes back to waiting
// instead of holding the queue's width forever.
TEST(OperationQueueTest, ConcurrentOperationUnreadyWhenItsTurnComesWaitsAgain) {
    auto queue = OperationQueue::mainQueue();
    std::atomic<bool> worked{false};
    auto op = std::make_shared<HandOffOperation>([&](HandOffOperation& self) {
        worked = true;
        self.finish();
    });
    queue->addOperation(op);  // picked at once; it runs at the next turn of the main run loop
    auto dependency = BlockOperation::make([] {});
    // Adding the dependency after the pick makes isReady false by the time start is called, so
    // start returns without changing the state.
    op->addDependency(dependency);
    bool laterRan = false;
    queue->addOperationWithBlock([&] { laterRan = true; });
    zktest::pumpPending();
    EXPECT_FALSE(worked.load());
    // Run by hand, outside the queue; its finish makes the waiting operation ready for a second
    // pick.
    dependency->start();
    zktest::pumpUntil([&] { return queue->operationCount() == 0; });
    EXPECT_TRUE(worked.load());
    EXPECT_TRUE(laterRan);
}

TEST(OperationQueueTest, AddingTwiceOrFinishedFails) {
    auto queue = OperationQueue::make();
    auto op = BlockOperation::make([] {});
    queue->addOperation(op);
    EXPECT_THROW(queue->addOperation(op), base::InternalInconsistency);
    queue->waitUntilAllOperationsAreFinished();
    // A finished operation is refused by a new queue as well, so the refusal does not depend on
    // which queue ran it.
    EXPECT_THROW(OperationQueue::make()->addOperation(op), base::InternalInconsistency);
}

TEST(OperationQueueTest, MainQueueRunsOperationsOnTheMainThreadOneAtATime) {
    auto queue = OperationQueue::mainQueue();
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 1);
    std::vector<int> order;
    bool onMain = true;
    std::shared_ptr<OperationQueue> current;
    for (int i = 0; i < 10; ++i) {
        queue->addOperationWithBlock([&, i] {
            // The blocks and the checks share the main thread, so these plain variables need no
            // lock.
            onMain = onMain && base::Thread::isMainThread();
            current = OperationQueue::currentQueue();
            order.push_back(i);
        });
    }
    // The operations run only while the main run loop turns, so the test turns it until the queue
    // is empty.
    zktest::pumpUntil([&] { return queue->operationCount() == 0; });
    EXPECT_TRUE(onMain);
    EXPECT_EQ(current, queue);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(OperationQueueTest, CurrentQueueInsideAnOperation) {
    auto queue = OperationQueue::make("named");
    EXPECT_EQ(queue->name(), "named");
    std::shared_ptr<OperationQueue> seen;
    // The final argument makes the call wait for the operations, so seen is set before the next
    // line reads it.
    queue->addOperations({BlockOperation::make([&] { seen = OperationQueue::currentQueue(); })}, true);
    EXPECT_EQ(seen, queue);
}

}  // namespace
