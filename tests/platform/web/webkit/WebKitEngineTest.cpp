// Web views over WebKitGTK on a real (virtual) X display: tests/support/with-display runs these under Xvfb.
// Pages come from the local test service; WebKit draws and runs them, the model's delegates hear it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "net/CookieStorage.h"
#include "net/TrustSettings.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "ui/desktop/DesktopBackend.h"
#include "ui/graphics/Image.h"
#include "web/Download.h"
#include "web/DownloadDelegate.h"
#include "web/ExportedObject.h"
#include "web/Frame.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "web/ResourceLoadDelegate.h"
#include "web/UIDelegate.h"
#include "web/WebView.h"
#include "web/webkit/WebKitEngine.h"
#include "platform/ui/desktop/XServer.h"

namespace {

using namespace web;
using zktest::TestService;

// The variable has to be exactly "1": unset, empty or "true" all count as no display, and the
// fixture then skips the test. The null check comes first because a string_view must not be built
// from a null pointer.
bool displayPresent() {
    const char* flag = std::getenv("ZK_TEST_DISPLAY");
    return flag && std::string_view(flag) == "1";
}

// Shortens service URLs to their path, so expected logs do not depend on the service's host or
// port. A URL of another scheme is kept whole, and a request without a URL becomes "?".
std::string pathOf(const net::URLRequest& request) {
    if (!request.url()) return "?";
    return request.url()->isHTTP() ? request.url()->path() : request.url()->absoluteString();
}

// One object hears five delegate roles, so their callbacks land in a single log in the order they
// happened. The tests compare that order, so changing the text of a log line changes what they
// must expect.
class Recorder : public PolicyDelegate, public FrameLoadDelegate, public ResourceLoadDelegate, public UIDelegate, public DownloadDelegate {
public:
    std::vector<std::string> log;
    // Bridge navigations are kept out of log. A page can send one at any moment, and a test's
    // exact list of "policy" lines stays the same whether or not one has arrived.
    std::vector<std::string> bridgeURLs;
    // Run from didClearWindowObject, before the page's own scripts. A test sets it before loading
    // in order to put native members on the window.
    std::function<void(const std::shared_ptr<ScriptObject>&)> onClearWindow;
    // Rises with each didFinishLoadForFrame and is not reset when a test clears log. Waits
    // therefore compare it with an earlier value, or with the total number of loads so far in the
    // test.
    int finished = 0;

    // Picks the lines that begin with one of the prefixes and keeps their order. The default
    // "\x01" matches nothing, because log lines begin with a plain word. Prefixes match from the
    // start of the line: "fail" takes "fail 5" but not "provisional-fail 102", while "resource"
    // would take "resource-finish /web/colour" as well.
    std::vector<std::string> only(std::string_view a, std::string_view b, std::string_view c = "\x01", std::string_view d = "\x01") const {
        std::vector<std::string> lines;
        for (const auto& line : log)
            for (auto prefix : {a, b, c, d})
                if (line.starts_with(prefix)) {
                    lines.push_back(line);
                    // Stops at the first matching prefix, so a line that fits two of them is still
                    // returned once.
                    break;
                }
        return lines;
    }

