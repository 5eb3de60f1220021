/*
 * Exercises the web application's bridge commands, from the factory that turns a command name into
 * a typed request and command up to calls made by a loaded page. The first tests build requests by
 * hand and check factory, accessors and base URL without any page. The bridge tests load a page
 * from a local service, send a bridge URL to the server and compare the scripts the page was asked
 * to evaluate with the effects recorded on the native side. Those effects are caught through
 * process-wide hooks (launcher, navigation starter, notification observer), so they are installed
 * before a test and removed after it. Page answers must be set before the page is loaded.
 */
#include "zkw/ZKWWebCommandFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "net/TrustSettings.h"
#include "net/URLRequest.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "sys/Workspace.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/server/ZKNWebServer.h"
#include "zkw/ZKWWebNavigationCommand.h"
#include "zkw/ZKWWebNavigationRequest.h"
#include "zkw/ZKWWebOpenUrlCommand.h"
#include "zkw/ZKWWebOpenUrlRequest.h"
#include "zkw/ZKWWebStatusCommand.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// Builds a request as if no page had sent it: the version is fixed at "1", the fifth argument is
// empty and the evaluator pointer is already expired. Tests using it can therefore check parsing
// and dispatch, but not an answer to a page.
std::shared_ptr<ZKNWebRequest> baseRequest(std::string command, std::string data = {}) {
    return std::make_shared<ZKNWebRequest>(std::move(command), "1", std::move(data), true, std::nullopt,
                                           std::weak_ptr<web::ScriptEvaluator>());
}

TEST(ZKWWebCommandFactory, EachNameMakesItsRequestAndCommandAndOthersNothing) {
    ZKWWebCommandFactory factory;
    struct Case {
        const char* name;
        // The predicates capture nothing, so the generic lambdas below convert to plain function
        // pointers. Each hides a dynamic cast to a different type, which lets one loop check all
        // five names.
        bool (*isRequest)(const std::shared_ptr<ZKNWebRequest>&);
        bool (*isCommand)(const std::shared_ptr<ZKNWebCommand>&);
    };
    const Case cases[] = {
        {"log", [](const auto& r) { return !!std::dynamic_pointer_cast<ZKNWebLogRequest>(r); },
         [](const auto& c) { return !!std::dynamic_pointer_cast<ZKNWebLogCommand>(c); }},
        {"error", [](const auto& r) { return !!std::dynamic_pointer_cast<ZKNWebErrorRequest>(r); },
         [](const auto& c) { return !!std::dynamic_pointer_cast<ZKNWebErrorCommand>(c); }},
        {"openUrl", [](const auto& r) { return !!std::dynamic_pointer_cast<ZKWWebOpenUrlRequest>(r); },
         [](const auto& c) { return !!std::dynamic_pointer_cast<ZKWWebOpenUrlCommand>(c); }},
        {"status", [](const auto& r) { return !!std::dynamic_pointer_cast<ZKWWebStatusRequest>(r); },
         [](const auto& c) { return !!std::dynamic_pointer_cast<ZKWWebStatusCommand>(c); }},
        {"navigate", [](const auto& r) { return !!std::dynamic_pointer_cast<ZKWWebNavigationRequest>(r); },
         [](const auto& c) { return !!std::dynamic_pointer_cast<ZKWWebNavigationCommand>(c); }},
    };
    for (const Case& c : cases) {
        auto base = baseRequest(c.name, R"({"message":"page-ready"})");
        // The factory is asked twice with the same untyped request: once for the typed request
        // alone and once for the command. The second call does not receive the typed request made
        // here.
        auto request = factory.createRequestWithBaseRequest(base);
        ASSERT_TRUE(request && c.isRequest(request)) << c.name;
        // The callback index is the command name followed by the version, so "log" with version
        // "1" gives "log1". The page's callback object is addressed by this key in the bridge
        // tests.
        EXPECT_EQ(request->callbackIndex(), std::string(c.name) + "1");
        EXPECT_EQ(request->data(), base->data());
        auto command = factory.createCommandWithRequest(base);
        ASSERT_TRUE(command && c.isCommand(command)) << c.name;
    }

    // Capturing begins after the accepted names, so the text holds what the rejected ones logged.
    // "Status", "NAVIGATE" and "openurl" differ from valid names in case alone, which pins the
    // lookup as case-sensitive; the empty name must give null as well.
    zktest::LogCapture log;
    for (const char* name : {"Status", "NAVIGATE", "openurl", "analytics", ""}) {
        EXPECT_EQ(factory.createCommandWithRequest(baseRequest(name)), nullptr) << name;
    }
    const std::string text = log.text();
    EXPECT_NE(text.find("[WARN"), std::string::npos) << text;
    EXPECT_NE(text.find("Invalid VAVWebCommandFactory request type: Status"), std::string::npos) << text;
    EXPECT_NE(text.find("Invalid VAVWebCommandFactory request type: analytics"), std::string::npos) << text;
}

