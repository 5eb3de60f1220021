/*
 * Keeps the service endpoints, country, language preferences and sign-up values, and builds
 * localized texts and page URLs from them. The constructor sets the sign-up values, the supported
 * languages and the doubling switch; setupDefaults() then clears the caches, fills the preference
 * lists and sets the production endpoints, in that order. Preference lists run from weakest to
 * strongest, so lookups walk them from the back. Endpoint setters write through to the persistent
 * data, and a changed country also rebuilds the language list. Page URLs get their language tag
 * first and their query parameters last.
 */
#include "config/ZKPAppConfig.h"

#include <algorithm>

#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/ProcessInfo.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "base/StringsTable.h"
#include "config/OAuthManagerInterface.h"
#include "net/URL.h"
#include "net/WQQueryString.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPUtilities.h"
#include "utilities/ZKPUtilitiesContext.h"

// Built by the first outageLanguageEndpoint() call that finds a static content host and then kept,
// so a host set later does not change it.
std::optional<std::string> DEFAULT_OUTAGE_ENDPOINT;

namespace {

using OptionalString = ZKPAppConfig::OptionalString;

constexpr std::string_view kDefaultTable = "Localizable";

base::Mutex gSharedLock;
std::shared_ptr<ZKPAppConfig> gShared;

base::Mutex gOutageLock;

// Equal values that are both present; an absent current value always counts as different.
bool sameValue(const OptionalString& a, const OptionalString& b) { return a && b && *a == *b; }

// Turns an empty locale code into an absent one, so that callers can test it with a plain `if`.
OptionalString nonEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// Locale names such as "en_GB" become "en-GB", the form used in the supported list and the folder
// names.
std::string replacingUnderscores(std::string text) {
    std::ranges::replace(text, '_', '-');
    return text;
}

// Moves `value` to the end of `list`, dropping earlier copies.
void moveToEnd(std::vector<std::string>& list, const std::string& value) {
    // Erasing first keeps the value in the list once and gives it the last, strongest place:
    // adding "US" to US, CA gives CA, US.
    std::erase(list, value);
    list.push_back(value);
}

// A missing value removes the key; nothing is flushed.
void persist(std::string_view key, const OptionalString& value) {
    // A caller that needs the value flushed synchronizes afterwards, as setServerUrl() does.
    ZKPUtilities::addPersistentDataWithKey(key, value ? base::Value(*value) : base::Value());
}


// The bundle's own lookup: the system's preferred languages (each tag, then its bare language), then
// English, then the unlocalized tables; the value (or, when it is absent or empty, the key) otherwise.
// Tables come through `lookup` (folder, table name, key), the one table cache.
template <class Lookup>
OptionalString bundleLocalizedString(const OptionalString& key, const OptionalString& value,
                                     const OptionalString& table, const Lookup& lookup) {
    // Without a key there is nothing to search for; the answer is then the value or an empty text,
    // not an absent one.
    if (!key) return value ? value : OptionalString("");
    std::string tableName = table && !table->empty() ? *table : std::string(kDefaultTable);

    // Searched in order, each folder once. System languages "fr-CA" and "en-US" give fr-CA, fr,
    // en-US, en and Base; the later "en" is skipped because it is already listed.
    std::vector<std::string> folders;
    auto addFolder = [&folders](std::string folder) {
        if (std::ranges::find(folders, folder) == folders.end()) folders.push_back(std::move(folder));
    };
    for (const auto& language : base::Locale::preferredLanguages()) {
        addFolder(language + ".lproj");
        addFolder(std::string(base::split(replacingUnderscores(language), '-').front()) + ".lproj");
    }
    addFolder("en.lproj");
    addFolder("Base.lproj");

    for (const auto& folder : folders) {
        if (auto text = lookup(folder, tableName, *key)) return text;
    }
    if (value && !value->empty()) return value;
    // Handing back the key gives the caller a text to show even when no table and no default has
    // one.
    return key;
}

}  // namespace

// Life cycle ---------------------------------------------------------------------------------------------

ZKPAppConfig::ZKPAppConfig()
    : signupSku_(kDefaultSignupSKU),
      signupPartner_(kDefaultSignupPartner),
      signupSourceCode_(generateDefaultSourceCode()) {
    // sharedInstance() runs this constructor with its lock held and its pointer still unset, so
    // nothing called from here may go back to sharedInstance().
    buildSupportedLanguagesList();
    auto arguments = base::ProcessInfo::shared().arguments();
    doubleLocalizedStrings_ =
        std::ranges::find(arguments, kDoubleLocalizedStringsArgument) != arguments.end();
}

ZKPAppConfig::~ZKPAppConfig() = default;

namespace {

// The utilities read the configuration through their own small interface.
const bool gUtilitiesContextInstalled = [] {
    // Runs during static initialization. The closures look the instance up when they are called,
    // so no configuration is created this early and none is kept alive after cleanup().
    auto& context = ZKPUtilitiesContext::shared();
    context.serverUrl = [] { return ZKPAppConfig::sharedInstance()->getServerUrl(); };
    context.localizedString = [](const std::string& key, const std::string& defaultValue) {
        return ZKPAppConfig::sharedInstance()->localizedStringForKey(key, defaultValue, std::nullopt)
            .value_or(defaultValue);
    };
    // The value carries no meaning; a namespace-scope constant needs an initializer, and that is
    // what makes the lambda run.
    return true;
}();

}  // namespace

