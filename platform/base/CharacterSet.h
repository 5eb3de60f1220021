#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "base/Strings.h"

namespace base {

// A set of Unicode code points. Membership is literal: no normalisation, no case folding. A byte that is
// not valid UTF-8 reads as U+FFFD. A plain value; safe to use from any thread.
class CharacterSet {
public:
    // The empty set.
    CharacterSet();
    // The code points of a UTF-8 text.
    static CharacterSet characterSetWithCharactersInString(std::string_view characters);
    // Space separators and tab (base::isWhiteSpace).
    static CharacterSet whitespaceCharacterSet();
    // Line breaks (base::isNewline).
    static CharacterSet newlineCharacterSet();
    // Both of the above.
    static CharacterSet whitespaceAndNewlineCharacterSet();
    // Letters, marks and digits of every script (Unicode general categories L, M and N).
    static CharacterSet alphanumericCharacterSet();
    // Letters and marks of every script (Unicode general categories L and M).
    static CharacterSet letterCharacterSet();
    // Decimal digits of every script (Unicode general category Nd).
    static CharacterSet decimalDigitCharacterSet();
    // Symbols of every script: math, currency, modifier and other symbols (Unicode general category S).
    static CharacterSet symbolCharacterSet();

    CharacterSet invertedSet() const;
    // The members of either set.
    CharacterSet unionWithSet(const CharacterSet& other) const;
    bool characterIsMember(char32_t c) const;

    // Byte range in `s` of the first member at or after byte offset `from`; absent when there is none.
    std::optional<TextRange> rangeOfCharacterFromSet(std::string_view s, std::size_t from = 0) const;
    // Byte range in `s` of the first code point at or after `from` that is not a member.
    std::optional<TextRange> rangeOfCharacterNotInSet(std::string_view s, std::size_t from = 0) const;

private:
    explicit CharacterSet(std::function<bool(char32_t)> contains);
    std::function<bool(char32_t)> contains_;
};

// The value 0 to 9 of a decimal digit of any script (category Nd); none for any other code point.
std::optional<int> decimalDigitValue(char32_t c);

}  // namespace base
