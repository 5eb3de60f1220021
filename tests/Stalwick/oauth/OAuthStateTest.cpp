#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OAuthTestSupport.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/JSON.h"
#include "net/ZKPHTTPConnection.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthCompanySignupInfo.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthError.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthPersonaIdentifiedState.h"
#include "oauth/OAuthState.h"
#include "pin/PinManager.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "utilities/ZKPUtilities.h"

namespace {

using oauthtest::OAuthTest;
using zktest::LegacySignInService;
using zktest::TestService;

// ---- Pure rules

TEST(OAuthStateRulesTest, ServiceErrorCodesMapByStatus) {
    struct Case {
        int status;
        std::optional<std::string> code;
        std::int64_t failure;
    };
    const Case cases[] = {
        {400, "MG.002404", 12}, {400, "MG.002101", 12}, {400, "MG.002405", 11}, {400, "MG.018001", 13},
        {400, "MG.005001", 16}, {400, std::nullopt, 16}, {401, "MG.002206", 7},  {401, "MG.002209", 5},
        {401, "MG.002405", 16}, {500, "MG.005001", 14},  {500, "MG.018002", 15}, {500, std::nullopt, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OAuthState::failureCodeForServiceError(c.status, c.code), c.failure)
            << c.status << " " << c.code.value_or("<none>");
}

TEST(OAuthStateRulesTest, ProblemsMapToFailureCodes) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"xoauth_invalid_credentials", 7}, {"xoauth_account_not_activated", 2}, {"xoauth_account_not_entitled", 3},
        {"xoauth_account_on_hold", 4},     {"xoauth_account_lockout", 5},       {"xoauth_duplicate_request", 6},
        {"xoauth_invalid_realmid", 8},     {"xoauth_account_expired", 9},       {"xoauth_signup_user_exists", 11},
        {"something_new", 16},
    };
    for (const auto& [problem, failure] : cases) EXPECT_EQ(OAuthState::failureCodeForProblem(problem), failure) << problem;
    EXPECT_EQ(OAuthError_toString[OAuthError_AccountLocked], "OAuthError_AccountLocked");
    EXPECT_EQ(OAuthError_toString[OAuthError_Unknown], "OAuthError_Unknown");
}

TEST(OAuthStateRulesTest, TokenLifetime) {
    const std::pair<std::optional<std::string>, double> cases[] = {
        {"3600", 3570}, {"100", 120}, {"150", 120}, {"151", 121}, {"soon", 120}, {"", 120}, {std::nullopt, 120}};
    for (const auto& [text, lifetime] : cases) EXPECT_EQ(OAuthState::tokenLifetime(text), lifetime) << text.value_or("<none>");
}

TEST(OAuthStateRulesTest, ProblemOfTheChallengeHeader) {
    auto headers = [](std::string value) {
        net::HTTPHeaders fields;
        fields.set("WWW-Authenticate", std::move(value));
        return std::optional<net::HTTPHeaders>(fields);
    };
    EXPECT_EQ(OAuthState::getAuthError(401, headers("OAuth realm=\"x\", oauth_problem=\"token_rejected\", more=\"y\"")),
              "token_rejected");
    EXPECT_EQ(OAuthState::getAuthError(401, headers("OAuth oauth_problem=\"cut")), "cut");
    EXPECT_EQ(OAuthState::getAuthError(401, headers("OAuth realm=\"x\"")), std::nullopt);
    EXPECT_EQ(OAuthState::getAuthError(401, std::nullopt), std::nullopt);
}

TEST(OAuthStateRulesTest, QueryPairsAndBase) {
    EXPECT_EQ(OAuthState::baseURLFromURL("https://h/p?a=1&b=2"), "https://h/p");
    EXPECT_EQ(OAuthState::baseURLFromURL("https://h/p"), "https://h/p");
    const auto pairs = OAuthState::parametersFromURL(std::string("https://h/p?a=1&flag&a=3&b=x=y"));
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->get("a"), base::Value("3"));
    EXPECT_EQ(pairs->get("b"), base::Value("x"));
    EXPECT_FALSE(pairs->contains("flag"));
    EXPECT_FALSE(OAuthState::parametersFromURL(std::string("https://h/p?")));
    EXPECT_FALSE(OAuthState::parametersFromURL(std::string("https://h/p")));
    EXPECT_FALSE(OAuthState::parametersFromURL(std::nullopt));
}

TEST(OAuthStateRulesTest, ClusterNumberOfAnAppURI) {
    using State = OAuthPersonaIdentifiedState;
    EXPECT_EQ(State::clusterNumberFromBaseURI("https://apps.example/zkw/c42"), 42);
    EXPECT_EQ(State::clusterNumberFromBaseURI("https://apps.example/zkw/c7x/"), 7);
    EXPECT_EQ(State::clusterNumberFromBaseURI("https://apps.example/zkw/cluster"), std::nullopt);
}

