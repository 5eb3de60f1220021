/*
 * Limits typed text to one character set, built once at construction and checked against the whole
 * partial text on each edit.
 */
#include "utilities/ValidCharsStringFormatter.h"

base::CharacterSet ValidCharsStringFormatter::makeValidChars() {
    return base::CharacterSet::alphanumericCharacterSet().unionWithSet(
        base::CharacterSet::characterSetWithCharactersInString(".,:!&? "));
}

std::string ValidCharsStringFormatter::stringForObjectValue(const base::Value& value) const {
    const auto* text = value.asString();
    return text ? *text : std::string();
}

bool ValidCharsStringFormatter::isPartialStringValid(std::string& partial, base::TextRange&, const std::string&,
                                                     base::TextRange, std::string*) const {
    // One character outside the set refuses the edit; the partial text, selection and error text
    // stay untouched.
    return !validChars_.rangeOfCharacterNotInSet(partial);
}
