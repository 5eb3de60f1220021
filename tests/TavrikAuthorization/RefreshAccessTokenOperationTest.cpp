#include "RefreshAccessTokenOperation.h"

#include <gtest/gtest.h>

#include "ServerTestFixture.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using zktest::TestService;
using Scopes = RequestAccessTokenOperation::Scopes;

class RefreshAccessTokenOperationTest : public ServerTest {
protected:
    std::optional<TavrikAuthorizationError> refresh(Scopes* scopesOut = nullptr) {
        auto operation = prepare<RefreshAccessTokenOperation>();
        operation->setScopes(std::vector<std::string>{"s1"});
        operation->setRealmId("never-sent");
        std::optional<TavrikAuthorizationError> outcome;
        int calls = 0;
        operation->setRefreshAccessTokenCompletionBlock([&](Scopes scopes, std::optional<TavrikAuthorizationError> error) {
            ++calls;
            if (scopesOut) *scopesOut = std::move(scopes);
            outcome = std::move(error);
        });
        run(operation);
        EXPECT_EQ(calls, 1);
        return outcome;
    }
};

TEST_F(RefreshAccessTokenOperationTest, RefreshSendsTheStoredTokenAndStoresTheNewPair) {
    registerClient();
    // A first pair from the server, through a client-credentials grant of the test's own.
    holdTokens("AT.0", "RT.0");
    service.on("POST", path(AuthorizationServer::kTokensPath), [](const TestService::Request& r) {
        if (r.body.find("refresh_token=RT.0") == std::string::npos) return AuthorizationServer::errorReply("invalid_grant");
        return AuthorizationServer::jsonReply(R"({"access_token":"AT.1-Nk2w","token_type":"Bearer","expires_in":900,)"
                                              R"("refresh_token":"RT.1-Lp0q","x_refresh_token_expires_in":86400,"scope":"s1"})");
    });
    Scopes scopes;
    EXPECT_FALSE(refresh(&scopes));
    auto request = service.lastRequest(path(AuthorizationServer::kTokensPath));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, "grant_type=refresh_token&refresh_token=RT.0&scope=s1");
    EXPECT_EQ(request->header("Authorization"), HttpTransaction(record).clientBasicAuthorizationHeader());
    EXPECT_EQ(record->accessToken(), "AT.1-Nk2w");
    EXPECT_EQ(record->refreshToken(), "RT.1-Lp0q");
    EXPECT_EQ(scopes, (Scopes{{"s1"}}));
    expectLogWithout({"AT.1-Nk2w", "RT.1-Lp0q", "RT.0", "client-secret-Qx7v"});
}

TEST_F(RefreshAccessTokenOperationTest, InvalidGrantIsPassedOnAsItIs) {
    registerClient();
    holdTokens("AT.0", "RT.unknown");
    auto error = refresh();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 4);
    EXPECT_EQ(error->description(), "Server error: 'invalid_grant', Description: 'Invalid refresh token'");
    EXPECT_FALSE(record->hasAccessToken());
    EXPECT_FALSE(record->hasRefreshToken());
    EXPECT_EQ(record->clientSecret(), "client-secret-Qx7v");
    EXPECT_EQ(error->description()->find("RT.unknown"), std::string::npos);
}

TEST_F(RefreshAccessTokenOperationTest, WithoutARefreshTokenNothingIsAsked) {
    registerClient();
    auto error = refresh();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), AuthorizationClientErrorDomain);
    EXPECT_EQ(error->code(), 1);
    EXPECT_FALSE(service.lastRequest(path(AuthorizationServer::kTokensPath)));
}

}  // namespace
