#include "SecureData.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "CryptoUtility.h"
#include "KeychainItem.h"
#include "LogCapture.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"

namespace {

using tavriktest::LogCapture;

constexpr const char* kHost = "auth.example";
const std::string kAppToken(40, 't');

class SecureDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(store);
        log = LogCapture::install(3);
    }
    void TearDown() override {
        log.reset();
        security::Keychain::setDefaultStore(nullptr);
    }

    std::unique_ptr<SecureData> record(std::optional<base::Data> key = std::nullopt, std::uint64_t slot = 0) {
        return std::make_unique<SecureData>(kHost, kAppToken, std::move(key), slot);
    }
    std::vector<security::KeychainItem> items() const { return store->items(); }
    // The top level of the stored archive.
    base::Unarchiver outerArchive() const {
        auto all = items();
        EXPECT_EQ(all.size(), 1u);
        return base::Unarchiver(all.empty() ? base::Data() : all.front().data);
    }

    std::shared_ptr<security::MemoryKeychainStore> store;
    std::shared_ptr<LogCapture> log;
};

TEST_F(SecureDataTest, ItemNamesCarryTokenHostAndSlot) {
    auto slot0 = record();
    auto slot1 = record(std::nullopt, 1);
    EXPECT_EQ(slot0->keychainItemServiceName(), "Tavrik ID (" + kAppToken + "-0)");
    EXPECT_EQ(slot0->keychainItemServiceAccount(), "auth.example-" + kAppToken + "-0");
    EXPECT_EQ(slot1->keychainItemServiceName(), "Tavrik ID (" + kAppToken + "-1)");

    slot0->setClientId("zero");
    slot1->setClientId("one");
    EXPECT_EQ(items().size(), 2u);
    EXPECT_EQ(slot0->clientId(), "zero");
    EXPECT_EQ(slot1->clientId(), "one");
    slot1->deleteAll();
    EXPECT_EQ(slot0->clientId(), "zero");
    EXPECT_FALSE(slot1->hasClientId());
}

TEST_F(SecureDataTest, WithoutAnItemNothingIsThereAndDeletesWriteNothing) {
    auto data = record();
    EXPECT_EQ(data->clientId(), std::nullopt);
    EXPECT_FALSE(data->hasClientId());
    EXPECT_FALSE(data->hasClientSecret());
    EXPECT_FALSE(data->hasAccessToken());
    EXPECT_FALSE(data->hasRefreshToken());
    EXPECT_EQ(data->username(), std::nullopt);
    EXPECT_EQ(data->accessTokenValidEndDateTime(), std::nullopt);
    EXPECT_EQ(data->retrieveDataDictionary(), std::nullopt);
    data->deleteClientId();
    data->deleteAccessTokenValidEndDateTime();
    data->deleteValueForKey("Anything");
    EXPECT_TRUE(items().empty());
}

TEST_F(SecureDataTest, PlainRecordRoundTrips) {
    auto data = record();
    data->setClientId("client-1");
    {
        auto outer = outerArchive();
        EXPECT_EQ(outer.decodeInt32ForKey("Version"), 1);
        EXPECT_FALSE(outer.decodeBoolForKey("Encrypted"));
        EXPECT_EQ(outer.decodeObjectForKey("DataDictionary"), base::Value(base::Dictionary{{"ClientId", "client-1"}}));
        EXPECT_FALSE(outer.containsValueForKey("EncryptedData"));
    }
    data->setClientSecret("secret");
    data->setUsername("pat");
    data->setAccessToken("access");
    data->setRefreshToken("refresh");

    auto again = record();  // nothing is cached: a second instance reads the same item
    EXPECT_EQ(again->clientId(), "client-1");
    EXPECT_EQ(again->clientSecret(), "secret");
    EXPECT_EQ(again->username(), "pat");
    EXPECT_EQ(again->accessToken(), "access");
    EXPECT_EQ(again->refreshToken(), "refresh");
    EXPECT_TRUE(again->hasAccessToken());

    again->setAccessToken(std::nullopt);
    EXPECT_FALSE(data->hasAccessToken());
    data->deleteRefreshToken();
    data->deleteUsername();
    EXPECT_EQ(again->retrieveDataDictionary(),
              (base::Dictionary{{"ClientId", "client-1"}, {"ClientSecret", "secret"}}));
}

