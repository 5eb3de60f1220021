/*
 * Covers a file cache for account registers: where the files lie, how long registers are cut, when
 * a cached one counts as stale, and how a download turns into a data file. Each register is a
 * property list named after data type and account id, in a folder made from the SHA-1 of the user
 * name and the realm id, so the fixture sets user and realm before it fetches the accessor.
 * Keychain store, app context and accessor registry are shared by the whole process, which is why
 * they are reset around each test. The last tests cover the accessor look-up and the purge of the
 * cache folder.
 */
#include "data_provider/data_accessor/ZKPUnschematizedRegisterDataAccessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "model/accounting/ZKPAccount.h"
#include "oauth/OAuthRealmInfo.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "utilities/CryptoUtils.h"
#include "utilities/KeychainTextStore.h"
#include "utilities/ZKPKeychainUtils.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Register = ZKPUnschematizedRegisterDataAccessor;

class ZKPUnschematizedRegisterDataAccessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Goes first, so that keychain access by anything set up below already meets the in-memory
        // store.
        security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
        ZKPAppContext::cleanup();
        auto context = ZKPAppContext::sharedInstance();
        context->setCurrentUserName("someone@example.com");
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId("42");
        context->setCurrentRealm(realm);
        // The registry hands out one instance until it is cleaned, so without this call a test
        // could get the accessor of the test before it.
        ZKPUnschematizedDataAccessor::cleanUpAccessors();
        accessor = ZKPUnschematizedDataAccessor::accessor<Register>();
        ASSERT_TRUE(accessor);
    }
    // Undoes the set-up in reverse order: accessors, then the context, then the keychain store.
    void TearDown() override {
        ZKPUnschematizedDataAccessor::cleanUpAccessors();
        ZKPAppContext::cleanup();
        security::Keychain::setDefaultStore(nullptr);
    }

    // Builds a parsed register of two elements. The key Extra and the second element are ballast
    // that shows what trimming drops. Balances count down from 100, so three lines hold 100, 99
    // and 98, and the first of them is the one the staleness check compares.
    static base::Array registerOf(std::size_t lines, const char* account = "7") {
        base::Array registerLines;
        for (std::size_t i = 0; i < lines; ++i)
            registerLines.push_back(base::Value(base::Dictionary{{"Balance", base::Value(std::to_string(100 - i))}}));
        return base::Array{
            base::Value(base::Dictionary{{"RegisterDocInfo", base::Value(base::Dictionary{{"AccountId", base::Value(account)}})},
                                         {"RegisterLine", base::Value(std::move(registerLines))},
                                         {"Extra", base::Value("kept")}}),
            base::Value("second element")};
    }
    // Puts the expected path together by hand instead of asking the accessor, so a change of the
    // folder layout makes the path test fail. The 42 is the realm id from SetUp.
    std::string folder() const {
        return base::Paths::applicationCaches() + "/accCache/" +
               CryptoUtils::getSHA1Hash("someone@example.com") + "/42";
    }
    // Moves the file's modification time into the past, since staleness is judged by it. The time
    // is converted because last_write_time takes the file clock, not the system clock. Fractions
    // of a second are cut off.
    static void age(const std::string& path, double seconds) {
        const auto when = std::chrono::system_clock::now() - std::chrono::seconds(static_cast<long>(seconds));
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
    }
    // A null balance or an empty updatedAgo leaves that field unset, so a test can tell "unknown"
    // from zero. updatedAgo counts seconds back from now: 60 means updated a minute ago.
    static std::shared_ptr<ZKPAccount> account(const char* balance, std::optional<double> updatedAgo) {
        auto a = std::make_shared<ZKPAccount>();
        a->setInternalId("7");
        if (balance) a->setCurrentBalanceWithSubAccts(base::Decimal::fromString(balance));
        if (updatedAgo) a->setLastUpdateTime(base::Clock::now().addingTimeInterval(-*updatedAgo));
        return a;
    }

    std::shared_ptr<Register> accessor;
};

