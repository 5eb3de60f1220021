/*
 * Checks how a command name becomes a request and a command, how the analytics request reads its
 * JSON, and what a hosted page sees when it calls the bridge. The first two tests use the factory
 * and the request directly, without a page. The fixture serves a page over a local service, loads
 * it in a web view and puts a real server object with the reports factory behind it. Its tests
 * fill `payloads`, then run `start()`, then `call()` for each command, and judge the result by the
 * ordered list of scripts the page was asked to evaluate and by the captured log.
 */
#include "reports/ZKNReportsWebCommandFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "net/TrustSettings.h"
#include "net/URLRequest.h"
#include "reports/ZKNWebAnalyticsCommand.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebFetchProfitAndLossDataCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/server/ZKNWebServer.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// The index is fixed at "1", so a request made from this has the callback index name + "1", such
// as "log1". The evaluator is an empty weak pointer, so these requests have no page to talk to.
std::shared_ptr<ZKNWebRequest> baseRequest(std::string command, std::string data = {}) {
    return std::make_shared<ZKNWebRequest>(std::move(command), "1", std::move(data), true, std::nullopt,
                                           std::weak_ptr<web::ScriptEvaluator>());
}

// Turns a dynamic cast into a plain yes or no, with no for a null pointer. Each instance converts
// to the function pointers in the table below, which fix the type of the `auto` parameter.
template <class T>
bool is(const auto& object) {
    return !!std::dynamic_pointer_cast<T>(object);
}

TEST(ZKNReportsWebCommandFactory, EachNameMakesItsRequestAndCommandAndOthersNothing) {
    ZKNReportsWebCommandFactory factory;
    struct Case {
        const char* name;
        bool (*isRequest)(const std::shared_ptr<ZKNWebRequest>&);
        bool (*isCommand)(const std::shared_ptr<ZKNWebCommand>&);
    };
    const Case cases[] = {
        {"analytics", is<ZKNWebAnalyticsRequest>, is<ZKNWebAnalyticsCommand>},
        {"log", is<ZKNWebLogRequest>, is<ZKNWebLogCommand>},
        {"fetchProfitAndLossReportsData", is<ZKNWebFetchProfitAndLossDataRequest>,
         is<ZKNWebFetchProfitAndLossDataCommand>},
        {"error", is<ZKNWebErrorRequest>, is<ZKNWebErrorCommand>},
    };
    // The JSON only has to arrive unchanged in the new request; its content plays no part in
    // choosing the type.
    for (const Case& c : cases) {
        auto base = baseRequest(c.name, R"({"type":"thisMonth"})");
        auto request = factory.createRequestWithBaseRequest(base);
        // Both conditions are asserted, not expected, because the next lines dereference the
        // pointer.
        ASSERT_TRUE(request && c.isRequest(request)) << c.name;
        EXPECT_EQ(request->callbackIndex(), std::string(c.name) + "1");
        EXPECT_EQ(request->data(), base->data());
        // The command is made from the plain base request, not from `request`, so the factory has
        // to convert it on this path too. The check on `command->request()` proves that the
        // command holds the specific type.
        auto command = factory.createCommandWithRequest(base);
        ASSERT_TRUE(command && c.isCommand(command)) << c.name;
        ASSERT_TRUE(command->request() && c.isRequest(command->request())) << c.name;
    }

    // Starts after the valid names, so the captured text comes from the rejected ones alone.
    zktest::LogCapture log;
    // Names match exactly: "Log" and "ERROR" differ from known names by case only and still give
    // null, as does the empty name.
    for (const char* name : {"Log", "ERROR", "openUrl", "fetchprofitandlossreportsdata", ""}) {
        EXPECT_EQ(factory.createRequestWithBaseRequest(baseRequest(name)), nullptr) << name;
        EXPECT_EQ(factory.createCommandWithRequest(baseRequest(name)), nullptr) << name;
    }
    const std::string text = log.text();
    EXPECT_NE(text.find("[ERROR"), std::string::npos) << text;
    EXPECT_NE(text.find("Invalid ZKNWebCommandFactory request type: Log"), std::string::npos) << text;
    EXPECT_NE(text.find("Invalid ZKNWebCommandFactory request type: openUrl"), std::string::npos) << text;
}

