#pragma once

#include <cstdint>
#include <memory>

#include "base/CharacterSet.h"
#include "model/accounting/ZKPConfiguredClass.h"

// The address limits of the base edition (key "addressValidator"); lengths in UTF-16 units.
class ZKPAddressValidator : public ZKPConfiguredClass {
public:
    ZKPAddressValidator() = default;
    explicit ZKPAddressValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    virtual std::int64_t maxLine1Length() const { return limit(41); }
    virtual std::int64_t maxLine2Length() const { return limit(41); }
    virtual std::int64_t maxLine3Length() const { return limit(41); }
    virtual std::int64_t maxCityLength() const { return limit(31); }
    virtual std::int64_t maxStateLength() const { return limit(21); }
    virtual std::int64_t maxZipLength() const { return limit(13); }
    virtual std::int64_t maxCountryLength() const { return limit(31); }
    // The characters a postal code may hold: space, parentheses, hyphen, digits and ASCII letters (none for
    // a stand-in).
    base::CharacterSet allowedZipCharset() const;

    static std::shared_ptr<ZKPAddressValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPAddressValidator>(); }

    static const base::Class& runtimeClass;
};
