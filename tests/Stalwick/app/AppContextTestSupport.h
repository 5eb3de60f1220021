#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ZKPAppContext.h"
#include "base/UserDefaults.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"

namespace apptest {

inline constexpr std::uint32_t kReachable = sys::kReachabilityReachable;
inline constexpr std::uint32_t kReachableDirect = sys::kReachabilityReachable | sys::kReachabilityIsDirect;
// The targets of the context's three reachability objects.
inline constexpr const char* kInternetTarget = "0.0.0.0";
inline constexpr const char* kWiFiTarget = "169.254.0.0";

// Stands in for the sign-in manager: answers the token state a test sets.
class FakeOAuthManager : public OAuthManagerInterface {
public:
    void environmentChanged() override {}
    bool hasOAuthToken() override { return hasToken; }
    bool hasToken = false;
};

inline std::shared_ptr<OAuthRealmInfo> makeRealm(std::string id, std::string name,
                                                 std::optional<std::string> appName = "zkw",
                                                 std::optional<std::string> instance = "inst-1",
                                                 std::optional<std::string> status = "SUBSCRIBED") {
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId(std::move(id));
    realm->setName(std::move(name));
    if (appName) {
        auto app = std::make_shared<OAuthMobileApp>();
        app->setName(appName);
        app->setAppInstanceId(std::move(instance));
        app->setStatus(std::move(status));
        realm->replaceApps({app});
    }
    return realm;
}

// Scripted reachability (nothing reachable until a test says so), a fresh configuration and context.
class AppContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        script = std::make_shared<sys::ScriptableReachabilityBackend>();
        sys::Reachability::setBackend(script);
        ZKPAppConfig::cleanup();
        ZKPAppContext::cleanup();
    }
    void TearDown() override {
        zktest::pumpPending();  // what the test left queued for the main thread
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        OAuthManagerInterface::setShared(nullptr);
        sys::Reachability::setBackend(nullptr);
    }

    static std::shared_ptr<ZKPAppContext> context() { return ZKPAppContext::sharedInstance(); }

    // The process ends (the standard defaults are written) and starts again with a new context.
    static void relaunch() {
        ZKPAppContext::cleanup();
        (void)base::UserDefaults::standard().synchronize();  // what the process's exit does
        base::UserDefaults::resetStandardForTesting();
    }

    // What another process would read from the defaults file now, without this process's pending changes.
    static base::Value onDisk(std::string_view key) {
        const auto& standard = base::UserDefaults::standard();
        std::string folder = standard.path().substr(0, standard.path().find_last_of('/'));
        base::UserDefaults reader(standard.domainName(), folder);
        return reader.objectForKey(key);
    }

    std::shared_ptr<sys::ScriptableReachabilityBackend> script;
};

}  // namespace apptest
