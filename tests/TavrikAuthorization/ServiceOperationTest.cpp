#include "ServiceOperation.h"

#include <gtest/gtest.h>

#include <atomic>

#include "ActivateClientOperation.h"
#include "base/DispatchSemaphore.h"
#include "RefreshAccessTokenOperation.h"
#include "RequestAccessTokenOperation.h"
#include "RevokeOperation.h"
#include "ServerTestFixture.h"
#include "support/RunLoopPump.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using zktest::TestService;

class ServiceOperationTest : public ServerTest {};

TEST_F(ServiceOperationTest, CancelledQueuedOperationsDeliverNothing) {
    registerClient();
    holdTokens();
    std::atomic<int> completions{0};
    auto activate = prepare<ActivateClientOperation>();
    activate->setActivateCompletionBlock([&](auto) { ++completions; });
    auto signIn = prepare<RequestAccessTokenOperation>();
    signIn->setSignInCompletionBlock([&](auto, auto, auto) { ++completions; });
    auto refresh = prepare<RefreshAccessTokenOperation>();
    refresh->setRefreshAccessTokenCompletionBlock([&](auto, auto) { ++completions; });
    auto revoke = prepare<RevokeOperation>();
    revoke->setSignOutCompletionBlock([&](auto) { ++completions; });

    queue->setSuspended(true);
    for (const std::shared_ptr<base::Operation>& op :
         std::vector<std::shared_ptr<base::Operation>>{activate, signIn, refresh, revoke})
        queue->addOperation(op);
    queue->cancelAllOperations();
    queue->setSuspended(false);
    queue->waitUntilAllOperationsAreFinished();

    EXPECT_EQ(completions.load(), 0);
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_TRUE(record->hasRefreshToken());  // the revoke never ran
}

TEST_F(ServiceOperationTest, CancelledDuringTheExchangeStoresNothing) {
    registerClient();
    auto answered = base::DispatchSemaphore::make(0);
    std::atomic<bool> arrived{false};
    service.on("POST", path(AuthorizationServer::kTokensPath), [&](const TestService::Request&) {
        arrived = true;
        (void)answered->wait(zktest::kEventTimeoutSeconds);  // until the test has cancelled
        return AuthorizationServer::jsonReply(R"({"access_token":"AT.late-5Rr","expires_in":60})");
    });
    std::atomic<int> completions{0};
    auto signIn = prepare<RequestAccessTokenOperation>();
    signIn->setUsername("user@example.com");
    signIn->setPassword("pass-W0rd!");
    signIn->setSignInCompletionBlock([&](auto, auto, auto) { ++completions; });
    queue->addOperation(signIn);
    ASSERT_TRUE(zktest::pumpUntil([&] { return arrived.load(); }));
    signIn->cancel();
    answered->signal();
    queue->waitUntilAllOperationsAreFinished();

    EXPECT_EQ(completions.load(), 0);
    EXPECT_FALSE(record->hasAccessToken());
    EXPECT_FALSE(record->username());
}

TEST_F(ServiceOperationTest, NoSecretReachesTheLogOrAnError) {
    // Registration, sign-in, a rejected refresh, a malformed token reply and sign-out.
    std::vector<TavrikAuthorizationError> errors;
    auto keep = [&](const std::optional<TavrikAuthorizationError>& e) {
        if (e) errors.push_back(*e);
    };
    auto activate = prepare<ActivateClientOperation>();
    activate->setActivateCompletionBlock(keep);
    run(activate);
    auto signIn = prepare<RequestAccessTokenOperation>();
    signIn->setUsername("user@example.com");
    signIn->setPassword("pass-W0rd!");
    signIn->setSignInCompletionBlock([&](auto, auto, auto e) { keep(e); });
    run(signIn);
    const std::string access = server.accessToken();
    const std::string refreshToken = server.refreshToken();
    ASSERT_EQ(record->accessToken(), access);

    service.reply("POST", path(AuthorizationServer::kTokensPath),
                  AuthorizationServer::jsonReply(R"({"access_token":"AT.bad-Jt4","token_type":"mac","expires_in":60,)"
                                                 R"("refresh_token":"RT.bad-Jt4"})"));
    auto refresh = prepare<RefreshAccessTokenOperation>();
    refresh->setRefreshAccessTokenCompletionBlock([&](auto, auto e) { keep(e); });
    run(refresh);

    service.reply("POST", path(AuthorizationServer::kClientsPath),
                  AuthorizationServer::jsonReply(R"({"client_secret":"S3cr3t-Xy"})"));
    auto again = prepare<ActivateClientOperation>();
    again->setActivateCompletionBlock(keep);
    run(again);

    TestService::Reply cookie = AuthorizationServer::errorReply("invalid_request");
    cookie.headers = {{"Set-Cookie", "sid=Ck-77Qp; Secure"}};
    service.reply("POST", path(AuthorizationServer::kRevokePath), cookie);
    auto revoke = prepare<RevokeOperation>();
    revoke->setSignOutCompletionBlock(keep);
    run(revoke);

    ASSERT_EQ(errors.size(), 3u);
    const std::vector<std::string> secrets = {access, refreshToken, "AT.bad-Jt4", "RT.bad-Jt4", "S3cr3t-Xy",
                                              "client-secret-Qx7v", "pass-W0rd", "Ck-77Qp"};
    expectLogWithout(secrets);
    for (const auto& error : errors) {
        const std::string text = error.description().value_or("") + base::Value(error.userInfo()).description();
        for (const auto& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    }
}

}  // namespace
