#include "CryptoUtility.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "security/Crypto.h"
#include "TavrikAuthorizationLibraryVersion.h"

namespace {

base::Data bytes(std::uint8_t b, std::size_t n) { return base::Data(std::vector<std::uint8_t>(n, b)); }

TEST(CryptoUtilityTest, HmacMatchesRfc4231) {
    const struct {
        base::Data key;
        base::Data data;
        const char* hex;
    } cases[] = {
        {bytes(0x0b, 20), base::Data::fromString("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {base::Data::fromString("Jefe"), base::Data::fromString("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {bytes(0xaa, 20), bytes(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {bytes(0xaa, 131), base::Data::fromString("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(security::Crypto::hex(CryptoUtility::calculateHmacWithKey(c.key, c.data)), c.hex);
    }
}

TEST(CryptoUtilityTest, KeyDerivationUsesTheGivenRounds) {
    auto capture = tavriktest::LogCapture::install(3);
    std::uint32_t used = 0;
    const base::Data key =
        CryptoUtility::generateAesKeyForPassword("passwd", base::Data::fromString("salt"), 1, used);
    EXPECT_EQ(used, 1u);
    // RFC 7914, PBKDF2-HMAC-SHA256 with one round, first 32 bytes.
    EXPECT_EQ(security::Crypto::hex(key), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");

    const base::Data salt = CryptoUtility::randomSalt();
    EXPECT_EQ(salt.length(), 8u);
    const base::Data a = CryptoUtility::generateAesKeyForPassword("pass code", salt, 10000, used);
    EXPECT_EQ(used, 10000u);
    EXPECT_EQ(a.length(), 32u);
    EXPECT_EQ(CryptoUtility::generateAesKeyForPassword("pass code", salt, 10000, used), a);
    EXPECT_NE(CryptoUtility::generateAesKeyForPassword("pass codf", salt, 10000, used), a);

    ASSERT_EQ(capture->lines().size(), 4u);
    EXPECT_EQ(capture->lines()[0].message.rfind("INFO\tKey generation duration: ", 0), 0u);
    EXPECT_TRUE(capture->lines()[0].message.ends_with(" seconds"));
}

TEST(CryptoUtilityTest, ZeroRoundsCalibrates) {
    std::uint32_t used = 0;
    const base::Data salt = CryptoUtility::randomSalt();
    const base::Data key = CryptoUtility::generateAesKeyForPassword("1234", salt, 0, used);
    EXPECT_GT(used, 0u);
    EXPECT_EQ(key.length(), 32u);
    std::uint32_t again = 0;
    EXPECT_EQ(CryptoUtility::generateAesKeyForPassword("1234", salt, used, again), key);
    EXPECT_EQ(again, used);
}

TEST(CryptoUtilityTest, EncryptionSizesAndRoundTrip) {
    const base::Data key = CryptoUtility::randomDataOfLength(32);
    const struct {
        std::size_t plain;
        std::size_t cipher;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {32, 48}, {33, 48}};
    for (const auto& c : cases) {
        const base::Data plain = bytes(0x41, c.plain);
        base::Data iv;
        auto cipher = CryptoUtility::encryptData(plain, key, iv);
        ASSERT_TRUE(cipher) << c.plain;
        EXPECT_EQ(cipher->length(), c.cipher) << c.plain;
        EXPECT_EQ(iv.length(), 16u);
        auto back = CryptoUtility::decryptData(*cipher, key, iv);
        ASSERT_TRUE(back) << c.plain;
        EXPECT_EQ(*back, plain);
    }
    for (std::size_t length : {16u, 24u}) {
        const base::Data shortKey = CryptoUtility::randomDataOfLength(length);
        base::Data iv;
        auto cipher = CryptoUtility::encryptData(base::Data::fromString("secret"), shortKey, iv);
        ASSERT_TRUE(cipher) << length;
        EXPECT_EQ(CryptoUtility::decryptData(*cipher, shortKey, iv)->toString(), "secret");
    }
}

TEST(CryptoUtilityTest, EachEncryptionDrawsItsOwnIv) {
    const base::Data key = CryptoUtility::randomDataOfLength(32);
    const base::Data plain = base::Data::fromString("the same data");
    base::Data iv1, iv2;
    auto c1 = CryptoUtility::encryptData(plain, key, iv1);
    auto c2 = CryptoUtility::encryptData(plain, key, iv2);
    ASSERT_TRUE(c1 && c2);
    EXPECT_NE(iv1, iv2);
    EXPECT_NE(*c1, *c2);
}

TEST(CryptoUtilityTest, FailuresCarryTheCryptorDomains) {
    base::Data iv;
    auto badEncrypt = CryptoUtility::encryptData(base::Data::fromString("x"), bytes(1, 20), iv);
    ASSERT_FALSE(badEncrypt);
    EXPECT_EQ(badEncrypt.error().domain(), "CCCrypt.kCCEncrypt");
    EXPECT_NE(badEncrypt.error().code(), 0);

    const base::Data key = CryptoUtility::randomDataOfLength(32);
    auto cipher = CryptoUtility::encryptData(base::Data::fromString("x"), key, iv);
    ASSERT_TRUE(cipher);
    for (const base::Data& wrong : {bytes(1, 20), bytes(1, 33), base::Data()}) {
        auto plain = CryptoUtility::decryptData(*cipher, wrong, iv);
        ASSERT_FALSE(plain) << wrong.length();
        EXPECT_EQ(plain.error().domain(), "CCCrypt.kCCDecrypt") << wrong.length();
        EXPECT_NE(plain.error().code(), 0);
    }
}

TEST(CryptoUtilityTest, RandomBytes) {
    EXPECT_EQ(CryptoUtility::randomDataOfLength(0).length(), 0u);
    EXPECT_EQ(CryptoUtility::randomDataOfLength(100).length(), 100u);
    EXPECT_EQ(CryptoUtility::randomInitializationVector().length(), 16u);
    EXPECT_NE(CryptoUtility::randomDataOfLength(32), CryptoUtility::randomDataOfLength(32));
}

TEST(TavrikAuthorizationLibraryVersionTest, VersionTextAndSymbols) {
    EXPECT_EQ(TavrikAuthorizationLibraryVersion::version(), "1.1.4 (13)");
    EXPECT_EQ(TavrikAuthorizationVersionNumber, 13.0);
    const std::string what(reinterpret_cast<const char*>(TavrikAuthorizationVersionString));
    EXPECT_EQ(what.rfind("@(#)PROGRAM:TavrikAuthorization", 0), 0u);
    EXPECT_TRUE(what.ends_with("-13\n"));
}

}  // namespace
