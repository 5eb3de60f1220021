#include "utilities/EntityValidatorLimits.h"

#include "base/SharedSlot.h"
#include "model/accounting/ZKWCustomerValidator.h"
#include "model/accounting/ZKWPhoneNumberValidator.h"

namespace {
base::SharedSlot<const EntityValidatorLimits> gShared([] { return std::make_shared<const EntityValidatorLimits>(); });
}  // namespace

std::string EntityValidatorLimits::invalidCustomerNameCharacters() const {
    return std::string(ZKWCustomerValidator::sharedInstance()->invalidCustomerNameCharacters());
}

std::uint64_t EntityValidatorLimits::maxNameLength() const {
    return static_cast<std::uint64_t>(ZKWCustomerValidator::sharedInstance()->maxNameLength());
}

std::uint64_t EntityValidatorLimits::maxPhoneNumberLength() const {
    return static_cast<std::uint64_t>(ZKWPhoneNumberValidator::sharedInstance()->maxPhoneNumberLength());
}

std::shared_ptr<const EntityValidatorLimits> EntityValidatorLimits::shared() { return gShared.get(); }

void EntityValidatorLimits::setShared(std::shared_ptr<const EntityValidatorLimits> limits) { gShared.set(std::move(limits)); }