TEST_F(SecureDataTest, EncryptedRecordRoundTripsAndHidesTheFields) {
    const base::Data key = CryptoUtility::randomDataOfLength(32);
    auto data = record(key);
    data->setClientSecret("very secret");
    data->setAccessToken("token-value");
    {
        auto outer = outerArchive();
        EXPECT_EQ(outer.decodeInt32ForKey("Version"), 1);
        EXPECT_TRUE(outer.decodeBoolForKey("Encrypted"));
        EXPECT_FALSE(outer.containsValueForKey("DataDictionary"));
        EXPECT_EQ(outer.decodeObjectForKey("IV").asData()->length(), 16u);
        EXPECT_EQ(outer.decodeObjectForKey("HMAC").asData()->length(), 32u);
        EXPECT_TRUE(outer.decodeObjectForKey("EncryptedData").isData());
    }
    const std::string raw = items().front().data.toString();
    EXPECT_EQ(raw.find("very secret"), std::string::npos);
    EXPECT_EQ(raw.find("token-value"), std::string::npos);

    auto again = record(key);
    EXPECT_EQ(again->clientSecret(), "very secret");
    EXPECT_EQ(again->accessToken(), "token-value");
    EXPECT_EQ(again->retrieveDataDictionary(),
              (base::Dictionary{{"ClientSecret", "very secret"}, {"AccessToken", "token-value"}}));
}

TEST_F(SecureDataTest, RecordUnderAnotherKeyOrNoKeyIsDeleted) {
    const base::Data key = CryptoUtility::randomDataOfLength(32);
    const struct {
        const char* label;
        std::optional<base::Data> readKey;
    } cases[] = {{"other key", CryptoUtility::randomDataOfLength(32)}, {"no key", std::nullopt}};
    for (const auto& c : cases) {
        record(key)->setClientId("client");
        ASSERT_EQ(items().size(), 1u);
        log->clear();
        auto reader = record(c.readKey);
        EXPECT_EQ(reader->clientId(), std::nullopt) << c.label;
        EXPECT_TRUE(items().empty()) << c.label;
        const auto messages = log->messages();
        ASSERT_EQ(messages.size(), 2u) << c.label;
        EXPECT_EQ(messages[0].rfind("ERROR\tException name: 'NSGenericException' reason: '", 0), 0u) << messages[0];
        EXPECT_EQ(messages[1], "INFO\tDeleted keychain item.");
        // The right key finds nothing now either.
        EXPECT_EQ(record(key)->clientId(), std::nullopt);
    }
}

TEST_F(SecureDataTest, RecordWithNoKeyNamesTheDecryptionFailure) {
    record(CryptoUtility::randomDataOfLength(32))->setClientId("client");
    log->clear();
    EXPECT_EQ(record()->clientId(), std::nullopt);
    EXPECT_EQ(log->messages().front(),
              "ERROR\tException name: 'NSGenericException' reason: 'Unable to decrypt data. May be using incorrect "
              "key.'");
}

// Rewrites the stored outer archive with one key changed.
base::Data rewritten(const base::Data& original, std::string_view key, std::optional<base::Value> value) {
    base::Unarchiver in(original);
    base::Archiver out;
    out.encodeInt32(in.decodeInt32ForKey("Version"), "Version");
    out.encodeBool(in.decodeBoolForKey("Encrypted"), "Encrypted");
    for (const char* k : {"IV", "HMAC", "EncryptedData", "DataDictionary"}) {
        if (k == key) {
            if (value) out.encodeObject(*value, k);
        } else if (in.containsValueForKey(k)) {
            out.encodeObject(in.decodeObjectForKey(k), k);
        }
    }
    return *out.finishEncoding();
}

TEST_F(SecureDataTest, DamagedEncryptedRecordsAreDeletedWithTheirReason) {
    const base::Data key = CryptoUtility::randomDataOfLength(32);
    const struct {
        const char* key;
        std::optional<base::Value> value;
        const char* reason;
    } cases[] = {
        {"IV", std::nullopt, "Missing IV for encrypted data"},
        {"EncryptedData", std::nullopt, "Missing encrypted data"},
        {"HMAC", std::nullopt, "Missing HMAC"},
        {"HMAC", base::Value(base::Data(std::vector<std::uint8_t>(32, 0))),
         "Data integrity HMAC check failed. May be using incorrect key."},
    };
    for (const auto& c : cases) {
        auto data = record(key);
        data->setClientId("client");
        const base::Data damaged = rewritten(items().front().data, c.key, c.value);
        security::KeychainChanges changes;
        changes.data = damaged;
        ASSERT_TRUE(security::Keychain::defaultKeychain().update(
            security::KeychainQuery::genericPassword(data->keychainItemServiceName(), data->keychainItemServiceAccount()),
            changes));
        log->clear();
        EXPECT_EQ(data->clientId(), std::nullopt) << c.reason;
        EXPECT_TRUE(items().empty()) << c.reason;
        EXPECT_EQ(log->messages().front(),
                  std::string("ERROR\tException name: 'NSGenericException' reason: '") + c.reason + "'");
    }
}

