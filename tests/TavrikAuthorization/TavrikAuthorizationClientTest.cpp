/*
 * Drives an authorization client against a test server and checks its state rule, sign-in,
 * refresh, sign-out, expiry timer and browser redirects. The fixtures build the client on the
 * server's base URL and add a serial queue for completions. Tests seed the stored record directly
 * or sign in through the server, then compare the client's state, the record and the requests the
 * server received. Cases that depend on time hold a virtual clock and advance it by hand. After an
 * asynchronous call, the client's queue is drained before the caller's queue, because completions
 * pass from the first to the second.
 */
#include "TavrikAuthorizationClient.h"

#include <gtest/gtest.h>

#include <atomic>

#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/RunLoop.h"
#include "RequestSignInViaWebTransaction.h"
#include "ServerTestFixture.h"
#include "support/RunLoopPump.h"
#include "TAException.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using Client = TavrikAuthorizationClient;
using Scopes = Client::Scopes;

constexpr double kStart = base::Clock::kDefaultVirtualStart;

// Gives each test a fresh client and a queue on which that client delivers its completions. The
// base fixture supplies the server, the request log and the stored record that the client works
// on.
class ClientTest : public ServerTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the client is built from the server's address and
        // app token.
        ServerTest::SetUp();
        client = Client::make(net::URL::parse(server.baseURL(service)), server.options().appToken, std::nullopt);
        ASSERT_TRUE(client);
        caller = base::OperationQueue::make("caller");
        // One operation at a time: completions run in the order they were queued and cannot
        // overlap while they write to a test's local variables.
        caller->setMaxConcurrentOperationCount(1);
    }
    // The fixture gives up its client first, then waits for completions already handed to the
    // caller's queue, and leaves the server to the base fixture at the end.
    void TearDown() override {
        client.reset();
        caller->waitUntilAllOperationsAreFinished();
        // The two overrides are globals that outlive the fixture. Without this reset, the short
        // lifetimes one test sets would apply to sign-ins in later tests.
        __accessTokenExpirationOverride = 0;
        __refreshTokenExpirationOverride = 0;
        ServerTest::TearDown();
    }
    // Waits for the client's queue, then for the completions it handed to the caller's queue.
    void settle() {
        // The order matters: work on the client's queue is what puts completions on the caller's
        // queue. Waiting for the caller first could return before the completion had been queued.
        // A suspended client queue that still holds work would block here.
        client->operationQueue()->waitUntilAllOperationsAreFinished();
        caller->waitUntilAllOperationsAreFinished();
    }
    // Counts by path alone, so a sign-in, a refresh and a code exchange that use the token path
    // all add to the same number. Tests therefore compare against a count taken beforehand.
    std::size_t tokenRequests() const {
        std::size_t count = 0;
        for (const auto& request : service.requests())
            if (request.path == path(AuthorizationServer::kTokensPath)) ++count;
        return count;
    }
    // Signs in with the client's own credentials: server-issued tokens valid from now.
    void signInForTokens() {
        // Registration comes first, since signing in uses the client id and secret. A failed
        // ASSERT in this helper returns from the helper, not from the calling test, as usual with
        // GoogleTest.
        registerClient();
        Client::Error error;
        ASSERT_TRUE(client->signIn(&error));
        ASSERT_FALSE(error) << error->description().value_or("");
    }

    std::shared_ptr<Client> client;
    std::shared_ptr<base::OperationQueue> caller;
};

TEST_F(ClientTest, ConstructionChecksItsArguments) {
    const auto url = net::URL::parse(server.baseURL(service));
    // A missing URL and a blank or missing app token count as caller mistakes and throw. An http
    // URL is handled differently: no client is returned and the reason goes to the log.
    EXPECT_THROW(Client::make(std::nullopt, "app", std::nullopt), TAException);
    EXPECT_THROW(Client::make(url, "  ", std::nullopt), TAException);
    EXPECT_THROW(Client::make(url, std::nullopt, std::nullopt), TAException);
    EXPECT_FALSE(Client::make(net::URL::parse("http://127.0.0.1/"), "app", std::nullopt));
    EXPECT_NE(logText().find("Insecure URL provided as parameter"), std::string::npos) << logText();
    // The scheme comparison ignores case, so HTTPS is accepted like https.
    EXPECT_TRUE(Client::make(net::URL::parse("HTTPS://127.0.0.1/"), "app", std::nullopt));
    // Building a client is purely local; even the accepted ones have sent nothing yet.
    EXPECT_EQ(service.requestCount(), 0u);
}

