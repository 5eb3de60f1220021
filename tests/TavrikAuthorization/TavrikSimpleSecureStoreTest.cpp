/*
 * Exercises the passcode-protected store against an in-memory keychain, from plain saving through
 * locking and unlocking to removal and damage. The fixture gives each test a fresh keychain store
 * and a log capture at level 3, so tests can check both the stored fields and the lines written
 * along the way. Setting a passcode turns the saved object into encrypted data with its salt, IV
 * and HMAC beside it; while locked, the object can be neither read nor replaced. A second store
 * object with the same service and account reaches the same item.
 */
#include "TavrikSimpleSecureStore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "base/Ascii.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"

namespace {

// Whether `digits` stands in `line` as a number of its own (a timing such as "0.225805" holds "2580" only
// inside a longer number).
bool containsNumber(const std::string& line, std::string_view digits) {
    // Moves on by one character, not by the length of the match, so overlapping occurrences are
    // tested too. The start and end of the line count as boundaries.
    for (std::size_t at = line.find(digits); at != std::string::npos; at = line.find(digits, at + 1)) {
        const bool digitBefore = at > 0 && base::isAsciiDigit(line[at - 1]);
        const std::size_t after = at + digits.size();
        const bool digitAfter = after < line.size() && base::isAsciiDigit(line[after]);
        if (!digitBefore && !digitAfter) return true;
    }
    return false;
}

using Store = TavrikSimpleSecureStore;

class SecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
        log = tavriktest::LogCapture::install(3);
    }
    void TearDown() override {
        log.reset();
        security::Keychain::setDefaultStore(nullptr);
    }
    // Compares the whole message after the tab, whatever its level. A longer line that merely ends
    // in the same words is not counted, and a line without a tab is skipped.
    long count(std::string_view line) const {
        // Lines come as "<level>\t<message>".
        const auto messages = log->messages();
        return std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
            const auto tab = m.find('\t');
            return tab != std::string::npos && std::string_view(m).substr(tab + 1) == line;
        });
    }
    // The word "ledger" is what a later test looks for in the stored bytes to tell plain from
    // encrypted data.
    static base::Value secret() { return base::Value(base::Dictionary{{"note", base::Value("ledger 2026")}}); }

    std::shared_ptr<tavriktest::LogCapture> log;
    // Constructed with the fixture, so before SetUp replaces the default keychain store.
    Store store{"Zelkara notes", "ada"};
};

TEST_F(SecureStoreTest, PasscodeKinds) {
    struct Case {
        std::string passcode;
        std::int64_t kind;
    };
    // Four ASCII digits give 1 and digits of another length 2, where the empty passcode lands as
    // well. Anything else gives 3, including four Arabic-Indic digits.
    for (const auto& c : std::vector<Case>{{"1234", 1}, {"123456", 2}, {"", 2}, {"12a4", 3}, {"١٢٣٤", 3}})
        EXPECT_EQ(Store::determinePasscodeInputType(c.passcode), c.kind) << c.passcode;
}

TEST_F(SecureStoreTest, WithoutPasscodeTheObjectIsPlainAndEveryPasscodeFails) {
    EXPECT_FALSE(store.storeExists());
    EXPECT_TRUE(store.isUnlocked());
    EXPECT_TRUE(store.saveObject(secret()));
    EXPECT_TRUE(store.storeExists());
    EXPECT_EQ(store.loadObject(), secret());
    EXPECT_FALSE(store.isPasscodeProtected());
    EXPECT_EQ(store.passcodeInputType(), 0);
    // With no passcode set there is nothing to match, so even an unlocked store refuses; a refusal
    // does not mean that the store is locked.
    EXPECT_FALSE(store.unlock("1234"));
    EXPECT_FALSE(store.checkPasscode("1234"));
    EXPECT_EQ(count("Failed to unlock. Passcode does not match."), 1);
    EXPECT_EQ(count("Passcode does not match."), 1);
}

TEST_F(SecureStoreTest, LockWrongPasscodeUnlockAndRemoval) {
    ASSERT_TRUE(store.saveObject(secret()));
    ASSERT_TRUE(store.changePasscode(std::string("2580")));
    EXPECT_TRUE(store.isPasscodeProtected());
    EXPECT_TRUE(store.isUnlocked());
    EXPECT_EQ(store.loadObject(), secret());
    auto stored = store.retrieveDataDictionary();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains("AppDataIV"));
    EXPECT_EQ(stored->get("Salt").asData()->length(), 8u);
    EXPECT_EQ(stored->get("PasscodeHMAC").asData()->length(), 32u);
    // Searches the raw bytes, which would hold the word if the object had been stored as a plain
    // archive.
    EXPECT_EQ(stored->get("AppData").asData()->toString().find("ledger"), std::string::npos);

    // Locked: nothing is read or replaced, the kind stays readable.
    EXPECT_TRUE(store.lock());
    EXPECT_FALSE(store.isUnlocked());
    EXPECT_FALSE(store.loadObject());
    EXPECT_FALSE(store.saveObject(base::Value("other")));
    EXPECT_FALSE(store.changePasscode(std::nullopt));
    EXPECT_EQ(store.passcodeInputType(), 1);

    // A wrong passcode: two lines, still locked; a new store object starts locked too.
    log->clear();
    EXPECT_FALSE(store.unlock("0000"));
    EXPECT_EQ(count("Failed to unlock. Passcode does not match."), 2);
    EXPECT_FALSE(store.isUnlocked());
    Store again{"Zelkara notes", "ada"};
    EXPECT_FALSE(again.isUnlocked());
    EXPECT_TRUE(again.unlock("2580"));
    EXPECT_EQ(again.loadObject(), secret());
    for (const auto& line : log->messages()) {
        EXPECT_FALSE(containsNumber(line, "2580")) << line;
        EXPECT_FALSE(containsNumber(line, "0000")) << line;
    }

    // Removing the passcode leaves the version and the plain object only.
    EXPECT_TRUE(again.changePasscode(std::nullopt));
    stored = again.retrieveDataDictionary();
    ASSERT_TRUE(stored);
    auto keys = stored->keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"AppData", "Version"}));
    EXPECT_EQ(again.passcodeInputType(), 0);
    EXPECT_EQ(again.loadObject(), secret());
    EXPECT_TRUE(again.deleteStore());
    EXPECT_FALSE(again.storeExists());
}

TEST_F(SecureStoreTest, SavesUnderOneKeyDifferEachTime) {
    ASSERT_TRUE(store.changePasscode(std::string("pass phrase")));
    ASSERT_TRUE(store.saveObject(secret()));
    auto first = store.retrieveDataDictionary();
    ASSERT_TRUE(store.saveObject(secret()));
    auto second = store.retrieveDataDictionary();
    ASSERT_TRUE(first && second);
    // The object and key are the same for both saves, so the difference in the data comes from a
    // new IV for each save.
    EXPECT_NE(first->get("AppData"), second->get("AppData"));
    EXPECT_NE(first->get("AppDataIV"), second->get("AppDataIV"));
    EXPECT_EQ(store.passcodeInputType(), 3);
}

TEST_F(SecureStoreTest, DamagedObjectCostsTheItem) {
    ASSERT_TRUE(store.saveObject(secret()));
    auto stored = store.retrieveDataDictionary();
    // No passcode is set, so these bytes stand where the plain archive was. The failed load then
    // deletes the item: reading can cost stored data.
    stored->set("AppData", base::Data::fromString("not an archive"));
    store.saveDataDictionary(*stored);
    EXPECT_FALSE(store.loadObject());
    EXPECT_FALSE(store.storeExists());
}

}  // namespace