// ---- The machine against the local test service

// The client delegate of the legacy machine: every report with its argument, in order.
class LegacyDelegate : public oauthtest::FakeSignOnManager {
public:
    void oAuthLoginDone() override { events.push_back("loginDone"); }
    void oAuthLoginFailed(std::int64_t code) override { events.push_back("loginFailed:" + std::to_string(code)); }
    void oAuthTokenRejected() override { events.push_back("tokenRejected"); }
    void oAuthGetUserCredentials(bool flag) override { events.push_back(flag ? "credentials:YES" : "credentials:NO"); }
    void oAuthUserAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) override {
        events.push_back("userAuthorization:" + (authorization ? authorization->authId().value_or("?") : "none"));
    }
    void oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) override {
        events.push_back("entitlement:" + (authorization ? authorization->authId().value_or("?") : "none"));
    }
    void oAuthChooseRealm() override { events.push_back("chooseRealm"); }
    void oAuthServiceUnavailable(const base::Error&) override { events.push_back("serviceUnavailable"); }
    void oAuthLogoutDone() override { events.push_back("logoutDone"); }

    bool saw(const std::string& event) const {
        for (const auto& e : events)
            if (e == event) return true;
        return false;
    }
    std::string last() const { return events.empty() ? "" : events.back(); }
    std::vector<std::string> events;
};

class OAuthStateTest : public OAuthTest {
protected:
    void SetUp() override {
        OAuthTest::SetUp();
        reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
        sys::Reachability::setBackend(reachability);
        ZKPAppContext::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        PinManager::cleanup();
        service.install(legacy);
        delegate = std::make_shared<LegacyDelegate>();
        manager->setClientDelegate(delegate);
        manager->setOAuthBaseURL(service.url("/"));
        context = manager->context();
    }
    void TearDown() override {
        zktest::pumpPending();
        ZKPRESTService::setUseOldHTTPCode(false);
        ZKPTavrikHTTPClient::cleanup();
        PinManager::cleanup();
        OAuthTest::TearDown();
        ZKPAppContext::cleanup();
        sys::Reachability::setBackend(nullptr);
    }
    std::shared_ptr<OAuthCompanySignupInfo> signupInfo() {
        auto info = std::make_shared<OAuthCompanySignupInfo>();
        info->userName = "ada@example.com";
        info->password = "pw-1";
        info->companyName = "Blue Fern";
        return info;
    }
    std::size_t legacyRequests(std::string_view endpoint) const {
        std::size_t count = 0;
        for (const auto& request : service.requests()) count += request.path == LegacySignInService::path(endpoint);
        return count;
    }
    bool waitFor(const std::string& event) {
        return zktest::pumpUntil([&] { return delegate->saw(event); });
    }
    std::string currentStateName() const {
        auto state = context->currentState();
        return state ? state->className() : "<none>";
    }

    LegacySignInService legacy;
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability;
    std::shared_ptr<LegacyDelegate> delegate;
    std::shared_ptr<OAuthContext> context;
};

// A sign-up runs the whole machine: one POST of the record, the company choice, the token and the login.
TEST_F(OAuthStateTest, CompanySignUpThroughToTheLogin) {
    base::Clock::VirtualScope clock;
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId("42");
    auto app = std::make_shared<OAuthMobileApp>();
    app->setName("zkw");
    realm->replaceApps({app});
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm);

    manager->signupNewCompany(signupInfo());
    ASSERT_TRUE(waitFor("userAuthorization:auth-77"));
    ASSERT_EQ(legacyRequests(LegacySignInService::kSignup), 1u);
    const auto signup = *service.lastRequest(LegacySignInService::path(LegacySignInService::kSignup));
    EXPECT_EQ(signup.method, "POST");
    EXPECT_EQ(signup.target, LegacySignInService::path("user/sup?service=zkw"));
    auto body = base::JSON::read(signup.body);
    ASSERT_TRUE(body) << signup.body;
    const auto* company = body->asDictionary()->get("ZKWCompany").asDictionary();
    ASSERT_TRUE(company);
    EXPECT_EQ(company->get("companyName"), base::Value("Blue Fern"));
    EXPECT_FALSE(context->companySignupInfo());
    EXPECT_EQ(context->persistentState()->consumerKey(), LegacySignInService::kConsumerKey);

    manager->appUpdateHandlingComplete();
    EXPECT_EQ(delegate->last(), "chooseRealm");
    manager->realmSelected("42");
    ASSERT_TRUE(waitFor("entitlement:auth-77"));
    const auto token = *service.lastRequest(LegacySignInService::path(LegacySignInService::kTokenEndpoint));
    EXPECT_EQ(token.target, LegacySignInService::path("token?service=zkw"));
    EXPECT_EQ(token.method, "GET");
    auto persisted = context->persistentState();
    EXPECT_EQ(persisted->token(), LegacySignInService::kToken);
    EXPECT_EQ(persisted->realmId(), "42");
    ASSERT_TRUE(persisted->tokenAcquisitionTimestamp() && persisted->tokenExpiryTimestamp());
    EXPECT_EQ(persisted->tokenExpiryTimestamp()->timeIntervalSince1970() -
                  persisted->tokenAcquisitionTimestamp()->timeIntervalSince1970(),
              3570);
    EXPECT_EQ(ZKPAppContext::sharedInstance()->currentLoginExpirationTime(),
              static_cast<std::int64_t>(base::Clock::now().timeIntervalSince1970()) + 3570);

    manager->appUpdateHandlingComplete();
    EXPECT_EQ(delegate->last(), "loginDone");
    EXPECT_EQ(currentStateName(), "OAuthAuthenticatedState");
    EXPECT_FALSE(context->password());
    EXPECT_EQ(context->username(), "ada@example.com");
}

