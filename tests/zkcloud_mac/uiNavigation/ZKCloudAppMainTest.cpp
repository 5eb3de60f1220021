/*
 * Runs the client's start-up path against a temporary home, an in-memory keychain and scripted
 * alert answers, and checks what is left on disk, in the preferences and in the keychain. One
 * fixture covers the single-copy lock, the reset, the wipe after a version change and file modes;
 * a second drives a whole sign-in and sign-out against a local test service. Much of the state is
 * process-wide (shared slots, singletons, the default keychain, the lock), so both fixtures
 * replace it in SetUp and put it back in TearDown. Replacement hooks go in after
 * installClientParts, which connects the real ones.
 */
#include "uiNavigation/ZKCloudAppMain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/oauth/OAuthTestSupport.h"
#include "app/ZKPAppContext.h"
#include "base/Data.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/SharedSlot.h"
#include "base/UserDefaults.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_provider/data_migration/ZKPDataMigration.h"
#include "data_provider/data_migration/ZKPDataMigrationHistory.h"
#include "data_provider/data_migration/ZKPDataMigrationManager.h"
#include "data_provider/data_migration/ZKPLastUpdateTimeStore.h"
#include "data_provider/data_migration/ZKPProviderLastUpdateTimeStore.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "ftu/FTUManager.h"
#include "ftu/FTUManagerInterface.h"
#include "login/MRUList.h"
#include "login/SecurityUtil.h"
#include "login/ZKNLoginWindowControllerInterface.h"
#include "login/ZKNLoginWindowControllerServices.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/CookieStorage.h"
#include "net/HTTPCookie.h"
#include "net/TrustSettings.h"
#include "net/URLSession.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/AuthorizationServer.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "sys/SingleInstanceLock.h"
#include "sys/Task.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "model/accounting/ZKWCustomerValidator.h"
#include "model/accounting/ZKWPhoneNumberValidator.h"
#include "utilities/CryptoUtils.h"
#include "utilities/EntityValidatorLimits.h"
#include "utilities/ZKNAnalyticsWebTracker.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWWebCacheInterface.h"
#include "zkw/ZKWWebViewControllerServices.h"

namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders and a one-byte file. The stream is a temporary, so the file is
// closed when the statement ends and its mode can be read at once. Modes follow the umask, which
// the mode tests rely on.
void touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

// Stores one item in the default keychain, which the fixture has pointed at its in-memory store.
// The assertion leaves this helper alone when it fails; the calling test goes on.
void addItem(const std::string& service, const std::string& account) {
    security::KeychainItem item;
    item.service = service;
    item.account = account;
    item.data = base::Data::fromString("secret");
    ASSERT_TRUE(security::Keychain::defaultKeychain().add(std::move(item)));
}

// Lists the service name of the stored items, one entry per item, so two accounts of one service
// show up twice and the size is an item count. A search that yields no list gives an empty vector,
// the same as an empty store.
std::vector<std::string> services() {
    security::KeychainQuery all;
    all.matchLimit = security::MatchLimit::All;
    std::vector<std::string> out;
    if (auto items = security::Keychain::defaultKeychain().findItems(all, false))
        for (const auto& item : *items) out.push_back(item.service);
    return out;
}

class ZKCloudAppMainTest : public apptest::AppContextTest {
protected:
    // The base class goes first, and the support and caches folders are looked up after it, so
    // that they belong to this test's environment. The lock directory is replaced before a test
    // can call run, which keeps a copy of the client running on the same machine out of the
    // result.
    void SetUp() override {
        AppContextTest::SetUp();
        ui::Application::reset();
        ui::User::shared().reset();
        security::Keychain::setDefaultStore(keychain);
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        lockDirectory = zktest::testHome() + "/run";
        ZKCloudAppMain::setLockDirectory(lockDirectory);
        support = base::Paths::applicationSupport();
        caches = base::Paths::caches();
    }
    // The lock is released while the directory override still stands, and the override is dropped
    // afterwards. The shared slots are emptied before the base class tears down, so the next test
    // does not meet this one's keychain, tracker or alert answers.
    void TearDown() override {
        ZKCloudAppMain::releaseLock();
        ZKCloudAppMain::setLockDirectory(std::nullopt);
        sys::Workspace::shared().reset();
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        security::Keychain::setDefaultStore(nullptr);
        ui::User::shared().reset();
        ui::Application::reset();
        AppContextTest::TearDown();
    }

    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    std::string lockDirectory, support, caches;
};

// ---- Single copy -------------------------------------------------------------------------------------

