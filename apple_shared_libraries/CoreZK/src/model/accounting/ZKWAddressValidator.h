/*
 * Supplies fixed address limits by overriding the base validator's methods, and offers one shared
 * instance for direct use.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "model/accounting/ZKPAddressValidator.h"

// The address limits of the online edition.
class ZKWAddressValidator : public ZKPAddressValidator {
public:
    std::int64_t maxLine1Length() const override { return 667; }
    std::int64_t maxLine2Length() const override { return 667; }
    // The third line is five shorter than the other two, so three full lines come to 667 + 667 +
    // 662 = 1996.
    std::int64_t maxLine3Length() const override { return 662; }
    std::int64_t maxCityLength() const override { return 255; }
    std::int64_t maxStateLength() const override { return 255; }
    std::int64_t maxZipLength() const override { return 30; }
    std::int64_t maxCountryLength() const override { return 255; }

    static std::shared_ptr<ZKWAddressValidator> sharedInstance() { return zkpSharedInstanceOf<ZKWAddressValidator>(); }

    static const base::Class& runtimeClass;
};
