#include "login/MRUList.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Archiver.h"
#include "base/Date.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/TimeZone.h"
#include "login/SecurityUtil.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"

namespace {

base::Dictionary entry(const std::string& authId, const std::string& realmId, const std::string& time,
                       const std::string& autoLogin = "YES") {
    return base::Dictionary{{std::string(kMRULastAccessedKey), base::Value(time)},
                            {std::string(kMRUUserNameKey), base::Value("user-" + authId)},
                            {std::string(kMRUAuthIdKey), base::Value(authId)},
                            {std::string(kMRUCompanyNameKey), base::Value("Company " + realmId + " (zkw)")},
                            {std::string(kMRURealmIdKey), base::Value(realmId)},
                            {std::string(kMRUAutoLoginKey), base::Value(autoLogin)}};
}

std::string realmAt(const base::Array& list, std::size_t index) {
    return list.at(index).asDictionary()->get(kMRURealmIdKey).stringValue();
}

class MRUListTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
    }
    void TearDown() override {
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
};

TEST_F(MRUListTest, MergeKeepsOneEntryPerUserAndCompanyNewestFirstAtMostTen) {
    // The same company again: one entry, with the newer time.
    base::Array old{base::Value(entry("a1", "r1", "2026-01-01 10:00:00")), base::Value(entry("a1", "r2", "2026-01-01 09:00:00"))};
    auto merged = MRUList::merge(old, entry("a1", "r1", "2026-01-02 08:00:00"));
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(realmAt(merged, 0), "r1");
    EXPECT_EQ(merged[0].asDictionary()->get(kMRULastAccessedKey).stringValue(), "2026-01-02 08:00:00");
    // Another user of the same company is another entry.
    EXPECT_EQ(MRUList::merge(old, entry("b7", "r1", "2026-01-02 08:00:00")).size(), 3u);

    // Eleven companies one after the other: the ten newest stay, sorted by time.
    base::Array list;
    for (int i = 0; i < 11; ++i) {
        list = MRUList::merge(list, entry("a1", "r" + std::to_string(i), base::format("2026-01-01 10:00:%02d", i)));
    }
    ASSERT_EQ(list.size(), MRUList::kMaxEntries);
    EXPECT_EQ(realmAt(list, 0), "r10");
    EXPECT_EQ(realmAt(list, 9), "r1");

    // An older time in the new entry sorts it below; equal times keep the new entry first.
    auto sorted = MRUList::merge(old, entry("a1", "r3", "2026-01-01 09:30:00"));
    EXPECT_EQ(realmAt(sorted, 0), "r1");
    EXPECT_EQ(realmAt(sorted, 1), "r3");
    EXPECT_EQ(realmAt(MRUList::merge(old, entry("a1", "r4", "2026-01-01 10:00:00")), 0), "r4");
}

TEST_F(MRUListTest, FileIsEncryptedAndEveryWriteMergesIntoWhatItHolds) {
    EXPECT_FALSE(MRUList::createMRUList());
    MRUList::saveMRUList(std::nullopt, std::nullopt);  // no entry: nothing written
    ASSERT_TRUE(MRUList::path());
    EXPECT_FALSE(base::Files::exists(*MRUList::path()));

    // A list read before others wrote is not what the write merges into.
    const auto stale = MRUList::createMRUList();
    MRUList::saveMRUList(stale, entry("a1", "r1", "2026-01-01 10:00:00"));
    MRUList::saveMRUList(stale, entry("a1", "r2", "2026-01-01 11:00:00"));
    auto list = MRUList::createMRUList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(realmAt(*list, 0), "r2");
    EXPECT_EQ(realmAt(*list, 1), "r1");

    // Nothing of an entry can be read from the file (texts long enough not to turn up in ciphertext by chance).
    auto bytes = base::Files::readFile(*MRUList::path());
    ASSERT_TRUE(bytes);
    const std::string raw(bytes->view());
    EXPECT_EQ(raw.find("user-a1"), std::string::npos);
    EXPECT_EQ(raw.find("Company r2 (zkw)"), std::string::npos);
    EXPECT_EQ(raw.find("2026-01-01 11:00:00"), std::string::npos);

    MRUList::deleteMRUList();
    EXPECT_FALSE(MRUList::createMRUList());
    MRUList::deleteMRUList();  // no file: nothing happens
}

TEST_F(MRUListTest, PlainArchiveOfAnEarlierBuildIsReadAndRewrittenEncrypted) {
    const std::string path = *MRUList::path();
    base::Array earlier{base::Value(entry("a1", "r9", "2025-12-01 10:00:00"))};
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(earlier), path));
    auto list = MRUList::createMRUList();
    ASSERT_TRUE(list);
    EXPECT_EQ(realmAt(*list, 0), "r9");
    // Rewritten: now only the key opens it.
    EXPECT_TRUE(SecurityUtil::decryptFromFile(path));
    EXPECT_EQ(MRUList::createMRUList()->size(), 1u);
}

TEST_F(MRUListTest, UnreadableFilesCountAsMissing) {
    const std::string path = *MRUList::path();
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("not an archive")));
    EXPECT_FALSE(MRUList::createMRUList());
    // A list holding something other than dictionaries.
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(base::Array{base::Value("x")}), path));
    EXPECT_FALSE(MRUList::createMRUList());
    // The next write starts from the new entry alone.
    MRUList::saveMRUList(std::nullopt, entry("a1", "r1", "2026-01-01 10:00:00"));
    EXPECT_EQ(MRUList::createMRUList()->size(), 1u);
}

TEST_F(MRUListTest, ReadingRules) {
    struct Case {
        std::optional<base::Array> list;
        bool autoLogin;
        std::optional<std::string> realm;
    };
    const Case cases[] = {
        {std::nullopt, false, std::nullopt},
        {base::Array{}, false, std::nullopt},
        {base::Array{base::Value(entry("a", "r1", "t", "YES"))}, true, "r1"},
        {base::Array{base::Value(entry("a", "r1", "t", "yes"))}, false, "r1"},
        {base::Array{base::Value(entry("a", "r1", "t", "NO")), base::Value(entry("a", "r2", "t", "YES"))}, false, "r1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MRUList::isAutoLoginEnabled(c.list), c.autoLogin);
        EXPECT_EQ(MRUList::firstRealmId(c.list), c.realm);
    }
}

TEST_F(MRUListTest, TimesAreUTCWithThePOSIXLocale) {
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Asia/Tokyo"));
    EXPECT_EQ(MRUList::lastAccessedString(base::Date(1700000000.0)), "2023-11-14 22:13:20");
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}

}  // namespace