TEST_F(ZKCloudAppMainTest, SecondCopyIsRefusedWhileTheFirstRuns) {
    // The shell below opens the lock file with a redirection, which creates a file but not a
    // missing folder, so the directory has to exist first.
    fs::create_directories(lockDirectory);
    fs::permissions(lockDirectory, fs::perms::owner_all);
    // The name is the identifier given to SingleInstanceLock plus ".lock". It must match what
    // ownerOf looks for, or the shell would lock an unrelated file.
    const std::string lockFile = lockDirectory + "/com.zelkara.desktop.lock";
    // Another program holds the lock, as a running copy does (its executable differs from ours).
    sys::Task holder("/bin/sh", {"-c", "exec 9>\"$1\"; flock -x 9; echo $$ >&9; exec sleep 60", "sh", lockFile});
    // launch returns before the shell has taken the lock and written its process id, so the test
    // waits until an owner can be read. The final exec replaces the shell with sleep under the
    // same process id and with descriptor 9 still open, so the id in the file stays that of the
    // holder and the lock stays held.
    ASSERT_TRUE(holder.launch());
    ASSERT_TRUE(zktest::pumpUntil([&] { return sys::SingleInstanceLock::ownerOf("com.zelkara.desktop", lockDirectory).has_value(); }));

    std::vector<pid_t> broughtForward;
    // Stands in for bringing another program to the front: it notes the process id and reports
    // success.
    sys::Workspace::shared().setActivationHandler([&](const sys::RunningApplication& app) {
        broughtForward.push_back(app.processIdentifier);
        return true;
    });
    // Alert answers are queued before the call, because run shows the alert and takes its answer
    // before it returns.
    ui::User::shared().willClick("OK");
    // Being refused is an orderly end, so the exit status is 0 as for a normal quit.
    EXPECT_EQ(ZKCloudAppMain::run({"Zelkara"}), 0);

    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].messageText, "Another copy of Zelkara is already running.");
    EXPECT_EQ(ui::User::shared().records()[0].informativeText, "This copy will now quit.");
    // Comparing whole vectors checks both that the holder was the one brought forward and that it
    // happened exactly once.
    EXPECT_EQ(broughtForward, std::vector<pid_t>{holder.processIdentifier()});
    // The application never started: no delegate, no log file, no stored version.
    EXPECT_FALSE(ui::Application::shared().delegate());
    // The log and the stored version are signs of a start that got past the lock check. A refused
    // copy must leave both untouched, since the running copy uses the same folders.
    EXPECT_FALSE(base::Files::exists(support + "/Zelkara/Zelkara.log"));
    EXPECT_FALSE(ZKPUtilities::getPersistentStringWithKey(kAppVersionKey));

    // Once the first copy has ended, this one takes the lock.
    holder.terminate();
    (void)holder.waitUntilExit();
    // The call is both a question and an action: false means that this process may go on and now
    // owns the lock, as the next line confirms. The wait above matters, because the lock is free
    // once the holder has ended and closed its descriptor.
    EXPECT_FALSE(ZKCloudAppMain::refuseSecondCopy());
    EXPECT_EQ(sys::SingleInstanceLock::ownerOf("com.zelkara.desktop", lockDirectory), ::getpid());
}

// ---- Reset -------------------------------------------------------------------------------------------

TEST_F(ZKCloudAppMainTest, ResetRemovesWhatItListsAndNothingElse) {
    // One way of asking for a reset, with its expected outcome. The fields removes and channelKept
    // are separate because a reset without Shift clears the other preferences and still keeps the
    // channel.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::uint64_t modifiers;
        std::vector<std::string> answers;  // the alerts' buttons, in order
        bool removes;
        bool channelKept;
    };
    // The argument resets without asking, so its answer lists are empty; holding fn asks first.
    // Shift adds the removal of the channel in both ways. With fn and Shift the two queued answers
    // are Reset and then Quit, while Cancel ends after a single alert with nothing removed.
    const std::vector<Case> cases = {
        {"-cleanStart", {"Zelkara", "-cleanStart"}, 0, {}, true, true},
        {"-cleanStart with Shift", {"Zelkara", "-cleanStart"}, ui::kEventModifierFlagShift, {}, true, false},
        {"fn and Shift, Reset", {"Zelkara"}, ui::kEventModifierFlagFunction | ui::kEventModifierFlagShift,
         {"Reset", "Quit"}, true, false},
        {"fn, Cancel", {"Zelkara"}, ui::kEventModifierFlagFunction, {"Cancel"}, false, true},
    };
    const std::string library = support + "/com.zelkara.desktop";
    const std::vector<std::string> removed = {
        support + "/Zelkara/Cookies/Cookies.txt", support + "/Zelkara Online/data",
        caches + "/com.zelkara.desktop/c", library + "/Cookies/k", library + "/WebKit/w"};
    // Beside them, folders of other programs, some with the same generic names.
    const std::vector<std::string> kept = {support + "/Zelkara%20Online/data", support + "/Other/keep",
                                           caches + "/other/keep", support + "/Keychains/store",
                                           support + "/Cookies/k", support + "/WebKit/w"};
    // The cases share one process and one home folder, so each pass rebuilds what the pass before
    // may have deleted or left behind: lock, application, alert records, files, keychain and
    // preferences.
    for (const auto& c : cases) {
        ZKCloudAppMain::releaseLock();
        ui::Application::reset();
        ui::User::shared().reset();
        for (const auto& path : removed) touch(path);
        for (const auto& path : kept) touch(path);
        // A new store, not a cleared one, so that the count of 11 below does not depend on how
        // well the last case removed its items.
        keychain = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(keychain);
        // Two accounts per row show that the clean-up removes all items of a service and does not
        // stop at the first match. This includes the last row, whose matchAll is false.
        for (const auto& row : ZKCloudAppDelegate::keychainRows()) {
            addItem(row.name, "a");
            addItem(row.name, "b");
        }
        // An item of a service outside the rows. It has to survive, which shows that the clean-up
        // deletes by service name and does not empty the keychain.
        addItem("Other", "a");
        auto& defaults = base::UserDefaults::standard();
        // The value comes first and the key second: "ZKWWeb" is stored under "Channel", and the
        // check below reads it back by that key.
        defaults.setString("ZKWWeb", "Channel");
        defaults.setBool(true, "staySignedIn");
        for (const auto& answer : c.answers) ui::User::shared().willClick(answer);
        // The flags are set after the application's reset above and before run, which reads them
        // as keys held down at launch.
        ui::Application::shared().setHeldModifierFlags(c.modifiers);

        EXPECT_EQ(ZKCloudAppMain::run(c.arguments), 0) << c.name;

        // The two checks work as a pair: as many alerts as answers, and no answer left over. An
        // unexpected extra alert fails the first, and a missing one fails both.
        EXPECT_EQ(ui::User::shared().records().size(), c.answers.size()) << c.name;
        EXPECT_EQ(ui::User::shared().pendingAnswers(), 0u) << c.name;
        // The files are present exactly when the case does not remove, so one comparison serves
        // the resets and the cancelled one.
        for (const auto& path : removed) EXPECT_EQ(base::Files::exists(path), !c.removes) << c.name << " " << path;
        for (const auto& path : kept) EXPECT_TRUE(base::Files::exists(path)) << c.name << " " << path;
        if (c.removes) {
            EXPECT_EQ(services(), std::vector<std::string>{"Other"}) << c.name;
        } else {
            // Five rows with two accounts make 10 items, and the one under "Other" makes 11. A new
            // row in keychainRows changes this number by two.
            EXPECT_EQ(services().size(), 11u) << c.name;
        }
        EXPECT_EQ(defaults.objectForKey("staySignedIn").isNull(), c.removes) << c.name;
        // Comparing with a filled optional counts a missing channel and a changed one alike as not
        // kept.
        EXPECT_EQ(defaults.stringForKey("Channel") == std::optional<std::string>("ZKWWeb"), c.channelKept) << c.name;
        // The process ends without starting the application.
        EXPECT_FALSE(ui::Application::shared().delegate()) << c.name;
        // The log lies in the folder the reset clears, so a logger started before or after the
        // reset would show up here. It is checked after Cancel too, which also ends the process.
        EXPECT_FALSE(base::Files::exists(support + "/Zelkara/Zelkara.log")) << c.name;
    }
}

