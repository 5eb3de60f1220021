#include "utilities/TextField+Helpers.h"

#include "base/Strings.h"

std::string stringFromTextField(const ui::TextField& field) {
    return std::string(base::trimWhiteSpaceAndNewlines(field.stringValue()));
}
