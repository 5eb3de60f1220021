#include "security/Crypto.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using security::Crypto;

base::Data fromHex(std::string_view hex) {
    base::Data out;
    auto nibble = [](char c) -> std::uint8_t {
        if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
        throw std::invalid_argument("hex");
    };
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits.push_back(c);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        std::uint8_t b = static_cast<std::uint8_t>(nibble(digits[i]) << 4 | nibble(digits[i + 1]));
        out.append(&b, 1);
    }
    return out;
}

base::Data repeated(std::uint8_t byte, std::size_t count) {
    return base::Data(std::vector<std::uint8_t>(count, byte));
}

// FIPS 180 examples and the usual empty-message digests.
TEST(CryptoTest, DigestsMatchPublishedValues) {
    struct Case {
        const char* name;
        base::Data (*fn)(std::string_view);
        std::string input;
        const char* hex;
    };
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const Case cases[] = {
        {"sha1 abc", &Crypto::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1 empty", &Crypto::sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha1 448 bits", &Crypto::sha1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"sha256 abc", &Crypto::sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256 empty", &Crypto::sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha256 448 bits", &Crypto::sha256, twoBlocks,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"md5 empty", &Crypto::md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5 abc", &Crypto::md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crypto::hex(c.fn(c.input)), c.hex) << c.name;
    }
    // The Data overloads hash the same bytes, including embedded zero bytes.
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Crypto::sha256(base::Data::fromString(withZero)), Crypto::sha256(withZero));
    EXPECT_NE(Crypto::sha256(withZero), Crypto::sha256(std::string_view("a")));
}

