/*
 * Runs the session hydration of the web application from the login notification to its outcome,
 * against a local service that plays both the authorization server and the hydrate endpoint. A
 * test sets reply and the configuration, calls hydrateAndSettle() and then compares the posted
 * notifications in order, the requests the service saw, the tracker events and the log. Many of
 * the parts are process-wide singletons, so SetUp() and TearDown() clean them, and the order of
 * those steps matters. The guard timer follows a virtual clock that the tests advance, which lets
 * them check it to the second.
 */
#include "zkw/ZKWAuthHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "config/ZKPServerEnvironment.h"
#include "login/SecurityUtil.h"
#include "net/CookieStorage.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/AuthorizationServer.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "TavrikAuthorizationClient.h"
#include "ui/Application.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "utilities/URLDataFetchManager.h"
#include "web/ScriptEvaluator.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkwTestSupport.h"

namespace {

using zktest::AuthorizationServer;
using zktest::TestService;

// The company being hydrated; its id is part of the request path. kAccountantRealmId stands for an
// accountant's own company and has to differ from it.
constexpr const char* kRealmId = "9130357766";
constexpr const char* kAccountantRealmId = "4620001";
constexpr const char* kGatewayHost = "api.zelkara-online.example";
// Needs no address: it is where the web application is expected, but redirects are not followed
// and nothing is loaded from it.
constexpr const char* kAppHost = "app.zelkara-online.example";

// The shell as the web helpers see it: the companies manager's front session.
class ManagerShell : public ZKWAppShellInterface {
public:
    std::shared_ptr<ZKPUserCompanyContext> frontUserCompanyContext() override {
        return ZKNCompaniesManager::sharedInstance()->frontUserCompanyContext();
    }
    std::optional<CompanySession> frontCompanySession() override {
        // No front company means no session to speak of, so the caller gets nullopt rather than a
        // session that is offline.
        auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
        if (!front) return std::nullopt;
        return CompanySession{front->isOnline(), front->isSessionHydrated()};
    }
    bool isAppTurnedAway() override { return turnedAway; }
    base::Dictionary appTurnedAwayProperties() override { return {}; }
    bool turnedAway = false;
};

// The local test service plays the authorization server and the hydrate endpoint (under the maker's host
// names); a signed-in client holds a bearer token; the front company session is online on kRealmId. The
// clock is virtual.
class AuthHandlerTest : public apptest::AppContextTest {
protected:
    // Order counts here: stores and singletons are emptied first, then the service and the
    // configuration are put up, the client signs in, and only then is the front company given its
    // realm and taken online.
    void SetUp() override {
        AppContextTest::SetUp();
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        ZKWWebCachingManager::cleanup();
        ZKPRealmManager::cleanup();
        OAuthManager::cleanup();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
        // Sends these names to the local service, so that URLs can carry the host names the
        // handler judges. Another maker host, c8, gets no address, as it is only read from a
        // redirect.
        for (auto* host : {kGatewayHost, "c7.zelkara-online.example", TestService::kForeignHost})
            ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(host, service.port(), "127.0.0.1"));
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        ZKWAppShellInterface::setShared(shell);

        environment = ZKPAppConfig::sharedInstance()->getServer();
        // A first server is needed because configure() asks it for its base URL, while the app
        // token is read from the manager once the configuration is in place. The second server
        // then gets that token and is the one installed.
        server = std::make_unique<AuthorizationServer>(AuthorizationServer::Options{.appToken = "pending"});
        configure();
        auto manager = OAuthManager::sharedInstance();
        manager->setUrlFetcherDelegate(URLDataFetchManager::sharedInstance());
        server = std::make_unique<AuthorizationServer>(
            AuthorizationServer::Options{.appToken = manager->getAppToken().value_or("")});
        service.install(*server);
        TavrikAuthorizationClient::Error error;
        // Signing in fetches the bearer token that the request test expects in the Authorization
        // header.
        ASSERT_TRUE(manager->authClient()->signIn(&error));

        // Reads reply at the time of each request, so a test changes the answer by assigning the
        // member.
        service.on("GET", "/v1/company/*", [this](const TestService::Request&) { return reply; });