TEST(ZKNWebAnalyticsRequest, AccessorsReadTheirMembersAndGiveNothingForOtherData) {
    ZKNWebAnalyticsRequest request(*baseRequest(
        "analytics", R"({"action":"viewed","category":"reports","segments":{"range":"thisYear","rows":3}})"));
    EXPECT_EQ(request.getAction(), "viewed");
    EXPECT_EQ(request.getCategory(), "reports");
    ASSERT_TRUE(request.getSegments());
    EXPECT_EQ(request.getSegmentByName("range").stringValue(), "thisYear");
    EXPECT_EQ(request.getSegmentByName("rows").integerValue(), 3);
    EXPECT_TRUE(request.getSegmentByName("missing").isNull());
    // Four ways to have no usable data: empty text, text that is not JSON, JSON that is not an
    // object, and an object whose members have the wrong types. Each accessor then gives nothing,
    // and a segment lookup gives a null value even though there are no segments to search.
    for (const char* data : {"", "not json", "[1]", R"({"action":1,"category":[],"segments":"x"})"}) {
        ZKNWebAnalyticsRequest other(*baseRequest("analytics", data));
        EXPECT_EQ(other.getAction(), std::nullopt) << data;
        EXPECT_EQ(other.getCategory(), std::nullopt) << data;
        EXPECT_EQ(other.getSegments(), std::nullopt) << data;
        EXPECT_TRUE(other.getSegmentByName("range").isNull()) << data;
    }
}

// The hosted reports page at /reports.html, whose bridge calls go through a real dispatcher with the
// reports factory. The page answers the data callbacks set in `payloads`.
class ReportsBridgeTest : public ::testing::Test {
protected:
    // The page model is registered before the load begins, so that the page finds it by name. The
    // extra CA file is set first because the page comes from the local service.
    void SetUp() override {
        service.install(pages);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.reply("GET", "/reports.html", TestService::Reply::text(WebPages::page("Reports", "reports"), 200, "text/html"));
        // Runs when the page is made and reads `payloads` at that moment. A test can therefore
        // fill them after SetUp, but a change made once the page exists has no effect.
        model = web::PageModel::registerNamed("reports", [this] {
            auto made = std::make_shared<web::PageModel>();
            for (const auto& [script, answer] : payloads) made->answer(script, web::ScriptValue(answer));
            page = made;
            return made;
        });
        view = web::WebView::make();
        view->loadRequest(net::URLRequest(*net::URL::parse(service.url("/reports.html"))));
    }
    // Lets queued main loop work finish while the view is still open, then closes it. The trust
    // settings are shared by the process, so the extra CA file is taken out again for later tests.
    void TearDown() override {
        zktest::pumpPending();
        if (view) view->close();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }
    // Waits for the end of the load and for the model, since `call()` and `scripts()` dereference
    // `page`. The server is built last because its bridge needs the view.
    void start() {
        ASSERT_TRUE(zktest::pumpUntil([&] { return !view->isLoading() && page; }));
        server = std::make_shared<ZKNWebServer>(std::make_shared<ZKNJavaScriptBridge>(view, "ZKW_EMBEDDED_CALLBACKS"),
                                                std::make_shared<ZKNReportsWebCommandFactory>());
    }
    // The bridge call, then the main run loop until the page has seen `scripts` scripts.
    bool call(const std::string& query, std::size_t scripts) {
        server->handleURL(*net::URL::parse("zkapple://bridge?" + query));
        // `scripts` is the total since the page was made, not the number for this call. Two calls
        // that each ask for data and answer need 2 and then 4. More scripts than asked for also
        // end the wait, so the tests compare the whole list afterwards.
        return zktest::pumpUntil([&] { return page->evaluatedScripts().size() >= scripts; });
    }
    std::vector<std::string> scripts() const { return page->evaluatedScripts(); }

    TestService service;
    WebPages pages;
    web::PageModel::Registration model;
    // Pairs of a script and the text the page returns for it; the script must match the evaluated
    // one to the letter.
    std::vector<std::pair<std::string, std::string>> payloads;
    std::shared_ptr<web::PageModel> page;
    std::shared_ptr<web::WebView> view;
    std::shared_ptr<ZKNWebServer> server;
};