// The state rule, case by case, on the virtual clock (access token 1700000000..1700003600, refresh token
// until 1708640000).
TEST_F(ClientTest, FourStatesFromTheRecord) {
    base::Clock::VirtualScope clock;
    struct Case {
        const char* name;
        std::function<void(ServerTest&)> setUp;
        double now;
        AuthorizationState state;
    };
    // Both limits are inclusive. The access token ends at kStart + 3600, so at kStart + 3570
    // exactly 30 s are left and the state is still authorized, while one second later 29 s are
    // left and a refresh is due. The refresh token still counts at 1708640000 and is spent at
    // 1708640001, which leaves the client signed out.
    const std::vector<Case> cases = {
        {"nothing", [](ServerTest&) {}, kStart, AuthorizationStateActivationRequired},
        {"client id without secret",
         [this](ServerTest&) {
             // Tokens are present here on purpose: they do not make up for the missing client
             // secret, so the state stays at activation required.
             holdTokens();
             record->setClientId("id");
         },
         kStart, AuthorizationStateActivationRequired},
        {"registered", [this](ServerTest&) { registerClient(); }, kStart, AuthorizationStateSignedOut},
        {"tokens",
         [this](ServerTest&) {
             registerClient();
             holdTokens();
         },
         kStart, AuthorizationStateAuthorized},
        {"exactly 30 s left", [this](ServerTest&) { registerClient(); holdTokens(); }, kStart + 3570,
         AuthorizationStateAuthorized},
        {"29 s left", [this](ServerTest&) { registerClient(); holdTokens(); }, kStart + 3571,
         AuthorizationStateRefreshRequired},
        {"access token from the future",
         [this](ServerTest&) {
             registerClient();
             holdTokens();
             record->setAccessTokenValidStartDateTime(base::Date(kStart + 10));
         },
         kStart, AuthorizationStateRefreshRequired},
        {"refresh token at its end", [this](ServerTest&) { registerClient(); holdTokens(); }, 1708640000,
         AuthorizationStateRefreshRequired},
        {"refresh token past its end", [this](ServerTest&) { registerClient(); holdTokens(); }, 1708640001,
         AuthorizationStateSignedOut},
    };
    double at = kStart;
    for (const auto& c : cases) {
        // The rows share one record, so it is emptied first; otherwise the registration or tokens
        // of the row before would decide the state.
        record->deleteAll();
        c.setUp(*this);
        // Advancing is relative, so the step is the distance from the earlier row: from kStart +
        // 3570 to kStart + 3571 it is one second.
        base::Clock::advance(c.now - at);
        at = std::max(at, c.now);
        EXPECT_EQ(client->authorizationState(), c.state) << c.name;
    }
}

TEST_F(ClientTest, DeleteAllDataGivesStateOne) {
    registerClient();
    holdTokens();
    base::Clock::VirtualScope clock;
    client->deleteAllData();
    EXPECT_EQ(client->authorizationState(), AuthorizationStateActivationRequired);
    // The registration goes as well as the tokens. A sign-out, by contrast, keeps the client id.
    EXPECT_TRUE(storedKeys().empty());
}

