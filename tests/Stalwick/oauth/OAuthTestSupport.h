#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ZKPSignOnDelegate.h"
#include "app/ZKPSignOnManagerProtocol.h"
#include "base/DispatchQueue.h"
#include "base/Thread.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "net/HTTPURLResponse.h"
#include "net/TrustSettings.h"
#include "net/URLSession.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthManagerUrlFetcherDelegate.h"
#include "oauth/OAuthRealmsCaller.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/AuthorizationServer.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "TavrikAuthorizationClient.h"

namespace oauthtest {

// The application tokens the shipped settings hold (the server checks the one it is given).
inline constexpr const char* kPreProductionAppToken = "tuotkvmebsol6HcQ2LMBWNyTkdZsFjbwXuOjCWse";
inline constexpr const char* kProductionAppToken = "qkvmebsolHwttXpRLuGJzaD7FNjK4BnPTmmCWCBo";

class FakeSupplier : public OAuthManagerUrlFetcherDelegate {
public:
    std::optional<std::string> getAuthServerBaseUrl() override { return authServer; }
    std::optional<std::string> getSignInBaseUrl() override { return signIn; }
    std::optional<std::string> getRealmsListBaseUrl() override { return realmsBase; }
    std::optional<std::string> getRealmsListPath() override { return realmsPath; }
    bool useOauthHeader() override { return oauthHeader; }
    std::optional<std::string> getEdgeTypeKey() override { return edgeKey; }
    std::optional<std::string> getEdgeType() override { return edgeValue; }
    std::optional<std::string> getAuthXBaseUrl() override { return std::nullopt; }
    std::optional<std::string> getZKWBaseUrl() override { return std::nullopt; }
    std::optional<std::string> getAPIGatewayURL() override { return std::nullopt; }

    std::optional<std::string> authServer;
    std::optional<std::string> signIn;
    std::optional<std::string> edgeKey = "x-edge-route";
    std::optional<std::string> edgeValue = "edge-blue";
    std::optional<std::string> realmsBase;
    std::optional<std::string> realmsPath;
    bool oauthHeader = true;
};

// The companies call: answers on a thread of its own, as the URL session's callback queue does.
class FakeRealmsCaller : public OAuthRealmsCaller {
public:
    void makeRealmsCall(Completion completion) override {
        ++calls;
        auto error = answer;
        base::DispatchQueue::global()->async([completion = std::move(completion), error] { completion(error); });
    }
    std::atomic<int> calls{0};
    std::optional<base::Error> answer;
};

// The sign-on manager of a company session: records what the sign-in manager tells it, and on which thread.
class FakeSignOnManager : public OAuthManagerDelegate, public ZKPSignOnManagerProtocol {
public:
    // OAuthManagerDelegate
    void oAuthDoLogin(const std::optional<net::URLRequest>& request) override {
        note("oAuthDoLogin");
        loginRequests.push_back(request);
    }
    void showRealmList(RealmChoice choice) override {
        note("showRealmList");
        realmChoice = std::move(choice);
    }
    void oAuthLoginFinished(const std::optional<std::string>& realmId) override {
        note("oAuthLoginFinished");
        finishedRealms.push_back(realmId);
    }
    void oAuthLogoutDone() override { note("oAuthLogoutDone"); }
    void handleError(const base::Error& error) override {
        note("handleError");
        errors.push_back(error);
    }
    void oAuthLoginDone() override { note("oAuthLoginDone"); }
    void oAuthLoginFailed(std::int64_t) override { note("oAuthLoginFailed"); }
    void oAuthTokenRejected() override { note("oAuthTokenRejected"); }
    void oAuthGetUserCredentials(bool) override { note("oAuthGetUserCredentials"); }
    void oAuthUserAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>&) override {
        note("oAuthUserAuthorizationReceived");
    }
    void oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>&) override {
        note("oAuthEntitlementAuthorizationReceived");
    }
    void oAuthChooseRealm() override { note("oAuthChooseRealm"); }
    void oAuthLogoutFailed(const base::Error&) override { note("oAuthLogoutFailed"); }
    void oAuthServiceUnavailable(const base::Error&) override { note("oAuthServiceUnavailable"); }
    void setAuthId(const std::string&) override { note("setAuthId"); }

    // ZKPSignOnManagerProtocol: the web sign-in starts the sign-in manager's road.
    void setupLoginWithDelegate(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void login(const std::shared_ptr<ZKPSignOnDelegate>&) override { OAuthManager::sharedInstance()->startLogin(); }
    void loginAfterClearingToken(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void relogin(const std::shared_ptr<ZKPSignOnDelegate>&) override { OAuthManager::sharedInstance()->startRelogin(); }
    void reloginWithPinFailure(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void logout() override { OAuthManager::sharedInstance()->oAuthSignOut(); }

    // Loads the sign-in page as the sign-in window would and hands the caught native redirect to the
    // sign-in manager. False when the page did not redirect.
    bool followSignInPage(bool isSignupFlow = false) {
        if (loginRequests.empty() || !loginRequests.back()) return false;
        auto location = redirectOf(*loginRequests.back());
        if (!location) return false;
        caughtRedirect = *location;
        OAuthManager::sharedInstance()->oAuthSignIn(net::URLRequest(*net::URL::parse(*location)), isSignupFlow);
        return true;
    }

    int count(const std::string& name) const {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& call : calls) n += call == name;
        return n;
    }
    bool allOnMainThread() const {
        std::lock_guard lock(mutex);
        return offMain.empty();
    }
    std::vector<std::string> callNames() const {
        std::lock_guard lock(mutex);
        return calls;
    }

    std::vector<std::optional<net::URLRequest>> loginRequests;
    std::vector<std::optional<std::string>> finishedRealms;
    std::vector<base::Error> errors;
    RealmChoice realmChoice;
    std::string caughtRedirect;

private:
    // The Location of the page's reply, the redirect not followed.
    class RefuseRedirects : public net::URLSessionDelegate {
    public:
        std::optional<net::URLRequest> willPerformHTTPRedirection(net::URLSession&, net::URLSessionTask&,
                                                                  const std::shared_ptr<net::HTTPURLResponse>&,
                                                                  net::URLRequest) override {
            return std::nullopt;
        }
    };
    static std::optional<std::string> redirectOf(const net::URLRequest& request) {
        auto session = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                                             std::make_shared<RefuseRedirects>());
        std::promise<std::optional<std::string>> reply;
        auto task = session->dataTask(request, [&reply](base::Data, std::shared_ptr<net::URLResponse> response,
                                                        std::optional<base::Error>) {
            auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
            reply.set_value(http && http->statusCode() == 302 ? http->valueForHTTPHeaderField("Location")
                                                              : std::nullopt);
        });
        auto answer = reply.get_future();
        task->resume();
        if (answer.wait_for(std::chrono::duration<double>(zktest::kEventTimeoutSeconds)) != std::future_status::ready) return std::nullopt;
        session->finishTasksAndInvalidate();
        return answer.get();
    }
    void note(const std::string& name) {
        std::lock_guard lock(mutex);
        calls.push_back(name);
        if (!base::Thread::isMainThread()) offMain.push_back(name);
    }

    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::string> offMain;
};