    void decidePolicyForNavigationAction(WebView&, const base::Dictionary& action, const net::URLRequest& request, Frame&,
                                         Frame* initiator, const std::shared_ptr<PolicyDecisionListener>& listener) override {
        if (request.url() && request.url()->hasScheme("zkbridge")) {
            bridgeURLs.push_back(request.url()->absoluteString() + " type " +
                                 std::to_string(action.get(kActionNavigationTypeKey).integerValue()) + " by " +
                                 (!initiator ? "none" : initiator->isMainFrame() ? "main" : "frame"));
            listener->ignore();
            return;
        }
        log.push_back("policy " + pathOf(request));
        listener->use();
    }
    void runJavaScriptAlertPanelWithMessage(WebView&, const std::string& message, Frame&) override { log.push_back("alert " + message); }
    bool runJavaScriptConfirmPanelWithMessage(WebView&, const std::string& message, Frame&) override {
        log.push_back("confirm " + message);
        return true;
    }
    void decidePolicyForMIMEType(WebView& view, const std::string& type, const net::URLRequest& request, Frame& frame,
                                 const std::shared_ptr<PolicyDecisionListener>& listener) override {
        log.push_back("mime " + type);
        // The base class makes the decision, so the tests see the default behaviour: text/html is
        // shown, and the text/csv attachment turns into a download.
        PolicyDelegate::decidePolicyForMIMEType(view, type, request, frame, listener);
    }
    void decidePolicyForNewWindowAction(WebView&, const base::Dictionary&, const net::URLRequest& request, const std::string& name,
                                        const std::shared_ptr<PolicyDecisionListener>& listener) override {
        log.push_back("new-window '" + name + "' " + pathOf(request));
        listener->use();
    }
    void unableToImplementPolicyWithError(WebView&, const base::Error& error, Frame&) override {
        log.push_back("unable " + std::to_string(error.code()));
    }
    // Returning null means no second view is made. The new-window test needs just the log line,
    // which shows that the request got this far after the new-window policy said use.
    std::shared_ptr<WebView> createWebViewWithRequest(WebView&, const std::optional<net::URLRequest>& request) override {
        log.push_back("create-window " + (request ? pathOf(*request) : std::string("-")));
        return nullptr;
    }
    void didStartProvisionalLoadForFrame(WebView&, Frame&) override { log.push_back("start"); }
    void didReceiveServerRedirectForProvisionalLoadForFrame(WebView&, Frame&) override { log.push_back("server-redirect"); }
    // The identifier is the string identifierForInitialRequest returned, so it keeps the first
    // path even after a redirect. Going from /web/moved to /web/colour is logged as "will-send
    // /web/moved to /web/colour", and the later response is still "response /web/moved". Without a
    // redirect response the " to" part is left out.
    std::optional<net::URLRequest> willSendRequest(WebView&, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirect, DataSource&) override {
        log.push_back("will-send " + *identifier.asString() + (redirect ? " to " + pathOf(request) : std::string()));
        return request;
    }
    // Downloads go to the test's home.
    void decideDestinationWithSuggestedFilename(Download& download, const std::string& filename) override {
        log.push_back("download-destination " + filename);
        download.setDestination(zktest::testHome() + "/" + filename, false);
    }
    void downloadDidFinish(Download&) override {
        log.push_back("download-finish");
        ++downloads;
    }
    void didFailWithError(Download&, const base::Error& error) override { log.push_back("download-fail " + std::to_string(error.code())); }
    int downloads = 0;
    void didCommitLoadForFrame(WebView&, Frame&) override { log.push_back("commit"); }
    void didClearWindowObject(WebView&, const std::shared_ptr<ScriptObject>& window, Frame&) override {
        log.push_back("window");
        if (onClearWindow) onClearWindow(window);
    }
    void didReceiveTitle(WebView&, const std::string& title, Frame&) override { log.push_back("title " + title); }
    void didFinishLoadForFrame(WebView&, Frame&) override {
        log.push_back("finish");
        ++finished;
    }
    void didFailLoadWithError(WebView&, const base::Error& error, Frame&) override { log.push_back("fail " + std::to_string(error.code())); }
    void didFailProvisionalLoadWithError(WebView&, const base::Error& error, Frame&) override {
        log.push_back("provisional-fail " + std::to_string(error.code()));
    }
    // The path itself serves as the resource's identifier. The later resource callbacks get it
    // back and read it as a string, so a value of another type here would break their dereference
    // of asString().
    base::Value identifierForInitialRequest(WebView&, const net::URLRequest& request, DataSource&) override {
        log.push_back("resource " + pathOf(request));
        return base::Value(pathOf(request));
    }
    void didReceiveResponse(WebView&, const base::Value& identifier, const std::shared_ptr<net::URLResponse>&, DataSource&) override {
        log.push_back("response " + *identifier.asString());
    }
    void didFinishLoadingFromDataSource(WebView&, const base::Value& identifier, DataSource&) override {
        log.push_back("resource-finish " + *identifier.asString());
    }
};

// A native object for pages: "add:to:" and the key "name" are exported, "secret" is not.
class Calculator : public ExportedObject {
public:
    Calculator() {
        // The sum is kept as a double and cut to a whole number on return, so 2 and 3 give 5 and
        // the page sees a number. A missing argument counts as 0. The call counter lets a test
        // prove whether a page's call reached the native object at all.
        defineOperation("add:to:", [this](const Arguments& arguments) -> std::optional<base::Value> {
            ++calls;
            double sum = 0;
            for (const auto& argument : arguments) sum += argument ? argument->doubleValue() : 0;
            return base::Value(static_cast<std::int64_t>(sum));
        });
        // Defined like the other operation but excluded below, so a test can tell "exists but is
        // hidden" from "does not exist". The page sees it as undefined.
        defineOperation("secret", [](const Arguments&) -> std::optional<base::Value> { return base::Value("hidden"); });
        defineKey("name", [] { return base::Value("calculator"); });
    }
    std::string className() const override { return "Calculator"; }
    // Both checks are allow lists: whatever is not named is excluded, so an operation or key added
    // to this class stays hidden from pages until it is named here. Page script writes the
    // selector "add:to:" as add_to_, with each colon turned into an underscore.
    bool isSelectorExcludedFromWebScript(std::string_view selector) const override { return selector != "add:to:"; }
    bool isKeyExcludedFromWebScript(std::string_view key) const override { return key != "name"; }
    int calls = 0;
};

constexpr std::string_view kColourPage =
    "<!DOCTYPE html><html><head><title>Colour</title><link rel=\"stylesheet\" href=\"/web/colour.css\"></head>"
    "<body><p id=\"text\">Hello from the service</p></body></html>";

class WebKitEngineTest : public ::testing::Test {
protected:
    // The order matters. The singletons are reset first, then the backend and the engine are
    // installed, and the window and view are made on top of them. Tests begin once the window is
    // mapped and has an X window id, because they read pixels from it and click in it by that id.
    void SetUp() override {
        // A skip ends SetUp here and the test body does not run, but googletest still calls
        // TearDown. That is why TearDown checks view_ and desktop_ before using them.
        if (!displayPresent()) GTEST_SKIP() << "needs a display: runs under tests/support/with-display";
        // WebKit's web-process sandbox cannot start as root in a container; for this test process only.
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        ui::Application::reset();
        ui::User::shared().reset();
        auto backend = ui::DesktopBackend::open();
        ASSERT_TRUE(backend) << "the display does not open";
        // The plain pointer is taken before the move below hands the backend over. It does not own
        // the backend and is meant for use while that backend is installed.
        desktop_ = backend.get();
        ui::Backend::install(std::move(backend));
        WebKitEngine::install();
        ASSERT_TRUE(x_.isOpen());
        // The test service has an authority of its own, which must be trusted before the first
        // load. TearDown takes the setting back because it lives in a shared object.
        net::TrustSettings::shared().setExtraCAFile(service_.caFile());

        service_.on("GET", "/web/colour", [](const TestService::Request&) {
            auto reply = TestService::Reply::text(std::string(kColourPage), 200, "text/html");
            // The cookie is set by the page and not by the style sheet. If the style sheet's
            // request carries it, the cookie has been through the shared store between the two
            // requests.
            reply.headers.emplace_back("Set-Cookie", "visit=1; Path=/");
            return reply;
        });
        // Full height and no margin make the green fill the whole view, so a pixel well below the
        // line of text can be compared with one exact colour.
        service_.reply("GET", "/web/colour.css",
                       TestService::Reply::text("html, body { margin: 0; height: 100%; background: rgb(20, 160, 90); }", 200, "text/css"));

        window_ = ui::Window::make("Web", {100, 100, 400, 300});
        window_->setContentView(ui::View::make());
        view_ = WebView::make({20, 20, 360, 260});
        // Checks that the view was really given the WebKit engine. With another engine the later
        // failures would be about loading or drawing and would hide the cause.
        ASSERT_TRUE(dynamic_cast<WebKitEngine*>(&view_->engine())) << "the desktop backend's engine serves web views";
        // Each cast selects a different base of the same Recorder. The resulting pointers share
        // ownership with recorder_, so the five roles write to one log.
        view_->setPolicyDelegate(std::static_pointer_cast<PolicyDelegate>(recorder_));
        view_->setFrameLoadDelegate(std::static_pointer_cast<FrameLoadDelegate>(recorder_));
        view_->setResourceLoadDelegate(std::static_pointer_cast<ResourceLoadDelegate>(recorder_));
        view_->setUIDelegate(std::static_pointer_cast<UIDelegate>(recorder_));
        view_->setDownloadDelegate(std::static_pointer_cast<DownloadDelegate>(recorder_));
        window_->contentView()->addSubview(view_);
        window_->makeKeyAndOrderFront();
        ASSERT_TRUE(zktest::pumpUntil([&] { return desktop_->isMapped(*window_) && desktop_->x11Window(*window_) != 0; }));
    }
    // Undone in the reverse of the setup: the view is closed and released, then the window, and
    // only then is the backend they were made on uninstalled. The steps also work after a SetUp
    // that stopped early.
    void TearDown() override {
        if (view_) view_->close();
        view_.reset();
        window_.reset();
        if (desktop_) ui::Backend::install(nullptr);
        ui::Application::reset();
        ui::User::shared().reset();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        (void)net::CookieStorage::shared().removeAllCookies();  // the shared store outlives the test
    }

