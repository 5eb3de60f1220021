/*
 * Checks pkcs5_pbkdf2 against published SHA-1 vectors and checks that a zero round count or a zero
 * key length gives an error result instead of a key.
 */
#include <gtest/gtest.h>

#include "security/Crypto.h"
#include "utilities/pbkdf2.h"

namespace {

// RFC 6070: the derivation really derives (PBKDF2-HMAC-SHA1).
TEST(pbkdf2Test, DerivesRfc6070Keys) {
    auto key = pkcs5_pbkdf2("password", base::Data::fromString("salt"), 4096, 20);
    ASSERT_TRUE(key);
    EXPECT_EQ(security::Crypto::hex(*key), "4b007901b765489abead49d926f721d065a429c1");

    // 25 bytes exceed one 20-byte SHA-1 output, so this key needs a second derived block, cut to
    // its first 5 bytes.
    key = pkcs5_pbkdf2("passwordPASSWORDpassword",
                       base::Data::fromString("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 25);
    ASSERT_TRUE(key);
    EXPECT_EQ(security::Crypto::hex(*key), "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
}

TEST(pbkdf2Test, RefusesZeroRoundsOrLength) {
    // Each pair zeroes one parameter and keeps the other valid, so both checks are exercised
    // separately.
    for (auto [rounds, length] : {std::pair{0u, std::size_t(20)}, std::pair{1u, std::size_t(0)}}) {
        auto key = pkcs5_pbkdf2("password", base::Data::fromString("salt"), rounds, length);
        ASSERT_FALSE(key);
        EXPECT_EQ(key.error().code(), security::kCryptorParamError);
    }
}

}  // namespace
