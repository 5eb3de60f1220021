/*
 * Checks how the realm manager keeps a signed-in user's companies in memory, in a companies file
 * and in an archive that a new instance loads. A fetched user goes through realmsListFetched,
 * which stores it and posts a list notification, while an authorization reply goes through
 * entitlementAuthorizationReceived, which merges a company and publishes its entitlements. Tests
 * call cleanup() and then store() to act out a restart, leaving just what is on disk. Others cover
 * rejected users, failed writes, sign-out, concurrent access and queries across companies.
 */
#include "oauth/ZKPRealmManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Data.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/ZKPRealmService.h"
#include "utilities/ZKPUtilities.h"

namespace {

std::shared_ptr<OAuthMobileApp> app(std::string name, bool sync = false, bool sample = false) {
    auto made = std::make_shared<OAuthMobileApp>();
    made->setName(std::move(name));
    made->setIsSyncEnabled(sync);
    made->setIsSampleFile(sample);
    return made;
}

// An empty app list skips replaceApps, so the realm keeps the app state it was constructed with.
std::shared_ptr<OAuthRealmInfo> realm(std::string id, std::string name, OAuthRealmInfo::Apps apps = {}) {
    auto made = std::make_shared<OAuthRealmInfo>();
    made->setId(std::move(id));
    made->setName(std::move(name));
    if (!apps.empty()) made->replaceApps(std::move(apps));
    return made;
}

// The ticket and auth id are fixed because the description test searches for both strings.
std::shared_ptr<OAuthZKWUser> user(OAuthZKWUser::Realms realms) {
    auto made = std::make_shared<OAuthZKWUser>();
    made->setLoginName("user@example.com");
    made->setTicket("secret-ticket");
    made->setAuthId("agent-1");
    made->setRealms(std::move(realms));
    return made;
}

std::shared_ptr<OAuthEntitlement> entitlement(std::string name, std::string value) {
    auto made = std::make_shared<OAuthEntitlement>();
    made->setName(std::move(name));
    made->setValue(std::move(value));
    return made;
}

class RealmManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZKPRealmManager::cleanup();
        ZKPAppContext::cleanup();
    }
    void TearDown() override {
        ZKPRealmManager::cleanup();
        ZKPAppContext::cleanup();
    }
    // Looks the shared instance up on each call, so the first use after cleanup() gets a new
    // manager instead of a stale pointer.
    static std::shared_ptr<ZKPRealmManager> store() { return ZKPRealmManager::sharedInstance(); }
    // A missing file reads as an empty string, so a search in it fails normally instead of
    // dereferencing an empty optional.
    static std::string realmsFile() {
        auto data = store()->readRealmsListData();
        return data ? data->toString() : std::string();
    }
    // Counts a notification while the counter lives.
    struct Counter {
        // The callback captures this, so a counter must stay where it was built. Members are
        // destroyed in reverse order, which releases the token before the count it updates.
        explicit Counter(std::string_view name)
            : token(base::NotificationCenter::defaultCenter().addObserver(name, nullptr,
                                                                          [this](const base::Notification&) { ++count; })) {}
        std::atomic<int> count{0};
        base::ObserverToken token;
    };
};

TEST_F(RealmManagerTest, AFreshStoreHoldsAnEmptyUserAndAsksForARefresh) {
    // A fresh manager holds a user object whose realm list is absent, not empty. That differs from
    // the state after sign-out, where the user pointer itself is null.
    EXPECT_TRUE(store()->needsRealmRefresh());
    ASSERT_TRUE(store()->zkwUser());
    EXPECT_EQ(store()->zkwUser()->realms(), std::nullopt);
    EXPECT_TRUE(store()->getAllRealms().empty());
    EXPECT_EQ(store()->getRealmWithId(std::string("1")), nullptr);
    EXPECT_EQ(store()->readRealmsListData(), std::nullopt);
}

TEST_F(RealmManagerTest, DescriptionsLeaveTheTicketOut) {
    auto held = user({realm("1", "One")});
    store()->realmsListFetched(held);
    // Looking for the auth id as well keeps an empty description from passing.
    for (const std::string& text : {held->description(), store()->description()}) {
        EXPECT_EQ(text.find("secret-ticket"), std::string::npos) << text;
        EXPECT_NE(text.find("agent-1"), std::string::npos) << text;
    }
}

