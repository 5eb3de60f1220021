#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Formats a phone number field's text for one country while it is typed, by trying that country's
// patterns in order. In a pattern "#" takes one digit, "$" takes the rest of the input, a phone-pad
// character must be typed as it stands, and anything else is copied without taking input. Characters are
// read as 8-bit values: each UTF-16 unit of a text counts as its low byte.
class ZKHPhoneNumberFormatter {
public:
    using Formats = std::map<std::string, std::vector<std::string>>;

    ZKHPhoneNumberFormatter();

    // Patterns by lower-case country code, in the order they are tried.
    const Formats& predefinedFormats() const { return predefinedFormats_; }

    // The number formatted by the first pattern of the country it fits; the stripped number when none
    // fits; the text unchanged for a country without patterns. The country code is compared in lower case.
    std::string format(std::string_view number, std::string_view locale) const;
    // The phone-pad characters of the text, in order.
    static std::string strip(std::string_view text);
    // "0" to "9", "#", "*" or "+".
    static bool canBeInputByPhonePad(char character);

private:
    Formats predefinedFormats_;
};
