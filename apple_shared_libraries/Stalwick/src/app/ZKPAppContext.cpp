/*
 * Holds the state of the current session for the whole process: user, company, network status, app
 * settings and language tables, with the identity and the tables also kept in persistent storage.
 * sharedInstance() builds the context from the stored values and then starts its network watching.
 * mutex_ guards the fields in memory, writeMutex_ puts the identity setters in order while they
 * also write to storage, and languageTOCMutex_ guards the two language tables. The static storage
 * functions take the current user and company ids from the shared instance to build folders and
 * keys.
 */
#include "app/ZKPAppContext.h"

#include <algorithm>
#include <map>

#include "app/ZKPAppSettings.h"
#include "app/ZKPLanguageTOCFetcher.h"
#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/Locale.h"
#include "base/Notification.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/ProcessInfo.h"
#include "base/PropertyList.h"
#include "base/SequenceChecker.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "net/URL.h"
#include "net/ZKPReachability.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/CryptoUtils.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "utilities/ZKPUtilitiesContext.h"

namespace {

// Held while the context is built and started, so a second thread waits for a started one. The
// constructor must not reach sharedInstance(), not even through the ZKPUtilitiesContext closures,
// because gShared is still empty and this lock is taken.
base::Mutex gSharedLock;
std::shared_ptr<ZKPAppContext> gShared;

// One lock per key-value file, so that each read-modify-write of a file runs alone.
base::Mutex gFileLocksLock;
// Keyed by the text of the path, so callers must spell the path of one file the same way to share
// its lock. Entries stay for the life of the process.
std::map<std::string, std::shared_ptr<base::Mutex>, std::less<>> gFileLocks;

// Hands back a shared lock that the caller takes after gFileLocksLock is released, so work on one
// file does not hold up work on another.
std::shared_ptr<base::Mutex> lockForFile(const std::string& path) {
    std::lock_guard lock(gFileLocksLock);
    auto& entry = gFileLocks[path];
    if (!entry) entry = std::make_shared<base::Mutex>();
    return entry;
}

// The text is stored under NSLocalizedDescription, the key under which Foundation keeps the
// readable message of an error.
base::Error storageError(ZKPAppContextError code, std::string description) {
    base::Dictionary info;
    info.set("NSLocalizedDescription", base::Value(std::move(description)));
    return base::Error(std::string(kZKPAppContextErrorDomain), code, std::move(info));
}

// A name used as one path component: not empty, not "." or "..", no "/", no ".." and no NUL.
bool isSafeComponent(std::string_view name) {
    // The name ".." needs no test of its own because the search for ".." finds it; the same search
    // refuses a name such as "a..b". A NUL would end the path early in a C file call.
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Storage holds plain strings here, so a missing value is written as an empty one.
std::string stringOrEmpty(const std::optional<std::string>& value) { return value.value_or(std::string()); }

// Folds an empty string into "no value", so that callers have one case to test.
std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

// A missing object counts as status 0, the value the checks below read as not reachable.
std::int32_t statusOf(const std::shared_ptr<ZKPReachability>& reach) {
    return reach ? static_cast<std::int32_t>(reach->currentReachabilityStatus()) : 0;
}

}  // namespace

// ---- Life cycle

namespace {

// The utilities read the signed-in context through their own small interface.
const bool gUtilitiesContextInstalled = [] {
    // Runs during static initialization and only stores closures. Each closure asks for the shared
    // instance when it is called, so no context is made here and the closures follow a new
    // instance after cleanup().
    auto& context = ZKPUtilitiesContext::shared();
    context.currentRealmId = [] { return ZKPAppContext::sharedInstance()->currentRealmId(); };
    context.currentAuthId = [] { return ZKPAppContext::sharedInstance()->currentAuthId(); };
    return true;
}();

}  // namespace

std::shared_ptr<ZKPAppContext> ZKPAppContext::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) {
        gShared = std::shared_ptr<ZKPAppContext>(new ZKPAppContext());
        // Must follow the assignment: start() uses weak_from_this(), which is empty until a
        // shared_ptr owns the object.
        gShared->start();
    }
    return gShared;
}

// Takes the instance out of gShared first, so the next sharedInstance() builds a new one. Anyone
// still holding the old context keeps a usable object, but one that no longer follows
// notifications.
void ZKPAppContext::cleanup() {
    std::shared_ptr<ZKPAppContext> context;
    {
        std::lock_guard lock(gSharedLock);
        context = std::move(gShared);
    }
    if (!context) return;
    // Declared outside the locked block so that the tokens outlive it.
    base::ObserverToken reachability;
    base::ObserverToken appSettings;
    {
        std::lock_guard lock(context->mutex_);
        reachability = std::move(context->reachabilityObservation_);
        appSettings = std::move(context->appSettingsObservation_);
        context->signOnManager_.reset();
    }
    // Ended outside the lock: an observer running now may take it.
    reachability.reset();
    appSettings.reset();
}

// Restores the last user and company from storage. It takes no lock because no other thread can
// see the object yet, and it leaves the observers to start().
ZKPAppContext::ZKPAppContext() {
    // The realm object is made even when nothing is stored, so currentRealm() is not null after
    // construction; its id and name may be missing.
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId(ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_REALM_ID));
    realm->setName(ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_COMPANY_NAME));
    // The app is added only when a service name was stored; its instance id and status mean
    // nothing without it.
    if (auto service = ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_SERVICE_NAME)) {
        auto app = std::make_shared<OAuthMobileApp>();
        app->setName(std::move(service));
        app->setAppInstanceId(ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_APP_INSTANCE_ID));
        app->setStatus(ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_APP_STATUS));
        realm->replaceApps({app});
    }
    currentRealm_ = std::move(realm);
    currentUserName_ = ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_USER_NAME);
    currentAuthId_ = ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_AUTH_ID);
    loadLanguageTOC(staticContentTOC_);
    loadLanguageTOC(outageTOC_);
}

