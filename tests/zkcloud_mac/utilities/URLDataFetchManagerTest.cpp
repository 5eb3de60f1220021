#include "utilities/URLDataFetchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Bundle.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "login/SecurityUtil.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

using Manager = URLDataFetchManager;
using Service = URLDataFetchManager::Service;

constexpr Service kServices[] = {Service::APIGateway, Service::AuthX, Service::SignIn, Service::OAuth, Service::Realms};

// The key stem of an environment index in the pattern dictionaries.
std::string patternStem(std::int64_t environment) {
    switch (environment) {
    case 2: return "RTB";
    case 7: return "PROD";
    case 13: return "GOLDEN";
    case 14: return "SILVER_DEVELOP";
    case 15: return "SILVER_RELEASE";
    case 16: return "SILVER_MASTER";
    default: return "QA";
    }
}

std::string serviceSuffix(Service service) {
    switch (service) {
    case Service::APIGateway: return "_APIGW_URL";
    case Service::AuthX: return "_AUTHX_URL";
    case Service::SignIn: return "_SIGNIN_URL";
    case Service::OAuth: return "_OAUTH_URL";
    case Service::Realms: return "_REALMS_URL";
    }
    return {};
}

// A section whose pattern dictionaries answer each key with the key itself, and whose web application URL
// keys answer "https://<key>.test".
base::Dictionary echoSection() {
    base::Dictionary section;
    for (Service service : kServices) {
        base::Dictionary patterns;
        for (std::string stem : {"QA", "RTB", "PROD", "GOLDEN", "SILVER_DEVELOP", "SILVER_RELEASE", "SILVER_MASTER"})
            patterns.set(stem + serviceSuffix(service), base::Value(stem + serviceSuffix(service)));
        section.set(std::string(Manager::patternsKeyForService(service)), base::Value(std::move(patterns)));
    }
    for (std::string key : {"rtbZkwUrl", "qaZkwUrl", "localZkwUrl", "stageZkwUrl", "prodZkwUrl", "perfZkwUrl",
                            "goldenZkwUrl", "silverDevelopZkwUrl", "silverReleaseZkwUrl", "silverMasterZkwUrl"})
        section.set(key, base::Value("https://" + key + ".test"));
    return section;
}

// Every environment index (and a few outside the range) picks its key in all five pattern dictionaries;
// 0, 1, 3-6, 8-12 and anything past 16 use the QA keys.
TEST(URLDataFetchManagerTablesTest, PatternKeysByEnvironment) {
    const auto section = echoSection();
    for (std::int64_t environment = -1; environment <= 20; ++environment) {
        for (Service service : kServices) {
            const std::string expected = patternStem(environment) + serviceSuffix(service);
            EXPECT_EQ(Manager::patternKeyForEnvironment(service, environment), expected) << environment;
            EXPECT_EQ(Manager::patternURL(section, service, environment), expected) << environment;
        }
    }
}

// Index 0 takes the RTB key here, though the pattern lookups give it the QA keys.
TEST(URLDataFetchManagerTablesTest, WebApplicationKeyByEnvironment) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "rtbZkwUrl"},     {1, "qaZkwUrl"},         {2, "rtbZkwUrl"},           {3, "qaZkwUrl"},
        {4, "qaZkwUrl"},      {5, "localZkwUrl"},      {6, "stageZkwUrl"},         {7, "prodZkwUrl"},
        {8, "qaZkwUrl"},      {9, "perfZkwUrl"},       {10, "qaZkwUrl"},           {11, "qaZkwUrl"},
        {12, "qaZkwUrl"},     {13, "goldenZkwUrl"},    {14, "silverDevelopZkwUrl"}, {15, "silverReleaseZkwUrl"},
        {16, "silverMasterZkwUrl"}, {17, "qaZkwUrl"},  {-1, "qaZkwUrl"},
    };
    const auto section = echoSection();
    for (const auto& [environment, key] : cases) {
        EXPECT_EQ(Manager::zkwBaseUrlKeyForEnvironment(environment), key) << environment;
        EXPECT_EQ(Manager::zkwBaseUrl(section, environment), "https://" + key + ".test") << environment;
        EXPECT_EQ(Manager::zkwBaseUrl({}, environment), "") << environment;
    }
}

TEST(URLDataFetchManagerTablesTest, MissingPatternsAnswerNone) {
    base::Dictionary onlyQA{{"OAUTH_URL_PATTERNS", base::Value(base::Dictionary{{"QA_OAUTH_URL", base::Value("q")}})},
                            {"SIGNIN_URL_PATTERNS", base::Value("not a dictionary")}};
    EXPECT_EQ(Manager::patternURL(onlyQA, Service::OAuth, 1), "q");
    EXPECT_EQ(Manager::patternURL(onlyQA, Service::OAuth, 7), std::nullopt);    // no entry
    EXPECT_EQ(Manager::patternURL(onlyQA, Service::Realms, 1), std::nullopt);   // no dictionary
    EXPECT_EQ(Manager::patternURL(onlyQA, Service::SignIn, 1), std::nullopt);   // not a dictionary
}

