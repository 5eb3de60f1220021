#include "ApplicationHttpTransaction.h"

#include <gtest/gtest.h>

#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"

namespace {

std::shared_ptr<const net::HTTPURLResponse> reply(int status, std::optional<std::string> challenge) {
    net::HTTPHeaders headers;
    if (challenge) headers.set("WWW-Authenticate", *challenge);
    return std::make_shared<net::HTTPURLResponse>(*net::URL::parse("https://api.example/v3/company"), status, headers);
}

class ApplicationHttpTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
        record = std::make_shared<SecureData>("auth.example", "app-token", std::nullopt, 0);
        record->setAccessToken("AT.1");
        record->setAccessTokenValidStartDateTime(base::Date(1700000000));
        record->setAccessTokenValidEndDateTime(base::Date(1700003600));
        record->setRefreshToken("RT.1");
    }
    void TearDown() override { security::Keychain::setDefaultStore(nullptr); }

    std::shared_ptr<SecureData> record;
};

TEST_F(ApplicationHttpTransactionTest, RecognisesBearerFailures) {
    for (int status : {400, 401, 403}) EXPECT_TRUE(ApplicationHttpTransaction::isAuthorizationFailureStatusCode(status));
    for (int status : {200, 402, 404, 500}) EXPECT_FALSE(ApplicationHttpTransaction::isAuthorizationFailureStatusCode(status));

    EXPECT_TRUE(ApplicationHttpTransaction::hasAuthorizationFailureResponse(reply(401, R"(Bearer realm="api")")));
    EXPECT_FALSE(ApplicationHttpTransaction::hasAuthorizationFailureResponse(reply(404, R"(Bearer realm="api")")));
    EXPECT_FALSE(ApplicationHttpTransaction::hasAuthorizationFailureResponse(reply(401, "Basic realm=\"api\"")));
    EXPECT_FALSE(ApplicationHttpTransaction::hasAuthorizationFailureResponse(reply(401, "")));
    EXPECT_FALSE(ApplicationHttpTransaction::hasAuthorizationFailureResponse(reply(401, std::nullopt)));
    EXPECT_FALSE(ApplicationHttpTransaction::hasAuthorizationFailureResponse(nullptr));
}

TEST_F(ApplicationHttpTransactionTest, FailureRepliesAndWhatTheyForget) {
    struct Case {
        int status;
        std::optional<std::string> challenge;
        std::string domain;
        std::int64_t code;
        bool clearsAccessToken;
    };
    const std::string server(AuthorizationServerErrorDomain);
    const std::string client(AuthorizationClientErrorDomain);
    const std::vector<Case> cases = {
        {401, R"(Bearer realm="api", error="invalid_token", error_description="expired")", server, 7, true},
        {403, R"(Bearer realm="api", error="insufficient_scope", scope="payroll")", server, 2, true},
        {400, R"(Bearer realm="api", error="invalid_request")", server, 5, false},
        {403, R"(Bearer realm="api", error="invalid_token")", server, 7, false},
        {401, R"(Bearer realm="api", error="insufficient_scope")", server, 2, false},
        {401, R"(Bearer realm="api")", server, -1, false},
        {401, R"(Basic realm="api", Bearer realm="x")", server, 1, false},  // two challenges: a parse error
        {401, R"(Basic realm="api")", client, 1, false},
        {401, std::nullopt, client, 1, false},
        {401, "", client, 1, false},
    };
    for (const auto& c : cases) {
        SetUp();
        ApplicationHttpTransaction transaction(record);
        const auto error = transaction.handleAuthorizationFailureResponse(reply(c.status, c.challenge));
        EXPECT_EQ(error.domain(), c.domain) << c.challenge.value_or("(none)");
        EXPECT_EQ(error.code(), c.code) << c.challenge.value_or("(none)");
        EXPECT_EQ(record->hasAccessToken(), !c.clearsAccessToken) << c.challenge.value_or("(none)");
        EXPECT_EQ(record->accessTokenValidEndDateTime().has_value(), !c.clearsAccessToken);
        EXPECT_EQ(record->refreshToken(), "RT.1");
    }
}

TEST_F(ApplicationHttpTransactionTest, TheErrorHoldsTheChallenge) {
    ApplicationHttpTransaction transaction(record);
    const auto response = reply(401, R"(Bearer realm="api", error="invalid_token", error_description="expired", x_error_reason="revoked")");
    const auto error = transaction.handleAuthorizationFailureResponse(response);
    EXPECT_TRUE(error.userInfo().empty());
    EXPECT_EQ(error.httpUrlResponse(), response);
    ASSERT_TRUE(error.serverErrorResponse());
    EXPECT_EQ(error.serverErrorResponse()->error(), "invalid_token");
    EXPECT_EQ(error.serverErrorResponse()->errorDescription(), "expired");
    EXPECT_EQ(error.serverErrorResponse()->errorReason(), "revoked");
    EXPECT_EQ(error.authorizationServerError(), 7);
    EXPECT_EQ(error.description(), "Server error: 'invalid_token', Description: 'expired', Error reason: 'revoked'");
}

}  // namespace
