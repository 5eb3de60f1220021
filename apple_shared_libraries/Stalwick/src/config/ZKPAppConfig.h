#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bundle.h"
#include "base/Class.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/RecursiveLock.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "config/ZKPEndpointTable.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "config/ZKPServerEnvironment.h"

// Persisted configuration keys (written only; never read back by the configuration).
inline constexpr std::string_view KEY_hostUrl = "KEY_hostUrl";
inline constexpr std::string_view KEY_ipdHostUrl = "KEY_ipdHostUrl";
inline constexpr std::string_view KEY_transactionEmailIconUrl = "KEY_transactionEmailIconUrl";
inline constexpr std::string_view KEY_transactionEmailLogoUrl = "KEY_transactionEmailLogoUrl";
inline constexpr std::string_view KEY_testDriveInvoicePDFUrl = "KEY_testDriveInvoicePDFUrl";
inline constexpr std::string_view KEY_testDriveEstimatePDFUrl = "KEY_testDriveEstimatePDFUrl";
inline constexpr std::string_view KEY_testDriveSalesReceiptPDFUrl = "KEY_testDriveSalesReceiptPDFUrl";
inline constexpr std::string_view KEY_CDMVersion = "KEY_CDMVersion";
inline constexpr std::string_view KEY_ZKCountryCode = "KEY_ZKCountryCode";
inline constexpr std::string_view KEY_DefaultLanguage = "KEY_DefaultLanguage";
inline constexpr std::string_view KEY_DefaultRegion = "KEY_DefaultRegion";

// Posted with no object when a company's configuration path is installed.
inline constexpr std::string_view ZKPN_PRODUCT_BRANCH_CHANGED = "ZKPN_PRODUCT_BRANCH_CHANGED";

inline constexpr std::string_view kDefaultSignupSourceCode = "MOB-APP-IOS";
inline constexpr std::string_view kDefaultSignupPartner = "IPAD";
inline constexpr std::string_view kDefaultSignupSKU = "SS_2010";

// Launch argument that doubles every localized text (URLs excepted).
inline constexpr std::string_view kDoubleLocalizedStringsArgument = "-NSDoubleLocalizedStrings";

// The outage endpoint, built on first use and kept for the process.
extern std::optional<std::string> DEFAULT_OUTAGE_ENDPOINT;

