#include "oauth/OAuthManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "app/ZKPAppContext.h"
#include "config/ZKPEndpointTable.h"
#include "net/WQHTTPClient.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "net/ZKPHTTPRequestOperation.h"
#include "net/ZKPRESTServiceDelegate.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "OAuthTestSupport.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthState.h"
#include "Stalwick/utilities/LogCapture.h"

namespace {

using oauthtest::OAuthTest;
using zktest::AuthorizationServer;
using zktest::pumpUntil;

// ---- Web sign-in ------------------------------------------------------------------------------------

TEST_F(OAuthTest, WebSignInThroughTheCaughtRedirect) {
    zktest::LogCapture log;
    signOn->login(nullptr);

    // A new machine: the client registered before the page request was built.
    ASSERT_EQ(signOn->loginRequests.size(), 1u);
    ASSERT_TRUE(signOn->loginRequests[0]);
    EXPECT_EQ(requestsTo(AuthorizationServer::kClientsPath), 1u);
    const std::string page = signOn->loginRequests[0]->url()->absoluteString();
    EXPECT_EQ(page.rfind(service.url("/signin?offering=Tavrik.smallbusiness.zkw-mac.zkw-mac&response_type=code"), 0), 0u)
        << page;
    EXPECT_NE(page.find("redirect_uri=https%3A%2F%2Faccounts.zelkara-online.example%2Fnativeredirect%2Fv1"),
              std::string::npos)
        << page;

    ASSERT_TRUE(signOn->followSignInPage());
    EXPECT_EQ(signOn->caughtRedirect.rfind("https://accounts.zelkara-online.example/nativeredirect/v1?code=", 0), 0u);
    ASSERT_TRUE(pumpUntil([&] { return signOn->count("showRealmList") == 1; }));
    EXPECT_EQ(realms->calls, 1);
    auto exchange = service.lastRequest(server.path(AuthorizationServer::kTokensPath));
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->body.rfind("grant_type=authorization_code&code=" + server.options().authorizationCode, 0), 0u);
    EXPECT_TRUE(manager->hasOAuthToken());
    EXPECT_EQ(client()->username(), "user@example.com");

    signOn->realmChoice("9130357766");
    ASSERT_EQ(signOn->finishedRealms.size(), 1u);
    EXPECT_EQ(signOn->finishedRealms[0], "9130357766");
    EXPECT_EQ(signOn->callNames(), (std::vector<std::string>{"oAuthDoLogin", "showRealmList", "oAuthLoginFinished"}));
    EXPECT_TRUE(signOn->allOnMainThread());

    // Nothing secret reached the log.
    const std::string text = log.text();
    for (const std::string& secret : {server.accessToken(), server.refreshToken(), server.options().authorizationCode,
                                     std::string(oauthtest::kPreProductionAppToken), server.options().clientSecret})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
}

TEST_F(OAuthTest, SignUpFlowPostsTheBearerTokenAndMakesNoRealmsCall) {
    int posted = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        BEARER_TOKEN_READY, nullptr, [&](const base::Notification&) { ++posted; });
    manager->startLogin();
    ASSERT_TRUE(signOn->followSignInPage(true));
    ASSERT_TRUE(pumpUntil([&] { return posted == 1; }));
    zktest::pumpPending();
    EXPECT_EQ(realms->calls, 0);
    EXPECT_EQ(signOn->count("showRealmList"), 0);
    EXPECT_TRUE(manager->hasOAuthToken());
}

TEST_F(OAuthTest, RefusedCodeEndsTheWebSignInSilently) {
    manager->startLogin();
    ASSERT_TRUE(signOn->loginRequests[0]);
    // The page hands back a code the server does not know.
    const std::string state = signOn->loginRequests[0]->url()->absoluteString();
    service.on("GET", "/signin", [](const zktest::TestService::Request& request) {
        return zktest::TestService::Reply::redirect(request.queryValue("redirect_uri").value_or("") +
                                                    "?code=stale&state=" + request.queryValue("state").value_or("") +
                                                    "&x_username=u");
    });
    ASSERT_TRUE(signOn->followSignInPage());
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(AuthorizationServer::kTokensPath) == 1; }));
    client()->operationQueue()->waitUntilAllOperationsAreFinished();
    zktest::pumpPending();
    EXPECT_EQ(signOn->callNames(), (std::vector<std::string>{"oAuthDoLogin"}));
    EXPECT_EQ(realms->calls, 0);
    EXPECT_FALSE(manager->hasOAuthToken());
}

