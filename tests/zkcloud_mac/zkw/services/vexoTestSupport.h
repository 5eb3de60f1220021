#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "TavrikAuthorizationClient.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/SecurityUtil.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/AuthorizationServer.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "utilities/URLDataFetchManager.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/services/VexoService.h"
#include "base/Thread.h"
#include "zkcloud_mac/zkw/zkwTestSupport.h"

namespace vexotest {

using zktest::TestService;

inline constexpr const char* kRealmId = "9130357766";
inline constexpr const char* kGatewayHost = "api.zelkara-online.example";

// Records what a service answers.
class Recorder : public VexoServiceDelegate {
public:
    std::vector<std::shared_ptr<VexoServiceResponse>> responses;
    std::vector<base::Error> errors;
    std::vector<bool> onMainThread;

    void serviceRetrievedResponse(const std::shared_ptr<VexoService>&,
                                  const std::shared_ptr<VexoServiceResponse>& response) override {
        responses.push_back(response);
        onMainThread.push_back(base::Thread::isMainThread());
    }
    void serviceFailedWithError(const std::shared_ptr<VexoService>&, const base::Error& error) override {
        errors.push_back(error);
        onMainThread.push_back(base::Thread::isMainThread());
    }
    std::size_t answers() const { return responses.size() + errors.size(); }
};

using Tracker = zktest::NiceTracker;

// The local test service plays the gateway under the maker's host name; a signed-in client (bearer
// token) on company kRealmId; the front company session is a fake shell's; the clock is virtual.
class VexoServiceTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        OAuthManager::cleanup();
        base::UserDefaults::resetStandardForTesting();
        ConfigurationPreferencesController::setSharedPreferencesController(nullptr);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(kGatewayHost, service.port(), "127.0.0.1"));
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(TestService::kForeignHost, service.port(), "127.0.0.1"));
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        ZKWAppShellInterface::setShared(shell);

        environment = ZKPAppConfig::sharedInstance()->getServer();
        server = std::make_unique<zktest::AuthorizationServer>(zktest::AuthorizationServer::Options{.appToken = "pending"});
        configure();
        auto manager = OAuthManager::sharedInstance();
        manager->setUrlFetcherDelegate(URLDataFetchManager::sharedInstance());
        server = std::make_unique<zktest::AuthorizationServer>(
            zktest::AuthorizationServer::Options{.appToken = manager->getAppToken().value_or("")});
        service.install(*server);
        TavrikAuthorizationClient::Error error;
        ASSERT_TRUE(manager->authClient()->signIn(&error));

        auto realm = apptest::makeRealm(kRealmId, "Company");
        shell->context->setCurrentAuthId(std::string("agent-1"));
        shell->context->setCurrentRealm(realm);
    }
    void TearDown() override {
        zktest::pumpPending();
        if (auto client = OAuthManager::sharedInstance()->authClient())
            client->operationQueue()->waitUntilAllOperationsAreFinished();
        OAuthManager::cleanup();
        ZKWConfigurationManager::cleanup();
        ZKWAppShellInterface::setShared(nullptr);
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        net::LoadingContext::shared()->removeAllHostAddresses();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ConfigurationPreferencesController::setSharedPreferencesController(nullptr);
        AppContextTest::TearDown();
        base::UserDefaults::resetStandardForTesting();
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // The gateway at `gateway` (the test service under the maker's host by default) and further sections.
    void configure(std::optional<std::string> gateway = std::nullopt, base::Dictionary sections = {}) {
        const std::string api = gateway.value_or(service.urlForHost(kGatewayHost, ""));
        base::Dictionary fetch = zkwtest::fetchSection(api, server->baseURL(service), environment);
        sections.set("default", base::Value(base::Dictionary()));
        sections.set("URLDataFetchManager", base::Value(std::move(fetch)));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::move(sections));
    }

    // Calls the service and waits for its one answer.
    std::shared_ptr<Recorder> call(const std::shared_ptr<VexoService>& vexo, bool useCache = false) {
        auto recorder = std::make_shared<Recorder>();
        vexo->callServiceWithDelegate(recorder, useCache);
        EXPECT_TRUE(zktest::pumpUntil([&] { return recorder->answers() == 1; }));
        return recorder;
    }
    static TestService::Reply json(std::string body, int status = 200) {
        return TestService::Reply::text(std::move(body), status, "application/json");
    }

    base::Clock::VirtualScope clock;
    TestService service;
    std::unique_ptr<zktest::AuthorizationServer> server;
    std::int64_t environment = 0;
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    std::shared_ptr<zkwtest::FakeShell> shell = std::make_shared<zkwtest::FakeShell>();
};

}  // namespace vexotest
