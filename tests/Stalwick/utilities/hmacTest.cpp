#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/Hex.h"
#include "security/Crypto.h"
#include "utilities/hmac.h"

namespace {

std::string hmacHex(const std::string& text, const std::string& key) {
    std::uint8_t digest[SHA1_DIGEST_LENGTH];
    hmac_sha1(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
              reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), digest);
    return base::hexEncode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string keyBytes(std::size_t count, int first, int step) {
    std::string key;
    for (std::size_t i = 0; i < count; ++i)
        key.push_back(static_cast<char>(first + step * static_cast<int>(i)));
    return key;
}

// RFC 2202, section 3.
TEST(hmacTest, Rfc2202Vectors) {
    struct Case {
        std::string key;
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {keyBytes(25, 1, 1), std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases) EXPECT_EQ(hmacHex(c.text, c.key), c.hex) << c.text;
}

TEST(hmacTest, KeysAroundTheBlockSizeAgreeWithOpenSSL) {
    std::mt19937 random(11);
    for (std::size_t keyLength : {0, 1, 20, 63, 64, 65, 100, 200}) {
        std::string key(keyLength, '\0');
        for (char& c : key) c = static_cast<char>(random());
        for (std::size_t textLength : {0, 1, 55, 64, 130}) {
            std::string text(textLength, 'x');
            const auto expected =
                security::Crypto::hmacSHA1(base::Data::fromString(key), base::Data::fromString(text));
            EXPECT_EQ(hmacHex(text, key), security::Crypto::hex(expected)) << keyLength << " " << textLength;
        }
    }
}

TEST(hmacTest, LongKeyIsItsDigestAndStaysUnchanged) {
    const std::string longKey = keyBytes(100, 3, 7);
    const std::string copy = longKey;
    const base::Data hashed = security::Crypto::sha1(longKey);
    EXPECT_EQ(hmacHex("message", longKey), hmacHex("message", hashed.toString()));
    EXPECT_EQ(longKey, copy);

    // A key of exactly one block is used as it is, not hashed.
    const std::string blockKey = keyBytes(64, 5, 3);
    EXPECT_NE(hmacHex("message", blockKey), hmacHex("message", security::Crypto::sha1(blockKey).toString()));
}

}  // namespace