    // Loads a path of the service and pumps the run loop until one more load has finished than
    // before the call. Comparing with the earlier count lets it be used several times in a test.
    // It returns void because ASSERT_TRUE needs that, and a timeout prints the log to show how far
    // the load came.
    void load(std::string_view path) {
        int before = recorder_->finished;
        view_->loadRequest(net::URLRequest(*net::URL::parse(service_.url(path))));
        ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->finished > before; })) << testing::PrintToString(recorder_->log);
    }

    TestService service_;
    ui::DesktopBackend* desktop_ = nullptr;
    zktest::XServer x_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<WebView> view_;
    // Made with the fixture, so it exists before SetUp hands it to the view as delegate, and tests
    // can set onClearWindow before their first load.
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(WebKitEngineTest, DrawsAPageOfTheServiceLoadedThroughOurLoadingAndAnswersEvaluation) {
    load("/web/colour");
    // The full life of one main document: the policy is asked before anything starts, the MIME
    // type is decided before the response is reported, and the window object is announced after
    // the commit but before the title is known.
    std::vector<std::string> expected{"policy /web/colour", "start", "resource /web/colour", "will-send /web/colour", "mime text/html",
                                      "response /web/colour", "commit", "window", "title Colour", "resource-finish /web/colour", "finish"};
    std::vector<std::string> mainLines;
    // The style sheet loads alongside the document, so its lines can fall at different places from
    // run to run. They are dropped here and the rest is compared in exact order; the style sheet
    // gets its own check below.
    for (const auto& line : recorder_->log)
        if (!line.ends_with("colour.css")) mainLines.push_back(line);
    EXPECT_EQ(mainLines, expected);
    EXPECT_EQ(view_->mainFrameTitle(), "Colour");

    // The style sheet came through net:: too: trusted by our settings, with the cookie of the shared store.
    ASSERT_TRUE(zktest::pumpUntil([&] { return service_.lastRequest("/web/colour.css").has_value(); }));
    EXPECT_EQ(service_.lastRequest("/web/colour.css")->header("Cookie").value_or(""), "visit=1");
    EXPECT_NE(std::find(recorder_->log.begin(), recorder_->log.end(), "resource-finish /web/colour.css"), recorder_->log.end());

    // WebKit draws the page where the view is.
    std::uint64_t xid = desktop_->x11Window(*window_);
    // Assigned inside the wait, because the view may have no place in the native window yet. Once
    // it has one, its size must be the 360 by 260 the view was made with.
    std::optional<ui::Rect> at;
    ASSERT_TRUE(zktest::pumpUntil([&] { return (at = desktop_->rectInNativeWindow(*view_)).has_value(); }));
    EXPECT_EQ(at->width, 360);
    EXPECT_EQ(at->height, 260);
    // The middle of the width and three quarters down: 180 and 195 from the view's top left
    // corner. The page's text is at the top, so this point shows plain background.
    int cx = static_cast<int>(at->x + at->width / 2), cy = static_cast<int>(at->y + at->height * 3 / 4);
    const ui::RGBA green{20, 160, 90, 255};
    // A finished load does not mean the pixels are on the screen yet, so the colour is polled. The
    // screenshot below is taken after that and can be compared without waiting.
    EXPECT_TRUE(zktest::pumpUntil([&] { return x_.pixel(xid, cx, cy) == green; }));
    ui::Image shot = x_.screenshot(xid);
    auto png = shot.pngData();
    ASSERT_TRUE(png);
    // The picture is left in the build directory for a person to look at, and each run overwrites
    // it. The check itself uses the image in memory.
    std::string file = std::string(ZK_BUILD_DIR) + "/webkit-page.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->length()));
    EXPECT_EQ(shot.pixel(cx, cy), green);
    // Outside the view the window's own content shows.
    EXPECT_NE(shot.pixel(static_cast<int>(at->x) - 5, cy), green);

    // The document's cookies are the shared store's, both ways.
    EXPECT_EQ(view_->evaluate("document.cookie"), "visit=1");
    (void)view_->evaluate("document.cookie = 'theme=dark; Path=/'");
    // The script wrote the cookie inside the page, and here it is looked for in the shared store
    // under the same URL. This is the direction from page to store; the "visit" cookie set by the
    // reply has shown the other.
    bool stored = false;
    for (const auto& cookie : net::CookieStorage::shared().cookiesForURL(*net::URL::parse(service_.url("/web/colour"))))
        stored = stored || (cookie.name() == "theme" && cookie.value() == "dark");
    EXPECT_TRUE(stored);
    EXPECT_EQ(view_->evaluate("document.cookie"), "visit=1; theme=dark");

    // Evaluation waits for the page's answer.
    EXPECT_EQ(view_->evaluate("document.getElementById('text').textContent"), "Hello from the service");
    // evaluate answers with text: the number 42 comes back as "42" and a boolean as "true". An
    // object and a thrown error both give the empty string, so that result alone cannot tell them
    // apart. The script host's own evaluate can, since it holds no value after an error.
    EXPECT_EQ(view_->evaluate("6 * 7"), "42");
    EXPECT_EQ(view_->evaluate("document.title === 'Colour'"), "true");
    EXPECT_EQ(view_->evaluate("({a: 1})"), "");
    EXPECT_EQ(view_->evaluate("throw new Error('no')"), "");
    auto raised = view_->scriptHost().evaluate(*view_->mainFrame(), "throw new Error('no')");
    EXPECT_FALSE(raised.has_value());
}