// Calls the clean-up directly, so that the texts can be checked without run and its way of
// deciding on a reset. With both arguments false it asks first and confirms afterwards, hence two
// queued answers.
TEST_F(ZKCloudAppMainTest, ResetAlertTexts) {
    ui::User::shared().willClick("Reset");
    ui::User::shared().willClick("Quit");
    ZKCloudAppDelegate::cleanUpTarskSandbox(false, false);
    const auto& records = ui::User::shared().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].messageText, "You are about to reset Zelkara. Are you sure you want to continue?");
    EXPECT_EQ(records[0].informativeText, "(The application is not running in a sandbox.)");
    // The order is that of the alert's button list: Cancel is added first, although the answer
    // queued above is the second button.
    EXPECT_EQ(records[0].buttons, (std::vector<std::string>{"Cancel", "Reset"}));
    EXPECT_EQ(records[1].messageText, "Zelkara has been reset. The application will now quit.");
    EXPECT_EQ(records[1].buttons, std::vector<std::string>{"Quit"});
    // Here the clean-up itself asks the application to terminate once the last alert is answered;
    // run is not involved.
    EXPECT_TRUE(ui::Application::shared().isTerminated());
}

// The return value tells of a failure, so false is the good result. An empty keychain, where no
// row finds anything to delete, has to count as success, or a reset on a fresh machine would
// report an error.
TEST_F(ZKCloudAppMainTest, KeychainCleanUpWithNothingStoredReportsNoFailure) {
    EXPECT_FALSE(ZKCloudAppDelegate::cleanUpKeychain());
    const auto rows = ZKCloudAppDelegate::keychainRows();
    // The row names are matched against stored items, so their exact spelling and their number are
    // fixed here. A changed name would leave the items stored under the old one behind after a
    // reset.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "Tavrik ID (qkvmebsolHwttXpRLuGJzaD7FNjK4BnPTmmCWCBo-0)");
    EXPECT_EQ(rows[1].name, "Tavrik ID (tuotkvmebsol6HcQ2LMBWNyTkdZsFjbwXuOjCWse-0)");
    EXPECT_EQ(rows[4].name, "KeyChain");
    EXPECT_EQ(rows[4].tries, 19);
    EXPECT_FALSE(rows[4].matchAll);
}

// ---- Version wipe ------------------------------------------------------------------------------------