TEST_F(ZKPUnschematizedRegisterDataAccessorTest, FilesLiveInTheCompanysFolder) {
    EXPECT_EQ(Register::dataFilePathForDataType("register", "7"), folder() + "/register7");
    EXPECT_EQ(Register::downloadFilePathForDataType("register", "7"), folder() + "/downloadregister7");
    // This test writes no file itself; the folder has to exist once a path has been handed out.
    EXPECT_TRUE(base::Files::isDirectory(folder()));
    // Each pair lacks a part, has an empty one, or has an id with a path separator in it.
    // "../../x" would climb out of the folder and "a/b" would point into a subfolder; all of them
    // answer no path.
    const std::pair<std::optional<std::string>, std::optional<std::string>> missing[] = {
        {std::nullopt, "7"}, {"register", std::nullopt}, {"", "7"}, {"register", ""}, {"register", "../../x"},
        {"register", "a/b"}};
    for (const auto& [type, id] : missing) EXPECT_EQ(Register::dataFilePathForDataType(type, id), std::nullopt);
    // No signed-in user: the SHA-1 of the empty string.
    ZKPAppContext::sharedInstance()->setCurrentUserName(std::nullopt);
    EXPECT_EQ(*Register::dataCacheDirectory(),
              base::Paths::applicationCaches() + "/accCache/da39a3ee5e6b4b0d3255bfef95601890afd80709/42");
}

