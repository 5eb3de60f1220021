/*
 * Puts a white-space check in front of the pattern matching that the base validator brings.
 */
#include "model/accounting/ZKWEmailAddressValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKWEmailAddressValidator::runtimeClass =
    base::ClassBuilder<ZKWEmailAddressValidator, ZKPEmailAddressValidator>::lazy("ZKWEmailAddressValidator",
                                                                                 [](auto&) {});

std::optional<std::int64_t> ZKWEmailAddressValidator::partFailureBeforePattern(std::string_view part) const {
    if (part.find_first_of(" \t") != std::string_view::npos) return 46;
    return std::nullopt;
}
