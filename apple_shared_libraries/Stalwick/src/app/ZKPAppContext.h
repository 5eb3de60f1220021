#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ZKPAppContextProtocol.h"
#include "base/Date.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

class OAuthAppSettings;
class ZKPAppPayrollConfigDelegate;
class ZKPAppSettings;
class ZKPLanguageTOCFetcher;
class ZKPReachability;
class ZKPUserCompanyContext;

namespace base {
struct Notification;
}

// Persisted keys of the sign-in state.
inline constexpr std::string_view ZKP_KEY_CURRENT_REALM_ID = "ZKP_KEY_CURRENT_REALM_ID";
inline constexpr std::string_view ZKP_KEY_CURRENT_COMPANY_NAME = "ZKP_KEY_CURRENT_COMPANY_NAME";
inline constexpr std::string_view ZKP_KEY_CURRENT_SERVICE_NAME = "ZKP_KEY_CURRENT_SERVICE_NAME";
inline constexpr std::string_view ZKP_KEY_CURRENT_APP_INSTANCE_ID = "ZKP_KEY_CURRENT_APP_INSTANCE_ID";
inline constexpr std::string_view ZKP_KEY_CURRENT_APP_STATUS = "ZKP_KEY_CURRENT_APP_STATUS";
inline constexpr std::string_view ZKP_KEY_CURRENT_USER_NAME = "ZKP_KEY_CURRENT_USER_NAME";
inline constexpr std::string_view ZKP_KEY_CURRENT_AUTH_ID = "ZKP_KEY_CURRENT_AUTH_ID";
inline constexpr std::string_view ZKP_KEY_LOGIN_STATUS = "ZKP_KEY_LOGIN_STATUS";
inline constexpr std::string_view ZKP_KEY_CURRENT_LOGIN_EXPIRATION = "ZKP_KEY_CURRENT_LOGIN_EXPIRATION";
// With the user name for %@.
inline constexpr std::string_view ZKP_KEY_NUM_LOGINS_FOR = "ZKP_KEY_NUM_LOGINS_FOR_%@";
// With the realm id for %@.
inline constexpr std::string_view ZKP_KEY_DATA_CONFLICT_FOR = "ZKP_KEY_DATA_CONFLICT_FOR_%@";
inline constexpr std::string_view ZKP_KEY_HOME_CURRENCY_CHANGED_FOR = "ZKP_KEY_HOME_CURRENCY_CHANGED_FOR_%@";
// Per-realm switches, stored under "<name>.<realm id>" and flushed after every write.
inline constexpr std::string_view kPrintSignatures = "PrintSignatures";
inline constexpr std::string_view kPrintSignaturesExplanationShown = "PrintSignaturesExplanationShown";
inline constexpr std::string_view kSwiftillSignupClicked = "swiftill_signup_clicked";
inline constexpr std::string_view kSwiftillTryItClicked = "swiftill_try_it_clicked";
inline constexpr std::string_view kSwiftillDisabled = "SwiftillDisabled";
// Entitlements stored by the realm manager under the prefix followed by the entitlement's name.
inline constexpr std::string_view ZKP_ENTITLEMENT_PREFIX = "ZKP_ENTITLEMENT_";
inline constexpr std::string_view kEntitlementRole = "role";
inline constexpr std::string_view kEntitlementPayrollEnabled = "TessalyPayrollEnabled";
inline constexpr std::string_view kCompanyAdminRole = "Tavrik.zkw.roles.companyadmin";
// The survey manager's stored e-mail address.
inline constexpr std::string_view ZKP_KEY_EMAIL = "ZKP_KEY_EMAIL";

// Persisted language tables of contents and the times they were fetched.
inline constexpr std::string_view kStaticContentLanguageTOCKey = "StaticContentLanguageTOC";
inline constexpr std::string_view kLastStaticContentLanguageTOCUpdateKey = "LastStaticContentLanguageTOCUpdate";
inline constexpr std::string_view kOutageLanguageTOCKey = "OutageLanguageTOC";
inline constexpr std::string_view kLastOutageLanguageTOCUpdateKey = "LastOutageLanguageTOCUpdate";
// The document name of a language table of contents.
inline constexpr std::string_view kLanguageTOCFileName = "lang_toc.json";