TEST_F(OAuthTest, FailedRealmsCallStillShowsTheList) {
    realms->answer = base::Error("ZKPErrorDomain", 500);
    manager->startLogin();
    ASSERT_TRUE(signOn->followSignInPage());
    ASSERT_TRUE(pumpUntil([&] { return signOn->count("showRealmList") == 1; }));
    EXPECT_EQ(signOn->count("handleError"), 0);
    EXPECT_TRUE(signOn->allOnMainThread());
}

// ---- Auto sign-in ------------------------------------------------------------------------------------

TEST_F(OAuthTest, AutoSignInByStoredRecord) {
    struct Case {
        const char* name;
        std::function<void(OAuthTest&)> previousRun;
        bool answer;
        std::size_t registrations;  // made by the new run
    };
    const std::vector<Case> cases = {
        {"tokens stored", [this](OAuthTest&) { signInForTokens(); }, true, 0},
        {"registered only", [this](OAuthTest&) { (void)client(); }, false, 0},
        {"nothing stored", [](OAuthTest&) {}, false, 1},
    };
    // A new run: a new manager over the same keychain.
    auto newRun = [this] {
        OAuthManager::cleanup();
        manager = OAuthManager::sharedInstance();
        manager->setUrlFetcherDelegate(supplier);
        manager->setClientDelegate(signOn);
    };
    for (const auto& c : cases) {
        keychain = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(keychain);
        newRun();
        c.previousRun(*this);
        newRun();
        auto before = service.requestCount();
        signOn->finishedRealms.clear();
        if (c.registrations) {
            // The client is made (and registered) by its first use.
            EXPECT_FALSE(manager->tryAutoSignIn("4620816365")) << c.name;
        } else {
            EXPECT_EQ(manager->tryAutoSignIn("4620816365"), c.answer) << c.name;
        }
        EXPECT_EQ(service.requestCount() - before, c.registrations) << c.name;
        EXPECT_EQ(signOn->finishedRealms.size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            EXPECT_EQ(signOn->finishedRealms[0], "4620816365") << c.name;
        }
    }
}

TEST_F(OAuthTest, FirstClientRegistersOnceAndIsKept) {
    auto first = manager->authClient();
    ASSERT_TRUE(first);
    EXPECT_EQ(requestsTo(AuthorizationServer::kClientsPath), 1u);
    EXPECT_EQ(first->authorizationState(), AuthorizationStateSignedOut);
    EXPECT_EQ(manager->authClient(), first);
    EXPECT_EQ(service.requestCount(), 1u);

    // Without an endpoint supplier no client is made.
    manager->setAuthClient(nullptr);
    manager->setUrlFetcherDelegate(nullptr);
    EXPECT_FALSE(manager->authClient());
    EXPECT_FALSE(manager->hasOAuthToken());
}

// ---- Relogin -----------------------------------------------------------------------------------------

TEST_F(OAuthTest, ReloginSignsInWithClientCredentialsAndReportsRealmsErrors) {
    realms->answer = base::Error("ZKPErrorDomain", 503);
    signOn->relogin(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return signOn->count("handleError") == 1; }));
    auto grant = service.lastRequest(server.path(AuthorizationServer::kTokensPath));
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->body.rfind("grant_type=client_credentials", 0), 0u) << grant->body;
    EXPECT_EQ(signOn->errors[0].code(), 503);
    EXPECT_EQ(signOn->count("oAuthLoginFinished"), 0);
    EXPECT_TRUE(signOn->allOnMainThread());

    // Authorized now: another relogin does nothing.
    const auto before = service.requestCount();
    manager->startRelogin();
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), before);
    EXPECT_EQ(realms->calls, 1);
}

// ---- Sign-out ----------------------------------------------------------------------------------------

