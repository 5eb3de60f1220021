/*
 * Checks hex encoding in both letter cases, and decoding with its rejected forms.
 */
#include <gtest/gtest.h>

#include "base/Hex.h"

TEST(HexTest, EncodeAndDecode) {
    // The length is needed because the first byte is zero: without it the string would be empty.
    const std::string bytes("\x00\x0f\xab\xff", 4);
    EXPECT_EQ(base::hexEncode(bytes), "000fabff");
    EXPECT_EQ(base::hexEncode(base::Data::fromString(bytes), true), "000FABFF");
    EXPECT_EQ(base::hexEncode(""), "");

    struct Case {
        std::string text;
        // Empty optional: hexDecode must refuse the text, as for an odd length, a "0x" prefix or a
        // space.
        std::optional<std::string> bytes;
    } cases[] = {
        {"000fabff", bytes},    {"000FaBfF", bytes},    {"", ""}, {"abc", std::nullopt}, {"zz", std::nullopt},
        {"0x12", std::nullopt}, {"12 4", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = base::hexDecode(c.text);
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value()) << c.text;
        if (decoded) {
            EXPECT_EQ(decoded->toString(), *c.bytes) << c.text;
        }
    }
}
