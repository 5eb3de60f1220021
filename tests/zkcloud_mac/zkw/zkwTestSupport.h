#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/SecurityUtil.h"
#include "net/HTTPCookie.h"
#include "net/LoadingContext.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkw/ZKWConfigurationManager.h"

namespace zkwtest {

// The "URLDataFetchManager" section naming the API gateway and the authorization server of one environment.
inline base::Dictionary fetchSection(const std::string& gateway, const std::string& oauth, std::int64_t environment) {
    using Service = URLDataFetchManager::Service;
    auto entry = [&](Service service, const std::string& url) {
        return std::pair{std::string(URLDataFetchManager::patternsKeyForService(service)),
                         base::Value(base::Dictionary{
                             {std::string(URLDataFetchManager::patternKeyForEnvironment(service, environment)), base::Value(url)}})};
    };
    return base::Dictionary{entry(Service::APIGateway, gateway), entry(Service::OAuth, oauth)};
}

// A configuration list of texts.
inline base::Value textList(std::initializer_list<const char*> items) {
    base::Array out;
    for (const char* item : items) out.emplace_back(item);
    return base::Value(std::move(out));
}

// The application shell as the web helpers see it.
class FakeShell : public ZKWAppShellInterface {
public:
    std::shared_ptr<ZKPUserCompanyContext> context = std::make_shared<ZKPUserCompanyContext>();
    std::optional<CompanySession> session = CompanySession{};
    bool turnedAway = false;
    base::Dictionary turnAwayProperties;

    std::shared_ptr<ZKPUserCompanyContext> frontUserCompanyContext() override { return context; }
    std::optional<CompanySession> frontCompanySession() override { return session; }
    bool isAppTurnedAway() override { return turnedAway; }
    base::Dictionary appTurnedAwayProperties() override { return turnAwayProperties; }
};

using FakeTracker = zktest::NiceTracker;

// A main bundle on the maker's domain, an unreachable network (no configuration download), a configuration
// installed by the test, the shared cookie store emptied, no shell until a test installs one.
class WebHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        sys::Reachability::setBackend(reachability);
        reachability->setFlags("0.0.0.0", 0);
        ZKPRealmManager::cleanup();
        ZKPAppContext::cleanup();
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
    }
    void TearDown() override {
        ZKWAppShellInterface::setShared(nullptr);
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
        ZKWConfigurationManager::cleanup();
        zktest::pumpPending();
        ZKPRealmManager::cleanup();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        base::UserDefaults::resetStandardForTesting();
        sys::Reachability::setBackend(nullptr);
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // The "ZKWCommon" section and further top-level sections (tables) of the configuration.
    static void installConfiguration(base::Dictionary section, base::Dictionary sections = {}) {
        sections.set("default", base::Value(base::Dictionary()));
        sections.set("ZKWCommon", base::Value(std::move(section)));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::move(sections));
    }
    std::shared_ptr<FakeShell> installShell() {
        auto shell = std::make_shared<FakeShell>();
        ZKWAppShellInterface::setShared(shell);
        return shell;
    }
    static std::shared_ptr<OAuthRealmInfo> realm(std::string id, std::string baseURI, OAuthRealmInfo::Apps apps) {
        auto made = std::make_shared<OAuthRealmInfo>();
        made->setId(std::move(id));
        made->setName(std::string("Company"));
        made->setBaseURI(std::move(baseURI));
        if (!apps.empty()) made->replaceApps(std::move(apps));
        return made;
    }
    static void storeRealms(OAuthZKWUser::Realms realms) {
        auto user = std::make_shared<OAuthZKWUser>();
        user->setLoginName(std::string("user@example.com"));
        user->setAuthId(std::string("agent-1"));
        user->setRealms(std::move(realms));
        ZKPRealmManager::sharedInstance()->realmsListFetched(user);
    }
    static void selectRealm(std::string id) {
        auto current = std::make_shared<OAuthRealmInfo>();
        current->setId(std::move(id));
        ZKWAppShellInterface::shared()->frontUserCompanyContext()->setCurrentRealm(current);
    }
    // Points the configuration at the host of the key; false when the key does not name that environment.
    static bool setEnvironment(std::string_view hostKey, std::int64_t environment) {
        auto config = ZKPAppConfig::sharedInstance();
        config->setServerUrl(config->localizedURLForKey(hostKey));
        return config->getServer() == environment;
    }
    static void setCookie(std::string name, std::string value, std::string domain) {
        auto cookie = net::HTTPCookie::make({.name = std::move(name), .value = std::move(value), .domain = std::move(domain)});
        ASSERT_TRUE(cookie);
        ASSERT_TRUE(net::LoadingContext::shared()->cookieStorage().setCookie(*cookie));
    }

    base::Clock::VirtualScope clock;
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
    std::shared_ptr<FakeTracker> tracker = std::make_shared<FakeTracker>();
    zktest::TestBundle bundle{base::Dictionary{{"CFBundleShortVersionString", base::Value("1.0.0")}}};
};

}  // namespace zkwtest