TEST_F(OAuthTest, SignOutRevokesAndClears) {
    signInForTokens();
    const std::string access = server.accessToken();
    const std::string refresh = server.refreshToken();
    signOn->logout();
    ASSERT_TRUE(pumpUntil([&] { return signOn->count("oAuthLogoutDone") == 1; }));
    const auto revoked = server.revokedTokens();
    EXPECT_TRUE(std::find(revoked.begin(), revoked.end(), refresh) != revoked.end() ||
                std::find(revoked.begin(), revoked.end(), access) != revoked.end());
    EXPECT_EQ(client()->authorizationState(), AuthorizationStateSignedOut);
    EXPECT_FALSE(manager->hasOAuthToken());
    auto headers = manager->addWebAuthorizationHeaders(net::URLRequest(*net::URL::parse(service.url("/x"))), "");
    EXPECT_FALSE(headers.valueForHTTPHeaderField("Authorization"));
    // No new sign-in after a clean sign-out.
    EXPECT_EQ(signOn->callNames(), (std::vector<std::string>{"oAuthLogoutDone"}));
    EXPECT_TRUE(signOn->allOnMainThread());
}

TEST_F(OAuthTest, SignOutWithARefusedRevokeStillEndsAndStartsANewSignIn) {
    signInForTokens();
    service.on("POST", server.path(AuthorizationServer::kRevokePath), [](const zktest::TestService::Request&) {
        return AuthorizationServer::errorReply("server_error", 500);
    });
    manager->oAuthSignOut();
    ASSERT_TRUE(pumpUntil([&] { return signOn->count("oAuthDoLogin") == 1; }));
    EXPECT_EQ(signOn->callNames(), (std::vector<std::string>{"oAuthLogoutDone", "oAuthDoLogin"}));
    EXPECT_FALSE(manager->hasOAuthToken());
    EXPECT_TRUE(signOn->allOnMainThread());
}

// ---- Token checks ------------------------------------------------------------------------------------

TEST_F(OAuthTest, HasOAuthTokenFromAnotherThreadReadsOnTheMainThread) {
    signInForTokens();
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = manager->hasOAuthToken() ? 1 : 0; });
    ASSERT_TRUE(pumpUntil([&] { return answer != -1; }));
    worker.join();
    EXPECT_EQ(answer, 1);
}

TEST_F(OAuthTest, TokenAcquisitionAgainstThePersistedTime) {
    auto persisted = manager->context()->persistentState();
    persisted->setTokenAcquisitionTimestamp(base::Date(1700000000));
    EXPECT_FALSE(manager->wasTokenAcquiredAfterTimestamp(base::Date(1600000000)));  // no token yet
    signInForTokens();
    EXPECT_TRUE(manager->wasTokenAcquiredAfterTimestamp(base::Date(1699999999)));
    EXPECT_FALSE(manager->wasTokenAcquiredAfterTimestamp(base::Date(1700000000)));
    persisted->setTokenAcquisitionTimestamp(std::nullopt);
    EXPECT_FALSE(manager->wasTokenAcquiredAfterTimestamp(base::Date(0)));
}

class OAuthEnvironmentTest : public OAuthTest {
protected:
    AuthorizationServer other{AuthorizationServer::Options{.prefix = "/other/",
                                                           .appToken = oauthtest::kPreProductionAppToken}};
};

TEST_F(OAuthEnvironmentTest, EnvironmentChangeMakesANewClientAndStartsASignIn) {
    auto first = client();
    ASSERT_TRUE(first);
    supplier->authServer = service.url("/other/");
    service.install(other);
    manager->environmentChanged();
    ASSERT_EQ(signOn->loginRequests.size(), 1u);
    auto second = client();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->authorizationServerBaseUrl().absoluteString(), service.url("/other/"));
    EXPECT_FALSE(manager->hasOAuthToken());
}

// ---- Settings ----------------------------------------------------------------------------------------

