/*
 * Checks sets of Unicode characters: membership, searching UTF-8 text, union, inversion and the
 * ready-made classes. Membership is asked by code point, while searches answer byte offsets and
 * lengths in the text. The class tests pair characters that belong with near misses from other
 * categories, in several scripts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "base/CharacterSet.h"

using base::CharacterSet;
using base::TextRange;

TEST(CharacterSetTest, Membership) {
    // The three characters take one, two and four bytes in UTF-8, so the string must be decoded
    // and not split into bytes.
    const CharacterSet letters = CharacterSet::characterSetWithCharactersInString("a\u00e9\U0001F600");
    EXPECT_TRUE(letters.characterIsMember(U'a'));
    EXPECT_TRUE(letters.characterIsMember(U'\u00e9'));
    EXPECT_TRUE(letters.characterIsMember(U'\U0001F600'));
    EXPECT_FALSE(letters.characterIsMember(U'e'));  // literal: no folding or decomposition
    EXPECT_FALSE(letters.invertedSet().characterIsMember(U'a'));
    EXPECT_TRUE(letters.invertedSet().characterIsMember(U'b'));
    // A set made without characters has no members.
    EXPECT_FALSE(CharacterSet().characterIsMember(U'a'));

    EXPECT_TRUE(CharacterSet::whitespaceCharacterSet().characterIsMember(U'\t'));
    // Line breaks belong to the newline set; only the combined set holds both kinds.
    EXPECT_FALSE(CharacterSet::whitespaceCharacterSet().characterIsMember(U'\n'));
    EXPECT_TRUE(CharacterSet::newlineCharacterSet().characterIsMember(U'\u2028'));
    EXPECT_TRUE(CharacterSet::whitespaceAndNewlineCharacterSet().characterIsMember(U'\n'));
    EXPECT_TRUE(CharacterSet::whitespaceAndNewlineCharacterSet().characterIsMember(U'\u00a0'));
}

TEST(CharacterSetTest, RangesAreByteRangesOfWholeCharacters) {
    // In the text below, the accented letter fills bytes 2 and 3, 'c' is byte 4 and '-' is byte 5.
    const CharacterSet set = CharacterSet::characterSetWithCharactersInString("\u00e9-");
    const std::string text = "ab\u00e9c-";
    EXPECT_EQ(set.rangeOfCharacterFromSet(text), (TextRange{2, 2}));
    // The second argument is the byte offset to start from, and the answer still counts from the
    // start of the text.
    EXPECT_EQ(set.rangeOfCharacterFromSet(text, 4), (TextRange{5, 1}));
    // Starting at the end of the text is allowed and finds nothing.
    EXPECT_EQ(set.rangeOfCharacterFromSet(text, 6), std::nullopt);
    EXPECT_EQ(set.rangeOfCharacterFromSet("abc"), std::nullopt);
    // The two-byte letter and '-' are members, so the first other character is 'x' at byte 3.
    EXPECT_EQ(set.rangeOfCharacterNotInSet("\u00e9-x"), (TextRange{3, 1}));
    EXPECT_EQ(set.rangeOfCharacterNotInSet("\u00e9-"), std::nullopt);
    // A byte that is not UTF-8 reads as U+FFFD.
    EXPECT_EQ(CharacterSet::characterSetWithCharactersInString("\uFFFD").rangeOfCharacterFromSet("a\xff"),
              (TextRange{1, 1}));
}

TEST(CharacterSetTest, AlphanumericsOfEveryScript) {
    const CharacterSet set = CharacterSet::alphanumericCharacterSet();
    // Includes an Arabic-Indic digit and a combining accent, so marks count as well as letters and
    // digits. Failures print the code point as a number because C++20 streams do not accept
    // char32_t.
    for (char32_t c : {U'a', U'Z', U'7', U'\u00e9', U'\u0416', U'\u4e2d', U'\u0663', U'\u0301'})
        EXPECT_TRUE(set.characterIsMember(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U' ', U'-', U'_', U'=', U'"', U'\u00a0', U'\U0001F600'})
        EXPECT_FALSE(set.characterIsMember(c)) << static_cast<std::uint32_t>(c);
}

TEST(CharacterSetTest, LettersAndMarksOfEveryScript) {
    const CharacterSet set = CharacterSet::letterCharacterSet();
    for (char32_t c : {U'a', U'Z', U'\u00e9', U'\u0416', U'\u4e2d', U'\u0301'})
        EXPECT_TRUE(set.characterIsMember(c)) << static_cast<std::uint32_t>(c);
    // Digits of any script are what sets this class apart from the alphanumeric one.
    for (char32_t c : {U'7', U'\u0663', U' ', U'#', U'_', U'\U0001F600'})
        EXPECT_FALSE(set.characterIsMember(c)) << static_cast<std::uint32_t>(c);
}

TEST(CharacterSetTest, UnionHoldsTheMembersOfEither) {
    const auto set = CharacterSet::characterSetWithCharactersInString("ab").unionWithSet(
        CharacterSet::characterSetWithCharactersInString("\u00e9"));
    for (char32_t c : {U'a', U'b', U'\u00e9'}) EXPECT_TRUE(set.characterIsMember(c));
    EXPECT_FALSE(set.characterIsMember(U'c'));
    // Inverting a union excludes the members of both parts.
    EXPECT_FALSE(set.invertedSet().characterIsMember(U'a'));
}

namespace {

TEST(CharacterSetTest, DecimalDigitsOfEveryScript) {
    // The set and decimalDigitValue must agree: a character is a member exactly when it has a
    // value.
    const auto digits = base::CharacterSet::decimalDigitCharacterSet();
    // Digits of other scripts have values too: U+096F is the Devanagari nine and U+FF15 the
    // fullwidth five. Superscript two (U+00B2) and the Roman numeral eight (U+2167) are numbers in
    // Unicode but not decimal digits.
    const struct {
        char32_t c;
        std::optional<int> value;
    } cases[] = {
        {U'0', 0}, {U'7', 7}, {U'\u0663', 3}, {U'\u096F', 9}, {U'\uFF15', 5},
        {U'a', std::nullopt}, {U'\u00B2', std::nullopt}, {U'\u2167', std::nullopt}, {U'-', std::nullopt},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(base::decimalDigitValue(k.c), k.value) << static_cast<std::uint32_t>(k.c);
        EXPECT_EQ(digits.characterIsMember(k.c), k.value.has_value()) << static_cast<std::uint32_t>(k.c);
    }
}

}  // namespace

TEST(CharacterSetTest, SymbolsOfEveryKind) {
    const CharacterSet symbols = CharacterSet::symbolCharacterSet();
    // Covers the four Unicode symbol categories: currency, mathematical, modifier ('^') and other.
    // '+' is a mathematical symbol, while '-' and '%' below are classed as punctuation.
    for (char32_t c : {U'$', U'\u20ac', U'+', U'=', U'^', U'\u00a9', U'\U0001F600'})
        EXPECT_TRUE(symbols.characterIsMember(c)) << static_cast<std::uint32_t>(c);
    // Punctuation, letters and digits are not symbols.
    for (char32_t c : {U'\'', U'%', U'.', U',', U'-', U'a', U'1', U' '})
        EXPECT_FALSE(symbols.characterIsMember(c)) << static_cast<std::uint32_t>(c);
}
