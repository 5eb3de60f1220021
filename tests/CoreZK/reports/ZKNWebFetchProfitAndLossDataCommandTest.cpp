/*
 * Checks how the profit and loss request reads its date range, how the command turns that range
 * into the query of a GET, and which replies reach the page. The fixture points the app
 * configuration at a local service, sets a current realm and puts a connection-making state into
 * the sign-in manager. `run()` then executes a command on a second thread while the main loop
 * turns, and checks the status and callback index that every response must have. A reply that
 * can't be used still gives a "success" response, with a fixed error JSON as its data.
 */
#include "reports/ZKNWebFetchProfitAndLossDataCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "net/TrustSettings.h"
#include "net/ZKPHTTPConnection.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthState.h"
#include "reports/ZKNWebReportsConstants.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace {

using zktest::TestService;

// Ends in the realm id that SetUp sets, so the two must change together.
constexpr const char* kReportPath = "/zkp/nvs/uiOAuthService/reports/profitAndLoss/123";

// The index "4" is what `run()` expects at the end of the callback index.
std::shared_ptr<ZKNWebFetchProfitAndLossDataRequest> reportRequest(std::string data) {
    return std::make_shared<ZKNWebFetchProfitAndLossDataRequest>(
        ZKNWebRequest("fetchProfitAndLossReportsData", "4", std::move(data), true, std::nullopt, {}));
}

