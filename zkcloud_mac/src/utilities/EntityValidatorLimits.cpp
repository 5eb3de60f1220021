#include "base/SequenceChecker.h"
#include "utilities/EntityValidatorLimits.h"

#include <mutex>

namespace {
base::Mutex gLock;
std::shared_ptr<const EntityValidatorLimits> gShared;
}  // namespace

std::shared_ptr<const EntityValidatorLimits> EntityValidatorLimits::shared() {
    std::lock_guard lock(gLock);
    if (!gShared) gShared = std::make_shared<EntityValidatorLimits>();
    return gShared;
}

void EntityValidatorLimits::setShared(std::shared_ptr<const EntityValidatorLimits> limits) {
    std::lock_guard lock(gLock);
    gShared = std::move(limits);
}