// Second half of construction. The order matters: first the observer, then the three stored
// objects, then their notifiers, because reachabilityChanged recognizes a sender by comparing it
// with the stored pointers and would ignore one that is not stored yet.
void ZKPAppContext::start() {
    // The context owns the observer token, so a strong capture would tie the two together and keep
    // the context alive.
    std::weak_ptr<ZKPAppContext> weakSelf = weak_from_this();
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        kReachabilityChangedNotification, nullptr, [weakSelf](const base::Notification& notification) {
            if (auto self = weakSelf.lock()) self->reachabilityChanged(notification);
        });
    auto host = ZKPReachability::reachabilityWithHostName(std::string(kReachabilityTestHost));
    auto internet = ZKPReachability::reachabilityForInternetConnection();
    auto wifi = ZKPReachability::reachabilityForLocalWiFi();
    {
        std::lock_guard lock(mutex_);
        reachabilityObservation_ = std::move(observation);
        hostReach_ = host;
        internetReach_ = internet;
        wifiReach_ = wifi;
    }
    // Runs after mutex_ is released, since a notification delivered at once would need that lock
    // in reachabilityChanged.
    for (const auto& reach : {host, internet, wifi}) {
        // A notifier that does not start is only logged; the other sources go on reporting.
        if (reach && !reach->startNotifier())
            ZKP_LOG_WARNING(base::format("Reachability changes cannot be watched: %@", reach->description()));
    }
}

ZKPAppContext::~ZKPAppContext() = default;

std::string ZKPAppContext::description() const {
    std::lock_guard lock(mutex_);
    return base::format("<#ZKPAppContext currentUserName=%@; currentAuthId=%@; currentRealm=%@>",
                        currentUserName_, currentAuthId_, currentRealm_);
}

// ---- Identity

std::shared_ptr<OAuthRealmInfo> ZKPAppContext::currentRealm() const {
    std::lock_guard lock(mutex_);
    return currentRealm_;
}

void ZKPAppContext::setCurrentRealm(std::shared_ptr<OAuthRealmInfo> realm) {
    // Held over both the change in memory and the writes below, so two setters cannot leave one
    // value in memory and the other in storage. Readers take only mutex_ and do not wait for
    // storage.
    std::lock_guard write(writeMutex_);
    {
        std::lock_guard lock(mutex_);
        // Compares pointers, not contents. The same object set again after being edited in place
        // is not written again, while a different object with equal ids is.
        if (realm == currentRealm_) return;
        currentRealm_ = realm;
    }
    std::shared_ptr<OAuthMobileApp> service = realm ? realm->service() : nullptr;
    // With a null realm all five keys are written as empty strings, and with a realm that has no
    // service the last three are, so no value of the previous company is left behind.
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_CURRENT_REALM_ID,
                                           base::Value(realm ? stringOrEmpty(realm->id()) : ""));
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_CURRENT_COMPANY_NAME,
                                           base::Value(realm ? stringOrEmpty(realm->name()) : ""));
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_CURRENT_SERVICE_NAME,
                                           base::Value(service ? stringOrEmpty(service->name()) : ""));
    ZKPUtilities::addPersistentDataWithKey(
        ZKP_KEY_CURRENT_APP_INSTANCE_ID, base::Value(service ? stringOrEmpty(service->appInstanceId()) : ""));
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_CURRENT_APP_STATUS,
                                           base::Value(service ? stringOrEmpty(service->status()) : ""));
}

std::optional<std::string> ZKPAppContext::currentUserName() const {
    std::lock_guard lock(mutex_);
    return currentUserName_;
}

void ZKPAppContext::setCurrentUserName(std::optional<std::string> name) {
    std::lock_guard write(writeMutex_);
    // Copied before the name is moved into the field below.
    const std::string persisted = stringOrEmpty(name);
    {
        std::lock_guard lock(mutex_);
        currentUserName_ = std::move(name);
    }
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_CURRENT_USER_NAME, base::Value(persisted));
}

std::optional<std::string> ZKPAppContext::currentAuthId() const {
    std::lock_guard lock(mutex_);
    return currentAuthId_;
}

void ZKPAppContext::setCurrentAuthId(std::optional<std::string> authId) {
    std::lock_guard write(writeMutex_);
    const std::string persisted = stringOrEmpty(authId);
    {
        std::lock_guard lock(mutex_);
        // An unchanged id leaves before the storage write as well. setCurrentUserName has no such
        // test and writes each time.
        if (authId == currentAuthId_) return;
        currentAuthId_ = std::move(authId);
    }
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_CURRENT_AUTH_ID, base::Value(persisted));
}

// Empty both when there is no realm and when the realm has no id. It locks through currentRealm(),
// so callers must not hold mutex_.
std::optional<std::string> ZKPAppContext::currentRealmId() const {
    auto realm = currentRealm();
    return realm ? realm->id() : std::nullopt;
}

// Hashes the company id followed by the name of its accounting app, so the same company with
// another app gets another value. The demo answers a fixed text that is not a hash.
std::string ZKPAppContext::realmOfferingHash() const {
    if (isRunningDemo()) return "DEMO_TEMPLATES";
    auto realm = currentRealm();
    std::optional<std::string> id = realm ? realm->id() : std::nullopt;
    auto app = realm ? realm->getAccountingApp() : nullptr;
    std::optional<std::string> appName = app ? app->name() : std::nullopt;
    return CryptoUtils::getSHA1Hash(base::format("%@%@", id, appName));
}

// Needs login status 1 and an equal company id; a current company that is merely remembered from
// storage is not enough.
bool ZKPAppContext::isLoggedIntoRealmWithId(std::string_view realmId) const {
    auto id = currentRealmId();
    return loginStatus() == 1 && id && *id == realmId;
}

