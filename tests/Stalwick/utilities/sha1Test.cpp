/*
 * Checks the incremental SHA-1 routines against published digests, against security::Crypto::sha1
 * on pseudo-random input, and by inspecting the context after SHA1Final. The digest comparisons go
 * through digestHex, which feeds the input in pieces, so a result that depends on where the input
 * was split shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "base/Hex.h"
#include "security/Crypto.h"
#include "utilities/sha1.h"

namespace {

// Uses a fresh context for each call. A piece of 0 would keep the loop from advancing, so callers
// must pass at least 1. Empty input skips the loop, and SHA1Final then follows SHA1Init directly.
std::string digestHex(const std::string& input, std::size_t piece) {
    SHA1_CTX context;
    SHA1Init(&context);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    for (std::size_t at = 0; at < input.size(); at += piece) {
        // The last piece may be short: 200 bytes in pieces of 63 are fed as 63, 63, 63 and 11.
        const std::size_t n = std::min(piece, input.size() - at);
        SHA1Update(&context, bytes + at, static_cast<std::uint32_t>(n));
    }
    std::uint8_t digest[SHA1_DIGEST_LENGTH];
    SHA1Final(digest, &context);
    return base::hexEncode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// FIPS 180-1 appendix A and B, and the empty message, fed whole and in awkward pieces.
TEST(sha1Test, PublishedVectorsInAnyPieces) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        // SHA-1 works on 64-byte blocks: 63 and 65 make pieces straddle block ends, 64 lines up
        // with them, and 4096 passes many blocks in one call.
        for (std::size_t piece :
             {std::size_t(1), std::size_t(63), std::size_t(64), std::size_t(65), std::size_t(4096)}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(digestHex(c.input, piece), c.hex) << c.input.size();
        }
    }
}

// Every length around the padding boundaries (55/56/64 bytes and their multiples) agrees with OpenSSL.
TEST(sha1Test, AgreesWithOpenSSLAcrossBlockBoundaries) {
    // The fixed seed repeats the same inputs and piece sizes on each run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (std::size_t length = 0; length <= 200; ++length) {
        std::string input(length, '\0');
        for (char& c : input) c = static_cast<char>(random());
        // Gives 1 to 70: never 0, and sometimes more than one block.
        const std::size_t piece = 1 + random() % 70;
        EXPECT_EQ(digestHex(input, piece), security::Crypto::hex(security::Crypto::sha1(input))) << length;
    }
}

TEST(sha1Test, FinalWipesTheContext) {
    SHA1_CTX context;
    SHA1Init(&context);
    SHA1Update(&context, reinterpret_cast<const std::uint8_t*>("secret"), 6);
    std::uint8_t digest[SHA1_DIGEST_LENGTH];
    SHA1Final(digest, &context);
    SHA1_CTX zero;
    // memset also clears any padding bytes, which memcmp compares along with the fields.
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof zero), 0);
}

}  // namespace
