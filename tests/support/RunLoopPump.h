#pragma once

#include <functional>

namespace zktest {

// Runs the main run loop until `predicate` holds; after `timeoutSeconds` of real time it records a test
// failure (ADD_FAILURE) and answers false instead of hanging.
bool pumpUntil(const std::function<bool()>& predicate, double timeoutSeconds = 10);

// Runs the main run loop until nothing more is queued for it (bounded by `timeoutSeconds`).
void pumpPending(double timeoutSeconds = 1);

// For "it comes to rest": runs the main run loop in windows of `windowSeconds` of real time, calling
// `startWindow` as each begins, until one ends with `quiet` holding; after `timeoutSeconds` it records a
// test failure and answers false (the counts of the last window are left for the test to report).
bool pumpUntilQuietWindow(const std::function<void()>& startWindow, const std::function<bool()>& quiet,
                          double windowSeconds = 0.3, double timeoutSeconds = 20);

}  // namespace zktest
