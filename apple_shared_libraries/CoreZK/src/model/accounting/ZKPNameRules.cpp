/*
 * Builds a character set from the second argument and searches the text for any member.
 */
#include "model/accounting/ZKPNameRules.h"

#include "base/CharacterSet.h"

bool zkpContainsAnyCharacter(std::string_view text, std::string_view characters) {
    return base::CharacterSet::characterSetWithCharactersInString(characters).rangeOfCharacterFromSet(text).has_value();
}
