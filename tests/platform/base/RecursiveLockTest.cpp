/*
 * Checks that a recursive lock knows its holding thread and its depth, and that the held-lock
 * assertion aborts when the lock is free. The first test walks one lock through nested scopes and
 * asks a second thread for its view at the points that matter. The death tests run the same
 * guarded counter with both lock types.
 */
#include "base/RecursiveLock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "base/SequenceChecker.h"

namespace {

bool heldOnOtherThread(const base::RecursiveLock& lock) {
    // Starts as true, so a false result must have come from the thread; the join makes its write
    // visible here.
    bool held = true;
    std::thread([&] { held = lock.isHeldByCurrentThread(); }).join();
    return held;
}

TEST(RecursiveLockTest, KnowsItsHolderAndDepth) {
    base::RecursiveLock lock("test");
    EXPECT_FALSE(lock.isHeldByCurrentThread());
    EXPECT_EQ(lock.depth(), 0);
    {
        std::lock_guard outer(lock);
        EXPECT_TRUE(lock.isHeldByCurrentThread());
        EXPECT_FALSE(heldOnOtherThread(lock));
        {
            std::unique_lock inner(lock);
            EXPECT_EQ(lock.depth(), 2);
        }
        // Leaving the inner level keeps the lock.
        EXPECT_TRUE(lock.isHeldByCurrentThread());
        EXPECT_EQ(lock.depth(), 1);
    }
    EXPECT_FALSE(lock.isHeldByCurrentThread());
    EXPECT_EQ(lock.depth(), 0);
    ASSERT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.isHeldByCurrentThread());
    bool tookElsewhere = true;
    // The attempt comes from another thread because the holder itself could enter again.
    std::thread([&] { tookElsewhere = lock.try_lock(); }).join();
    EXPECT_FALSE(tookElsewhere);
    lock.unlock();
    EXPECT_FALSE(lock.isHeldByCurrentThread());
}

#if ZK_DCHECK_IS_ON
// A guarded field with a helper that must be called with the lock held, as in the code it stands for.
template <class Lock>
class Guarded {
public:
    void bump() {
        std::lock_guard guard(lock_);
        bumpLocked();
    }
    // The lock is held.
    void bumpLocked() {
        ZK_DCHECK_HELD(lock_);
        ++count_;
    }
    Lock& lock() { return lock_; }

private:
    Lock lock_;
    int count_ = 0;
};

template <class Lock>
class GuardedDeathTest : public ::testing::Test {};
using Locks = ::testing::Types<base::Mutex, base::RecursiveLock>;
TYPED_TEST_SUITE(GuardedDeathTest, Locks);

TYPED_TEST(GuardedDeathTest, AHelperCalledWithoutTheLockAborts) {
    // This style runs the death test in a freshly started process, which suits code that uses
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Guarded<TypeParam> guarded;
    guarded.bump();
    // The abort happens in the child process, so this process carries on and makes the same call
    // with the lock held.
    EXPECT_DEATH(guarded.bumpLocked(), "lock_ is not held");
    std::lock_guard held(guarded.lock());
    guarded.bumpLocked();
}
#endif

}  // namespace
