#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "base/OperationQueue.h"
#include "base/Thread.h"
#include "support/RunLoopPump.h"
#include "utilities/ZKPConcurrencyHelper.h"

namespace {

TEST(ZKPConcurrencyHelperTest, SyncAnswersTheBlocksResult) {
    const base::Value result = ZKPConcurrencyHelper::executeSync([](base::Operation& operation) {
        EXPECT_FALSE(base::Thread::isMainThread());
        EXPECT_TRUE(operation.isExecuting());
        return base::Value("ledger");
    });
    EXPECT_EQ(result, base::Value("ledger"));
    EXPECT_EQ(ZKPConcurrencyHelper::defaultOperationQueue()->name(), ZKPConcurrencyHelper::kDefaultQueueName);
    EXPECT_TRUE(ZKPConcurrencyHelper::executeSync(nullptr).isNull());
}

TEST(ZKPConcurrencyHelperTest, SyncWaitsForTheWholeQueue) {
    auto queue = base::OperationQueue::make("test.concurrent");
    std::atomic<bool> release{false};
    std::atomic<bool> longFinished{false};
    queue->addOperationWithBlock([&] {
        release.wait(false);
        longFinished = true;
    });
    // The block runs beside the long operation and lets it go; the call still waits for it to end.
    const base::Value result = ZKPConcurrencyHelper::executeSync(
        [&](base::Operation&) {
            release = true;
            release.notify_all();
            return base::Value(7);
        },
        queue);
    EXPECT_TRUE(longFinished);
    EXPECT_EQ(result, base::Value(7));
}

TEST(ZKPConcurrencyHelperTest, SyncAnswersNoneWhenItsOperationWasCancelledFirst) {
    auto queue = base::OperationQueue::make("test.serial");
    queue->setMaxConcurrentOperationCount(1);
    std::atomic<bool> ran{false};
    // The first operation cancels everything queued behind it once the helper's operation is there.
    queue->addOperationWithBlock([&] {
        while (queue->operationCount() < 2) std::this_thread::yield();
        queue->cancelAllOperations();
    });
    const base::Value result = ZKPConcurrencyHelper::executeSync(
        [&](base::Operation&) {
            ran = true;
            return base::Value("never");
        },
        queue);
    EXPECT_TRUE(result.isNull());
    EXPECT_FALSE(ran);
}

TEST(ZKPConcurrencyHelperTest, AsyncCompletesOnTheMainThreadWithTheResult) {
    std::optional<base::Value> received;
    std::shared_ptr<base::Operation> handed;
    bool onMain = false;
    auto operation = ZKPConcurrencyHelper::executeAsync(
        [](base::Operation&) { return base::Value("done"); },
        [&](const std::shared_ptr<base::Operation>& op, const base::Value& result) {
            onMain = base::Thread::isMainThread();
            handed = op;
            received = result;
        });
    ASSERT_TRUE(operation);
    ASSERT_TRUE(zktest::pumpUntil([&] { return received.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(*received, base::Value("done"));
    EXPECT_EQ(handed, operation);
    EXPECT_TRUE(operation->isFinished());
}

TEST(ZKPConcurrencyHelperTest, AsyncCancelledBeforeItStartsCompletesWithoutAResult) {
    auto queue = base::OperationQueue::make("test.suspended");
    queue->setSuspended(true);
    auto completion = base::DispatchQueue::serial("test.completion");
    std::atomic<bool> ran{false};
    std::atomic<int> calls{0};
    std::atomic<bool> resultWasNull{false};
    auto operation = ZKPConcurrencyHelper::executeAsync(
        [&](base::Operation&) {
            ran = true;
            return base::Value(1);
        },
        queue, completion,
        [&](const std::shared_ptr<base::Operation>& op, const base::Value& result) {
            EXPECT_TRUE(op->isCancelled());
            EXPECT_TRUE(completion->isCurrent());
            resultWasNull = result.isNull();
            ++calls;
        });
    operation->cancel();
    queue->setSuspended(false);
    queue->waitUntilAllOperationsAreFinished();
    completion->sync([] {});  // the handler was queued before this
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(resultWasNull);
    EXPECT_FALSE(ran);
}

TEST(ZKPConcurrencyHelperTest, AsyncWithoutABlockQueuesNothing) {
    bool called = false;
    auto operation = ZKPConcurrencyHelper::executeAsync(
        nullptr, [&](const std::shared_ptr<base::Operation>&, const base::Value&) { called = true; });
    ASSERT_TRUE(operation);
    zktest::pumpPending();
    EXPECT_FALSE(operation->isFinished());
    EXPECT_FALSE(operation->isExecuting());
    EXPECT_FALSE(called);
}

}  // namespace
