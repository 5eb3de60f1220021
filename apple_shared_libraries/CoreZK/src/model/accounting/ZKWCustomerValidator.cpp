/*
 * Applies the character rule to customer names and the length rule to notes, reporting the first
 * with 517 and the second with 523.
 */
#include "model/accounting/ZKWCustomerValidator.h"

#include "base/ClassBuilder.h"
#include "base/Strings.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKWCustomerValidator::runtimeClass =
    base::ClassBuilder<ZKWCustomerValidator, ZKPCustomerValidator>::lazy("ZKWCustomerValidator",
                                                                         [](auto&) {});

ZKPValidationResult ZKWCustomerValidator::validateCustomerName(std::string_view name) const {
    // "Smith:Jones" fails for its colon; an empty name holds no forbidden character and passes
    // here.
    if (zkpContainsAnyCharacter(name, invalidCustomerNameCharacters())) return zkpValidationFailure(517);
    return {};
}

ZKPValidationResult ZKWCustomerValidator::validateCustomerNote(std::string_view note) const {
    // A note of 4000 units passes and one of 4001 fails.
    if (static_cast<std::int64_t>(base::utf16Length(note)) > maxCustomerNoteLength()) return zkpValidationFailure(523);
    return {};
}
