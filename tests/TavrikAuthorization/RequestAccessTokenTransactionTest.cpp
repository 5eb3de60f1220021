#include "RequestAccessTokenTransaction.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "RefreshAccessTokenTransaction.h"
#include "RevokeTransaction.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"

namespace {

using Scopes = std::optional<std::vector<std::string>>;

class RequestAccessTokenTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
        record = std::make_shared<SecureData>("auth.example", "app-token", std::nullopt, 0);
        record->setClientId("id");
        record->setClientSecret("secret");
    }
    void TearDown() override { security::Keychain::setDefaultStore(nullptr); }

    struct Request {
        std::string url;
        std::string verb;
        net::HTTPHeaders headers;
        std::string body;
    };
    static Request build(HttpTransaction& transaction, std::string_view base = "https://auth.example/api") {
        Request r;
        std::optional<net::URL> url;
        r.body = transaction.generateRequest(*net::URL::parse(base), url, r.headers, r.verb).toString();
        r.url = url ? url->absoluteString() : "";
        return r;
    }
    std::optional<TavrikAuthorizationError> reply(RequestAccessTokenTransaction& transaction, const std::string& json,
                                                  int status = 200) {
        auto response = std::make_shared<net::HTTPURLResponse>(
            *net::URL::parse("https://auth.example/oauth2/v1/tokens/bearer"), status,
            net::HTTPHeaders{{"Content-Type", "application/json"}});
        return transaction.handleResponse(response, base::Data::fromString(json));
    }

    std::shared_ptr<SecureData> record;
};

TEST_F(RequestAccessTokenTransactionTest, TokenRequestBodies) {
    struct Case {
        std::optional<std::string> username, password;
        Scopes scopes;
        std::optional<std::string> realm, ns;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"user@example.com", "p&ss w", std::vector<std::string>{"a", "b"}, "123", "",
         "grant_type=password&username=user%40example.com&password=p%26ss%20w&scope=a%20b&x_realm_id=123"},
        {std::nullopt, "ignored", std::nullopt, std::nullopt, std::nullopt, "grant_type=client_credentials"},
        {std::nullopt, std::nullopt, std::vector<std::string>{}, "", "ns 1",
         "grant_type=client_credentials&scope=&x_namespace_id=ns%201"},
        {std::nullopt, std::nullopt, std::vector<std::string>{" a", "b\n"}, std::nullopt, std::nullopt,
         "grant_type=client_credentials&scope=a%20b"},
    };
    for (const auto& c : cases) {
        RequestAccessTokenTransaction transaction(record);
        transaction.setUsername(c.username);
        transaction.setPassword(c.password);
        transaction.setScopes(c.scopes);
        transaction.setRealmId(c.realm);
        transaction.setNamespaceId(c.ns);
        const Request r = build(transaction);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.url, "https://auth.example/oauth2/v1/tokens/bearer");
        EXPECT_EQ(r.verb, "POST");
        EXPECT_EQ(r.headers, (net::HTTPHeaders{{"Authorization", "Basic aWQ6c2VjcmV0"},
                                               {"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"}}));
    }
}

TEST_F(RequestAccessTokenTransactionTest, RefreshAndRevokeBodies) {
    record->setAccessToken("AT/1");
    record->setRefreshToken("RT+1");
    RefreshAccessTokenTransaction refresh(record);
    refresh.setScopes(std::vector<std::string>{"a"});
    refresh.setRealmId("123");
    refresh.setNamespaceId("9");
    EXPECT_EQ(build(refresh).body, "grant_type=refresh_token&refresh_token=RT%2B1&scope=a");

    RevokeTransaction revoke(record);
    const Request r = build(revoke, "https://auth.example/");
    EXPECT_EQ(r.url, "https://auth.example/oauth2/v1/tokens/revoke");
    EXPECT_EQ(r.body, "token=RT%2B1");  // the refresh token, though the access token is still there
    EXPECT_EQ(r.headers.value("Authorization"), "Basic aWQ6c2VjcmV0");
    record->deleteRefreshToken();
    EXPECT_EQ(build(revoke).body, "token=AT%2F1");
}