// The environment picks the token; the tokens come from the bundle's settings.
TEST(OAuthManagerSettingsTest, ApplicationTokenByEnvironment) {
    ZKPAppConfig::cleanup();
    OAuthManagerInterface::setShared(nullptr);
    auto config = ZKPAppConfig::sharedInstance();
    OAuthManager manager;
    for (const auto& host : ZKPEndpointTable::hostKeysInDetectionOrder()) {
        config->setServerUrl(config->localizedURLForKey(host.key));
        if (config->getServer() != host.environment) continue;  // two keys share one URL
        const bool production =
            host.environment == ZKPServerEnvironmentProduction || host.environment == ZKPServerEnvironmentGolden;
        EXPECT_EQ(manager.getAppToken(), production ? oauthtest::kProductionAppToken : oauthtest::kPreProductionAppToken)
            << host.key;
    }
    config->setServerUrl(std::nullopt);
    EXPECT_EQ(manager.getAppToken(), oauthtest::kPreProductionAppToken);
    EXPECT_EQ(OAuthManager::nativeRedirectURL()->absoluteString(),
              "https://accounts.zelkara-online.example/nativeredirect/v1");
    ZKPAppConfig::cleanup();
}

}  // namespace

namespace {

using oauthtest::OAuthTest;
using zktest::AuthorizationServer;

// ---- Session headers ---------------------------------------------------------------------------------

TEST_F(OAuthTest, ExactSessionHeaders) {
    struct Case {
        const char* name;
        bool authorized;
        std::string realmId;
        std::optional<std::string> edgeValue;
    };
    const std::vector<Case> cases = {
        {"authorized with realm and edge", true, "9130357766", "edge-blue"},
        {"empty realm id", true, "", "edge-blue"},
        {"no edge value", true, "9130357766", std::nullopt},
        {"signed out", false, "9130357766", "edge-blue"},
    };
    net::URLRequest request(*net::URL::parse(service.url("/v3/company/1/query")));
    request.setValue("application/json", "Accept");
    request.setValue("ZKW-MAC-rid-old", "request-id");
    for (const auto& c : cases) {
        if (c.authorized && !manager->hasOAuthToken()) signInForTokens();
        if (!c.authorized) {
            TavrikAuthorizationClient::Error error;
            ASSERT_TRUE(client()->signOut(&error));
        }
        supplier->edgeValue = c.edgeValue;
        const auto sent = manager->addWebAuthorizationHeaders(request, c.realmId);
        const auto& fields = sent.allHTTPHeaderFields();
        EXPECT_EQ(fields.value("Accept"), "application/json") << c.name;
        EXPECT_EQ(fields.value("tavrik-realmid"), c.realmId.empty() ? std::nullopt : std::optional(c.realmId))
            << c.name;
        EXPECT_EQ(fields.value("x-edge-route"), c.edgeValue) << c.name;
        const std::string requestId = fields.value("request-id").value_or("");
        EXPECT_EQ(requestId.rfind("ZKW-MAC-rid-", 0), 0u) << c.name;
        EXPECT_EQ(requestId.size(), 12u + 36u) << c.name;
        EXPECT_EQ(fields.value("Authorization"),
                  c.authorized ? std::optional("Bearer " + server.accessToken()) : std::nullopt)
            << c.name;
        EXPECT_EQ(fields.size(), 2u + c.authorized + !c.realmId.empty() + c.edgeValue.has_value()) << c.name;
        // Every session header stays with the origin: a redirect elsewhere drops it.
        for (const auto& [name, value] : fields.fields())
            EXPECT_EQ(sent.isHeaderFieldOriginBound(name), name != "Accept") << c.name << " " << name;
        // The given request is not changed.
        EXPECT_EQ(request.valueForHTTPHeaderField("request-id"), "ZKW-MAC-rid-old") << c.name;
        EXPECT_EQ(request.allHTTPHeaderFields().size(), 2u) << c.name;
    }
}

TEST_F(OAuthTest, RefreshOnAnExpiringTokenWhileBuildingHeaders) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    const std::string old = server.accessToken();
    base::Clock::advance(3600 - 25);  // inside the 30 s margin
    std::optional<std::string> authorization;
    // Request operations build their headers on threads of their own.
    std::thread worker([&] {
        authorization = manager->addWebAuthorizationHeaders(net::URLRequest(*net::URL::parse(service.url("/x"))), "1")
                            .valueForHTTPHeaderField("Authorization");
    });
    worker.join();
    ASSERT_TRUE(authorization);
    EXPECT_NE(*authorization, "Bearer " + old);
    EXPECT_EQ(*authorization, "Bearer " + server.accessToken());
    auto refresh = service.lastRequest(server.path(AuthorizationServer::kTokensPath));
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->body.rfind("grant_type=refresh_token", 0), 0u) << refresh->body;
    EXPECT_EQ(requestsTo(AuthorizationServer::kTokensPath), 2u);
}

