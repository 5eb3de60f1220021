/*
 * Checks how ZKHPhoneNumberFormatter lays out a phone number for a country, and which characters
 * it keeps as ones that a phone pad can enter.
 */
#include "reusable/ZKHPhoneNumberFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::string country;
    std::string input;
    std::string expected;
};

TEST(ZKHPhoneNumberFormatterTest, FormatsByTheFirstFittingPattern) {
    const ZKHPhoneNumberFormatter formatter;
    // Unfinished numbers are laid out as far as they go ("555123" gives "555-123"), and a number
    // already laid out comes back the same. Fourteen digits fit no "us" pattern and stay plain,
    // while input for "fr" is returned with its own punctuation.
    const std::vector<Case> cases = {
        {"us", "5551234", "555-1234"},
        {"us", "5551234567", "(555) 123-4567"},
        {"us", "15551234567", "1 (555) 123-4567"},
        {"us", "+15551234567", "+1 (555) 123-4567"},
        {"US", "+15551234567", "+1 (555) 123-4567"},
        {"us", "555", "555"},
        {"us", "555123", "555-123"},
        {"us", "011 44 20 1234", "011 44201234"},
        {"us", "*123", "*123"},
        {"us", "(555) 123-4567", "(555) 123-4567"},
        {"us", "555.123.4567", "(555) 123-4567"},
        {"us", "55512345678901", "55512345678901"},
        {"us", "", ""},
        {"uk", "02071234567", "0207 - 123 4567"},
        {"uk", "+442071234567", "+44 2071234567"},
        {"jp", "0312345678", "(03) 1234 5678"},
        {"jp", "031234567", "(03) 1234567"},
        {"fr", "01 23-45", "01 23-45"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatter.format(c.input, c.country), c.expected) << c.country << " " << c.input;
}

// Each UTF-16 unit counts as its low byte: U+0131 reads as "1", U+FF10 as a control character.
// A character outside the first plane is two units.
TEST(ZKHPhoneNumberFormatterTest, ReadsCharactersAsEightBitValues) {
    EXPECT_EQ(ZKHPhoneNumberFormatter::strip("(555) 12-34 x9#*+"), "55512349#*+");
    // U+0132 ends in 32, the digit "2", and is kept as well.
    EXPECT_EQ(ZKHPhoneNumberFormatter::strip("\u0131\u0132\uFF10"), "12");
    // The low bytes are 3D, an equals sign that is dropped, and 31, the digit "1".
    EXPECT_EQ(ZKHPhoneNumberFormatter::strip("\U0001F631"), "1");  // D83D DE31
    EXPECT_TRUE(ZKHPhoneNumberFormatter::canBeInputByPhonePad('#'));
    EXPECT_FALSE(ZKHPhoneNumberFormatter::canBeInputByPhonePad('-'));
}

}  // namespace
