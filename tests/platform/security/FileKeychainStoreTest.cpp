#include "security/FileKeychainStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "security/Crypto.h"
#include "security/Keychain.h"
#include "support/TestHome.h"

namespace {

using namespace security;
namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

unsigned modeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

KeychainItem password(std::string account, std::string secret) {
    KeychainItem item;
    item.service = "Zelkara";
    item.label = "Zelkara";
    item.account = std::move(account);
    item.data = base::Data::fromString(secret);
    return item;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileKeychainStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<FileKeychainStore>();
        store->setDamageHandler([this](const KeychainStoreDamage& d) { reports.push_back(d); });
        keychain = std::make_unique<Keychain>(store);
    }
    std::shared_ptr<FileKeychainStore> store;
    std::unique_ptr<Keychain> keychain;
    std::vector<KeychainStoreDamage> reports;
};

TEST_F(FileKeychainStoreTest, FilesArePrivateAndHoldNoClearText) {
    ASSERT_TRUE(keychain->add(password("alice", "correct horse battery staple")));
    const std::string folder = zktest::testHome() + "/.local/share/Keychains";
    EXPECT_EQ(store->folder(), folder);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(store->storePath()), 0600u);
    EXPECT_EQ(modeOf(store->keyPath()), 0600u);
    EXPECT_EQ(readAll(store->keyPath()).size(), 32u);
    const std::string sealed = readAll(store->storePath());
    EXPECT_EQ(sealed.substr(0, 4), "ZKKC");
    EXPECT_EQ(sealed.find("correct horse"), std::string::npos);
    EXPECT_EQ(sealed.find("alice"), std::string::npos);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"login.key", "login.keychain", "login.lock"}));

    // Another store object (another process) reads the same items.
    Keychain again(std::make_shared<FileKeychainStore>(folder));
    EXPECT_EQ(again.findData(KeychainQuery::genericPassword("Zelkara", "alice"))->toString(),
              "correct horse battery staple");
}

TEST_F(FileKeychainStoreTest, LooseFolderIsNarrowed) {
    fs::create_directories(store->folder());
    ::chmod(store->folder().c_str(), 0755);
    ASSERT_TRUE(keychain->add(password("a", "x")));
    EXPECT_EQ(modeOf(store->folder()), 0700u);
}

TEST_F(FileKeychainStoreTest, DamagedStoreIsReportedAndKeptAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string& store, const std::string& key)> damage;
        const char* reason;
    };
    auto flipAt = [](std::size_t offsetFromEnd) {
        return [offsetFromEnd](const std::string& path, const std::string&) {
            std::string bytes = readAll(path);
            bytes[bytes.size() - 1 - offsetFromEnd] ^= 0x20;
            writeAll(path, bytes);
        };
    };
    const Case cases[] = {
        {"cipher text altered", flipAt(0), "the store failed its authentication check"},
        {"tag altered", [](const std::string& p, const std::string&) {
             std::string bytes = readAll(p);
             bytes[20] ^= 0x01;  // inside the tag (after header and nonce)
             writeAll(p, bytes);
         }, "the store failed its authentication check"},
        {"header altered", [](const std::string& p, const std::string&) {
             std::string bytes = readAll(p);
             bytes[4] = 2;
             writeAll(p, bytes);
         }, "the store file is damaged"},
        {"truncated", [](const std::string& p, const std::string&) { writeAll(p, readAll(p).substr(0, 20)); },
         "the store file is damaged"},
        {"emptied", [](const std::string& p, const std::string&) { writeAll(p, ""); }, "the store file is damaged"},
        {"key replaced", [](const std::string&, const std::string& k) { writeAll(k, std::string(32, 'k')); },
         "the store failed its authentication check"},
        {"key cut", [](const std::string&, const std::string& k) { writeAll(k, "short"); },
         "the key file is damaged"},
        {"key removed", [](const std::string&, const std::string& k) { fs::remove(k); },
         "the key file is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(store->folder());
        reports.clear();
        ASSERT_TRUE(keychain->add(password("alice", "secret")));
        c.damage(store->storePath(), store->keyPath());
        const std::string damagedBytes = readAll(store->storePath());

        auto found = keychain->findData(KeychainQuery::genericPassword("Zelkara", "alice"));
        ASSERT_FALSE(found);
        EXPECT_EQ(found.error().code(), kStatusAuthFailed);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].reason, c.reason);
        EXPECT_EQ(reports[0].storePath, store->storePath());
        EXPECT_EQ(store->lastDamage()->keptAsidePath, reports[0].keptAsidePath);
        EXPECT_EQ(reports[0].keptAsidePath.rfind(store->storePath() + ".damaged-", 0), 0u);
        // The damaged bytes are kept, untouched, under the new name; nothing replaced them silently.
        EXPECT_EQ(readAll(reports[0].keptAsidePath), damagedBytes);
        EXPECT_FALSE(fs::exists(store->storePath()));

        // Later calls start a new store; the kept file stays.
        EXPECT_EQ(Keychain::statusOf(keychain->findData(KeychainQuery::genericPassword("Zelkara", "alice"))),
                  kStatusItemNotFound);
        ASSERT_TRUE(keychain->add(password("bob", "new")));
        EXPECT_EQ(keychain->findData(KeychainQuery::genericPassword("Zelkara", "bob"))->toString(), "new");
        EXPECT_TRUE(fs::exists(reports[0].keptAsidePath));
        EXPECT_EQ(reports.size(), 1u);
    }
}