TEST_F(ZKCloudAppMainTest, StoredVersionComparesNumerically) {
    // A stored version, the version of the bundle, and whether the stored one calls for a wipe.
    struct Case {
        std::optional<std::string> stored;
        std::string bundle;
        bool stale;
    };
    // As text "2.5.10" sorts before "2.5.9", because '1' comes before '9'; compared by number, 10
    // is greater than 9. So stored 2.5.9 under bundle 2.5.10 is stale, and the reverse, an older
    // bundle over newer data, is not. A missing or empty version counts as stale, and an equal one
    // does not.
    const std::vector<Case> cases = {
        {"2.5.10", "2.5.9", false}, {"2.5.9", "2.5.10", true}, {std::nullopt, "2.5.10", true},
        {"", "2.5.10", true},       {"2.5.10", "2.5.10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZKCloudAppMain::isStoredVersionStale(c.stored, c.bundle), c.stale) << c.stored.value_or("(none)");
}

TEST_F(ZKCloudAppMainTest, VersionChangeWipesCachesAndRebuildableFiles) {
    // Fixes the bundle version for this test, so the result does not depend on the version the
    // test program itself carries.
    zktest::TestBundle bundle({{"CFBundleShortVersionString", base::Value("2.5.10")}});
    const std::string app = support + "/Zelkara";
    const std::string library = support + "/com.zelkara.desktop";
    // These paths show how the wipe finds its targets: cache folders at different depths below the
    // application folder, names with something after the known part such as "-wal" or ".3", and
    // single files at the top. The caches folder and the library's WebKit folder go as well.
    const std::vector<std::string> removed = {
        app + "/u/r/deep/er/ZKWCache/page",   app + "/u/ZKCache/data", app + "/u/r/ZKCloudData.a.b.sqlite-wal",
        app + "/u/r/ZKWConfiguration.archive.3", app + "/RecentCompanies.archive", app + "/ZKPRealmsList.xml",
        app + "/u/r/cache.sqlite",            caches + "/com.zelkara.desktop/c", library + "/WebKit/w"};
    // Other programs' folders of the same generic names stay.
    const std::vector<std::string> kept = {app + "/x.sqlite/inside.txt", app + "/myRecentCompanies.archive",
                                           app + "/u/r/appData.plist", library + "/Cookies/k", app + "/.hidden/keep",
                                           support + "/Cookies/k", support + "/WebKit/w", support + "/WebKit/other/x"};
    for (const auto& path : removed) touch(path);
    for (const auto& path : kept) touch(path);
    addItem("Zelkara", "a");

    // The first half is the control: with equal versions the files must survive and no event may
    // be sent. Without it, a wipe on every start would pass the second half.
    ZKPUtilities::addPersistentDataWithKey(kAppVersionKey, base::Value("2.5.10"));
    ZKCloudAppMain::checkVersionChange();  // the same version: nothing
    for (const auto& path : removed) EXPECT_TRUE(base::Files::exists(path)) << path;
    EXPECT_TRUE(tracker->events.empty());

    // One step back, from 2.5.10 to 2.5.9, makes the stored version stale. The files are still
    // there from the first half, so nothing has to be created again.
    ZKPUtilities::addPersistentDataWithKey(kAppVersionKey, base::Value("2.5.9"));
    ZKCloudAppMain::checkVersionChange();
    for (const auto& path : removed) EXPECT_FALSE(base::Files::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(base::Files::exists(path)) << path;
    EXPECT_TRUE(base::Files::isDirectory(app + "/x.sqlite"));
    // The cache folder itself is gone, not just the page in it, and it was found four folders
    // below the application folder.
    EXPECT_FALSE(base::Files::exists(app + "/u/r/deep/er/ZKWCache"));
    EXPECT_TRUE(services().empty());
    // The wipe ends by storing the bundle's version, so the next start finds equal versions and
    // leaves the files alone.
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey(kAppVersionKey), "2.5.10");
    // A single event in total, although the check ran twice.
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"VersionUpdate/StaleDataCleanup"});
}

}  // namespace

// ---- Private files -----------------------------------------------------------------------------------

namespace {

// Returns the permission bits, including the set-id and sticky bits. lstat reports on a symbolic
// link itself and not on its target. On failure the result is octal 1000000, which lies above the
// 07777 mask, so a missing file cannot equal an expected mode and fails the comparison by itself.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 01000000;
}

}  // namespace

// Lets the client's own writers create their files and then checks that these are 0600 and their
// folders 0700.
TEST_F(ZKCloudAppMainTest, WhatTheClientStoresIsTheUsersAlone) {
    // Under this umask, plain file creation gives 0644 and plain folder creation 0755. The
    // expected modes can therefore come only from the writers themselves, whatever umask the test
    // was started with.
    const mode_t previous = ::umask(022);
    const std::string app = support + "/Zelkara";
    // Preferences (user e-mail, company name).
    auto& defaults = base::UserDefaults::standard();
    defaults.setString("owner@example.com", "ZKP_KEY_CURRENT_USER_NAME");
    defaults.setString("Owner Ltd", "ZKP_KEY_CURRENT_COMPANY_NAME");
    // Forces the preferences out to their file, whose mode is read below.
    ASSERT_TRUE(defaults.synchronize());
    // The companies list.
    auto user = std::make_shared<OAuthZKWUser>();
    user->setAuthId(std::string("agent-1"));
    user->setLoginName(std::string("owner@example.com"));
    user->setRealms(OAuthZKWUser::Realms{apptest::makeRealm("1", "Owner Ltd")});
    // Handing over a fetched user with one company makes the manager write its companies list
    // file, without a request to a service.
    ZKPRealmManager::sharedInstance()->realmsListFetched(user);
    // The offline tracking data, company data and recent companies (the authorization client context is
    // the authorization library's test's).
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString("events"),
                                            app + "/" + std::string(ZKNAnalyticsWebTracker::kArchiveFileName)));
    auto realmFolder = ZKPAppContext::supportDirectoryForAuthIdRealmId(std::string("agent-1"), std::string("1"));
    ASSERT_TRUE(realmFolder);
    ASSERT_TRUE(ZKPAppContext::writeAppDataAtPath(*realmFolder + "/" + std::string(kAppDataFileName),
                                                  base::Value("Owner Ltd"), "companyName"));
    MRUList::saveMRUList(std::nullopt, base::Dictionary{{std::string(kMRUAuthIdKey), base::Value("agent-1")},
                                                        {std::string(kMRURealmIdKey), base::Value("1")},
                                                        {std::string(kMRULastAccessedKey), base::Value("2026-01-01 10:00:00")}});
    ::umask(previous);

    // A file that was not written fails here as well, through the out-of-range result of modeOf.
    for (const std::string& file :
         {defaults.path(), *ZKPRealmManager::getRealmsListFileName(), app + "/OfflineTrackingData.archive", *realmFolder + "/appData.plist", *MRUList::path()}) {
        EXPECT_EQ(modeOf(file), 0600u) << file;
    }
    // The third folder is the parent of the company's folder, found by cutting the path at its
    // last slash. Folders made on the way to the company's folder must be as private as the last
    // one.
    for (const std::string& folder : {app, *realmFolder, realmFolder->substr(0, realmFolder->rfind('/'))})
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
}

