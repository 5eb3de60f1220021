#pragma once

#include <cstdint>
#include <memory>

#include "model/accounting/ZKPPhoneNumberValidator.h"

// The phone number limit of the online edition; the client's phone input uses it directly.
class ZKWPhoneNumberValidator : public ZKPPhoneNumberValidator {
public:
    std::int64_t maxPhoneNumberLength() const override { return 20; }

    static std::shared_ptr<ZKWPhoneNumberValidator> sharedInstance() { return zkpSharedInstanceOf<ZKWPhoneNumberValidator>(); }

    static const base::Class& runtimeClass;
};