TEST(ZKWWebRequests, AccessorsReadTheirKeysAndGiveNothingForOtherData) {
    // The base request is a temporary whose pointer is released at the end of this statement,
    // while the accessors are read afterwards.
    ZKWWebOpenUrlRequest open(*baseRequest(
        "openUrl", R"({"url":"https://help.example/a","isAuthRequired":true,"type":"help"})"));
    EXPECT_EQ(open.getUrl(), "https://help.example/a");
    EXPECT_TRUE(open.isAuthenticationRequired());
    EXPECT_EQ(open.getType(), "help");

    ZKWWebNavigationRequest navigation(*baseRequest(
        "navigate", R"({"type":"invoice","id":"12","queryStringParameters":{"nameId":"7"}})"));
    EXPECT_EQ(navigation.getType(), "invoice");
    EXPECT_EQ(navigation.getId(), "12");
    // The parameters are optional, so their presence is asserted before they are dereferenced; a
    // failed assertion ends the test here instead of reading an empty optional.
    ASSERT_TRUE(navigation.getQueryStringParameters());
    EXPECT_EQ(navigation.getQueryStringParameters()->get("nameId").stringValue(), "7");

    ZKWWebStatusRequest status(*baseRequest("status", R"({"message":"dialog-will-show","properties":{"url":"u"}})"));
    EXPECT_EQ(status.getMessage(), "dialog-will-show");
    EXPECT_EQ(status.getProperties().get("url").stringValue(), "u");

    // Four kinds of unusable data: none at all, text that is not JSON, JSON that is not an object,
    // and an object whose values have the wrong types. In the last one the number 5 under "url"
    // must read as absent and not be turned into the text "5".
    for (const char* data : {"", "not json", "[1,2]", R"({"url":5,"type":{},"id":[],"message":true})"}) {
        SCOPED_TRACE(data);
        ZKWWebOpenUrlRequest o(*baseRequest("openUrl", data));
        EXPECT_EQ(o.getUrl(), std::nullopt);
        EXPECT_FALSE(o.isAuthenticationRequired());
        ZKWWebNavigationRequest n(*baseRequest("navigate", data));
        EXPECT_EQ(n.getType(), std::nullopt);
        EXPECT_EQ(n.getId(), std::nullopt);
        EXPECT_EQ(n.getQueryStringParameters(), std::nullopt);
        ZKWWebStatusRequest s(*baseRequest("status", data));
        // Unlike the optional accessors above, the status request reports a missing message as an
        // empty string and missing properties as an empty dictionary, so its callers have no null
        // case to handle.
        EXPECT_EQ(s.getMessage(), "");
        EXPECT_TRUE(s.getProperties().empty());
    }
}

TEST(ZKWWebNavigationCommand, BaseURLIsTheCallingPagesFolder) {
    // The last path component is dropped together with query, fragment and credentials, while
    // scheme, host and port stay. A trailing slash does not protect a folder: "/app/" loses "app"
    // and becomes "/", which differs from ordinary relative URL resolution. A host without a path
    // gains "/".
    const std::pair<const char*, const char*> cases[] = {
        {"https://host:8443/app/homepage", "https://host:8443/app/"},
        {"https://host:8443/app/homepage?x=1#top", "https://host:8443/app/"},
        {"https://user:pw@host/app/sales/invoice", "https://host/app/sales/"},
        {"https://host/app/", "https://host/"},
        {"http://host", "http://host/"},
        {"https://[::1]:9/app/x", "https://[::1]:9/app/"},
    };
    for (const auto& [source, base] : cases) {
        auto made = ZKWWebNavigationCommand::baseURLOf(net::URL::parse(source));
        ASSERT_TRUE(made) << source;
        EXPECT_EQ(made->absoluteString(), base) << source;
    }
    // Without a source URL, or with one such as about:blank that has no folder, there is no base
    // at all, and a route cannot be made absolute from it.
    EXPECT_EQ(ZKWWebNavigationCommand::baseURLOf(std::nullopt), std::nullopt);
    EXPECT_EQ(ZKWWebNavigationCommand::baseURLOf(net::URL::parse("about:blank")), std::nullopt);
}

// A page of the service's web application at /app/homepage, whose bridge calls go through a real
// dispatcher with the web application's factory. The page answers the data callbacks set in `payloads`.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        service.install(pages);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.reply("GET", "/app/homepage", TestService::Reply::text(WebPages::page("Home", "bridge"), 200, "text/html"));
        // The closure runs when the page's model is made, not here, and reads the answers at that
        // moment. A test that fills them after loading would get a page that knows none of them.
        // It also hands the model to the fixture, which is how loading is later seen to have
        // reached this page.
        model = web::PageModel::registerNamed("bridge", [this] {
            auto made = std::make_shared<web::PageModel>();
            for (const auto& [script, answer] : payloads) made->answer(script, web::ScriptValue(answer));
            page = made;
            return made;
        });
        // Stands in for starting a process: it records the program with its first argument and
        // returns an arbitrary process id. The flag is and-ed, so a single launch off the main
        // thread leaves it false for the rest of the test.
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            std::lock_guard lock(mutex);
            launches.push_back(launch.path + " " + (launch.arguments.empty() ? "" : launch.arguments[0]));
            launchedOnMain = launchedOnMain && base::Thread::isMainThread();
            return 4242;
        });
        // Replaces the start of navigation commands with recording. A command of another type is
        // stored as a null pointer, so tests check the entry before using it.
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) {
            started.push_back(std::dynamic_pointer_cast<OpenZKWWindowNavigationCommand>(command));
        });
        // The returned token is kept in the fixture and cleared in teardown, because the callback
        // captures the fixture.
        statusObserver = base::NotificationCenter::defaultCenter().addObserver(
            kZKWStatusNotification, nullptr, [this](const base::Notification& notification) {
                statusOnMain = statusOnMain && base::Thread::isMainThread();
                statuses.push_back(std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject()));
                infos.push_back(notification.userInfo);
            });
    }
    void TearDown() override {
        // Queued main-loop work is drained first, while the hooks and the objects they write to
        // still exist. Afterwards the shared hooks are put back, since they outlive this fixture
        // and their closures point into it.
        zktest::pumpPending();
        statusObserver = {};
        ZKPNavigationCommand::setStarter({});
        sys::Workspace::shared().reset();
        if (view) view->close();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }

    // Returns void because the fatal assertion inside needs that. Such a failure leaves only this
    // function, not the calling test.
    void load() {
        view = web::WebView::make();
        view->loadRequest(net::URLRequest(*net::URL::parse(service.url("/app/homepage"))));
        // Both conditions matter: the view must have stopped loading and the model closure must
        // have run, because later calls dereference the page.
        ASSERT_TRUE(zktest::pumpUntil([&] { return !view->isLoading() && page; }));
        server = std::make_shared<ZKNWebServer>(std::make_shared<ZKNJavaScriptBridge>(view, "ZKW_EMBEDDED_CALLBACKS"),
                                                std::make_shared<ZKWWebCommandFactory>());
    }
    // The bridge call, then the main run loop until the page has seen `scripts` scripts.
    bool call(const std::string& query, std::size_t scripts, base::Dictionary info = {}) {
        // The query carries the command name, the version and an optional data flag. For
        // "cmd=status&v=1&data" the page is first asked for status1.data() and then told
        // status1.success().
        server->handleURL(*net::URL::parse("TavrikNative://bridge?" + query), std::move(info));
        // The count is the total since the page was loaded, not the number added by this call.
        // Callers issuing several commands must pass a running sum.
        return zktest::pumpUntil([&] { return page->evaluatedScripts().size() >= scripts; });
    }
    std::vector<std::string> scripts() const { return page->evaluatedScripts(); }

    TestService service;
    WebPages pages;
    web::PageModel::Registration model;
    // Pairs of a script and the text the page returns for it, matched by the full script text.
    std::vector<std::pair<std::string, std::string>> payloads;
    std::shared_ptr<web::PageModel> page;
    std::shared_ptr<web::WebView> view;
    std::shared_ptr<ZKNWebServer> server;
    base::ObserverToken statusObserver;
    // Filled together with the user info list below by the same observer, so equal indexes belong
    // to the same notification.
    std::vector<std::shared_ptr<ZKWWebStatusRequest>> statuses;
    std::vector<base::Dictionary> infos;
    bool statusOnMain = true;
    std::vector<std::shared_ptr<OpenZKWWindowNavigationCommand>> started;
    // Guards the launch list and its thread flag, as the launcher is not assumed to run on the
    // main thread.
    std::mutex mutex;
    std::vector<std::string> launches;
    bool launchedOnMain = true;
};