std::shared_ptr<ZKPAppConfig> ZKPAppConfig::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    // Created under the lock, so two threads asking at the same time get the same instance.
    // setupDefaults() is not run here.
    if (!gShared) gShared = std::make_shared<ZKPAppConfig>();
    return gShared;
}

void ZKPAppConfig::cleanup() {
    // Declared outside the locked block so that, if this was the last reference, the destructor
    // runs after the lock is released. Holders of the old instance keep it, and the next
    // sharedInstance() call makes a new one.
    std::shared_ptr<ZKPAppConfig> old;
    {
        std::lock_guard lock(gSharedLock);
        old = std::move(gShared);
    }
}

void ZKPAppConfig::setupDefaults() {
    // The closure captures a bare `this`, so the observation must not outlive this object. A
    // country change rebuilds the languages because the country takes part in choosing them.
    countryObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKP_COMPANY_COUNTRY_CHANGED, {}, [this](const base::Notification&) { resetLanguages(); });
    {
        // Emptied before the lookups below, so that texts and folder checks are read afresh from
        // the bundle.
        std::lock_guard lock(tableCacheLock_);
        localizedTableCache_.clear();
    }
    {
        std::lock_guard lock(pathExistsLock_);
        localizedPathExistsCache_.clear();
    }
    // Must come before the endpoints: localizedURLForKey() may take a URL from the strings tables,
    // and those are searched by preferred language.
    resetAllLocalizationLists();

    // A repeated call puts the production endpoints back over whatever was set in between; if the
    // server URL differs from the one before, the sign-in manager is told.
    setServerUrl(localizedURLForKey(PROD_HOST_URL));
    setApiGatewayURL(ZKPEndpointTable::productionApiGatewayURL());
    setIpdHostUrl(localizedURLForKey(IPD_HOST_PROD));
    setTransactionEmailIconUrl(localizedURLForKey(TRANSACTION_EMAIL_ICON_URL_PROD));
    setTransactionEmailLogoUrl(localizedURLForKey(TRANSACTION_EMAIL_LOGO_URL_PROD));
    setTestDriveInvoicePDFUrl(localizedURLForKey(TEST_DRIVE_PDF_INVOICE_URL_PROD));
    setTestDriveEstimatePDFUrl(localizedURLForKey(TEST_DRIVE_PDF_ESTIMATE_URL_PROD));
    setTestDriveSalesReceiptPDFUrl(localizedURLForKey(TEST_DRIVE_PDF_SALESRECEIPT_URL_PROD));
    setStaticContentHostUrl(localizedURLForKey(PROD_STATIC_CONTENT_HOST_URL));
    setStaticAssetsHostUrl(localizedURLForKey(PROD_STATIC_ASSETS_HOST_URL));
}

// Environment ----------------------------------------------------------------------------------------------

void ZKPAppConfig::setServerUrl(OptionalString url) {
    // The old value is kept because the field already holds the new one when the two are compared
    // below.
    OptionalString previous = std::exchange(serverUrl_, std::move(url));
    persist(KEY_hostUrl, serverUrl_);
    ZKPUtilities::synchronizePersistentData();
    // Comes after the store, so the manager finds the new URL when it rebuilds its client. The
    // first URL ever set is not a change; going from a URL to none is.
    if (previous && previous != serverUrl_) {
        if (auto manager = OAuthManagerInterface::shared()) manager->environmentChanged();
    }
}

ZKPServerEnvironment ZKPAppConfig::getServer() const {
    if (!serverUrl_) return ZKPServerEnvironmentNone;
    // The order decides: when two host keys resolve to the same URL, the first in the list gives
    // the environment. An unset URL or one without a match gives ZKPServerEnvironmentNone.
    for (const auto& host : ZKPEndpointTable::hostKeysInDetectionOrder())
        if (localizedURLForKey(host.key) == serverUrl_) return host.environment;
    return ZKPServerEnvironmentNone;
}

bool ZKPAppConfig::isProductionServer() const {
    // The whole text has to match one of the two hosts; a URL that differs in just a trailing
    // slash does not count as production.
    return serverUrl_ && (serverUrl_ == localizedURLForKey(PROD_HOST_URL) ||
                          serverUrl_ == localizedURLForKey(ZUDO_PROD_HOST_URL));
}

OptionalString ZKPAppConfig::localizedURLForKey(std::string_view key) const {
    auto entry = ZKPEndpointTable::entryForKey(key);
    // An unknown key gives an empty text that is present, so testing the optional alone does not
    // detect it.
    if (!entry) return std::string();
    // Entries from other sources are returned as they stand. A Lookup entry goes through the
    // strings tables, with its own value as the default when no table has the key.
    if (entry->source != ZKPEndpointTable::Source::Lookup) return entry->value;
    return sharedInstance()->localizedStringForKey(entry->lookupKey, entry->value, std::nullopt,
                                                   base::Bundle::main());
}

