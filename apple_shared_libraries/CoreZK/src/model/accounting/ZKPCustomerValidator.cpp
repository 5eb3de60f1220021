/*
 * Checks customer names and notes against the object's own state first, then the text.
 */
#include "model/accounting/ZKPCustomerValidator.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKPCustomerValidator::runtimeClass =
    base::ClassBuilder<ZKPCustomerValidator, ZKPConfiguredClass>::lazy("ZKPCustomerValidator", [](auto&) {});

ZKPValidationResult ZKPCustomerValidator::validateCustomerName(std::string_view name) const {
    // This comes before the name is read, so even a name without a colon is refused, with the same
    // 503.
    if (isStandIn()) return refuseAsStandIn(503);
    if (zkpContainsAnyCharacter(name, ":")) return zkpValidationFailure(503);
    return {};
}

ZKPValidationResult ZKPCustomerValidator::validateCustomerNote(std::string_view) const {
    if (isStandIn()) return refuseAsStandIn(523);
    return {};
}
