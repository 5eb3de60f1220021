#include "login/SecurityUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/Files.h"
#include "security/Crypto.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/TestHome.h"

namespace {

class SecurityUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(store);
        SecurityUtil::CleanUp();
    }
    void TearDown() override {
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }
    std::string path(std::string_view name) const { return zktest::testHome() + "/" + std::string(name); }

    std::shared_ptr<security::MemoryKeychainStore> store = std::make_shared<security::MemoryKeychainStore>();
};

TEST_F(SecurityUtilTest, KeyIsOneSymmetricItemTaggedAndLabelled) {
    auto key = SecurityUtil::getCryptoKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->length(), 32u);
    auto items = store->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemClass, security::ItemClass::SymmetricKey);
    EXPECT_EQ(items[0].applicationTag, "Zelkara");
    EXPECT_EQ(items[0].label, "Zelkara");
    EXPECT_EQ(items[0].keySizeInBits, 256u);
    EXPECT_EQ(items[0].data, *key);
}

// Version byte, nonce and tag add 29 bytes; a fresh nonce makes every encryption differ.
TEST_F(SecurityUtilTest, CipherBytesCarryVersionNonceAndTag) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        SCOPED_TRACE(length);
        const base::Data plain(std::vector<std::uint8_t>(length, 0x41));
        auto first = SecurityUtil::encrypt(plain);
        auto second = SecurityUtil::encrypt(plain);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->length(), length + SecurityUtil::kOverhead);
        EXPECT_EQ(first->bytes()[0], SecurityUtil::kFormatVersion);
        EXPECT_NE(*first, *second);
        auto back = SecurityUtil::decrypt(*first);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST_F(SecurityUtilTest, OtherVersionWrongKeyOrDamageReadsAsNone) {
    auto cipher = SecurityUtil::encrypt(base::Data::fromString("ledger"));
    ASSERT_TRUE(cipher);
    base::Data otherVersion = *cipher;
    otherVersion.mutableBytes()[0] = 2;
    base::Data badTag = *cipher;
    badTag.mutableBytes()[badTag.length() - 1] ^= 1;
    base::Data badBody = *cipher;
    badBody.mutableBytes()[14] ^= 1;
    base::Data noVersion(cipher->bytes() + 1, cipher->length() - 1);
    const base::Data cases[] = {otherVersion, badTag, badBody, noVersion, base::Data::fromString("{\"a\":1}"), {}};
    for (const auto& c : cases) {
        auto plain = SecurityUtil::decrypt(c);
        ASSERT_FALSE(plain);
        EXPECT_EQ(plain.error().domain(), kSecurityUtilErrorDomain);
        EXPECT_EQ(plain.error().code(), kSecurityUtilUnreadableError);
    }

    // Another key: the same record no longer opens.
    SecurityUtil::CleanUp();
    security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
    EXPECT_FALSE(SecurityUtil::decrypt(*cipher));
}

TEST_F(SecurityUtilTest, StringsRoundTripInLinesAndWithStrayCharacters) {
    const std::string text = "Zelkara ledger entry: caf\xC3\xA9 \xE2\x82\xAC 42, long enough for more than one line of text";
    auto base64 = SecurityUtil::encryptString(text);
    ASSERT_TRUE(base64);
    // Lines of 64 characters separated by CR LF, none after the last.
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = base64->find("\r\n", start);
        lines.push_back(base64->substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    ASSERT_GT(lines.size(), 1u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 64u);
    EXPECT_LE(lines.back().size(), 64u);
    EXPECT_FALSE(base64->ends_with("\n"));

    std::string joined;
    for (const auto& line : lines) joined += line;
    std::string stray;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        stray += joined[i];
        if (i % 7 == 3) stray += " \t*\n";
    }
    for (const std::string& form : {*base64, joined, stray}) {
        auto back = SecurityUtil::decryptString(form);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, text);
    }
    auto empty = SecurityUtil::encryptString("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(SecurityUtil::decryptString(*empty).value_or("x"), "");
    EXPECT_FALSE(SecurityUtil::decryptString("not a record"));
}

TEST_F(SecurityUtilTest, FilesAreWrittenWholeAndReadBack) {
    EXPECT_FALSE(SecurityUtil::encryptToFile(base::Data::fromString("x"), ""));
    const std::string file = path("record.archive");
    ASSERT_TRUE(SecurityUtil::encryptToFile({}, file));
    EXPECT_EQ(base::Files::size(file).value_or(0), SecurityUtil::kOverhead);
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString("second"), file));
    auto back = SecurityUtil::decryptFromFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toString(), "second");
    // No temporary file stays beside it.
    EXPECT_EQ(base::Files::list(zktest::testHome()).value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"record.archive"}));
    EXPECT_FALSE(SecurityUtil::decryptFromFile(path("missing")));
    EXPECT_FALSE(SecurityUtil::decryptFromFile(""));
}

// Only "not found" makes a new key: any other keychain error fails the call and keeps the stored key, so
// records written before stay readable once the keychain answers again.
TEST_F(SecurityUtilTest, KeychainErrorKeepsTheStoredKey) {
    auto before = SecurityUtil::encryptString("remembered");
    ASSERT_TRUE(before);
    const auto storedKey = store->items().at(0).data;
    SecurityUtil::CleanUp();

    store->failNextCalls(1, security::kStatusNotAvailable);
    auto failed = SecurityUtil::decryptString(*before);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), kSecurityUtilNoKeyError);
    ASSERT_EQ(store->items().size(), 1u);
    EXPECT_EQ(store->items()[0].data, storedKey);

    EXPECT_EQ(SecurityUtil::decryptString(*before).value_or(""), "remembered");
    // After CleanUp the same key is found again.
    SecurityUtil::CleanUp();
    EXPECT_EQ(SecurityUtil::decryptString(*before).value_or(""), "remembered");
    EXPECT_EQ(store->items().size(), 1u);
}

TEST_F(SecurityUtilTest, ConcurrentFirstCallersShareOneKey) {
    std::vector<std::thread> threads;
    std::vector<base::Data> keys(8);
    for (std::size_t i = 0; i < keys.size(); ++i)
        threads.emplace_back([&, i] { keys[i] = SecurityUtil::getCryptoKey().value_or(base::Data{}); });
    for (auto& t : threads) t.join();
    for (const auto& key : keys) EXPECT_EQ(key, keys[0]);
    EXPECT_EQ(keys[0].length(), 32u);
    EXPECT_EQ(store->items().size(), 1u);
}

TEST_F(SecurityUtilTest, SHA256TextOfAllUTF8Bytes) {
    EXPECT_EQ(SecurityUtil::getSHA256Hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(SecurityUtil::getSHA256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string accented = "caf\xC3\xA9";
    EXPECT_EQ(SecurityUtil::getSHA256Hash(accented), security::Crypto::hex(security::Crypto::sha256(accented)));
    EXPECT_NE(SecurityUtil::getSHA256Hash(accented), SecurityUtil::getSHA256Hash("caf"));
}

}  // namespace