TEST_F(RealmManagerTest, UsersWithoutCompaniesAreIgnored) {
    Counter updated(ZKPN_REALMS_LIST_UPDATED);
    // Three ways of having no companies: a null user, an empty list and a list that was never set.
    // None of them may notify, write the file or settle the refresh flag.
    store()->realmsListFetched(nullptr);
    store()->realmsListFetched(user({}));
    store()->realmsListFetched(std::make_shared<OAuthZKWUser>());
    EXPECT_EQ(updated.count, 0);
    EXPECT_TRUE(store()->needsRealmRefresh());
    EXPECT_EQ(store()->readRealmsListData(), std::nullopt);
}

TEST_F(RealmManagerTest, StoringTheHeldUserAgainOnlyRewritesTheFile) {
    Counter updated(ZKPN_REALMS_LIST_UPDATED);
    auto held = user({realm("1", "One")});
    store()->realmsListFetched(held);
    EXPECT_EQ(updated.count, 1);
    // The held object is changed in place and passed again, so the manager receives the same
    // pointer. The file gains company 2 but the notification count stays at 1: callers that edit
    // the held user should not expect a second notification.
    held->setRealms(OAuthZKWUser::Realms{realm("1", "One"), realm("2", "Two")});
    store()->realmsListFetched(held);
    EXPECT_EQ(updated.count, 1);
    EXPECT_NE(realmsFile().find("<CompanyId>2</CompanyId>"), std::string::npos);
}

TEST_F(RealmManagerTest, AFailedWriteOfTheCompaniesFileChangesNothing) {
    auto held = user({realm("1", "One")});
    store()->realmsListFetched(held);
    const auto path = ZKPRealmManager::getRealmsListFileName();
    ASSERT_TRUE(path);
    ASSERT_TRUE(base::Files::remove(*path));
    // Creating the nested folder turns the file's own path into a directory, so writing a file
    // there fails. Removing the file first is needed, since a folder cannot take the place of an
    // existing file.
    ASSERT_TRUE(base::Files::createDirectory(*path + "/blocker"));  // a folder where the file goes

    Counter updated(ZKPN_REALMS_LIST_UPDATED);
    // Dropping the instance makes the next one load company 1 from the archive, so the failing
    // store starts from persisted state and still wants a refresh.
    ZKPRealmManager::cleanup();
    auto fresh = store();
    auto before = fresh->zkwUser();
    fresh->realmsListFetched(user({realm("2", "Two")}));
    EXPECT_EQ(updated.count, 0);
    // Compares pointers: the user from before the failed store must still be the very one held,
    // not an equal copy.
    EXPECT_EQ(fresh->zkwUser(), before);
    EXPECT_TRUE(fresh->needsRealmRefresh());
    // A second restart shows that the failed store did not touch the archive either; a manager
    // that archived before writing the companies file would now return company 2.
    ZKPRealmManager::cleanup();
    ASSERT_EQ(store()->getAllRealms().size(), 1u);  // the archive still holds the first user
    EXPECT_EQ(store()->getAllRealms()[0]->id(), "1");
}

TEST_F(RealmManagerTest, SignOutRemovesTheArchiveAndDropsTheUser) {
    store()->realmsListFetched(user({realm("1", "One")}));
    const auto archive = ZKPRealmManager::getArchiveFileName();
    ASSERT_TRUE(archive && base::Files::exists(*archive));
    // Sign-out takes two steps, one for the archive on disk and one for the user in memory.
    // Skipping the first would bring the companies back on the next start.
    store()->deleteArchivedUser();
    store()->deleteCurrentUser();
    EXPECT_FALSE(base::Files::exists(*archive));
    EXPECT_EQ(store()->zkwUser(), nullptr);
    EXPECT_TRUE(store()->getAllRealms().empty());
    store()->deleteArchivedUser();  // nothing left to remove
    // The new instance finds no archive, so the empty list now comes from disk and not from the
    // dropped user.
    ZKPRealmManager::cleanup();
    EXPECT_TRUE(store()->getAllRealms().empty());
}

