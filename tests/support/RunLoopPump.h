#pragma once

#include <functional>

namespace zktest {

// How long a test waits for an event before it reports a failure: an event that comes at all comes much
// sooner, also on a machine busy with other builds and test programs.
inline constexpr double kEventTimeoutSeconds = 60;

// Runs the main run loop until `predicate` holds; after `timeoutSeconds` of real time it records a test
// failure (ADD_FAILURE) and answers false instead of hanging.
bool pumpUntil(const std::function<bool()>& predicate, double timeoutSeconds = kEventTimeoutSeconds);

// Runs the main run loop until nothing more is queued for it, bounded by `timeoutSeconds` of the main
// thread's own running time (a loop kept busy by a repeating source ends; a busy machine cuts no drain short).
void pumpPending(double timeoutSeconds = 1);

// For "it comes to rest": runs the main run loop in windows of `windowSeconds` of real time, calling
// `startWindow` as each begins, until one ends with `quiet` holding; after `timeoutSeconds` it records a
// test failure and answers false (the counts of the last window are left for the test to report).
bool pumpUntilQuietWindow(const std::function<void()>& startWindow, const std::function<bool()>& quiet,
                          double windowSeconds = 0.3, double timeoutSeconds = kEventTimeoutSeconds);

}  // namespace zktest