TEST(OAuthManagerHeadersTest, TrackingIdentifiersAreFreshEachCall) {
    const std::string a = OAuthManager::request_id();
    const std::string b = OAuthManager::request_id();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("ZKW-MAC-rid-", 0), 0u);
    const std::string tid = OAuthManager::tavrik_tid();
    EXPECT_EQ(tid.rfind("ZKW-MAC-tid-", 0), 0u);
    const std::string uuid = tid.substr(12);
    ASSERT_EQ(uuid.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(uuid[i], '-');
    EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << uuid;
}

TEST(OAuthManagerHeadersTest, IdentityTicketValue) {
    OAuthManager manager;
    manager.setIAMTicket("T-77", "A-12");
    EXPECT_EQ(manager.makeAuthorizationHeaderForMethod("GET", "https://x.example/", {}),
              "Tavrik_IAM_Authentication tavrik_token_type=\"IAM-Ticket\",tavrik_token=\"T-77\","
              "tavrik_userid=\"A-12\",tavrik_app_token=\"VuxTuwnH53Q7J9r41LZb8W2m67Gpk\"");
}

// ---- Legacy façade -----------------------------------------------------------------------------------

// Records what the sign-in manager asks of the current legacy step.
class RecordingState : public OAuthState {
public:
    std::string className() const override { return "OAuthManagerTestRecordingState"; }
    void handleAuthFlow() override { ++runs; }
    void appUpdateHandlingComplete() override { ++appUpdates; }
    std::shared_ptr<ZKPHTTPConnection> getDirectOauthCallConnection(
        const std::string& endpoint, const std::shared_ptr<OAuthAttributes>& attributes) override {
        seenEndpoint = endpoint;
        seenBaseURL = context()->oAuthBaseURL();
        seenAttributes = attributes;
        return nullptr;
    }
    int runs = 0;
    int appUpdates = 0;
    std::string seenEndpoint;
    std::optional<std::string> seenBaseURL;
    std::shared_ptr<OAuthAttributes> seenAttributes;
};

TEST(OAuthManagerFacadeTest, EventsReachTheCurrentStepOnly) {
    auto manager = std::make_shared<OAuthManager>();
    auto context = manager->context();
    EXPECT_EQ(context->oAuthURIPath(), "mobile/oauth/v2/ios/");
    // No step yet: the credentials are kept and nothing else happens.
    manager->credentialsObtained("ada", "pw-1");
    EXPECT_EQ(context->username(), "ada");
    EXPECT_EQ(context->password(), "pw-1");
    EXPECT_FALSE(context->currentState());
    EXPECT_FALSE(manager->fetchZkwOauthConnection("https://legacy.example/", "report"));

    auto state = std::make_shared<RecordingState>();
    context->setState(state);
    EXPECT_EQ(state->context(), context);
    manager->credentialsObtained("ada", "pw-2");
    manager->realmSelected("42");
    manager->appUpdateHandlingComplete();
    EXPECT_EQ(state->runs, 2);
    EXPECT_EQ(state->appUpdates, 1);
    EXPECT_EQ(context->selectedRealmId(), "42");

    auto persisted = context->persistentState();
    persisted->setConsumerKey("ck");
    persisted->setToken("tk");
    persisted->setRealmId("42");
    manager->setOAuthBaseURL("https://legacy.example/base/");
    (void)manager->fetchZkwOauthConnection("https://reports.example/", "report/run");
    EXPECT_EQ(state->seenEndpoint, "report/run");
    EXPECT_EQ(state->seenBaseURL, "https://reports.example/");
    EXPECT_EQ(manager->oAuthBaseURL(), "https://legacy.example/base/");
    ASSERT_TRUE(state->seenAttributes);
    EXPECT_EQ(state->seenAttributes->consumerKey(), "ck");
    EXPECT_EQ(state->seenAttributes->token(), "tk");
    EXPECT_EQ(state->seenAttributes->realmId(), "42");

    manager->resetDevice();
    EXPECT_FALSE(context->username());
    EXPECT_FALSE(persisted->token());
    EXPECT_FALSE(persisted->consumerKey());
    EXPECT_FALSE(manager->setAutoLoggedInMode());  // a step is there
}