void ZKPAppConfig::storeEndpoint(OptionalString& field, OptionalString value, std::string_view key) {
    // An equal value writes nothing. Absent over absent does not count as equal, so it goes on and
    // removes the persisted key.
    if (sameValue(field, value)) return;
    field = std::move(value);
    persist(key, field);
}

void ZKPAppConfig::setIpdHostUrl(OptionalString url) {
    storeEndpoint(ipdHostUrl_, std::move(url), KEY_ipdHostUrl);
}

void ZKPAppConfig::setTransactionEmailIconUrl(OptionalString url) {
    storeEndpoint(transactionEmailIconUrl_, std::move(url), KEY_transactionEmailIconUrl);
}

void ZKPAppConfig::setTransactionEmailLogoUrl(OptionalString url) {
    storeEndpoint(transactionEmailLogoUrl_, std::move(url), KEY_transactionEmailLogoUrl);
}

void ZKPAppConfig::setTestDriveInvoicePDFUrl(OptionalString url) {
    storeEndpoint(testDriveInvoicePDFUrl_, std::move(url), KEY_testDriveInvoicePDFUrl);
}

void ZKPAppConfig::setTestDriveEstimatePDFUrl(OptionalString url) {
    storeEndpoint(testDriveEstimatePDFUrl_, std::move(url), KEY_testDriveEstimatePDFUrl);
}

void ZKPAppConfig::setTestDriveSalesReceiptPDFUrl(OptionalString url) {
    storeEndpoint(testDriveSalesReceiptPDFUrl_, std::move(url), KEY_testDriveSalesReceiptPDFUrl);
}

// Fixed URLs -----------------------------------------------------------------------------------------------

std::string ZKPAppConfig::getEntitiesUrl() const {
    // No slash is inserted, so the server URL has to end with one: "host/" gives
    // "host/zkp/rest/v2/ops". The other URLs built on serverUrl_ depend on this too.
    return base::format("%@zkp/rest/v2/ops", serverUrl_.value_or(""));
}

std::string ZKPAppConfig::getEntityUrl() const {
    return base::format("%@zkp/rest/v2/op", serverUrl_.value_or(""));
}

std::string ZKPAppConfig::getForgotPinUrl() const {
    std::string server = serverUrl_.value_or("");
    // Picks the folder: "host/" gives "host/mw/ForgotPin" when it equals the DEFAULT_HOST_URL
    // entry, and "host/mam/actions/ForgotPin" otherwise. An unset server URL takes the second
    // form.
    bool production = serverUrl_ && serverUrl_ == localizedURLForKey(DEFAULT_HOST_URL);
    return base::format("%@%@%@", server, production ? "mw/" : "mam/actions/", "ForgotPin");
}

OptionalString ZKPAppConfig::getTokenizationUrl() const { return localizedURLForKey(PROD_TOKENIZATION_URL); }

OptionalString ZKPAppConfig::outageLanguageEndpoint() const {
    // Held while sharedInstance() takes its own lock, so code that holds the instance lock must
    // not call this method.
    std::lock_guard lock(gOutageLock);
    if (!DEFAULT_OUTAGE_ENDPOINT) {
        // Without a static content host there is nothing to build; try again on the next call.
        OptionalString host = sharedInstance()->staticContentHostUrl();
        if (!host) return std::nullopt;
        DEFAULT_OUTAGE_ENDPOINT = base::format("%@/outages", *host);
    }
    return DEFAULT_OUTAGE_ENDPOINT;
}

std::string ZKPAppConfig::staticContentVersionPathComponent() {
    const std::string* version =
        base::Bundle::main()->objectForInfoDictionaryKey("CFBundleShortVersionString").asString();
    return staticContentVersionPathComponentForVersion(version ? *version : std::string());
}

std::string ZKPAppConfig::staticContentVersionPathComponentForVersion(std::string_view shortVersion) {
    std::string version(shortVersion);
    // Keeps major and minor only: in "3.12.4" the second dot is at index 4, so the text is cut to
    // "3.12" and the result is "v3_12". With fewer than two dots nothing is cut, so "3.12" gives
    // the same result.
    if (std::ranges::count(version, '.') >= 2) {
        std::size_t secondDot = version.find('.', version.find('.') + 1);
        if (secondDot > 0) version.resize(secondDot);
    }
    std::ranges::replace(version, '.', '_');
    return base::format("v%@", version);
}

// Platform configuration and data API
// ------------------------------------------------------------------------

void ZKPAppConfig::setConfigurationWithPath(std::shared_ptr<ZKPPlatformConfigurationPath> path) {
    // The path is stored before the notification goes out, so observers that ask for the
    // configuration get the new one. The notification is posted even when the path is the same as
    // before.
    sharedInstance()->setConfigurationPath(std::move(path));
    base::NotificationCenter::defaultCenter().post(ZKPN_PRODUCT_BRANCH_CHANGED);
}

