#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Formatter.h"

// North American phone numbers, formatted while typed: "(555) 123-4567", "1 (555) 123-4567". The value of
// a text is its digits.
class PhoneNumberFormatter : public ui::Formatter {
public:
    // The formatted text of a text value's digits; "" for no digits or anything that is not a text.
    std::string stringForObjectValue(const base::Value& value) const override;
    // The digits of the text.
    std::optional<base::Value> objectValueForString(const std::string& text, std::string* errorDescription) const override;
    // Puts the formatted proposal in the field (or refuses it: too long, or no digit at all).
    bool isPartialStringValid(std::string& partial, base::TextRange& proposedSelection, const std::string& original,
                              base::TextRange originalSelection, std::string* errorDescription) const override;

    // The text without what is not a decimal digit (0 to 9).
    static std::string stripNonDigits(std::string_view text);
    // The formatted digits; none when there are none.
    static std::optional<std::string> formattedDigits(std::string_view digits);
    // The caret in the new text: just after as many digits as the old text had before its caret, plus the
    // digits added (negative when removed); 0 for none, the end when the new text has fewer.
    static std::size_t formattedNewLocationFromOldFormatted(std::string_view oldFormatted, std::string_view newFormatted,
                                                            std::size_t oldLocation, std::int64_t lengthAdded);
};