// ---- Login status and expiry

std::int64_t ZKPAppContext::loginStatus() const {
    return ZKPUtilities::getPersistentLongWithKey(ZKP_KEY_LOGIN_STATUS);
}

void ZKPAppContext::setLoginStatus(std::int64_t status) {
    ZKPUtilities::addPersistentLongWithKey(ZKP_KEY_LOGIN_STATUS, status);
}

std::int64_t ZKPAppContext::currentLoginExpirationTime() const {
    return ZKPUtilities::getPersistentLongWithKey(ZKP_KEY_CURRENT_LOGIN_EXPIRATION);
}

void ZKPAppContext::setCurrentLoginExpirationTime(std::int64_t time) {
    ZKPUtilities::addPersistentLongWithKey(ZKP_KEY_CURRENT_LOGIN_EXPIRATION, time);
    // Pushes the new time out to storage at once, which setLoginStatus does not do.
    ZKPUtilities::synchronizePersistentData();
}

// Stores -1 in place of a time.
void ZKPAppContext::resetCurrentLoginExpiration() { setCurrentLoginExpirationTime(-1); }

// Does not look at the stored expiration time: the login counts as expired when the OAuth manager
// holds no token, or when there is no manager.
bool ZKPAppContext::hasCurrentLoginExpired() const {
    auto manager = OAuthManagerInterface::shared();
    return !(manager && manager->hasOAuthToken());
}

std::int64_t ZKPAppContext::getNumLogins() const {
    // The user name is part of the key, so each user has a separate count and a change of the
    // current user changes the answer.
    return ZKPUtilities::getPersistentLongWithKey(base::format(ZKP_KEY_NUM_LOGINS_FOR, currentUserName()));
}

void ZKPAppContext::setNumLogins(std::int64_t count) {
    ZKPUtilities::addPersistentLongWithKey(base::format(ZKP_KEY_NUM_LOGINS_FOR, currentUserName()), count);
}

std::int64_t ZKPAppContext::incrementLoginCount() {
    // With a stored count of 4 this stores 5 and returns 5.
    const std::int64_t count = getNumLogins() + 1;
    setNumLogins(count);
    return count;
}

// Puts the current company id into the key format, which keeps the conflict and home currency
// flags of different companies apart. Reading or setting such a flag therefore always concerns the
// company that is current at the time of the call.
std::string ZKPAppContext::realmKey(std::string_view format) const {
    return base::format(format, currentRealmId());
}

bool ZKPAppContext::isDataInConflict() const {
    return ZKPUtilities::getPersistentBoolWithKey(realmKey(ZKP_KEY_DATA_CONFLICT_FOR));
}

void ZKPAppContext::setIsDataInConflict(bool conflict) {
    ZKPUtilities::addPersistentBoolWithKey(realmKey(ZKP_KEY_DATA_CONFLICT_FOR), conflict);
}

bool ZKPAppContext::didHomeCurrencyChange() const {
    return ZKPUtilities::getPersistentBoolWithKey(realmKey(ZKP_KEY_HOME_CURRENCY_CHANGED_FOR));
}

void ZKPAppContext::setDidHomeCurrencyChange(bool changed) {
    ZKPUtilities::addPersistentBoolWithKey(realmKey(ZKP_KEY_HOME_CURRENCY_CHANGED_FOR), changed);
}

// ---- Reachability

bool ZKPAppContext::isInternetReachable() const {
    // Answers from the statuses last delivered by notifications and starts no check;
    // isInternetReachable_synchronous asks afresh.
    return hostNetworkStatus_ != 0 || internetNetworkStatus_ != 0 || wifiNetworkStatus_ != 0;
}

bool ZKPAppContext::isInternetReachableOnWiFi() const {
    // Status 1 is the one this code counts as Wi-Fi. One source reporting it is enough.
    return hostNetworkStatus_ == 1 || internetNetworkStatus_ == 1 || wifiNetworkStatus_ == 1;
}

// Uses no instance, so it can be called without creating the context. The host name is tried last,
// only when the first two sources both report 0.
bool ZKPAppContext::isInternetReachable_synchronous() {
    if (statusOf(ZKPReachability::reachabilityForInternetConnection()) != 0) return true;
    if (statusOf(ZKPReachability::reachabilityForLocalWiFi()) != 0) return true;
    return statusOf(ZKPReachability::reachabilityWithHostName(std::string(kReachabilityTestHost))) != 0;
}

void ZKPAppContext::reachabilityChanged(const base::Notification& notification) {
    // The sender carries the status, so a notification from anything other than a reachability
    // object cannot be used.
    auto object = std::dynamic_pointer_cast<ZKPReachability>(notification.senderObject());
    if (!object) {
        ZKP_LOG_ERROR("Reachability notification without a reachability object");
        return;
    }
    // Read before mutex_ is taken, so the lock covers only the comparison and the store.
    const auto status = statusOf(object);
    std::lock_guard lock(mutex_);
    // Matched by identity: a reachability object that is none of the three changes nothing, even
    // though it posts the same notification.
    if (object == hostReach_)
        hostNetworkStatus_ = status;
    else if (object == internetReach_)
        internetNetworkStatus_ = status;
    else if (object == wifiReach_)
        wifiNetworkStatus_ = status;
}

std::shared_ptr<ZKPReachability> ZKPAppContext::hostReach() const {
    std::lock_guard lock(mutex_);
    return hostReach_;
}

// Only swaps the object. It neither starts the notifier nor refreshes the stored host status,
// which changes with the next notification from the new object. The internet and Wi-Fi setters
// work the same way.
void ZKPAppContext::setHostReach(std::shared_ptr<ZKPReachability> reach) {
    std::lock_guard lock(mutex_);
    hostReach_ = std::move(reach);
}