// The counterpart of the test above: files that already exist with open modes are narrowed at the
// start, but just within the client's own folders.
TEST_F(ZKCloudAppMainTest, StartTightensWhatAnEarlierVersionLeftOpen) {
    const std::string app = support + "/Zelkara";
    const std::string library = support + "/com.zelkara.desktop";
    const mode_t previous = ::umask(022);
    const std::vector<std::string> own = {app + "/ZKPRealmsList.xml", app + "/u/r/appData.plist",
                                          library + "/WebKit/w", caches + "/com.zelkara.desktop/c"};
    const std::vector<std::string> others = {support + "/WebKit/w", support + "/Other/keep"};
    for (const auto& path : own) touch(path);
    for (const auto& path : others) touch(path);
    ::umask(previous);
    // Confirms the starting point. If the files were already private, the checks after the start
    // would prove nothing.
    ASSERT_EQ(modeOf(app + "/u/r/appData.plist"), 0644u);

    // Starting the log is the step under test: it narrows the client's existing files and folders
    // and creates the log file, private as well.
    ZKCloudAppMain::startLogging();
    for (const auto& path : own) {
        EXPECT_EQ(modeOf(path), 0600u) << path;
        EXPECT_EQ(modeOf(path.substr(0, path.rfind('/'))), 0700u) << path;
    }
    // A folder that holds no file directly, just another folder, so the walk has to narrow folders
    // on its way down too.
    EXPECT_EQ(modeOf(app + "/u"), 0700u);
    EXPECT_EQ(modeOf(app + "/Zelkara.log"), 0600u);
    // The modes here must be the ones touch left behind: 0644 and 0755. The WebKit folder shares
    // its name with one of the client's, so matching by folder name alone would fail here.
    for (const auto& path : others) {
        EXPECT_EQ(modeOf(path), 0644u) << path;
        EXPECT_EQ(modeOf(path.substr(0, path.rfind('/'))), 0755u) << path;
    }
    ZKPLogger::cleanup();
}

// ---- Service hooks -----------------------------------------------------------------------------------

// What one test installs in the hooks that installClientParts connects is emptied with the shared slots,
// as the test main does after each test.
TEST(ZKCloudAppMainServicesTest, EveryServiceHookGoesWithTheSharedSlots) {
    // Pairs an action that fills one hook with a question whether it is filled, so that hooks of
    // different types can go through the same loop.
    struct Case {
        const char* name;
        std::function<void()> install;
        std::function<bool()> installed;
    };
    const std::vector<Case> cases = {
        {"company controller", [] { ZKNCompanyControllerServices::update([](auto& s) { s.quitAction = [] {}; }); },
         [] { return bool(ZKNCompanyControllerServices::shared()->quitAction); }},
        {"application delegate",
         [] { ZKCloudAppDelegateServices::update([](auto& s) { s.handleOptInFlow = [] { return true; }; }); },
         [] { return bool(ZKCloudAppDelegateServices::shared()->handleOptInFlow); }},
        {"sign-on manager", [] { ZKNSingleSignOnManagerServices::update([](auto& s) { s.tarskQuitAction = [] {}; }); },
         [] { return bool(ZKNSingleSignOnManagerServices::shared()->tarskQuitAction); }},
        {"sign-in window",
         [] {
             ZKNLoginWindowControllerServices::update(
                 [](auto& s) { s.getSignupProperties = [] { return base::Dictionary(); }; });
         },
         [] { return bool(ZKNLoginWindowControllerServices::shared()->getSignupProperties); }},
        {"web container",
         [] {
             ZKWWebViewControllerServices::update(
                 [](auto& s) { s.makeDelegates = &ZKWWebViewControllerServices::standardDelegates; });
         },
         [] { return bool(ZKWWebViewControllerServices::shared()->makeDelegates); }},
    };
    // All hooks are filled and seen to be filled before the one reset. This gives the checks after
    // it their meaning, as a hook that had never been set would also read as empty.
    for (const auto& c : cases) {
        c.install();
        EXPECT_TRUE(c.installed()) << c.name;
    }
    base::resetSharedSlotsForTesting();
    for (const auto& c : cases) EXPECT_FALSE(c.installed()) << c.name;
}

// ---- The product's start: every port gets its real implementation ------------------------------------