TEST_F(SecureDataTest, GarbageIsDeletedAndAnotherVersionIsKept) {
    auto data = record();
    ASSERT_TRUE(KeychainItem::addWithServiceName(data->keychainItemServiceName(), data->keychainItemServiceAccount(),
                                                 base::Data::fromString("not an archive")));
    EXPECT_EQ(data->clientId(), std::nullopt);
    EXPECT_TRUE(items().empty());

    base::Archiver v2;
    v2.encodeInt32(2, "Version");
    v2.encodeBool(false, "Encrypted");
    v2.encodeObject(base::Dictionary{{"ClientId", "future"}}, "DataDictionary");
    ASSERT_TRUE(KeychainItem::addWithServiceName(data->keychainItemServiceName(), data->keychainItemServiceAccount(),
                                                 *v2.finishEncoding()));
    EXPECT_EQ(data->clientId(), std::nullopt);
    EXPECT_EQ(items().size(), 1u);
    // The next write replaces it with a version 1 record holding only the written field.
    data->setUsername("pat");
    EXPECT_EQ(data->retrieveDataDictionary(), (base::Dictionary{{"Username", "pat"}}));
}

TEST_F(SecureDataTest, PlainRecordReadWithAKeyIsKeptAndEncryptedOnTheNextWrite) {
    record()->setClientId("client");
    const base::Data key = CryptoUtility::randomDataOfLength(32);
    auto keyed = record(key);
    EXPECT_EQ(keyed->clientId(), "client");
    keyed->setUsername("pat");
    EXPECT_TRUE(outerArchive().decodeBoolForKey("Encrypted"));
    EXPECT_EQ(keyed->retrieveDataDictionary(), (base::Dictionary{{"ClientId", "client"}, {"Username", "pat"}}));
}

TEST_F(SecureDataTest, ChangingTheKeyRewritesTheRecord) {
    const base::Data first = CryptoUtility::randomDataOfLength(32);
    const base::Data second = CryptoUtility::randomDataOfLength(32);
    auto data = record(first);
    data->setClientId("client");
    data->changeAesEncryptionKey(second);
    EXPECT_EQ(data->aesEncryptionKey(), second);
    EXPECT_EQ(record(second)->clientId(), "client");

    data->changeAesEncryptionKey(std::nullopt);
    {
        auto outer = outerArchive();
        EXPECT_FALSE(outer.decodeBoolForKey("Encrypted"));
        EXPECT_EQ(outer.decodeObjectForKey("DataDictionary"), base::Value(base::Dictionary{{"ClientId", "client"}}));
    }
    // A record the old key cannot read is deleted and nothing is written.
    record(first)->setClientId("client");
    auto wrong = record(second);
    wrong->changeAesEncryptionKey(std::nullopt);
    EXPECT_TRUE(items().empty());
}

TEST_F(SecureDataTest, DatesAreWholeSecondsInUtc) {
    auto data = record();
    data->setAccessTokenValidStartDateTime(base::Date(1700000000.75));
    data->setAccessTokenValidEndDateTime(base::Date(1700003600));
    data->setRefreshTokenValidStartDateTime(base::Date(0));
    data->setRefreshTokenValidEndDateTime(base::Date(1700000000.2));
    EXPECT_EQ(data->retrieveValueForKey("AccessTokenValidStartDateTime"), "2023-11-14 22:13:20");
    EXPECT_EQ(data->retrieveValueForKey("RefreshTokenValidStartDateTime"), "1970-01-01 00:00:00");
    EXPECT_EQ(data->accessTokenValidStartDateTime(), base::Date(1700000000));
    EXPECT_EQ(data->accessTokenValidEndDateTime(), base::Date(1700003600));
    EXPECT_EQ(data->refreshTokenValidStartDateTime(), base::Date(0));
    EXPECT_EQ(data->refreshTokenValidEndDateTime(), base::Date(1700000000));
    data->setAccessTokenValidEndDateTime(std::nullopt);
    data->deleteRefreshTokenValidEndDateTime();
    EXPECT_EQ(data->accessTokenValidEndDateTime(), std::nullopt);
    EXPECT_EQ(data->refreshTokenValidEndDateTime(), std::nullopt);
    // A date text the formatter cannot read answers nothing.
    data->saveValue("tomorrow", "AccessTokenValidStartDateTime");
    EXPECT_EQ(data->accessTokenValidStartDateTime(), std::nullopt);
}

