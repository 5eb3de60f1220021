/*
 * Pins down the text helpers on UTF-8 strings: UTF-16 lengths and indexes, composed characters,
 * white space, trimming, comparison, case mapping, searching, splitting and accent removal. Most
 * tests run a table of inputs and expected results through one or more functions. Three units of
 * measure occur and must be kept apart: byte offsets, UTF-16 units and composed characters. The
 * localized comparison depends on a process-wide current locale, which its test sets and clears
 * again.
 */
#include <gtest/gtest.h>

#include <compare>
#include <string>

#include "base/Locale.h"
#include "base/Strings.h"

using base::TextRange;

namespace {

// Composed characters of the tests, spelled out.
const std::string kEAcute = "\u00E9";                                      // é, one unit
// Looks the same as kEAcute but is two code points and two UTF-16 units, so it tells unit counts
// from composed counts.
const std::string kECombining = "e\u0301";                                 // e + combining acute
const std::string kGrinning = "\U0001F600";                                // 😀, a surrogate pair
// Both code points lie outside the 16-bit range: 4 UTF-16 units and 8 bytes, yet one composed
// character.
const std::string kThumbsToned = "\U0001F44D\U0001F3FD";                   // 👍🏽
// Three surrogate pairs and two joiners make 3 * 2 + 2 = 8 UTF-16 units.
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 👨‍👩‍👧
// Two regional indicators, each a surrogate pair, form one flag of 4 units and 8 bytes.
const std::string kFlagFR = "\U0001F1EB\U0001F1F7";                        // 🇫🇷
const std::string kJamo = "\u1112\u1161\u11AB";                            // 한 from conjoining jamo

// Turns an ordering into -1, 0 or 1 so that the tables can hold plain numbers and a reversed
// comparison can be checked by negation.
int sign(std::weak_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; }

}  // namespace

TEST(StringsTest, Utf16Lengths) {
    // In the mixed row the units add up as 1 + 2 + 2 + 1 = 6, while the composed count is 4: a,
    // the emoji, the accented e and b. Two flags in a row must count as 2, not as one run of four
    // indicators.
    struct Case {
        std::string text;
        std::size_t units;
        std::size_t composed;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {kEAcute, 1, 1},
        {kECombining, 2, 1},
        {kGrinning, 2, 1},
        {kThumbsToned, 4, 1},
        {kFamily, 8, 1},
        {kFlagFR + kFlagFR, 8, 2},
        {kJamo, 3, 1},
        {"\r\n", 2, 1},
        {"a" + kGrinning + kECombining + "b", 6, 4},
        {"\xFF", 1, 1},  // an ill-formed byte counts as one unit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(base::composedCharacterCount(c.text), c.composed) << c.text;
    }
}

TEST(StringsTest, Utf16IndexesAndSubstrings) {
    const std::string s = "a" + kGrinning + "b" + kEAcute;  // units: a=0, 😀=1..2, b=3, é=4; bytes 0,1,5,6
    EXPECT_EQ(base::utf16IndexToOffset(s, 0), 0u);
    EXPECT_EQ(base::utf16IndexToOffset(s, 1), 1u);
    EXPECT_EQ(base::utf16IndexToOffset(s, 2), 1u);  // inside the pair: start of the character
    EXPECT_EQ(base::utf16IndexToOffset(s, 3), 5u);
    // The index just past the last unit is valid and maps to the end of the text; one further has
    // no offset.
    EXPECT_EQ(base::utf16IndexToOffset(s, 5), s.size());
    EXPECT_EQ(base::utf16IndexToOffset(s, 6), std::nullopt);
    EXPECT_EQ(base::offsetToUtf16Index(s, 5), 3u);
    // Byte 3 lies inside the emoji, which fills bytes 1 to 4, so the result is the unit where the
    // emoji starts. An offset beyond the text, as in the next check, is held to its length of 5
    // units.
    EXPECT_EQ(base::offsetToUtf16Index(s, 3), 1u);
    EXPECT_EQ(base::offsetToUtf16Index(s, 99), 5u);

    // A character cut by either end of the range is left out whole. {2, 2} covers units 2 and 3,
    // that is the second half of the emoji and b, and gives only "b". A location at or past the
    // end gives an empty string, and a length that runs past the end, up to SIZE_MAX, is cut to
    // the text.
    struct Case {
        std::size_t location, length;
        std::string expected;
    } cases[] = {
        {0, 1, "a"}, {1, 2, kGrinning}, {1, 1, ""},  // end inside the pair leaves it out
        {2, 2, "b"}, {0, 99, s},        {3, 2, "b" + kEAcute},
        {5, 1, ""},  {9, 1, ""},        {0, SIZE_MAX, s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::substringUtf16(s, c.location, c.length), c.expected) << c.location << "," << c.length;
    }
    EXPECT_EQ(base::substringUtf16(s, TextRange{3, 1}), "b");
}