TEST(ZKNWebFetchProfitAndLossDataRequest, RangeTypeByNameWithoutRegardToCase) {
    // The codes 1 to 5 stand for known names in any case, so "LASTMONTH" gives 3. An unknown name,
    // a type that is not a string, an object without a type and unreadable data all give 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {R"({"type":"thisMonth"})", 2}, {R"({"type":"LASTMONTH"})", 3}, {R"({"type":"ThisYear"})", 4},
        {R"({"type":"alltime"})", 5},   {R"({"type":"custom"})", 1},    {R"({"type":"thisWeek"})", 0},
        {R"({"type":3})", 0},           {R"({"range":{}})", 0},         {"not json", 0},
    };
    for (const auto& [data, code] : cases) EXPECT_EQ(reportRequest(data)->getRangeType(), code) << data;

    auto request = reportRequest(R"({"type":"Custom","range":{"start":"2024-01-01","end":"2024-01-31"}})");
    // The string accessor keeps the spelling of the page, "Custom"; case is ignored only when the
    // code is worked out.
    EXPECT_EQ(request->getRangeString(), "Custom");
    EXPECT_EQ(request->getStartDate(), "2024-01-01");
    EXPECT_EQ(request->getEndDate(), "2024-01-31");
    // A range whose start is a number still counts as a range, but yields no start date. The end
    // is absent and gives nothing either.
    auto unranged = reportRequest(R"({"type":"custom","range":{"start":20240101}})");
    EXPECT_TRUE(unranged->getRange());
    EXPECT_EQ(unranged->getStartDate(), std::nullopt);
    EXPECT_EQ(unranged->getEndDate(), std::nullopt);

    // Codes outside 2 to 5 become "custom", 0 and 6 included. An unknown type therefore travels as
    // 0 and is sent as "custom", as the "weekly" case below shows.
    const std::pair<std::int64_t, const char*> names[] = {{0, "custom"},   {1, "custom"},   {2, "thismonth"},
                                                          {3, "lastmonth"}, {4, "thisyear"}, {5, "all"}, {6, "custom"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(ZKNWebFetchProfitAndLossDataCommand::getZkwRangeTypeString(code), name) << code;
}

// The legacy sign-in step of the sign-in manager: hands out a call to the URL it is asked for, as the
// real step does, without the legacy authorization header, and keeps it.
class ConnectionState : public OAuthState {
public:
    std::string className() const override { return "ZKNWebFetchProfitAndLossDataCommandTestState"; }
    std::shared_ptr<ZKPHTTPConnection> getDirectOauthCallConnection(
        const std::string& endpoint, const std::shared_ptr<OAuthAttributes>& attributes) override {
        (void)attributes;
        // Noted on each call because the command runs on another thread but has to ask for its
        // connection on the main one.
        onMain = base::Thread::isMainThread();
        made = OAuthState::getDirectOauthCallConnection(endpoint, nullptr);
        return made;
    }
    // The latest connection handed out, kept so that a test can read its timeout; null until the
    // command asks.
    std::shared_ptr<ZKPHTTPConnection> made;
    // Atomic because the call that sets it may come from another thread than the test that reads
    // it.
    std::atomic<bool> onMain{false};
};

class ProfitAndLossTest : public ::testing::Test {
protected:
    // The cleanups come before the settings, because the server URL, the realm and the state are
    // put into shared objects that a later cleanup would discard.
    void SetUp() override {
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        OAuthManager::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId("123");
        ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
        OAuthManager::sharedInstance()->context()->setState(state);
    }
    // Queued work is drained first, while the shared objects it may use still exist.
    void TearDown() override {
        zktest::pumpPending();
        OAuthManager::cleanup();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }
    // Runs the command on a thread of its own, as the bridge does, while the main run loop turns.
    std::shared_ptr<ZKNWebResponse> run(std::string data) {
        auto command = std::make_shared<ZKNWebFetchProfitAndLossDataCommand>(reportRequest(std::move(data)));
        // The flag and the result are shared with the thread, so they stay alive even if this
        // method gives up waiting and returns. The result is stored before the flag is set, so
        // once the flag reads true the result can be read.
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto response = std::make_shared<std::shared_ptr<ZKNWebResponse>>();
        (void)base::Thread::detach("report command", [command, done, response] {
            *response = command->execute();
            *done = true;
        });  // waited for below
        // Waiting has to turn the main loop: the command asks for its connection on the main
        // thread, and a blocking wait here would hold both threads up.
        EXPECT_TRUE(zktest::pumpUntil([&] { return done->load(); }));
        EXPECT_TRUE(*response);
        if (*response) {
            EXPECT_EQ((*response)->status(), "success");
            EXPECT_EQ((*response)->callbackIndex(), "fetchProfitAndLossReportsData4");
        }
        return *response;
    }

    TestService service;
    std::shared_ptr<ConnectionState> state = std::make_shared<ConnectionState>();
};

TEST_F(ProfitAndLossTest, RangesBecomePercentEncodedQueryValues) {
    // The end date "2024-03-31 & more=1" becomes "2024-03-31%20%26%20more%3D1", so it stays one
    // value and adds no parameter. Letters outside ASCII are encoded as UTF-8 bytes, é as %C3%A9.
    // "allTime" drops the dates even when the page sends them, while "custom" without a range
    // sends both as empty values.
    struct Case {
        const char* data;
        const char* target;
    } cases[] = {
        {R"({"type":"lastMonth","range":{"start":"2024-03-01","end":"2024-03-31 & more=1"}})",
         "?rangeType=lastmonth&fromDate=2024-03-01&toDate=2024-03-31%20%26%20more%3D1"},
        {R"({"type":"THISYEAR","range":{"start":"2024-01-01","end":"2024-12-31"}})",
         "?rangeType=thisyear&fromDate=2024-01-01&toDate=2024-12-31"},
        {R"({"type":"allTime","range":{"start":"2024-01-01","end":"2024-12-31"}})", "?rangeType=all"},
        {R"({"type":"custom","range":{"start":"1/2/2024#x","end":"\u00e9"}})",
         "?rangeType=custom&fromDate=1%2F2%2F2024%23x&toDate=%C3%A9"},
        {R"({"type":"weekly"})", "?rangeType=custom&fromDate=&toDate="},
    };
    service.reply("GET", kReportPath, TestService::Reply::text(R"({"rows":[{"name":"Income","amount":"12.50"}]})", 200,
                                                              "application/json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        auto response = run(c.data);
        ASSERT_TRUE(response);
        // The body reaches the page as the service sent it, without being parsed and written anew.
        EXPECT_EQ(response->data(), R"({"rows":[{"name":"Income","amount":"12.50"}]})");
        auto sent = service.lastRequest(kReportPath);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->method, "GET");
        EXPECT_EQ(sent->target, std::string(kReportPath) + c.target);
        EXPECT_EQ(sent->header("Tavrik-RealmId"), "123");
    }
    EXPECT_TRUE(state->onMain);
    // Looks at the connection of the last case; the command must have given it the long timeout of
    // 240 seconds.
    ASSERT_TRUE(state->made && state->made->urlRequest());
    EXPECT_EQ(state->made->urlRequest()->timeoutInterval(), 240);
}

TEST_F(ProfitAndLossTest, OnlyA2xxJSONReplyIsHandedOn) {
    const std::string error(ZKNWebReportsConstants::jsonErrorResponse);
    EXPECT_EQ(error, R"({"errors":[{"message":"Unknown error parsing JSON response","code":100}]})");
    // `handedOn` tells whether the body itself or the error JSON is expected; a null `logged`
    // means the log is not checked. The 401 body is well-formed JSON and is still withheld because
    // of its status. With status 200 the text must be an object or an array: "42" is refused like
    // HTML and the empty body.
    struct Case {
        int status;
        const char* body;
        bool handedOn;
        const char* logged;
    } cases[] = {
        {200, "[]", true, nullptr},
        {203, R"({"rows":[]})", true, nullptr},
        {401, R"({"errors":[{"message":"Token expired","code":3200}]})", false, "failed with HTTP status 401"},
        {500, "Internal error", false, "failed with HTTP status 500"},
        {200, "<html>\nMaintenance</html>", false,
         "ERROR: Error parsing Profit & Loss Report response: "},
        {200, "42", false, "ERROR: Error parsing Profit & Loss Report response: "},
        {200, "", false, "ERROR: Error parsing Profit & Loss Report response: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        service.reply("GET", kReportPath, TestService::Reply::text(c.body, c.status, "application/json"));
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        zktest::LogCapture log;
        auto response = run(R"({"type":"allTime"})");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->data(), c.handedOn ? std::string(c.body) : error);
        if (c.logged) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        }
    }
}

TEST_F(ProfitAndLossTest, NoServiceOrNoCompanyAnswersTheErrorJSON) {
    const std::string error(ZKNWebReportsConstants::jsonErrorResponse);
    {
        // Nothing listens there.
        ZKPAppConfig::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl("https://127.0.0.1:1/");
        zktest::LogCapture log;
        auto response = run(R"({"type":"allTime"})");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->data(), error);
        EXPECT_NE(log.text().find("ERROR: Profit & Loss Report request failed: "), std::string::npos) << log.text();
    }
    {
        // Without a current realm there is no company to ask about, and the page gets the same
        // error JSON.
        ZKPAppContext::sharedInstance()->setCurrentRealm(nullptr);
        auto response = run(R"({"type":"allTime"})");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->data(), error);
    }
    {
        // No legacy sign-in step: no connection.
        auto realm = std::make_shared<OAuthRealmInfo>();
        // The realm is set again because the block before removed it; with it in place, the
        // sign-in manager is what stops this run.
        realm->setId("123");
        ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
        // Discards the manager that held the state from SetUp, so the command meets a new one
        // without it.
        OAuthManager::cleanup();
        auto response = run(R"({"type":"allTime"})");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->data(), error);
    }
    EXPECT_EQ(service.requestCount(), 0u);
}

}  // namespace