TEST(OAuthManagerFacadeTest, OfferingIdFromTheURIPath) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {"mobile/oauth/v2/ios/", "ios"}, {"a/b", "b"}, {"/", std::nullopt}, {std::nullopt, std::nullopt}};
    OAuthManager manager;
    for (const auto& [path, offering] : cases) {
        manager.setOAuthURIPath(path);
        EXPECT_EQ(manager.oAuthURIPath(), path);
        EXPECT_EQ(manager.oAuthOfferingId(), offering) << path.value_or("<none>");
    }
}

TEST(OAuthManagerFacadeTest, LegacyApplicationTokenByEnvironment) {
    ZKPAppConfig::cleanup();
    OAuthManagerInterface::setShared(nullptr);
    auto config = ZKPAppConfig::sharedInstance();
    struct Case {
        std::string_view hostKey;
        const char* token;  // with all three set
        const char* onlyProd;
        std::int64_t identity;
    };
    const std::vector<Case> cases = {
        {STAGE_HOST_URL, "prod", "prod", 4},  {PROD_HOST_URL, "prod", "prod", 4},
        {PERF_HOST_URL, "perf", "prod", 0},   {ZOD_PERF_HOST_URL, "perf", "prod", 0},
        {QAINT_HOST_URL, "pre", "prod", 2},
    };
    for (const auto& c : cases) {
        config->setServerUrl(config->localizedURLForKey(c.hostKey));
        OAuthManager manager;
        EXPECT_EQ(manager.appToken(), std::nullopt) << c.hostKey;  // nothing sets them
        manager.setProdAppToken("prod");
        EXPECT_EQ(manager.appToken(), c.onlyProd) << c.hostKey;
        manager.setPreProdAppToken("pre");
        manager.setPerfAppToken("perf");
        EXPECT_EQ(manager.appToken(), c.token) << c.hostKey;
        EXPECT_EQ(manager.identityEnvironment(), c.identity) << c.hostKey;
    }
    ZKPAppConfig::cleanup();
}

}  // namespace

namespace {

using oauthtest::OAuthTest;
using zktest::AuthorizationServer;

// The outcome of a service request, told on the main queue.
class OutcomeDelegate : public base::Object, public ZKPRESTServiceDelegate {
public:
    void operationSucceeded(std::optional<base::Data>) override { note("succeeded"); }
    void operationFailed(int code, const std::optional<net::HTTPHeaders>&) override {
        note("failed " + std::to_string(code));
    }
    void operationCancelled() override { note("cancelled"); }
    void note(std::string event) {
        onMain = onMain && base::Thread::isMainThread();
        events.push_back(std::move(event));
    }
    std::vector<std::string> events;
    bool onMain = true;
};

class OAuthRequestTest : public OAuthTest {
protected:
    void SetUp() override {
        OAuthTest::SetUp();
        reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
        sys::Reachability::setBackend(reachability);
        ZKPAppContext::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
    }
    void TearDown() override {
        ZKPRESTService::setUseOldHTTPCode(false);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        OAuthTest::TearDown();
        ZKPAppContext::cleanup();
        sys::Reachability::setBackend(nullptr);
    }
    // One service request through the HTTP client's request operation; the request as the service got it.
    std::optional<zktest::TestService::Request> send(const std::string& path) {
        service.reply("GET", path, zktest::TestService::Reply::text("{}", 200, "application/json"));
        auto http = WQHTTPClient::clientWithBaseURL(net::URL::parse(service.url("/")));
        EXPECT_TRUE(http->registerHTTPOperationClass("ZKPHTTPRequestOperation"));
        auto operation = std::dynamic_pointer_cast<ZKPHTTPRequestOperation>(http->HTTPRequestOperationWithRequest(
            http->requestWithMethod("GET", path.substr(1), std::nullopt), {}, {}));
        EXPECT_TRUE(operation);
        if (!operation) return std::nullopt;
        operation->setAuthorized(true);
        operation->setDelegate(outcome);
        http->enqueueHTTPRequestOperation(operation);
        EXPECT_TRUE(zktest::pumpUntil([&] { return !outcome->events.empty() && operation->isFinished(); }));
        EXPECT_TRUE(outcome->onMain);
        return service.lastRequest(path);
    }

    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability;
    std::shared_ptr<OutcomeDelegate> outcome = std::make_shared<OutcomeDelegate>();
};

// The request operation takes the session headers from the sign-in manager right before it sends; an
// expiring token is refreshed on the operation's thread first, so the request never leaves without it.
TEST_F(OAuthRequestTest, ServiceRequestCarriesTheSessionHeadersWithARefreshedToken) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    const std::string old = server.accessToken();
    base::Clock::advance(3600 - 20);
    auto received = send("/v3/company/9130357766/query");
    ASSERT_TRUE(received);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"succeeded"});
    EXPECT_NE(server.accessToken(), old);
    EXPECT_EQ(received->header("Authorization"), "Bearer " + server.accessToken());
    EXPECT_EQ(received->header("x-edge-route"), "edge-blue");
    EXPECT_EQ(received->header("request-id").value_or("").rfind("ZKW-MAC-rid-", 0), 0u);
    EXPECT_FALSE(received->header("tavrik-realmid"));
    EXPECT_EQ(requestsTo(AuthorizationServer::kTokensPath), 2u);
}

}  // namespace

