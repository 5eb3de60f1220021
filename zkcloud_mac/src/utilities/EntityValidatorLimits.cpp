#include "utilities/EntityValidatorLimits.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<const EntityValidatorLimits> gShared([] { return std::make_shared<const EntityValidatorLimits>(); });
}  // namespace

std::shared_ptr<const EntityValidatorLimits> EntityValidatorLimits::shared() { return gShared.get(); }

void EntityValidatorLimits::setShared(std::shared_ptr<const EntityValidatorLimits> limits) { gShared.set(std::move(limits)); }
