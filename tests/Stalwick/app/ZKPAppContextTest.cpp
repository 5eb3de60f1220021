/*
 * Drives the app context through the fixture's context() and relaunch(), and compares its getters
 * with the persistent keys behind them. Three layers are told apart: the fields of the running
 * context, the defaults held in memory and the copy flushed to disk, which onDisk() reads. Many
 * keys end in the realm id or the user name, so tests set those before the values that depend on
 * them. Reachability changes and settings notifications arrive through the main run loop, which a
 * test has to pump before it can see them. Overrides of the locale and the process arguments are
 * removed by the test that set them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AppContextTestSupport.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPAppSettings.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/ProcessInfo.h"
#include "base/Thread.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "net/ZKPReachability.h"
#include "support/RunLoopPump.h"
#include "utilities/CryptoUtils.h"
#include "utilities/ZKPUtilities.h"

namespace {

using apptest::AppContextTest;
using apptest::makeRealm;

TEST_F(AppContextTest, FirstLaunchStartsEmpty) {
    auto c = context();
    // With nothing stored there is still a realm object, and its missing id and name are what mark
    // it as unset. Only an explicit setCurrentRealm(nullptr), as in SignOutValues, makes the
    // pointer itself null.
    ASSERT_TRUE(c->currentRealm());
    EXPECT_EQ(c->currentRealm()->id(), std::nullopt);
    EXPECT_EQ(c->currentRealm()->name(), std::nullopt);
    EXPECT_TRUE(c->currentRealm()->apps().empty());
    EXPECT_EQ(c->currentUserName(), std::nullopt);
    EXPECT_EQ(c->currentAuthId(), std::nullopt);
    EXPECT_EQ(c->loginStatus(), 0);
    EXPECT_EQ(c->currentLoginExpirationTime(), 0);
    EXPECT_FALSE(c->isRunningDemo());
    EXPECT_FALSE(c->isInternetReachable());
    EXPECT_FALSE(c->isAppSettingsEnabled());
    EXPECT_EQ(c->appSettings(), nullptr);
    EXPECT_EQ(c->applicationInactivityTimeoutDuration(), 1800);
    EXPECT_EQ(c->dataChangeNotificationGranularity(), 1);
    // The whole text is compared, so a change to its wording or spacing fails here. Missing values
    // print as (null) and an empty app list as ().
    EXPECT_EQ(c->description(),
              "<#ZKPAppContext currentUserName=(null); currentAuthId=(null); currentRealm=<OAuthRealmInfo "
              "id=(null); name=(null); apps=()>>");
    EXPECT_EQ(ZKPAppContext::sharedInstance(), c);
}

// Round trip through the store: one context writes, the next one reads. Checks on raw keys follow,
// because a getter and a setter that both moved to a new key would still agree with one another.
TEST_F(AppContextTest, EveryKeyIsRestoredAfterARelaunch) {
    {
        // The block ends this handle's life before relaunch(), so the test does not hold on to the
        // first context during the second launch.
        auto c = context();
        // The realm and user come first because later setters build their keys from them: the
        // print switch lands under PrintSignatures.123 and the login count under
        // ZKP_KEY_NUM_LOGINS_FOR_pat.
        c->setCurrentRealm(makeRealm("123", "Acme Ltd", "zkw", "inst-9", "TRIAL"));
        c->setCurrentUserName("pat");
        c->setCurrentAuthId("auth-77");
        c->setLoginStatus(1);
        c->setCurrentLoginExpirationTime(1700000000);
        c->setNumLogins(4);
        c->setIsDataInConflict(true);
        c->setDidHomeCurrencyChange(true);
        c->setPrintSignatures(false);
        c->setPrintSignaturesExplanationShown(true);
        c->setSwiftillSignupClicked(true);
        c->setSwiftillTryItClicked(true);
        c->setIsSwiftillEnabled(false);
        c->setIsRunningDemo(true);
        c->setIsGeocoded(true);
    }
    // The role goes straight into the store, past the context. hasCompanyAdminRoleEntitlement()
    // finds it there after the relaunch.
    ZKPUtilities::addPersistentDataWithKey("ZKP_ENTITLEMENT_role",
                                           base::Value("Tavrik.zkw.roles.companyadmin"));
    relaunch();

    auto c = context();
    ASSERT_TRUE(c->currentRealm());
    EXPECT_EQ(c->currentRealm()->id(), "123");
    EXPECT_EQ(c->currentRealm()->name(), "Acme Ltd");
    // The app list is rebuilt from the single stored set of service name, instance id and status,
    // so one app comes back.
    ASSERT_EQ(c->currentRealm()->apps().size(), 1u);
    auto app = c->currentRealm()->service();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name(), "zkw");
    EXPECT_EQ(app->appInstanceId(), "inst-9");
    EXPECT_EQ(app->status(), "TRIAL");
    EXPECT_EQ(c->currentUserName(), "pat");
    EXPECT_EQ(c->currentAuthId(), "auth-77");
    EXPECT_EQ(c->loginStatus(), 1);
    EXPECT_EQ(c->currentLoginExpirationTime(), 1700000000);
    EXPECT_EQ(c->getNumLogins(), 4);
    EXPECT_TRUE(c->isDataInConflict());
    EXPECT_TRUE(c->didHomeCurrencyChange());
    EXPECT_FALSE(c->printSignatures());
    EXPECT_TRUE(c->printSignaturesExplanationShown());
    EXPECT_TRUE(c->wasSwiftillSignupClicked());
    EXPECT_TRUE(c->wasSwiftillTryItClicked());
    // This switch is stored inverted: setting enabled to false writes true under the disabled key.
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey("SwiftillDisabled.123"));
    EXPECT_TRUE(c->hasCompanyAdminRoleEntitlement());
    // Not persisted.
    EXPECT_FALSE(c->isRunningDemo());
    EXPECT_FALSE(c->isGeocoded());

    // The keys themselves, as other code and older versions read them.
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_KEY_CURRENT_SERVICE_NAME"), "zkw");
    EXPECT_EQ(ZKPUtilities::getPersistentLongWithKey("ZKP_KEY_NUM_LOGINS_FOR_pat"), 4);
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey("ZKP_KEY_DATA_CONFLICT_FOR_123"));
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey("ZKP_KEY_HOME_CURRENCY_CHANGED_FOR_123"));
    EXPECT_FALSE(ZKPUtilities::getPersistentBoolWithKey("PrintSignatures.123"));
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey("swiftill_try_it_clicked.123"));
}

// Signing out leaves two different states. The running context holds a null realm and no user
// name, while the next launch reads back a realm object and a user name that are present but
// blank. Code that asks whether somebody is signed in meets both forms.
TEST_F(AppContextTest, SignOutValues) {
    auto c = context();
    c->setCurrentRealm(makeRealm("123", "Acme Ltd"));
    c->setCurrentUserName("pat");
    c->setCurrentLoginExpirationTime(99);
    c->setLoginStatus(2);
    c->setCurrentRealm(nullptr);
    c->setCurrentUserName(std::nullopt);
    c->resetCurrentLoginExpiration();
    // The order matters. The flush that comes with the expiration reset happens while the status
    // is still 2, so 2 is on disk and 3 stays in memory. Setting 3 before the reset would break
    // the disk check below.
    c->setLoginStatus(3);
    EXPECT_EQ(c->currentRealm(), nullptr);
    EXPECT_EQ(c->currentRealmId(), std::nullopt);
    EXPECT_EQ(c->currentLoginExpirationTime(), -1);
    // The expiration is flushed at once; the login status waits for the next flush.
    EXPECT_EQ(onDisk("ZKP_KEY_CURRENT_LOGIN_EXPIRATION"), base::Value(std::int64_t{-1}));
    EXPECT_EQ(onDisk("ZKP_KEY_LOGIN_STATUS"), base::Value(std::int64_t{2}));
    for (const char* key :
         {"ZKP_KEY_CURRENT_REALM_ID", "ZKP_KEY_CURRENT_COMPANY_NAME", "ZKP_KEY_CURRENT_SERVICE_NAME",
          "ZKP_KEY_CURRENT_APP_INSTANCE_ID", "ZKP_KEY_CURRENT_APP_STATUS", "ZKP_KEY_CURRENT_USER_NAME"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey(key), "");
    }

    relaunch();
    // The old handle still points to the context from before the relaunch, so it has to be fetched
    // again before the restored values are read.
    c = context();
    ASSERT_TRUE(c->currentRealm());
    EXPECT_EQ(c->currentRealm()->id(), "");
    ASSERT_EQ(c->currentRealm()->apps().size(), 1u);  // the service name "" is a value
    EXPECT_EQ(c->currentRealm()->apps()[0]->name(), "");
    // The list has one entry, yet service() finds nothing, so a non-empty app list does not prove
    // that a service app is there.
    EXPECT_EQ(c->currentRealm()->service(), nullptr);
    EXPECT_EQ(c->currentUserName(), "");
    // Status 3 had not reached the disk, yet the next launch sees it: this relaunch() keeps
    // pending writes. The function of the same name in the settings test drops them.
    EXPECT_EQ(c->loginStatus(), 3);
    EXPECT_EQ(c->currentLoginExpirationTime(), -1);
}

TEST_F(AppContextTest, RealmWithoutServiceAppAndRepeatedSetters) {
    auto c = context();
    auto realm = makeRealm("5", "Five", "zkp_demo");  // an accounting app, but no service app
    c->setCurrentRealm(realm);
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_KEY_CURRENT_SERVICE_NAME"), "");
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_KEY_CURRENT_APP_INSTANCE_ID"), "");

    int authIdWrites = 0;
    int userNameWrites = 0;
    // Both observers write to the counters by reference. Declared after the counters, the
    // observations are destroyed before them.
    auto authObservation = base::UserDefaults::standard().observe(
        "ZKP_KEY_CURRENT_AUTH_ID", [&](const std::string&, const base::Value&) { ++authIdWrites; });
    auto userObservation = base::UserDefaults::standard().observe(
        "ZKP_KEY_CURRENT_USER_NAME", [&](const std::string&, const base::Value&) { ++userNameWrites; });
    c->setCurrentAuthId("a1");
    c->setCurrentAuthId("a1");
    c->setCurrentUserName("pat");
    c->setCurrentUserName("pat");
    // The two setters treat an unchanged value differently. The auth id setter skips it, so two
    // calls give one write; the user name setter writes again, so observers of that key also fire
    // when nothing changed.
    EXPECT_EQ(authIdWrites, 1);
    EXPECT_EQ(userNameWrites, 2);

    // The very realm again changes nothing, even when its values changed meanwhile.
    realm->setName("Renamed");
    // The shortcut goes by object identity, not content. A realm edited in place therefore leaves
    // the stored keys behind; storing the new name takes a different realm object.
    c->setCurrentRealm(realm);
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("ZKP_KEY_CURRENT_COMPANY_NAME"), "Five");
}

// The login count belongs to the user name: pat reaches 2, and switching to sam reads 0. Being
// logged into a realm depends on the status as well as the id, so 123 fails with status 0 and
// passes with status 1, while 124 fails even then.
TEST_F(AppContextTest, LoginCountsAndRealmChecks) {
    auto c = context();
    c->setCurrentUserName("pat");
    EXPECT_EQ(c->incrementLoginCount(), 1);
    EXPECT_EQ(c->incrementLoginCount(), 2);
    c->setCurrentUserName("sam");
    EXPECT_EQ(c->getNumLogins(), 0);

    c->setCurrentRealm(makeRealm("123", "Acme"));
    c->setLoginStatus(0);
    EXPECT_FALSE(c->isLoggedIntoRealmWithId("123"));
    c->setLoginStatus(1);
    EXPECT_TRUE(c->isLoggedIntoRealmWithId("123"));
    EXPECT_FALSE(c->isLoggedIntoRealmWithId("124"));

    // The hash input is the realm id followed directly by the service name, here 123zkw with no
    // separator. Demo mode returns a fixed text instead, although the same realm is still set.
    EXPECT_EQ(c->realmOfferingHash(), CryptoUtils::getSHA1Hash("123zkw"));
    c->setIsRunningDemo(true);
    EXPECT_EQ(c->realmOfferingHash(), "DEMO_TEMPLATES");
}

// The answer follows the sign-in manager's token; the stored expiration time is not touched in
// this test. No manager and a manager without a token both count as expired.
TEST_F(AppContextTest, LoginExpiryFollowsTheSignInManager) {
    auto c = context();
    EXPECT_TRUE(c->hasCurrentLoginExpired());  // no sign-in manager
    auto manager = std::make_shared<apptest::FakeOAuthManager>();
    OAuthManagerInterface::setShared(manager);
    EXPECT_TRUE(c->hasCurrentLoginExpired());
    // Flipping the flag on the registered fake is enough, because the context asks the manager
    // again on the next call and keeps no earlier answer.
    manager->hasToken = true;
    EXPECT_FALSE(c->hasCurrentLoginExpired());
}

TEST_F(AppContextTest, PerRealmSwitchesAreFlushedAndDefaultsStoredOnFirstRead) {
    auto c = context();
    c->setCurrentRealm(makeRealm("42", "Answer"));
    // This check has to precede the getters below: reading a print switch for the first time
    // stores its default and flushes it, so a getter called earlier would already have put true on
    // disk.
    EXPECT_TRUE(onDisk("PrintSignatures.42").isNull());
    EXPECT_TRUE(c->printSignatures());
    EXPECT_FALSE(c->printSignaturesExplanationShown());
    EXPECT_EQ(onDisk("PrintSignatures.42"), base::Value(true));
    EXPECT_EQ(onDisk("PrintSignaturesExplanationShown.42"), base::Value(false));

    c->setSwiftillSignupClicked(true);
    c->setIsSwiftillEnabled(false);
    EXPECT_EQ(onDisk("swiftill_signup_clicked.42"), base::Value(true));
    EXPECT_EQ(onDisk("SwiftillDisabled.42"), base::Value(true));
    EXPECT_FALSE(c->isSwiftillEnabled());

    // Unflushed keys stay in memory only.
    c->setIsDataInConflict(true);
    // The conflict flag has a key per realm as well, but its setter does not flush. If the process
    // ended before the next flush, the change would be lost.
    EXPECT_TRUE(onDisk("ZKP_KEY_DATA_CONFLICT_FOR_42").isNull());

    // Another realm has its own switches.
    c->setCurrentRealm(makeRealm("43", "Other"));
    // The key suffix moved from 42 to 43, so both flags read as false although nothing reset them.
    // The values of realm 42 are left where they were.
    EXPECT_FALSE(c->wasSwiftillSignupClicked());
    EXPECT_FALSE(c->isDataInConflict());
}

// Changes are sent in two ways: fireChange() on the scripted backend, which the context notices
// once the run loop turns, and notifications posted by hand, which test whether the context checks
// the sender.
TEST_F(AppContextTest, ReachabilityStatusesComeFromTheContextsOwnObjects) {
    auto c = context();
    ASSERT_TRUE(c->hostReach() && c->internetReach() && c->wifiReach());
    EXPECT_TRUE(c->wifiReach()->localWiFiRef());

    // Setting flags alone does not update the context. fireChange() announces them and pumping the
    // run loop lets the context take them in.
    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    script->fireChange();
    ASSERT_TRUE(zktest::pumpUntil([&] { return c->internetNetworkStatus() == 1; }));
    EXPECT_TRUE(c->isInternetReachable());
    // The Wi-Fi object still reports 0 below, so this answer comes from the status of the internet
    // object.
    EXPECT_TRUE(c->isInternetReachableOnWiFi());
    EXPECT_EQ(c->hostNetworkStatus(), 0);
    EXPECT_EQ(c->wifiNetworkStatus(), 0);

    // A reachability object the context did not make changes nothing.
    script->setFlags(apptest::kInternetTarget, 0);
    // The scripted flags already say unreachable here, so a context that accepted this object
    // would drop to 0. Staying at 1 shows that the sender was turned away.
    auto stranger = ZKPReachability::reachabilityForInternetConnection();
    base::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, stranger);
    EXPECT_EQ(c->internetNetworkStatus(), 1);
    // Nor does a notification from anything else.
    base::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification);
    EXPECT_EQ(c->internetNetworkStatus(), 1);

    script->fireChange();
    ASSERT_TRUE(zktest::pumpUntil([&] { return c->internetNetworkStatus() == 0; }));
    EXPECT_FALSE(c->isInternetReachable());
}

// The probe is static and gets its answer during the call, with no context and no pumping. One
// target that passes, be it internet, Wi-Fi or the test host, is enough for true.
TEST_F(AppContextTest, SynchronousProbeAsksEachTargetNow) {
    struct Case {
        const char* target;
        std::uint32_t flags;
        bool reachable;
    };
    const Case cases[] = {
        {apptest::kInternetTarget, 0, false},
        {apptest::kInternetTarget, apptest::kReachable, true},
        {apptest::kWiFiTarget, apptest::kReachableDirect, true},
        {apptest::kWiFiTarget, apptest::kReachable, false},  // link-local but not direct
        {kReachabilityTestHost.data(), apptest::kReachable, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.target);
        // A new backend per case keeps old flags out. With a shared one, the internet target made
        // reachable in the second case would turn the fourth, which expects false, into true.
        auto fresh = std::make_shared<sys::ScriptableReachabilityBackend>();
        sys::Reachability::setBackend(fresh);
        fresh->setFlags(k.target, k.flags);
        EXPECT_EQ(ZKPAppContext::isInternetReachable_synchronous(), k.reachable);
    }
}

TEST_F(AppContextTest, AuthQueryParams) {
    auto c = context();
    base::Dictionary one;
    one.set("realmId", base::Value("123"));
    base::Dictionary two;
    two.set("b", base::Value("2 3"));
    two.set("a", base::Value("1"));
    EXPECT_EQ(c->authQueryParams(), "");
    EXPECT_EQ(c->authQueryParamsWithAdditionalQueryParams(std::nullopt), "");
    EXPECT_EQ(c->authQueryParamsWithAdditionalQueryParams(one), "?realmId=123");
    // Parameters keep the order in which they were set, b before a; they are not sorted.
    EXPECT_EQ(c->authQueryParamsWithAdditionalQueryParams(two), "?b=2 3&a=1");
    c->setIsAppSettingsEnabled(true);
    // Once settings are switched on the version is sent even when it is 0, and it comes before the
    // caller's own parameters.
    EXPECT_EQ(c->authQueryParams(), "?settingsVersion=0");
    EXPECT_EQ(c->authQueryParamsWithAdditionalQueryParams(one), "?settingsVersion=0&realmId=123");
}

// A default version in the config decides by itself: V2 gives false despite zkw, and V3 gives true
// despite zkl. Without one the datasource decides, here with country CA: zkw gives true and zkl
// false. With neither, the answer is true.
TEST_F(AppContextTest, UsingV3DataServices) {
    struct Case {
        std::optional<std::string> cdmVersion;
        std::optional<std::string> datasource;
        bool v3;
    };
    const Case cases[] = {
        {"V2", "zkw", false},
        {"V3", "zkl", true},
        {std::nullopt, "zkw", true},
        {std::nullopt, "zkl", false},
        {std::nullopt, std::nullopt, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cdmVersion.value_or("-") + "/" + k.datasource.value_or("-"));
        auto config = ZKPAppConfig::sharedInstance();
        config->setDefaultCDMVersion(k.cdmVersion);
        // The config is shared by the whole loop, so both values are set in every round. A null
        // path keeps the datasource of the round before from deciding the last case.
        config->setConfigurationPath(
            k.datasource ? ZKPPlatformConfigurationPath::pathWithDatasource(k.datasource, "CA") : nullptr);
        EXPECT_EQ(context()->usingV3DataServices(), k.v3);
        auto path = config->configurationPath();
        if (path) {
            EXPECT_EQ(path->isGlobal(), k.v3);
        }
    }
    // The default version is still unset from the last case, so only the path counts here. zkw was
    // global with CA, but it is not with US or without a country.
    auto us = ZKPPlatformConfigurationPath::pathWithDatasource("zkw", "US");
    EXPECT_FALSE(us->isGlobal());
    EXPECT_FALSE(ZKPPlatformConfigurationPath::pathWithDatasource("zkw")->isGlobal());
}

// The header value joins the language added last with a country. The country comes from the
// configuration path if it has one, otherwise from the region of the locale.
TEST_F(AppContextTest, AcceptLanguage) {
    struct Case {
        std::vector<std::string> languages;
        std::optional<std::string> pathCountry;
        std::string locale;
        std::string expected;
    };
    // Traced: en then fr with locale en_CA gives fr-CA, and a path country of GB turns that into
    // fr-GB. en_US brings its own region, so the locale fr_FR is not consulted. The locale de has
    // no region, which leaves plain de. Without languages the result is en, even though GB is set.
    const Case cases[] = {
        {{"en", "fr"}, std::nullopt, "en_CA", "fr-CA"},
        {{"en", "fr"}, "GB", "en_CA", "fr-GB"},
        {{"en", "en_US"}, std::nullopt, "fr_FR", "en-US"},
        {{"de"}, std::nullopt, "en_US_POSIX", "de-US"},
        {{"de"}, std::nullopt, "de", "de"},
        {{}, "GB", "en_CA", "en"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        // addLanguage() appends, so a config kept from the previous case would carry its languages
        // and path into this one.
        ZKPAppConfig::cleanup();
        auto config = ZKPAppConfig::sharedInstance();
        for (const auto& language : k.languages) config->addLanguage(language);
        if (k.pathCountry)
            config->setConfigurationPath(
                ZKPPlatformConfigurationPath::pathWithDatasource("zkw", k.pathCountry));
        base::Locale::setCurrentForTesting(base::Locale(k.locale));
        EXPECT_EQ(context()->usersAcceptLanguageHeaderValue(), k.expected);
        EXPECT_EQ(context()->languageForQueryParams(), k.expected);
        // The company country has no fallback to the locale: the first case sends fr-CA in the
        // header but has no country here.
        EXPECT_EQ(context()->companyCountryForQueryParams(), k.pathCountry);
    }
    // The override applies to the whole process, so it is removed before other tests run.
    base::Locale::setCurrentForTesting(std::nullopt);
}

TEST_F(AppContextTest, QueryValuesAndEdgeCaching) {
    auto c = context();
    c->setCurrentRealm(makeRealm("9", "Nine"));
    c->setCurrentUserName("pat");
    // The email is looked up in the persistent store, not derived from the realm or user name set
    // above.
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_EMAIL, base::Value("pat@example.com"));
    EXPECT_EQ(c->companyIdForQueryParams(), "9");
    EXPECT_EQ(c->userNameForQueryParams(), "pat");
    EXPECT_EQ(c->emailForQueryParams(), "pat@example.com");

    EXPECT_FALSE(ZKPAppContext::useEdgeCachingOnGateway());
    // The arguments are examined on every call, so the same static method changes its answer
    // without a restart.
    base::ProcessInfo::shared().setArguments(std::vector<std::string>{"Zelkara", "-useEdgeCachingOnGateway"});
    EXPECT_TRUE(ZKPAppContext::useEdgeCachingOnGateway());
    base::ProcessInfo::shared().setArguments(std::nullopt);
}

// Settings may be replaced on a worker thread, but observers hear of it later on the main thread.
// Of the four calls three are posted: the first object and the two nulls.
TEST_F(AppContextTest, AppSettingsChangesArePostedOnTheMainQueue) {
    auto c = context();
    std::vector<std::shared_ptr<void>> posted;
    std::vector<bool> onMain;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_APPSETTINGS_CHANGED, nullptr, [&](const base::Notification& n) {
            posted.push_back(n.object);
            onMain.push_back(base::Thread::isMainThread());
        });
    auto settings = std::make_shared<ZKPAppSettings>();
    settings->setVersion(3);
    settings->setSettingsDict(base::Dictionary{});
    auto equal = std::make_shared<ZKPAppSettings>();
    equal->setVersion(3);
    equal->setSettingsDict(base::Dictionary{});

    // join() ends the setter's thread before the next line runs, which fixes the order of the
    // posts. It does not turn the run loop, so nothing has been delivered yet.
    std::thread([&] { c->setAppSettings(settings); }).join();
    EXPECT_TRUE(posted.empty());  // not before the main run loop turns
    c->setAppSettings(equal);     // equal: nothing
    c->setAppSettings(nullptr);
    c->setAppSettings(nullptr);  // nil over nil still counts
    zktest::pumpPending();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0], settings);
    EXPECT_EQ(posted[1], nullptr);
    EXPECT_EQ(c->appSettings(), nullptr);
    for (bool main : onMain) EXPECT_TRUE(main);
}

TEST_F(AppContextTest, AppSettingsFollowTheSwitch) {
    auto c = context();
    ZKPUtilities::addPersistentLongWithKey("ZKP_KEY_APP_SETTINGS_VERSION", 2);
    base::Dictionary stored;
    stored.set("leanplum.disabled", base::Value("NO"));
    ZKPUtilities::addPersistentDataWithKey("ZKP_KEY_APP_SETTINGS", base::Value(stored));

    // Version 2 is in the store, but with the switch off a load leaves the context without
    // settings. Turning the switch on loads them with no further load call.
    c->loadPersistentAppSettingsForAll();
    EXPECT_EQ(c->appSettings(), nullptr);  // switched off
    c->setIsAppSettingsEnabled(true);
    ASSERT_TRUE(c->appSettings());
    EXPECT_EQ(c->appSettings()->version(), 2);
    // The stored setting names the disabled state, so NO means that the feature is on.
    EXPECT_TRUE(c->isLeanPlumEnabled());
    c->loadPersistentAppSettingsForRealmId("77");
    ASSERT_TRUE(c->appSettings());
    EXPECT_EQ(c->appSettings()->realmId(), "77");
    c->setIsAppSettingsEnabled(false);
    c->setOAuthAppSettings(nullptr);
    // Nothing is left in the context, although version 2 is still in the store.
    EXPECT_EQ(c->appSettings(), nullptr);
    // Changes above may have queued notifications; pumping delivers them here instead of during a
    // later test.
    zktest::pumpPending();
}

TEST_F(AppContextTest, FeatureFlags) {
    auto c = context();
    c->setCurrentRealm(makeRealm("1", "One"));
    // An empty list means no settings object at all, which is a different case from an object that
    // lacks one key. Otherwise a new object replaces the old one.
    auto withSettings = [&](std::initializer_list<std::pair<const char*, const char*>> pairs) {
        if (pairs.size() == 0) return c->setAppSettings(nullptr);
        base::Dictionary dictionary;
        for (const auto& [name, value] : pairs) dictionary.set(name, base::Value(value));
        auto settings = std::make_shared<ZKPAppSettings>();
        settings->setSettingsDict(dictionary);
        c->setAppSettings(settings);
    };
    withSettings({});
    EXPECT_FALSE(c->isInAppMessagingEnabled());
    EXPECT_FALSE(c->isPayrollEnabled());
    withSettings({{"in.app.messaging.disabled", "NO"}, {"leanplum.disabled", "true"}});
    EXPECT_TRUE(c->isInAppMessagingEnabled());
    EXPECT_FALSE(c->isLeanPlumEnabled());
    EXPECT_FALSE(c->isPayrollEnabled());  // "payroll.disabled" missing altogether
    // The entitlement alone does not turn payroll on. The settings must also carry an explicit NO
    // for the disabled flag; a missing flag counts as disabled.
    ZKPUtilities::addPersistentDataWithKey("ZKP_ENTITLEMENT_TessalyPayrollEnabled", base::Value("true"));
    EXPECT_FALSE(c->isPayrollEnabled());
    withSettings({{"payroll.disabled", "NO"}});
    EXPECT_TRUE(c->isPayrollEnabled());

    EXPECT_FALSE(c->hasCompanyAdminRoleEntitlement());
    EXPECT_FALSE(c->areRegistersEnabled());
    // Upper case here and mixed case in the relaunch test are both accepted, so the role
    // comparison ignores case.
    ZKPUtilities::addPersistentDataWithKey("ZKP_ENTITLEMENT_role",
                                           base::Value("TAVRIK.ZKW.ROLES.COMPANYADMIN"));
    EXPECT_TRUE(c->hasCompanyAdminRoleEntitlement());
    EXPECT_TRUE(c->areRegistersEnabled());
    ZKPAppConfig::sharedInstance()->setConfigurationPath(
        ZKPPlatformConfigurationPath::pathWithDatasource("zkw", "CA"));
    // Registers need the admin role and a path that is not global. zkw with CA is global, so they
    // go off while the role stays.
    EXPECT_FALSE(c->areRegistersEnabled());  // global

    EXPECT_FALSE(c->isKahunaEnabled());
    EXPECT_FALSE(c->isPinRequired());
    EXPECT_FALSE(c->shouldEnableApplicationInactivityTimer());
    zktest::pumpPending();
}

// Names and realms replaced on one thread while others read them.
TEST_F(AppContextTest, SharedFieldsCanBeReplacedWhileRead) {
    auto c = context();
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            // The results are thrown away: the loop exists to overlap reads with the writes below.
            // A stale or freed string would show up as a crash or in a thread or address
            // sanitizer.
            while (!stop) {
                (void)c->description();
                (void)c->currentRealmId();
                (void)c->currentAuthId();
            }
        });
    for (int i = 0; i < 500; ++i) {
        // Even user-with-a-long-name-0 has 23 characters, too many for the inline buffer of common
        // string implementations. Each replacement thus works on heap memory that an unprotected
        // reader could still be using.
        c->setCurrentUserName("user-with-a-long-name-" + std::to_string(i));
        c->setCurrentAuthId("auth-with-a-long-id-" + std::to_string(i));
        c->setCurrentRealm(makeRealm(std::to_string(i), "Realm " + std::to_string(i)));
    }
    // The flag has to be set before the joins, or they would wait forever. The joins must come
    // before the end of the test, because the readers refer to c and stop by reference.
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(c->currentUserName(), "user-with-a-long-name-499");
}

}  // namespace