TEST_F(OAuthStateTest, AShortTokenLifetimeGetsTwoMinutes) {
    base::Clock::VirtualScope clock;
    legacy.setReply(LegacySignInService::kTokenEndpoint,
                    LegacySignInService::xml(LegacySignInService::tokenDocument("100", false)));
    context->setUsername("ada");
    context->setPassword("pw");
    context->setSelectedRealmId("42");
    manager->switchRealm("42", "ada", "pw");
    ASSERT_TRUE(waitFor("loginDone"));  // no authorization in the reply: straight on
    auto persisted = context->persistentState();
    ASSERT_TRUE(persisted->tokenExpiryTimestamp());
    EXPECT_EQ(persisted->tokenExpiryTimestamp()->timeIntervalSince1970() -
                  persisted->tokenAcquisitionTimestamp()->timeIntervalSince1970(),
              120);
}

// The older transport sends the call itself, with the attributes' Authorization header.
TEST_F(OAuthStateTest, TheOlderTransportCarriesTheAuthorizationHeader) {
    signInForTokens();
    ZKPRESTService::setUseOldHTTPCode(true);
    context->setUsername("ada");
    manager->startAuthentication();
    ASSERT_TRUE(waitFor("entitlement:auth-77"));
    const auto authorize = *service.lastRequest(LegacySignInService::path(LegacySignInService::kAuthorize));
    EXPECT_EQ(authorize.method, "GET");
    EXPECT_EQ(authorize.header("Authorization"), "Bearer " + server.accessToken());
}

TEST_F(OAuthStateTest, ADirectCallGoesToTheGivenBaseURL) {
    signInForTokens();
    manager->realmFailure();  // a start state, not run
    auto call = manager->fetchZkwOauthConnection("https://reports.example/", "report/run?x=1");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->method(), "GET");
    EXPECT_EQ(call->connectionUrl(), "https://reports.example/report/run?x=1");
    EXPECT_EQ(call->getRequestHeaders().value("Authorization"), "Bearer " + server.accessToken());
    EXPECT_EQ(context->currentState()->connection(), call);
    EXPECT_EQ(manager->oAuthBaseURL(), service.url("/"));
}

