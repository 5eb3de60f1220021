#include "utilities/URLDataFetchManager.h"

#include <mutex>

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPServerEnvironment.h"
#include "utilities/Dictionary+Helpers.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// A string entry of the section; none when absent or not a string.
std::optional<std::string> stringEntry(const base::Dictionary& section, std::string_view key) {
    if (const auto* text = section.get(key).asString()) return *text;
    return std::nullopt;
}

// A string entry that is present and non-empty, else the default.
std::string nonEmptyOr(const base::Dictionary& section, std::string_view key, std::string_view fallback) {
    auto value = stringEntry(section, key);
    return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

std::shared_ptr<URLDataFetchManager> URLDataFetchManager::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<URLDataFetchManager> shared;
    std::call_once(once, [] { shared = std::make_shared<URLDataFetchManager>(); });
    return shared;
}

base::Dictionary URLDataFetchManager::section() const {
    return ZKWConfigurationManager::sharedInstance()->configurationForKey(className());
}

std::int64_t URLDataFetchManager::environment() {
    return ZKPAppConfig::sharedInstance()->getServer();
}

std::string_view URLDataFetchManager::patternsKeyForService(Service service) {
    switch (service) {
    case Service::APIGateway: return "API_GATEWAY_URL_PATTERNS";
    case Service::AuthX: return "AUTHX_URL_PATTERNS";
    case Service::SignIn: return "SIGNIN_URL_PATTERNS";
    case Service::OAuth: return "OAUTH_URL_PATTERNS";
    case Service::Realms: return "REALMS_URL_PATTERNS";
    }
    return {};
}

std::string_view URLDataFetchManager::patternKeyForEnvironment(Service service, std::int64_t environment) {
    struct Row {
        std::string_view apiGateway, authX, signIn, oauth, realms;
    };
    static constexpr Row kRTB{"RTB_APIGW_URL", "RTB_AUTHX_URL", "RTB_SIGNIN_URL", "RTB_OAUTH_URL", "RTB_REALMS_URL"};
    static constexpr Row kProd{"PROD_APIGW_URL", "PROD_AUTHX_URL", "PROD_SIGNIN_URL", "PROD_OAUTH_URL",
                               "PROD_REALMS_URL"};
    static constexpr Row kGolden{"GOLDEN_APIGW_URL", "GOLDEN_AUTHX_URL", "GOLDEN_SIGNIN_URL", "GOLDEN_OAUTH_URL",
                                 "GOLDEN_REALMS_URL"};
    static constexpr Row kSilverDevelop{"SILVER_DEVELOP_APIGW_URL", "SILVER_DEVELOP_AUTHX_URL",
                                        "SILVER_DEVELOP_SIGNIN_URL", "SILVER_DEVELOP_OAUTH_URL",
                                        "SILVER_DEVELOP_REALMS_URL"};
    static constexpr Row kSilverRelease{"SILVER_RELEASE_APIGW_URL", "SILVER_RELEASE_AUTHX_URL",
                                        "SILVER_RELEASE_SIGNIN_URL", "SILVER_RELEASE_OAUTH_URL",
                                        "SILVER_RELEASE_REALMS_URL"};
    static constexpr Row kSilverMaster{"SILVER_MASTER_APIGW_URL", "SILVER_MASTER_AUTHX_URL",
                                       "SILVER_MASTER_SIGNIN_URL", "SILVER_MASTER_OAUTH_URL",
                                       "SILVER_MASTER_REALMS_URL"};
    static constexpr Row kQA{"QA_APIGW_URL", "QA_AUTHX_URL", "QA_SIGNIN_URL", "QA_OAUTH_URL", "QA_REALMS_URL"};

    const Row* row = &kQA;
    switch (environment) {
    case ZKPServerEnvironmentRTB: row = &kRTB; break;
    case ZKPServerEnvironmentProduction: row = &kProd; break;
    case ZKPServerEnvironmentGolden: row = &kGolden; break;
    case ZKPServerEnvironmentSilverDevelop: row = &kSilverDevelop; break;
    case ZKPServerEnvironmentSilverRelease: row = &kSilverRelease; break;
    case ZKPServerEnvironmentSilverMaster: row = &kSilverMaster; break;
    default: break;
    }
    switch (service) {
    case Service::APIGateway: return row->apiGateway;
    case Service::AuthX: return row->authX;
    case Service::SignIn: return row->signIn;
    case Service::OAuth: return row->oauth;
    case Service::Realms: return row->realms;
    }
    return {};
}