// The process-wide configuration: the service environment and its endpoints, the platform configuration
// path, and the localization lookup with its lists of preferred languages, countries and tax models.
//
// The environment and stored endpoints are set on the main thread (launch and the developer chooser);
// the localization operations may run on any thread.
class ZKPAppConfig : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    ZKPAppConfig();
    ~ZKPAppConfig() override;

    // Life cycle.
    static std::shared_ptr<ZKPAppConfig> sharedInstance();
    // Drops the shared object; the next sharedInstance() builds a new one without a server URL.
    static void cleanup();
    // Launch-time reset: observes country changes, empties the localization caches, resets the lists and
    // selects the production environment with its endpoints.
    void setupDefaults();

    // Environment.
    void setServerUrl(OptionalString url);
    const OptionalString& getServerUrl() const { return serverUrl_; }
    const OptionalString& getOAuthServerUrl() const { return serverUrl_; }
    ZKPServerEnvironment getServer() const;
    bool isProductionServer() const;
    void setApiGatewayURL(OptionalString url) { apiGatewayURL_ = std::move(url); }
    const OptionalString& getApiGatewayURL() const { return apiGatewayURL_; }
    // The endpoint of a key of the endpoint table: "" for a key outside it; absent for a static endpoint
    // whose variable is unset.
    OptionalString localizedURLForKey(std::string_view key) const;

    // Stored endpoints. The first six setters persist a changed value.
    const OptionalString& ipdHostUrl() const { return ipdHostUrl_; }
    void setIpdHostUrl(OptionalString url);
    const OptionalString& transactionEmailIconUrl() const { return transactionEmailIconUrl_; }
    void setTransactionEmailIconUrl(OptionalString url);
    const OptionalString& transactionEmailLogoUrl() const { return transactionEmailLogoUrl_; }
    void setTransactionEmailLogoUrl(OptionalString url);
    const OptionalString& testDriveInvoicePDFUrl() const { return testDriveInvoicePDFUrl_; }
    void setTestDriveInvoicePDFUrl(OptionalString url);
    const OptionalString& testDriveEstimatePDFUrl() const { return testDriveEstimatePDFUrl_; }
    void setTestDriveEstimatePDFUrl(OptionalString url);
    const OptionalString& testDriveSalesReceiptPDFUrl() const { return testDriveSalesReceiptPDFUrl_; }
    void setTestDriveSalesReceiptPDFUrl(OptionalString url);
    const OptionalString& staticContentHostUrl() const { return staticContentHostUrl_; }
    void setStaticContentHostUrl(OptionalString url) { staticContentHostUrl_ = std::move(url); }
    const OptionalString& staticAssetsHostUrl() const { return staticAssetsHostUrl_; }
    void setStaticAssetsHostUrl(OptionalString url) { staticAssetsHostUrl_ = std::move(url); }

    // Fixed URLs (run after setupDefaults).
    std::string getEntitiesUrl() const;
    std::string getEntityUrl() const;
    std::string getForgotPinUrl() const;
    OptionalString getTokenizationUrl() const;
    OptionalString outageLanguageEndpoint() const;
    // "v" and the main bundle's short version cut to its first two parts, "." written as "_".
    static std::string staticContentVersionPathComponent();
    // The same for a given short version text ("2.5.2" gives "v2_5").
    static std::string staticContentVersionPathComponentForVersion(std::string_view shortVersion);

    // Company service URLs and page URLs: read the application context's current realm and sign-in state.
    // "<server>zkp/zkw" for a realm of the online edition, else "<server>zkp/nvs".
    std::string kexPassThroughURL() const;
    // "<pass-through>/v3/company/<realm id>".
    std::string v3ServiceBaseURL() const;
    // "<pass-through>/sb/<type>/v2/<realm id>".
    std::string v2ServiceBaseURLForType(std::string_view type) const;
    // "<server>zkp/rest/ftu/v1/<realm id>/data".
    std::string ftuURL() const;
    // The page with every "__LANGUAGE_TAG__" replaced, decorated; none for no page.
    OptionalString localizedUrlForPage(const OptionalString& page, std::string_view replacementPath) const;
    OptionalString localizedUrlForOutagePage(const OptionalString& page) const;
    // The static content host joined with the path (its language tag replaced), decorated; none for no
    // path or while the static content host is unset.
    OptionalString localizedUrlForStaticContent(const OptionalString& path) const;
    // The URL with the language, company id, e-mail, user name and company country as the query values
    // "a" to "e" (percent-encoded, over parameters of the same name); query parameters with an empty
    // value are dropped.
    std::string decorateWithEssentialQueryParams(std::string_view url) const;

    // Platform configuration and data API.
    // Stores the path on the shared object and posts ZKPN_PRODUCT_BRANCH_CHANGED.
    void setConfigurationWithPath(std::shared_ptr<ZKPPlatformConfigurationPath> path);
    std::shared_ptr<ZKPPlatformConfigurationPath> configurationPath() const;
    void setConfigurationPath(std::shared_ptr<ZKPPlatformConfigurationPath> path);
    // A reader over the shared object's current path.
    static std::shared_ptr<ZKPPlatformConfiguration> configuration();
    void setDefaultCDMVersion(OptionalString version);
    const OptionalString& defaultCDMVersion() const { return defaultCDMVersion_; }

    // Sign-up values and plain accessors.
    std::string signupSku() const;
    void setSignupSku(std::string value);
    std::string signupPartner() const;
    void setSignupPartner(std::string value);
    std::string signupSourceCode() const;
    void setSignupSourceCode(std::string value);
    // "MOB-APP-IOS-MAC-".
    std::string generateDefaultSourceCode() const;
    bool parallelSyncDisabled() const { return parallelSyncDisabled_; }
    void setParallelSyncDisabled(bool disabled) { parallelSyncDisabled_ = disabled; }
    OptionalString autoupdateUrl() const;
    void setAutoupdateUrl(OptionalString url);
    bool mandatoryUpdate() const { return mandatoryUpdate_; }
    void setMandatoryUpdate(bool mandatory) { mandatoryUpdate_ = mandatory; }
    std::shared_ptr<base::UserDefaults> userDefaults() const;
    void setUserDefaults(std::shared_ptr<base::UserDefaults> defaults);

    // Localization.
    // The text of `key` in `table` ("Localizable" when none) of the most preferred language that has it,
    // else the bundle's own lookup (system languages, then the value, then the key). A null bundle means
    // the main bundle.
    OptionalString localizedStringForKey(const OptionalString& key, const OptionalString& value,
                                         const OptionalString& table,
                                         std::shared_ptr<const base::Bundle> bundle = nullptr) const;
    // "UTM" becomes "UTMVAT" for companies in "GB", "CA" and "AU".
    static OptionalString adjustTableName(const OptionalString& table, const OptionalString& countryCode);
    OptionalString pathForResource(std::string_view name, std::string_view type, std::string_view directory,
                                   std::shared_ptr<const base::Bundle> bundle) const;
    OptionalString pathForResource(std::string_view name, std::string_view type,
                                   std::shared_ptr<const base::Bundle> bundle) const {
        return pathForResource(name, type, {}, std::move(bundle));
    }

    void addLanguage(const OptionalString& language);
    void addCountry(const OptionalString& country);
    void addTaxModel(const OptionalString& taxModel);
    void resetLanguages();
    void resetCountries();
    void resetTaxModels();
    void resetAllLocalizationLists();
    // Least preferred first: the last entry is tried first.
    std::vector<std::string> preferredLanguages() const;
    std::vector<std::string> preferredCountries() const;
    std::vector<std::string> preferredTaxModels() const;

    std::string supportedLanguageForLanguage(const OptionalString& language) const;
    std::string supportedLanguageForLanguage(const OptionalString& language,
                                             const std::vector<std::string>& supportedLanguages) const {
        return supportedLanguageForLanguage(language, supportedLanguages, "en");
    }
    std::string supportedLanguageForLanguage(const OptionalString& language,
                                             const std::vector<std::string>& supportedLanguages,
                                             const std::string& defaultLanguage) const;

    OptionalString languageAndRegionWithLanguageOverride(const OptionalString& languageOverride,
                                                         const OptionalString& regionOverride,
                                                         const OptionalString& defaultLanguage,
                                                         const OptionalString& defaultRegion) const;
    OptionalString languageAndRegionWithLanguageOverride(const OptionalString& languageOverride,
                                                         const OptionalString& regionOverride) const {
        return languageAndRegionWithLanguageOverride(languageOverride, regionOverride, defaultLanguage_,
                                                     defaultRegion_);
    }
    void resetLanguageAndRegionWithLanguageOverride(const OptionalString& languageOverride,
                                                    const OptionalString& regionOverride);

    // The class named by the stem followed by the most preferred tax model that names one, else by the
    // stem; null when none is registered.
    const base::Class* taxModelClassFromName(std::string_view stem) const;

    void setDefaultZKCountryCode(OptionalString code);
    const OptionalString& defaultZKCountryCode() const { return defaultZKCountryCode_; }
    void setDefaultZKCurrencyCode(OptionalString code) { defaultZKCurrencyCode_ = std::move(code); }
    const OptionalString& defaultZKCurrencyCode() const { return defaultZKCurrencyCode_; }
    void setDefaultLanguage(OptionalString language);
    const OptionalString& defaultLanguage() const { return defaultLanguage_; }
    void setDefaultRegion(OptionalString region);
    const OptionalString& defaultRegion() const { return defaultRegion_; }

    void buildSupportedLanguagesList();
    std::vector<std::string> supportedLocalizationList() const;
    bool doubleLocalizedStrings() const { return doubleLocalizedStrings_; }

    std::string className() const override { return "ZKPAppConfig"; }