// The ports of the business library and of the client that a test may stand something in for: after the
// start's installClientParts, each answers its real implementation (the names say what installs it).
TEST_F(ZKCloudAppMainTest, TheStartInstallsTheRealImplementationOfEveryPort) {
    // Must come before the ports are asked, because several of them have no implementation until
    // the start installs one.
    ZKCloudAppMain::installClientParts();
    // The question is a function and not a stored result, so it looks at the current state
    // whenever it is called. The cache manager's entry is asked a second time below.
    struct Port {
        const char* name;
        std::function<bool()> real;
    };
    const std::vector<Port> ports = {
        {"cache manager (ZKPDBManager, made by the start)",
         [] {
             // Checks for the same object, not merely the same type: the interface's slot has to
             // hold the very manager that sharedInstance returns. The empty case is tested first,
             // since two null pointers would compare equal.
             auto installed = ZKPDBManagerInterface::shared();
             return installed && installed == std::static_pointer_cast<ZKPDBManagerInterface>(ZKPDBManager::sharedInstance());
         }},
        {"data manager (ZKPDataManager, made by the start)",
         [] {
             auto installed = ZKPDataManagerInterface::shared();
             return installed &&
                    installed == std::static_pointer_cast<ZKPDataManagerInterface>(ZKPDataManager::sharedInstance());
         }},
        {"migrations' marks (the financial data provider's, installed by the start)",
         [] { return bool(std::dynamic_pointer_cast<ZKPProviderLastUpdateTimeStore>(ZKPLastUpdateTimeStore::shared())); }},
        {"web containers' web cache (installed by the start)", [] { return bool(ZKWWebCacheInterface::shared()); }},
        {"company controller's update check, route addresses and timing log (installed by the start)",
         [] {
             // The hooks are tested for being set before they are called, since calling an empty
             // std::function throws. The address hook is checked by its answer: for "homepage" it
             // must give the same text as ZKWCommon does.
             const auto company = ZKNCompanyControllerServices::shared();
             const auto home = ZKWCommon::linkEquivalentURL(std::string("homepage"));
             return company->isUpdateInProgress && !company->isUpdateInProgress() && company->perfTimeLog &&
                    company->linkEquivalentURL && home && company->linkEquivalentURL("homepage") == home->absoluteString();
         }},
        {"the parse throttle's wait (the real one, its default: no sleeper)",
         [] { return !ZKPV3DataFetcher::hasSleeper(); }},
        {"first-time use (FTUManager, its default)",
         [] { return bool(std::dynamic_pointer_cast<FTUManager>(FTUManagerInterface::shared())); }},
        {"formatters' validator limits (the online validators, their default)",
         [] {
             // Compares the answers of the limits object with those of the validators, so no
             // numbers are repeated here. The casts bring the validators' lengths to the unsigned
             // type that the limits use.
             auto limits = EntityValidatorLimits::shared();
             auto customers = ZKWCustomerValidator::sharedInstance();
             return limits->maxNameLength() == static_cast<std::uint64_t>(customers->maxNameLength()) &&
                    limits->invalidCustomerNameCharacters() == customers->invalidCustomerNameCharacters() &&
                    limits->maxPhoneNumberLength() ==
                        static_cast<std::uint64_t>(ZKWPhoneNumberValidator::sharedInstance()->maxPhoneNumberLength());
         }},
    };
    for (const auto& port : ports) EXPECT_TRUE(port.real()) << port.name;

    // A closed company cache leaves the next manager installed, not none.
    ZKPDataManager::sharedInstance()->closeLocalCache();
    // The first entry is the cache manager. Closing the cache may replace the manager, and then
    // the slot and sharedInstance must still agree on one object. The entry's place in the list
    // matters for this index.
    EXPECT_TRUE(ports[0].real()) << "after the cache closed";
    // The real managers were made for this test, so they are taken down here and do not reach the
    // next one.
    ZKPDataManager::cleanup();
    ZKPDBManager::cleanup();
}

// ---- The product's start signs in and opens the company's cache --------------------------------------

namespace {

// The sign-in window: it follows the identity page's redirect (the page itself signs the user in) and
// hands the caught request back, as the real window does once the page redirects.
class RedirectFollowingLoginWindow : public ZKNLoginWindowControllerInterface {
public:
    std::shared_ptr<ui::Window> window() const override { return window_; }
    bool isWindowLoaded() const override { return true; }
    void showWindow() override { window_->makeKeyAndOrderFront(); }
    // Keeps the request and the callback and loads nothing. The test decides when the page
    // answers, by calling followSignInPage after login has returned.
    void navigateWithRequest(const net::URLRequest& request, RedirectCallback callback) override {
        request_ = request;
        callback_ = std::move(callback);
    }
    bool appStoreSignupInProgress() const override { return false; }
    // With a single company in the service's list, the sign-in has to choose it without asking. A
    // call here, like one to the error methods below, fails the test at the point where the flow
    // went wrong.
    void showAvailableRealmsWithCallback(RealmCallback) override { ADD_FAILURE() << "one company needs no list"; }
    void showErrorString(const std::string& message) override { ADD_FAILURE() << message; }
    void showErrorStringAllowWorkingOffline(const std::string& message, bool) override { ADD_FAILURE() << message; }
    void handleErrorCode(std::int64_t code, const std::optional<base::Error>&) override { ADD_FAILURE() << code; }

    // The page's redirect, without following it to the redirect address.
    bool followSignInPage() {
        // False means that the window was opened but never sent to a page, or was given no
        // callback.
        if (!request_ || !callback_) return false;
        class RefuseRedirects : public net::URLSessionDelegate {
        public:
            std::optional<net::URLRequest> willPerformHTTPRedirection(net::URLSession&, net::URLSessionTask&,
                                                                      const std::shared_ptr<net::HTTPURLResponse>&,
                                                                      net::URLRequest) override {
                // Returning no request stops the session from following the redirect, so the
                // completion handler receives the 302 reply itself with its Location header.
                return std::nullopt;
            }
        };
        auto session = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                                             std::make_shared<RefuseRedirects>());
        // The promise is shared with the completion handler, so it stays alive if the wait below
        // times out and the reply arrives after this method has returned.
        auto reply = std::make_shared<std::promise<std::optional<std::string>>>();
        auto answer = reply->get_future();
        session->dataTask(*request_, [reply](base::Data, std::shared_ptr<net::URLResponse> response, std::optional<base::Error>) {
            auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
            // Any reply other than a 302, or none at all, becomes an empty value, which ends below
            // as false.
            reply->set_value(http && http->statusCode() == 302 ? http->valueForHTTPHeaderField("Location") : std::nullopt);
        })->resume();
        // This wait blocks the thread and does not pump the run loop, so it depends on the
        // completion handler running on another thread.
        if (answer.wait_for(std::chrono::duration<double>(zktest::kEventTimeoutSeconds)) != std::future_status::ready) return false;
        session->finishTasksAndInvalidate();
        auto location = answer.get();
        auto url = location ? net::URL::parse(*location) : std::nullopt;
        if (!url) return false;
        // Hands over the redirect address as the caught request. Its query carries the code and
        // the state, which the sign-in manager reads; the address itself is never loaded here.
        callback_(net::URLRequest(*url));
        return true;
    }

private:
    std::shared_ptr<ui::Window> window_ = ui::Window::make("Sign In", {0, 0, 400, 600});
    std::optional<net::URLRequest> request_;
    RedirectCallback callback_;
};

