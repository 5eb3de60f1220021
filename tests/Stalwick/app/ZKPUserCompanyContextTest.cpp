/*
 * Checks how data is stored per user and company: which folder is chosen, how keys get into its
 * property list, and which ids are refused. Signing in means setting an auth id and a realm on the
 * shared application context; the company context object and the static ZKPAppContext functions
 * both derive the folder from that state, so the tests mix the two and expect the same file. The
 * server environment decides whether the auth id appears in the path as it is or hashed. The last
 * tests cover contextual key strings and the forwarding of sign-in state between context objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "AppContextTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Bundle.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "config/ZKPEndpointTable.h"
#include "utilities/CryptoUtils.h"

namespace {

using apptest::makeRealm;

class UserCompanyStorageTest : public apptest::AppContextTest {
protected:
    // Both values are needed: with only one of them there is no folder, and reads and writes have
    // nowhere to go.
    void signIn(std::string authId, std::string realmId) {
        context()->setCurrentAuthId(std::move(authId));
        context()->setCurrentRealm(makeRealm(std::move(realmId), "Acme"));
    }
    static std::string applicationFolder() { return base::Paths::applicationSupport() + "/Zelkara"; }
    // The environment follows from the server URL, so production is reached by setting the URL
    // that the configuration itself lists for it. A failed ASSERT here leaves only this helper,
    // not the calling test.
    static void useProduction() {
        auto config = ZKPAppConfig::sharedInstance();
        config->setServerUrl(config->localizedURLForKey(PROD_HOST_URL));
        ASSERT_EQ(config->getServer(), ZKPServerEnvironmentProduction);
    }
    static void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Reads the file directly, past the context, so that tests see what is really on disk. An
    // unreadable file or a root that is no dictionary gives an empty dictionary, which then fails
    // the comparison of keys instead of crashing.
    static base::Dictionary fileContents(const std::string& path) {
        auto value = base::PropertyList::readFile(path);
        return value && value->isDictionary() ? *value->asDictionary() : base::Dictionary();
    }

    ZKPUserCompanyContext companyContext;
};

TEST_F(UserCompanyStorageTest, NothingBeforeSignIn) {
    EXPECT_EQ(companyContext.userCompanyDataPath(), std::nullopt);
    // Without a user and realm a read quietly gives a null value, while a write reports an error
    // code.
    EXPECT_TRUE(companyContext.readUserCompanyData("SavedWindowStates").isNull());
    auto written = companyContext.writeUserCompanyData(base::Value("x"), "SavedWindowStates");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), kZKPAppContextNoUserRealm);
    EXPECT_EQ(ZKPAppContext::supportDirectoryForCurrentUserRealm(), std::nullopt);
    EXPECT_FALSE(ZKPAppContext::writeUserAppData(base::Value("x"), "k"));

    context()->setCurrentAuthId("auth-1");
    EXPECT_EQ(companyContext.supportDirectory(), std::nullopt);  // still no realm
    context()->setCurrentRealm(makeRealm("", "Signed out"));
    EXPECT_EQ(companyContext.supportDirectory(), std::nullopt);  // an empty id names no folder
}

TEST_F(UserCompanyStorageTest, FolderRulesOfProductionAndOtherEnvironments) {
    signIn("auth-1", "123");
    // Outside production the path is made of the plain ids: auth id, then realm id.
    const std::string other = applicationFolder() + "/auth-1/123";
    EXPECT_EQ(ZKPAppContext::applicationSupportDirectory(), applicationFolder());
    EXPECT_EQ(companyContext.supportDirectory(), other);
    // Asking for the folder has also created it.
    EXPECT_TRUE(base::Files::isDirectory(other));
    EXPECT_EQ(ZKPAppContext::appDataPathForCurrentUserRealm(), other + "/appData.plist");
    EXPECT_EQ(ZKPAppContext::currentUserRealmTuple(), "auth-1/123");

    useProduction();
    // In production the hash takes the place of the auth id; SHA-1 written as hex has 40 digits.
    // The realm id stays readable.
    const std::string hashed = CryptoUtils::getSHA1Hash("auth-1");
    ASSERT_EQ(hashed.size(), 40u);
    const std::string production = applicationFolder() + "/" + hashed + "/123";
    EXPECT_EQ(companyContext.supportDirectory(), production);
    EXPECT_EQ(ZKPAppContext::supportDirectoryForCurrentUserRealm(), production);
    EXPECT_EQ(companyContext.userCompanyDataPath(), production + "/appData.plist");
    // The other environment's folder stays.
    EXPECT_TRUE(base::Files::isDirectory(other));
}

TEST_F(UserCompanyStorageTest, KeysAreWrittenReadAndRemoved) {
    signIn("auth-1", "123");
    base::Array states{base::Value("front"), base::Value("back")};
    ASSERT_TRUE(companyContext.writeUserCompanyData(base::Value(states), "SavedWindowStates"));
    // Goes through the static function but lands in the same file as the key above, as the key
    // list further down shows.
    ASSERT_TRUE(ZKPAppContext::writeUserAppData(base::Value(base::Date(1700000000)), "FeedLastUpdatedDate"));
    EXPECT_EQ(companyContext.readUserCompanyData("SavedWindowStates"), base::Value(states));
    EXPECT_EQ(ZKPAppContext::readUserAppData("FeedLastUpdatedDate"), base::Value(base::Date(1700000000)));
    EXPECT_TRUE(companyContext.readUserCompanyData("Missing").isNull());

    const std::string path = *companyContext.userCompanyDataPath();
    const std::string text = zktest::readWholeFile(path);
    // The file is written as XML text, not in the binary property list format.
    EXPECT_TRUE(text.starts_with("<?xml")) << text;

    // Writing a null value removes the key; the other keys in the file stay.
    ASSERT_TRUE(companyContext.writeUserCompanyData(base::Value(), "SavedWindowStates"));
    EXPECT_EQ(fileContents(path).keys(), std::vector<std::string>{"FeedLastUpdatedDate"});

    // What is no property-list value fails and leaves the file as it was.
    base::Array withNull{base::Value("a"), base::Value()};
    // Null means removal only at the top level. Inside an array it has no property list form, so
    // the write fails before the file is touched.
    EXPECT_FALSE(companyContext.writeUserCompanyData(base::Value(withNull), "Bad"));
    EXPECT_EQ(fileContents(path).keys(), std::vector<std::string>{"FeedLastUpdatedDate"});
}

TEST_F(UserCompanyStorageTest, ADamagedFileReadsEmptyAndIsReplaced) {
    signIn("auth-1", "123");
    const std::string path = *companyContext.userCompanyDataPath();
    // Cut off in the middle of a key, so the text does not parse.
    writeText(path, "<plist><dict><key>");
    EXPECT_TRUE(companyContext.readUserCompanyData("FirstTimeLaunchDate").isNull());
    // The write starts from an empty dictionary instead of failing, so afterwards the file holds
    // just the new key.
    ASSERT_TRUE(companyContext.writeUserCompanyData(base::Value("d"), "FirstTimeLaunchDate"));
    EXPECT_EQ(fileContents(path).keys(), std::vector<std::string>{"FirstTimeLaunchDate"});
}

TEST_F(UserCompanyStorageTest, ConcurrentWritesOfDifferentKeysAllSurvive) {
    signIn("auth-1", "123");
    constexpr int kThreads = 6;
    constexpr int kKeysEach = 15;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([this, t] {
            for (int k = 0; k < kKeysEach; ++k) {
                const std::string key = base::format("key-%d-%d", t, k);
                // The keys share one file, so adding one means keeping what the other threads have
                // put there. If two writes overlapped on the same old contents, the later one
                // would drop the other's key.
                EXPECT_TRUE(companyContext.writeUserCompanyData(base::Value(std::int64_t{k}), key));
            }
        });
    for (auto& writer : writers) writer.join();
    const base::Dictionary contents = fileContents(*companyContext.userCompanyDataPath());
    // 6 threads with 15 keys each make 90 entries; a smaller number means that an update was lost.
    EXPECT_EQ(contents.size(), static_cast<std::size_t>(kThreads * kKeysEach));
    EXPECT_EQ(contents.get("key-5-14"), base::Value(std::int64_t{14}));
}

TEST_F(UserCompanyStorageTest, IdsThatWouldLeaveTheirFolderAreRefused) {
    struct Case {
        std::string authId;
        std::string realmId;
    };
    // The first six cases have a bad realm id, the last two a bad auth id. "x..y" has no separator
    // and would stay in its folder, yet it is refused as well: two dots in a row are enough.
    const Case cases[] = {
        {"auth-1", "../x"}, {"auth-1", ".."},   {"auth-1", "."}, {"auth-1", "a/b"},
        {"auth-1", "/abs"}, {"auth-1", "x..y"}, {"../x", "123"}, {"a/b", "123"},
    };
    zktest::LogCapture log;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.authId + " " + k.realmId);
        signIn(k.authId, k.realmId);
        EXPECT_EQ(companyContext.supportDirectory(), std::nullopt);
        auto written = companyContext.writeUserCompanyData(base::Value("v"), "k");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code(), kZKPAppContextUnsafeName);
        // The read does not report the refusal; it looks the same as a missing key.
        EXPECT_TRUE(ZKPAppContext::readUserAppData("k").isNull());
    }
    // Ids with a NUL cannot even be persisted; the folder rule refuses them too.
    for (const auto& [authId, realmId] : {std::pair{std::string("a\0b", 3), std::string("123")},
                                          std::pair{std::string("auth-1"), std::string("1\0/", 3)}}) {
        // The explicit lengths above keep the NUL inside the strings, where a plain literal would
        // end at it. The ids are passed in directly, without signing in.
        auto folder = ZKPAppContext::supportDirectoryForAuthIdRealmId(authId, realmId);
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.error().code(), kZKPAppContextUnsafeName);
    }
    EXPECT_NE(log.text().find("Refused a user or company id that cannot name a folder"), std::string::npos);
    // Nothing was made beside or above the user folders.
    EXPECT_FALSE(base::Files::exists(applicationFolder() + "/x"));
    // Where "../x" would have led: as a realm id below auth-1 to "x" in the application folder, as
    // an auth id one level higher, to this path.
    EXPECT_FALSE(base::Files::exists(base::Paths::applicationSupport() + "/x"));
    // Realm id "a/b" would have left a folder "a" here.
    EXPECT_FALSE(base::Files::exists(applicationFolder() + "/auth-1/a"));

    // In production the auth id is only hashed, never used as a name.
    useProduction();
    // The same auth id was refused above; hashed, it holds no dots or slashes and makes a valid
    // name. The realm id is still used as it is.
    signIn("../x", "123");
    EXPECT_EQ(companyContext.supportDirectory(),
              applicationFolder() + "/" + CryptoUtils::getSHA1Hash("../x") + "/123");
}

TEST_F(UserCompanyStorageTest, FolderCreationFailuresAreLogged) {
    signIn("auth-1", "123");
    zktest::LogCapture log;
    std::filesystem::create_directories(applicationFolder());
    // A plain file occupies the name that the user's folder needs, so the realm folder below it
    // cannot be created.
    writeText(applicationFolder() + "/auth-1", "file");
    EXPECT_EQ(companyContext.supportDirectory(), std::nullopt);
    EXPECT_FALSE(companyContext.writeUserCompanyData(base::Value("v"), "k"));
    EXPECT_NE(
        log.text().find("Unable to create application support realm directory within " + applicationFolder()),
        std::string::npos);

    std::filesystem::remove_all(applicationFolder());
    // The same obstacle one level up: now the application folder itself cannot be created, and a
    // different message is logged.
    writeText(applicationFolder(), "file");
    EXPECT_EQ(ZKPAppContext::applicationSupportDirectory(), std::nullopt);
    EXPECT_NE(log.text().find("Unable to create application support directory " + applicationFolder()),
              std::string::npos);
}

TEST_F(UserCompanyStorageTest, ContextualKeys) {
    const auto bundleId = base::Bundle::main()->bundleIdentifier();
    ASSERT_TRUE(bundleId);
    // The flags ask for bundle id, realm id and auth id, in that order; a part that was not asked
    // for is written as NONE.
    EXPECT_EQ(ZKPAppContext::generateContextualKey("k", false, false, false), "NONE:NONE:NONE:k");
    // A part that was asked for but has no value gives no key at all. Writing NONE instead would
    // make it equal to a key that never asked for the realm.
    EXPECT_EQ(ZKPAppContext::generateContextualKey("k", false, true, false), std::nullopt);  // no realm id
    signIn("auth-1", "123");
    EXPECT_EQ(ZKPAppContext::generateContextualKey("k", true, true, true), *bundleId + ":123:auth-1:k");
    EXPECT_EQ(ZKPAppContext::generateContextualKey("k", false, true, false), "NONE:123:NONE:k");
    EXPECT_EQ(ZKPAppContext::generateContextualKeyForAppBundleId("k", "b", "", "a"), std::nullopt);
    // An empty key is refused just like the empty realm id above.
    EXPECT_EQ(ZKPAppContext::generateContextualKeyForAppBundleId("", "b", "r", "a"), std::nullopt);
}

TEST_F(UserCompanyStorageTest, ContextsForwardToTheApplicationContext) {
    auto controller = std::make_shared<base::Object>();
    ZKPUserCompanyContext first(controller);
    ZKPUserCompanyContext second;
    EXPECT_EQ(first.controller(), controller);
    controller.reset();
    // The context does not keep its controller alive; whoever creates the controller has to hold
    // it.
    EXPECT_EQ(first.controller(), nullptr);  // weak

    // Before sign-in both parts are missing and are printed as "(null)" rather than making the
    // result empty.
    EXPECT_EQ(first.stringId(), "(null)/(null)");
    first.setCurrentAuthId("auth-1");
    first.setCurrentRealm(makeRealm("123", "Acme"));
    first.setCurrentUserName("pat");
    first.setLoginStatus(1);
    first.setIsDataInConflict(true);
    // Values set through one context show up in the application context and in the second object,
    // since the sign-in state is shared and not kept per context.
    EXPECT_EQ(context()->currentAuthId(), "auth-1");
    EXPECT_EQ(second.currentUserName(), "pat");
    EXPECT_EQ(second.loginStatus(), 1);
    EXPECT_TRUE(second.isDataInConflict());
    EXPECT_EQ(second.stringId(), "auth-1/123");
    EXPECT_EQ(ZKPUserCompanyContext::stringIdForAuthId("a", "r"), "a/r");
    EXPECT_EQ(first.supportDirectory(), second.supportDirectory());
    EXPECT_EQ(second.realmOfferingHash(), context()->realmOfferingHash());
    EXPECT_EQ(
        second.description(),
        base::format("<#ZKPUserCompanyContext %p; username=pat; authID=auth-1; loginStatus=1; realm: %@>",
                     static_cast<const void*>(&second), context()->currentRealm()));
}

}  // namespace