namespace {

using oauthtest::OAuthTest;
using zktest::AuthorizationServer;

class OAuthRESTTest : public OAuthRequestTest {
protected:
    // One authorized call through the REST service; the request as the service got it (none when nothing
    // arrived).
    std::optional<zktest::TestService::Request> call(const std::string& path, bool pumpClock = false) {
        service.reply("GET", path, zktest::TestService::Reply::text("{}", 200, "application/json"));
        ZKPRESTService::sharedInstance()->performOperation(base::Dictionary{
            {"url", base::Value(service.url(path))},
            {"authorized", base::Value(true)},
            {"delegate", base::Value(std::static_pointer_cast<base::Object>(outcome))},
        });
        EXPECT_TRUE(zktest::pumpUntil([&] {
            if (pumpClock) base::Clock::advance(1);  // the older path's retry waits on the clock
            return !outcome->events.empty();
        }));
        EXPECT_TRUE(outcome->onMain);
        return service.lastRequest(path);
    }
};

TEST_F(OAuthRESTTest, ExactSessionHeadersOnARESTCall) {
    signInForTokens();
    auto received = call("/v3/company/9130357766/query");
    ASSERT_TRUE(received);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(received->header("Authorization"), "Bearer " + server.accessToken());
    EXPECT_EQ(received->header("x-edge-route"), "edge-blue");
    const std::string requestId = received->header("request-id").value_or("");
    EXPECT_EQ(requestId.rfind("ZKW-MAC-rid-", 0), 0u) << requestId;
    EXPECT_EQ(requestId.size(), 12u + 36u) << requestId;
    EXPECT_FALSE(received->header("tavrik-realmid"));
}

// The older path: the bearer header from the request attributes; a check that gives no answer in time
// refuses the call instead of sending it bare.
TEST_F(OAuthRESTTest, OlderPathSendsTheBearerHeaderOrNothing) {
    ZKPRESTService::setUseOldHTTPCode(true);
    signInForTokens();
    auto received = call("/v2/company/1/items");
    ASSERT_TRUE(received);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(received->header("Authorization"), "Bearer " + server.accessToken());

    base::Clock::VirtualScope clock;
    signInForTokens();  // tokens dated on the virtual clock
    base::Clock::advance(3600 - 10);
    service.on("POST", server.path(AuthorizationServer::kTokensPath), [](const zktest::TestService::Request&) {
        zktest::TestService::Reply reply = AuthorizationServer::errorReply("temporarily_unavailable", 503);
        reply.delaySeconds = 1.5;
        return reply;
    });
    OAuthAttributes::setAuthorizationWaitLimit(0.2);
    outcome = std::make_shared<OutcomeDelegate>();
    auto refused = call("/v2/company/1/accounts", true);
    OAuthAttributes::setAuthorizationWaitLimit(OAuthAttributes::kAuthorizationWaitSeconds);
    EXPECT_FALSE(refused);
    EXPECT_EQ(outcome->events, std::vector<std::string>{"failed -2"});  // no usable reply: nothing was sent
}

}  // namespace