// RFC 4231 (HMAC-SHA256) and RFC 2202 (HMAC-SHA1).
TEST(CryptoTest, HmacMatchesRfcVectors) {
    struct Case {
        const char* name;
        bool sha256;
        base::Data key;
        base::Data data;
        const char* hex;
    };
    const auto text = [](const char* s) { return base::Data::fromString(s); };
    const Case cases[] = {
        {"4231 #1", true, repeated(0x0b, 20), text("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"4231 #2", true, text("Jefe"), text("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"4231 #3", true, repeated(0xaa, 20), repeated(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4231 #4", true, fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), repeated(0xcd, 50),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"4231 #6", true, repeated(0xaa, 131), text("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"4231 #7", true, repeated(0xaa, 131),
         text("This is a test using a larger than block-size key and a larger than block-size data. The key "
              "needs to be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"2202 #1", false, repeated(0x0b, 20), text("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"2202 #2", false, text("Jefe"), text("what do ya want for nothing?"),
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"2202 #6", false, repeated(0xaa, 80), text("Test Using Larger Than Block-Size Key - Hash Key First"),
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const auto& c : cases) {
        auto mac = c.sha256 ? Crypto::hmacSHA256(c.key, c.data) : Crypto::hmacSHA1(c.key, c.data);
        EXPECT_EQ(Crypto::hex(mac), c.hex) << c.name;
    }
    // A key longer than a block is replaced by its digest; a 64-byte key is used as it is.
    const auto longKey = repeated(0x42, 100);
    EXPECT_EQ(Crypto::hmacSHA1(longKey, text("m")), Crypto::hmacSHA1(Crypto::sha1(longKey), text("m")));
    EXPECT_NE(Crypto::hmacSHA1(repeated(0x42, 64), text("m")),
              Crypto::hmacSHA1(Crypto::sha1(repeated(0x42, 64)), text("m")));
    // Empty key and data are valid inputs.
    EXPECT_EQ(Crypto::hex(Crypto::hmacSHA256({}, {})),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

// PBKDF2-HMAC-SHA256 vectors in the style of RFC 6070 (and RFC 7914 section 11).
TEST(CryptoTest, Pbkdf2Sha256MatchesPublishedVectors) {
    struct Case {
        std::string password;
        std::string salt;
        std::uint32_t rounds;
        std::size_t length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e"
         "30bd509112041d3a19783"},
    };
    for (const auto& c : cases) {
        auto key = Crypto::pbkdf2SHA256(c.password, base::Data::fromString(c.salt), c.rounds, c.length);
        ASSERT_TRUE(key) << c.hex;
        EXPECT_EQ(Crypto::hex(*key), c.hex);
    }
    EXPECT_FALSE(Crypto::pbkdf2SHA256("p", base::Data::fromString("s"), 0, 32));
    EXPECT_FALSE(Crypto::pbkdf2SHA256("p", base::Data::fromString("s"), 1, 0));
    // A length OpenSSL's int cannot count is refused, not cut to its low bits (a short key, zeros after it).
    auto huge = Crypto::pbkdf2SHA256("p", base::Data::fromString("s"), 1, (std::size_t{1} << 32) + 16);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().code(), security::kCryptorParamError);
}

// RFC 6070 (PBKDF2-HMAC-SHA1).
TEST(CryptoTest, Pbkdf2Sha1MatchesRfc6070) {
    struct Case {
        std::string password;
        std::string salt;
        std::uint32_t rounds;
        std::size_t length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        auto key = Crypto::pbkdf2SHA1(c.password, base::Data::fromString(c.salt), c.rounds, c.length);
        ASSERT_TRUE(key) << c.hex;
        EXPECT_EQ(Crypto::hex(*key), c.hex);
    }
    EXPECT_FALSE(Crypto::pbkdf2SHA1("p", base::Data::fromString("s"), 0, 20));
    EXPECT_FALSE(Crypto::pbkdf2SHA1("p", base::Data::fromString("s"), 1, 0));
}

TEST(CryptoTest, Pbkdf2CalibrationAimsAtTheTargetTime) {
    const auto small = Crypto::calibratePBKDF2SHA256(8, 8, 32, 5);
    const auto large = Crypto::calibratePBKDF2SHA256(8, 8, 32, 300);
    EXPECT_GE(small, 1u);
    EXPECT_GT(large, small * 10);  // 60 times the target: far more rounds, whatever the machine's noise
    // Targets that ask for no time, or for a time no count can reach, still give a count the derivation takes.
    for (double target : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        const auto rounds = Crypto::calibratePBKDF2SHA256(8, 8, 32, target);
        EXPECT_GE(rounds, 1u) << target;
        EXPECT_LE(rounds, static_cast<std::uint32_t>(std::numeric_limits<int>::max())) << target;
    }
}

// NIST SP 800-38A F.2 (CBC); our PKCS#7 padding adds one whole block to these block-aligned inputs.
TEST(CryptoTest, AesCbcMatchesNistVectors) {
    const auto iv = fromHex("000102030405060708090a0b0c0d0e0f");
    const auto plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8 b4d9ada9ad7dedf4e5e738763f69145a"
         "571b242012fb7ae07fa9baac3df102e0 08b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const auto& c : cases) {
        const auto key = fromHex(c.key);
        auto cipher = Crypto::aesCBCEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher) << c.key;
        ASSERT_EQ(cipher->length(), plain.length() + 16);
        EXPECT_EQ(Crypto::hex(base::Data(cipher->bytes(), 64)), Crypto::hex(fromHex(c.cipher))) << c.key;
        auto back = Crypto::aesCBCDecrypt(*cipher, key, iv);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(CryptoTest, AesCbcPaddingAndFailures) {
    const auto key = Crypto::randomBytes(32);
    const auto iv = Crypto::randomBytes(16);
    struct Size {
        std::size_t plain, cipher;
    };
    for (auto s : {Size{0, 16}, Size{1, 16}, Size{15, 16}, Size{16, 32}, Size{32, 48}, Size{33, 48}}) {
        const auto plain = Crypto::randomBytes(s.plain);
        auto cipher = Crypto::aesCBCEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->length(), s.cipher) << s.plain;
        EXPECT_EQ(*Crypto::aesCBCDecrypt(*cipher, key, iv), plain);
    }

    const auto cipher = *Crypto::aesCBCEncrypt(base::Data::fromString("sixteen bytes!!!"), key, iv);
    struct Failure {
        const char* name;
        std::expected<base::Data, base::Error> result;
        std::string_view domain;
        std::int64_t code;
    };
    base::Data truncated(cipher.bytes(), cipher.length() - 1);
    const Failure failures[] = {
        {"encrypt, 20-byte key", Crypto::aesCBCEncrypt(cipher, Crypto::randomBytes(20), iv),
         security::kCryptoEncryptErrorDomain, security::kCryptorParamError},
        {"decrypt, no key", Crypto::aesCBCDecrypt(cipher, {}, iv), security::kCryptoDecryptErrorDomain,
         security::kCryptorParamError},
        {"decrypt, 8-byte IV", Crypto::aesCBCDecrypt(cipher, key, Crypto::randomBytes(8)),
         security::kCryptoDecryptErrorDomain, security::kCryptorParamError},
        {"decrypt, partial block", Crypto::aesCBCDecrypt(truncated, key, iv), security::kCryptoDecryptErrorDomain,
         security::kCryptorAlignmentError},
    };
    for (const auto& f : failures) {
        ASSERT_FALSE(f.result) << f.name;
        EXPECT_EQ(f.result.error().domain(), f.domain) << f.name;
        EXPECT_EQ(f.result.error().code(), f.code) << f.name;
    }
    // A wrong key almost always breaks the padding; when it does not, the plain text still differs.
    int padFailures = 0;
    for (int i = 0; i < 20; ++i) {
        auto wrong = Crypto::aesCBCDecrypt(cipher, Crypto::randomBytes(32), iv);
        if (!wrong) {
            ++padFailures;
            EXPECT_EQ(wrong.error().code(), security::kCryptorDecodeError);
        } else {
            EXPECT_NE(wrong->toString(), "sixteen bytes!!!");
        }
    }
    EXPECT_GT(padFailures, 10);
}

// The GCM paper's test cases 1-4 (AES-128) and 13-15 (AES-256), as in NIST's GCM test vectors.
TEST(CryptoTest, AesGcmMatchesNistVectors) {
    const char* p64 =
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
        "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255";
    const char* p60 =
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
        "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39";
    const char* k128 = "feffe9928665731c6d6a8f9467308308";
    const char* k256 = "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
    const char* nonce = "cafebabefacedbaddecaf888";
    const char* zero12 = "000000000000000000000000";
    struct Case {
        const char* name;
        const char* key;
        const char* nonce;
        const char* plain;
        const char* aad;
        const char* cipher;
        const char* tag;
    };
    const Case cases[] = {
        {"1", "00000000000000000000000000000000", zero12, "", "", "", "58e2fccefa7e3061367f1d57a4e7455a"},
        {"2", "00000000000000000000000000000000", zero12, "00000000000000000000000000000000", "",
         "0388dace60b6a392f328c2b971b2fe78", "ab6e47d42cec13bdf53a67b21257bddf"},
        {"3", k128, nonce, p64, "",
         "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
         "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091473f5985",
         "4d5c2af327cd64a62cf35abd2ba6fab4"},
        {"4", k128, nonce, p60, "feedfacedeadbeeffeedfacedeadbeefabaddad2",
         "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
         "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091",
         "5bc94fbc3221a5db94fae95ae7121a47"},
        {"13", "0000000000000000000000000000000000000000000000000000000000000000", zero12, "", "", "",
         "530f8afbc74536b9a963b4f1c4cb738b"},
        {"14", "0000000000000000000000000000000000000000000000000000000000000000", zero12,
         "00000000000000000000000000000000", "", "cea7403d4d606b6e074ec5d3baf39d18",
         "d0d1c8a799996bf0265b98b5d48ab919"},
        {"15", k256, nonce, p64, "",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
         "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad",
         "b094dac5d93471bdec1a502270e3cc6c"},
    };
    for (const auto& c : cases) {
        const auto key = fromHex(c.key), iv = fromHex(c.nonce), plain = fromHex(c.plain), aad = fromHex(c.aad);
        auto sealed = Crypto::aesGCMEncrypt(plain, key, iv, aad);
        ASSERT_TRUE(sealed) << c.name;
        EXPECT_EQ(Crypto::hex(sealed->cipher), Crypto::hex(fromHex(c.cipher))) << c.name;
        EXPECT_EQ(Crypto::hex(sealed->tag), c.tag) << c.name;
        auto opened = Crypto::aesGCMDecrypt(sealed->cipher, key, iv, sealed->tag, aad);
        ASSERT_TRUE(opened) << c.name;
        EXPECT_EQ(*opened, plain) << c.name;
    }
}

TEST(CryptoTest, AesGcmRejectsAnyAlteration) {
    const auto key = Crypto::randomBytes(32), nonce = Crypto::randomBytes(12);
    const auto aad = base::Data::fromString("header");
    const auto sealed = *Crypto::aesGCMEncrypt(base::Data::fromString("the secret"), key, nonce, aad);
    auto flipped = [](base::Data d, std::size_t at) {
        d.mutableBytes()[at] ^= 0x01;
        return d;
    };
    struct Case {
        const char* name;
        base::Data cipher, key, nonce, tag, aad;
        std::int64_t code;
    };
    const Case cases[] = {
        {"cipher bit", flipped(sealed.cipher, 3), key, nonce, sealed.tag, aad, security::kCryptorDecodeError},
        {"tag bit", sealed.cipher, key, nonce, flipped(sealed.tag, 15), aad, security::kCryptorDecodeError},
        {"aad", sealed.cipher, key, nonce, sealed.tag, base::Data::fromString("Header"),
         security::kCryptorDecodeError},
        {"no aad", sealed.cipher, key, nonce, sealed.tag, {}, security::kCryptorDecodeError},
        {"other key", sealed.cipher, Crypto::randomBytes(32), nonce, sealed.tag, aad, security::kCryptorDecodeError},
        {"other nonce", sealed.cipher, key, flipped(nonce, 0), sealed.tag, aad, security::kCryptorDecodeError},
        {"short tag", sealed.cipher, key, nonce, base::Data(sealed.tag.bytes(), 12), aad,
         security::kCryptorParamError},
        {"short nonce", sealed.cipher, key, base::Data(nonce.bytes(), 8), sealed.tag, aad,
         security::kCryptorParamError},
        {"bad key size", sealed.cipher, Crypto::randomBytes(31), nonce, sealed.tag, aad,
         security::kCryptorParamError},
    };
    for (const auto& c : cases) {
        auto r = Crypto::aesGCMDecrypt(c.cipher, c.key, c.nonce, c.tag, c.aad);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().domain(), security::kCryptoDecryptErrorDomain) << c.name;
        EXPECT_EQ(r.error().code(), c.code) << c.name;
    }
}

TEST(CryptoTest, RandomBytesAndComparison) {
    EXPECT_EQ(Crypto::randomBytes(0).length(), 0u);
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        const auto bytes = Crypto::randomBytes(16);
        seen.insert(std::string(reinterpret_cast<const char*>(bytes.bytes()), bytes.length()));
    }
    EXPECT_EQ(seen.size(), 16u);

    const auto a = base::Data::fromString("abcdef");
    struct Case {
        base::Data other;
        bool equal;
    };
    const Case cases[] = {{base::Data::fromString("abcdef"), true},
                          {base::Data::fromString("abcdeg"), false},
                          {base::Data::fromString("bbcdef"), false},
                          {base::Data::fromString("abcde"), false},
                          {{}, false}};
    for (const auto& c : cases) EXPECT_EQ(Crypto::constantTimeEquals(a, c.other), c.equal) << c.other.toString();
    EXPECT_TRUE(Crypto::constantTimeEquals({}, {}));
}

}  // namespace
