/*
 * Runs the periodic reauthorization helper against a fake sign-in service under a virtual clock,
 * so fifteen-minute intervals pass without waiting. The fixture signs the app context in, marks
 * the network reachable and points the server URL at the service; a recording delegate notes what
 * the helper hands back. A test advances the clock to fire the timer, then pumps until the flow
 * ends, because the reply arrives after the call has started. The request count, the delegate's
 * record and the restarted timer then show the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OAuthTestSupport.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/ZKPPeriodicAuthorizationHelper.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "ui/Application.h"
#include "utilities/ZKPForegroundAppTimer.h"

namespace {

using oauthtest::OAuthTest;
using zktest::LegacySignInService;

class RecordingDelegate : public ZKPPeriodicAuthorizationDelegate {
public:
    // Records one entry per call: the authorization's id, "?" when it has no id, or "none" for a
    // null pointer. An unexpected callback therefore shows in the vector's size and its kind in
    // the text.
    void oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) override {
        received.push_back(authorization ? authorization->authId().value_or("?") : "none");
    }
    std::vector<std::string> received;
};

class ZKPPeriodicAuthorizationHelperTest : public OAuthTest {
protected:
    // The order matters: the shared objects are cleaned up before the server URL and login status
    // are set, so those values land on the instances the test will use. The reachability backend
    // is put in place before the helper is made.
    void SetUp() override {
        OAuthTest::SetUp();
        ui::Application::reset();
        ui::Application::shared().activate();
        reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        sys::Reachability::setBackend(reachability);
        ZKPAppContext::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        service.install(legacy);
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        ZKPAppContext::sharedInstance()->setLoginStatus(1);
    }
    // Pending work is pumped first, while the service, client and context it may use still exist.
    void TearDown() override {
        zktest::pumpPending();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        OAuthTest::TearDown();
        ZKPAppContext::cleanup();
        sys::Reachability::setBackend(nullptr);
        ui::Application::reset();
    }
    // Compares the request path alone, so authorize calls count with or without a query.
    std::size_t authorizeCalls() const {
        std::size_t count = 0;
        for (const auto& request : service.requests())
            count += request.path == LegacySignInService::path(LegacySignInService::kAuthorize);
        return count;
    }

    LegacySignInService legacy;
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ZKPPeriodicAuthorizationHelperTest, ReauthorizesEveryFifteenMinutesOfForegroundTime) {
    base::Clock::VirtualScope clock;
    signInForTokens();
    auto helper = ZKPPeriodicAuthorizationHelper::make(ZKPPeriodicAuthorizationHelper::kDefaultInterval, delegate);
    // One second short of the 900-second interval nothing has started; the next single second
    // reaches 900 and starts the flow. This pins the boundary from both sides.
    base::Clock::advance(899);
    EXPECT_FALSE(helper->inReauthorizationFlow());
    base::Clock::advance(1);
    EXPECT_TRUE(helper->inReauthorizationFlow());
    EXPECT_FALSE(helper->reauthorizationTimer().timer());  // stopped while the call runs
    ASSERT_TRUE(zktest::pumpUntil([&] { return !helper->inReauthorizationFlow(); }));
    EXPECT_EQ(delegate->received, std::vector<std::string>{LegacySignInService::kAuthId});
    const auto request = *service.lastRequest(LegacySignInService::path(LegacySignInService::kAuthorize));
    EXPECT_EQ(request.target, LegacySignInService::path(LegacySignInService::kAuthorize));  // no query
    EXPECT_TRUE(request.header("Authorization"));
    ASSERT_TRUE(helper->reauthorizationTimer().timer());  // restarted for a full interval
    // The clock does not move while the reply is pumped, so the new fire date lies exactly 900
    // seconds ahead.
    EXPECT_DOUBLE_EQ(helper->reauthorizationTimer().timer()->fireDate().timeIntervalSince(base::Clock::now()), 900);

    // A body that is no authorization document still restarts the timer; the delegate hears nothing.
    legacy.setReply(LegacySignInService::kAuthorize, LegacySignInService::xml("not xml at all"));
    base::Clock::advance(900);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !helper->inReauthorizationFlow(); }));
    EXPECT_EQ(delegate->received.size(), 1u);
    EXPECT_TRUE(helper->reauthorizationTimer().timer());

    // A failure is logged as a warning and restarts the timer too.
    legacy.setReply(LegacySignInService::kAuthorize, LegacySignInService::problem(401, "token_rejected"));
    base::Clock::advance(900);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !helper->inReauthorizationFlow(); }));
    // One call each for the good reply, the unreadable body and the 401 make three, so neither
    // failure stops later rounds.
    EXPECT_EQ(authorizeCalls(), 3u);
    EXPECT_TRUE(helper->reauthorizationTimer().timer());
}

TEST_F(ZKPPeriodicAuthorizationHelperTest, SignedOutOrOfflineMakesNoCall) {
    base::Clock::VirtualScope clock;
    ZKPAppContext::sharedInstance()->setLoginStatus(2);
    auto helper = ZKPPeriodicAuthorizationHelper::make(900, delegate);
    base::Clock::advance(900);
    EXPECT_FALSE(helper->inReauthorizationFlow());
    // With login status 2 the timer fires without starting a call, yet a timer must remain so that
    // a later round can succeed.
    EXPECT_TRUE(helper->reauthorizationTimer().timer());

    ZKPAppContext::sharedInstance()->setLoginStatus(1);
    // Login status is back to 1 here, so the missing reachability flags alone hold the call back.
    reachability->setFlags("0.0.0.0", std::nullopt);
    base::Clock::advance(900);
    EXPECT_FALSE(helper->inReauthorizationFlow());
    // Pumping before counting lets a wrongly queued request reach the service, where the zero
    // check would catch it.
    zktest::pumpPending();
    EXPECT_EQ(authorizeCalls(), 0u);
}

TEST_F(ZKPPeriodicAuthorizationHelperTest, TheCallNamesTheCompanysService) {
    auto realm = std::make_shared<OAuthRealmInfo>();
    auto app = std::make_shared<OAuthMobileApp>();
    app->setName("zkp");
    realm->replaceApps({app});
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
    auto helper = ZKPPeriodicAuthorizationHelper::make(900, nullptr);
    const auto params = helper->makeReauthorizationParams();
    // The whole URL is compared, so parameter order counts: enabling app settings puts
    // settingsVersion ahead of service.
    EXPECT_EQ(params.get("url"), base::Value(service.url("/") + "mobile/oauth/v2/ios/user/authorize?service=zkl"));
    EXPECT_EQ(params.get("authorized"), base::Value(true));
    ZKPAppContext::sharedInstance()->setIsAppSettingsEnabled(true);
    EXPECT_EQ(helper->makeReauthorizationParams().get("url"),
              base::Value(service.url("/") + "mobile/oauth/v2/ios/user/authorize?settingsVersion=0&service=zkl"));
    ZKPAppContext::sharedInstance()->setIsAppSettingsEnabled(false);
}

}  // namespace
