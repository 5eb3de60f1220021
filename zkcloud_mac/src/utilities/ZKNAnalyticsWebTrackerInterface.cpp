/*
 * Keeps the process's one shared tracker behind a lock; callers get their own shared_ptr, so a
 * tracker replaced meanwhile lives until they let go.
 */
#include "base/SequenceChecker.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

#include <mutex>

namespace {
base::Mutex gLock;
std::shared_ptr<ZKNAnalyticsWebTrackerInterface> gShared;
}  // namespace

std::shared_ptr<ZKNAnalyticsWebTrackerInterface> ZKNAnalyticsWebTrackerInterface::shared() {
    std::lock_guard lock(gLock);
    return gShared;
}

void ZKNAnalyticsWebTrackerInterface::setShared(std::shared_ptr<ZKNAnalyticsWebTrackerInterface> tracker) {
    std::lock_guard lock(gLock);
    gShared = std::move(tracker);
}