std::shared_ptr<ZKPPlatformConfigurationPath> ZKPAppConfig::configurationPath() const {
    std::lock_guard lock(propertiesLock_);
    return configurationPath_;
}

void ZKPAppConfig::setConfigurationPath(std::shared_ptr<ZKPPlatformConfigurationPath> path) {
    std::lock_guard lock(propertiesLock_);
    configurationPath_ = std::move(path);
}

std::shared_ptr<ZKPPlatformConfiguration> ZKPAppConfig::configuration() {
    // The path is read at each call, so the next call after setConfigurationWithPath() uses the
    // new one.
    return ZKPPlatformConfiguration::configurationWithPath(sharedInstance()->configurationPath());
}

void ZKPAppConfig::setDefaultCDMVersion(OptionalString version) {
    if (sameValue(defaultCDMVersion_, version)) return;
    defaultCDMVersion_ = std::move(version);
    persist(KEY_CDMVersion, defaultCDMVersion_);
}

// Sign-up values and plain accessors ------------------------------------------------------------------------

std::string ZKPAppConfig::signupSku() const {
    // Returned by value, as in the getters below: a reference would still point into the member
    // after the lock is released.
    std::lock_guard lock(propertiesLock_);
    return signupSku_;
}

void ZKPAppConfig::setSignupSku(std::string value) {
    std::lock_guard lock(propertiesLock_);
    signupSku_ = std::move(value);
}

std::string ZKPAppConfig::signupPartner() const {
    std::lock_guard lock(propertiesLock_);
    return signupPartner_;
}

void ZKPAppConfig::setSignupPartner(std::string value) {
    std::lock_guard lock(propertiesLock_);
    signupPartner_ = std::move(value);
}

std::string ZKPAppConfig::signupSourceCode() const {
    std::lock_guard lock(propertiesLock_);
    return signupSourceCode_;
}

void ZKPAppConfig::setSignupSourceCode(std::string value) {
    std::lock_guard lock(propertiesLock_);
    signupSourceCode_ = std::move(value);
}

std::string ZKPAppConfig::generateDefaultSourceCode() const {
    // Produces the default code followed by "-MAC-", with the closing dash. It reads constants
    // only, which lets the constructor call it while members are still being initialized.
    return base::format("%@-%@-", kDefaultSignupSourceCode, "MAC");
}

OptionalString ZKPAppConfig::autoupdateUrl() const {
    std::lock_guard lock(propertiesLock_);
    return autoupdateUrl_;
}

void ZKPAppConfig::setAutoupdateUrl(OptionalString url) {
    std::lock_guard lock(propertiesLock_);
    autoupdateUrl_ = std::move(url);
}

std::shared_ptr<base::UserDefaults> ZKPAppConfig::userDefaults() const {
    std::lock_guard lock(propertiesLock_);
    return userDefaults_;
}

void ZKPAppConfig::setUserDefaults(std::shared_ptr<base::UserDefaults> defaults) {
    std::lock_guard lock(propertiesLock_);
    userDefaults_ = std::move(defaults);
}

// Localization ----------------------------------------------------------------------------------------------

OptionalString ZKPAppConfig::companyCountry() const {
    // A country code set here wins over the one of the platform configuration. A code that is
    // present but empty wins too, so callers test for emptiness themselves.
    if (defaultZKCountryCode_) return defaultZKCountryCode_;
    if (auto path = configurationPath()) return path->country();
    return std::nullopt;
}

OptionalString ZKPAppConfig::tableText(const base::Bundle& bundle, const std::string& folder,
                                       const std::string& table, const std::string& key) const {
    // Held during the load as well, so two threads that need the same table do not both read it.
    std::lock_guard lock(tableCacheLock_);
    auto& byFolder = localizedTableCache_[table];
    auto strings = byFolder.find(folder);
    if (strings == byFolder.end()) {
        auto loaded = bundle.stringsTable(folder + "/" + table + ".strings");
        if (!loaded) return std::nullopt;  // tried again next time
        // Continues with the iterator of the new entry, so a table just loaded and one found in
        // the cache share the lookup below.
        strings = byFolder.emplace(folder, std::move(*loaded)).first;
    }
    // An entry that is not a string counts as missing, and the caller goes on to the next folder.
    if (const std::string* text = strings->second.get(key).asString()) return *text;
    return std::nullopt;
}

bool ZKPAppConfig::localizedPathExists(const std::string& language, const base::Bundle& bundle) const {
    ZK_DCHECK_HELD(pathExistsLock_);
    auto it = localizedPathExistsCache_.find(language);
    // Absent folders are remembered as well, so the disk is asked once per language until
    // setupDefaults() clears the cache.
    if (it == localizedPathExistsCache_.end()) {
        const auto folder = bundle.pathInside(language + ".lproj");
        bool exists = folder && base::Files::isDirectory(*folder);
        it = localizedPathExistsCache_.emplace(language, exists).first;
    }
    return it->second;
}

