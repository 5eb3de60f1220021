#include "utilities/CustomerNameFormatter.h"

#include "base/CharacterSet.h"
#include "utilities/EntityValidatorLimits.h"

CustomerNameFormatter::CustomerNameFormatter() : MaxCharsStringFormatter(EntityValidatorLimits::shared()->maxNameLength()) {}

bool CustomerNameFormatter::isPartialStringValid(std::string& partial, base::TextRange& proposedSelection,
                                                 const std::string& original, base::TextRange originalSelection,
                                                 std::string* errorDescription) const {
    if (!MaxCharsStringFormatter::isPartialStringValid(partial, proposedSelection, original, originalSelection,
                                                       errorDescription))
        return false;
    const auto invalid = base::CharacterSet::characterSetWithCharactersInString(
        EntityValidatorLimits::shared()->invalidCustomerNameCharacters());
    return !invalid.rangeOfCharacterFromSet(partial);
}