        ZKNCompanyControllerServices services;
        services.makeSignOnManager = [this] { return signOn; };
        ZKNCompanyControllerServices::install(std::move(services));
        // Asked for after the services are installed, so that it can get the test's sign-on
        // manager from them.
        front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
        ASSERT_TRUE(front);
        auto realm = apptest::makeRealm(kRealmId, "Company");
        realm->setBaseURI(std::string("https://") + kAppHost);
        auto user = std::make_shared<OAuthZKWUser>();
        user->setLoginName(std::string("user@example.com"));
        user->setAuthId(std::string("agent-1"));
        user->setRealms(OAuthZKWUser::Realms{realm});
        // The realm has to be in the user's list before it becomes current: a current realm
        // missing from the list is treated as signed out.
        ZKPRealmManager::sharedInstance()->realmsListFetched(user);
        front->userCompanyContext()->setCurrentAuthId(std::string("agent-1"));
        front->userCompanyContext()->setCurrentRealm(realm);
        script->setFlags(apptest::kInternetTarget, apptest::kReachable);
        front->goOnline();
        // goOnline() does not take effect at once; the virtual clock has to move and the run loop
        // to turn.
        base::Clock::advance(1);
        ASSERT_TRUE(zktest::pumpUntil([&] { return front->isOnline(); }));

        // Observed only now, so that posted starts empty and holds nothing from going online.
        for (auto name : {kZKW_HYDRATION_WILL_START, kZKW_HYDRATION_SUCCESSFUL, kZKW_HYDRATION_FAILED,
                          WebViewsMustReloadNotification}) {
            observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) {
                    posted.push_back(n.name);
                    if (n.name == WebViewsMustReloadNotification) reloadInfo = n.userInfo;
                }));
        }
    }
    void TearDown() override {
        // The test stops listening first; callbacks still pending after the handler is dropped
        // then run while the singletons they may use still exist.
        observers.clear();
        handler.reset();
        zktest::pumpPending();
        ZKNCompaniesManager::sharedInstance()->terminate();
        front.reset();
        ZKNCompaniesManager::cleanup();
        ZKNCompanyControllerServices::install({});
        // Waits for queued authorization work, which could otherwise run on while the manager is
        // taken down.
        if (auto client = OAuthManager::sharedInstance()->authClient())
            client->operationQueue()->waitUntilAllOperationsAreFinished();
        OAuthManager::cleanup();
        ZKPRealmManager::cleanup();
        ZKWConfigurationManager::cleanup();
        ZKWWebCachingManager::cleanup();
        ZKWAppShellInterface::setShared(nullptr);
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
        net::LoadingContext::shared()->removeAllHostAddresses();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AppContextTest::TearDown();
        base::UserDefaults::resetStandardForTesting();
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // The configuration: the gateway (and so the hydrate endpoint) at `gateway`, the web application at
    // kAppHost, the service cookies on the maker's domain; the handler's own section.
    void configure(std::optional<std::string> gateway = std::nullopt, base::Dictionary handlerSection = {}) {
        // Without a gateway the configuration points at the service under kGatewayHost.
        // environment goes into the fetch section, so it has to be up to date before this is
        // called.
        const std::string api = gateway.value_or(service.urlForHost(kGatewayHost, ""));
        base::Dictionary fetch = zkwtest::fetchSection(api, server->baseURL(service), environment);
        base::Dictionary common{{"ZKW_URL_TAVRIK_COM", base::Value("zelkara-online.example")},
                                {"AUTH_COOKIES_PATTERNS", base::Value(base::Array{base::Value("zkw_session")})}};
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"default", base::Value(base::Dictionary())},
            {"URLDataFetchManager", base::Value(std::move(fetch))},
            {"ZKWCommon", base::Value(std::move(common))},
            {"ZKWAuthHandler", base::Value(std::move(handlerSection))}});
    }
    std::shared_ptr<ZKWAuthHandler> makeHandler() {
        handler = ZKWAuthHandler::makeWithContext(front->userCompanyContext());
        return handler;
    }
    // Hydrates through the login notification and waits until the reply was acted on.
    void hydrateAndSettle() {
        // Keeps an existing handler, and with it its failure count; a test that wants a clean
        // start resets the handler first.
        if (!handler) makeHandler();
        const std::size_t before = posted.size();
        base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
        // Waits for at least two new posts, the start and what came of it: with 3 posts before,
        // until there are 5. A failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(zktest::pumpUntil([&] { return posted.size() > before + 1; }));
        zktest::pumpPending(0.2);  // later callbacks of the same task
    }
    std::vector<std::string> postedNames() const { return posted; }
    // Posts what a status message from the web page would; the message travels as the
    // notification's object.
    static void statusUpdate(const std::string& message) {
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification, std::make_shared<ZKWWebStatusRequest>(message));
    }
    std::vector<TestService::Request> hydrateRequests() const {
        std::vector<TestService::Request> found;
        // Sign-in requests reach the same service, so only the hydrate path is counted.
        for (const auto& r : service.requests())
            if (r.path.rfind("/v1/company/", 0) == 0) found.push_back(r);
        return found;
    }
    std::string baseURL() const { return ZKWCommon::getZkwBaseUrl(); }
    static TestService::Reply withCookie(TestService::Reply r) {
        // The cookie is for the parent domain, which makes it valid for the gateway and the
        // application host alike.
        r.headers.push_back({"Set-Cookie", "zkw_session=s3ss10n; Domain=zelkara-online.example; Path=/; Secure"});
        return r;
    }

    // Declared first: it is in force before the other members are built and goes after them.
    base::Clock::VirtualScope clock;
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<zkwtest::FakeTracker> tracker = std::make_shared<zkwtest::FakeTracker>();
    std::shared_ptr<ManagerShell> shell = std::make_shared<ManagerShell>();
    std::shared_ptr<zktest::NiceSignOnManager> signOn = std::make_shared<zktest::NiceSignOnManager>();
    TestService service;
    std::unique_ptr<AuthorizationServer> server;
    std::int64_t environment = 0;
    // The answer by default is the good case: a relative redirect that also sets the session
    // cookie.
    TestService::Reply reply = withCookie(TestService::Reply::redirect("/homepage"));
    std::shared_ptr<ZKNCompanyController> front;
    std::shared_ptr<ZKWAuthHandler> handler;
    std::vector<base::ObserverToken> observers;
    std::vector<std::string> posted;
    base::Dictionary reloadInfo;
};

