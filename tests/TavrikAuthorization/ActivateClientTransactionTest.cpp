/*
 * Runs client registration and token refresh against a test service and checks the requests that
 * arrive, the errors handed back and what the record holds afterwards. Registration is a POST to
 * the clients path; a refresh may add a PUT to the same path carrying the client context. Whether
 * it does depends on the context file left by earlier steps, so the order of refreshes within a
 * test matters. The helpers wrap one complete operation each, so a test reads as a sequence of
 * calls and counts.
 */
#include "ActivateClientTransaction.h"

#include <gtest/gtest.h>

#include "ActivateClientOperation.h"
#include "AuthorizationClientContext.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "HttpUtility.h"
#include "RefreshAccessTokenOperation.h"
#include "ServerTestFixture.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using zktest::TestService;

class ActivateClientTransactionTest : public ServerTest {
protected:
    // An empty result means success. The block writes to locals by reference, so it has to be
    // called before run returns; the count checks that it was called exactly once.
    std::optional<TavrikAuthorizationError> activate() {
        auto operation = prepare<ActivateClientOperation>();
        std::optional<TavrikAuthorizationError> outcome;
        int calls = 0;
        operation->setActivateCompletionBlock([&](std::optional<TavrikAuthorizationError> error) {
            outcome = std::move(error);
            ++calls;
        });
        run(operation);
        EXPECT_EQ(calls, 1);
        return outcome;
    }
    // Runs a refresh and answers how many context updates reached the server.
    std::size_t updatesDuringRefresh(bool always = false) {
        // Taking the difference leaves out updates sent earlier in the same test.
        const std::size_t before = putCount();
        auto operation = prepare<RefreshAccessTokenOperation>();
        operation->setAlwaysSendClientContext(always);
        bool refreshed = false;
        operation->setRefreshAccessTokenCompletionBlock(
            [&](RequestAccessTokenOperation::Scopes, std::optional<TavrikAuthorizationError> error) {
                refreshed = !error;
            });
        run(operation);
        // The refresh has to succeed whatever becomes of the context update, so it is checked in
        // every call.
        EXPECT_TRUE(refreshed);
        return putCount() - before;
    }
    std::size_t putCount() const {
        std::size_t n = 0;
        // The comparison adds 1 for a PUT and 0 for anything else.
        for (const auto& r : service.requests()) n += r.method == "PUT";
        return n;
    }
    void signedIn() {
        // A refresh needs both a registered client and a refresh token in the record. The fixed
        // token reply then lets any number of refreshes succeed.
        registerClient();
        record->setRefreshToken("RT.0");
        service.on("POST", path(AuthorizationServer::kTokensPath), [this](const TestService::Request&) {
            return AuthorizationServer::jsonReply(R"({"access_token":"AT.n","expires_in":60})");
        });
    }
};

TEST_F(ActivateClientTransactionTest, RegistrationRequestAndStoredClient) {
    EXPECT_FALSE(activate());
    const auto request = service.lastRequest(path(AuthorizationServer::kClientsPath));
    ASSERT_TRUE(request);
    // The expected text is computed here because it depends on the system the test runs on.
    const std::string context = AuthorizationClientContext().description();
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
    // There are no client credentials yet at registration; the later context update does send
    // them.
    EXPECT_FALSE(request->header("Authorization"));
    // The context is escaped as a form value, so separators inside it cannot split the body.
    EXPECT_EQ(request->body, "x_app_token=app-token&x_client_context=" + HttpUtility::escapeDataString(context));
    EXPECT_EQ(server.clientContext(), context);
    EXPECT_EQ(record->clientId(), "client-id-1");
    EXPECT_EQ(record->clientSecret(), "client-secret-Qx7v");
    EXPECT_TRUE(base::Files::exists(base::Paths::applicationSupport() + "/Zelkara/AuthorizationClientContext.plist"));
    expectLogWithout({"client-secret-Qx7v"});
}