std::shared_ptr<ZKPReachability> ZKPAppContext::internetReach() const {
    std::lock_guard lock(mutex_);
    return internetReach_;
}

void ZKPAppContext::setInternetReach(std::shared_ptr<ZKPReachability> reach) {
    std::lock_guard lock(mutex_);
    internetReach_ = std::move(reach);
}

std::shared_ptr<ZKPReachability> ZKPAppContext::wifiReach() const {
    std::lock_guard lock(mutex_);
    return wifiReach_;
}

void ZKPAppContext::setWifiReach(std::shared_ptr<ZKPReachability> reach) {
    std::lock_guard lock(mutex_);
    wifiReach_ = std::move(reach);
}

// ---- App settings and query values

void ZKPAppContext::setIsAppSettingsEnabled(bool enabled) {
    // Set before the load below, which stores null settings while the flag is off.
    isAppSettingsEnabled_ = enabled;
    // Declared outside the inner blocks so that the old observer ends after mutex_ is released, as
    // in cleanup().
    base::ObserverToken ended;
    if (enabled) {
        loadPersistentAppSettingsForAll();
        // Applied once directly; the observer registered next handles later changes.
        appSettingsChanged();
        std::weak_ptr<ZKPAppContext> weakSelf = weak_from_this();
        auto observation = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_APPSETTINGS_CHANGED, nullptr, [weakSelf](const base::Notification&) {
                if (auto self = weakSelf.lock()) self->appSettingsChanged();
            });
        std::lock_guard lock(mutex_);
        // Enabling twice replaces the earlier observer, so one change is not handled twice.
        ended = std::exchange(appSettingsObservation_, std::move(observation));
    } else {
        std::lock_guard lock(mutex_);
        // Disabling ends the observation but leaves the current settings object in place. The next
        // load or setOAuthAppSettings call replaces it with null.
        ended = std::move(appSettingsObservation_);
    }
}

std::shared_ptr<ZKPAppSettings> ZKPAppContext::appSettings() const {
    std::lock_guard lock(mutex_);
    return appSettings_;
}

void ZKPAppContext::setAppSettings(std::shared_ptr<ZKPAppSettings> settings) {
    {
        std::lock_guard lock(mutex_);
        // Settings with equal contents are dropped without a notification. A null value skips this
        // test, so setting null posts even when there were no settings before.
        if (settings && appSettings_ && settings->isEqual(*appSettings_)) return;
        appSettings_ = settings;
    }
    // Posted later on the main queue, after mutex_ is released, so observers run on the main
    // thread and may call appSettings(). The notification carries the object set by this call,
    // even if another has replaced it by then.
    base::DispatchQueue::main()->async([settings = std::move(settings)] {
        base::NotificationCenter::defaultCenter().post(ZKPN_APPSETTINGS_CHANGED, settings);
    });
}

void ZKPAppContext::setOAuthAppSettings(const std::shared_ptr<const OAuthAppSettings>& settings) {
    // While app settings are off, this and the two loaders below store null whatever they are
    // given.
    setAppSettings(isAppSettingsEnabled() ? ZKPAppSettings::makeWithOAuthAppSettings(settings) : nullptr);
}

void ZKPAppContext::loadPersistentAppSettingsForAll() {
    setAppSettings(isAppSettingsEnabled() ? ZKPAppSettings::make() : nullptr);
}

void ZKPAppContext::loadPersistentAppSettingsForRealmId(const std::optional<std::string>& realmId) {
    setAppSettings(isAppSettingsEnabled() ? ZKPAppSettings::makeWithRealmId(realmId) : nullptr);
}

std::string ZKPAppContext::authQueryParams() const {
    // Gives "?settingsVersion=0" when app settings are on and an empty string otherwise.
    return isAppSettingsEnabled() ? base::format("?%@=%d", "settingsVersion", 0) : std::string();
}

// The first parameter gets "?" and the later ones "&". For one pair a=1 the result is
// "?settingsVersion=0&a=1" with app settings on and "?a=1" with them off. Keys and values go in as
// given, so they must already be in the form a URL needs.
std::string ZKPAppContext::authQueryParamsWithAdditionalQueryParams(
    const std::optional<base::Dictionary>& params) const {
    std::string result = authQueryParams();
    if (!params) return result;
    for (const auto& [key, value] : *params)
        result += base::format(result.empty() ? "?%@=%@" : "&%@=%@", key, value);
    return result;
}

bool ZKPAppContext::useEdgeCachingOnGateway() {
    const auto arguments = base::ProcessInfo::shared().arguments();
    return std::find(arguments.begin(), arguments.end(), "-useEdgeCachingOnGateway") != arguments.end();
}

// An explicit "V2" or "V3" in the configuration decides. For another version text the data source
// does: "zkl" means no, while a different source or no configuration path means yes.
bool ZKPAppContext::usingV3DataServices() const {
    auto config = ZKPAppConfig::sharedInstance();
    const auto& version = config->defaultCDMVersion();
    if (version == "V2") return false;
    if (version == "V3") return true;
    auto path = config->configurationPath();
    return !(path && path->datasource() == "zkl");
}

// ---- Feature flags

std::optional<std::string> ZKPAppContext::entitlement(std::string_view name) const {
    // Entitlements are read from persistent storage under a common prefix, so they can be answered
    // without app settings.
    return ZKPUtilities::getPersistentStringWithKey(base::format("%@%@", ZKP_ENTITLEMENT_PREFIX, name));
}

// Serves settings that name a feature as disabled: the feature is on only when the setting has
// arrived and is false. With no settings, with the setting missing, or with it true, the answer is
// false, so a feature stays off until the settings say otherwise.
bool ZKPAppContext::settingIsPresentAndNo(std::string_view name) const {
    auto settings = appSettings();
    if (!settings) return false;
    auto value = settings->valueForSetting(name);
    return value && !base::Value(*value).boolValue();
}