OptionalString ZKPAppConfig::localizedStringForKey(const OptionalString& key, const OptionalString& value,
                                                   const OptionalString& table,
                                                   std::shared_ptr<const base::Bundle> bundle) const {
    if (!bundle) bundle = base::Bundle::main();
    // The company country can redirect the table: "UTM" becomes "UTMVAT" for "GB". The default
    // table is filled in after this step.
    OptionalString adjusted = adjustTableName(table, companyCountry());
    std::string tableName = adjusted && !adjusted->empty() ? *adjusted : std::string(kDefaultTable);
    // Works on a copy, so the languages lock is not held while the path and table locks are taken.
    std::vector<std::string> languages = preferredLanguages();

    OptionalString answer;
    bool found = false;
    // Walks from the strongest language to the weakest: en, fr, fr-CA is tried as fr-CA, fr, en,
    // and the first table that has the key ends the search.
    for (auto language = languages.rbegin(); language != languages.rend() && !found; ++language) {
        // Without a key the value is the answer even when it is absent. With an empty language
        // list the loop does not run, and the fallback below turns an absent value into an empty
        // text.
        if (!key) {
            answer = value;
            found = true;
            break;
        }
        {
            // The block frees the path lock before tableText() takes its own lock and possibly
            // reads a file.
            std::lock_guard pathLock(pathExistsLock_);
            if (!localizedPathExists(*language, *bundle)) continue;
        }
        if (auto text = tableText(*bundle, *language + ".lproj", tableName, *key)) {
            answer = std::move(text);
            found = true;
        }
    }
    // None of the preferred languages had the key, so the system's languages, English and the base
    // tables are tried, then the default value and at last the key itself.
    if (!found)
        answer = bundleLocalizedString(key, value, adjusted,
                                       [&](const std::string& folder, const std::string& name, const std::string& k) {
                                           return tableText(*bundle, folder, name, k);
                                       });
    // With the launch argument set, "Save" comes out as "Save Save". URLs are spared because
    // endpoints come through this lookup too and would no longer work.
    if (doubleLocalizedStrings_ && answer && !answer->starts_with("http://") &&
        !answer->starts_with("https://"))
        *answer += base::format(" %@", *answer);
    return answer;
}

OptionalString ZKPAppConfig::adjustTableName(const OptionalString& table, const OptionalString& countryCode) {
    // Country GB, CA or AU turns "UTM" into "UTMVAT"; other tables, other countries and an absent
    // country leave the name as it is.
    if (table == "UTM" && countryCode &&
        (*countryCode == "GB" || *countryCode == "CA" || *countryCode == "AU"))
        return *table + "VAT";
    return table;
}

OptionalString ZKPAppConfig::pathForResource(std::string_view name, std::string_view type,
                                             std::string_view directory,
                                             std::shared_ptr<const base::Bundle> bundle) const {
    if (!bundle) bundle = base::Bundle::main();
    std::vector<std::string> languages = preferredLanguages();

    // Names may come from the page or the service: none may lead out of the resources.
    if (!base::Bundle::staysInside(directory) || !base::Bundle::staysInside(name)) return std::nullopt;
    if (!directory.empty()) {
        // The result is used without a test, which relies on the staysInside() check above having
        // accepted the directory.
        const std::string folder = *bundle->pathInside(directory);
        if (base::Files::isDirectory(folder)) {
            std::string path = folder + "/" + std::string(name);
            // The type may come with or without its dot: "png" and ".png" both give "name.png".
            if (!type.empty()) path += (type.front() == '.' ? "" : ".") + std::string(type);
            // A file lying directly in the directory wins over localized copies, which are looked
            // for next.
            if (base::Files::exists(path)) return path;
        }
    }
    {
        // Taken once for the whole walk, because localizedPathExists() requires it to be held. The
        // strongest language comes first.
        std::lock_guard pathLock(pathExistsLock_);
        for (auto language = languages.rbegin(); language != languages.rend(); ++language) {
            if (!localizedPathExists(*language, *bundle)) continue;
            if (auto path = bundle->pathForResource(name, type, directory, *language)) return path;
        }
    }
    // Last resort: the bundle's own lookup, with no language given.
    return bundle->pathForResource(name, type, directory);
}

// Adds the tag and its shorter forms at the strong end, the full tag last, and drops their earlier
// copies. Adding "en_GB" to en, fr appends en and en-GB and removes the first en, which leaves fr,
// en, en-GB. An absent or empty language changes nothing.
void ZKPAppConfig::addLanguage(const OptionalString& language) {
    if (!language || language->empty()) return;
    std::lock_guard lock(languagesLock_);
    // Earlier copies are looked up in this copy, so the entries appended in the loop are not
    // marked for removal.
    const std::vector<std::string> snapshot = actualPreferredLanguages_;
    std::vector<bool> remove(snapshot.size(), false);
    std::string prefix;
    const std::string tag = replacingUnderscores(*language);
    for (const auto part : base::split(tag, '-')) {
        prefix = prefix.empty() ? std::string(part) : prefix + "-" + std::string(part);
        for (std::size_t i = 0; i < snapshot.size(); ++i)
            if (snapshot[i] == prefix) remove[i] = true;
        actualPreferredLanguages_.push_back(prefix);
    }
    // The noted positions all lie in the part of the list that was there before.
    std::vector<std::string> result;
    result.reserve(actualPreferredLanguages_.size());
    for (std::size_t i = 0; i < actualPreferredLanguages_.size(); ++i)
        if (i >= remove.size() || !remove[i]) result.push_back(std::move(actualPreferredLanguages_[i]));
    actualPreferredLanguages_ = std::move(result);
}