private:
    // The company country: defaultZKCountryCode, else the configuration path's country.
    OptionalString companyCountry() const;
    // Whether "<language>.lproj" exists in the bundle; the answer is cached per language. Call with
    // pathExistsLock_ held (checked).
    bool localizedPathExists(const std::string& language, const base::Bundle& bundle) const;
    // The text of `key` in "<folder>/<table>.strings" of the bundle, through the table cache (a table is
    // read once until setupDefaults; a missing one is tried again).
    OptionalString tableText(const base::Bundle& bundle, const std::string& folder, const std::string& table,
                             const std::string& key) const;
    void storeEndpoint(OptionalString& field, OptionalString value, std::string_view key);

    OptionalString serverUrl_;
    OptionalString apiGatewayURL_;
    OptionalString ipdHostUrl_;
    OptionalString transactionEmailIconUrl_;
    OptionalString transactionEmailLogoUrl_;
    OptionalString testDriveInvoicePDFUrl_;
    OptionalString testDriveEstimatePDFUrl_;
    OptionalString testDriveSalesReceiptPDFUrl_;
    OptionalString staticContentHostUrl_;
    OptionalString staticAssetsHostUrl_;
    OptionalString defaultCDMVersion_;

    mutable base::Mutex propertiesLock_;  // the atomic properties below
    std::shared_ptr<ZKPPlatformConfigurationPath> configurationPath_;
    std::string signupSku_;
    std::string signupPartner_;
    std::string signupSourceCode_;
    OptionalString autoupdateUrl_;
    std::shared_ptr<base::UserDefaults> userDefaults_;
    std::vector<std::string> supportedLocalizationList_;

    bool parallelSyncDisabled_ = false;
    bool mandatoryUpdate_ = false;
    bool doubleLocalizedStrings_ = false;

    OptionalString defaultZKCountryCode_;
    OptionalString defaultZKCurrencyCode_;
    OptionalString defaultLanguage_;
    OptionalString defaultRegion_;

    // Lock order: languages, then table cache, then path-exists cache.
    mutable base::RecursiveLock languagesLock_;
    std::vector<std::string> actualPreferredLanguages_;
    mutable base::Mutex countriesLock_;
    std::vector<std::string> actualPreferredCountries_;
    mutable base::Mutex taxModelsLock_;
    std::vector<std::string> actualPreferredTaxModels_;

    mutable base::Mutex tableCacheLock_;
    // The one cache of strings tables: table → "<language>.lproj" → key → text. Read through tableText.
    mutable std::map<std::string, std::map<std::string, base::Dictionary>, std::less<>> localizedTableCache_;
    mutable base::Mutex pathExistsLock_;
    mutable std::map<std::string, bool, std::less<>> localizedPathExistsCache_;

    base::ObserverToken countryObservation_;
};