TEST(StringsTest, ComposedCharacterBoundaries) {
    const std::string s = "a" + kThumbsToned + kECombining + "\r\n";
    // Boundaries are byte offsets and include both ends: a is 1 byte, the toned thumb 8, e with
    // its accent 3 and the line break 2, hence 0, 1, 9, 12, 14. An empty text has the single
    // boundary 0.
    EXPECT_EQ(base::composedCharacterBoundaries(s), (std::vector<std::size_t>{0, 1, 9, 12, 14}));
    EXPECT_EQ(base::composedCharacterBoundaries(""), (std::vector<std::size_t>{0}));
    // Regional indicators pair up from the start; a ZWJ sequence is one character.
    const std::string flags = "\U0001F1E9\U0001F1EA\U0001F1EB";  // D E F
    // Three indicators leave the last one alone: the first pair ends at byte 8 and the single one
    // at 12. A fourth joins it, so the second boundary moves to 16.
    EXPECT_EQ(base::composedCharacterBoundaries(flags), (std::vector<std::size_t>{0, 8, 12}));
    EXPECT_EQ(base::composedCharacterBoundaries(flags + "\U0001F1F7"), (std::vector<std::size_t>{0, 8, 16}));
    EXPECT_EQ(base::composedCharacterBoundaries(kFamily), (std::vector<std::size_t>{0, kFamily.size()}));

    // UTF-16 units: a=0, 👍🏽=1..4, é (combining)=5..6, \r\n=7..8.
    struct Case {
        std::size_t index;
        TextRange range;
    } cases[] = {{0, {0, 1}}, {1, {1, 4}}, {3, {1, 4}}, {4, {1, 4}}, {6, {5, 2}}, {8, {7, 2}}, {9, {9, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(base::rangeOfComposedCharacterSequence(s, c.index), c.range) << c.index;

    // The limit is in UTF-16 units, but the cut falls back to a whole character. "ab" and the
    // thumb take 6 units, so a limit of 4 leaves "ab"; the family takes 8, so a limit of 7 leaves
    // nothing.
    struct Prefix {
        std::string text;
        std::size_t units;
        std::string expected;
    } prefixes[] = {
        {"ab" + kThumbsToned, 4, "ab"},
        {"ab" + kThumbsToned, 6, "ab" + kThumbsToned},
        {kECombining + "x", 1, ""},
        {kECombining + "x", 2, kECombining},
        {kFamily + "!", 7, ""},
        {"abc", 0, ""},
        {"abc", 99, "abc"},
    };
    for (const auto& p : prefixes)
        EXPECT_EQ(base::prefixOfComposedCharacters(p.text, p.units), p.expected) << p.text;
}

TEST(StringsTest, WhiteSpaceSets) {
    // The two sets do not overlap in these tables: a character here is white space or a newline,
    // and the third function accepts both. No-break spaces count as white space.
    for (char32_t c :
         {U'\t', U' ', U'\u00A0', U'\u1680', U'\u2000', U'\u200A', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(base::isWhiteSpace(c)) << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_FALSE(base::isNewline(c)) << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_TRUE(base::isWhiteSpaceOrNewline(c)) << std::hex << static_cast<std::uint32_t>(c);
    }
    for (char32_t c : {U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u2028', U'\u2029'}) {
        EXPECT_FALSE(base::isWhiteSpace(c)) << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_TRUE(base::isNewline(c)) << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_TRUE(base::isWhiteSpaceOrNewline(c)) << std::hex << static_cast<std::uint32_t>(c);
    }
    // Characters that show nothing, such as the zero-width space and the byte order mark, are in
    // neither set and so survive trimming.
    for (char32_t c : {U'a', U'\0', U'\u200B', U'\u180E', U'\uFEFF'}) {
        EXPECT_FALSE(base::isWhiteSpaceOrNewline(c)) << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(StringsTest, Trimming) {
    // Each input has two results, without and with newlines in the trimmed set. From "\r\n\t" the
    // first trim takes the tab and stops at the line feed, while the second empties the text.
    // Ill-formed bytes are kept as content.
    struct Case {
        std::string in;
        std::string whiteSpace;
        std::string andNewlines;
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b \t", "a b", "a b"},
        {"\n a \n", "\n a \n", "a"},
        {"\u00A0x\u3000", "x", "x"},
        {"\u2028x\u2029", "\u2028x\u2029", "x"},
        {"\r\n\t", "\r\n", ""},
        {"\u200Bx", "\u200Bx", "\u200Bx"},  // zero-width space is no white space
        {"\xFF \xFE", "\xFF \xFE", "\xFF \xFE"},
        {" \xC3", "\xC3", "\xC3"},  // a truncated sequence stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::trimWhiteSpace(c.in), c.whiteSpace) << c.in;
        EXPECT_EQ(base::trimWhiteSpaceAndNewlines(c.in), c.andNewlines) << c.in;
        // The test for content has to agree with the wider trim: it is false exactly when trimming
        // white space and newlines leaves nothing.
        EXPECT_EQ(base::containsNonWhiteSpace(c.in), !c.andNewlines.empty()) << c.in;
    }
}

TEST(StringsTest, LocalizedCaseInsensitiveOrder) {
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    // Letters decide first and accents only break a tie. "Québec" beats "Quebec" because the
    // letters are equal, but loses to "Quebecx" because that has one letter more.
    struct Compare {
        std::string a, b;
        int order;
    } compares[] = {
        {"québec", "Québec", 0},  {"Québec", "Quebec", 1}, {"Québec", "Quebecx", -1},  // accents count after letters
        {"City of Dundee", "Clackmannanshire", -1}, {"a", "B", -1}, {"", "a", -1},
    };
    for (const auto& c : compares)
        EXPECT_EQ(sign(base::compareLocalizedCaseInsensitive(c.a, c.b)), c.order) << c.a << " / " << c.b;
    // The thread's collator follows a change of locale: Swedish puts "ä" after "z".
    base::Locale::setCurrentForTesting(base::Locale("sv_SE"));
    EXPECT_EQ(sign(base::compareLocalizedCaseInsensitive("\u00E4", "z")), 1);
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    EXPECT_EQ(sign(base::compareLocalizedCaseInsensitive("\u00E4", "z")), -1);
    // The POSIX locale's collation orders capitals before small letters; case still counts for nothing.
    base::Locale::setCurrentForTesting(base::Locale("en_US_POSIX"));
    EXPECT_EQ(sign(base::compareLocalizedCaseInsensitive("apple", "Banana")), -1);
    EXPECT_EQ(sign(base::compareLocalizedCaseInsensitive("Apple", "apple")), 0);
    // Removes the override, so that tests running later in this process do not inherit the POSIX
    // locale.
    base::Locale::setCurrentForTesting(std::nullopt);
}

TEST(StringsTest, CaseInsensitive) {
    // Comparison works on folded text, where ß becomes ss and both small sigmas become one letter.
    // Accents are not folded away, so "école" sorts after "ecole" and is not equal to it.
    struct Compare {
        std::string a, b;
        int order;
    } compares[] = {
        {"abc", "ABC", 0},     {"abc", "ABD", -1},       {"b", "A", 1},         {"ab", "ABC", -1},
        {"", "", 0},           {"Straße", "STRASSE", 0}, {"ÉCOLE", "école", 0}, {"Σίσυφος", "ΣΊΣΥΦΟΣ", 0},
        {"école", "ecole", 1},
    };
    for (const auto& c : compares) {
        EXPECT_EQ(sign(base::compareCaseInsensitive(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(base::equalsCaseInsensitive(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
    EXPECT_EQ(base::foldCase("ÀB ß"), "àb ss");

    // An affix must cover whole characters of the text. "Straße" folds to "strasse": STRASS ends
    // after the two s that ß became and matches, while STRAS would split them. SE fails as a
    // suffix of "Grüße" for the same reason. An empty affix matches at both ends.
    struct Affix {
        std::string text, affix;
        bool prefix, suffix;
    } affixes[] = {
        {"Hello World", "hello", true, false},
        {"Hello World", "WORLD", false, true},
        {"Hello", "", true, true},
        {"Hi", "hi there", false, false},
        {"Straße", "STRASS", true, false},
        {"Straße", "STRAS", false, false},  // no half of ß
        {"Grüße", "SSE", false, true},
        {"Grüße", "SE", false, false},
        {"ÉCOLE", "éc", true, false},
    };
    for (const auto& a : affixes) {
        EXPECT_EQ(base::hasPrefixCaseInsensitive(a.text, a.affix), a.prefix) << a.text << " / " << a.affix;
        EXPECT_EQ(base::hasSuffixCaseInsensitive(a.text, a.affix), a.suffix) << a.text << " / " << a.affix;
    }

    // These ranges count bytes of the original text, not UTF-16 units or folded characters. In
    // "Grüße aus KÖLN" the ü and ß take 2 bytes each, so K is at byte 12, and KÖLN is 5 bytes long
    // because of its Ö. An empty needle is not found, unlike an empty prefix or suffix.
    struct Find {
        std::string text, needle;
        std::optional<TextRange> range;
    } finds[] = {
        {"Content-Type", "TYPE", TextRange{8, 4}},
        {"aaa", "b", std::nullopt},
        {"abc", "", std::nullopt},
        {"Grüße aus KÖLN", "köln", TextRange{12, 5}},
        {"Grüße aus KÖLN", "GRÜSSE", TextRange{0, 7}},
        {"Maße", "s", std::nullopt},  // only inside the folding of ß
        {"xÉx", "é", TextRange{1, 2}},
    };
    for (const auto& f : finds) EXPECT_EQ(base::findCaseInsensitive(f.text, f.needle), f.range) << f.text;
}

TEST(StringsTest, CaseMappingIsFullUnicode) {
    // Mapping can change the length of a text: ß becomes SS, and İ becomes i followed by a
    // combining dot. It also looks at neighbours, since a capital sigma ends a word as ς but is σ
    // elsewhere.
    struct Case {
        std::string text, lower, upper;
    } cases[] = {
        {"Abc 1", "abc 1", "ABC 1"},
        {"JOSÉ Álvarez", "josé álvarez", "JOSÉ ÁLVAREZ"},
        {"straße", "straße", "STRASSE"},
        {"ΣΊΣΥΦΟΣ", "σίσυφος", "ΣΊΣΥΦΟΣ"},  // a final sigma at the end of the word
        {"İstanbul", "i̇stanbul", "İSTANBUL"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::lowercased(c.text), c.lower) << c.text;
        EXPECT_EQ(base::uppercased(c.text), c.upper) << c.text;
    }
}

TEST(StringsTest, NumericComparison) {
    // Runs of digits compare by value and the rest by character. "1.10" is above "1.9" because 10
    // > 9, "007" equals "7", and "10" is above "9a" because the number decides before the letter
    // is reached. The last row holds 2^64, which would wrap to 0 in a 64-bit integer.
    struct Case {
        std::string a, b;
        int order;
        bool caseInsensitive = false;
    } cases[] = {
        {"1.10", "1.9", 1},
        {"file2", "file10", -1},
        {"file10", "file10", 0},
        {"a", "b", -1},
        {"007", "7", 0},
        {"abc", "ab", 1},
        {"2.0.1", "2.0.10", -1},
        {"10", "9a", 1},
        {"", "", 0},
        {"", "1", -1},
        {"x9y", "x10", -1},
        {"File2", "file10", -1, true},
        {"File2", "file10", -1},  // 'F' < 'f' by code point
        {"file2", "File10", 1},
        {"ÉTÉ2", "été10", -1, true},
        {"18446744073709551616", "18446744073709551615", 1},  // longer than 64 bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(base::compareNumeric(c.a, c.b, c.caseInsensitive)), c.order) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign; a comparison without this property could not
        // be used for sorting.
        EXPECT_EQ(sign(base::compareNumeric(c.b, c.a, c.caseInsensitive)), -c.order) << c.b << " / " << c.a;
    }
}

TEST(StringsTest, Utf8Validity) {
    EXPECT_TRUE(base::isValidUtf8("plain é 😀"));
    EXPECT_TRUE(base::isValidUtf8(""));
    // In order: a byte that UTF-8 does not use, a sequence cut short, an overlong form of zero, an
    // encoded surrogate, a code point of 0x110000 and so past the last one, and a continuation
    // byte without a lead.
    for (const char* bad : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
        EXPECT_FALSE(base::isValidUtf8(bad)) << bad;
    }
}

namespace {

TEST(StringsSplitTest, KeepsEmptyPieces) {
    using V = std::vector<std::string_view>;
    // A text with n separators gives n + 1 pieces, so neighbouring separators and one at the end
    // give empty pieces, and an empty text gives one empty piece.
    EXPECT_EQ(base::split("a.b.c", '.'), (V{"a", "b", "c"}));
    EXPECT_EQ(base::split("a..b.", '.'), (V{"a", "", "b", ""}));
    EXPECT_EQ(base::split("", '.'), (V{""}));
    EXPECT_EQ(base::split("abc", '-'), (V{"abc"}));
    // Each character of the set separates by itself: the comma and the space after it enclose an
    // empty piece, and so do \r and \n.
    EXPECT_EQ(base::splitAtAnyOf("a, b\r\nc", ", \n\r"), (V{"a", "", "b", "", "c"}));
    EXPECT_EQ(base::splitAtAnyOf("", ", "), (V{""}));
    // Separators are taken from the left without overlap: "&&&&" is two of them around an empty
    // piece, and the single "&" at the end stays text.
    EXPECT_EQ(base::split("a&&b,c&&&&d&", "&&"), (V{"a", "b,c", "", "d&"}));
    EXPECT_EQ(base::split("&&", "&&"), (V{"", ""}));
    // An empty separator does not split at all; the text comes back as one piece.
    EXPECT_EQ(base::split("ab", ""), (V{"ab"}));
}

}  // namespace

TEST(StringsTest, RemovingDiacriticsKeepsCase) {
    // An accent goes whether it is part of the letter or a separate combining mark, while case,
    // digits and punctuation stay as they are.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Caf\u00e9", "Cafe"},
        {"\u00c9COLE M\u00fcller", "ECOLE Muller"},
        {"Cafe\u0301", "Cafe"},  // a combining accent
        {"O'Brien 12,5", "O'Brien 12,5"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::removingDiacritics(c.text, "en_US"), c.expected) << c.text;
}
