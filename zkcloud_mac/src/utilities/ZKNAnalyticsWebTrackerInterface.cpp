#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKNAnalyticsWebTrackerInterface> gShared;
}  // namespace

std::shared_ptr<ZKNAnalyticsWebTrackerInterface> ZKNAnalyticsWebTrackerInterface::shared() { return gShared.get(); }

void ZKNAnalyticsWebTrackerInterface::setShared(std::shared_ptr<ZKNAnalyticsWebTrackerInterface> tracker) { gShared.set(std::move(tracker)); }