// --- the request and a redirect reply ---

TEST_F(AuthHandlerTest, ExactRequestThenARelativeRedirectHydratesWithoutAHostChange) {
    struct Case {
        const char* name;
        std::int64_t accountantStatus;
        std::optional<std::string> accountantRealmId;
        std::string target;
    };
    // userRealmId is added only for an accountant whose saved id differs from the current realm:
    // 4620001 against 9130357766 adds it, 9130357766 against itself does not.
    const std::vector<Case> cases = {
        {"company user", 0, std::nullopt, "/v1/company/9130357766/auth/hydrate?gotopage=/homepage"},
        {"accountant in own company", 1, kRealmId, "/v1/company/9130357766/auth/hydrate?gotopage=/homepage"},
        {"accountant in a client's company", 1, kAccountantRealmId,
         "/v1/company/9130357766/auth/hydrate?userRealmId=4620001&gotopage=/homepage"},
    };
    for (const auto& c : cases) {
        // The id is saved before the status changes, because a change to 1 with no id saved would
        // look for one in a cookie.
        front->zktContext()->setSavedAccountantRealmId(c.accountantRealmId);
        front->zktContext()->setAccountantStatus(c.accountantStatus);
        // Status posts are delivered later; they have to be through before the round starts to
        // record.
        zktest::pumpPending(0.1);
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
        posted.clear();
        // Each round gets a fresh handler, so no hydrated state carries over.
        handler.reset();
        hydrateAndSettle();

        auto sent = hydrateRequests();
        ASSERT_FALSE(sent.empty()) << c.name;
        const auto& request = sent.back();
        EXPECT_EQ(request.method, "GET") << c.name;
        EXPECT_EQ(request.target, c.target) << c.name;
        EXPECT_EQ(request.header("tavrik-realmid"), kRealmId) << c.name;
        EXPECT_EQ(request.header("tavrik_gw_route"), "edge") << c.name;
        EXPECT_EQ(request.header("request-id").value_or("").rfind("ZKW-MAC-rid-", 0), 0u) << c.name;
        EXPECT_EQ(request.header("Authorization"), "Bearer " + server->accessToken()) << c.name;

        // One decision for the task, though several of its callbacks carry the reply.
        EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START),
                                                            std::string(kZKW_HYDRATION_SUCCESSFUL)}))
            << c.name;
        EXPECT_TRUE(handler->isSessionHydrated()) << c.name;
        EXPECT_EQ(baseURL(), std::string("https://") + kAppHost) << c.name;
        // The redirect was not followed; its cookies are in the shared store.
        EXPECT_FALSE(service.lastRequest("/homepage")) << c.name;
        EXPECT_EQ(ZKWCommon::getCookieValue(std::string("zkw_session"), std::string("zelkara-online.example")),
                  "s3ss10n")
            << c.name;
    }
    // The tracker is not cleared between rounds, so the three rounds leave three pairs, in order.
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Login/HydrationStarted", "Login/HydrationCookieReceived",
                                                         "Login/HydrationStarted", "Login/HydrationCookieReceived",
                                                         "Login/HydrationStarted", "Login/HydrationCookieReceived"}));
}