bool ZKPAppContext::hasCompanyAdminRoleEntitlement() const {
    auto role = entitlement(kEntitlementRole);
    return role && base::asciiEqualsIgnoringCase(*role, kCompanyAdminRole);
}

bool ZKPAppContext::areRegistersEnabled() const {
    auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    // Needs the admin role and a configuration that is not global; a missing configuration path
    // counts as not global.
    return hasCompanyAdminRoleEntitlement() && !(path && path->isGlobal());
}

bool ZKPAppContext::isInAppMessagingEnabled() const {
    return settingIsPresentAndNo("in.app.messaging.disabled");
}

bool ZKPAppContext::isLeanPlumEnabled() const { return settingIsPresentAndNo("leanplum.disabled"); }

bool ZKPAppContext::hasPayrollEntitlement() const {
    auto payroll = entitlement(kEntitlementPayrollEnabled);
    return payroll && base::asciiEqualsIgnoringCase(*payroll, "true");
}

// Stricter than hasPayrollEntitlement: the company must have the entitlement and the settings must
// hold "payroll.disabled" as false.
bool ZKPAppContext::isPayrollEnabled() const {
    auto payroll = entitlement(kEntitlementPayrollEnabled);
    return settingIsPresentAndNo("payroll.disabled") && payroll &&
           base::asciiEqualsIgnoringCase(*payroll, "true");
}

// Joins name and company id with a dot, so company 123 keeps its switch under "name.123".
std::string ZKPAppContext::switchKey(std::string_view name) const {
    return base::format("%@.%@", name, currentRealmId());
}

bool ZKPAppContext::realmSwitch(std::string_view name) const {
    return ZKPUtilities::getPersistentBoolWithKey(switchKey(name));
}

void ZKPAppContext::setRealmSwitch(std::string_view name, bool value) {
    ZKPUtilities::addPersistentBoolWithKey(switchKey(name), value);
    // Flushed at once, so the choice does not wait for a later write of the storage.
    ZKPUtilities::synchronizePersistentData();
}

// Although const, the first read writes the default to storage. From then on the stored value
// answers, so a later change of the default does not reach a company whose switch was already
// read.
bool ZKPAppContext::realmSwitchStoringDefault(std::string_view name, bool defaultValue) const {
    const std::string key = switchKey(name);
    if (!ZKPUtilities::hasPersistentDataWithKey(key)) {
        ZKPUtilities::addPersistentBoolWithKey(key, defaultValue);
        ZKPUtilities::synchronizePersistentData();
        return defaultValue;
    }
    return ZKPUtilities::getPersistentBoolWithKey(key);
}

// The switch is stored the other way round, as "disabled", so setIsSwiftillEnabled(true) stores
// false. Turning it on is not enough by itself: the entitlement is needed too.
bool ZKPAppContext::isSwiftillEnabled() const {
    return !realmSwitch(kSwiftillDisabled) && hasSwiftillEntitlement();
}

void ZKPAppContext::setIsSwiftillEnabled(bool enabled) { setRealmSwitch(kSwiftillDisabled, !enabled); }

bool ZKPAppContext::wasSwiftillSignupClicked() const { return realmSwitch(kSwiftillSignupClicked); }

void ZKPAppContext::setSwiftillSignupClicked(bool clicked) {
    setRealmSwitch(kSwiftillSignupClicked, clicked);
}

bool ZKPAppContext::wasSwiftillTryItClicked() const { return realmSwitch(kSwiftillTryItClicked); }

void ZKPAppContext::setSwiftillTryItClicked(bool clicked) { setRealmSwitch(kSwiftillTryItClicked, clicked); }

// Starts as true for a company that has made no choice; the explanation flag below starts as
// false.
bool ZKPAppContext::printSignatures() const { return realmSwitchStoringDefault(kPrintSignatures, true); }

void ZKPAppContext::setPrintSignatures(bool print) { setRealmSwitch(kPrintSignatures, print); }

bool ZKPAppContext::printSignaturesExplanationShown() const {
    return realmSwitchStoringDefault(kPrintSignaturesExplanationShown, false);
}

void ZKPAppContext::setPrintSignaturesExplanationShown(bool shown) {
    setRealmSwitch(kPrintSignaturesExplanationShown, shown);
}

// ---- Plain values

std::shared_ptr<ZKPAppPayrollConfigDelegate> ZKPAppContext::zkpAppPayrollConfigDelegate() const {
    std::lock_guard lock(mutex_);
    // Held weakly, like the sign-on manager and the background operation below: the context does
    // not keep these objects alive, and the getters answer null once their owners have let go.
    // Callers should keep the returned pointer while they use it.
    return payrollConfigDelegate_.lock();
}

void ZKPAppContext::setZkpAppPayrollConfigDelegate(
    const std::shared_ptr<ZKPAppPayrollConfigDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    payrollConfigDelegate_ = delegate;
}

std::shared_ptr<ZKPSignOnManagerProtocol> ZKPAppContext::signOnManager() const {
    std::lock_guard lock(mutex_);
    return signOnManager_.lock();
}

void ZKPAppContext::setSignOnManager(const std::shared_ptr<ZKPSignOnManagerProtocol>& manager) {
    std::lock_guard lock(mutex_);
    signOnManager_ = manager;
}

std::shared_ptr<base::Operation> ZKPAppContext::currentBackgroundDBOperation() const {
    std::lock_guard lock(mutex_);
    return currentBackgroundDBOperation_.lock();
}

void ZKPAppContext::setCurrentBackgroundDBOperation(const std::shared_ptr<base::Operation>& operation) {
    std::lock_guard lock(mutex_);
    currentBackgroundDBOperation_ = operation;
}