TEST_F(ZKPUnschematizedRegisterDataAccessorTest, RegistersAreCappedAt5000Lines) {
    // 5000 is the longest register stored as it came, and 5001 is the shortest that gets trimmed.
    struct Case {
        std::size_t lines;
        bool whole;
    } cases[] = {{5000, true}, {5001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const base::Array parsed = registerOf(c.lines);
        accessor->updateLocalData(parsed);
        auto written = base::PropertyList::readFile(folder() + "/register7");
        ASSERT_TRUE(written);
        if (c.whole) {
            // At the limit the file equals the whole parsed array, with Extra and the second
            // element.
            EXPECT_EQ(*written, base::Value(parsed));
        } else {
            const base::Array* array = written->asArray();
            ASSERT_TRUE(array && array->size() == 1);
            const base::Dictionary* first = array->front().asDictionary();
            ASSERT_TRUE(first);
            // The two keys are RegisterDocInfo and RegisterLine. A trimmed register loses Extra,
            // the second array element and the lines past 5000.
            EXPECT_EQ(first->size(), 2u);
            EXPECT_EQ(first->find("RegisterLine")->asArray()->size(), 5000u);
            EXPECT_TRUE(first->find("RegisterDocInfo"));
        }
    }
    // A hostile account id writes nothing outside the folder; a register without an id writes nothing.
    accessor->updateLocalData(registerOf(1, "../escaped"));
    EXPECT_FALSE(base::Files::exists(base::Paths::applicationCaches() + "/accCache/" +
                                     CryptoUtils::getSHA1Hash("someone@example.com") + "/registerescaped"));
    // What a property list cannot hold fails and keeps the previous file.
    auto bad = registerOf(0);
    base::Dictionary first = *bad[0].asDictionary();
    // A default base::Value is null, and property lists have no type for that.
    first.set("RegisterLine", base::Value(base::Array{base::Value()}));
    accessor->updateLocalData(base::Array{base::Value(first)});
    auto kept = base::PropertyList::readFile(folder() + "/register7");
    ASSERT_TRUE(kept);
    // The last good write was the trimmed register of 5001 lines, whose file holds one element.
    EXPECT_EQ(kept->asArray()->size(), 1u);
}

// Past 12 hours (43200 s) a register is stale whatever its balance. Before that it is stale only
// if the balance differs and the account was updated after the file was written. With a file 39600
// s old, an update 60 s ago is later and gives stale, while one 40000 s ago is earlier and does
// not. An account without an update time cannot show that it is newer, so it gives not stale.
// "100.00" matches "100" because the balances are compared as numbers.
TEST_F(ZKPUnschematizedRegisterDataAccessorTest, StalenessByAgeAndBalance) {
    accessor->updateLocalData(registerOf(3));  // first balance 100
    const std::string path = folder() + "/register7";
    struct Case {
        const char* what;
        double fileAge;
        const char* balance;
        std::optional<double> updatedAgo;
        bool stale;
    } cases[] = {
        {"12 h and 1 s old, balance matches", 43201, "100", 0, true},
        {"11 h old, balance matches", 39600, "100.00", 0, false},
        {"11 h old, balance differs, account updated later", 39600, "5", 60, true},
        {"11 h old, balance differs, account updated earlier", 39600, "5", 40000, false},
        {"11 h old, balance differs, no update time", 39600, "5", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        age(path, c.fileAge);
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails.
        bool stale = !c.stale;
        auto lines = accessor->dataForAccount(*account(c.balance, c.updatedAgo), stale);
        // A stale register still returns its lines; the flag is only advice to the caller.
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->size(), 3u);
        EXPECT_EQ(stale, c.stale);
    }
    bool stale = true;
    auto noId = std::make_shared<ZKPAccount>();
    // An account without an id has no file to look for: the answer is no list, and the flag is set
    // to false.
    EXPECT_EQ(accessor->dataForAccount(*noId, stale), std::nullopt);
    EXPECT_FALSE(stale);
}

TEST_F(ZKPUnschematizedRegisterDataAccessorTest, AnEmptyRegisterFileAnswersAnEmptyList) {
    const std::string path = *Register::dataFilePathForDataType("register", "7");
    // Written directly, because updateLocalData takes the account id from the register itself and
    // an empty array has none.
    ASSERT_TRUE(base::PropertyList::writeFile(path, base::Value(base::Array{}), base::PropertyList::Format::XML));
    // A register without lines counts as balance zero. 12.5 therefore differs, and the account,
    // updated just now, is newer than the 60 s old file, which gives stale. An unset balance is
    // not compared. 43300 s is past the 12 hours, so a matching balance does not help.
    struct Case {
        const char* what;
        double fileAge;
        const char* balance;
        bool stale;
    } cases[] = {
        {"fresh, zero balance", 60, "0", false},
        {"fresh, no balance", 60, nullptr, false},
        {"fresh, balance differs from the file's zero", 60, "12.5", true},
        {"old", 43300, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        age(path, c.fileAge);
        bool stale = !c.stale;
        auto lines = accessor->dataForAccount(*account(c.balance, 0), stale);
        ASSERT_TRUE(lines);
        EXPECT_TRUE(lines->empty());
        EXPECT_EQ(stale, c.stale);
    }
    // A file of no bytes is not a property list, so the answer is no list, unlike the empty list
    // for an empty array.
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data()));
    bool stale = false;
    EXPECT_EQ(accessor->dataForAccount(*account("0", 0), stale), std::nullopt);
}

TEST_F(ZKPUnschematizedRegisterDataAccessorTest, ADownloadedRegisterBecomesTheDataFile) {
    const std::string download = *Register::downloadFilePathForDataType("register", "7");
    // The download is JSON with the register array under RegisterEntries; the data file holds a
    // property list.
    ASSERT_TRUE(base::Files::writeAtomically(
        download, base::Data::fromString(R"({"RegisterEntries":[{"RegisterDocInfo":{"AccountId":"7"},)"
                                         R"("RegisterLine":[{"Balance":"10.50"}]}]})")));
    accessor->parseAndCacheDownloadedDataOfType("register", "7");
    // Parsing leaves no tree behind in the accessor; the lines below come from the data file.
    EXPECT_FALSE(accessor->rootArray());
    // The download survives the parsing and goes only with the explicit delete at the end.
    EXPECT_TRUE(base::Files::exists(download));
    bool stale = true;
    // "10.50" in the file equals 10.5. A mismatch would show as stale here, since the account was
    // updated just now.
    auto lines = accessor->dataForAccount(*account("10.5", 0), stale);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_FALSE(stale);
    Register::deleteDownloadCacheForDataType("register", "7");
    EXPECT_FALSE(base::Files::exists(download));
}