// --- moving the company to the host of the reply ---

TEST_F(AuthHandlerTest, SuccessFromAnotherHostMovesTheCompanyOnlyToAMakerHostOverHttps) {
    // A second service without TLS, under a maker's host name, to show that the right host alone
    // is not enough.
    TestService plain(TestService::Options{.tls = false});
    plain.on("GET", "/v1/company/*", [](const TestService::Request&) { return TestService::Reply::text("ok"); });
    ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost("c9.zelkara-online.example", plain.port(), "127.0.0.1"));
    struct Case {
        const char* name;
        std::string gateway;
        TestService::Reply reply;
        std::optional<std::string> movedTo;
    };
    // Moving needs both a host under zelkara-online.example and https. For a 200 the host that
    // answered counts, for a 302 that of the redirect target: the api gateway redirecting to c8
    // moves the company to c8. A refusal touches only the move; the session still counts as
    // hydrated.
    const std::vector<Case> cases = {
        {"200 from a maker host", service.urlForHost("c7.zelkara-online.example", ""), TestService::Reply::text("ok"),
         "https://c7.zelkara-online.example"},
        {"302 to a maker host", service.urlForHost(kGatewayHost, ""),
         TestService::Reply::redirect("https://c8.zelkara-online.example/app/homepage"), "https://c8.zelkara-online.example"},
        {"200 from a foreign host", service.urlForHost(TestService::kForeignHost, ""), TestService::Reply::text("ok"),
         std::nullopt},
        {"302 to a foreign host", service.urlForHost(kGatewayHost, ""),
         TestService::Reply::redirect("https://www.foreign-site.example/homepage"), std::nullopt},
        {"302 to a maker host over http", service.urlForHost(kGatewayHost, ""),
         TestService::Reply::redirect("http://c8.zelkara-online.example/homepage"), std::nullopt},
        {"200 over http", plain.urlForHost("c9.zelkara-online.example", ""), TestService::Reply::text("ok"), std::nullopt},
    };
    for (const auto& c : cases) {
        // An earlier round may have moved the company, so the base host is put back first.
        ZKWCommon::setZkwBaseHostURI(std::string("https://") + kAppHost);
        configure(c.gateway);
        reply = c.reply;
        posted.clear();
        reloadInfo = {};
        handler.reset();
        zktest::LogCapture log;
        hydrateAndSettle();
        EXPECT_TRUE(handler->isSessionHydrated()) << c.name;
        if (c.movedTo) {
            EXPECT_EQ(baseURL(), *c.movedTo) << c.name;
            // The full refresh comes before the success.
            EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START),
                                                                std::string(WebViewsMustReloadNotification),
                                                                std::string(kZKW_HYDRATION_SUCCESSFUL)}))
                << c.name;
            EXPECT_EQ(reloadInfo, (base::Dictionary{{"FULL_REFRESH_REQUIRED", base::Value(true)}})) << c.name;
        } else {
            EXPECT_EQ(baseURL(), std::string("https://") + kAppHost) << c.name;
            EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START),
                                                                std::string(kZKW_HYDRATION_SUCCESSFUL)}))
                << c.name;
            EXPECT_NE(log.text().find("is not the service's"), std::string::npos) << c.name;
        }
    }
}