// ---- Request values

std::string ZKPAppContext::usersAcceptLanguageHeaderValue() const {
    // Builds a tag such as "fr-CA". With no preferred language the value is "en".
    auto config = ZKPAppConfig::sharedInstance();
    const auto languages = config->preferredLanguages();
    if (languages.empty()) return "en";
    // The last entry of the list is the preferred one; languagePathComponentForLanguageTOC also
    // reads this list from its end.
    std::string language = languages.back();
    std::replace(language.begin(), language.end(), '_', '-');
    // A language that already names a region is used as it is: "pt_BR" becomes "pt-BR" and no
    // country is added.
    if (language.find('-') != std::string::npos) return language;
    std::optional<std::string> country;
    // The country of the configuration comes before that of the device. "fr" with configuration
    // country "CA" gives "fr-CA"; with no country from either place the result is "fr".
    if (auto path = config->configurationPath()) country = nonEmpty(path->country());
    if (!country) country = nonEmpty(base::Locale::currentLocale().countryCode());
    return country ? language + "-" + *country : language;
}

std::optional<std::string> ZKPAppContext::emailForQueryParams() const {
    return ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_EMAIL);
}

std::optional<std::string> ZKPAppContext::companyCountryForQueryParams() const {
    auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path ? path->country() : std::nullopt;
}

// ---- Per-user and per-company storage

std::optional<std::string> ZKPAppContext::applicationSupportDirectory() {
    const base::Value& executable = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleExecutable");
    // The executable name becomes a folder name, so it has to pass the same test as the ids below.
    if (!executable.isString() || !isSafeComponent(*executable.asString())) return std::nullopt;
    const std::string support = base::Paths::applicationSupport();
    if (support.empty()) return std::nullopt;
    const std::string path = support + "/" + executable.stringValue();
    // The folder is created when it is asked for, so a caller gets a path it can write under or no
    // value.
    if (auto created = base::Files::createDirectory(path, true); !created) {
        ZKP_LOG_ERROR(base::format("Unable to create application support directory %@: %@", path,
                                   created.error().description()));
        return std::nullopt;
    }
    return path;
}

std::string ZKPAppContext::currentUserRealmTuple() {
    auto context = sharedInstance();
    return base::format("%@/%@", context->currentAuthId(), context->currentRealmId());
}

std::expected<std::string, base::Error> ZKPAppContext::supportDirectoryForAuthIdRealmId(
    const std::optional<std::string>& authId, const std::optional<std::string>& realmId) {
    // Both ids are required. With one of them empty the path would end at a parent folder shared
    // by several companies or users.
    if (!nonEmpty(authId) || !nonEmpty(realmId))
        return std::unexpected(storageError(kZKPAppContextNoUserRealm, "No user or company is current"));
    const bool production = ZKPAppConfig::sharedInstance()->getServer() == ZKPServerEnvironmentProduction;
    // In production the folder carries the SHA-1 of the auth id in place of the id itself; other
    // environments show the plain id. The company id is used as it is in both.
    const std::string userPart = production ? CryptoUtils::getSHA1Hash(*authId) : *authId;
    // Tested before any folder is made, since an id containing "/" or ".." could lead outside the
    // application's folder.
    if (!isSafeComponent(userPart) || !isSafeComponent(*realmId)) {
        ZKP_LOG_ERROR("Refused a user or company id that cannot name a folder");
        return std::unexpected(
            storageError(kZKPAppContextUnsafeName, "The user or company id is not a folder name"));
    }
    auto application = applicationSupportDirectory();
    if (!application)
        return std::unexpected(storageError(kZKPAppContextNoFolder, "No application support folder"));
    // The layout is application folder, then user, then company, so one user's companies lie side
    // by side.
    const std::string path = *application + "/" + userPart + "/" + *realmId;
    if (auto created = base::Files::createDirectory(path, true); !created) {
        ZKP_LOG_ERROR(base::format("Unable to create application support realm directory within %@: %@",
                                   *application, created.error().description()));
        return std::unexpected(created.error());
    }
    return path;
}

std::optional<std::string> ZKPAppContext::supportDirectoryForCurrentUserRealm() {
    auto context = sharedInstance();
    auto path = supportDirectoryForAuthIdRealmId(context->currentAuthId(), context->currentRealmId());
    // The reason for a failure is dropped here. Callers that need it use
    // supportDirectoryForAuthIdRealmId directly, as writeUserAppData does.
    if (!path) return std::nullopt;
    return *path;
}

std::optional<std::string> ZKPAppContext::appDataPathForCurrentUserRealm() {
    auto folder = supportDirectoryForCurrentUserRealm();
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(kAppDataFileName);
}

// Changes one key by reading the whole dictionary, editing it and writing the whole file back. The
// file's lock spans all three steps, since two writers that both read the old contents would lose
// one of the changes.
std::expected<void, base::Error> ZKPAppContext::writeAppDataAtPath(const std::string& path,
                                                                   const base::Value& value,
                                                                   std::string_view key) {
    auto fileLock = lockForFile(path);
    std::lock_guard lock(*fileLock);
    base::Dictionary data;
    // A file that is missing, unreadable or not a dictionary counts as empty, so the write below
    // replaces it with a dictionary holding only this key.
    if (auto stored = base::PropertyList::readFile(path); stored && stored->isDictionary())
        data = *stored->asDictionary();
    // Writing a null value means removing the key.
    if (value.isNull())
        data.remove(key);
    else
        data.set(std::string(key), value);
    return base::PropertyList::writeFile(path, base::Value(std::move(data)), base::PropertyList::Format::XML);
}

base::Value ZKPAppContext::readAppDataAtPath(const std::string& path, std::string_view key) {
    auto stored = base::PropertyList::readFile(path);
    // A file that is missing or not a dictionary reads as null, just like a null value, so a
    // caller cannot tell the two apart.
    if (!stored || !stored->isDictionary()) return base::Value();
    return stored->asDictionary()->get(key);
}

