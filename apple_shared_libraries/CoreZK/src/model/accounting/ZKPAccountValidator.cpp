/*
 * Holds the name rule of the account limits: "Petty:Cash" fails with 6002, "Petty Cash" passes,
 * and length is not looked at here.
 */
#include "model/accounting/ZKPAccountValidator.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKPAccountValidator::runtimeClass =
    base::ClassBuilder<ZKPAccountValidator, ZKPConfiguredClass>::lazy("ZKPAccountValidator", [](auto&) {});

ZKPValidationResult ZKPAccountValidator::validateAccountName(std::string_view name) const {
    if (zkpContainsAnyCharacter(name, ":\"")) return zkpValidationFailure(6002);
    return {};
}
