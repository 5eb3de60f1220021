/*
 * Calls a pass-through endpoint against a local test service and checks which host is chosen, what
 * is sent and how a status becomes a result or an error. The bundle supplies a production and a
 * pre-production base URL on the same service, told apart by path. The call takes its connection
 * from the current sign-in state, which the fixture replaces by one that keeps the connection for
 * inspection. The call blocks, so it runs on a thread of its own while the main run loop is
 * pumped.
 */
#include "utilities/ZKPV2PassThrough.h"

#include <gtest/gtest.h>

#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "app/ZKPAppContext.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "net/TrustSettings.h"
#include "net/ZKPHTTPConnection.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthState.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "utilities/ZKPUtilities.h"

namespace {

using zktest::TestService;

// The legacy sign-in step: hands out a call to the URL it is asked for and keeps it.
class ConnectionState : public OAuthState {
public:
    std::string className() const override { return "ZKPV2PassThroughTestState"; }
    std::shared_ptr<ZKPHTTPConnection> getDirectOauthCallConnection(
        const std::string& endpoint, const std::shared_ptr<OAuthAttributes>&) override {
        // The attributes are dropped and the base class makes the real connection; keeping it lets
        // a test read its request after the call, or see that none was made.
        made = OAuthState::getDirectOauthCallConnection(endpoint, nullptr);
        return made;
    }
    std::shared_ptr<ZKPHTTPConnection> made;
};

class ZKPV2PassThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test service has its own certificate authority, which must be accepted before the
        // first call.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // Both singletons are dropped before the realm and the state are set: a cleanup of the
        // OAuth manager afterwards would throw away the context that holds the state.
        ZKPAppConfig::cleanup();
        OAuthManager::cleanup();
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId("123");
        ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
        OAuthManager::sharedInstance()->context()->setState(state);
    }
    void TearDown() override {
        // Work still queued for the main thread runs first, while the objects it may use still
        // exist.
        zktest::pumpPending();
        // The host choice is persistent data, so it is overwritten with an empty value; otherwise
        // the next test would start with the last row's host.
        ZKPUtilities::addPersistentDataWithKey(KEY_hostUrl, base::Value());
        OAuthManager::cleanup();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }
    // Calls on a thread of its own while the main run loop turns.
    std::expected<base::Data, base::Error> call(std::string endpoint) {
        std::atomic<bool> done{false};
        std::optional<std::expected<base::Data, base::Error>> result;
        (void)base::Thread::detach("pass-through", [&] {
            // The lambda refers to locals of call(), which therefore has to wait for the thread.
            // The result is stored before done is set, so once the main thread sees true it can
            // read the result without a lock.
            result = ZKPV2PassThrough::callZKWV2PassthroughWithEndpoint(endpoint);
            done = true;
        });  // waited for below
        EXPECT_TRUE(zktest::pumpUntil([&] { return done.load(); }));
        return *result;
    }

    TestService service;
    // Built from the URLs of service, which must therefore be declared above it.
    zktest::TestBundle bundle{base::Dictionary{{"ZKPV2PassThroughURL", base::Value(service.url("/prod/"))},
                                               {"ZKPV2TestPassThroughURL", base::Value(service.url("/preprod/"))}}};
    std::shared_ptr<ConnectionState> state = std::make_shared<ConnectionState>();
};

TEST_F(ZKPV2PassThroughTest, ProductionUnlessThePreProductionHostIsSet) {
    service.reply("GET", "/prod/v2/company/123", TestService::Reply::text("prod body", 200, "application/json"));
    service.reply("GET", "/preprod/v2/company/123", TestService::Reply::text("preprod body", 200, "application/json"));
    struct Case {
        std::optional<std::string> host;
        const char* body;
    } cases[] = {
        {std::nullopt, "prod body"},
        {ZKPAppConfig::sharedInstance()->localizedURLForKey(PROD_HOST_URL), "prod body"},
        {"https://elsewhere.example/", "prod body"},
        {ZKPAppConfig::sharedInstance()->localizedURLForKey(QAINT_HOST_URL), "preprod body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.value_or("none"));
        // Each row overwrites the choice of the row before; an empty value stands for no choice.
        ZKPUtilities::addPersistentDataWithKey(KEY_hostUrl, c.host ? base::Value(*c.host) : base::Value());
        auto body = call("v2/company/");
        ASSERT_TRUE(body) << body.error().localizedDescription();
        EXPECT_EQ(body->toString(), c.body);
    }
    // The realm id is appended to the endpoint, "v2/company/" giving "v2/company/123", and is sent
    // in a header as well.
    auto sent = service.lastRequest("/preprod/v2/company/123");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    EXPECT_EQ(sent->header("Tavrik-RealmId"), "123");
    ASSERT_TRUE(state->made && state->made->urlRequest());
    EXPECT_EQ(state->made->urlRequest()->timeoutInterval(), 240);
}

TEST_F(ZKPV2PassThroughTest, AStatusOutside2xxFailsWithTheStatus) {
    struct Case {
        int status;
        bool ok;
    } cases[] = {{200, true}, {299, true}, {500, false}, {404, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        service.reply("GET", "/prod/v2/x/123", TestService::Reply::text("answer", c.status, "text/plain"));
        auto body = call("v2/x/");
        // The request is looked up for the failing rows too, so an error there is known to come
        // from the reply and not from a call that was never sent.
        auto sent = service.lastRequest("/prod/v2/x/123");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->header("Tavrik-RealmId"), "123");
        ASSERT_EQ(body.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(body->toString(), "answer");
        } else {
            // The status itself is the error code, so a caller can tell 404 from 500 under this
            // domain.
            EXPECT_EQ(body.error().domain(), kZKPV2PassThroughErrorDomain);
            EXPECT_EQ(body.error().code(), c.status);
        }
    }
}

TEST_F(ZKPV2PassThroughTest, NoCompanyFailsWithoutACall) {
    ZKPAppContext::sharedInstance()->setCurrentRealm(nullptr);
    EXPECT_FALSE(call("v2/x/"));
    // The state was never asked for a connection, so the missing realm is noticed before any
    // network work begins.
    EXPECT_FALSE(state->made);
}

}  // namespace
