#include "RevokeOperation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "net/URLError.h"
#include "ServerTestFixture.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using zktest::TestService;

class RevokeOperationTest : public ServerTest {
protected:
    std::optional<TavrikAuthorizationError> revoke(std::optional<std::string> base = std::nullopt) {
        auto operation = prepare<RevokeOperation>();
        if (base) operation->setAuthorizationServerBaseUrl(net::URL::parse(*base));
        std::optional<TavrikAuthorizationError> outcome;
        int calls = 0;
        operation->setSignOutCompletionBlock([&](std::optional<TavrikAuthorizationError> error) {
            ++calls;
            outcome = std::move(error);
        });
        run(operation);
        EXPECT_EQ(calls, 1);
        return outcome;
    }
    std::vector<std::string> sortedKeys() {
        auto keys = storedKeys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    const std::vector<std::string> clientOnly = {"ClientId", "ClientSecret", "Username"};
};

TEST_F(RevokeOperationTest, RevokesTheRefreshTokenAndForgetsBoth) {
    registerClient();
    holdTokens();
    EXPECT_FALSE(revoke());
    auto request = service.lastRequest(path(AuthorizationServer::kRevokePath));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, "token=RT.held-9XwZm");
    EXPECT_EQ(request->header("Authorization"), HttpTransaction(record).clientBasicAuthorizationHeader());
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
    EXPECT_EQ(server.revokedTokens(), std::vector<std::string>{"RT.held-9XwZm"});
    EXPECT_EQ(sortedKeys(), clientOnly);
    expectLogWithout({"RT.held-9XwZm", "AT.held-6LkPq", "client-secret-Qx7v"});
}

TEST_F(RevokeOperationTest, AccessTokenAloneIsRevokedToo) {
    registerClient();
    record->setAccessToken("AT.alone-3Vb");
    service.reply("POST", path(AuthorizationServer::kRevokePath), TestService::Reply{.status = 204});
    EXPECT_FALSE(revoke());
    EXPECT_EQ(service.lastRequest(path(AuthorizationServer::kRevokePath))->body, "token=AT.alone-3Vb");
    EXPECT_FALSE(record->hasAccessToken());
}

TEST_F(RevokeOperationTest, TheLocalTokensGoWhateverTheOutcome) {
    registerClient();
    holdTokens();
    auto unreachable = revoke("https://127.0.0.1:1/");
    ASSERT_TRUE(unreachable);
    EXPECT_EQ(unreachable->domain(), net::kURLErrorDomain);
    EXPECT_EQ(sortedKeys(), clientOnly);

    holdTokens();
    service.reply("POST", path(AuthorizationServer::kRevokePath), AuthorizationServer::errorReply("invalid_request"));
    auto refused = revoke();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->domain(), AuthorizationServerErrorDomain);
    EXPECT_EQ(refused->code(), 5);
    EXPECT_EQ(sortedKeys(), clientOnly);
}

TEST_F(RevokeOperationTest, NothingToRevokeAsksNothing) {
    registerClient();
    EXPECT_FALSE(revoke());
    EXPECT_FALSE(service.lastRequest(path(AuthorizationServer::kRevokePath)));
}

}  // namespace
