/*
 * Checks a department name for emptiness, length and forbidden characters in that order, and the
 * first failure decides.
 */
#include "model/accounting/ZKPDepartmentValidator.h"

#include "base/ClassBuilder.h"
#include "base/Strings.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKPDepartmentValidator::runtimeClass =
    base::ClassBuilder<ZKPDepartmentValidator, ZKPConfiguredClass>::lazy("ZKPDepartmentValidator",
                                                                         [](auto&) {});

ZKPValidationResult ZKPDepartmentValidator::validateDepartmentName(std::string_view name) const {
    if (name.empty()) return zkpValidationFailure(6650);
    // A character beyond the basic plane counts as two units, so 51 of them make 102 and exceed
    // the limit of 100.
    if (static_cast<std::int64_t>(base::utf16Length(name)) > maxNameLength()) return zkpValidationFailure(6651);
    if (zkpContainsAnyCharacter(name, ":\"")) return zkpValidationFailure(6655);
    return {};
}