void ZKPAppConfig::addCountry(const OptionalString& country) {
    if (!country) return;
    std::lock_guard lock(countriesLock_);
    moveToEnd(actualPreferredCountries_, *country);
}

void ZKPAppConfig::addTaxModel(const OptionalString& taxModel) {
    if (!taxModel) return;
    std::lock_guard lock(taxModelsLock_);
    moveToEnd(actualPreferredTaxModels_, *taxModel);
}

void ZKPAppConfig::resetLanguages() {
    // Held for the whole rebuild so that preferredLanguages() does not return a half-filled list.
    // addLanguage() takes this lock again on the same thread, so it has to be a recursive one.
    std::lock_guard lock(languagesLock_);
    OptionalString localeLanguage = nonEmpty(base::Locale::currentLocale().languageCode());
    actualPreferredLanguages_.clear();
    // Weakest first: English, then the system's language and region, then the locale's language.
    // With system language "fr-CA", locale language "fr" and company country "CA", the list ends
    // as en, fr, fr-CA.
    addLanguage("en");
    resetLanguageAndRegionWithLanguageOverride(std::nullopt, std::nullopt);
    if (localeLanguage) {
        std::string match = supportedLanguageForLanguage(localeLanguage);
        if (!match.empty()) addLanguage(match);
    }
}

void ZKPAppConfig::resetCountries() {
    std::lock_guard lock(countriesLock_);
    actualPreferredCountries_.clear();
    // A locale without a country leaves the list empty.
    if (auto country = nonEmpty(base::Locale::currentLocale().countryCode()))
        moveToEnd(actualPreferredCountries_, *country);
}

void ZKPAppConfig::resetTaxModels() {
    std::lock_guard lock(taxModelsLock_);
    // Nothing is put back, so taxModelClassFromName() finds just the plain class until
    // addTaxModel() is called.
    actualPreferredTaxModels_.clear();
}

void ZKPAppConfig::resetAllLocalizationLists() {
    resetCountries();
    resetTaxModels();
    resetLanguages();
}

std::vector<std::string> ZKPAppConfig::preferredLanguages() const {
    std::lock_guard lock(languagesLock_);
    return actualPreferredLanguages_;
}

std::vector<std::string> ZKPAppConfig::preferredCountries() const {
    std::lock_guard lock(countriesLock_);
    return actualPreferredCountries_;
}

std::vector<std::string> ZKPAppConfig::preferredTaxModels() const {
    std::lock_guard lock(taxModelsLock_);
    return actualPreferredTaxModels_;
}

std::string ZKPAppConfig::supportedLanguageForLanguage(const OptionalString& language) const {
    return supportedLanguageForLanguage(language, supportedLocalizationList());
}

std::string ZKPAppConfig::supportedLanguageForLanguage(const OptionalString& language,
                                                       const std::vector<std::string>& supportedLanguages,
                                                       const std::string& defaultLanguage) const {
    // Both sides are brought to the dash form before comparing, so "en_AU" matches "en-AU"; a tag
    // picked from the list is returned with dashes.
    std::string tag = replacingUnderscores(language.value_or(""));
    std::vector<std::string> supported;
    supported.reserve(supportedLanguages.size());
    for (const auto& entry : supportedLanguages) supported.push_back(replacingUnderscores(entry));
    auto contains = [&supported](const std::string& candidate) {
        return std::ranges::find(supported, candidate) != supported.end();
    };

    // An absent or empty language gives the default as it is, without trying a country.
    if (tag.empty()) return defaultLanguage;
    const auto parts = base::split(tag, '-');
    const std::string baseLanguage(parts[0]);
    const std::string region = parts.size() > 1 ? std::string(parts[1]) : std::string();

    std::string result = defaultLanguage;
    // The full tag comes before its bare language: with the built-in list "fr-CA" stays as it is,
    // while "fr-BE" becomes "fr".
    if (contains(tag))
        result = tag;
    else if (contains(baseLanguage))
        result = baseLanguage;

    auto country = companyCountry();
    // A bare or default result is refined with the company's country first: "en-NZ" falls back to
    // "en", and country "AU" makes it "en-AU". An exact match such as "en-US" is kept even for an
    // Australian company.
    if ((result == defaultLanguage || result == baseLanguage) && country && !country->empty()) {
        std::string candidate = base::format("%@-%@", result, *country);
        if (contains(candidate)) result = candidate;
    }
    // Reached with a bare or default result when the country gave no match. The region of the tag
    // is then tried on it: "de-GB" with default "en" gives "en-GB".
    if ((result == defaultLanguage || result == baseLanguage) && !region.empty()) {
        std::string candidate = base::format("%@-%@", result, region);
        if (contains(candidate)) result = candidate;
    }
    return result;
}