TEST_F(ClientTest, CheckAuthorizationRefreshesInsideTheMarginOnly) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    // The sign-in itself has already asked for tokens, so refreshes are counted from this point.
    const std::size_t afterSignIn = tokenRequests();
    const std::string firstToken = server.accessToken();

    for (double left : {31.0, 30.0}) {
        // Works out the step from the time already elapsed. With none elapsed, 31 s left needs
        // 3600 - 31 - 0 = 3569; the second pass then needs 3600 - 30 - 3569 = 1.
        base::Clock::advance(3600 - left - (base::Clock::now().timeIntervalSince1970() - kStart));
        std::optional<base::Dictionary> headers;
        Client::Error error;
        EXPECT_EQ(client->checkAuthorization(&headers, &error), AuthorizationStateAuthorized) << left;
        EXPECT_FALSE(error);
        ASSERT_TRUE(headers);
        // The header still carries the token from the sign-in, which shows together with the
        // unchanged count that nothing was renewed.
        EXPECT_EQ(headers->get("Authorization").stringValue(), "Bearer " + firstToken);
        EXPECT_EQ(tokenRequests(), afterSignIn) << "no refresh with " << left << " s left";
    }

    base::Clock::advance(1);  // 29 s left
    std::optional<base::Dictionary> headers;
    Client::Error error;
    // The synchronous check refreshes before it returns: the caller sees the authorized state, not
    // the refresh required state, and gets a header built from the new token.
    EXPECT_EQ(client->checkAuthorization(&headers, &error), AuthorizationStateAuthorized);
    EXPECT_FALSE(error) << error->description().value_or("");
    EXPECT_EQ(tokenRequests(), afterSignIn + 1);
    EXPECT_NE(server.accessToken(), firstToken);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->get("Authorization").stringValue(), "Bearer " + server.accessToken());
}

TEST_F(ClientTest, CheckAuthorizationSignedOutLeavesTheHeadersPlace) {
    registerClient();
    // Both outputs start with contents, so the test can tell an untouched value from a cleared
    // one: the headers must survive, while the old error must be gone.
    std::optional<base::Dictionary> headers = base::Dictionary{{"kept", base::Value("yes")}};
    Client::Error error = TavrikAuthorizationError("x", 9);
    EXPECT_EQ(client->checkAuthorization(&headers, &error), AuthorizationStateSignedOut);
    EXPECT_FALSE(error);
    ASSERT_TRUE(headers);
    EXPECT_TRUE(headers->contains("kept"));
    // Both output pointers are optional; a caller may ask for the state alone.
    EXPECT_EQ(client->checkAuthorization(nullptr, nullptr), AuthorizationStateSignedOut);
}

TEST_F(ClientTest, CheckAuthorizationAsyncRefreshesAndAnswersOnTheCallersQueue) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    // The access token has now reached its end, well inside the margin, so the check has to
    // refresh before it can answer.
    base::Clock::advance(3600);
    std::atomic<int> calls = 0;
    AuthorizationState state = 0;
    std::optional<base::Dictionary> headers;
    // The completion writes to locals by reference, so the queues must be drained before these are
    // read or go out of scope.
    client->checkAuthorizationAsync(caller, [&](AuthorizationState s, std::optional<base::Dictionary> h, Client::Error e) {
        ++calls;
        state = s;
        headers = std::move(h);
        EXPECT_FALSE(e);
    });
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state, AuthorizationStateAuthorized);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->get("Authorization").stringValue(), "Bearer " + server.accessToken());

    // Without a completion the refresh still happens.
    const std::size_t before = tokenRequests();
    // The refreshed token has run down too after another 3600 s, which makes a second refresh
    // necessary.
    base::Clock::advance(3600);
    client->checkAuthorizationAsync(caller, nullptr);
    settle();
    EXPECT_EQ(tokenRequests(), before + 1);
    EXPECT_EQ(client->authorizationState(), AuthorizationStateAuthorized);
}

TEST_F(ClientTest, BearerHeaderFromTheStoredToken) {
    registerClient();
    holdTokens("AT.abc");
    EXPECT_EQ(client->webRequestAuthorizationHeaders(), (base::Dictionary{{"Authorization", base::Value("Bearer AT.abc")}}));
}