TEST_F(RealmManagerTest, ADamagedArchiveReadsAsAnEmptyUser) {
    const auto archive = ZKPRealmManager::getArchiveFileName();
    ASSERT_TRUE(archive);
    // The text starts like a binary property list but holds no valid one, so the archive exists
    // and fails in decoding. The result must be a usable empty user, not a null pointer.
    ASSERT_TRUE(base::Files::writeAtomically(*archive, base::Data::fromString("bplist00 not really")));
    ASSERT_TRUE(store()->zkwUser());
    EXPECT_TRUE(store()->getAllRealms().empty());
}

TEST_F(RealmManagerTest, EntitlementsOfTheFirstCompanyReachTheApplicationContext) {
    store()->realmsListFetched(user({realm("1", "One"), realm("2", "Two")}));
    // Two leftovers are planted: one under the entitlement prefix, which the update must remove,
    // and one outside it, which must survive. Together they bound what gets cleared.
    ZKPUtilities::addPersistentDataWithKey("ZKP_ENTITLEMENT_stale", base::Value("x"));
    ZKPUtilities::addPersistentDataWithKey("ZKP_KEY_OTHER", base::Value("kept"));
    Counter entitlements(ZKPN_ENTITLEMENTS_UPDATED);
    Counter updated(ZKPN_REALMS_LIST_UPDATED);

    // The entitlements sit on the second app of the reply's first company, so finding them cannot
    // rest on the app's position.
    auto zkw = app("zkw");
    zkw->setEntitlements(OAuthMobileApp::Entitlements{entitlement("role", "Tavrik.zkw.roles.companyadmin"),
                                                      entitlement("TessalyPayrollEnabled", "true")});
    auto renamed = realm("2", "Two Renamed", {app("other"), zkw});
    auto reply = std::make_shared<OAuthAuthorization>();
    // Company 2 is held and is replaced, while company 3 is not held and must not be added. The
    // list therefore stays at two: 1 and the renamed 2.
    reply->setRealms(OAuthAuthorization::Realms{renamed, realm("3", "Three")});
    store()->entitlementAuthorizationReceived(reply);

    auto context = ZKPAppContext::sharedInstance();
    EXPECT_TRUE(context->hasCompanyAdminRoleEntitlement());
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_ENTITLEMENT_role"), "Tavrik.zkw.roles.companyadmin");
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_ENTITLEMENT_TessalyPayrollEnabled"), "true");
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_ENTITLEMENT_stale"), std::nullopt);
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_KEY_OTHER"), "kept");
    EXPECT_EQ(entitlements.count, 1);
    // Merging a company rewrites the file but posts no list notification; listeners hear about it
    // through the entitlements notification.
    EXPECT_EQ(updated.count, 0);
    // The reply's company took the place of the held one with its id; the file follows.
    EXPECT_EQ(store()->getRealmWithId(std::string("2")), renamed);
    EXPECT_EQ(store()->getAllRealms().size(), 2u);
    EXPECT_NE(realmsFile().find("<CompanyName>Two Renamed</CompanyName>"), std::string::npos);

    // A reply without companies clears the entitlements and posts nothing.
    store()->entitlementAuthorizationReceived(std::make_shared<OAuthAuthorization>());
    EXPECT_FALSE(context->hasCompanyAdminRoleEntitlement());
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_ENTITLEMENT_TessalyPayrollEnabled"), std::nullopt);
    EXPECT_EQ(entitlements.count, 1);
}

TEST_F(RealmManagerTest, EntitlementsForACompanyNotHeldLeaveTheListAlone) {
    store()->realmsListFetched(user({realm("1", "One")}));
    // The file's text is captured beforehand, so the last check catches a change in its content as
    // well as an added company.
    const std::string before = realmsFile();
    auto reply = std::make_shared<OAuthAuthorization>();
    reply->setRealms(OAuthAuthorization::Realms{realm("9", "Nine", {app("zkp")})});
    store()->entitlementAuthorizationReceived(reply);
    EXPECT_EQ(store()->getAllRealms()[0]->name(), "One");
    EXPECT_EQ(realmsFile(), before);
}