// Records sealed under the store's own key: they pass the authentication check, so only the record reader
// stands between them and the keychain.
TEST_F(FileKeychainStoreTest, AuthenticRecordsAreReadWithinTheirBounds) {
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto field = [&](char tag, const std::string& bytes) { return std::string(1, tag) + u32(bytes.size()) + bytes; };
    const std::string item = std::string(1, '\0') + field(1, "Zelkara") + field(2, "alice") + field(10, "secret");
    const std::string end(1, '\0');
    struct Case {
        const char* name;
        std::string records;
        bool readable;
    };
    const Case cases[] = {
        {"one item", u32(1) + item + end, true},
        {"a field of a later version", u32(1) + item + field(99, "new") + end, true},
        {"no count", std::string(3, '\0'), false},
        {"count above the items", u32(2) + item + end, false},
        {"count of 2^32 - 1", u32(0xffffffffu) + item + end, false},
        {"bytes after the items", u32(1) + item + end + "x", false},
        {"unknown class", u32(1) + std::string(1, '\7') + field(1, "Zelkara") + end, false},
        {"field longer than the store", u32(1) + std::string(1, '\0') + std::string(1, '\1') + u32(0xfffffff0u) + "ab",
         false},
        {"length cut short", u32(1) + std::string(1, '\0') + std::string(1, '\1') + "\2", false},
        {"date of 3 bytes", u32(1) + item + field(11, "abc") + end, false},
        {"key size of 2 bytes", u32(1) + item + field(9, "ab") + end, false},
        {"no end of item", u32(1) + item, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(store->folder());
        reports.clear();
        ASSERT_TRUE(keychain->add(password("bob", "x")));  // makes the key
        const base::Data key = base::Data::fromString(readAll(store->keyPath()));
        const std::string header = std::string("ZKKC") + '\1';
        const base::Data nonce = Crypto::randomBytes(Crypto::kGCMNonceLength);
        auto sealed = Crypto::aesGCMEncrypt(base::Data::fromString(c.records), key, nonce,
                                            base::Data::fromString(header));
        ASSERT_TRUE(sealed);
        writeAll(store->storePath(),
                 header + nonce.toString() + sealed->tag.toString() + sealed->cipher.toString());

        auto found = keychain->findData(KeychainQuery::genericPassword("Zelkara", "alice"));
        if (c.readable) {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->toString(), "secret");
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_EQ(Keychain::statusOf(found), kStatusAuthFailed);
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].reason, "the store's records are damaged");
            EXPECT_TRUE(fs::exists(reports[0].keptAsidePath));
        }
    }
}

TEST_F(FileKeychainStoreTest, CrashBetweenWriteAndRenameKeepsTheOldStore) {
    ASSERT_TRUE(keychain->add(password("alice", "old")));
    const std::string before = readAll(store->storePath());

    store->setStopBeforeRenameForTesting(true);
    KeychainChanges changes;
    changes.data = base::Data::fromString("new");
    EXPECT_EQ(Keychain::statusOf(keychain->update(KeychainQuery::genericPassword("Zelkara", "alice"), changes)),
              kStatusNotAvailable);
    EXPECT_EQ(Keychain::statusOf(keychain->add(password("bob", "lost"))), kStatusNotAvailable);
    // The half-done new files lie beside the untouched old store.
    EXPECT_EQ(readAll(store->storePath()), before);
    EXPECT_EQ(folderEntries(store->folder()).size(), 4u);  // each write first clears older leftovers

    // The next process reads the old store, and its first write clears the leftovers.
    auto next = std::make_shared<FileKeychainStore>(store->folder());
    Keychain restarted(next);
    EXPECT_EQ(restarted.findData(KeychainQuery::genericPassword("Zelkara", "alice"))->toString(), "old");
    EXPECT_EQ(Keychain::statusOf(restarted.findData(KeychainQuery::genericPassword("Zelkara", "bob"))),
              kStatusItemNotFound);
    EXPECT_EQ(folderEntries(store->folder()), (std::vector<std::string>{"login.key", "login.keychain", "login.lock"}));
    ASSERT_TRUE(restarted.update(KeychainQuery::genericPassword("Zelkara", "alice"), changes));
    EXPECT_EQ(restarted.findData(KeychainQuery::genericPassword("Zelkara", "alice"))->toString(), "new");
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileKeychainStoreTest, UnusableFolderAnswersNotAvailable) {
    const std::string folder = store->folder();
    fs::create_directories(fs::path(folder).parent_path());
    writeAll(folder, "not a folder");
    EXPECT_EQ(Keychain::statusOf(keychain->add(password("a", "x"))), kStatusNotAvailable);
    EXPECT_EQ(Keychain::statusOf(keychain->findData(KeychainQuery::genericPassword("Zelkara", "a"))),
              kStatusNotAvailable);
    EXPECT_EQ(readAll(folder), "not a folder");
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileKeychainStoreTest, WritersInTwoThreadsLoseNothing) {
    auto other = std::make_shared<FileKeychainStore>(store->folder());
    auto addMany = [](std::shared_ptr<KeychainStore> s, std::string prefix) {
        Keychain k(std::move(s));
        for (int i = 0; i < 15; ++i) ASSERT_TRUE(k.add(password(prefix + std::to_string(i), "x")));
    };
    std::thread a(addMany, store, "a");
    std::thread b(addMany, other, "b");
    a.join();
    b.join();
    KeychainQuery all;
    all.service = "Zelkara";
    all.matchLimit = MatchLimit::All;
    EXPECT_EQ(keychain->findItems(all, false)->size(), 30u);
}

}  // namespace