// The product's start (installClientParts) with the real company session, sign-on manager, sign-in
// manager and business library, over the local test service's authorization server, identity sign-in page
// and companies list (one company). Only what shows web pages is left out: the sign-in window follows the
// page's redirect itself, company windows and the hydration handler are not made, and navigation
// commands are only recorded.
class ZKCloudAppMainSignInTest : public apptest::AppContextTest {
protected:
    // Used three times: in the company list the service sends, as the id expected after sign-in,
    // and in the expected name of the cache file.
    static constexpr const char* kRealmId = "9130350612345678";

    // The order matters: first the old singletons go, then the service and its replies are set up,
    // then installClientParts connects the real hooks, then a few of these are replaced, and the
    // company controller is fetched last, when all it may ask for is in place.
    void SetUp() override {
        AppContextTest::SetUp();
        script->setFlags(apptest::kInternetTarget, apptest::kReachable);
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        ui::Application::reset();
        // Drops managers that an earlier test may have created, so that they are made again with
        // this test's keychain and service addresses.
        ZKPRealmManager::cleanup();
        OAuthManager::cleanup();
        ZKNCompaniesManager::cleanup();
        (void)net::CookieStorage::shared().removeAllCookies();
        // The test service presents a certificate from its own authority, which the client's
        // connections have to accept for the duration of the test.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.install(server);
        service.install(companies);
        companies.setReply(zktest::RealmsService::xml(
            zktest::RealmsService::document({{kRealmId, "Harbor Lane Landscaping", "https://app.example/", "SUBSCRIBED"}})));
        service.on("GET", "/signin", [this](const zktest::TestService::Request& request) {
            return zktest::TestService::Reply::redirect(request.queryValue("redirect_uri").value_or("") + "?code=" +
                                                        server.options().authorizationCode + "&state=" +
                                                        request.queryValue("state").value_or("") +
                                                        "&x_username=user%40example.com");
        });
        // The identity service's session, which the companies service asks for.
        for (const auto& [name, value] : {std::pair{"zkv.qbn.authid", "agent-4711"}, {"zkv.qbn.ticket", "V1-ticket"}}) {
            // The domain is the address the test service runs on, so the cookies go along with
            // requests to it.
            auto cookie = net::HTTPCookie::make({.name = name, .value = value, .domain = "127.0.0.1"});
            ASSERT_TRUE(cookie && net::CookieStorage::shared().setCookie(*cookie));
        }
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        base::UserDefaults::standard().registerDefaults(ZKCloudAppDelegate::registeredDefaults());

        ZKCloudAppMain::installClientParts();
        ZKNSingleSignOnManagerServices::update([this](ZKNSingleSignOnManagerServices& signOn) {
            // Windows are appended and kept, so signIn can tell from the count whether login
            // opened one and can then reach the newest.
            signOn.makeLoginWindowController = [this](const auto&, const auto&) {
                loginWindows.push_back(std::make_shared<RedirectFollowingLoginWindow>());
                return std::static_pointer_cast<ZKNLoginWindowControllerInterface>(loginWindows.back());
            };
        });
        ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& company) {
            company.makeAuthHandler = nullptr;
            company.makeWindowController = nullptr;
        });
        // Commands are noted by class name and not carried out, as carrying them out would need
        // the company windows that are left out here.
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) {
            commands.push_back(command->className());
        });
        supplier->authServer = server.baseURL(service);
        // The "%@" is a placeholder in the address, to be filled in before the page is requested.
        supplier->signIn = service.url("/signin?offering=%@");
        supplier->realmsBase = service.baseURL();
        supplier->realmsPath = zktest::RealmsService::kPath;
        supplier->oauthHeader = false;
        oauth = OAuthManager::sharedInstance();
        oauth->setUrlFetcherDelegate(supplier);
        oauth->setRealmsCaller(nullptr);
        company = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
        ASSERT_TRUE(company);
    }
    // Work still under way is brought to an end first: the operations finish, then their queued
    // callbacks run, while the objects they use still exist. The check for a null manager covers a
    // SetUp that stopped early.
    void TearDown() override {
        if (auto client = oauth ? oauth->authClient() : nullptr) client->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending();
        // The starter, like the window hook, captures this fixture, so it must not outlive it.
        ZKPNavigationCommand::setStarter({});
        // The fixture's own reference is given up before the manager's clean-up, as with oauth
        // below, so that the clean-up does not leave an object alive through the test.
        company.reset();
        ZKNCompaniesManager::cleanup();
        oauth.reset();
        OAuthManager::cleanup();
        ZKPDataManager::cleanup();
        ZKPDBManager::cleanup();
            ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        (void)net::CookieStorage::shared().removeAllCookies();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ZKPRealmManager::cleanup();
        ui::Application::reset();
        AppContextTest::TearDown();
        base::UserDefaults::resetStandardForTesting();
        // Runs while the test's keychain is still the default one, so it cannot touch another
        // store.
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // Static because the initializer of the server member calls it, before the fixture is fully
    // constructed.
    static zktest::AuthorizationServer::Options serverOptions() {
        zktest::AuthorizationServer::Options options;
        options.appToken = oauthtest::kPreProductionAppToken;
        return options;
    }
    // The company's sign-in, through the window when one opens, to its end.
    void signIn() {
        // login may succeed without a window, for instance when an earlier sign-in still serves.
        // So the page is followed only if the number of windows grew during the call.
        const std::size_t windows = loginWindows.size();
        (void)company->login();
        if (loginWindows.size() > windows) {
            ASSERT_TRUE(loginWindows.back()->followSignInPage());
        }
        ASSERT_TRUE(zktest::pumpUntil([&] { return company->isLoggedIn(); }));
    }
    void signOut() {
        company->signOut();
        // signOut returns before the sign-out is complete, so the helper waits for the status it
        // ends in. The checks on the cache files that follow depend on this wait.
        ASSERT_TRUE(zktest::pumpUntil([&] { return ZKPAppContext::sharedInstance()->loginStatus() == 3; }));
    }
    // The version the shipped migrations reach.
    static base::Decimal currentSchemaVersion() {
        // Takes the last migration's version as the target, so the expected value moves along when
        // a migration is added. This relies on the list being in ascending order. An empty list
        // fails the expectation and gives a default Decimal.
        auto history = ZKPDataMigrationManager::getAvailableMigrations(nullptr);
        EXPECT_TRUE(history && !history->dataMigrations().empty());
        return history && !history->dataMigrations().empty() ? history->dataMigrations().back()->version().value_or(base::Decimal())
                                                             : base::Decimal();
    }
    // Returns the database file and its two SQLite companions, as far as they exist, in the fixed
    // order "", "-wal", "-shm". The test compares the result with a list in that same order.
    static std::vector<std::string> presentFiles(const std::string& path) {
        std::vector<std::string> present;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (base::Files::exists(path + suffix)) present.push_back(path + suffix);
        return present;
    }

    zktest::TestService service;
    zktest::AuthorizationServer server{serverOptions()};
    zktest::RealmsService companies;
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<oauthtest::FakeSupplier> supplier = std::make_shared<oauthtest::FakeSupplier>();
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    std::shared_ptr<OAuthManager> oauth;
    std::shared_ptr<ZKNCompanyController> company;
    std::vector<std::shared_ptr<RedirectFollowingLoginWindow>> loginWindows;
    std::vector<std::string> commands;
};

}  // namespace

