/*
 * Checks the handle that stands for a thread: its number, name, description, per-thread dictionary
 * and finished state. It compares the main thread, threads started with detach() and plain
 * std::thread ones, which get a handle when they first ask for it. Results are carried back
 * through captured variables and read after a semaphore or a join. The main-thread checks rely on
 * the tests running on the main thread.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "base/DispatchSemaphore.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "support/RunLoopPump.h"

namespace {

TEST(ThreadTest, MainThreadIsNumberOneNamedMain) {
    auto main = base::Thread::main();
    EXPECT_EQ(main, base::Thread::current());
    EXPECT_TRUE(base::Thread::isMainThread());
    EXPECT_TRUE(main->isMain());
    EXPECT_EQ(main->number(), 1u);
    EXPECT_EQ(main->name(), "main");
    EXPECT_TRUE(std::regex_match(main->description(),
                                 std::regex(R"(<Thread: 0x[0-9a-f]+>\{number = 1, name = main\})")));
    EXPECT_NO_THROW(base::Thread::claimMain());  // claiming again from the main thread is harmless
}

TEST(ThreadTest, DetachedThreadHasNameNumberAndOwnDictionary) {
    // The entry is put into the main thread's dictionary first, so a dictionary shared between
    // threads would show it to the worker.
    base::Thread::main()->threadDictionary().set("who", base::Value("main"));
    base::DispatchSemaphore done;
    std::shared_ptr<base::Thread> seen;
    bool wasMain = true;
    bool dictionaryEmpty = false;
    auto thread = base::Thread::detach("worker one", [&] {
        seen = base::Thread::current();
        wasMain = base::Thread::isMainThread();
        dictionaryEmpty = !seen->threadDictionary().contains("who");
        done.signal();
    });
    // The worker writes the captured variables before it signals, so they may be read only after
    // this wait. The time limit turns a lost signal into a failure instead of a hang.
    ASSERT_TRUE(done.wait(zktest::kEventTimeoutSeconds));
    EXPECT_EQ(seen, thread);
    EXPECT_FALSE(wasMain);
    EXPECT_TRUE(dictionaryEmpty);
    EXPECT_EQ(thread->name(), "worker one");
    EXPECT_GT(thread->number(), 1u);
    EXPECT_NE(thread->description().find("name = worker one}"), std::string::npos);
    EXPECT_TRUE(base::Thread::main()->threadDictionary().contains("who"));
}

TEST(ThreadTest, ForeignThreadsGetDistinctNumbersAndNoName) {
    std::shared_ptr<base::Thread> a, b;
    // The handle outlives its thread: it is read after the join, when the thread has ended and
    // must report itself finished.
    std::thread([&] { a = base::Thread::current(); }).join();
    std::thread([&] { b = base::Thread::current(); }).join();
    EXPECT_NE(a->number(), b->number());
    EXPECT_TRUE(a->isFinished());
    EXPECT_NE(a->description().find("name = (null)}"), std::string::npos);
}

TEST(ThreadTest, ClaimingMainFromAnotherThreadFails) {
    bool threw = false;
    std::thread([&] {
        // The exception has to be caught on the thread that throws it, because one that leaves a
        // std::thread function ends the process. A flag brings the outcome back.
        try {
            base::Thread::claimMain();
        } catch (const base::InternalInconsistency&) {
            threw = true;
        }
    }).join();
    EXPECT_TRUE(threw);
}

#if ZK_DCHECK_IS_ON
// Built only when debug checks are on, as the assertion is expected to throw only then.
TEST(ThreadTest, AssertMainThreadFailsOffTheMainThread) {
    EXPECT_NO_THROW(base::assertMainThread("Window"));
    std::string message;
    std::thread([&] {
        try {
            base::assertMainThread("Window");
        } catch (const base::InternalInconsistency& e) {
            message = e.what();
        }
    }).join();
    EXPECT_EQ(message, "Window must be used on the main thread");
}
#endif

}  // namespace
