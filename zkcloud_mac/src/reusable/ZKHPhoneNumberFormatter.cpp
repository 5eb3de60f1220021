/*
 * Lays out phone numbers by matching them against a country's ordered patterns. format reduces the
 * text to phone-pad characters and gives the result to applyPattern, pattern by pattern, until one
 * accepts it. Input may end before the pattern does, which is how half-typed numbers get
 * formatted, but input left over after the pattern rejects it.
 */
#include "reusable/ZKHPhoneNumberFormatter.h"

#include <optional>

#include "base/Ascii.h"
#include "base/Strings.h"

namespace {

// The low byte of every UTF-16 unit of the text.
std::string lowBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [value, size] = base::decodeUtf8(text, i);
        i += size;
        // Such a character takes two UTF-16 units, so it adds two bytes: U+1F600 is D83D DE00 and
        // gives 3D and 00.
        if (value >= 0x10000) {
            const char32_t offset = value - 0x10000;
            out.push_back(static_cast<char>((0xD800 | (offset >> 10)) & 0xFF));
            out.push_back(static_cast<char>((0xDC00 | (offset & 0x3FF)) & 0xFF));
        } else {
            out.push_back(static_cast<char>(value & 0xFF));
        }
    }
    return out;
}

// The output of one pattern over the stripped input; none when the input does not fit it.
std::optional<std::string> applyPattern(std::string_view pattern, std::string_view input) {
    std::string out;
    std::size_t i = 0;
    std::size_t j = 0;
    // Stops as soon as the input is used up, so trailing punctuation is not added early: with
    // "###-####", "555" stays "555" and "5551" becomes "555-1".
    while (j < input.size() && i < pattern.size()) {
        const char p = pattern[i];
        const char c = input[j];
        if (p == '#') {
            if (!base::isAsciiDigit(c)) return std::nullopt;
            out.push_back(c);
            ++j;
            ++i;
        } else if (p == '$') {
            // The pattern position stays on "$", so it goes on taking characters until the input
            // ends.
            out.push_back(c);
            ++j;
        } else if (ZKHPhoneNumberFormatter::canBeInputByPhonePad(p)) {
            if (c != p) return std::nullopt;
            out.push_back(p);
            ++j;
            ++i;
        } else {
            out.push_back(p);
            ++i;
        }
    }
    if (j < input.size()) return std::nullopt;
    return out;
}

}  // namespace

// Order matters: in "us", "###-####" stands before "(###) ###-####", so 5551234 becomes "555-1234"
// rather than "(555) 123-4". Ten digits overflow the shorter pattern and reach the longer one,
// giving "(555) 123-4567".
ZKHPhoneNumberFormatter::ZKHPhoneNumberFormatter()
    : predefinedFormats_{
          {"us", {"+1 (###) ###-####", "1 (###) ###-####", "011 $", "###-####", "(###) ###-####"}},
          {"uk", {"+44 ##########", "00 $", "0### - ### ####", "0## - #### ####", "0#### - ######"}},
          {"jp", {"+81 ############", "001 $", "(0#) #######", "(0#) #### ####"}},
      } {}

std::string ZKHPhoneNumberFormatter::format(std::string_view number, std::string_view locale) const {
    const auto found = predefinedFormats_.find(base::asciiLowercased(locale));
    if (found == predefinedFormats_.end()) return std::string(number);
    const std::string stripped = strip(number);
    for (const std::string& pattern : found->second) {
        if (auto out = applyPattern(pattern, stripped)) {
            // Output is empty only when nothing was left after stripping, so the empty stripped
            // text is returned.
            if (out->empty()) break;
            return *out;
        }
    }
    return stripped;
}

std::string ZKHPhoneNumberFormatter::strip(std::string_view text) {
    std::string out;
    for (const char c : lowBytes(text))
        if (canBeInputByPhonePad(c)) out.push_back(c);
    return out;
}

bool ZKHPhoneNumberFormatter::canBeInputByPhonePad(char character) {
    return base::isAsciiDigit(character) || character == '#' || character == '*' || character == '+';
}