TEST_F(ClientTest, BusyQueueRefusesRegistrationAndSignInWithErrorOne) {
    registerClient();
    // Suspending the queue before adding a check keeps that check waiting, so the queue is
    // reliably busy for the calls below instead of depending on thread timing.
    client->operationQueue()->setSuspended(true);
    client->checkAuthorizationAsync(caller, [](AuthorizationState, std::optional<base::Dictionary>, Client::Error) {});

    Client::Error error;
    // A busy queue makes the call return at once with an error rather than wait its turn. Waiting
    // here would hang the test, because nothing on a suspended queue can finish.
    EXPECT_FALSE(client->activate(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), AuthorizationClientErrorDomain);
    EXPECT_EQ(error->code(), kAuthorizationClientInvalidOperationError);
    // The error is emptied between calls, so a leftover from the previous refusal cannot satisfy
    // the next assertion.
    error.reset();
    EXPECT_FALSE(client->signIn(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kAuthorizationClientInvalidOperationError);
    error.reset();
    EXPECT_FALSE(client->internalSignInWithAuthorizationCode("code", *net::URL::parse("zk://cb"), std::nullopt, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kAuthorizationClientInvalidOperationError);

    std::optional<std::int64_t> asyncCode;
    client->signInAsync(caller, [&](std::optional<std::string>, Scopes, Client::Error e) {
        asyncCode = e ? std::optional(e->code()) : std::nullopt;
    });
    // Waits for the caller's queue alone: the refusal reaches it without passing through the
    // suspended queue. Calling settle() at this point would block on the waiting check.
    caller->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(asyncCode, kAuthorizationClientInvalidOperationError);

    // The queue must run again before settle(), so that the check held back above can complete.
    client->operationQueue()->setSuspended(false);
    settle();
    // The refused calls left nothing behind to be sent later, and the released check sends nothing
    // either because the client holds no tokens.
    EXPECT_EQ(tokenRequests(), 0u);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(ClientTest, PasswordSignInTrimsTheUserNameAndClientCredentialsRemoveIt) {
    base::Clock::VirtualScope clock;
    registerClient();
    Client::Error error;
    // The blanks before the name and the line break after it must not reach the stored user name.
    auto scopes = client->signInWithUsername("  user@example.com\n", "pass-W0rd!", &error);
    EXPECT_FALSE(error) << error->description().value_or("");
    // The call asks for no scopes, so these are the ones the server granted.
    EXPECT_EQ(scopes, (Scopes{{"com.zelkara.accounting"}}));
    EXPECT_EQ(client->username(), "user@example.com");
    EXPECT_EQ(client->authorizationState(), AuthorizationStateAuthorized);
    // The password went to the server in the sign-in request but must not appear in the log.
    expectLogWithout({"pass-W0rd!"});

    // Signing in with the client's own credentials replaces a user's sign-in, so the stored name
    // must go; otherwise it would be reported beside tokens that do not belong to that user.
    ASSERT_TRUE(client->signIn(&error));
    EXPECT_FALSE(client->hasUsername());
}

TEST_F(ClientTest, ScopeItemsWithWhiteSpaceFailBeforeAnythingIsQueued) {
    registerClient();
    Client::Error error;
    // Scopes travel as one string joined by spaces, so an item such as "b c" would arrive as the
    // two scopes b and c. One bad item is enough to reject the list, here with an exception and
    // not through the error output.
    EXPECT_THROW(client->signInWithUsername("u", "p", Scopes{{"a", "b c"}}, &error), TAException);
    EXPECT_THROW(client->refreshAccessTokenWithScopes(Scopes{{"a b"}}, &error), TAException);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(ClientTest, SignOutRevokesAndDeletesTheTokens) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    // Read before the sign-out, for comparison with the server's list of revoked tokens
    // afterwards.
    const std::string refresh = server.refreshToken();
    Client::Error error;
    EXPECT_TRUE(client->signOut(&error));
    EXPECT_FALSE(error);
    const auto revoked = server.revokedTokens();
    EXPECT_NE(std::find(revoked.begin(), revoked.end(), refresh), revoked.end());
    EXPECT_EQ(client->authorizationState(), AuthorizationStateSignedOut);
    EXPECT_FALSE(record->accessToken());
    EXPECT_FALSE(record->refreshToken());
    // Sign-out removes the tokens but keeps the registration. This is why the state is signed out
    // and not activation required, and why a new sign-in needs no new registration.
    EXPECT_EQ(record->clientId(), server.options().clientId);

    // Signed out: nothing more is sent.
    const std::size_t before = service.requestCount();
    // Repeating a sign-out is not an error: it reports success without contacting the server.
    EXPECT_TRUE(client->signOut(&error));
    EXPECT_EQ(service.requestCount(), before);
}

TEST_F(ClientTest, SignOutAsyncAnswersOnTheCallersQueue) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    // A plain int will do: it is written on the caller's queue and read after settle() has drained
    // that queue.
    int calls = 0;
    client->signOutAsync(caller, [&](Client::Error e) {
        ++calls;
        EXPECT_FALSE(e);
    });
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client->authorizationState(), AuthorizationStateSignedOut);
    EXPECT_FALSE(server.revokedTokens().empty());
}

// Counts sign-out notices. The delegate is asked through the responds method whether it wants the
// callback, so returning true there is part of the setup.
class Watcher : public TavrikAuthorizationClientDelegate {
public:
    bool respondsToDidSignOut() const override { return true; }
    void tavrikAuthorizationClientDidSignOut(TavrikAuthorizationClient&) override { ++signOuts; }
    int signOuts = 0;
};

TEST_F(ClientTest, ExpiryTimerTellsTheDelegateOfTheSignOut) {
    base::Clock::VirtualScope clock;
    Watcher watcher;
    client->setDelegate(&watcher);
    // The overrides must be in place before the sign-in, because the expiry dates are set when the
    // tokens are stored. Here the access token lasts 50 s and the refresh token 100 s from kStart.
    __accessTokenExpirationOverride = 50;
    __refreshTokenExpirationOverride = 100;
    signInForTokens();
    auto timer = client->refreshTokenExpirationTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isValid());
    // The timer must not be due before the refresh token's end: that token still counts at its
    // very last second, so an earlier firing would find the client not yet signed out.
    EXPECT_GE(timer->fireDate().timeIntervalSince1970(), kStart + 100);

    // At 99 s the access token has been dead for 49 s, but the refresh token has one second left.
    // The client can still recover, so the delegate hears nothing.
    base::Clock::advance(99);
    EXPECT_EQ(watcher.signOuts, 0);
    EXPECT_EQ(client->authorizationState(), AuthorizationStateRefreshRequired);
    // At 101 s the refresh token is past its end. Advancing the virtual clock lets the timer fire,
    // which gives exactly one notice and leaves the timer invalid.
    base::Clock::advance(2);
    EXPECT_EQ(watcher.signOuts, 1);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(client->authorizationState(), AuthorizationStateSignedOut);
}