// --- failures ---

TEST_F(AuthHandlerTest, StatusesBecomeTheirErrors) {
    struct Case {
        int status;
        std::int64_t code;
        const char* subtype;
    };
    // 400, 403, 404, 408 and 504 give code 43, the rest of the table 56. 404 alone has a subtype
    // of its own. 201 and 304 are failures too, so a reply is not good just for being below 400.
    const std::vector<Case> cases = {
        {400, 43, "ZKN_HTTP_ERROR"}, {403, 43, "ZKN_HTTP_ERROR"},  {408, 43, "ZKN_HTTP_ERROR"},
        {504, 43, "ZKN_HTTP_ERROR"}, {404, 43, "ZKN_CLASSIC_COMPANY_ERROR"}, {500, 56, "ZKN_HTTP_ERROR"},
        {503, 56, "ZKN_HTTP_ERROR"}, {201, 56, "ZKN_HTTP_ERROR"},  {304, 56, "ZKN_HTTP_ERROR"},
        {409, 56, "ZKN_HTTP_ERROR"}, {502, 56, "ZKN_HTTP_ERROR"},
    };
    for (const auto& c : cases) {
        reply = TestService::Reply::text("no", c.status);
        posted.clear();
        tracker->events.clear();
        handler.reset();
        // Lowered before each round, so that finding it up at the end is the work of this failure.
        front->setPresentingHydrationError(false);
        zktest::LogCapture log;
        hydrateAndSettle();
        const std::string status = std::to_string(c.status);
        EXPECT_FALSE(handler->isSessionHydrated()) << status;
        EXPECT_FALSE(handler->isHydrating()) << status;
        // The guard timer has to be gone, or it could report the same hydration a second time as
        // timed out.
        EXPECT_EQ(handler->hydrationTimeoutTimer(), nullptr) << status;
        EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START),
                                                            std::string(kZKW_HYDRATION_FAILED)}))
            << status;
        // Event 0 is the start and event 1 the failure; segments() runs in step with names().
        ASSERT_EQ(tracker->names().size(), 2u) << status;
        EXPECT_EQ(tracker->names()[1], "Login/ReHydrationFailed") << status;
        const auto segments = tracker->segments()[1];
        EXPECT_EQ(segments.get("Reason"), base::Value(c.subtype)) << status;
        EXPECT_EQ(segments.get("responseCode"), base::Value(static_cast<std::int64_t>(c.status))) << status;
        EXPECT_EQ(segments.get("offline"), base::Value(false)) << status;
        EXPECT_EQ(segments.get("signedIn"), base::Value(false)) << status;
        const auto* feature = segments.get("feature").asString();
        EXPECT_TRUE(feature && feature->find("/auth/hydrate?gotopage=/homepage") != std::string::npos) << status;
        // The numeric code is checked through the log, where it stands in brackets, for example
        // (43) for a 404.
        EXPECT_NE(log.text().find("(" + std::to_string(c.code) + ")"), std::string::npos) << status << log.text();
        EXPECT_TRUE(front->presentingHydrationError()) << status;
    }
}

// With the default limit of 1 the first 401 makes the count 1, still within it: a relogin is asked
// for and no error is logged. The second makes it 2, past the limit, and becomes error 57.
TEST_F(AuthHandlerTest, UnauthorizedAsksForReloginWithinTheLimitThenFails) {
    reply = TestService::Reply::text("denied", 401);
    zktest::LogCapture log;
    // Has to be set before the call it counts; verifying and clearing afterwards lets the second
    // half expect zero.
    EXPECT_CALL(*signOn, relogin).Times(1);
    hydrateAndSettle();
    testing::Mock::VerifyAndClearExpectations(signOn.get());
    EXPECT_EQ(handler->failedHydrations(), 1);
    EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START),
                                                        std::string(kZKW_HYDRATION_FAILED)}));
    EXPECT_EQ(log.text().find("Hydration failed"), std::string::npos);

    posted.clear();
    EXPECT_CALL(*signOn, relogin).Times(0);
    // Runs on the same handler, since its count has to carry over.
    hydrateAndSettle();
    testing::Mock::VerifyAndClearExpectations(signOn.get());
    EXPECT_EQ(handler->failedHydrations(), 2);
    EXPECT_NE(log.text().find("(57)"), std::string::npos);
    EXPECT_EQ(tracker->segments().back().get("Reason"), base::Value("ZKN_UNAUTHORIZED"));
    // Past the limit no request goes out.
    const auto sent = hydrateRequests().size();
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
    zktest::pumpPending(0.2);
    EXPECT_EQ(hydrateRequests().size(), sent);
}