// Runs the sign-in twice in one process, first for a company and then for the demo. The second
// pass therefore also shows that a sign-out leaves the client able to sign in again and open a
// different file.
TEST_F(ZKCloudAppMainSignInTest, SigningInOpensTheCompanysMigratedCacheAndTheDemosSignOutDeletesIt) {
    const struct {
        const char* name;
        bool demo;
        const char* file;  // in the user's and company's folder; empty: the company cache's name
        bool keptAtSignOut;
    } cases[] = {{"a company", false, "", true}, {"the demo company", true, "demo.sqlite", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The demo company of a client used before (its first use has its own file).
        if (c.demo) FTUManager::sharedInstance()->setNoLongerFirstTimeUse();
        // Set before the sign-in, since it decides which file the client opens.
        ZKPAppContext::sharedInstance()->setIsRunningDemo(c.demo);
        signIn();
        auto context = ZKPAppContext::sharedInstance();
        ASSERT_EQ(context->currentUserName(), "user@example.com");
        ASSERT_EQ(context->currentRealm()->id(), kRealmId);
        auto folder = ZKPAppContext::supportDirectoryForCurrentUserRealm();
        ASSERT_TRUE(folder);
        const std::string expected =
            *folder + "/" +
            (*c.file ? std::string(c.file)
                     : "ZKCloudData." + CryptoUtils::getSHA1Hash(std::string("user@example.com")) + "." + kRealmId + ".sqlite");

        // What the client itself opened.
        auto opened = std::dynamic_pointer_cast<ZKPDBManager>(ZKPDBManagerInterface::shared());
        // This reference keeps the manager alive through the sign-out, so that it can still be
        // asked afterwards whether its database is open.
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isDBOpen());
        EXPECT_EQ(opened->getDBFileName(), expected);
        // In SQLite's write-ahead mode the "-wal" and "-shm" files lie beside an open database, so
        // all three are expected while the client is signed in.
        EXPECT_EQ(presentFiles(expected), (std::vector<std::string>{expected, expected + "-wal", expected + "-shm"}));
        // A newly created cache must already have been taken to the newest schema version, which
        // shows that the migrations ran as part of opening it.
        EXPECT_EQ(opened->dataVersion(), currentSchemaVersion());
        EXPECT_EQ(opened->queryForRealmID(), kRealmId);

        signOut();
        EXPECT_FALSE(opened->isDBOpen()) << "closed at sign-out";
        if (c.keptAtSignOut) {
            EXPECT_TRUE(base::Files::exists(expected));
        } else {
            // Deleting the main file alone would not do: the demo's data could remain in the
            // write-ahead file, so none of the three may be left.
            EXPECT_TRUE(presentFiles(expected).empty()) << "with its -wal and -shm files";
        }
    }
}