TEST_F(WebKitEngineTest, RedirectsOfTheDocumentAreOursAndDownloadsGoToTheDownloadDelegate) {
    service_.reply("GET", "/web/moved", TestService::Reply::redirect("/web/colour"));
    load("/web/moved");
    // The policy is asked twice, first for the address requested and again for the redirect's
    // target. The resource stays the same one under its first name, so "response" and
    // "resource-finish" still say /web/moved although the view's URL ends as /web/colour.
    std::vector<std::string> expected{"policy /web/moved", "start", "resource /web/moved", "will-send /web/moved",
                                      "will-send /web/moved to /web/colour", "server-redirect", "policy /web/colour",
                                      "mime text/html", "response /web/moved", "commit", "window", "title Colour",
                                      "resource-finish /web/moved", "finish"};
    std::vector<std::string> mainLines;
    for (const auto& line : recorder_->log)
        if (line.find("colour.css") == std::string::npos) mainLines.push_back(line);
    EXPECT_EQ(mainLines, expected);
    EXPECT_EQ(view_->mainFrameURL()->path(), "/web/colour");

    // A link to content a web view does not show becomes a download.
    TestService::Reply csv = TestService::Reply::text("date,amount\n2026-12-01,12.50\n", 200, "text/csv");
    // The suggested name tries to climb out of the directory. The delegate is expected to receive
    // plain "report.csv", so the file lands directly in the test's home.
    csv.headers.emplace_back("Content-Disposition", "attachment; filename=\"../report.csv\"");
    service_.reply("GET", "/web/report.csv", csv);
    // Cleared so that the "mime text/html" line of the page already loaded does not show up in the
    // list compared below.
    recorder_->log.clear();
    (void)view_->evaluate("var a = document.createElement('a'); a.href = '/web/report.csv'; document.body.appendChild(a); a.click()");
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->downloads == 1; })) << testing::PrintToString(recorder_->log);
    // The navigation ends as a provisional failure with code 102 while the download carries on.
    // The destination is settled before that failure is reported, and the finish comes last.
    EXPECT_EQ(recorder_->only("mime", "download", "provisional-fail"),
              (std::vector<std::string>{"mime text/csv", "download-destination report.csv", "provisional-fail 102", "download-finish"}));
    std::ifstream file(zktest::testHome() + "/report.csv");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "date,amount\n2026-12-01,12.50\n");
    // The page stays.
    EXPECT_EQ(view_->evaluate("document.title"), "Colour");
}

