/*
 * Drives the main run loop from a test until a condition holds, the queue is drained or a quiet
 * period has passed. The two waiting functions refuse to run off the main thread and record a test
 * failure when time runs out, while the drain simply returns at its limit.
 */
#include "support/RunLoopPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "base/Clock.h"
#include "base/Date.h"
#include "base/RunLoop.h"
#include "base/Thread.h"

namespace zktest {

bool pumpUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    if (!base::Thread::isMainThread()) {
        ADD_FAILURE() << "pumpUntil runs the main run loop and must be called on the main thread";
        return false;
    }
    bool held = base::RunLoop::main().runUntil(predicate, timeoutSeconds);
    if (!held) ADD_FAILURE() << "pumpUntil: the condition did not hold within " << timeoutSeconds << " s";
    return held;
}

namespace {

// The calling thread's own running time: on a machine busy with other work a drain takes longer, not more.
double threadSeconds() {
    timespec now{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);  // cannot fail for the calling thread
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

void pumpPending(double timeoutSeconds) {
    const double limit = threadSeconds() + timeoutSeconds;
    auto& loop = base::RunLoop::main();
    // A limit date in the past keeps runMode from waiting for new events, so the loop ends once a
    // pass finds nothing to handle.
    while (loop.runMode(base::kDefaultRunLoopMode, base::Date::distantPast()))
        if (threadSeconds() >= limit) break;
}

bool pumpUntilQuietWindow(const std::function<void()>& startWindow, const std::function<bool()>& quiet,
                          double windowSeconds, double timeoutSeconds) {
    if (!base::Thread::isMainThread()) {
        ADD_FAILURE() << "pumpUntilQuietWindow runs the main run loop and must be called on the main thread";
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    auto& loop = base::RunLoop::main();
    // The deadline is checked only after a window, so at least one runs even with a zero timeout,
    // and the last may end past the deadline.
    do {
        // Called before the loop runs, so counts reset here cover this window alone.
        startWindow();
        loop.runUntil(base::Clock::now().addingTimeInterval(windowSeconds));
        if (quiet()) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "pumpUntilQuietWindow: no quiet window of " << windowSeconds << " s within "
                  << timeoutSeconds << " s";
    return false;
}

}  // namespace zktest