TEST_F(BridgeTest, StatusIsFetchedPostedOnTheMainThreadAndAnsweredWithSuccess) {
    payloads = {{"ZKW_EMBEDDED_CALLBACKS.status1.data();", R"({"message":"page-ready","properties":{"isVO":true}})"}};
    load();
    auto controller = std::make_shared<base::Object>();
    // Two scripts are expected, the data fetch and the answer. The dictionary is context from the
    // native caller and must come out unchanged as the notification's user info.
    ASSERT_TRUE(call("cmd=status&v=1&data", 2,
                     base::Dictionary{{"controller", base::Value(controller)}, {"contentId", base::Value("main")}}));
    EXPECT_EQ(scripts(), (std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.status1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.status1.success(\"success\");"}));
    ASSERT_EQ(statuses.size(), 1u);
    ASSERT_TRUE(statuses[0]);
    EXPECT_TRUE(statusOnMain);
    EXPECT_EQ(statuses[0]->getMessage(), "page-ready");
    EXPECT_TRUE(statuses[0]->getProperties().get("isVO").boolValue());
    // The posted request still knows its view and page address, so an observer can tell which page
    // sent the status.
    EXPECT_EQ(statuses[0]->sourceView(), view);
    ASSERT_TRUE(statuses[0]->sourceURL());
    EXPECT_EQ(statuses[0]->sourceURL()->absoluteString(), service.url("/app/homepage"));
    EXPECT_EQ(infos[0].get("controller").asObject(), controller);
    EXPECT_EQ(infos[0].get("contentId").stringValue(), "main");
}