TEST_F(WebKitEngineTest, NewWindowsAndFormsOfThePageGoThroughTheDelegatesAndOurLoading) {
    service_.reply("GET", "/web/forms",
                   TestService::Reply::text("<html><body><a id=\"blank\" target=\"report\" href=\"/web/colour\">Report</a>"
                                            "<form method=\"post\" action=\"/web/submit\"><input name=\"amount\" value=\"12\"></form></body></html>",
                                            200, "text/html"));
    // This is the first finished load. The link below finishes none, since no new view is made, so
    // the form's result page is the second.
    load("/web/forms");
    recorder_->log.clear();
    (void)view_->evaluate("document.getElementById('blank').click()");
    // "create-window" is the later of the two lines, so once it is there "new-window" must be too.
    // The link's target, "report", arrives as the window name in the policy call.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder_->only("create-window", "\x01").empty(); })) << testing::PrintToString(recorder_->log);
    EXPECT_EQ(recorder_->only("new-window", "create-window"),
              (std::vector<std::string>{"new-window 'report' /web/colour", "create-window /web/colour"}));

    // A form's submission is decided by the policy delegate and sent by our loading, its data with it.
    service_.on("POST", "/web/submit", [](const TestService::Request& request) {
        return TestService::Reply::text("<html><head><title>Sent " + request.body + "</title></head><body></body></html>", 200, "text/html");
    });
    recorder_->log.clear();
    (void)view_->evaluate("document.forms[0].submit()");
    // The reply puts the request body into its title, so the form field named amount with the
    // value 12 comes back as "Sent amount=12". The title therefore proves that the data was sent
    // and that the answer was shown.
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->finished == 2; })) << testing::PrintToString(recorder_->log);
    EXPECT_EQ(recorder_->only("policy", "start", "commit", "title"),
              (std::vector<std::string>{"policy /web/submit", "start", "commit", "title Sent amount=12"}));
    auto sent = service_.lastRequest("/web/submit");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    EXPECT_EQ(view_->mainFrameURL()->path(), "/web/submit");
    EXPECT_EQ(view_->evaluate("document.title"), "Sent amount=12");
    // A page's own posts carry their data too.
    EXPECT_EQ(view_->evaluate("var r = new XMLHttpRequest(); r.open('POST', '/web/submit', false);"
                              "r.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded'); r.send('amount=7');"
                              "r.responseText.indexOf('Sent amount=7') >= 0"),
              "true");
}

TEST_F(WebKitEngineTest, ABridgeURLFromPageScriptReachesThePolicyDelegate) {
    // The page sends its bridge URL from a zero timeout set in the load handler, so the navigation
    // starts after that handler has returned. No bridge channel has been set in this test, which
    // is why both bridge URLs are expected "by none".
    service_.reply("GET", "/web/bridge",
                   TestService::Reply::text("<html><head><title>Bridge</title></head><body><a id=\"go\" href=\"zkbridge://open?id=7\">Open</a>"
                                            "<iframe src=\"/web/inner\"></iframe><iframe name=\"named\" src=\"/web/inner\"></iframe>"
                                            "<script>window.addEventListener('load', function () {"
                                            " setTimeout(function () { location.href = 'zkbridge://ready?from=page'; }, 0); });</script>"
                                            "</body></html>",
                                            200, "text/html"));
    service_.reply("GET", "/web/inner", TestService::Reply::text("<html><body><p id=\"inner\">inner</p></body></html>", 200, "text/html"));
    load("/web/bridge");
    // The frame elements' documents load without navigating the main frame, through our loading.
    ASSERT_TRUE(zktest::pumpUntil([&] { return service_.requestCount() >= 3; }));
    // Three requests have been served by now, the page and its two frames, yet the navigation
    // policy was asked about the page alone.
    EXPECT_EQ(recorder_->only("policy", "\x01"), (std::vector<std::string>{"policy /web/bridge"}));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder_->bridgeURLs.empty(); }));
    // Without the bridge channel WebKit does not say who started them.
    EXPECT_EQ(recorder_->bridgeURLs.front(), "zkbridge://ready?from=page type 5 by none");
    (void)view_->evaluate("document.getElementById('go').click()");
    // A script's change of location arrived as type 5 and the clicked link arrives as type 0. That
    // is how the policy delegate can tell them apart.
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->bridgeURLs.size() == 2; }));
    EXPECT_EQ(recorder_->bridgeURLs.back(), "zkbridge://open?id=7 type 0 by none");
    // Ignored: the page stays.
    EXPECT_EQ(view_->mainFrameURL()->path(), "/web/bridge");
    EXPECT_EQ(view_->evaluate("document.title"), "Bridge");

    // The page's dialogs are the UI delegate's.
    EXPECT_EQ(view_->evaluate("alert('careful'); confirm('sure?') ? 'yes' : 'no'"), "yes");
    EXPECT_EQ(recorder_->only("alert", "confirm"), (std::vector<std::string>{"alert careful", "confirm sure?"}));

    // A link to a page of the service: the policy delegate decides it and our loading fetches it.
    recorder_->log.clear();
    (void)view_->evaluate("var a = document.createElement('a'); a.href = '/web/colour'; document.body.appendChild(a); a.click()");
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->finished == 2; })) << testing::PrintToString(recorder_->log);
    EXPECT_EQ(recorder_->only("policy", "start", "commit", "finish"),
              (std::vector<std::string>{"policy /web/colour", "start", "commit", "finish"}));
    // Unlike the bridge links, this one is used and not ignored, so the view moves on and the page
    // before it can be gone back to.
    EXPECT_EQ(view_->mainFrameURL()->path(), "/web/colour");
    EXPECT_TRUE(view_->canGoBack());
}