// A load that gets no HTTP response posts no failure by itself; the handler stays hydrating until
// its guard timer fires, after 20 seconds, or 60 in the DEVINT environment.
TEST_F(AuthHandlerTest, NoReplyIsReportedOnlyByTheGuardTimer) {
    struct Case {
        const char* name;
        std::optional<std::string> gateway;  // none: the service stays silent
        std::int64_t environment;
        double guard;
    };
    // A host the service's certificate does not name: the load fails at once, with no response.
    ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost("api.unlisted.example", service.port(), "127.0.0.1"));
    const std::vector<Case> cases = {
        {"transport error", service.urlForHost("api.unlisted.example", ""), -1, 20},
        {"silence", std::nullopt, -1, 20},
        {"silence in DEVINT", std::nullopt, ZKPServerEnvironmentDevInt, 60},
    };
    for (const auto& c : cases) {
        // Must stay ahead of configure(), which writes environment into the fetch section; -1
        // leaves the current one as it is.
        if (c.environment >= 0) {
            auto config = ZKPAppConfig::sharedInstance();
            // Offline meanwhile: a change of environment downloads no configuration.
            script->setFlags(apptest::kInternetTarget, 0);
            config->setServerUrl(config->localizedURLForKey(DEVINT_HOST_URL));
            zktest::pumpPending(0.1);
            script->setFlags(apptest::kInternetTarget, apptest::kReachable);
            ASSERT_EQ(config->getServer(), c.environment);
            environment = c.environment;
        }
        configure(c.gateway);
        reply = TestService::Reply::text("late");
        // The silent rounds hold their answer back; in the transport round the request never gets
        // as far as a reply.
        reply.delaySeconds = c.gateway ? 0 : 30;
        posted.clear();
        tracker->events.clear();
        handler.reset();
        makeHandler();
        zktest::LogCapture log;
        const std::size_t before = hydrateRequests().size();
        base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
        // A silent round waits until its request has arrived. A failed transport never gets there,
        // so that round moves on at once and leaves the failure to the pump below.
        ASSERT_TRUE(zktest::pumpUntil([&] { return c.gateway || hydrateRequests().size() > before; })) << c.name;
        zktest::pumpPending(0.3);
        // One second short of the guard, at 19 or 59, nothing more may be posted; the next second
        // brings the failure.
        base::Clock::advance(c.guard - 1);
        zktest::pumpPending(0.1);
        EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START)})) << c.name;
        EXPECT_TRUE(handler->isHydrating()) << c.name;
        base::Clock::advance(1);
        ASSERT_TRUE(zktest::pumpUntil([&] { return posted.size() == 2; })) << c.name;
        EXPECT_EQ(posted[1], kZKW_HYDRATION_FAILED) << c.name;
        EXPECT_FALSE(handler->isHydrating()) << c.name;
        EXPECT_EQ(tracker->segments().back().get("Reason"), base::Value("ZKN_TIMED_OUT")) << c.name;
        // There was no response, so the event carries no code, unlike the failures by status.
        EXPECT_FALSE(tracker->segments().back().contains("responseCode")) << c.name;
        const std::string text = log.text();
        EXPECT_NE(text.find("Timed out. zkwWebAuthState 0"), std::string::npos) << c.name;
        EXPECT_NE(text.find("(43)"), std::string::npos) << c.name;
    }
}

// --- rehydration and the failure limit ---