TEST_F(SecureDataTest, DeleteAllLogsAlsoWithoutAnItem) {
    auto data = record();
    data->setClientId("client");
    log->clear();
    data->deleteAll();
    data->deleteAll();
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(log->messages(), (std::vector<std::string>{"INFO\tDeleted keychain item.", "INFO\tDeleted keychain item."}));
}

TEST_F(SecureDataTest, KeychainFailuresAreLoggedAndLoseNothing) {
    auto data = record();
    data->setClientId("client");
    data->setClientSecret("secret");
    const base::Dictionary stored{{"ClientId", "client"}, {"ClientSecret", "secret"}};
    const std::string notAvailable = "ERROR\tKeychain error: -25291, '" +
                                     security::Keychain::messageForStatus(security::kStatusNotAvailable) + "' in ";

    // A setter whose read fails writes nothing: writing the one field would drop the others.
    log->clear();
    store->failNextCalls(1, security::kStatusNotAvailable);
    data->setAccessToken("token");
    EXPECT_EQ(log->messages(), std::vector<std::string>{notAvailable + "Keychain::findData"});
    EXPECT_EQ(data->retrieveDataDictionary(), stored);

    // A failed write leaves the item as it was.
    log->clear();
    store->failNextCalls(1, security::kStatusNotAvailable);
    data->saveDataDictionary({{"ClientId", "other"}});
    EXPECT_EQ(log->messages(), std::vector<std::string>{notAvailable + "Keychain::findData"});
    EXPECT_EQ(data->retrieveDataDictionary(), stored);

    // A read whose lookup fails answers nothing and keeps the item.
    store->failNextCalls(1, security::kStatusNotAvailable);
    EXPECT_EQ(data->clientId(), std::nullopt);
    EXPECT_EQ(items().size(), 1u);

    // A failed deletion is an error, not "Deleted keychain item.".
    log->clear();
    store->failNextCalls(1, security::kStatusNotAvailable);
    data->deleteAll();
    EXPECT_EQ(log->messages(), std::vector<std::string>{notAvailable + "Keychain::findData"});
    EXPECT_EQ(data->retrieveDataDictionary(), stored);
}

TEST_F(SecureDataTest, WritersOfDifferentFieldsOnTwoThreadsKeepBoth) {
    constexpr int kWrites = 200;
    auto writer = [&](const char* field, const char* prefix) {
        auto data = record();  // an instance of its own, for the same item
        for (int i = 0; i < kWrites; ++i) data->saveValue(prefix + std::to_string(i), field);
    };
    std::thread a(writer, "ClientId", "a");
    std::thread b(writer, "AccessToken", "b");
    a.join();
    b.join();
    auto data = record();
    EXPECT_EQ(data->clientId(), "a" + std::to_string(kWrites - 1));
    EXPECT_EQ(data->accessToken(), "b" + std::to_string(kWrites - 1));
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(SecureDataTest, KeychainItemFindAddUpdateDelete) {
    auto missing = KeychainItem::findByServiceName("svc", "acct");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);

    KeychainItem ghost("svc", "acct", {});
    auto update = ghost.updateData(base::Data::fromString("x"));
    ASSERT_FALSE(update);
    EXPECT_EQ(update.error().domain(), AuthorizationClientErrorDomain);
    EXPECT_EQ(update.error().code(), security::kStatusItemNotFound);
    EXPECT_TRUE(ghost.deleteItem());  // a missing item counts as deleted

    auto added = KeychainItem::addWithServiceName("svc", "acct", base::Data::fromString("one"));
    ASSERT_TRUE(added);
    auto duplicate = KeychainItem::addWithServiceName("svc", "acct", base::Data::fromString("two"));
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error().code(), security::kStatusDuplicateItem);
    EXPECT_TRUE(duplicate.error().description()->ends_with("' in Keychain::add"));

    ASSERT_TRUE(added->updateData(base::Data::fromString("three")));
    EXPECT_EQ(added->data().toString(), "three");
    EXPECT_EQ((*KeychainItem::findByServiceName("svc", "acct"))->data().toString(), "three");

    store->failNextCalls(1, security::kStatusNotAvailable);
    auto failed = KeychainItem::findByServiceName("svc", "acct");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), security::kStatusNotAvailable);

    EXPECT_TRUE(KeychainItem::deleteKeychainItemWithServiceName("svc", "acct"));
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(KeychainItem::deleteKeychainItemWithServiceName("svc", "acct"));
}

}  // namespace