TEST_F(ActivateClientTransactionTest, RegistrationReplies) {
    struct Case {
        TestService::Reply reply;
        std::string domain;
        std::int64_t code;
        std::optional<std::string> missing;
    };
    const std::string client(AuthorizationClientErrorDomain);
    // An empty value counts as missing just like an absent one, but a value of the wrong type, the
    // number 7, is reported in another domain and without a missing name. A complete body with
    // status 201 is still an error.
    const std::vector<Case> cases = {
        {AuthorizationServer::jsonReply(R"({"client_id":"id-2","client_secret":""})"), client, 3, "client_secret"},
        {AuthorizationServer::jsonReply(R"({"client_secret":"S3cr3t-Value"})"), client, 3, "client_id"},
        {AuthorizationServer::jsonReply(R"({"client_id":"","client_secret":"S3cr3t-Value"})"), client, 3, "client_id"},
        {AuthorizationServer::jsonReply(R"({"client_id":7,"client_secret":"S3cr3t-Value"})"),
         std::string(NetworkCommunicationErrorDomain), 6, std::nullopt},
        {AuthorizationServer::jsonReply(R"({"client_id":"id-2","client_secret":"S3cr3t-Value"})", 201),
         std::string(AuthorizationServerErrorDomain), -1, std::nullopt},
        {TestService::Reply::text("{}", 200, "text/plain"), std::string(NetworkCommunicationErrorDomain), 3, std::nullopt},
    };
    for (const auto& c : cases) {
        service.reply("POST", path(AuthorizationServer::kClientsPath), c.reply);
        auto error = activate();
        ASSERT_TRUE(error) << c.reply.body;
        EXPECT_EQ(error->domain(), c.domain) << c.reply.body;
        EXPECT_EQ(error->code(), c.code) << c.reply.body;
        // Half a pair is not kept: the first reply has a valid id, and the record must stay
        // without one.
        EXPECT_FALSE(record->hasClientId()) << c.reply.body;
        if (c.missing) {
            EXPECT_EQ(error->userInfo().get("MissingResponseValue"), base::Value(*c.missing));
            // The error keeps the response text for diagnosis, but the secret has to be taken out
            // of it first.
            const std::string text = error->userInfo().get("response_text").stringValue();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("S3cr3t-Value"), std::string::npos) << text;
        }
    }
    expectLogWithout({"S3cr3t-Value"});
}

TEST_F(ActivateClientTransactionTest, InvalidClientEmptiesTheRecordAndAnUnansweredChallengeIsCodeZero) {
    // The record is filled first, otherwise finding it empty after the error would prove nothing.
    registerClient();
    holdTokens();
    service.reply("POST", path(AuthorizationServer::kClientsPath), AuthorizationServer::errorReply("invalid_client", 401));
    auto error = activate();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 3);
    EXPECT_TRUE(storedKeys().empty());

    TestService::Reply challenge = AuthorizationServer::errorReply("invalid_client", 401);
    // The error body and status are the same as before; the challenge header alone changes the
    // outcome from code 3 to code 0.
    challenge.headers = {{"WWW-Authenticate", "Basic realm=\"clients\""}};
    service.reply("POST", path(AuthorizationServer::kClientsPath), challenge);
    error = activate();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), AuthorizationServerErrorDomain);
    EXPECT_EQ(error->code(), 0);
}

TEST_F(ActivateClientTransactionTest, ContextUpdateIsSentWhenTheContextChanged) {
    signedIn();
    EXPECT_EQ(updatesDuringRefresh(), 1u);  // no file yet
    const auto update = service.lastRequest(path(AuthorizationServer::kClientsPath));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->method, "PUT");
    EXPECT_EQ(update->header("Authorization"), HttpTransaction(record).clientBasicAuthorizationHeader());
    EXPECT_EQ(update->header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
    EXPECT_EQ(update->body, "x_client_context=" + HttpUtility::escapeDataString(AuthorizationClientContext().description()));

    // The first refresh stored the context it sent, so an unchanged one causes no further update.
    EXPECT_EQ(updatesDuringRefresh(), 0u);
    // The user name is part of the context, so changing it makes the stored copy differ.
    system->user = "Grace Hopper";
    EXPECT_EQ(updatesDuringRefresh(), 1u);
    EXPECT_EQ(server.clientContext(), AuthorizationClientContext().description());
    // With the flag set the update goes out each time, even though the context matches the stored
    // one.
    EXPECT_EQ(updatesDuringRefresh(true), 1u);
    EXPECT_EQ(updatesDuringRefresh(true), 1u);
}

TEST_F(ActivateClientTransactionTest, AFailedUpdateIsOnlyLogged) {
    signedIn();
    // Status 200 is not enough: an empty body makes the update fail.
    service.reply("PUT", path(AuthorizationServer::kClientsPath), TestService::Reply::text("", 200));
    EXPECT_EQ(updatesDuringRefresh(), 1u);
    EXPECT_NE(logText().find("ERROR\tError updating client context. Details: '"), std::string::npos) << logText();
    // The token from the refresh is stored even though the update failed.
    EXPECT_EQ(record->accessToken(), "AT.n");
    // Not sent again while the context stays as it is.
    EXPECT_EQ(updatesDuringRefresh(), 0u);
}

TEST_F(ActivateClientTransactionTest, WithoutAFolderRegistrationSendsTheContextAndRefreshSendsNoUpdate) {
    ASSERT_TRUE(base::Files::createDirectory(base::Paths::home() + "/.local"));
    // A plain file named share stands where a folder is needed, so nothing can be created beneath
    // it and the context cannot be stored.
    ASSERT_TRUE(base::Files::writeAtomically(base::Paths::home() + "/.local/share", base::Data::fromString("x")));
    EXPECT_FALSE(activate());
    EXPECT_EQ(server.clientContext(), AuthorizationClientContext().description());
    signedIn();
    EXPECT_EQ(updatesDuringRefresh(), 0u);
    // Even the flag that forces sending has no effect here; the failure is logged and the refresh
    // itself still succeeds.
    EXPECT_EQ(updatesDuringRefresh(true), 0u);
    EXPECT_NE(logText().find("ERROR\tError retrieving client context. Detail: '"), std::string::npos) << logText();
}

}  // namespace