// The companies call stores on its callback queue while the main thread reads.
TEST_F(RealmManagerTest, StoringOffTheMainThreadWhileTheMainThreadReads) {
    // The instance is fetched once and shared by both threads, so the test exercises locking
    // inside the manager and not the creation of the singleton.
    auto manager = store();
    std::atomic<bool> done{false};
    std::atomic<bool> firstStored{false};
    std::atomic<bool> firstRead{false};
    std::thread writer([&] {
        for (int i = 0; i < 60; ++i) {
            // Each round first replaces the whole user, which sets company b's name back to "B",
            // then merges a reply that renames it. Readers may see either name, but must not see a
            // half-built list.
            manager->realmsListFetched(user({realm("a" + std::to_string(i), "A"), realm("b", "B")}));
            auto reply = std::make_shared<OAuthAuthorization>();
            reply->setRealms(OAuthAuthorization::Realms{realm("b", "B" + std::to_string(i), {app("zkw")})});
            manager->entitlementAuthorizationReceived(reply);
            if (i == 0) {
                // The rest of the stores overlap the reads, whichever thread the scheduler runs first.
                firstStored = true;
                while (!firstRead) std::this_thread::yield();
            }
        }
        done = true;
    });
    while (!firstStored) std::this_thread::yield();
    // The sum gives the loop a visible result and touches the returned strings and lists, so a
    // reader holding freed data would be likely to show up, above all under a sanitizer.
    std::size_t reads = 0;
    do {
        for (const auto& company : manager->getAllRealms()) reads += company->name()->size();
        if (auto found = manager->getRealmWithId(std::string("b"))) reads += found->name()->size();
        if (auto held = manager->zkwUser()) reads += held->realmList().size();
        reads += manager->hasSampleData() ? 1 : 0;
        firstRead = true;
    } while (!done);
    // Joining before the final checks makes the last round's result certain: i ends at 59, leaving
    // companies a59 and b, the latter named "B59".
    writer.join();
    EXPECT_GT(reads, 0u);
    ASSERT_EQ(manager->getAllRealms().size(), 2u);
    EXPECT_EQ(manager->getAllRealms()[0]->id(), "a59");
    EXPECT_EQ(manager->getRealmWithId(std::string("b"))->name(), "B59");
    EXPECT_FALSE(manager->needsRealmRefresh());
}

TEST_F(RealmManagerTest, AccountingAppQueriesAcrossCompanies) {
    // The three apps separate the flags: demo is a sample without sync, desktop is neither, and
    // synced has sync on. Two of them share the name zkp, so name lookups meet both sync states.
    auto demo = app("zkp_demo", false, true);
    auto desktop = app("zkp", false, false);
    auto synced = app("zkp", true, false);
    store()->realmsListFetched(user({realm("1", "One", {app("payroll"), desktop}),
                                     realm("2", "Two", {synced, demo, app("zkw")}), realm("3", "Three")}));

    EXPECT_TRUE(store()->hasSampleData());
    EXPECT_TRUE(store()->hasSampleDataWithName("zkp_demo"));
    EXPECT_FALSE(store()->hasSampleDataWithName("zkp"));
    // Without a name the query covers apps of differing names, and one synced app is enough for
    // true.
    EXPECT_TRUE(store()->isSyncEnabledWithName(std::nullopt));
    EXPECT_FALSE(store()->isSyncEnabledWithName("zkw"));
    EXPECT_TRUE(store()->needsDesktopRealmSyncWithName("zkp"));
    // The zkw app has the same flags as desktop, both off, yet the answer here is false, so the
    // flags alone do not decide it.
    EXPECT_FALSE(store()->needsDesktopRealmSyncWithName("zkw"));

    // Company 1 has an accounting app, but it is neither synced nor a sample, so it does not
    // qualify; company 3 has no apps. That leaves company 2.
    const auto usable = store()->realmsWithUsableAccountingApp();
    ASSERT_EQ(usable.size(), 1u);
    EXPECT_EQ(usable[0]->id(), "2");
    const auto services = store()->realmServicesWithUsableAccountingApp();
    // A qualifying company contributes its full app list in order, including zkw, which is neither
    // synced nor a sample.
    ASSERT_EQ(services.size(), 3u);
    EXPECT_EQ(services[0]->service(), synced);
    EXPECT_EQ(services[1]->service(), demo);
    EXPECT_EQ(services[2]->service()->name(), "zkw");
    // The single-service realm keeps the company's id but carries one app. The source realm must
    // still have its three afterwards, so narrowing has to work on a separate object.
    auto single = services[1]->singleServiceRealm();
    EXPECT_EQ(single->id(), "2");
    EXPECT_EQ(single->apps(), OAuthRealmInfo::Apps{demo});
    EXPECT_EQ(services[1]->realm()->apps().size(), 3u);
}

}  // namespace
