/*
 * Checks the text helpers: percent encoding and its inverse, phone number layout, the empty test,
 * UTF-16 ranges, and lookups in a localized table. Most are pure functions checked by value; the
 * localization test first writes its own strings file and then reads through it.
 */
#include <gtest/gtest.h>

#include "Stalwick/config/ConfigTestSupport.h"
#include "base/Error.h"
#include "utilities/ZKPTextUtils.h"

namespace {

TEST(ZKPTextUtilsTest, EncodesOAuthParameters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Encoding works on UTF-8 bytes, so one accented letter becomes two escapes, %C3%A9. Letters,
    // digits and -._~ stay as they are, and a space becomes %20, not a plus. Each row is also
    // decoded back.
    const Case cases[] = {
        {"a b&c=d/\xc3\xa9", "a%20b%26c%3Dd%2F%C3%A9"},
        {"-._~", "-._~"},
        {"AZaz09", "AZaz09"},
        {"!';:@&=+*$,/?#[]()%", "%21%27%3B%3A%40%26%3D%2B%2A%24%2C%2F%3F%23%5B%5D%28%29%25"},
        {" ", "%20"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZKPTextUtils::encodeOAuthParam(c.text), c.encoded) << c.text;
        EXPECT_EQ(ZKPTextUtils::decodeOAuthParam(c.encoded), c.text) << c.encoded;
    }
}

TEST(ZKPTextUtilsTest, DecodingRefusesEscapesThatAreNotUtf8) {
    // A plus is left alone, and lower-case hex digits are accepted. An escape cut short, or bytes
    // that do not form UTF-8 such as the lone lead byte %C3, give no value at all instead of a
    // partial text.
    EXPECT_EQ(ZKPTextUtils::decodeOAuthParam("a+b"), "a+b");
    EXPECT_EQ(ZKPTextUtils::decodeOAuthParam("%c3%a9"), "\xc3\xa9");
    EXPECT_EQ(ZKPTextUtils::decodeOAuthParam("%C3"), std::nullopt);
    EXPECT_EQ(ZKPTextUtils::decodeOAuthParam("%FF%FE"), std::nullopt);
    EXPECT_EQ(ZKPTextUtils::decodeOAuthParam("100%"), std::nullopt);
}

TEST(ZKPTextUtilsTest, UsPhoneNumberLayout) {
    EXPECT_EQ(ZKPTextUtils::getUSAFormattedPhoneNumber("6505550123"), "(650) 555-0123");
    // Six digits are enough for the layout, which leaves nothing after the dash; with five the
    // text comes back unchanged.
    EXPECT_EQ(ZKPTextUtils::getUSAFormattedPhoneNumber("650555"), "(650) 555-");
    EXPECT_EQ(ZKPTextUtils::getUSAFormattedPhoneNumber("65055"), "65055");
}

TEST(ZKPTextUtilsTest, EmptyTexts) {
    EXPECT_TRUE(ZKPTextUtils::isTextEmpty(std::nullopt));
    EXPECT_TRUE(ZKPTextUtils::isTextEmpty(""));
    // The literal word null counts as empty, but only in lower case; a single space is not empty.
    EXPECT_TRUE(ZKPTextUtils::isTextEmpty("null"));
    EXPECT_FALSE(ZKPTextUtils::isTextEmpty("Null"));
    EXPECT_FALSE(ZKPTextUtils::isTextEmpty(" "));
}

TEST(ZKPTextUtilsTest, FullRangeCountsUtf16Units) {
    // The letter and the accented letter take one unit each and the emoji a surrogate pair, so 1 +
    // 1 + 2 = 4, although the text has 7 bytes.
    EXPECT_EQ(ZKPTextUtils::getStringFullRange("a\xc3\xa9\xf0\x9f\x98\x80"), (base::TextRange{0, 4}));
    EXPECT_EQ(ZKPTextUtils::getStringFullRange(""), (base::TextRange{0, 0}));
}

class ZKPTextUtilsLocalizationTest : public configtest::ConfigTest {};

TEST_F(ZKPTextUtilsLocalizationTest, SmallNumbersAndLettersFromTheDefaultTable) {
    configtest::TemporaryResources resources;
    resources.write("en.lproj/Localizable.strings",
                    "\"UINTEGER.NUMBER.3\" = \"three\";\n\"SINGLE.LETTER.A\" = \"ay\";\n");
    ZKPAppConfig::cleanup();

    // Only 3 and A are in the table. The other lookups fall back to the number or letter itself,
    // and 10 is still accepted while 11 raises an error.
    EXPECT_EQ(ZKPTextUtils::localizedStringForSmallNumber(3), "three");
    EXPECT_EQ(ZKPTextUtils::localizedStringForSmallNumber(0), "0");
    EXPECT_EQ(ZKPTextUtils::localizedStringForSmallNumber(10), "10");
    EXPECT_EQ(ZKPTextUtils::localizedSingleLetter("A"), "ay");
    EXPECT_EQ(ZKPTextUtils::localizedSingleLetter("B"), "B");
    try {
        (void)ZKPTextUtils::localizedStringForSmallNumber(11);
        ADD_FAILURE() << "no assertion";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "Attempt to localize number greater than max supported value.");
    }
}

}  // namespace
