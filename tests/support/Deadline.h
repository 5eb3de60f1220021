#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

namespace zktest {

// Runs work on a thread of its own and waits for it at most `limit` of real time: for code whose fault
// is that it never returns (a runaway parse or match). Work that outlives the limit fails the test and
// ends the test program at once, since the thread cannot be stopped and would keep the program busy.
inline void finishesWithin(std::chrono::milliseconds limit, std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    if (done.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "did not finish within " << limit.count() << " ms";
        // Standard output may be captured by the test.
        std::fprintf(stderr, "%s: did not finish within %lld ms\n",
                     ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                     static_cast<long long>(limit.count()));
        std::fflush(nullptr);
        std::_Exit(1);
    }
    thread.join();
    done.get();
}

}  // namespace zktest
