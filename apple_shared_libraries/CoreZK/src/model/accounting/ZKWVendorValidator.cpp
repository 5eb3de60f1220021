/*
 * Checks a vendor's name, tax id and account number independently of each other. Each check asks
 * isStandIn() before any rule and refuses with a fixed code if it holds. Otherwise the first
 * broken rule picks the code, and a default-constructed result means accepted.
 */
#include "model/accounting/ZKWVendorValidator.h"

#include "base/ClassBuilder.h"
#include "base/RegularExpression.h"
#include "base/Strings.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKWVendorValidator::runtimeClass =
    base::ClassBuilder<ZKWVendorValidator, ZKPConfiguredClass>::lazy("ZKWVendorValidator", [](auto&) {});

namespace {

// The fixed patterns of the check; they compile.
const base::RegularExpression& compiled(std::string_view pattern) {
    // Allocated once per pattern and never freed, so the references held by the function statics
    // stay valid even during static destruction.
    return *new base::RegularExpression(*base::RegularExpression::make(pattern));
}

const base::RegularExpression& notDigitOrHyphen() {
    static const base::RegularExpression& e = compiled("[^\\p{Nd}\\-]");
    return e;
}

const base::RegularExpression& employerNumber() {
    static const base::RegularExpression& e = compiled("[0-9]{2}-[0-9]{7}");
    return e;
}

const base::RegularExpression& socialSecurityNumber() {
    static const base::RegularExpression& e = compiled("[0-9]{3}-[0-9]{2}-[0-9]{4}");
    return e;
}

}  // namespace

ZKPValidationResult ZKWVendorValidator::validateVendorName(std::string_view name) const {
    if (isStandIn()) return refuseAsStandIn(4000);
    if (zkpContainsAnyCharacter(name, invalidVendorNameCharacters())) return zkpValidationFailure(4000);
    return {};
}

ZKPValidationResult ZKWVendorValidator::validateVendorTaxId(std::string_view taxId) const {
    if (isStandIn()) return refuseAsStandIn(4008);
    if (taxId.empty()) return {};
    // The longest accepted form, "123-45-6789", has 11 units.
    if (base::utf16Length(taxId) >= 12) return zkpValidationFailure(4005);
    if (notDigitOrHyphen().matches(taxId)) return zkpValidationFailure(4006);
    // Only digits and hyphens are left: every code point that is no hyphen is a digit.
    std::size_t digits = 0;
    // Steps by code point, since a digit outside ASCII takes several bytes and would be counted
    // more than once.
    for (std::size_t i = 0; i < taxId.size();) {
        const base::CodePoint c = base::decodeUtf8(taxId, i);
        if (c.value != U'-') ++digits;
        i += c.size;
    }
    if (digits != 9) return zkpValidationFailure(4007);
    // The hyphens must be in place: "123456789" has nine digits but ends at 4008. So do nine
    // non-ASCII digits, which pass the checks above but not [0-9].
    if (employerNumber().matches(taxId) || socialSecurityNumber().matches(taxId)) return {};
    return zkpValidationFailure(4008);
}

ZKPValidationResult ZKWVendorValidator::validateVendorAccountNum(std::string_view accountNumber) const {
    if (isStandIn()) return refuseAsStandIn(4009);
    // Cast to signed to compare like with like; a length equal to the limit passes.
    if (static_cast<std::int64_t>(base::utf16Length(accountNumber)) > maxVendorAccountLength())
        return zkpValidationFailure(4009);
    return {};
}