// The bridge channel: the allowed page's own bridge links reach the policy as the main frame's; what a
// frame of another origin inside it starts, navigating itself, its parent or the top, is nobody's.
TEST_F(WebKitEngineTest, TheBridgeChannelNamesTheMainFrameOnlyForTheAllowedPagesOwnLinks) {
    // Two host names are pointed at the one local service. The pages then have different origins
    // although the same process serves them. The loading context is shared, so the mapping is
    // removed again at the end of the test.
    auto& loading = *net::LoadingContext::shared();
    const auto port = static_cast<std::uint16_t>(service_.port());
    for (const char* host : {TestService::kMakerHost, TestService::kForeignHost})
        ASSERT_TRUE(loading.setAddressForHost(host, port, "127.0.0.1", port));
    // The framed page follows a bridge link into the frame it is told, then tells its parent, which
    // follows a bridge link of its own.
    service_.reply("GET", "/web/foreign",
                   TestService::Reply::text("<html><body><script>window.addEventListener('message', function (e) {"
                                            " var a = document.createElement('a'); a.href = 'zkbridge://' + e.data + '?from=frame';"
                                            " a.target = {own: '_self', parent: '_parent', top: '_top'}[e.data];"
                                            " document.body.appendChild(a); a.click();"
                                            " try { ({own: window, parent: parent, top: top})[e.data].location.href = 'zkbridge://' + e.data +"
                                            " '?from=frame-script'; } catch (x) {}"
                                            " parent.postMessage('done-' + e.data, '*'); });</script></body></html>",
                                            200, "text/html"));
    const std::string page = "<html><head><title>Channel</title></head><body>"
                             "<iframe src=\"" + service_.urlForHost(TestService::kForeignHost, "/web/foreign") + "\"></iframe><script>"
                             "function follow(url) { var a = document.createElement('a'); a.href = url; document.body.appendChild(a);"
                             " a.click(); }"
                             "window.addEventListener('message', function (e) { follow('zkbridge://' + e.data); });"
                             "</script></body></html>";
    service_.reply("GET", "/web/channel", TestService::Reply::text(page, 200, "text/html"));
    const std::string channelPage = service_.urlForHost(TestService::kMakerHost, "/web/channel");
    auto loadChannelPage = [&] {
        int before = recorder_->finished;
        view_->loadRequest(net::URLRequest(*net::URL::parse(channelPage)));
        ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->finished > before; })) << testing::PrintToString(recorder_->log);
    };
    // The channel gets a name and the URL patterns of the pages it speaks for. It is set before
    // the page loads, and the page from the first host is the one expected to be named as main.
    view_->setBridgeChannel("ZKBridge", {"https://*.zelkara-online.example/*"});
    loadChannelPage();
    ASSERT_TRUE(zktest::pumpUntil([&] { return service_.lastRequest("/web/foreign").has_value(); }));

    for (const std::string target : {"own", "parent", "top"}) {
        SCOPED_TRACE(target);
        const std::string done = "zkbridge://done-" + target + " type 0 by main";
        (void)view_->evaluate("frames[0].postMessage('" + target + "', '*')");
        ASSERT_TRUE(zktest::pumpUntil([&] { return std::ranges::count(recorder_->bridgeURLs, done) == 1; }))
            << testing::PrintToString(recorder_->bridgeURLs);
    }
    // What the framed page started came, where WebKit let it go at all, without an initiator.
    for (const auto& line : recorder_->bridgeURLs) {
        // The search text matches both "from=frame" and "from=frame-script", so the clicked and
        // the scripted attempts are checked together. How many arrive is left open; what counts is
        // that none of them names an initiator.
        if (line.find("from=frame") != std::string::npos) {
            EXPECT_TRUE(line.ends_with(" by none")) << line;
        }
    }
    // The page's own script navigation lands in the main frame, which no frame of another origin may navigate.
    recorder_->bridgeURLs.clear();
    (void)view_->evaluate("location.href = 'zkbridge://script'");
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder_->bridgeURLs.empty(); }));
    EXPECT_EQ(recorder_->bridgeURLs, std::vector<std::string>{"zkbridge://script type 5 by main"});
    EXPECT_EQ(view_->mainFrameURL()->absoluteString(), channelPage);

    // With the channel closed, nobody's.
    view_->setBridgeChannel("", {});
    // The page is loaded afresh so that it runs without the channel from its start. The list is
    // cleared after the load, so the one link followed below is the only entry expected.
    loadChannelPage();
    recorder_->bridgeURLs.clear();
    (void)view_->evaluate("follow('zkbridge://link')");
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder_->bridgeURLs.empty(); }));
    EXPECT_EQ(recorder_->bridgeURLs, std::vector<std::string>{"zkbridge://link type 0 by none"});
    loading.removeAllHostAddresses();
}

