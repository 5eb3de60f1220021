/*
 * Checks base64 in both directions through tables: encoding is strict and padded, while decoding
 * is lenient about stray characters and strict about length and padding.
 */
#include <gtest/gtest.h>

#include "base/Base64.h"

TEST(Base64Test, EncodeAndDecode) {
    // The explicit length 3 keeps the trailing zero byte. The last two rows reach '/' and '+', the
    // alphabet's values 63 and 62.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
        {"\xFB\xEF", "++8="},
    };
    for (const auto& c : cases) {
        const std::string encoded = base::base64Encode(c.bytes);
        EXPECT_EQ(encoded, c.text) << c.bytes;
        const auto decoded = base::base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(decoded->toString(), c.bytes) << encoded;
    }
    EXPECT_EQ(base::base64Encode(base::Data::fromString("foo")), "Zm9v");
    const std::string longText = base::base64Encode(std::string(100, 'x'));  // never broken into lines
    // 100 bytes make 33 full groups and one padded group, 34 * 4 = 136 characters.
    EXPECT_EQ(longText.size(), 136u);
    EXPECT_EQ(longText.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64Test, DecodeIgnoresOtherCharacters) {
    // No bytes means the text is refused. Two leftover characters hold 12 bits, enough for one
    // byte, but one holds only 6, so "Zm9vY" fails. Padding may be left out, but once begun it
    // must complete the group of four: "Zg" plus a single '=' fails.
    struct Case {
        std::string text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},
        {"  Zm 9v*Ym\tFy!", "foobar"},
        {"Zm9vYg", "foob"},  // padding is optional
        {"Zm9vYmE", "fooba"},
        {"Zm8=\n", "fo"},
        {"Zg= =", "f"},
        {"", ""},
        {"***", ""},
        {"Z", std::nullopt},
        {"Zm9vY", std::nullopt},
        {"Z===", std::nullopt},
        {"Zg==Zg==", std::nullopt},  // data after the padding
        {"Zg=", std::nullopt},
        {"Zm9=v", std::nullopt},
        {"====", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = base::base64Decode(c.text);
        if (!c.bytes) {
            EXPECT_FALSE(decoded) << c.text;
        } else {
            ASSERT_TRUE(decoded) << c.text;
            EXPECT_EQ(decoded->toString(), *c.bytes) << c.text;
        }
    }
}
