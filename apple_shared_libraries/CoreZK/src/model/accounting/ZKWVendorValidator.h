#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The vendor limits and rules (key "vendorValidator"); lengths in UTF-16 units.
class ZKWVendorValidator : public ZKPConfiguredClass {
public:
    ZKWVendorValidator() = default;
    explicit ZKWVendorValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    virtual std::int64_t maxVendorNameLength() const { return limit(100); }
    virtual std::int64_t maxVendorFirstNameLength() const { return limit(25); }
    virtual std::int64_t maxVendorMiddleNameLength() const { return limit(25); }
    virtual std::int64_t maxVendorLastNameLength() const { return limit(25); }
    virtual std::int64_t maxVendorTitleLength() const { return limit(15); }
    virtual std::int64_t maxVendorSuffixLength() const { return limit(10); }
    virtual std::int64_t maxVendorCompanyNameLength() const { return limit(50); }
    virtual std::int64_t maxVendorAccountLength() const { return limit(100); }
    // Double quote and colon.
    std::string_view invalidVendorNameCharacters() const { return "\":"; }

    // Neither a double quote nor a colon (4000).
    [[nodiscard]] virtual ZKPValidationResult validateVendorName(std::string_view name) const;
    // Empty, or an employer number ("12-3456789") or a social security number ("123-45-6789"): 12 units or
    // more 4005, a character other than a digit or "-" 4006, not nine digits 4007, neither form 4008.
    [[nodiscard]] virtual ZKPValidationResult validateVendorTaxId(std::string_view taxId) const;
    // At most 100 units (4009).
    [[nodiscard]] virtual ZKPValidationResult validateVendorAccountNum(std::string_view accountNumber) const;

    static std::shared_ptr<ZKWVendorValidator> sharedInstance() { return zkpSharedInstanceOf<ZKWVendorValidator>(); }

    static const base::Class& runtimeClass;
};
