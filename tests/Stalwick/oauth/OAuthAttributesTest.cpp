#include "oauth/OAuthAttributes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Clock.h"
#include "OAuthTestSupport.h"
#include "oauth/CheckAuthorizationResult.h"
#include "Stalwick/utilities/LogCapture.h"

namespace {

using oauthtest::OAuthTest;
using zktest::AuthorizationServer;

// The bearer value on the calling thread and on a thread with no run loop at all: the wait is on the
// client's answer, not on the caller's run loop.
TEST_F(OAuthTest, BearerValueOnAnyThread) {
    signInForTokens();
    auto attributes = OAuthAttributes::attributes();
    attributes->setRealmId("9130357766");
    EXPECT_EQ(attributes->makeAuthorizationHeaderForMethod("GET", "", {}), "Bearer " + server.accessToken());
    EXPECT_EQ(attributes->attributeValues().get("xoauth_realm_id").stringValue(), "9130357766");

    std::optional<std::string> fromWorker;
    std::thread worker([&] {
        fromWorker = OAuthAttributes::attributes()->makeAuthorizationHeaderForMethod("POST", "https://x.example/", {});
    });
    worker.join();
    EXPECT_EQ(fromWorker, "Bearer " + server.accessToken());
}

TEST_F(OAuthTest, NoBearerValueWhenSignedOut) {
    (void)client();  // registered, no tokens
    for (const std::optional<std::string>& realm : {std::optional<std::string>("42"), std::optional<std::string>()}) {
        auto attributes = OAuthAttributes::attributes();
        attributes->setRealmId(realm);
        EXPECT_FALSE(attributes->makeAuthorizationHeaderForMethod("GET", "", {}));
        EXPECT_EQ(attributes->asyncGetAuthorizationResult()->authorizationState(), AuthorizationStateSignedOut);
    }
}

// A check that does not answer within the limit gives no value (the call is then not sent) and says so.
TEST_F(OAuthTest, SlowCheckEndsAtTheLimitWithoutAValue) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    base::Clock::advance(3600 - 10);  // the check must refresh
    service.on("POST", server.path(AuthorizationServer::kTokensPath), [](const zktest::TestService::Request&) {
        zktest::TestService::Reply reply = AuthorizationServer::errorReply("temporarily_unavailable", 503);
        reply.delaySeconds = 6;
        return reply;
    });
    zktest::LogCapture log;
    OAuthAttributes::setAuthorizationWaitLimit(0.2);
    const auto started = std::chrono::steady_clock::now();
    auto value = OAuthAttributes::attributes()->makeAuthorizationHeaderForMethod("GET", "", {});
    const auto waited = std::chrono::steady_clock::now() - started;
    OAuthAttributes::setAuthorizationWaitLimit(OAuthAttributes::kAuthorizationWaitSeconds);
    EXPECT_FALSE(value);
    EXPECT_LT(waited, std::chrono::seconds(4)) << "not the reply's 6 s";
    EXPECT_NE(log.text().find("No answer from the authorization client in time"), std::string::npos);
}

TEST(OAuthAttributesTest, SigningSteps) {
    OAuthAttributes attributes;
    base::Dictionary parameters;
    parameters.set("b", "2");
    parameters.set("a", "x y");
    EXPECT_EQ(attributes.normalizeRequestParameters(parameters), "a=x%20y&b=2");
    EXPECT_EQ(attributes.makeAuthorizationAttribute(), "");

    attributes.setAttribute("oauth_token", "t/1");
    attributes.setAttribute("a", "over");
    EXPECT_EQ(attributes.normalizeRequestParameters(parameters), "a=over&b=2&oauth_token=t%2F1");
    EXPECT_EQ(attributes.makeAuthorizationAttribute(), "oauth_token=\"t%2F1\", a=\"over\"");

    OAuthAttributes signer;
    signer.setConsumerSecret("cs");
    signer.setTokenSecret("ts");
    base::Dictionary one;
    one.set("b", "2");
    EXPECT_EQ(signer.getSignatureForMethod("GET", "https://x.example/a", one), "y7pRv3wfpdFjLtlAfQCfKv+vOLk=");
}

}  // namespace