// The local test service with the authorization server and an identity sign-in page, a memory keychain,
// the shared sign-in manager with a fake endpoint supplier, sign-on manager and companies call.
class OAuthTest : public ::testing::Test {
protected:
    static zktest::AuthorizationServer::Options serverOptions() {
        zktest::AuthorizationServer::Options options;
        options.appToken = kPreProductionAppToken;
        return options;
    }

    void SetUp() override {
        keychain = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(keychain);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        OAuthManager::cleanup();
        service.install(server);
        // The identity sign-in page: signs the user in and redirects to the native redirect URL.
        service.on("GET", "/signin", [this](const zktest::TestService::Request& request) {
            const std::string redirect = request.queryValue("redirect_uri").value_or("");
            return zktest::TestService::Reply::redirect(redirect + "?code=" + server.options().authorizationCode +
                                                        "&state=" + request.queryValue("state").value_or("") +
                                                        "&x_username=user%40example.com");
        });
        supplier = std::make_shared<FakeSupplier>();
        supplier->authServer = server.baseURL(service);
        supplier->signIn = service.url("/signin?offering=%@");
        signOn = std::make_shared<FakeSignOnManager>();
        realms = std::make_shared<FakeRealmsCaller>();
        manager = OAuthManager::sharedInstance();
        manager->setUrlFetcherDelegate(supplier);
        manager->setClientDelegate(signOn);
        manager->setRealmsCaller(realms);
    }
    void TearDown() override {
        if (auto held = manager->authClient()) held->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending();
        manager.reset();
        OAuthManager::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        security::Keychain::setDefaultStore(nullptr);
    }

    std::shared_ptr<TavrikAuthorizationClient> client() { return manager->authClient(); }
    std::size_t requestsTo(std::string_view endpoint) const {
        std::size_t count = 0;
        for (const auto& request : service.requests())
            if (request.path == server.path(endpoint)) ++count;
        return count;
    }
    // Signs the client in with its own credentials, as a previous run left it.
    void signInForTokens() {
        TavrikAuthorizationClient::Error error;
        ASSERT_TRUE(client()->signIn(&error)) << (error ? error->description().value_or("") : "");
        ASSERT_EQ(client()->authorizationState(), AuthorizationStateAuthorized);
    }

    zktest::TestService service;
    zktest::AuthorizationServer server{serverOptions()};
    std::shared_ptr<security::MemoryKeychainStore> keychain;
    std::shared_ptr<FakeSupplier> supplier;
    std::shared_ptr<FakeSignOnManager> signOn;
    std::shared_ptr<FakeRealmsCaller> realms;
    std::shared_ptr<OAuthManager> manager;
};

}  // namespace oauthtest