std::expected<void, base::Error> ZKPAppContext::writeUserAppData(const base::Value& value,
                                                                 std::string_view key) {
    auto context = sharedInstance();
    auto folder = supportDirectoryForAuthIdRealmId(context->currentAuthId(), context->currentRealmId());
    if (!folder) return std::unexpected(folder.error());
    return writeAppDataAtPath(*folder + "/" + std::string(kAppDataFileName), value, key);
}

base::Value ZKPAppContext::readUserAppData(std::string_view key) {
    auto path = appDataPathForCurrentUserRealm();
    return path ? readAppDataAtPath(*path, key) : base::Value();
}

// Parts that are not wanted are filled with "NONE", which keeps four parts in each key. For key
// "k" with only the realm wanted and realm id "7", the result is "NONE:7:NONE:k".
std::optional<std::string> ZKPAppContext::generateContextualKey(std::string_view key, bool useApp,
                                                                bool useRealm, bool useUser) {
    auto context = sharedInstance();
    const std::optional<std::string> none = "NONE";
    return generateContextualKeyForAppBundleId(key, useApp ? base::Bundle::main()->bundleIdentifier() : none,
                                               useRealm ? context->currentRealmId() : none,
                                               useUser ? context->currentAuthId() : none);
}

std::optional<std::string> ZKPAppContext::generateContextualKeyForAppBundleId(
    std::string_view key, const std::optional<std::string>& bundleId,
    const std::optional<std::string>& realmId, const std::optional<std::string>& authId) {
    // A part that is wanted but missing gives no key at all, because a key with an empty part
    // would be shared between different users or companies.
    if (key.empty() || !nonEmpty(bundleId) || !nonEmpty(realmId) || !nonEmpty(authId)) return std::nullopt;
    return base::format("%@:%@:%@:%@", bundleId, realmId, authId, key);
}

// ---- Language tables of contents

void ZKPAppContext::loadLanguageTOC(LanguageTOCState& state) {
    const base::Value stored = ZKPUtilities::getPersistentDataWithKey(state.tableKey);
    if (const base::Array* tags = stored.asArray()) {
        std::vector<std::string> table;
        for (const auto& tag : *tags)
            if (tag.isString()) table.push_back(*tag.asString());
        state.table = std::move(table);
    }
    state.lastUpdate = ZKPUtilities::getPersistentDataWithKey(state.dateKey).asDate();
}

void ZKPAppContext::updateLanguageTOCIfNecessary(bool force) {
    auto config = ZKPAppConfig::sharedInstance();
    // Each table has its own host and its own fetcher, so one fetch can fail or still be running
    // without affecting the other.
    updateLanguageTOC(&ZKPAppContext::staticContentTOC_, force, config->staticContentHostUrl());
    updateLanguageTOC(&ZKPAppContext::outageTOC_, force, config->outageLanguageEndpoint());
}

// The member pointer picks one of the two tables, so a single routine serves both. The callbacks
// keep it together with a weak reference and find the table again only if the context still
// exists.
void ZKPAppContext::updateLanguageTOC(LanguageTOCState ZKPAppContext::*member, bool force,
                                      const std::optional<std::string>& base) {
    // Without a host there is nothing to fetch.
    std::optional<net::URL> baseURL = base ? net::URL::parse(*base) : std::nullopt;
    if (!baseURL) return;
    std::shared_ptr<ZKPLanguageTOCFetcher> fetcher;
    std::optional<base::Date> lastUpdate;
    {
        std::lock_guard lock(languageTOCMutex_);
        LanguageTOCState& state = this->*member;
        // A fetcher in place means a fetch is under way, so a second request ends here, even a
        // forced one. Testing and setting it under one lock keeps two threads from both starting.
        if (state.fetcher) return;
        fetcher = std::make_shared<ZKPLanguageTOCFetcher>();
        state.fetcher = fetcher;
        lastUpdate = state.lastUpdate;
    }
    std::weak_ptr<ZKPAppContext> weakSelf = weak_from_this();
    auto completion = [weakSelf, member](const base::Data& data) {
        auto self = weakSelf.lock();
        if (!self) return;
        auto json = base::JSON::read(data.view());
        const base::Value* directory = json && json->isDictionary() ? json->asDictionary()->find("language_dir") : nullptr;
        std::lock_guard lock(self->languageTOCMutex_);
        LanguageTOCState& state = self.get()->*member;
        // An answer that is not JSON, or has no "language_dir" array, leaves the old table and its
        // date untouched; entries that are not strings are skipped.
        if (directory && directory->isArray()) {
            std::vector<std::string> table;
            for (const auto& tag : *directory->asArray())
                if (tag.isString()) table.push_back(*tag.asString());
            // Copied, not moved, because the strings are moved into the stored array just below.
            state.table = table;
            state.lastUpdate = base::Clock::now();
            base::Array stored;
            for (auto& tag : table) stored.emplace_back(std::move(tag));
            ZKPUtilities::addPersistentDataWithKey(state.tableKey, base::Value(std::move(stored)));
            ZKPUtilities::addPersistentDataWithKey(state.dateKey, base::Value(*state.lastUpdate));
        }
        // Cleared for good and bad answers alike; otherwise no later update could start.
        state.fetcher.reset();
    };
    // Keeps the table and the date of the last success and only clears the fetcher, so the next
    // call can try again.
    auto failure = [weakSelf, member] {
        auto self = weakSelf.lock();
        if (!self) return;
        std::lock_guard lock(self->languageTOCMutex_);
        (self.get()->*member).fetcher.reset();
    };
    // Called after the lock is released, since both callbacks take languageTOCMutex_. The local
    // pointer keeps the fetcher alive for the call.
    fetcher->updateLanguageTOCIfNecessary(force, lastUpdate,
                                          baseURL->appendingPathComponent(kLanguageTOCFileName).absoluteString(),
                                          std::move(completion), std::move(failure));
}