std::string_view URLDataFetchManager::zkwBaseUrlKeyForEnvironment(std::int64_t environment) {
    switch (environment) {
    case ZKPServerEnvironmentDevInt:
    case ZKPServerEnvironmentRTB: return "rtbZkwUrl";
    case ZKPServerEnvironmentDevLocal3: return "localZkwUrl";
    case ZKPServerEnvironmentStage: return "stageZkwUrl";
    case ZKPServerEnvironmentProduction: return "prodZkwUrl";
    case ZKPServerEnvironmentPerf: return "perfZkwUrl";
    case ZKPServerEnvironmentGolden: return "goldenZkwUrl";
    case ZKPServerEnvironmentSilverDevelop: return "silverDevelopZkwUrl";
    case ZKPServerEnvironmentSilverRelease: return "silverReleaseZkwUrl";
    case ZKPServerEnvironmentSilverMaster: return "silverMasterZkwUrl";
    default: return "qaZkwUrl";
    }
}

std::optional<std::string> URLDataFetchManager::patternURL(const base::Dictionary& section, Service service,
                                                           std::int64_t environment) {
    const auto* patterns = section.get(patternsKeyForService(service)).asDictionary();
    if (!patterns) return std::nullopt;
    return stringEntry(*patterns, patternKeyForEnvironment(service, environment));
}

std::string URLDataFetchManager::zkwBaseUrl(const base::Dictionary& section, std::int64_t environment) {
    return zkwUrlStringForKey(section, zkwBaseUrlKeyForEnvironment(environment));
}

std::string URLDataFetchManager::realmsListPath(const base::Dictionary& section, std::int64_t environment) {
    std::string path = nonEmptyOr(section, "REALMS_URL_PATH", kDefaultRealmsListPath);
    if (environment != ZKPServerEnvironmentGolden) return path;
    // Without a golden query the path stays as it is.
    auto query = stringEntry(section, "GOLDEN_REALMS_QUERY");
    if (!query) return path;
    return path + base::format(path.find('?') != std::string::npos ? "&%@" : "?%@", *query);
}

std::optional<std::string> URLDataFetchManager::getAuthServerBaseUrl() {
    return patternURL(section(), Service::OAuth, environment());
}

std::optional<std::string> URLDataFetchManager::getSignInBaseUrl() {
    return patternURL(section(), Service::SignIn, environment());
}

std::optional<std::string> URLDataFetchManager::getRealmsListBaseUrl() {
    return patternURL(section(), Service::Realms, environment());
}

std::optional<std::string> URLDataFetchManager::getRealmsListPath() {
    return realmsListPath(section(), environment());
}

bool URLDataFetchManager::useOauthHeader() {
    return section().get("USE_OAUTH_HEADER").boolValue();
}

std::optional<std::string> URLDataFetchManager::getEdgeTypeKey() {
    return nonEmptyOr(section(), "HEADER_EDGE_TYPE_KEY", kDefaultEdgeTypeKey);
}

std::optional<std::string> URLDataFetchManager::getEdgeType() {
    return nonEmptyOr(section(), "HEADER_EDGE_TYPE", kDefaultEdgeType);
}

std::optional<std::string> URLDataFetchManager::getAuthXBaseUrl() {
    return patternURL(section(), Service::AuthX, environment());
}

std::optional<std::string> URLDataFetchManager::getZKWBaseUrl() {
    return zkwBaseUrl(section(), environment());
}

std::optional<std::string> URLDataFetchManager::getAPIGatewayURL() {
    return patternURL(section(), Service::APIGateway, environment());
}

std::optional<std::string> URLDataFetchManager::hydrateFormat(std::string_view pathKey, std::string_view defaultPath) {
    const auto config = section();
    auto gateway = patternURL(config, Service::APIGateway, environment());
    // No gateway: no URL to join the path to.
    if (!gateway) return std::nullopt;
    return *gateway + nonEmptyOr(config, pathKey, defaultPath);
}

std::optional<std::string> URLDataFetchManager::getHydrateBaseUrl() {
    return hydrateFormat("HYDRATE_URL_PATH", kDefaultHydratePath);
}

std::optional<std::string> URLDataFetchManager::getZOVClientHydrateBaseUrl() {
    return hydrateFormat("HYDRATE_ZOV_URL_PATH", kDefaultZOVClientHydratePath);
}
