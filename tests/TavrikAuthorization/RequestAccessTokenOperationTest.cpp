#include "RequestAccessTokenOperation.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "net/URLError.h"
#include "ServerTestFixture.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using Scopes = RequestAccessTokenOperation::Scopes;

struct SignIn {
    int calls = 0;
    std::optional<std::string> username;
    Scopes scopes;
    std::optional<TavrikAuthorizationError> error;
};

class RequestAccessTokenOperationTest : public ServerTest {
protected:
    std::shared_ptr<RequestAccessTokenOperation> signIn(SignIn& out, std::optional<std::string> username,
                                                        std::optional<std::string> password) {
        auto operation = prepare<RequestAccessTokenOperation>();
        operation->setUsername(std::move(username));
        operation->setPassword(std::move(password));
        operation->setScopes(std::vector<std::string>{"com.zelkara.accounting", "openid"});
        operation->setRealmId("4620816365");
        operation->setSignInCompletionBlock(
            [&out](std::optional<std::string> user, Scopes scopes, std::optional<TavrikAuthorizationError> error) {
                ++out.calls;
                out.username = std::move(user);
                out.scopes = std::move(scopes);
                out.error = std::move(error);
            });
        return operation;
    }
};

TEST_F(RequestAccessTokenOperationTest, PasswordSignInStoresEveryField) {
    registerClient();
    base::Clock::VirtualScope clock;
    SignIn result;
    run(signIn(result, "user@example.com", "pass-W0rd!"));
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error) << result.error->description().value_or("");
    EXPECT_EQ(result.username, "user@example.com");
    EXPECT_EQ(result.scopes, (Scopes{{"com.zelkara.accounting", "openid"}}));

    auto request = service.lastRequest(path(AuthorizationServer::kTokensPath));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Authorization"), "Basic Y2xpZW50LWlkLTE6Y2xpZW50LXNlY3JldC1ReDd2");
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
    EXPECT_EQ(request->body,
              "grant_type=password&username=user%40example.com&password=pass-W0rd%21"
              "&scope=com.zelkara.accounting%20openid&x_realm_id=4620816365");

    const base::Date now = base::Clock::now();
    EXPECT_EQ(record->accessToken(), server.accessToken());
    EXPECT_EQ(record->refreshToken(), server.refreshToken());
    EXPECT_EQ(record->accessTokenValidStartDateTime(), now);
    EXPECT_EQ(record->accessTokenValidEndDateTime(), now.addingTimeInterval(3600));
    EXPECT_EQ(record->refreshTokenValidEndDateTime(), now.addingTimeInterval(8640000));
    EXPECT_EQ(record->username(), "user@example.com");
    expectLogWithout({server.accessToken(), server.refreshToken(), "pass-W0rd", "client-secret-Qx7v"});
}

TEST_F(RequestAccessTokenOperationTest, ClientCredentialsLeaveNoUserName) {
    registerClient();
    record->setUsername("earlier@example.com");
    SignIn result;
    run(signIn(result, std::nullopt, "unused"));
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.username);
    EXPECT_FALSE(record->username());
    EXPECT_EQ(record->accessToken(), server.accessToken());
    EXPECT_TRUE(service.lastRequest(path(AuthorizationServer::kTokensPath))->body.starts_with("grant_type=client_credentials&scope="));
}

TEST_F(RequestAccessTokenOperationTest, RejectedSignInsBecomeTheTextsOfTheSignInScreen) {
    registerClient();
    holdTokens();
    SignIn wrong;
    run(signIn(wrong, "user@example.com", "not-the-pass-8Yt"));
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->domain(), AuthorizationServerErrorDomain);
    EXPECT_EQ(wrong.error->code(), 4);
    EXPECT_EQ(wrong.error->description(), "Your User ID or password was entered incorrectly. Please try again.");
    EXPECT_EQ(wrong.username, "user@example.com");
    EXPECT_EQ(wrong.scopes, (Scopes{{"com.zelkara.accounting", "openid"}}));  // the requested ones
    // invalid_grant: the tokens go, the client stays.
    EXPECT_FALSE(record->hasAccessToken());
    EXPECT_FALSE(record->hasRefreshToken());
    EXPECT_EQ(record->clientId(), "client-id-1");
    EXPECT_EQ(record->username(), "user@example.com");

    service.reply("POST", path(AuthorizationServer::kTokensPath),
                  AuthorizationServer::errorReply("invalid_grant", 400,
                                                  {{"x_error_reason", "account_lockout"}, {"x_error_reason_detail", "7320"}}));
    SignIn locked;
    run(signIn(locked, "user@example.com", "pass-W0rd!"));
    ASSERT_TRUE(locked.error);
    EXPECT_EQ(locked.error->description(),
              "This account has been temporarily locked out. Please try again in 2 hours and 2 minutes.");
    expectLogWithout({"not-the-pass-8Yt", "pass-W0rd"});
}

TEST_F(RequestAccessTokenOperationTest, UnknownClientEmptiesTheRecord) {
    record->setClientId("client-id-1");
    record->setClientSecret("wrong-secret");
    holdTokens();
    SignIn result;
    run(signIn(result, "user@example.com", "pass-W0rd!"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), 3);
    EXPECT_TRUE(storedKeys().empty());
}

TEST_F(RequestAccessTokenOperationTest, TransportErrorBringsNoUserNameNorScopes) {
    registerClient();
    SignIn result;
    auto operation = signIn(result, "user@example.com", "pass-W0rd!");
    operation->setAuthorizationServerBaseUrl(net::URL::parse("https://127.0.0.1:1/"));
    run(operation);
    EXPECT_EQ(result.calls, 1);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain(), net::kURLErrorDomain);
    EXPECT_FALSE(result.username);
    EXPECT_FALSE(result.scopes);
}

}  // namespace
