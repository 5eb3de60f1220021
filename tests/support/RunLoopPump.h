#pragma once

#include <functional>

namespace zktest {

// Runs the main run loop until `predicate` holds; after `timeoutSeconds` of real time it records a test
// failure (ADD_FAILURE) and answers false instead of hanging.
bool pumpUntil(const std::function<bool()>& predicate, double timeoutSeconds = 10);

// Runs the main run loop until nothing more is queued for it (bounded by `timeoutSeconds`).
void pumpPending(double timeoutSeconds = 1);

}  // namespace zktest