TEST_F(ClientTest, ExpiryTimerDoesNothingWhileTheTokensAreUsable) {
    base::Clock::VirtualScope clock;
    Watcher watcher;
    client->setDelegate(&watcher);
    signInForTokens();
    client->applicationDidBecomeActive();  // not due: re-armed for the same date
    auto timer = client->refreshTokenExpirationTimer();
    ASSERT_TRUE(timer && timer->isValid());
    // Fired by hand long before its date. The handler goes by the state of the tokens, not by the
    // mere fact that it was called, so no notice follows.
    timer->fire();
    EXPECT_EQ(watcher.signOuts, 0);

    // A failed refresh re-arms it at once; with no tokens left the delegate hears of it.
    record->deleteRefreshToken();
    record->deleteRefreshTokenValidEndDateTime();
    // The tokens are taken out of the record directly, without a sign-out. The client has
    // announced nothing so far, and the registration remains.
    record->deleteAccessToken();
    Client::Error error;
    client->refreshAccessToken(&error);
    EXPECT_TRUE(error);
    // The re-armed timer is due at once but still needs the clock to move; a hundredth of a second
    // is enough.
    base::Clock::advance(0.01);
    EXPECT_EQ(watcher.signOuts, 1);
}

TEST_F(ClientTest, ValidationBounds) {
    struct Case {
        std::optional<std::string> text;
        bool valid;
    };
    // The same rows serve user name and password. Absent or blank text fails, text with blanks
    // around it passes, and the upper limit is inclusive: 256 characters are accepted and 257 are
    // not.
    const std::vector<Case> cases = {{" a ", true}, {"   ", false}, {std::nullopt, false},
                                     {std::string(256, 'x'), true}, {std::string(257, 'x'), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Client::isUsernameValid(c.text), c.valid) << c.text.value_or("(none)").size();
        EXPECT_EQ(Client::isPasswordValid(c.text), c.valid);
    }
    std::size_t low = 0;
    // Both output pointers are required, so leaving out the second throws even though the first is
    // given.
    EXPECT_THROW(Client::usernameMinLength(&low, nullptr), TAException);
}