TEST_F(ZKPUnschematizedRegisterDataAccessorTest, AccessorsByDataType) {
    EXPECT_EQ(ZKPUnschematizedDataAccessor::accessorForDataType(std::string(ZKP_V3_UNSCHEMATIZED_REGISTER_DATA)),
              accessor);
    long lookups = 0;
    // An unset type and a type without an accessor of this kind both answer null. The unset one is
    // logged as "(null)".
    for (const std::optional<std::string>& type : {std::optional<std::string>(), std::optional<std::string>("Invoice")}) {
        std::shared_ptr<ZKPUnschematizedDataAccessor> found;
        std::string text;
        {
            zktest::LogCapture log;
            found = ZKPUnschematizedDataAccessor::accessorForDataType(type);
            // Copied out while the capture still exists, because the checks come after its scope
            // ends.
            text = log.text();
        }
        EXPECT_EQ(found, nullptr);
        const std::string line = "Couldn't find accessor for data type: " + type.value_or("(null)");
        EXPECT_NE(text.find(line), std::string::npos) << text;
        // One line per failed look-up (the log file grows over the test).
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ++lookups) << text;
    }
    // The name of a model class is not the name of an accessor, so it answers null.
    EXPECT_EQ(ZKPUnschematizedDataAccessor::accessorNamed("ZKPAccount"), nullptr);
    ZKPUnschematizedDataAccessor::cleanUpAccessors();
    auto fresh = ZKPUnschematizedDataAccessor::accessor<Register>();
    // The fixture still holds the old accessor, so its address cannot be used again and the two
    // pointers must differ.
    EXPECT_NE(fresh, accessor);
    EXPECT_EQ(ZKPUnschematizedDataAccessor::accessor<Register>(), fresh);
}

TEST_F(ZKPUnschematizedRegisterDataAccessorTest, ThePurgeMarksItselfDoneWithoutMovingOtherCallersKeychainService) {
    ZKPKeychainUtils::setServiceName("Zelkara");
    // Stored under the other caller's service name, to see further down whether the purge moved
    // it.
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("token", "secret", true));
    accessor->updateLocalData(registerOf(1));
    ASSERT_TRUE(base::Files::exists(folder() + "/register7"));
    // A folder of that name in the user's shared Caches folder is not the client's to remove.
    ASSERT_TRUE(base::Files::createDirectory(ZKPUtilities::getCachesPath() + "/accCache"));
    const std::string shared = ZKPUtilities::getCachesPath() + "/accCache/other";
    ASSERT_TRUE(base::Files::writeAtomically(shared, base::Data::fromString("theirs")));

    // Removes the cache folder of the application and records that under the service "KeyChain",
    // without changing the service name set above.
    ZKPUnschematizedDataAccessor::deleteCaches();
    EXPECT_FALSE(base::Files::exists(base::Paths::applicationCaches() + "/accCache"));
    EXPECT_EQ(base::Files::readFile(shared).value_or(base::Data()), base::Data::fromString("theirs"));
    // This store has a service name of its own, so the marker can be read without touching the
    // shared one.
    KeychainTextStore legacy;
    legacy.setServiceName("KeyChain");
    EXPECT_EQ(legacy.getPasswordForKey("DeletedCaches").value_or(std::nullopt), "YES");
    // Later calls of the other caller still reach its own service.
    EXPECT_EQ(ZKPKeychainUtils::getPasswordForKey("token").value_or(std::nullopt), "secret");
    // The marker must not turn up under the other caller's service. The inner nullopt means no
    // entry; value_or turns a failed read into the same.
    EXPECT_EQ(ZKPKeychainUtils::getPasswordForKey("DeletedCaches").value_or(std::nullopt), std::nullopt);
    // The service name is shared state that TearDown does not reset, so the test puts it back
    // itself.
    ZKPKeychainUtils::setServiceName(std::nullopt);
}

}  // namespace