// The main document's script navigations to the channel's scheme reach the policy as the main frame's and
// leave the document as it was; a frame of another origin, clicked or not, whatever its referrer policy,
// reaches it as nobody's when it navigates itself, and cannot navigate its parent (the top) at all.
TEST_F(WebKitEngineTest, TheChannelTakesTheMainDocumentsScriptNavigationsNotAForeignFrames) {
    auto& loading = *net::LoadingContext::shared();
    const auto port = static_cast<std::uint16_t>(service_.port());
    for (const char* host : {TestService::kMakerHost, TestService::kForeignHost})
        ASSERT_TRUE(loading.setAddressForHost(host, port, "127.0.0.1", port));
    // The framed page navigates the window it was last told of: at once, and again at the next click on it;
    // it tells its parent "done" after each.
    const std::string framed = "<script>var pending = null;"
                               "function act(what) { try { ({own: window, parent: parent, top: top})[what].location.href ="
                               " 'zkbridge://' + what + '?from=frame'; } catch (x) {} }"
                               "window.addEventListener('message', function (e) { pending = e.data; act(pending);"
                               " parent.postMessage('done', '*'); });"
                               "document.addEventListener('click', function () { if (pending) act(pending);"
                               " parent.postMessage('done', '*'); });</script>";
    // The 200 pixel block gives the framed document something to be clicked on. The frame sits at
    // the page's top left corner, so a click 50 pixels in from both edges of the view falls inside
    // it.
    const std::string body = "<body style=\"margin:0\"><div style=\"height:200px\">framed</div>" + framed + "</body></html>";
    service_.reply("GET", "/web/framed", TestService::Reply::text("<html><head></head>" + body, 200, "text/html"));
    service_.reply("GET", "/web/framed-no-referrer",
                   TestService::Reply::text("<html><head><meta name=\"referrer\" content=\"no-referrer\"></head>" + body, 200, "text/html"));
    // The page tells the application it is ready once loaded, as the service's pages do.
    auto page = [&](std::string_view frame, std::string_view attributes) {
        // The attributes are added right after the closing quote of src, so a text that is not
        // empty must begin with a space, as the referrerpolicy case does.
        return "<html><head><title>Ready</title><script>"
               "window.addEventListener('load', function () { setTimeout(function () { location.href = 'zkbridge://loaded'; }, 0); });"
               "</script></head><body style=\"margin:0\"><iframe style=\"border:0;width:300px;height:220px;display:block\" src=\"" +
               service_.urlForHost(TestService::kForeignHost, frame) + "\"" + std::string(attributes) + "></iframe></body></html>";
    };
    struct Case {
        const char* name;
        const char* frame;
        const char* attributes;
    };
    // The same steps run with the normal referrer and with it withheld in two ways, by the framed
    // document's meta tag and by the iframe's attribute. The expected results are the same, so
    // naming the initiator must not depend on the referrer.
    const Case cases[] = {{"plain", "/web/framed", ""},
                          {"meta no-referrer", "/web/framed-no-referrer", ""},
                          {"attribute no-referrer", "/web/framed", " referrerpolicy=\"no-referrer\""}};
    view_->setBridgeChannel("ZKBridge", {"https://*.zelkara-online.example/*"});
    std::optional<ui::Rect> at;
    // Found once for all cases, because the window and view do not move while the pages change.
    // The point to click is worked out from it.
    ASSERT_TRUE(zktest::pumpUntil([&] { return (at = desktop_->rectInNativeWindow(*view_)).has_value(); }));
    const std::uint64_t xid = desktop_->x11Window(*window_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_->bridgeURLs.clear();
        recorder_->log.clear();
        // The index comes from the element's address, giving /web/ready-0 to /web/ready-2. This
        // works because c is a reference into the array; a copy would have an address of its own.
        const std::string path = std::string("/web/ready-") + std::to_string(&c - cases);
        service_.reply("GET", path, TestService::Reply::text(page(c.frame, c.attributes), 200, "text/html"));
        const std::string url = service_.urlForHost(TestService::kMakerHost, path);
        int before = recorder_->finished;
        view_->loadRequest(net::URLRequest(*net::URL::parse(url)));
        ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->finished > before; })) << testing::PrintToString(recorder_->log);
        // The "loaded" message is sent from a timeout after the load event, so it can come after
        // the finish. Waiting for it here keeps it from being mixed up with the script navigation
        // that follows.
        ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->bridgeURLs.size() == 1; })) << testing::PrintToString(recorder_->bridgeURLs);
        EXPECT_EQ(recorder_->bridgeURLs, (std::vector<std::string>{"zkbridge://loaded type 5 by main"}));
        // The document stays, with its state.
        (void)view_->evaluate("window.marker = 'kept'");
        (void)view_->evaluate("location.href = 'zkbridge://script'");
        ASSERT_TRUE(zktest::pumpUntil([&] { return recorder_->bridgeURLs.size() == 2; }));
        EXPECT_EQ(recorder_->bridgeURLs.back(), "zkbridge://script type 5 by main");
        // The marker exists only in the running document, so a reload would lose it even if the
        // title looked the same. The frame count shows that the iframe is still there as well.
        EXPECT_EQ(view_->evaluate("document.title + ' ' + window.marker + ' ' + frames.length"), "Ready kept 1");
        EXPECT_EQ(view_->mainFrameURL()->absoluteString(), url);
        // One start and one commit belong to the page's own load. A bridge navigation that was
        // treated as a real load would add a second start or a failure here.
        EXPECT_EQ(recorder_->only("fail", "provisional-fail", "start", "commit"), (std::vector<std::string>{"start", "commit"}));

        for (const std::string target : {"own", "parent", "top"}) {
            SCOPED_TRACE(target);
            // The page's own navigation once the frame has acted on the message and on the click: the policy
            // hears it after all the frame's.
            const std::string mark = "zkbridge://after-" + target;
            (void)view_->evaluate("var heard = 0; window.onmessage = function (e) {"
                                  " if (e.data === 'done' && ++heard === 2) location.href = '" + mark + "'; }");
            (void)view_->evaluate("frames[0].postMessage('" + target + "', '*')");
            // A click through the X server reaches the frame as a user's click would, unlike a
            // click() made by script. The frame then repeats its navigation from inside its click
            // handler.
            x_.click(xid, static_cast<int>(at->x + 50), static_cast<int>(at->y + 50));
            ASSERT_TRUE(zktest::pumpUntil([&] { return std::ranges::count(recorder_->bridgeURLs, mark + " type 5 by main") == 1; }))
                << testing::PrintToString(recorder_->bridgeURLs);
        }
        for (const auto& line : recorder_->bridgeURLs) {
            if (line.find("from=frame") == std::string::npos) continue;
            EXPECT_TRUE(line.starts_with("zkbridge://own?") && line.ends_with(" by none")) << line;
        }
        EXPECT_EQ(view_->evaluate("document.title + ' ' + window.marker"), "Ready kept");
    }
    loading.removeAllHostAddresses();
}