TEST(URLDataFetchManagerTablesTest, RealmsListPath) {
    struct Case {
        const char* name;
        base::Dictionary section;
        std::int64_t environment;
        std::string expected;
    };
    const base::Value query("realmType=golden");
    const std::vector<Case> cases = {
        {"default", {}, 7, "/rest/companies/v2/"},
        {"empty gives the default", {{"REALMS_URL_PATH", base::Value("")}}, 7, "/rest/companies/v2/"},
        {"configured", {{"REALMS_URL_PATH", base::Value("/realms")}}, 7, "/realms"},
        {"query only in golden", {{"REALMS_URL_PATH", base::Value("/realms")}, {"GOLDEN_REALMS_QUERY", query}}, 2, "/realms"},
        {"golden, default path", {{"GOLDEN_REALMS_QUERY", query}}, 13, "/rest/companies/v2/?realmType=golden"},
        {"golden, path with a query", {{"REALMS_URL_PATH", base::Value("/realms?a=1")}, {"GOLDEN_REALMS_QUERY", query}},
         13, "/realms?a=1&realmType=golden"},
        {"golden without a query", {{"REALMS_URL_PATH", base::Value("/realms")}}, 13, "/realms"},
    };
    for (const auto& c : cases) EXPECT_EQ(Manager::realmsListPath(c.section, c.environment), c.expected) << c.name;
}

// The operations read the "URLDataFetchManager" section over "default", for ZKPAppConfig's environment.
class URLDataFetchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        sys::Reachability::setBackend(reachability);  // offline: no download
        ZKPAppConfig::cleanup();
    }
    void TearDown() override {
        ZKWConfigurationManager::cleanup();
        zktest::pumpPending();
        ZKPAppConfig::cleanup();
        sys::Reachability::setBackend(nullptr);
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }
    static void install(base::Dictionary section, base::Dictionary defaults = {}) {
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"default", base::Value(std::move(defaults))}, {"URLDataFetchManager", base::Value(std::move(section))}});
    }
    static void setEnvironment(std::string_view hostKey) {
        auto config = ZKPAppConfig::sharedInstance();
        config->setServerUrl(config->localizedURLForKey(hostKey));
    }
    Manager& manager() { return *Manager::sharedInstance(); }

    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
};

// Each environment the configuration can detect answers its own keys, the delegate operations included.
TEST_F(URLDataFetchManagerTest, AnswersForTheCurrentEnvironment) {
    install(echoSection());
    auto config = ZKPAppConfig::sharedInstance();
    int checked = 0;
    for (const auto& host : ZKPEndpointTable::hostKeysInDetectionOrder()) {
        setEnvironment(host.key);
        if (config->getServer() != host.environment) continue;  // two keys share one URL
        ++checked;
        const std::string stem = patternStem(host.environment);
        OAuthManagerUrlFetcherDelegate& delegate = manager();
        EXPECT_EQ(delegate.getAuthServerBaseUrl(), stem + "_OAUTH_URL") << host.key;
        EXPECT_EQ(delegate.getSignInBaseUrl(), stem + "_SIGNIN_URL") << host.key;
        EXPECT_EQ(delegate.getRealmsListBaseUrl(), stem + "_REALMS_URL") << host.key;
        EXPECT_EQ(delegate.getAuthXBaseUrl(), stem + "_AUTHX_URL") << host.key;
        EXPECT_EQ(delegate.getAPIGatewayURL(), stem + "_APIGW_URL") << host.key;
        EXPECT_EQ(delegate.getZKWBaseUrl(),
                  "https://" + std::string(Manager::zkwBaseUrlKeyForEnvironment(host.environment)) + ".test")
            << host.key;
    }
    EXPECT_GE(checked, 15);
    setEnvironment(DEVINT_HOST_URL);
    ASSERT_EQ(config->getServer(), ZKPServerEnvironmentDevInt);
    EXPECT_EQ(manager().getZKWBaseUrl(), "https://rtbZkwUrl.test");
    EXPECT_EQ(manager().getAuthServerBaseUrl(), "QA_OAUTH_URL");
    config->setServerUrl(std::nullopt);  // no match: 12
    EXPECT_EQ(manager().getAuthServerBaseUrl(), "QA_OAUTH_URL");
    EXPECT_EQ(manager().getZKWBaseUrl(), "https://qaZkwUrl.test");
}

TEST_F(URLDataFetchManagerTest, SectionOverDefault) {
    install({{"HEADER_EDGE_TYPE", base::Value("section-edge")}},
            {{"HEADER_EDGE_TYPE", base::Value("default-edge")}, {"HEADER_EDGE_TYPE_KEY", base::Value("x-default-route")}});
    EXPECT_EQ(manager().getEdgeType(), "section-edge");
    EXPECT_EQ(manager().getEdgeTypeKey(), "x-default-route");
}