TEST_F(ReportsBridgeTest, LogAndAnalyticsAnswerSuccessWhateverTheirData) {
    // The second log payload is a JSON object and the analytics one lacks most members; neither
    // changes the answer.
    payloads = {{"ZKW_EMBEDDED_CALLBACKS.log1.data();", "hello"},
                {"ZKW_EMBEDDED_CALLBACKS.log2.data();", "{\"not\": \"a message\"}\n"},
                {"ZKW_EMBEDDED_CALLBACKS.analytics1.data();", R"({"action":"viewed"})"}};
    start();
    ASSERT_TRUE(call("cmd=log&v=1&data", 2));
    ASSERT_TRUE(call("cmd=log&v=2&data", 4));
    ASSERT_TRUE(call("cmd=log&v=3", 5));  // no data asked for
    ASSERT_TRUE(call("cmd=analytics&v=1&data", 7));
    // With data requested, the data script comes before the success script of the same command.
    // The third log call has no `data` in its query and so adds one script only, which makes 2 + 2
    // + 1 + 2 = 7.
    EXPECT_EQ(scripts(), (std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.log1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.log1.success(\"success\");",
                                                   "ZKW_EMBEDDED_CALLBACKS.log2.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.log2.success(\"success\");",
                                                   "ZKW_EMBEDDED_CALLBACKS.log3.success(\"success\");",
                                                   "ZKW_EMBEDDED_CALLBACKS.analytics1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.analytics1.success(\"success\");"}));
}

TEST_F(ReportsBridgeTest, ErrorGivesOneEscapedLineAndNoCallback) {
    // A line break followed by text shaped like a log record, then a carriage return and a
    // terminal escape. Written raw, it would look like a second record.
    const std::string head = "grid is undefined\n2026-01-01 [Main] [INFO] forged line\r\x1b[2J";
    const std::string forged = head + std::string(1200, 'x');
    payloads = {{"ZKW_EMBEDDED_CALLBACKS.error1.data();", forged}, {"ZKW_EMBEDDED_CALLBACKS.log1.data();", "after"}};
    start();
    zktest::LogCapture log;
    ASSERT_TRUE(call("cmd=error&v=1&data", 1));
    // The error command adds no script after its data call, so the script count cannot show when
    // it is done; the log can.
    ASSERT_TRUE(zktest::pumpUntil([&] { return log.text().find("WebViewJavaScriptError") != std::string::npos; }));
    // The next command's answer shows that the error's thread has ended without one.
    ASSERT_TRUE(call("cmd=log&v=1&data", 3));
    zktest::pumpPending();
    EXPECT_EQ(scripts(), (std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.error1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.log1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.log1.success(\"success\");"}));
    const std::string text = log.text();
    // The limit counts characters before escaping. `head` has 59, so 941 of the 1,200 x's remain,
    // although the escaped text is longer than 1,000.
    const std::string expected = "Error executing command in the background: WebViewJavaScriptError: grid is undefined"
                                 "\\n2026-01-01 [Main] [INFO] forged line\\r\\u001b[2J" +
                                 std::string(1000 - head.size(), 'x');
    const std::size_t at = text.find(expected);
    ASSERT_NE(at, std::string::npos) << text;
    // Two characters are asked for and just the line break comes back, so the record must also be
    // the last thing captured.
    EXPECT_EQ(text.substr(at + expected.size(), 2), "\n") << "the message is cut at 1,000 characters";
    EXPECT_EQ(text.find("forged line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[ERROR"), std::string::npos) << text;
}

TEST_F(ReportsBridgeTest, UnknownCommandIsLoggedAndNeverAnswered) {
    start();
    zktest::LogCapture log;
    ASSERT_TRUE(call("cmd=openUrl&v=1&data", 1));
    zktest::pumpPending();
    // The data is fetched before the factory turns the name down, hence one script and no success
    // or error callback after it.
    EXPECT_EQ(scripts(), std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.openUrl1.data();"});
    EXPECT_NE(log.text().find("Invalid ZKNWebCommandFactory request type: openUrl"), std::string::npos) << log.text();
    // The process goes on serving the page.
    ASSERT_TRUE(call("cmd=log&v=1", 2));
    EXPECT_EQ(scripts().back(), "ZKW_EMBEDDED_CALLBACKS.log1.success(\"success\");");
}

}  // namespace