// Every failure ends the run with one report; the machine then waits in a start state that has not run.
TEST_F(OAuthStateTest, FailuresOfTheSignUpCall) {
    struct Case {
        const char* name;
        TestService::Reply reply;
        std::string report;
    };
    const std::vector<Case> cases = {
        {"missing parameter", LegacySignInService::envelope(400, "MG.002404"), "loginFailed:12"},
        {"user exists", LegacySignInService::envelope(400, "MG.002405"), "loginFailed:11"},
        {"envelope without errors", LegacySignInService::envelope(400, std::nullopt), "loginFailed:16"},
        {"unexpected", LegacySignInService::envelope(500, "MG.005001"), "loginFailed:14"},
        {"locked (envelope)", LegacySignInService::envelope(401, "MG.002209"), "loginFailed:5"},
        {"locked (problem)", LegacySignInService::problem(401, "xoauth_account_lockout"), "loginFailed:5"},
        {"refused without a reason", LegacySignInService::problem(401, std::nullopt), "loginFailed:16"},
        {"not found", TestService::Reply::text("", 404), "loginFailed:0"},
        {"not XML", TestService::Reply::text("{}", 200, "application/json"), "loginFailed:0"},
        {"unavailable", TestService::Reply::text("", 503), "serviceUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        legacy.setReply(LegacySignInService::kSignup, c.reply);
        delegate->events.clear();
        manager->signupNewCompany(signupInfo());
        ASSERT_TRUE(zktest::pumpUntil([&] { return !delegate->events.empty(); }));
        zktest::pumpPending();
        EXPECT_EQ(delegate->events, std::vector<std::string>{c.report});
        EXPECT_EQ(currentStateName(), "OAuthStartState");
        EXPECT_EQ(context->username(), "ada@example.com");
        // A 503 keeps the password; every reported failure forgets it.
        EXPECT_EQ(context->password().has_value(), c.report == "serviceUnavailable");
    }
}

// The start state re-authorizes a present token; a reply that comes after the machine moved on is dropped.
TEST_F(OAuthStateTest, AStartStateReplyForAStateNoLongerCurrentIsIgnored) {
    signInForTokens();
    context->setUsername("ada");
    manager->startAuthentication();
    std::weak_ptr<OAuthState> start = context->currentState();
    manager->goBackToUserIdentifiedState("ada", "pw");
    EXPECT_EQ(delegate->last(), "chooseRealm");
    ASSERT_TRUE(zktest::pumpUntil([&] { return start.expired(); }));  // its reply has been handled
    EXPECT_EQ(legacyRequests(LegacySignInService::kAuthorize), 1u);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"chooseRealm"});
    EXPECT_EQ(currentStateName(), "OAuthUserIdentifiedState");

    // Left alone, the same reply reaches the delegate.
    manager->startAuthentication();
    ASSERT_TRUE(waitFor("entitlement:auth-77"));
    manager->appUpdateHandlingComplete();
    EXPECT_EQ(delegate->last(), "loginDone");
}

TEST_F(OAuthStateTest, StartWithoutUserNameAsksForCredentials) {
    signInForTokens();
    context->persistentState()->setToken("old");
    manager->startAuthentication();
    EXPECT_EQ(delegate->last(), "credentials:NO");
    EXPECT_FALSE(context->persistentState()->token());

    PinManager::sharedInstance()->setPinEnabled(true);
    manager->startAuthentication();
    EXPECT_EQ(delegate->last(), "credentials:YES");

    // Without a token the device is activated, which needs both credentials.
    manager->setAuthClient(nullptr);
    supplier->authServer = std::nullopt;
    manager->startAuthentication();
    EXPECT_EQ(delegate->last(), "credentials:NO");
    EXPECT_EQ(currentStateName(), "OAuthUnactivatedState");
}

TEST_F(OAuthStateTest, ARejectedTokenInTheAuthenticatedStateStartsOverAndIsReported) {
    ASSERT_TRUE(manager->setAutoLoggedInMode());
    context->persistentState()->setToken("tk");
    context->persistentState()->setTokenSecret("ts");
    net::HTTPHeaders headers;
    headers.set("WWW-Authenticate", "OAuth oauth_problem=\"token_rejected\"");
    context->currentState()->handleConnectionError(401, headers);
    EXPECT_FALSE(context->persistentState()->token());
    // The new start state ran (no token, no credentials), then the rejection was reported.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"credentials:NO", "tokenRejected"}));
}

TEST_F(OAuthStateTest, ANewCompanyRevokesTheOldTokenWithoutWaiting) {
    auto persisted = context->persistentState();
    persisted->setConsumerKey("ck");
    persisted->setConsumerSecret("cs");
    persisted->setToken("tk-old");
    persisted->setTokenSecret("ts-old");
    persisted->setRealmId("41");
    context->setUsername("ada");
    context->setPassword("pw");
    manager->realmSelected("42");  // no state yet: stored only
    manager->goBackToUserIdentifiedState("ada", "pw");
    EXPECT_EQ(delegate->last(), "chooseRealm");
    manager->realmSelected("42");
    ASSERT_TRUE(waitFor("entitlement:auth-77"));
    EXPECT_EQ(legacyRequests(LegacySignInService::kRevoke), 1u);
    EXPECT_EQ(legacyRequests(LegacySignInService::kTokenEndpoint), 1u);
    EXPECT_EQ(persisted->token(), LegacySignInService::kToken);
    EXPECT_EQ(persisted->realmId(), "42");
}

TEST_F(OAuthStateTest, WithoutAConsumerKeyTheOldTokenIsKeptAndUsed) {
    auto persisted = context->persistentState();
    persisted->setToken("tk-old");
    persisted->setTokenSecret("ts-old");
    persisted->setRealmId("41");
    manager->goBackToUserIdentifiedState("ada", "pw");
    manager->realmSelected("42");
    EXPECT_EQ(delegate->last(), "loginDone");
    EXPECT_EQ(persisted->token(), "tk-old");
    zktest::pumpPending();
    EXPECT_EQ(legacyRequests(LegacySignInService::kRevoke) + legacyRequests(LegacySignInService::kTokenEndpoint), 0u);
}

}  // namespace
