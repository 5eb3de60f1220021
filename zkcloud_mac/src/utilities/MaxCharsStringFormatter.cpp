#include "utilities/MaxCharsStringFormatter.h"

std::string MaxCharsStringFormatter::stringForObjectValue(const base::Value& value) const {
    const auto* text = value.asString();
    return text ? *text : std::string();
}

bool MaxCharsStringFormatter::isPartialStringValid(std::string& partial, base::TextRange&, const std::string&,
                                                   base::TextRange, std::string*) const {
    return base::utf16Length(partial) <= maxChars_;
}