TEST_F(WebKitEngineTest, PageScriptCallsANativeObjectSynchronouslyThroughItsAllowLists) {
    auto calculator = std::make_shared<Calculator>();
    // Called when the new document's window object is ready and before its scripts run. The inline
    // script can therefore use calculator and greeting in its first statement.
    recorder_->onClearWindow = [&](const std::shared_ptr<ScriptObject>& window) {
        ASSERT_TRUE(window->setValue("calculator", ScriptValue::native(calculator)));
        ASSERT_TRUE(window->setValue("greeting", ScriptValue("hello")));
    };
    // The page's inline script runs before the load ends: the object is there from the start.
    service_.reply("GET", "/web/native",
                   TestService::Reply::text("<html><head><title>Native</title></head><body><p id=\"out\"></p><script>"
                                            "var sum = calculator.add_to_(2, 3);"
                                            "document.getElementById('out').textContent = 'sum ' + sum + ' ' + typeof sum + ' ' +"
                                            " calculator.name + ' ' + typeof calculator.secret + ' ' + greeting;"
                                            "</script></body></html>",
                                            200, "text/html"));
    load("/web/native");
    EXPECT_EQ(calculator->calls, 1);
    // One text covers the whole exchange: add_to_(2, 3) gives 5 as a real number, the exported key
    // reads "calculator", the excluded operation is undefined, and the plain value is "hello". The
    // sum is used in the very next statement, so the call must have returned its result
    // synchronously.
    EXPECT_EQ(view_->evaluate("document.getElementById('out').textContent"), "sum 5 number calculator undefined hello");
    EXPECT_EQ(view_->evaluate("calculator.add_to_(40, 2)"), "42");
    EXPECT_EQ(calculator->calls, 2);
    // The hidden operation is undefined for the page, so calling it throws there and the catch
    // branch answers.
    EXPECT_EQ(view_->evaluate("try { calculator.secret(); 'called' } catch (e) { 'raised' }"), "raised");

    // A member set on the live document reaches it at once; reading goes to the page.
    auto window = view_->windowScriptObject();
    ASSERT_TRUE(window);
    // Set after the load, without a reload or another call of onClearWindow. The same native
    // object is now reachable under two names.
    ASSERT_TRUE(window->setValue("late", ScriptValue::native(calculator)));
    EXPECT_EQ(view_->evaluate("late.add_to_(1, 1)"), "2");
    auto greeting = window->valueForKey("greeting");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->string(), "hello");
}

TEST_F(WebKitEngineTest, AFrameOfAnotherOriginDoesNotReachTheWindowsNativeObjects) {
    auto calculator = std::make_shared<Calculator>();
    recorder_->onClearWindow = [&](const std::shared_ptr<ScriptObject>& window) {
        ASSERT_TRUE(window->setValue("calculator", ScriptValue::native(calculator)));
    };
    // A second service is a second origin with an authority of its own, which has to be trusted
    // too or the frame would not load.
    TestService other;
    // Both services' authorities are trusted (in a file of this test's own: copies of the program run side
    // by side).
    std::string both = zktest::testHome() + "/webkit-test-cas.pem";
    {
        std::ofstream out(both, std::ios::binary);
        // PEM certificates can simply follow one another in a file, so the two authorities become
        // one file for the single extra CA setting. The enclosing block closes the stream, which
        // puts the content on disk before the setting is given the path. TearDown removes the
        // setting again.
        for (const auto& file : {service_.caFile(), other.caFile()}) out << std::ifstream(file, std::ios::binary).rdbuf();
    }
    net::TrustSettings::shared().setExtraCAFile(both);
    // The intruder asks the bridge directly and reports what it got to its own service.
    other.reply("GET", "/web/intruder",
                TestService::Reply::text("<html><body><script>"
                                         "var r = new XMLHttpRequest(); r.open('GET', 'zk-bridge://page/call?' + encodeURIComponent("
                                         "JSON.stringify({id: 1, name: 'add_to_', args: [{v: 1}, {v: 2}]})), false);"
                                         "var text; try { r.send(); text = r.responseText; } catch (e) { text = 'refused'; }"
                                         "new Image().src = '/web/report?r=' + encodeURIComponent(text);"
                                         "</script></body></html>",
                                         200, "text/html"));
    // An empty 204 is enough for the image request: the report is in its query, which the service
    // keeps with the request.
    other.reply("GET", "/web/report", TestService::Reply::text("", 204));
    // The page calls the object once itself before the frame is parsed. That shows the object
    // works in this window and gives the count of 1 that must not grow.
    service_.reply("GET", "/web/host",
                   TestService::Reply::text("<html><body><script>calculator.add_to_(1, 1);</script><iframe src=\"" + other.url("/web/intruder") +
                                            "\"></iframe></body></html>",
                                            200, "text/html"));
    load("/web/host");
    ASSERT_TRUE(zktest::pumpUntil([&] { return other.lastRequest("/web/report").has_value(); }));
    // The report holds either the text the frame was answered with or "refused" if sending threw.
    // Either is accepted as long as it carries no "value" field, and the call count confirms that
    // the native operation did not run for the frame.
    std::string report = other.lastRequest("/web/report")->queryValue("r").value_or("");
    EXPECT_EQ(report.find("\"value\""), std::string::npos) << report;
    EXPECT_EQ(calculator->calls, 1);  // the page's own call only
}

}  // namespace