// Missing or empty values fall back to the built-in ones.
TEST_F(URLDataFetchManagerTest, EdgeHeaderAndOAuthHeaderSwitch) {
    struct Case {
        const char* name;
        base::Dictionary section;
        std::string key, value;
        bool oauthHeader;
    };
    const std::vector<Case> cases = {
        {"missing", {}, "tavrik_gw_route", "edge", false},
        {"empty", {{"HEADER_EDGE_TYPE_KEY", base::Value("")}, {"HEADER_EDGE_TYPE", base::Value("")}},
         "tavrik_gw_route", "edge", false},
        {"configured",
         {{"HEADER_EDGE_TYPE_KEY", base::Value("x-route")}, {"HEADER_EDGE_TYPE", base::Value("blue")},
          {"USE_OAUTH_HEADER", base::Value(true)}},
         "x-route", "blue", true},
        {"switch off", {{"USE_OAUTH_HEADER", base::Value(false)}}, "tavrik_gw_route", "edge", false},
    };
    for (const auto& c : cases) {
        install(c.section);
        EXPECT_EQ(manager().getEdgeTypeKey(), c.key) << c.name;
        EXPECT_EQ(manager().getEdgeType(), c.value) << c.name;
        EXPECT_EQ(manager().useOauthHeader(), c.oauthHeader) << c.name;
    }
}

TEST_F(URLDataFetchManagerTest, HydrationFormats) {
    setEnvironment(PROD_HOST_URL);
    const base::Value gateway(base::Dictionary{{"PROD_APIGW_URL", base::Value("https://api.test")}});
    struct Case {
        const char* name;
        base::Dictionary section;
        std::optional<std::string> hydrate, client;
    };
    const std::vector<Case> cases = {
        {"defaults", {{"API_GATEWAY_URL_PATTERNS", gateway}},
         "https://api.test/v1/company/%@/auth/hydrate?gotopage=/homepage",
         "https://api.test/v1/company/%@/auth/hydrate?userRealmId=%@&gotopage=/homepage"},
        {"empty paths", {{"API_GATEWAY_URL_PATTERNS", gateway}, {"HYDRATE_URL_PATH", base::Value("")},
                         {"HYDRATE_ZOV_URL_PATH", base::Value("")}},
         "https://api.test/v1/company/%@/auth/hydrate?gotopage=/homepage",
         "https://api.test/v1/company/%@/auth/hydrate?userRealmId=%@&gotopage=/homepage"},
        {"configured", {{"API_GATEWAY_URL_PATTERNS", gateway}, {"HYDRATE_URL_PATH", base::Value("/h/%@")},
                        {"HYDRATE_ZOV_URL_PATH", base::Value("/z/%@/%@")}},
         "https://api.test/h/%@", "https://api.test/z/%@/%@"},
        {"no gateway", {{"HYDRATE_URL_PATH", base::Value("/h/%@")}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        install(c.section);
        EXPECT_EQ(manager().getHydrateBaseUrl(), c.hydrate) << c.name;
        EXPECT_EQ(manager().getZOVClientHydrateBaseUrl(), c.client) << c.name;
    }
    install({{"API_GATEWAY_URL_PATTERNS", gateway}});
    EXPECT_EQ(base::format(*manager().getZOVClientHydrateBaseUrl(), "123", "456"),
              "https://api.test/v1/company/123/auth/hydrate?userRealmId=456&gotopage=/homepage");
}

// The shipped configuration names every endpoint of every environment, the sign-in page as a format.
TEST_F(URLDataFetchManagerTest, ShippedConfigurationHasTheSection) {
    base::Bundle::resetMain();
    ZKWConfigurationManager::cleanup();
    ASSERT_FALSE(ZKWConfigurationManager::sharedInstance()->configurationForKey("URLDataFetchManager", false).empty());
    auto config = ZKPAppConfig::sharedInstance();
    for (const auto& host : ZKPEndpointTable::hostKeysInDetectionOrder()) {
        setEnvironment(host.key);
        for (auto answer : {manager().getAuthServerBaseUrl(), manager().getRealmsListBaseUrl(),
                            manager().getAPIGatewayURL(), manager().getAuthXBaseUrl(), manager().getZKWBaseUrl()}) {
            ASSERT_TRUE(answer) << host.key;
            EXPECT_TRUE(answer->starts_with("https://")) << host.key << " " << *answer;
        }
        auto signIn = manager().getSignInBaseUrl();
        ASSERT_TRUE(signIn) << host.key;
        EXPECT_NE(signIn->find("%@"), std::string::npos) << host.key;
    }
    EXPECT_EQ(manager().getRealmsListPath(), "/rest/companies/v2/");
    EXPECT_TRUE(manager().useOauthHeader());
}

TEST_F(URLDataFetchManagerTest, OneSharedInstance) {
    std::shared_ptr<OAuthManagerUrlFetcherDelegate> delegate = Manager::sharedInstance();
    EXPECT_EQ(delegate.get(), static_cast<OAuthManagerUrlFetcherDelegate*>(Manager::sharedInstance().get()));
    EXPECT_EQ(Manager::sharedInstance()->className(), "URLDataFetchManager");
}

}  // namespace