TEST_F(RequestAccessTokenTransactionTest, ReplyValidation) {
    struct Case {
        std::string json;
        std::optional<std::string> missing;
    };
    const std::vector<Case> cases = {
        {R"({"access_token":"AT.v","token_type":"mac","expires_in":60})", "bearer"},
        {R"({"access_token":"AT.v","token_type":"Bearer","expires_in":60})", std::nullopt},
        {R"({"access_token":"AT.v","expires_in":60})", std::nullopt},
        {R"({"token_type":"bearer","expires_in":60})", "access_token"},
        {R"({"access_token":"","expires_in":60})", "access_token"},
        {R"({"access_token":"AT.v","expires_in":"3600"})", std::nullopt},
        {R"({"access_token":"AT.v","expires_in":0})", "expires_in"},
        {R"({"access_token":"AT.v","expires_in":-5})", "expires_in"},
        {R"({"access_token":"AT.v"})", "expires_in"},
        {R"({"access_token":"AT.v","expires_in":60,"refresh_token":""})", "refresh_token"},
        {R"({"access_token":"AT.v","expires_in":60,"refresh_token":"RT.v"})", "x_refresh_token_expires_in"},
        {R"({"access_token":"AT.v","expires_in":60,"refresh_token":"RT.v","x_refresh_token_expires_in":"0"})",
         "x_refresh_token_expires_in"},
    };
    for (const auto& c : cases) {
        record->deleteAccessToken();
        RequestAccessTokenTransaction transaction(record);
        transaction.setAccessTokenExpirationOverride(60);  // applies only after validation
        auto error = reply(transaction, c.json);
        ASSERT_EQ(error.has_value(), c.missing.has_value()) << c.json;
        if (!error) continue;
        EXPECT_EQ(error->domain(), AuthorizationClientErrorDomain);
        EXPECT_EQ(error->code(), 3);
        EXPECT_EQ(error->userInfo().get("MissingResponseValue"), base::Value(*c.missing));
        const std::string data = error->userInfo().get("ResponseData").description();
        EXPECT_GT(error->userInfo().get("ResponseData").count(), 0u) << data;
        EXPECT_EQ(data.find("AT.v"), std::string::npos) << data;
        EXPECT_EQ(data.find("RT.v"), std::string::npos) << data;
        EXPECT_FALSE(record->hasAccessToken()) << c.json;
    }
    for (const char* wrongKind : {R"({"access_token":7,"expires_in":60})", R"({"access_token":"AT","expires_in":true})",
                                  R"({"access_token":"AT","expires_in":60,"scope":["a"]})"}) {
        RequestAccessTokenTransaction transaction(record);
        auto error = reply(transaction, wrongKind);
        ASSERT_TRUE(error) << wrongKind;
        EXPECT_EQ(error->domain(), NetworkCommunicationErrorDomain);
        EXPECT_EQ(error->code(), 6);
    }
}

TEST_F(RequestAccessTokenTransactionTest, ReplyIsStoredWithItsLifetimes) {
    base::Clock::VirtualScope clock;
    const base::Date now = base::Clock::now();
    RequestAccessTokenTransaction transaction(record);
    transaction.setScopes(std::vector<std::string>{"asked"});
    EXPECT_FALSE(reply(transaction, R"({"access_token":"AT.1","token_type":"bearer","expires_in":"3600",
        "refresh_token":"RT.1","x_refresh_token_expires_in":86400,"scope":"a b"})"));
    EXPECT_EQ(record->accessToken(), "AT.1");
    EXPECT_EQ(record->accessTokenValidStartDateTime(), now);
    EXPECT_EQ(record->accessTokenValidEndDateTime(), now.addingTimeInterval(3600));
    EXPECT_EQ(record->refreshToken(), "RT.1");
    EXPECT_EQ(record->refreshTokenValidStartDateTime(), now);
    EXPECT_EQ(record->refreshTokenValidEndDateTime(), now.addingTimeInterval(86400));
    EXPECT_EQ(transaction.scopes(), (Scopes{{"a", "b"}}));

    // A refresh reply without a refresh token keeps the stored one; overrides replace the lifetimes.
    base::Clock::advance(100);
    RefreshAccessTokenTransaction refresh(record);
    refresh.setAccessTokenExpirationOverride(60);
    refresh.setRefreshTokenExpirationOverride(120);
    EXPECT_FALSE(reply(refresh, R"({"access_token":"AT.2","expires_in":3600})"));
    EXPECT_EQ(record->accessToken(), "AT.2");
    EXPECT_EQ(record->accessTokenValidEndDateTime(), now.addingTimeInterval(160));
    EXPECT_EQ(record->refreshToken(), "RT.1");
    EXPECT_EQ(record->refreshTokenValidEndDateTime(), now.addingTimeInterval(86400));
    EXPECT_EQ(refresh.scopes(), Scopes(std::vector<std::string>{}));

    EXPECT_FALSE(reply(refresh, R"({"access_token":"AT.3","expires_in":3600,"refresh_token":"RT.3",
        "x_refresh_token_expires_in":86400})"));
    EXPECT_EQ(record->refreshTokenValidEndDateTime(), now.addingTimeInterval(100 + 120));
}

TEST_F(RequestAccessTokenTransactionTest, RevokeReplies) {
    RevokeTransaction revoke(record);
    auto answer = [&](int status, std::string type, std::string body) {
        auto response = std::make_shared<net::HTTPURLResponse>(*net::URL::parse("https://auth.example/r"), status,
                                                               net::HTTPHeaders{{"Content-Type", type}});
        return revoke.handleResponse(response, base::Data::fromString(body));
    };
    EXPECT_FALSE(answer(204, "text/plain", ""));
    EXPECT_FALSE(answer(200, "text/html", "<html/>"));
    auto error = answer(400, "application/json", R"({"error":"invalid_request"})");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), AuthorizationServerErrorDomain);
    EXPECT_EQ(error->code(), 5);
}

}  // namespace
