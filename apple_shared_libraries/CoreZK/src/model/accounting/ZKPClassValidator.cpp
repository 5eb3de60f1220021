/*
 * Checks a class name against the limits and returns the first failure found.
 */
#include "model/accounting/ZKPClassValidator.h"

#include "base/ClassBuilder.h"
#include "base/Strings.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKPClassValidator::runtimeClass =
    base::ClassBuilder<ZKPClassValidator, ZKPConfiguredClass>::lazy("ZKPClassValidator", [](auto&) {});

ZKPValidationResult ZKPClassValidator::validateClassName(std::string_view name) const {
    if (name.empty()) return zkpValidationFailure(6600);
    // A character outside the Basic Multilingual Plane counts as two units, so 51 of them make 102
    // and fail the default limit of 100.
    if (static_cast<std::int64_t>(base::utf16Length(name)) > maxNameLength()) return zkpValidationFailure(6601);
    if (zkpContainsAnyCharacter(name, ":\"")) return zkpValidationFailure(6605);
    return {};
}