OptionalString ZKPAppConfig::languageAndRegionWithLanguageOverride(
    const OptionalString& languageOverride, const OptionalString& regionOverride,
    const OptionalString& defaultLanguage, const OptionalString& defaultRegion) const {
    base::Locale locale = base::Locale::currentLocale();
    auto systemLanguages = base::Locale::preferredLanguages();
    // The first system language is preferred; the locale's language code serves when the system
    // lists none.
    OptionalString language =
        systemLanguages.empty() ? nonEmpty(locale.languageCode()) : systemLanguages.front();
    if (languageOverride) language = defaultLanguage;
    // Only a bare language gets a country: "fr" with country "CA" becomes "fr-CA", while "en-GB"
    // keeps its own region. Without a country the bare language is returned.
    if (language && language->find('-') == std::string::npos) {
        OptionalString country = nonEmpty(locale.countryCode());
        if (regionOverride) country = defaultRegion;
        if (country) return base::format("%@-%@", *language, *country);
    }
    return language;
}

void ZKPAppConfig::resetLanguageAndRegionWithLanguageOverride(const OptionalString& languageOverride,
                                                              const OptionalString& regionOverride) {
    // The matching below takes the properties lock while this one is held, so code that holds the
    // properties lock must not call the language methods that take this one.
    std::lock_guard lock(languagesLock_);
    std::string match =
        supportedLanguageForLanguage(languageAndRegionWithLanguageOverride(languageOverride, regionOverride));
    if (!match.empty()) addLanguage(match);
}

const base::Class* ZKPAppConfig::taxModelClassFromName(std::string_view stem) const {
    std::vector<std::string> models = preferredTaxModels();
    // The tax model added last is tried first: stem "Foo" with models A, B looks for FooB, FooA
    // and then Foo.
    for (auto model = models.rbegin(); model != models.rend(); ++model)
        if (const base::Class* cls = base::Class::named(base::format("%@%@", stem, *model))) return cls;
    return base::Class::named(stem);
}

void ZKPAppConfig::setDefaultZKCountryCode(OptionalString code) {
    if (sameValue(defaultZKCountryCode_, code)) return;
    defaultZKCountryCode_ = std::move(code);
    persist(KEY_ZKCountryCode, defaultZKCountryCode_);
    // Needed after the store because the country steers the language match: "AU" turns "en" into
    // "en-AU". An unchanged code returns above and saves the rebuild.
    resetLanguages();
}

void ZKPAppConfig::setDefaultLanguage(OptionalString language) {
    if (sameValue(defaultLanguage_, language)) return;
    defaultLanguage_ = std::move(language);
    // Unlike a new country code, a new default language does not rebuild the preferred languages.
    persist(KEY_DefaultLanguage, defaultLanguage_);
}

void ZKPAppConfig::setDefaultRegion(OptionalString region) {
    if (sameValue(defaultRegion_, region)) return;
    defaultRegion_ = std::move(region);
    persist(KEY_DefaultRegion, defaultRegion_);
}

void ZKPAppConfig::buildSupportedLanguagesList() {
    std::lock_guard lock(propertiesLock_);
    // A tag has to be listed here to be matched by the supportedLanguageForLanguage() overload
    // that takes only a language; otherwise it falls back to its bare form or the default.
    supportedLocalizationList_ = {"en", "en-AU", "en-CA", "en-GB", "en-US", "fr", "fr-CA", "es"};
}

std::vector<std::string> ZKPAppConfig::supportedLocalizationList() const {
    std::lock_guard lock(propertiesLock_);
    return supportedLocalizationList_;
}

// Company service URLs and page URLs ------------------------------------------------------------------------

namespace {

constexpr std::string_view kLanguageTagPlaceholder = "__LANGUAGE_TAG__";

std::string currentRealmId() {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    // Without a realm or a realm id this is an empty text, and the URLs built from it then have an
    // empty path segment.
    return realm && realm->id() ? *realm->id() : std::string();
}

// Whether the current realm's service is the online edition.
bool currentRealmIsPlatformZKW() {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    auto service = realm ? realm->service() : nullptr;
    // No realm or no service counts as another edition, so kexPassThroughURL() then takes the
    // "zkp/nvs" path.
    return service && service->name() == "zkw";
}

std::string replacingLanguageTag(std::string text, std::string_view replacement) {
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // itself cannot make the loop run forever. "x/__LANGUAGE_TAG__/y" with "fr" gives "x/fr/y".
    for (auto at = text.find(kLanguageTagPlaceholder); at != std::string::npos;
         at = text.find(kLanguageTagPlaceholder, at + replacement.size()))
        text.replace(at, kLanguageTagPlaceholder.size(), replacement);
    return text;
}

}  // namespace