TEST_F(BridgeTest, StatusWithoutDataCarriesNoMessage) {
    load();
    // Without the data flag no fetch takes place, so the answer is the first and only script.
    ASSERT_TRUE(call("cmd=status&v=1", 1));
    EXPECT_EQ(scripts(), std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.status1.success(\"success\");"});
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0]->getMessage(), "");
    EXPECT_TRUE(statuses[0]->getProperties().empty());
}

TEST_F(BridgeTest, UnknownCommandIsLoggedAndNeverAnswered) {
    load();
    zktest::LogCapture log;
    // The data is fetched before the name is looked up, so even an unknown command causes one
    // script.
    ASSERT_TRUE(call("cmd=Status&v=1&data", 1));
    // Gives a late answer the chance to arrive; without it the check for a single script could
    // pass too early.
    zktest::pumpPending();
    EXPECT_EQ(scripts(), std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.Status1.data();"});
    EXPECT_TRUE(statuses.empty());
    EXPECT_NE(log.text().find("Invalid VAVWebCommandFactory request type: Status"), std::string::npos);
}

TEST_F(BridgeTest, LogAnswersSuccessAndErrorIsLoggedWithoutAnAnswer) {
    payloads = {{"ZKW_EMBEDDED_CALLBACKS.error1.data();", "TypeError: grid is undefined"},
                {"ZKW_EMBEDDED_CALLBACKS.log1.data();", "hello"}};
    load();
    zktest::LogCapture log;
    ASSERT_TRUE(call("cmd=error&v=1&data", 1));
    // The script count is reached when the data is requested, which can be before the reply is
    // handled, so the log text needs a wait of its own.
    ASSERT_TRUE(zktest::pumpUntil([&] { return log.text().find("WebViewJavaScriptError") != std::string::npos; }));
    EXPECT_NE(log.text().find("WebViewJavaScriptError: TypeError: grid is undefined"), std::string::npos) << log.text();
    // Three is the one script from the error call plus two from this one.
    ASSERT_TRUE(call("cmd=log&v=1&data", 3));
    EXPECT_EQ(scripts(), (std::vector<std::string>{"ZKW_EMBEDDED_CALLBACKS.error1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.log1.data();",
                                                   "ZKW_EMBEDDED_CALLBACKS.log1.success(\"success\");"}));
}

TEST_F(BridgeTest, OpenUrlOpensWebAndMailAddressesOnTheMainThreadOnly) {
    // The fourth payload needs the "js" raw string delimiter because its text contains a closing
    // parenthesis followed by a quote, which would end a plain raw string.
    payloads = {{"ZKW_EMBEDDED_CALLBACKS.openUrl1.data();", R"({"url":"https://help.example/topic?id=3"})"},
                {"ZKW_EMBEDDED_CALLBACKS.openUrl2.data();", R"({"url":"file:///etc/passwd"})"},
                {"ZKW_EMBEDDED_CALLBACKS.openUrl3.data();", R"({"url":"mailto:support@example.com"})"},
                {"ZKW_EMBEDDED_CALLBACKS.openUrl4.data();", R"js({"url":"javascript:alert(1)"})js"},
                {"ZKW_EMBEDDED_CALLBACKS.openUrl5.data();", R"({"type":"help"})"}};
    load();
    zktest::LogCapture log;
    std::size_t seen = 0;
    for (int v = 1; v <= 5; ++v) {
        // Each call adds a fetch and an answer, so the expected totals are 2, 4, 6, 8 and 10.
        // Refused addresses and the payload without a URL are answered with success too: the
        // answer tells the page that the command was handled, not that anything opened.
        seen += 2;
        ASSERT_TRUE(call("cmd=openUrl&v=" + std::to_string(v) + "&data", seen)) << v;
        EXPECT_EQ(scripts().back(), "ZKW_EMBEDDED_CALLBACKS.openUrl" + std::to_string(v) + ".success(\"success\");");
    }
    std::lock_guard lock(mutex);
    // Of five calls only the https and mailto ones reach the launcher, in call order.
    EXPECT_EQ(launches, (std::vector<std::string>{"xdg-open https://help.example/topic?id=3",
                                                  "xdg-open mailto:support@example.com"}));
    EXPECT_TRUE(launchedOnMain);
    const std::string text = log.text();
    EXPECT_NE(text.find("Refused to open a URL that is not a web or mail address: \"file:///etc/passwd\""),
              std::string::npos) << text;
    EXPECT_NE(text.find("\"javascript:alert(1)\""), std::string::npos) << text;
}

TEST_F(BridgeTest, NavigateOpensTheRouteInANewWindowRelativeToThePage) {
    payloads = {{"ZKW_EMBEDDED_CALLBACKS.navigate1.data();",
                 R"({"type":"invoice","id":"12","queryStringParameters":{"nameId":"7"}})"},
                {"ZKW_EMBEDDED_CALLBACKS.navigate2.data();", R"({"queryStringParameters":{"nameId":"9"}})"}};
    load();
    ASSERT_TRUE(call("cmd=navigate&v=1&data", 2, base::Dictionary{{"contentId", base::Value("main")}}));
    // The page's answer and the start of the command are waited for separately, so the test does
    // not depend on which comes first.
    ASSERT_TRUE(zktest::pumpUntil([&] { return started.size() == 1; }));
    ASSERT_TRUE(started[0]);
    // Type and id form the link, with the id under the key txnId. The nameId stays out of the link
    // and travels in the parameters.
    EXPECT_EQ(started[0]->zkwDeepLink(), "invoice?txnId=12");
    ASSERT_TRUE(started[0]->queryStringParameters());
    EXPECT_EQ(started[0]->queryStringParameters()->get("nameId").stringValue(), "7");
    EXPECT_TRUE(started[0]->openInNewWindow());
    EXPECT_EQ(scripts().back(), "ZKW_EMBEDDED_CALLBACKS.navigate1.success(\"success\");");

    // No type: an invoice for the name.
    ASSERT_TRUE(call("cmd=navigate&v=2&data", 4));
    ASSERT_TRUE(zktest::pumpUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(started[1]->zkwDeepLink(), "invoice?nameId=9");
}

TEST(ZKWWebNavigationCommandWithoutPage, ARouteThatIsNotAbsoluteOpensNothing) {
    std::vector<std::shared_ptr<ZKPNavigationCommand>> started;
    ZKPNavigationCommand::setStarter([&](const auto& command) { started.push_back(command); });
    zktest::LogCapture log;
    // This request has no page behind it and hence no base URL, so the route stays
    // "invoice?txnId=12" and is rejected, while the response is still a success.
    ZKWWebNavigationCommand command(std::make_shared<ZKWWebNavigationRequest>(
        *baseRequest("navigate", R"({"type":"invoice","id":"12"})")));
    auto response = command.execute();
    // Runs any start that was only queued, so that the empty list proves nothing was opened.
    zktest::pumpPending();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(response->status(), "success");
    EXPECT_NE(log.text().find("Invalid for navigation url: invoice?txnId=12"), std::string::npos) << log.text();
    // The starter captures a local list by reference and must be removed before that list goes out
    // of scope.
    ZKPNavigationCommand::setStarter({});
}

}  // namespace
