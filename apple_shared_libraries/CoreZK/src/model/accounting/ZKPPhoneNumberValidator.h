/*
 * Supplies the phone length limit that ZKPPhoneNumber checks against, as a configured class with a
 * shared instance.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "model/accounting/ZKPConfiguredClass.h"

// The phone number limit of the base edition (key "phoneNumberValidator").
class ZKPPhoneNumberValidator : public ZKPConfiguredClass {
public:
    ZKPPhoneNumberValidator() = default;
    explicit ZKPPhoneNumberValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    // Virtual, so a subclass can answer another limit; here 21 is handed to limit().
    virtual std::int64_t maxPhoneNumberLength() const { return limit(21); }

    static std::shared_ptr<ZKPPhoneNumberValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPPhoneNumberValidator>(); }

    static const base::Class& runtimeClass;
};
