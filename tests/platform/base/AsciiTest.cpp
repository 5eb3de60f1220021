/*
 * Checks the ASCII text helpers of base: case mapping, comparison, prefix test and character
 * classes must act on ASCII alone and carry other bytes through unchanged.
 */
#include "base/Ascii.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(AsciiTest, CaseMappingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(base::asciiLowercased("Hello, WORLD 9 \xC3\x89"), "hello, world 9 \xC3\x89");
    EXPECT_EQ(base::asciiUppercased("istanbul \xC3\xA9"), "ISTANBUL \xC3\xA9");
    // The C locale's setting does not matter (a Turkish locale maps 'I' elsewhere under tolower).
    const char* previous = std::setlocale(LC_CTYPE, "tr_TR.UTF-8");
    EXPECT_EQ(base::asciiLowercased("TITLE"), "title");
    // setlocale answers null when the Turkish locale is not installed and then changes nothing, so
    // the reset is needed only after a switch that worked.
    if (previous) std::setlocale(LC_CTYPE, "C");
}

TEST(AsciiTest, ComparisonsIgnoreAsciiCase) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // At the first difference the lowercased letters decide, so "abc" sorts before "ABD"; when one
    // text is a prefix of the other, the shorter comes first.
    const Case cases[] = {
        {"Content-Type", "content-type", 0}, {"abc", "ABD", -1}, {"b", "A", 1}, {"ab", "AB c", -1}, {"", "", 0},
        {"\xC3\x89", "\xC3\xA9", -1},  // bytes outside ASCII compare as they are
    };
    for (const auto& c : cases) {
        const auto order = base::asciiCompareIgnoringCase(c.a, c.b);
        // Only the sign of the order counts, so it is reduced to -1, 0 or 1.
        EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.order) << c.a << " / " << c.b;
        EXPECT_EQ(base::asciiEqualsIgnoringCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(base::asciiHasPrefixIgnoringCase("HTTPS://x", "https:"));
    EXPECT_FALSE(base::asciiHasPrefixIgnoringCase("http", "https"));
}

TEST(AsciiTest, CharacterClasses) {
    EXPECT_TRUE(base::isAsciiDigit('7'));
    EXPECT_FALSE(base::isAsciiDigit('a'));
    EXPECT_TRUE(base::isAsciiAlpha('Z'));
    EXPECT_FALSE(base::isAsciiAlpha('\xC3'));
    EXPECT_TRUE(base::isAsciiHexDigit('F'));
    EXPECT_FALSE(base::isAsciiHexDigit('g'));
    EXPECT_TRUE(base::isAsciiSpace('\t'));
    EXPECT_FALSE(base::isAsciiSpace('\xA0'));
}

}  // namespace