// ---- Browser sign-in ------------------------------------------------------------------------------------

class WebSignInTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Registered up front, because a web request carries the client id and is refused without
        // a registration.
        registerClient();
        // The code exchange: tokens for the code "c+d&e=f" only.
        service.on("POST", path(AuthorizationServer::kTokensPath), [](const zktest::TestService::Request& request) {
            // The form is decoded before the comparison, which makes the code a test of the
            // client's encoding. A bare + would arrive as a space and a bare & would cut the code
            // off after c+d; either way the answer would be invalid_grant.
            auto form = AuthorizationServer::parseForm(request.body);
            std::map<std::string, std::string> fields(form.begin(), form.end());
            if (fields["grant_type"] != "authorization_code" || fields["code"] != "c+d&e=f")
                return AuthorizationServer::errorReply("invalid_grant");
            return AuthorizationServer::jsonReply(
                R"({"access_token":"AT.web","token_type":"bearer","expires_in":3600,"refresh_token":"RT.web",)"
                R"("x_refresh_token_expires_in":8640000,"scope":"com.zelkara.accounting"})");
        });
    }
    // Starts a browser sign-in and returns the state value generated for it, which a redirect has
    // to bring back. EXPECT is used because ASSERT does not compile in a function that returns a
    // value.
    std::string request() {
        Client::Error error;
        auto built = client->createWebSignInRequest(net::URL::parse("https://signin.example.com/app?lang=en#top"),
                                                    net::URL::parse("zkw://oauth/done"), std::nullopt, std::nullopt,
                                                    &error);
        EXPECT_TRUE(built);
        return client->currentRequestSignInViaWebTransaction()->lastGeneratedState().value_or("");
    }
    static net::URL reply(const std::string& query) { return *net::URL::parse("zkw://oauth/done?" + query); }
    // Hands a redirect with the given query to the client and returns the resulting error, empty
    // on success. The granted scopes are dropped.
    std::optional<TavrikAuthorizationError> answer(const std::string& query) {
        Client::Error error;
        client->signInWithWebAuthorizationResponse(reply(query), &error);
        return error;
    }
};

