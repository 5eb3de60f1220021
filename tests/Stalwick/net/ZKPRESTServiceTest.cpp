/*
 * Checks which implementation the REST service picks and what its cancel-all reaches. A static
 * switch selects between the current HTTP client's operations and the older REST operations, and
 * both take the same dictionary of parameters. The client and the service are shared objects, so
 * the fixture cleans both up before and after each test, and it sets the server URL and realm that
 * upload paths are built from.
 */
#include "net/ZKPRESTService.h"

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "Stalwick/app/AppContextTestSupport.h"
#include "net/ZKPAuthorizedRESTOperation.h"
#include "net/ZKPHTTPRequestOperation.h"
#include "net/ZKPTavrikHTTPClient.h"

namespace {

using nettest::RecordingRESTDelegate;
using nettest::TestService;

class ZKPRESTServiceTest : public nettest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        ZKPAppContext::sharedInstance()->setCurrentRealm(apptest::makeRealm("4620", "Online", "zkw"));
    }
    void TearDown() override {
        // The switch is static and would outlive the test, so it is put back here even if a test
        // stops early.
        ZKPRESTService::setUseOldHTTPCode(false);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ServiceTest::TearDown();
    }
    static std::shared_ptr<ZKPTavrikHTTPClient> client() { return ZKPTavrikHTTPClient::sharedInstance(); }
    static base::Value object(const std::shared_ptr<base::Object>& o) { return base::Value(o); }

    std::shared_ptr<RecordingRESTDelegate> delegate = std::make_shared<RecordingRESTDelegate>();
};

TEST_F(ZKPRESTServiceTest, TheServiceTakesTheOlderPathOnlyWhileTheSwitchIsOn) {
    service.reply("GET", "/x", TestService::Reply::text("{}", 200, "application/json"));
    auto service_ = ZKPRESTService::sharedInstance();
    auto current = service_->performOperation(
        base::Dictionary{{"url", base::Value(service.url("/x"))}, {"delegate", object(delegate)}});
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPHTTPRequestOperation>(current));
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));

    ZKPRESTService::setUseOldHTTPCode(true);
    // The older path refuses a call without a delegate by throwing from performOperation() itself,
    // so the line after the call is reached only if nothing was thrown.
    try {
        service_->performOperation(base::Dictionary{{"url", base::Value(service.url("/x"))}});
        ADD_FAILURE() << "no delegate";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_EQ(std::string(e.what()), "delegate must be defined.");
    }
    delegate = std::make_shared<RecordingRESTDelegate>();
    auto older = service_->performOperation(base::Dictionary{
        {"url", base::Value(service.url("/x"))},
        {"queryParams", base::Value(base::Dictionary{{"a", base::Value("1&2")}})},
        {"delegate", object(delegate)},
        {"authorized", base::Value(true)},
        {"bypassVerification", base::Value(true)},
    });
    auto authorized = std::dynamic_pointer_cast<ZKPAuthorizedRESTOperation>(older);
    ASSERT_TRUE(authorized);
    EXPECT_TRUE(authorized->bypassVerification());
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    // The "&" of "1&2" becomes %26 and the 2 follows it, giving 1%262.
    EXPECT_EQ(service.lastRequest("/x")->target, "/x?a=1%262");
    // The switch is still on at this point, so the check below shows that this call turns it off.
    ZKPRESTService::configureCodePath();
    EXPECT_FALSE(ZKPRESTService::getUseOldHTTPCode());
}

TEST_F(ZKPRESTServiceTest, CancelAllLeavesUploadsRunning) {
    auto slow = TestService::Reply::text("{}", 200, "application/json");
    // The delay keeps both calls unanswered when cancelAllOperations() runs. Without it the
    // download might finish first and report success.
    slow.delaySeconds = 0.5;
    // The realm made in SetUp supplies the zkw and 4620 in this path.
    service.reply("*", "/zkp/zkw/v3/company/4620/upload", slow);
    service.reply("GET", "/slow", slow);
    auto uploaded = std::make_shared<RecordingRESTDelegate>();
    client()->uploadFile(base::Data::fromString("x"), "x.txt", std::nullopt, "text/plain", uploaded);
    client()->performOperation(base::Dictionary{{"url", base::Value(service.url("/slow"))}, {"delegate", object(delegate)}});
    ZKPRESTService::sharedInstance()->cancelAllOperations();
    ASSERT_TRUE(zktest::pumpUntil([&] { return uploaded->done() && delegate->done(); }));
    EXPECT_EQ(uploaded->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});
}

}  // namespace
