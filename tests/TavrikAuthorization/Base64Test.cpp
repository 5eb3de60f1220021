#include "Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesTheRfc4648Vectors) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encodeBase64WithString(c.text), c.encoded) << c.text;
        EXPECT_EQ(Base64::encodeBase64WithData(base::Data::fromString(c.text)), c.encoded) << c.text;
    }
    const std::uint8_t high[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(Base64::encodeBase64WithData(base::Data(high, sizeof high)), "+/+/");
    // 57 bytes encode to 76 characters and more give no line break.
    const std::string long_(100, 'x');
    EXPECT_EQ(Base64::encodeBase64WithString(long_)->find('\n'), std::string::npos);
}

TEST(Base64Test, EmptyInputEncodesToNothing) {
    EXPECT_EQ(Base64::encodeBase64WithData(base::Data()), std::nullopt);
    EXPECT_EQ(Base64::encodeBase64WithString(""), std::nullopt);
}

TEST(Base64Test, Decodes) {
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYg", "foob"},                 // padding is optional
        {"Zm9v\r\nYmE=", "fooba"},          // line breaks are skipped
        {" Zm 9v\tYg\f== ", "foob"},        // so are spaces, tabs and form feeds
        {"Zg=", "f"},
        {"Zm8", "fo"},
        {"", ""},
        {"Zm9v!", std::nullopt},            // outside the alphabet
        {"Zm9v-_", std::nullopt},           // the URL-safe alphabet is not Base64 here
        {"Z=", std::nullopt},               // one data character and a single "="
        {"Zm9vY=", std::nullopt},
        {"Z==", std::nullopt},              // the last "=" stands alone after one data character
        {"Z", ""},                          // trailing bits of an incomplete group are dropped
        {"Zm9v\xC3\xA9", std::nullopt},     // not ASCII
    };
    for (const auto& c : cases) {
        auto decoded = Base64::decodeBase64WithString(c.text);
        if (!c.bytes) {
            EXPECT_EQ(decoded, std::nullopt) << c.text;
        } else {
            ASSERT_TRUE(decoded) << c.text;
            EXPECT_EQ(decoded->toString(), *c.bytes) << c.text;
        }
    }
}

TEST(Base64Test, RoundTripsEveryByte) {
    base::Data all;
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        all.append(&b, 1);
    }
    EXPECT_EQ(Base64::decodeBase64WithString(*Base64::encodeBase64WithData(all)), all);
}

}  // namespace