std::string ZKPAppConfig::kexPassThroughURL() const {
    // Ends without a slash, so the callers below start their part with one: "host/" gives
    // "host/zkp/zkw", and realm "42" then "host/zkp/zkw/v3/company/42".
    return base::format("%@%@", serverUrl_.value_or(""), currentRealmIsPlatformZKW() ? "zkp/zkw" : "zkp/nvs");
}

std::string ZKPAppConfig::v3ServiceBaseURL() const {
    return base::format("%@/v3/company/%@", kexPassThroughURL(), currentRealmId());
}

std::string ZKPAppConfig::v2ServiceBaseURLForType(std::string_view type) const {
    return base::format("%@/sb/%@/v2/%@", kexPassThroughURL(), type, currentRealmId());
}

std::string ZKPAppConfig::ftuURL() const {
    // Built on the server URL directly, so unlike the two URLs above it does not depend on the
    // realm's service.
    return base::format("%@zkp/rest/ftu/v1/%@/data", serverUrl_.value_or(""), currentRealmId());
}

// Takes the URL's query apart into a dictionary, sets the parameters a to e over entries of the
// same name and writes the query anew. "p?x=1&a=2" with language "fr-CA" keeps x=1 and changes a
// to fr-CA.
std::string ZKPAppConfig::decorateWithEssentialQueryParams(std::string_view url) const {
    base::Dictionary parameters;
    std::string_view baseText = url;
    auto parsed = net::URL::parse(url);
    if (parsed && parsed->query()) {
        baseText = url.substr(0, url.find('?'));
        for (auto piece : base::split(*parsed->query(), '&')) {
            auto parts = base::split(piece, '=');
            // Pieces without a value are dropped: of "x=1&y=&z" only x=1 is kept. Kept values are
            // not encoded here, unlike the essentials below.
            if (parts.size() == 2 && !parts[1].empty())
                parameters.set(std::string(parts[0]), base::Value(std::string(parts[1])));
        }
    }

    auto context = ZKPAppContext::sharedInstance();
    std::optional<std::string> language;
    // With status 1 the language comes from the system and may take the company's country, so "fr"
    // and "CA" give "fr-CA"; otherwise the context supplies it. If the system lists no language,
    // parameter "a" is not set.
    if (context->loginStatus() == 1) {
        const auto system = base::Locale::preferredLanguages();
        if (!system.empty()) {
            language = system.front();
            std::optional<std::string> country;
            if (auto path = configurationPath()) country = path->country();
            // A bare language takes the company's country; without one it stays bare.
            if (language->find('-') == std::string::npos && country && !country->empty())
                language = base::format("%@-%@", *language, *country);
        }
    } else {
        language = context->languageForQueryParams();
    }
    const std::pair<const char*, std::optional<std::string>> essentials[] = {
        {"a", language},
        {"b", context->companyIdForQueryParams()},
        {"c", context->emailForQueryParams()},
        {"d", context->userNameForQueryParams()},
        {"e", context->companyCountryForQueryParams()},
    };
    // An absent value leaves a parameter of that name from the URL untouched. Present values are
    // encoded so that characters such as "&" cannot break up the query.
    for (const auto& [name, value] : essentials)
        if (value) parameters.set(name, base::Value(WQURLEncodedStringFromStringWithEncoding(*value)));

    std::string query;
    for (const auto& [name, value] : parameters) {
        if (!query.empty()) query += '&';
        query += base::format("%@=%@", name, value.stringValue());
    }
    // With no parameters at all, the address gets no bare "?".
    std::string result(baseText);
    if (!query.empty()) result += base::format("?%@", query);
    return result;
}

OptionalString ZKPAppConfig::localizedUrlForPage(const OptionalString& page, std::string_view replacementPath) const {
    if (!page) return std::nullopt;
    // The tag is filled in first, so the URL that is parsed for its query is the finished one.
    return decorateWithEssentialQueryParams(replacingLanguageTag(*page, replacementPath));
}

OptionalString ZKPAppConfig::localizedUrlForOutagePage(const OptionalString& page) const {
    if (!page) return std::nullopt;
    return localizedUrlForPage(page, ZKPAppContext::sharedInstance()->outageLanguagePathComponent());
}

OptionalString ZKPAppConfig::localizedUrlForStaticContent(const OptionalString& path) const {
    if (!path) return std::nullopt;
    const OptionalString host = staticContentHostUrl();
    // Without a host the answer is absent; joining would otherwise give a path with no server in
    // front.
    if (!host || host->empty()) return std::nullopt;
    std::string page = replacingLanguageTag(*path, ZKPAppContext::sharedInstance()->staticContentPathComponent());
    // Exactly one "/" between the host and the page; the scheme's "//" stays as it is.
    std::string joined = *host;
    while (!joined.empty() && joined.back() == '/') joined.pop_back();
    // A view into `page`, which therefore has to stay unchanged until the append below.
    std::string_view rest = page;
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    joined += '/';
    joined += rest;
    // Decorated last because the query has to follow the complete path; a query already in the
    // page is merged with the essential parameters.
    return decorateWithEssentialQueryParams(joined);
}
