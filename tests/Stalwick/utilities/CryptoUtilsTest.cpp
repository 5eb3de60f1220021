/*
 * Compares SHA-1 digests, Base64 HMAC signatures and the text timestamp with fixed expected
 * values. The timestamp test puts a virtual clock in place for its scope, so the result does not
 * depend on the real time.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "utilities/CryptoUtils.h"

namespace {

TEST(CryptoUtilsTest, Sha1HashOfTexts) {
    EXPECT_EQ(CryptoUtils::getSHA1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Absent text hashes like empty text.
    EXPECT_EQ(CryptoUtils::getSHA1Hash(std::nullopt), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(CryptoUtils::getSHA1Hash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // The text's bytes up to its first zero byte.
    EXPECT_EQ(CryptoUtils::getSHA1Hash(std::string_view("abc\0def", 7)),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    // UTF-8 bytes of "é".
    EXPECT_EQ(CryptoUtils::getSHA1Hash("\xc3\xa9"), "bf15be717ac1b080b4f1c456692825891ff5073d");
}

TEST(CryptoUtilsTest, HmacSignatureInBase64) {
    EXPECT_EQ(CryptoUtils::sign_HMAC_SHA1("what do ya want for nothing?", "Jefe"),
              "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    // RFC 5849, section 1.2: the example request's signature.
    const std::string base =
        "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
        "3Ddpf43f3p2l4k3l03"
        "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%"
        "3D1191242096"
        "%26oauth_token%3Dnnch734d00sl2jdk%26oauth_version%3D1.0%26size%3Doriginal";
    const std::string signature = CryptoUtils::sign_HMAC_SHA1(base, "kd94hf93k423kf44&pfkkdhi9sl3r4s00");
    EXPECT_EQ(signature, "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
    // The digest has 20 bytes, and Base64 writes 4 characters for each started group of 3, so 7
    // groups give 28 with one "=" as padding.
    EXPECT_EQ(signature.size(), 28u);
}

TEST(CryptoUtilsTest, TimestampCutsTheFraction) {
    // The fraction .9 tells cutting from rounding, which would give 1700000001.
    base::Clock::VirtualScope clock(base::Date(1700000000.9));
    EXPECT_EQ(CryptoUtils::getTimestamp(), "1700000000");
}

}  // namespace