TEST_F(WebSignInTest, RequestCarriesTheExactQuery) {
    Client::Error error;
    base::Dictionary extra;
    // The extra parameters contain a space, an ampersand and an equals sign, in a name as well as
    // in a value, so both sides must be escaped.
    extra.set("prompt", "login now");
    extra.set("a&b", "c=d");
    auto built = client->createWebSignInRequest(net::URL::parse("https://signin.example.com/app/sign-in?lang=en#top"),
                                                net::URL::parse("zkw://oauth/done"), Scopes{{"openid", "profile"}},
                                                extra, &error);
    ASSERT_TRUE(built);
    const std::string state = client->currentRequestSignInViaWebTransaction()->lastGeneratedState().value_or("");
    ASSERT_EQ(state.size(), 32u);
    EXPECT_EQ(state.find_first_not_of("0123456789abcdef"), std::string::npos) << state;
    // The URL's own query stays in front and the new parameters follow it with &, while the
    // fragment #top is dropped. Extra parameters come after the state. A space becomes %20, and
    // a&b=c=d turns into a%26b=c%3Dd.
    EXPECT_EQ(built->url()->absoluteString(),
              "https://signin.example.com/app/sign-in?lang=en&response_type=code&client_id=client-id-1"
              "&redirect_uri=zkw%3A%2F%2Foauth%2Fdone&scope=openid%20profile&state=" +
                  state + "&prompt=login%20now&a%26b=c%3Dd");
    EXPECT_EQ(built->httpMethod(), "GET");
    EXPECT_EQ(built->timeoutInterval(), 60);
    EXPECT_EQ(built->cachePolicy(), net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
    EXPECT_EQ(built->valueForHTTPHeaderField("Cache-Control"), "no-cache, no-store");
    EXPECT_EQ(built->valueForHTTPHeaderField("tavrik_tid").value_or("").size(), 36u);

    auto plain = client->createWebSignInRequest(net::URL::parse("https://signin.example.com/in"),
                                                net::URL::parse("zkw://oauth/done"), std::nullopt, std::nullopt, &error);
    ASSERT_TRUE(plain);
    // This URL has no query of its own, so the parameters start with a question mark instead of an
    // ampersand.
    EXPECT_EQ(plain->url()->absoluteString().rfind("https://signin.example.com/in?response_type=code&client_id=", 0), 0u);
    // Another request brings a new state value and replaces the pending one, so a redirect for the
    // earlier request no longer matches.
    EXPECT_NE(client->currentRequestSignInViaWebTransaction()->lastGeneratedState(), state);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(WebSignInTest, RequestInStateOneIsRefused) {
    // Takes away the registration made by the fixture, which leaves no client id to put into a
    // request.
    record->deleteAll();
    Client::Error error;
    EXPECT_FALSE(client->createWebSignInRequest(net::URL::parse("https://signin.example.com/"),
                                                net::URL::parse("zkw://oauth/done"), std::nullopt, std::nullopt,
                                                &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kAuthorizationClientInvalidOperationError);
    // A refused request must not leave a transaction behind that a later redirect could be matched
    // with.
    EXPECT_FALSE(client->currentRequestSignInViaWebTransaction());
}

// The checks in order: error (behind the state), code, state, user name; none of them sends anything.
TEST_F(WebSignInTest, RedirectChecksInOrder) {
    struct Case {
        const char* name;
        // A function and not a fixed string, because the state value is known only after the row's
        // request has been built.
        std::function<std::string(const std::string& state)> query;
        std::string domain;
        std::int64_t code;
        std::optional<std::string> missing;
        bool registered;  // the registration is still there afterwards
    };
    // The trailing underscores keep these names apart from the fixture's members client and
    // server.
    const std::string client_ = std::string(AuthorizationClientErrorDomain);
    const std::string server_ = std::string(AuthorizationServerErrorDomain);
    // An error from the redirect is accepted as the server's word only behind the matching state.
    // With a foreign or missing state, invalid_client becomes a client error and the registration
    // stays; with the right state it is server error 3 and the registration is deleted. Without
    // that rule, a stray redirect could delete it. The rows without an error each fail one check
    // later than the one before: code, then state, then user name.
    const std::vector<Case> cases = {
        {"invalid_client with a foreign state", [](auto&) { return "error=invalid_client&state=0123"; }, client_, 1,
         std::nullopt, true},
        {"invalid_client without a state", [](auto&) { return "error=invalid_client"; }, client_, 3, "state", true},
        {"access_denied", [](auto& s) { return "error=access_denied&error_description=No&state=" + s; }, server_, 1,
         std::nullopt, true},
        {"no query", [](auto&) { return ""; }, client_, 3, "code", true},
        {"no state", [](auto&) { return "code=abc&x_username=u"; }, client_, 3, "state", true},
        {"wrong state", [](auto&) { return "code=abc&state=ffff&x_username=u"; }, client_, 1, std::nullopt, true},
        {"no user name", [](auto& s) { return "code=abc&state=" + s; }, client_, 3, "x_username", true},
        {"invalid_client with our state", [](auto& s) { return "error=invalid_client&state=" + s; }, server_, 3,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        // A row that ends with the registration deleted must not spoil the next, whose request
        // needs a client id.
        if (!record->clientId()) registerClient();
        const std::string state = request();
        auto error = answer(c.query(state));
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->domain(), c.domain) << c.name;
        EXPECT_EQ(error->code(), c.code) << c.name;
        if (c.missing) {
            EXPECT_EQ(error->userInfo().get("Missing response value").stringValue(), *c.missing) << c.name;
        }
        EXPECT_EQ(record->clientId().has_value(), c.registered) << c.name;
        // The transaction object is still there after each of these refusals, in contrast to a
        // successful exchange.
        EXPECT_TRUE(client->currentRequestSignInViaWebTransaction()) << c.name;
    }
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(WebSignInTest, GoodReplyExchangesTheCodeOnce) {
    base::Clock::VirtualScope clock;
    const std::string state = request();
    // The state comes back in capitals to show that its hexadecimal letters are compared without
    // regard to case.
    const std::string upper = base::asciiUppercased(state);
    const std::string query = "code=c%2Bd%26e%3Df&state=" + upper + "&x_username=user%40example.com";
    Client::Error error;
    auto scopes = client->signInWithWebAuthorizationResponse(reply(query), &error);
    EXPECT_FALSE(error) << error->description().value_or("");
    EXPECT_EQ(scopes, (Scopes{{"com.zelkara.accounting"}}));
    EXPECT_EQ(client->authorizationState(), AuthorizationStateAuthorized);
    EXPECT_EQ(client->username(), "user@example.com");
    auto sent = service.lastRequest(path(AuthorizationServer::kTokensPath));
    ASSERT_TRUE(sent);
    // The code is decoded from the redirect and encoded again for the form, so c%2Bd%26e%3Df
    // appears on both sides. The redirect address repeats the one used in the sign-in request.
    EXPECT_EQ(sent->body, "grant_type=authorization_code&code=c%2Bd%26e%3Df&redirect_uri=zkw%3A%2F%2Foauth%2Fdone");
    // The code must stay out of the log in its encoded form and in its decoded one.
    expectLogWithout({"c%2Bd%26e%3Df", "c+d&e=f"});

    // The same reply again: no request is pending any more.
    auto again = answer(query);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code(), kAuthorizationClientNoPendingRequestError);
    EXPECT_EQ(tokenRequests(), 1u);
}

TEST_F(WebSignInTest, ReplayedRedirectIsRefusedAfterTheAsynchronousForm) {
    base::Clock::VirtualScope clock;
    const std::string state = request();
    const std::string query = "code=c%2Bd%26e%3Df&state=" + state + "&x_username=user%40example.com";
    std::vector<Client::Error> answers;
    auto completion = [&](std::optional<std::string>, Scopes, Client::Error e) { answers.push_back(e); };
    client->signInAsyncWithWebAuthorizationResponse(reply(query), caller, completion);
    // The first exchange has to finish before the replay. Otherwise the second call would meet a
    // busy queue, which is refused with the same code, and the test would prove nothing about
    // replays.
    settle();
    client->signInAsyncWithWebAuthorizationResponse(reply(query), caller, completion);
    settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0]);
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->domain(), AuthorizationClientErrorDomain);
    // After the asynchronous form the replay is refused as an invalid operation, whereas the
    // synchronous form in the test above ends with the no pending request error.
    EXPECT_EQ(answers[1]->code(), kAuthorizationClientInvalidOperationError);
    EXPECT_EQ(tokenRequests(), 1u);

    // A spent state cannot delete the registration either.
    EXPECT_TRUE(answer("error=invalid_client&state=" + state));
    EXPECT_TRUE(record->clientId());
}

TEST_F(WebSignInTest, ReplyWithoutPendingRequestAndCodeExchangeAlone) {
    // No request has been built, so the reply fails before its made-up state is compared with
    // anything.
    auto error = answer("code=x&state=y&x_username=u");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kAuthorizationClientNoPendingRequestError);

    base::Clock::VirtualScope clock;
    // A name is stored beforehand so that its removal can be seen: a code exchanged on its own
    // brings no user name, and the old one must not be linked to the new tokens.
    record->setUsername("someone");
    Client::Error exchangeError;
    client->signInWithAuthorizationCode("c+d&e=f", net::URL::parse("zkw://oauth/done"), &exchangeError);
    EXPECT_FALSE(exchangeError) << exchangeError->description().value_or("");
    EXPECT_EQ(client->authorizationState(), AuthorizationStateAuthorized);
    EXPECT_FALSE(client->hasUsername());
    // A blank code is a caller mistake and throws; the error output is for failures during the
    // sign-in.
    EXPECT_THROW(client->signInWithAuthorizationCode(" ", net::URL::parse("zkw://x"), &exchangeError), TAException);
}

}  // namespace