TEST_F(AuthHandlerTest, FailureLimitComesOnlyFromAText) {
    struct Case {
        base::Value value;
        std::uint64_t limit;
    };
    // Only a text is taken: the number 3 is ignored and the limit stays 1, as without the setting,
    // while "3" gives 3.
    for (const Case& c : {Case{base::Value(), 1}, Case{base::Value(3), 1}, Case{base::Value("3"), 3}}) {
        base::Dictionary section;
        if (!c.value.isNull()) section.set("ZKW_HYDRATION_FAILURE_LIMIT", c.value);
        configure(std::nullopt, section);
        EXPECT_EQ(makeHandler()->hydrationFailureLimit(), c.limit);
    }
}

// An expired session is hydrated again while the count is below the limit. That attempt leaves the
// count at 1 even though it succeeds, so the next expiry is refused, until a page-ready message
// sets the count back to 0.
TEST_F(AuthHandlerTest, ExpiredSessionRehydratesOnceThenIsThrottled) {
    hydrateAndSettle();
    ASSERT_TRUE(handler->isSessionHydrated());
    const std::string cache = *ZKPAppContext::supportDirectoryForCurrentUserRealm() + "/ZKWCache";
    ASSERT_TRUE(base::Files::createDirectory(cache + "/ZKWServices"));
    posted.clear();

    statusUpdate("SESSION_EXPIRED");
    // The web cache is deleted within the post itself, before the run loop turns for the new
    // reply.
    EXPECT_FALSE(base::Files::exists(cache));
    ASSERT_TRUE(zktest::pumpUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1], kZKW_HYDRATION_SUCCESSFUL);
    EXPECT_EQ(handler->failedHydrations(), 1);
    EXPECT_EQ(hydrateRequests().size(), 2u);

    ASSERT_TRUE(base::Files::createDirectory(cache));
    tracker->events.clear();
    statusUpdate("session_expired");
    // A throttled expiry leaves the cache alone and just adds a tracker event. The message is
    // matched without regard to case, as it is for "Page-Ready" below.
    EXPECT_TRUE(base::Files::exists(cache));
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Login/ReHydrationThrottled"}));
    EXPECT_FALSE(handler->rehydrate());
    zktest::pumpPending(0.2);
    EXPECT_EQ(hydrateRequests().size(), 2u);

    // "page-ready" allows one more.
    statusUpdate("Page-Ready");
    EXPECT_EQ(handler->failedHydrations(), 0);
    EXPECT_TRUE(handler->rehydrate());
    EXPECT_TRUE(handler->isHydrating());
    // Here true means that a hydration is under way, not that this call began it.
    EXPECT_TRUE(handler->rehydrate());  // one is running
    ASSERT_TRUE(zktest::pumpUntil([&] { return !handler->isHydrating(); }));

    // Offline: refused.
    script->setFlags(apptest::kInternetTarget, 0);
    // Brings the count back to 0, so the refusal is due to being offline and not to the limit.
    statusUpdate("page-ready");
    EXPECT_FALSE(handler->rehydrate());
}

// --- what does not send ---

TEST_F(AuthHandlerTest, NoRequestWhenTurnedAwayOfflineOrSignedOutOfTheCompany) {
    // The one relogin expected is for the missing company at the end; the turned-away and offline
    // steps must not ask.
    EXPECT_CALL(*signOn, relogin).Times(1);
    makeHandler();
    shell->turnedAway = true;
    handler->hydrate();
    shell->turnedAway = false;

    script->setFlags(apptest::kInternetTarget, 0);
    front->goOffline(std::nullopt);
    handler->hydrate();
    EXPECT_FALSE(handler->isHydrating());

    // Back online: hydration starts by itself while no sign-in window is up.
    signOn->signingIn = true;
    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    front->goOnline();
    base::Clock::advance(1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return front->isOnline(); }));
    zktest::pumpPending(0.2);
    EXPECT_TRUE(hydrateRequests().empty());
    // Covers all steps so far: not even the start was posted.
    EXPECT_TRUE(posted.empty());

    // The company is not one of the user's any more: forgotten, relogin asked for, nothing posted.
    auto other = apptest::makeRealm("555", "Gone");
    // Realm 555 was never given to the realm manager, so it is not found there even though the
    // context has it as current.
    front->userCompanyContext()->setCurrentRealm(other);
    zktest::LogCapture log;
    handler->hydrate();
    EXPECT_FALSE(handler->isHydrating());
    EXPECT_EQ(handler->hydrationTimeoutTimer(), nullptr);
    testing::Mock::VerifyAndClearExpectations(signOn.get());
    EXPECT_NE(log.text().find("We were signed out: currentRealm is nil, currentRealmId=555"), std::string::npos);
    // 30 seconds is past the 20 of the guard timer: had one been left behind, a failure would now
    // follow the start.
    base::Clock::advance(30);
    zktest::pumpPending(0.2);
    EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_WILL_START)}));
    EXPECT_TRUE(hydrateRequests().empty());
}