// Posted on the main thread, with the new ZKPAppSettings (or none) as object, when the app settings change.
inline constexpr std::string_view ZKPN_APPSETTINGS_CHANGED = "ZKPN_APPSETTINGS_CHANGED";

inline constexpr std::int64_t kDefaultInactivityTimeout = 1800;
// The well-known host whose reachability stands for the internet's.
inline constexpr std::string_view kReachabilityTestHost = "www.example.com";
// The key-value file of every company folder.
inline constexpr std::string_view kAppDataFileName = "appData.plist";

// Errors of the per-user, per-company storage.
inline constexpr std::string_view kZKPAppContextErrorDomain = "ZKPAppContextErrorDomain";
enum ZKPAppContextError : std::int64_t {
    // No auth id or no realm id is current.
    kZKPAppContextNoUserRealm = 1,
    // The auth id or realm id cannot name a folder (it holds "/", "..", or NUL).
    kZKPAppContextUnsafeName = 2,
    // The application or company folder cannot be made.
    kZKPAppContextNoFolder = 3,
};

// The process-wide sign-in state: the current realm and user, login status, cached reachability, the app
// settings in force and the per-company switches. The realm, user and auth id are restored from the
// persistent store when the context is first used, so the previous run's company and user are current
// again until a sign-in replaces them. Any thread; reachability changes arrive on the run loop of the
// thread that first used the context.
class ZKPAppContext : public base::Object,
                      public ZKPAppContextProtocol,
                      public std::enable_shared_from_this<ZKPAppContext> {
public:
    std::string className() const override { return "ZKPAppContext"; }
    std::string description() const override;

    // Made on first use, from the persistent store.
    static std::shared_ptr<ZKPAppContext> sharedInstance();
    // Stops observing, clears the sign-on manager and drops the context; the next sharedInstance() builds a
    // new one from the persistent store.
    static void cleanup();

    ~ZKPAppContext() override;

    // ---- Identity

    std::shared_ptr<OAuthRealmInfo> currentRealm() const override;
    // Persists the realm's id, name, service app name, app instance id and status ("" for what is missing);
    // nothing is flushed.
    void setCurrentRealm(std::shared_ptr<OAuthRealmInfo> realm) override;
    std::optional<std::string> currentUserName() const override;
    // Stores and persists the name ("" for none).
    void setCurrentUserName(std::optional<std::string> name) override;
    std::optional<std::string> currentAuthId() const override;
    // Does nothing for an equal id; otherwise stores and persists it ("" for none).
    void setCurrentAuthId(std::optional<std::string> authId) override;
    // The current realm's id; none without a realm.
    std::optional<std::string> currentRealmId() const;
    bool isRunningDemo() const override { return isRunningDemo_; }
    void setIsRunningDemo(bool running) override { isRunningDemo_ = running; }
    // "DEMO_TEMPLATES" in the demo; otherwise the lower-case SHA-1 hex of the realm id followed by the name
    // of the realm's accounting app.
    std::string realmOfferingHash() const;
    bool isLoggedIntoRealmWithId(std::string_view realmId) const;

    // ---- Login status and expiry (read and written in the persistent store)

    std::int64_t loginStatus() const override;
    void setLoginStatus(std::int64_t status) override;
    std::int64_t currentLoginExpirationTime() const override;
    // Flushes the store.
    void setCurrentLoginExpirationTime(std::int64_t time) override;
    // Sets the expiration time to -1.
    void resetCurrentLoginExpiration() override;
    // No authorized sign-in manager.
    bool hasCurrentLoginExpired() const override;
    std::int64_t getNumLogins() const override;
    void setNumLogins(std::int64_t count) override;
    // The new count.
    std::int64_t incrementLoginCount();
    bool isDataInConflict() const;
    void setIsDataInConflict(bool conflict);
    bool didHomeCurrencyChange() const;
    void setDidHomeCurrencyChange(bool changed);

    // ---- Reachability

    // Any cached status is not "not reachable"; no probe.
    bool isInternetReachable() const override;
    // Any cached status is "reachable".
    bool isInternetReachableOnWiFi() const override;
    // Probes the internet route, then the local Wi-Fi, then the test host, with new objects.
    static bool isInternetReachable_synchronous();
    // Takes the status of whichever of the three objects posted.
    void reachabilityChanged(const base::Notification& notification);
    std::shared_ptr<ZKPReachability> hostReach() const;
    void setHostReach(std::shared_ptr<ZKPReachability> reach);
    std::shared_ptr<ZKPReachability> internetReach() const;
    void setInternetReach(std::shared_ptr<ZKPReachability> reach);
    std::shared_ptr<ZKPReachability> wifiReach() const;
    void setWifiReach(std::shared_ptr<ZKPReachability> reach);
    std::int32_t hostNetworkStatus() const { return hostNetworkStatus_; }
    std::int32_t internetNetworkStatus() const { return internetNetworkStatus_; }
    std::int32_t wifiNetworkStatus() const { return wifiNetworkStatus_; }

    // ---- App settings and query values

    bool isAppSettingsEnabled() const { return isAppSettingsEnabled_; }
    // On: loads the stored settings for all companies and observes ZKPN_APPSETTINGS_CHANGED; off: stops.
    void setIsAppSettingsEnabled(bool enabled);
    std::shared_ptr<ZKPAppSettings> appSettings() const;
    // Equal settings change nothing; otherwise ZKPN_APPSETTINGS_CHANGED is posted on the main queue.
    void setAppSettings(std::shared_ptr<ZKPAppSettings> settings);
    void setOAuthAppSettings(const std::shared_ptr<const OAuthAppSettings>& settings);
    void loadPersistentAppSettingsForAll();
    void loadPersistentAppSettingsForRealmId(const std::optional<std::string>& realmId);
    void appSettingsChanged() {}
    // "?settingsVersion=0" with app settings enabled, else "".
    std::string authQueryParams() const;
    // Each pair appended as "?k=v" or "&k=v", unescaped, in the dictionary's order.
    std::string authQueryParamsWithAdditionalQueryParams(const std::optional<base::Dictionary>& params) const;
    static bool useEdgeCachingOnGateway();
    bool usingV3DataServices() const;

    // ---- Feature flags of the current realm

    bool hasCompanyAdminRoleEntitlement() const;
    bool areRegistersEnabled() const;
    bool isInAppMessagingEnabled() const;
    bool isLeanPlumEnabled() const;
    bool isKahunaEnabled() const { return false; }
    // The "payroll.disabled" setting is present and NO, and the payroll entitlement is "true".
    bool isPayrollEnabled() const;
    // The stored payroll entitlement is "true".
    bool hasPayrollEntitlement() const;
    // No entitlement grants card payments on this platform.
    bool hasSwiftillEntitlement() const { return false; }
    bool isSwiftillEnabled() const;
    void setIsSwiftillEnabled(bool enabled);
    bool wasSwiftillSignupClicked() const;
    void setSwiftillSignupClicked(bool clicked);
    bool wasSwiftillTryItClicked() const;
    void setSwiftillTryItClicked(bool clicked);
    // A first read stores the default (YES, respectively NO).
    bool printSignatures() const;
    void setPrintSignatures(bool print);
    bool printSignaturesExplanationShown() const;
    void setPrintSignaturesExplanationShown(bool shown);
    bool isPinRequired() const { return false; }
    bool shouldEnableApplicationInactivityTimer() const { return false; }

    // ---- Plain values

    std::int64_t applicationInactivityTimeoutDuration() const { return inactivityTimeout_; }
    void setApplicationInactivityTimeoutDuration(std::int64_t seconds) { inactivityTimeout_ = seconds; }
    std::int32_t dataChangeNotificationGranularity() const { return granularity_; }
    void setDataChangeNotificationGranularity(std::int32_t granularity) { granularity_ = granularity; }
    bool isGeocoded() const { return isGeocoded_; }
    void setIsGeocoded(bool geocoded) { isGeocoded_ = geocoded; }
    bool inReadOnlyOfflineMode() const { return inReadOnlyOfflineMode_; }
    void setInReadOnlyOfflineMode(bool on) { inReadOnlyOfflineMode_ = on; }
    std::shared_ptr<ZKPAppPayrollConfigDelegate> zkpAppPayrollConfigDelegate() const;
    void setZkpAppPayrollConfigDelegate(const std::shared_ptr<ZKPAppPayrollConfigDelegate>& delegate);
    // Weak.
    std::shared_ptr<ZKPSignOnManagerProtocol> signOnManager() const override;
    void setSignOnManager(const std::shared_ptr<ZKPSignOnManagerProtocol>& manager) override;
    // Weak.
    std::shared_ptr<base::Operation> currentBackgroundDBOperation() const override;
    void setCurrentBackgroundDBOperation(const std::shared_ptr<base::Operation>& operation) override;

    // ---- Request values

    // The most specific preferred language with "-" for "_", and a country appended to a bare language.
    std::string usersAcceptLanguageHeaderValue() const;
    std::string languageForQueryParams() const { return usersAcceptLanguageHeaderValue(); }
    std::optional<std::string> companyIdForQueryParams() const { return currentRealmId(); }
    std::optional<std::string> userNameForQueryParams() const { return currentUserName(); }
    std::optional<std::string> emailForQueryParams() const;
    std::optional<std::string> companyCountryForQueryParams() const;

    // ---- Language tables of contents (static content and outage pages)

    // Language tags such as "en" or "fr_CA"; none when no table was fetched.
    using LanguageTOC = std::optional<std::vector<std::string>>;

    // Starts a fetch of each table that is due (or, forced, of both) unless one is running; a fetched
    // table and its time are stored. Main thread.
    void updateLanguageTOCIfNecessary(bool force);
    // Whether the tag is in the table, or in the default table when the table is none or empty; case is
    // ignored.
    static bool isLanguage(const std::optional<std::string>& tag, const LanguageTOC& table,
                           const std::vector<std::string>& defaultTable);
    // The language tag for the user, the company and the system; "en" when nothing better is in the table.
    std::string languagePathComponentForLanguageTOC(const LanguageTOC& table,
                                                    const std::vector<std::string>& defaultTable) const;
    std::string staticContentPathComponent() const;
    std::string outageLanguagePathComponent() const;
    LanguageTOC staticContentLanguageTOC() const;
    void setStaticContentLanguageTOC(LanguageTOC table);
    static std::vector<std::string> defaultStaticContentLanguageTOC() { return {"en", "en_US"}; }
    std::optional<base::Date> lastStaticContentLanguageTOCUpdate() const;
    std::shared_ptr<ZKPLanguageTOCFetcher> staticContentFetcher() const;
    LanguageTOC outageLanguageTOC() const;
    void setOutageLanguageTOC(LanguageTOC table);
    static std::vector<std::string> defaultOutageLanguageTOC() { return {"en", "en_US"}; }
    std::optional<base::Date> lastOutageLanguageTOCUpdate() const;
    std::shared_ptr<ZKPLanguageTOCFetcher> outageFetcher() const;

    // ---- Per-user and per-company storage

    // <Application Support>/<executable name>, made with its parents; none when it cannot be.
    static std::optional<std::string> applicationSupportDirectory();
    // "<auth id>/<realm id>".
    static std::string currentUserRealmTuple();
    // The company folder of the current auth id and realm id, made with its parents.
    static std::optional<std::string> supportDirectoryForCurrentUserRealm();
    static std::optional<std::string> appDataPathForCurrentUserRealm();
    // Sets (or, for a null value, removes) the key in the current company's "appData.plist". Writes of one
    // file never overlap, so concurrent writes of different keys all survive.
    [[nodiscard]] static std::expected<void, base::Error> writeUserAppData(const base::Value& value,
                                                                           std::string_view key);
    // Null when the file or the key is missing.
    static base::Value readUserAppData(std::string_view key);
    static std::optional<std::string> generateContextualKey(std::string_view key, bool useApp, bool useRealm,
                                                            bool useUser);
    // "<bundle id>:<realm id>:<auth id>:<key>"; none when any part is missing or empty.
    static std::optional<std::string> generateContextualKeyForAppBundleId(
        std::string_view key, const std::optional<std::string>& bundleId,
        const std::optional<std::string>& realmId, const std::optional<std::string>& authId);

    // The company folder of an auth id and realm id: the user part is the auth id's SHA-1 hex in
    // production, else the auth id. Names that would leave their folder are refused and logged.
    [[nodiscard]] static std::expected<std::string, base::Error> supportDirectoryForAuthIdRealmId(
        const std::optional<std::string>& authId, const std::optional<std::string>& realmId);
    // The read-modify-write of one key in a key-value file.
    [[nodiscard]] static std::expected<void, base::Error> writeAppDataAtPath(const std::string& path,
                                                                             const base::Value& value,
                                                                             std::string_view key);
    static base::Value readAppDataAtPath(const std::string& path, std::string_view key);

private:
    // One language table of contents with its fetch.
    struct LanguageTOCState {
        LanguageTOC table;
        std::optional<base::Date> lastUpdate;
        std::shared_ptr<ZKPLanguageTOCFetcher> fetcher;
        std::string_view tableKey;
        std::string_view dateKey;
    };
    static void loadLanguageTOC(LanguageTOCState& state);
    void updateLanguageTOC(LanguageTOCState ZKPAppContext::*state, bool force, const std::optional<std::string>& base);

    ZKPAppContext();
    void start();
    std::string realmKey(std::string_view format) const;
    std::string switchKey(std::string_view name) const;
    bool realmSwitch(std::string_view name) const;
    void setRealmSwitch(std::string_view name, bool value);
    bool realmSwitchStoringDefault(std::string_view name, bool defaultValue) const;
    std::optional<std::string> entitlement(std::string_view name) const;
    bool settingIsPresentAndNo(std::string_view name) const;

    // Held across a setter's store and persist, so that the persisted keys of one realm or user never mix
    // with another's; taken before mutex_.
    std::recursive_mutex writeMutex_;
    mutable base::Mutex mutex_;  // the fields below up to the atomics
    std::shared_ptr<OAuthRealmInfo> currentRealm_;
    std::optional<std::string> currentUserName_;
    std::optional<std::string> currentAuthId_;
    std::shared_ptr<ZKPReachability> hostReach_;
    std::shared_ptr<ZKPReachability> internetReach_;
    std::shared_ptr<ZKPReachability> wifiReach_;
    std::shared_ptr<ZKPAppSettings> appSettings_;
    std::weak_ptr<ZKPSignOnManagerProtocol> signOnManager_;
    std::weak_ptr<base::Operation> currentBackgroundDBOperation_;
    std::weak_ptr<ZKPAppPayrollConfigDelegate> payrollConfigDelegate_;
    base::ObserverToken reachabilityObservation_;
    base::ObserverToken appSettingsObservation_;

    mutable base::Mutex languageTOCMutex_;  // the two table states
    LanguageTOCState staticContentTOC_{.tableKey = kStaticContentLanguageTOCKey,
                                       .dateKey = kLastStaticContentLanguageTOCUpdateKey};
    LanguageTOCState outageTOC_{.tableKey = kOutageLanguageTOCKey, .dateKey = kLastOutageLanguageTOCUpdateKey};

    std::atomic<bool> isRunningDemo_{false};
    std::atomic<std::int32_t> hostNetworkStatus_{0};
    std::atomic<std::int32_t> internetNetworkStatus_{0};
    std::atomic<std::int32_t> wifiNetworkStatus_{0};
    std::atomic<bool> inReadOnlyOfflineMode_{false};
    std::atomic<bool> isGeocoded_{false};
    std::atomic<bool> isAppSettingsEnabled_{false};
    std::atomic<std::int64_t> inactivityTimeout_{kDefaultInactivityTimeout};
    std::atomic<std::int32_t> granularity_{1};
};
