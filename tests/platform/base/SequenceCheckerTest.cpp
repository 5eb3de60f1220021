/*
 * Checks that a sequence checker recognizes the thread or serial queue it is bound to, that a
 * mutex knows its holder, and that the debug checks abort with the name of the object. Questions
 * from elsewhere are asked on a second thread that is joined before its answer is read.
 */
#include "base/SequenceChecker.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "base/DispatchQueue.h"

namespace {

bool onOtherThread(const base::SequenceChecker& checker) {
    bool result = true;
    std::thread([&] { result = checker.isCurrent(); }).join();
    return result;
}

TEST(SequenceCheckerTest, BindsToTheConstructingThread) {
    base::SequenceChecker checker;
    EXPECT_TRUE(checker.isCurrent());
    EXPECT_FALSE(onOtherThread(checker));
}

TEST(SequenceCheckerTest, OnFirstUseBindsToTheFirstCaller) {
    base::SequenceChecker checker(base::SequenceChecker::Bind::OnFirstUse);
    // The first call binds the checker to the helper thread, so the main thread is refused until
    // detach() clears the binding. The next caller, here the main thread, then becomes the owner.
    EXPECT_TRUE(onOtherThread(checker));
    EXPECT_FALSE(checker.isCurrent());
    checker.detach();
    EXPECT_TRUE(checker.isCurrent());
    EXPECT_FALSE(onOtherThread(checker));
}

// A serial queue may run its tasks on different pool threads: the binding is to the queue.
TEST(SequenceCheckerTest, BindsToASerialQueueNotItsThread) {
    auto queue = base::DispatchQueue::serial("checker");
    auto other = base::DispatchQueue::serial("other");
    std::unique_ptr<base::SequenceChecker> checker;
    // Constructed inside a task, so the checker binds to the queue and not to the test's thread.
    queue->sync([&] { checker = std::make_unique<base::SequenceChecker>(); });
    bool onQueue = false, onOther = true;
    for (int i = 0; i < 20; ++i) queue->sync([&] { onQueue = checker->isCurrent(); });
    other->sync([&] { onOther = checker->isCurrent(); });
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(onOther);
    EXPECT_FALSE(checker->isCurrent());
}

TEST(SequenceCheckerTest, MutexKnowsItsHolder) {
    base::Mutex mutex;
    EXPECT_FALSE(mutex.isHeldByCurrentThread());
    std::unique_lock lock(mutex);
    EXPECT_TRUE(mutex.isHeldByCurrentThread());
    bool heldElsewhere = true;
    std::thread([&] { heldElsewhere = mutex.isHeldByCurrentThread(); }).join();
    EXPECT_FALSE(heldElsewhere);
    lock.unlock();
    EXPECT_FALSE(mutex.isHeldByCurrentThread());
}

#if ZK_DCHECK_IS_ON
TEST(SequenceCheckerDeathTest, ChecksAbortWithTheirSite) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    base::SequenceChecker checker;
    // The check runs on a new thread inside the child process, since the checker is bound to the
    // thread that runs the test body.
    EXPECT_DEATH(std::thread([&] { ZK_DCHECK_ON_SEQUENCE(checker); }).join(),
                 "called off the sequence of checker");
    base::Mutex mutex;
    EXPECT_DEATH(ZK_DCHECK_HELD(mutex), "mutex is not held");
    // With the lock held and on the constructing thread, both checks must pass without aborting.
    std::lock_guard lock(mutex);
    ZK_DCHECK_HELD(mutex);
    ZK_DCHECK_ON_SEQUENCE(checker);
}
#endif

}  // namespace