// --- sign-out ---

TEST_F(AuthHandlerTest, LogoutForgetsOnlyAHydratedSession) {
    // The handler is made but nothing is hydrated yet, so the logout below leaves the old cookie
    // alone.
    makeHandler();
    ZKWCommon::setZkwBaseHostURI(std::string("https://") + kAppHost);
    auto cookie = net::HTTPCookie::make({.name = "zkw_session", .value = "old", .domain = ".zelkara-online.example"});
    ASSERT_TRUE(cookie && net::LoadingContext::shared()->cookieStorage().setCookie(*cookie));
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGOUT_SUCCESSFUL);
    EXPECT_EQ(ZKWCommon::getCookieValue(std::string("zkw_session"), std::string("zelkara-online.example")), "old");

    // From here on there is a session to forget, and a logout clears its cookie.
    hydrateAndSettle();
    ASSERT_TRUE(handler->isSessionHydrated());
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGOUT_SUCCESSFUL);
    EXPECT_FALSE(handler->isSessionHydrated());
    EXPECT_FALSE(ZKWCommon::getCookieValue(std::string("zkw_session"), std::string("zelkara-online.example")));

    // After the company closes the handler hears nothing.
    base::NotificationCenter::defaultCenter().post(ZKPN_COMPANY_WILL_CLOSE);
    const auto sent = hydrateRequests().size();
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
    zktest::pumpPending(0.2);
    EXPECT_EQ(hydrateRequests().size(), sent);
}

// --- the developer environment ---

class FakePage : public web::ScriptEvaluator {
public:
    // Keeps each script and gives back a fixed answer; no script is run.
    std::string evaluateScript(std::string_view script) override {
        scripts.emplace_back(script);
        return answer;
    }
    std::optional<net::URL> mainFrameURL() const override { return std::nullopt; }
    std::vector<std::string> scripts;
    std::string answer = "yes";
};

TEST_F(AuthHandlerTest, DeveloperEnvironmentCountsAsHydratedWithoutARequest) {
    auto dev = ZKWAuthHandler::handlerForContext(front->userCompanyContext(), true);
    EXPECT_EQ(dev->className(), "ZKWAuthHandlerDevEnv");
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
    EXPECT_TRUE(dev->isSessionHydrated());
    // Success is posted without a start before it, and within the login post, as the test has not
    // pumped the run loop yet.
    EXPECT_EQ(postedNames(), (std::vector<std::string>{std::string(kZKW_HYDRATION_SUCCESSFUL)}));
    EXPECT_TRUE(dev->rehydrate());
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Login/HydrationStarted"}));
    EXPECT_EQ(tracker->segments()[0], (base::Dictionary{{"ZKW", base::Value("DevEnv")}}));
    zktest::pumpPending(0.2);
    EXPECT_TRUE(hydrateRequests().empty());

    FakePage page;
    // The page's answer decides: "yes" means the picker is there. The script itself is compared
    // word for word, so a change to it has to be made here too.
    EXPECT_TRUE(ZKWAuthHandlerDevEnv::isZkwRealmPickerLoaded(page));
    EXPECT_EQ(page.scripts, (std::vector<std::string>{"($('#company-list-container').length > 0) ? 'yes' : 'no'"}));
    page.answer = "no";
    EXPECT_FALSE(ZKWAuthHandlerDevEnv::isZkwRealmPickerLoaded(page));
}

}  // namespace
