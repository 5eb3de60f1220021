#include "net/ZKPAuthorizedRESTOperation.h"

#include <gtest/gtest.h>

#include <atomic>

#include "NetTestSupport.h"
#include "app/ZKPSignOnDelegate.h"
#include "app/ZKPSignOnManagerProtocol.h"

namespace {

using nettest::RecordingRESTDelegate;
using nettest::TestService;

// Signs requests with a new token each time.
class TokenOAuthManager : public OAuthManagerInterface {
public:
    void environmentChanged() override {}
    bool addAuthorizationHeader(ZKPHTTPConnection& connection) override {
        connection.setHeaderParameter("Authorization", "Bearer token-" + std::to_string(++issued));
        bases.push_back(connection.getBaseUrl());
        return true;
    }
    int issued = 0;
    std::vector<std::string> bases;
};

// Remembers who waits for a re-login.
class WaitingSignOnManager : public ZKPSignOnManagerProtocol {
public:
    void setupLoginWithDelegate(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void login(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void loginAfterClearingToken(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void relogin(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override {
        waiting.push_back(delegate);
        if (answerAtOnce) delegate->reloginSuccessful();
    }
    bool answerAtOnce = false;
    void reloginWithPinFailure(const std::shared_ptr<ZKPSignOnDelegate>&) override {}
    void logout() override {}
    std::vector<std::shared_ptr<ZKPSignOnDelegate>> waiting;
};

class ZKPAuthorizedRESTOperationTest : public nettest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        OAuthManagerInterface::setShared(oauth);
        ZKPAppContext::sharedInstance()->setSignOnManager(signOn);
        service.on("GET", "/secure", [this](const TestService::Request&) {
            return ++calls <= rejections ? TestService::Reply::text("expired", 401)
                                       : TestService::Reply::text("<ok/>", 200, "application/xml");
        });
        operation = std::make_shared<ZKPAuthorizedRESTOperation>(service.url("/secure"),
                                                                 base::Dictionary{{"a", base::Value("1")}},
                                                                 base::Value(), net::HTTPHeaders{}, delegate);
    }

    // Starts the operation and waits until it has asked for a re-login.
    void startUntilRelogin() {
        operation->start();
        ASSERT_TRUE(zktest::pumpUntil([&] { return !signOn->waiting.empty(); }));
        ASSERT_EQ(signOn->waiting.size(), 1u);
        EXPECT_EQ(signOn->waiting.front().get(), static_cast<ZKPSignOnDelegate*>(operation.get()));
    }

    int rejections = 1;
    std::atomic<int> calls = 0;
    std::shared_ptr<TokenOAuthManager> oauth = std::make_shared<TokenOAuthManager>();
    std::shared_ptr<WaitingSignOnManager> signOn = std::make_shared<WaitingSignOnManager>();
    std::shared_ptr<RecordingRESTDelegate> delegate = std::make_shared<RecordingRESTDelegate>();
    std::shared_ptr<ZKPAuthorizedRESTOperation> operation;
};

TEST_F(ZKPAuthorizedRESTOperationTest, EachSendCarriesAFreshAuthorizationAndA401WaitsForTheRelogin) {
    startUntilRelogin();
    zktest::pumpPending();
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_TRUE(operation->isExecuting());

    signOn->waiting.front()->reloginSuccessful();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer token-2");
    EXPECT_EQ(oauth->bases, (std::vector<std::string>{service.url("/secure"), service.url("/secure")}));
}

TEST_F(ZKPAuthorizedRESTOperationTest, AReloginAnsweredAtOnceHearsOnlyTheNewReply) {
    signOn->answerAtOnce = true;
    operation->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    zktest::pumpPending();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(delegate->body->toString(), "<ok/>");
    EXPECT_EQ(service.requestCount(), 2u);
}

TEST_F(ZKPAuthorizedRESTOperationTest, AFailedReloginReports401) {
    startUntilRelogin();
    signOn->waiting.front()->loginFailed();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 401"});
    EXPECT_FALSE(delegate->headers);
    EXPECT_TRUE(operation->isFinished());
}

TEST_F(ZKPAuthorizedRESTOperationTest, SignOutOrACancelledReloginReportsCancelled) {
    startUntilRelogin();
    signOn->waiting.front()->loggedOut();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});

    // The sign-on manager cancels the waiting operation when the re-login starts.
    delegate->events.clear();
    signOn->waiting.clear();
    calls = 0;
    operation = std::make_shared<ZKPAuthorizedRESTOperation>(service.url("/secure"), std::nullopt, base::Value(),
                                                             net::HTTPHeaders{}, delegate);
    startUntilRelogin();
    operation->cancel();
    signOn->waiting.front()->loginSuccessful();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});
}

TEST_F(ZKPAuthorizedRESTOperationTest, WithoutASignOnManagerThe401IsFinal) {
    ZKPAppContext::sharedInstance()->setSignOnManager(nullptr);
    operation->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 401"});
    EXPECT_EQ(service.requestCount(), 1u);
}

}  // namespace
