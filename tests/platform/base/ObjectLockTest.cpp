/*
 * Checks two re-entrant locks under contention: one taken on the address of any object, the other
 * a named lock object that also works with std::lock_guard.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/ObjectLock.h"
#include "base/RecursiveLock.h"

namespace {

TEST(ObjectLockTest, ExcludesOtherThreadsAndNestsOnOne) {
    struct Counter {
        long value = 0;
    } counter;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                base::ObjectLock outer(&counter);
                base::ObjectLock inner(&counter);  // re-entrant
                // A plain increment, so 4 threads of 2000 rounds reach 8000 only if the lock keeps
                // the other threads out.
                counter.value++;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter.value, 8000);
    EXPECT_EQ(base::ObjectLock::synchronized(&counter, [&] { return counter.value; }), 8000);
}

TEST(RecursiveLockTest, OwnerTakesItAgainOthersWait) {
    base::RecursiveLock lock("operation lock");
    EXPECT_EQ(lock.name(), "operation lock");
    std::lock_guard outer(lock);
    { std::lock_guard inner(lock); }
    bool otherGotIt = true;
    // The attempt needs a second thread, because the owner's own attempt would succeed.
    std::thread([&] { otherGotIt = lock.tryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
}

}  // namespace