bool ZKPAppContext::isLanguage(const std::optional<std::string>& tag, const LanguageTOC& table,
                               const std::vector<std::string>& defaultTable) {
    if (!tag) return false;
    // An empty table is treated like a missing one: both fall back to the defaults, so an empty
    // list from the server does not switch off all languages.
    const std::vector<std::string>& tags = table && !table->empty() ? *table : defaultTable;
    return std::ranges::any_of(tags, [&](const std::string& entry) { return base::asciiEqualsIgnoringCase(entry, *tag); });
}

// Picks the folder name for localized content. A signed-in user gets the system language with the
// company's country; otherwise the configured languages are tried with the device's country. Tags
// are compared with underscores, and "en" is the last resort even if the table does not list it.
std::string ZKPAppContext::languagePathComponentForLanguageTOC(const LanguageTOC& table,
                                                                const std::vector<std::string>& defaultTable) const {
    auto inTable = [&](const std::string& tag) { return isLanguage(tag, table, defaultTable); };
    auto underscored = [](std::string text) {
        std::replace(text.begin(), text.end(), '-', '_');
        return text;
    };
    auto config = ZKPAppConfig::sharedInstance();

    if (loginStatus() == 1) {
        const auto system = base::Locale::preferredLanguages();
        const std::string language = system.empty() ? std::string("en") : underscored(system.front());
        std::string country;
        if (auto path = config->configurationPath()) country = path->country().value_or("");
        // "fr" with country "CA" becomes "fr_CA", while a language that already has a region, such
        // as "pt_BR", stays as it is.
        const std::string candidate =
            language.find('_') != std::string::npos ? language : language + "_" + country;
        if (inTable(candidate)) return candidate;
        // Outside the US the bare language comes next, then English for the country. With "fr",
        // "CA" and a table holding only "en_CA", the tries are "fr_CA", "fr" and "en_CA", and the
        // last one wins. For a US company both steps are skipped and the choice is "en_US" or
        // "en".
        if (!base::asciiEqualsIgnoringCase(country, "US")) {
            if (inTable(language)) return language;
            if (std::string english = "en_" + country; inTable(english)) return english;
            return "en";
        }
        return inTable("en_US") ? "en_US" : "en";
    }

    const auto languages = config->preferredLanguages();
    const std::string country = base::Locale::currentLocale().countryCode();
    const bool us = base::asciiEqualsIgnoringCase(country, "US");
    // Goes from the last entry to the first, because the most preferred language stands at the
    // end.
    for (auto entry = languages.rbegin(); entry != languages.rend(); ++entry) {
        const std::string tag = underscored(*entry);
        const bool bare = tag.find('_') == std::string::npos;
        // A bare tag is tried with the device's country first. With the list "en", "fr", country
        // "CA" and a table of "en_CA" and "fr", the loop misses "fr_CA" and then returns "fr"
        // before it looks at "en".
        if (bare) {
            if (std::string regional = tag + "_" + country; inTable(regional)) return regional;
            // On a US device the bare tag is passed over, so only its "_US" form can match; if no
            // entry matches, "en_US" is tried after the loop.
            if (!us && inTable(tag)) return tag;
        } else if (!us && inTable(tag)) {
            return tag;
        }
    }
    if (us && inTable("en_US")) return "en_US";
    return "en";
}

std::string ZKPAppContext::staticContentPathComponent() const {
    // The table is copied under its lock before the search, so a fetch that finishes meanwhile
    // takes effect with the next call.
    return languagePathComponentForLanguageTOC(staticContentLanguageTOC(), defaultStaticContentLanguageTOC());
}

std::string ZKPAppContext::outageLanguagePathComponent() const {
    return languagePathComponentForLanguageTOC(outageLanguageTOC(), defaultOutageLanguageTOC());
}

ZKPAppContext::LanguageTOC ZKPAppContext::staticContentLanguageTOC() const {
    std::lock_guard lock(languageTOCMutex_);
    return staticContentTOC_.table;
}

void ZKPAppContext::setStaticContentLanguageTOC(LanguageTOC table) {
    std::lock_guard lock(languageTOCMutex_);
    // Changes the table in memory only: neither the stored copy nor the date of the last update
    // moves, so a restart brings back the last fetched table. The outage setter does the same.
    staticContentTOC_.table = std::move(table);
}

std::optional<base::Date> ZKPAppContext::lastStaticContentLanguageTOCUpdate() const {
    std::lock_guard lock(languageTOCMutex_);
    return staticContentTOC_.lastUpdate;
}

std::shared_ptr<ZKPLanguageTOCFetcher> ZKPAppContext::staticContentFetcher() const {
    std::lock_guard lock(languageTOCMutex_);
    // Null unless a fetch of this table is under way.
    return staticContentTOC_.fetcher;
}

ZKPAppContext::LanguageTOC ZKPAppContext::outageLanguageTOC() const {
    std::lock_guard lock(languageTOCMutex_);
    return outageTOC_.table;
}

void ZKPAppContext::setOutageLanguageTOC(LanguageTOC table) {
    std::lock_guard lock(languageTOCMutex_);
    outageTOC_.table = std::move(table);
}

std::optional<base::Date> ZKPAppContext::lastOutageLanguageTOCUpdate() const {
    std::lock_guard lock(languageTOCMutex_);
    return outageTOC_.lastUpdate;
}

std::shared_ptr<ZKPLanguageTOCFetcher> ZKPAppContext::outageFetcher() const {
    std::lock_guard lock(languageTOCMutex_);
    return outageTOC_.fetcher;
}
