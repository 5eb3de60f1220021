/*
 * Drives a web view against a test service and checks what its delegates hear, and in what order,
 * through loads, frames, downloads, history, scripts, dialogs and closing. Recorder acts as each
 * kind of delegate and writes to one log, and the page models write to the same log, so page
 * scripts and delegate calls can be compared in sequence. A test first sets its policies and model
 * setups, then loads a page and waits on the run loop until the main frame finishes or fails, and
 * then reads the log. Cookies, trust settings and URL protocols are shared by the whole process,
 * so what a test changes there is undone at its end.
 */
#include "web/WebView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "net/CookieStorage.h"
#include "net/HTTPURLResponse.h"
#include "net/TrustSettings.h"
#include "net/URLProtocol.h"
#include "net/URLError.h"
#include "ui/Window.h"
#include "web/DOMNode.h"
#include "web/DataSource.h"
#include "web/Document.h"
#include "web/Download.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "web/ScriptObject.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace web {
namespace {

using zktest::TestService;
using zktest::WebPages;

// The main frame reads "main" even when it has been given a name of its own, as the popup's frame
// is later on.
std::string label(Frame& frame) { return frame.isMainFrame() ? "main" : frame.name(); }

// HTTP addresses are cut to the path, so that the expected lines need not know the service's host.
// Other schemes keep their full text, and a request without a URL gives "?".
std::string pathOf(const net::URLRequest& request) {
    if (!request.url()) return "?";
    return request.url()->isHTTP() ? request.url()->path() : request.url()->absoluteString();
}

// Every delegate of a web view at once, writing each call as a line of one log.
class Recorder : public PolicyDelegate,
                 public FrameLoadDelegate,
                 public ResourceLoadDelegate,
                 public UIDelegate,
                 public DownloadDelegate,
                 public EditingDelegate {
public:
    std::vector<std::string> log;
    // Left empty, every navigation is answered with Use.
    std::function<PolicyAction(const net::URLRequest&, Frame&)> navigationPolicy;
    std::function<void(const std::shared_ptr<ScriptObject>&, Frame&)> onClearWindow;
    // Only Use has an effect here; any other value, or none, leaves the decision to the base
    // class.
    std::optional<PolicyAction> mimePolicy;
    // Left unset, a download is asked for its destination and gets none.
    std::optional<std::string> downloadFolder;
    bool vetoSelection = false;
    std::vector<std::string> alerts;
    // Null unless a test sets it, and then a page's request for a new window is answered with no
    // window.
    std::shared_ptr<WebView> windowToCreate;
    // These two count main frame loads only. Their sum rises once a main frame load has ended
    // either way, which is what the fixture waits for.
    int finishedMain = 0;
    int failedMain = 0;

    // Takes the shared pointer because each setter wants one of its own base type, and all six
    // then share ownership of the same recorder.
    static void attach(const std::shared_ptr<Recorder>& recorder, WebView& view) {
        view.setPolicyDelegate(std::static_pointer_cast<PolicyDelegate>(recorder));
        view.setFrameLoadDelegate(std::static_pointer_cast<FrameLoadDelegate>(recorder));
        view.setResourceLoadDelegate(std::static_pointer_cast<ResourceLoadDelegate>(recorder));
        view.setUIDelegate(std::static_pointer_cast<UIDelegate>(recorder));
        view.setDownloadDelegate(std::static_pointer_cast<DownloadDelegate>(recorder));
        view.setEditingDelegate(std::static_pointer_cast<EditingDelegate>(recorder));
    }
    // The lines that start with one of the prefixes.
    std::vector<std::string> only(std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> lines;
        for (const auto& line : log) {
            for (auto prefix : prefixes) {
                // Matches from the start of the line: "start" finds "start main" but not
                // "model-start app", and "download" finds all the download lines.
                if (line.starts_with(prefix)) {
                    lines.push_back(line);
                    // Leaves after the first match, so a line that fits two prefixes is listed
                    // once.
                    break;
                }
            }
        }
        return lines;
    }

    // Policy.
    void decidePolicyForNavigationAction(WebView&, const base::Dictionary& action, const net::URLRequest& request, Frame& frame,
                                         Frame*, const std::shared_ptr<PolicyDecisionListener>& listener) override {
        // The number is the navigation type. The tests below see 0 for a clicked link, 1 for a
        // page's own request, 2 for going back and 5 for a plain loadRequest or a child frame.
        log.push_back("policy " + label(frame) + " " + pathOf(request) + " type " + std::to_string(action.get(kActionNavigationTypeKey).integerValue()));
        // The answer is given before this call returns; LaterPolicy further down covers the case
        // where it comes later.
        PolicyAction decision = navigationPolicy ? navigationPolicy(request, frame) : PolicyAction::Use;
        if (decision == PolicyAction::Use) listener->use();
        else if (decision == PolicyAction::Ignore) listener->ignore();
        else listener->download();
    }
    void decidePolicyForNewWindowAction(WebView&, const base::Dictionary&, const net::URLRequest& request, const std::string& name,
                                        const std::shared_ptr<PolicyDecisionListener>& listener) override {
        log.push_back("new-window " + name + " " + pathOf(request));
        listener->use();
    }
    void decidePolicyForMIMEType(WebView& view, const std::string& type, const net::URLRequest& request, Frame& frame,
                                 const std::shared_ptr<PolicyDecisionListener>& listener) override {
        log.push_back("mime " + label(frame) + " " + type);
        // An unset mimePolicy never equals Use. The call below names the base class on purpose, as
        // an unqualified one would call this override again without end.
        if (mimePolicy == PolicyAction::Use) listener->use();
        else PolicyDelegate::decidePolicyForMIMEType(view, type, request, frame, listener);
    }
    void unableToImplementPolicyWithError(WebView&, const base::Error& error, Frame& frame) override {
        log.push_back("unable " + label(frame) + " " + std::to_string(error.code()));
    }

    // Frame loads.
    void didStartProvisionalLoadForFrame(WebView&, Frame& frame) override { log.push_back("start " + label(frame)); }
    void didReceiveServerRedirectForProvisionalLoadForFrame(WebView&, Frame& frame) override { log.push_back("server-redirect " + label(frame)); }
    void didCommitLoadForFrame(WebView&, Frame& frame) override { log.push_back("commit " + label(frame)); }
    void didClearWindowObject(WebView&, const std::shared_ptr<ScriptObject>& window, Frame& frame) override {
        log.push_back("window " + label(frame));
        if (onClearWindow) onClearWindow(window, frame);
    }
    void didReceiveTitle(WebView&, const std::string& title, Frame& frame) override { log.push_back("title " + label(frame) + " " + title); }
    void didFinishLoadForFrame(WebView&, Frame& frame) override {
        log.push_back("finish " + label(frame));
        if (frame.isMainFrame()) ++finishedMain;
    }
    void didFailLoadWithError(WebView&, const base::Error& error, Frame& frame) override {
        log.push_back("fail " + label(frame) + " " + std::to_string(error.code()));
        if (frame.isMainFrame()) ++failedMain;
    }
    void didFailProvisionalLoadWithError(WebView&, const base::Error& error, Frame& frame) override {
        log.push_back("provisional-fail " + label(frame) + " " + error.domain() + " " + std::to_string(error.code()));
        // Counts together with failures after the commit, so a wait ends on either kind.
        if (frame.isMainFrame()) ++failedMain;
    }

    // Resources.
    base::Value identifierForInitialRequest(WebView&, const net::URLRequest& request, DataSource&) override {
        log.push_back("resource " + pathOf(request));
        // The path of the first request becomes the identifier and names the resource in all later
        // lines. After a redirect from /web/to-frames to /web/frames, the response is therefore
        // still logged under /web/to-frames.
        return base::Value(pathOf(request));
    }
    std::optional<net::URLRequest> willSendRequest(WebView&, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirect, DataSource&) override {
        // A redirect response is passed only when this request follows one; the status and the new
        // path are then added to the line.
        if (redirect) log.push_back("will-send " + *identifier.asString() + " after " + std::to_string(net::asHTTP(redirect)->statusCode()) +
                                    " to " + pathOf(request));
        else log.push_back("will-send " + *identifier.asString());
        return request;
    }
    void didReceiveResponse(WebView&, const base::Value& identifier, const std::shared_ptr<net::URLResponse>& response, DataSource&) override {
        auto http = net::asHTTP(response);
        // A response that is not HTTP has no status code and is logged as 0.
        log.push_back("response " + *identifier.asString() + " " + std::to_string(http ? http->statusCode() : 0));
    }
    void didFinishLoadingFromDataSource(WebView&, const base::Value& identifier, DataSource&) override {
        log.push_back("resource-finish " + *identifier.asString());
    }
    void didFailLoadingWithError(WebView&, const base::Value& identifier, const base::Error& error, DataSource&) override {
        log.push_back("resource-fail " + *identifier.asString() + " " + std::to_string(error.code()));
    }

    // User interface.
    std::shared_ptr<WebView> createWebViewWithRequest(WebView&, const std::optional<net::URLRequest>& request) override {
        log.push_back("create-window " + (request ? pathOf(*request) : std::string("-")));
        // The new window begins its load before it is handed back, so a test finds the load
        // already under way when the page's call returns.
        if (windowToCreate && request) windowToCreate->loadRequest(*request);
        return windowToCreate;
    }
    void webViewShow(WebView&) override { log.push_back("show"); }
    void runJavaScriptAlertPanelWithMessage(WebView&, const std::string& message, Frame&) override { alerts.push_back(message); }
    bool runBeforeUnloadConfirmPanelWithMessage(WebView&, const std::string& message, Frame& frame) override {
        log.push_back("before-unload " + label(frame) + " " + message);
        return mayLeave;
    }
    void printFrameView(WebView&, Frame& frame) override { log.push_back("print " + label(frame)); }
    // The answer to the question asked before a page with unsaved work is left; false keeps the
    // page.
    bool mayLeave = true;

    // Downloads.
    void decideDestinationWithSuggestedFilename(Download& download, const std::string& filename) override {
        log.push_back("download-destination " + filename);
        // Passing false asks not to overwrite, so a second report.csv is saved as report-1.csv.
        // Without a folder the method returns with no destination set, and the download is
        // cancelled.
        if (downloadFolder) download.setDestination(*downloadFolder + "/" + filename, false);
    }
    void didCreateDestination(Download&, const std::string& path) override {
        // Only the file name is logged, because the folder differs from machine to machine.
        log.push_back("download-created " + std::filesystem::path(path).filename().string());
    }
    void didReceiveResponse(Download&, const std::shared_ptr<net::URLResponse>&) override { log.push_back("download-response"); }
    void didReceiveDataOfLength(Download&, std::uint64_t) override {
        // Data may arrive in any number of pieces, so a run of them is written as one line. Three
        // pieces in a row give a single "download-progress", which keeps the expected log stable.
        if (log.empty() || log.back() != "download-progress") log.push_back("download-progress");
    }
    void downloadDidFinish(Download&) override { log.push_back("download-finish"); }
    void didFailWithError(Download&, const base::Error& error) override { log.push_back("download-fail " + std::to_string(error.code())); }

    // Editing.
    bool shouldChangeSelectedDOMRange(WebView&, const std::optional<DOMRange>&, const std::optional<DOMRange>&, SelectionAffinity, bool) override {
        log.push_back("selection");
        // The question is logged before the answer, so a refused selection leaves a line too.
        return !vetoSelection;
    }
};

// A page model that logs its scripts into the recorder's log.
class LoggingModel : public PageModel {
public:
    LoggingModel(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Logs first and then lets the base class run, so whatever the page's own start handler causes
    // comes after this line in the log.
    void didStart() override {
        log_.push_back("model-start " + name_);
        PageModel::didStart();
    }
    void didLoad() override {
        log_.push_back("model-load " + name_);
        PageModel::didLoad();
    }

private:
    // A reference into the recorder, which therefore has to outlive the model.
    std::vector<std::string>& log_;
    std::string name_;
};

class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() {
        // The pages and the service's certificate authority have to be in place before the first
        // load. The trust setting is shared by the process, and the destructor clears it.
        service.install(pages);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        for (const char* name : {WebPages::kAppModel, WebPages::kNextModel, WebPages::kFramesModel, WebPages::kChildModel}) {
            std::string model = name;
            // The loop variable is copied into a string that the factory owns, since the factory
            // runs later, when a page that names this model is loaded.
            registrations.push_back(PageModel::registerNamed(model, [this, model] {
                auto page = std::make_shared<LoggingModel>(recorder->log, model);
                // The setup is looked up when the model is made, so a test must store it before
                // the load. It runs before the model is handed over, and so ahead of the model's
                // start.
                if (auto setup = setups.find(model); setup != setups.end()) setup->second(*page);
                // Each page that names a model adds one here, so models.back() belongs to the
                // newest such page.
                models.push_back(page);
                return page;
            }));
        }
        Recorder::attach(recorder, *view);
    }
    ~WebViewTest() override {
        // Closed in the destructor body, while the recorder, the setups and the models still
        // exist; the members are destroyed only after it.
        view->close();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        (void)net::CookieStorage::shared().removeAllCookies();  // the shared store outlives the test
    }

    net::URLRequest request(std::string_view path) { return net::URLRequest(*net::URL::parse(service.url(path))); }
    void load(std::string_view path) {
        // The count is taken before the request goes out, so a load that ends at once is still
        // noticed. Comparing with the old count also lets one test load several pages. A failed
        // ASSERT leaves only this helper, and the test itself carries on.
        int before = recorder->finishedMain + recorder->failedMain;
        view->loadRequest(request(path));
        ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain + recorder->failedMain > before; }));
    }
    TestService service;
    WebPages pages;
    // Declared before the view and the models, so it is destroyed after them and their reference
    // to its log stays valid.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<WebView> view = WebView::make();
    // Kept for as long as the fixture lives, since the factories behind them use its members.
    std::vector<PageModel::Registration> registrations;
    std::map<std::string, std::function<void(PageModel&)>> setups;
    std::vector<std::shared_ptr<LoggingModel>> models;
};

TEST_F(WebViewTest, DelegatesHearARedirectedLoadWithAnIframeInTheDesktopEnginesOrder) {
    service.reply("GET", "/web/to-frames", TestService::Reply::redirect("/web/frames"));
    load("/web/to-frames");

    // The policy is asked twice for the main frame, once for the first address and again for the
    // redirect's target. The type of the content is decided before the response is reported. The
    // child starts only after the parent's own resource has finished, and the parent's load and
    // finish lines wait for the child's.
    std::vector<std::string> expected = {
        "policy main /web/to-frames type 5",
        "start main",
        "resource /web/to-frames",
        "will-send /web/to-frames",
        "will-send /web/to-frames after 302 to /web/frames",
        "server-redirect main",
        "policy main /web/frames type 5",
        "mime main text/html",
        "response /web/to-frames 200",
        "commit main",
        "window main",
        "title main Frames",
        "model-start frames",
        "resource-finish /web/to-frames",
        "policy child /web/frame-child type 5",
        "start child",
        "resource /web/frame-child",
        "will-send /web/frame-child",
        "mime child text/html",
        "response /web/frame-child 200",
        "commit child",
        "window child",
        "title child Child",
        "model-start child",
        "resource-finish /web/frame-child",
        "model-load child",
        "finish child",
        "model-load frames",
        "finish main",
    };
    EXPECT_EQ(recorder->log, expected);

    // The frame tree and the data sources.
    auto main = view->mainFrame();
    ASSERT_EQ(main->childFrames().size(), 1u);
    auto child = main->childFrames()[0];
    EXPECT_EQ(child->name(), "child");
    EXPECT_EQ(child->parentFrame(), main);
    ASSERT_TRUE(child->frameElement());
    EXPECT_EQ(child->frameElement()->tagName, "iframe");
    EXPECT_EQ(main->findFrameNamed("child"), child);
    // A data source keeps both ends of a redirect: the initial request as it was asked, and the
    // request that gave the page.
    EXPECT_EQ(main->dataSource()->initialRequest().url()->path(), "/web/to-frames");
    EXPECT_EQ(main->dataSource()->request().url()->path(), "/web/frames");
    EXPECT_EQ(net::asHTTP(main->dataSource()->response())->statusCode(), 200);
    EXPECT_EQ(view->mainFrameURL()->path(), "/web/frames");
    EXPECT_EQ(view->mainFrameTitle(), "Frames");
    EXPECT_FALSE(view->isLoading());
    ASSERT_NE(view->backForwardList().currentItem(), nullptr);
    EXPECT_EQ(view->backForwardList().currentItem()->title(), "Frames");
}

TEST_F(WebViewTest, ParentFinishesAfterEveryChildFrameEvenWhenOneIsRefused) {
    // Two child frames, of which the policy refuses the first. A parent that waited for both to
    // finish would never finish itself.
    service.reply("GET", "/web/two-frames",
                  TestService::Reply::text(WebPages::page("Two", "", "<iframe name=\"skip\" src=\"/web/plain\"></iframe>"
                                                                     "<iframe name=\"child\" src=\"/web/frame-child\"></iframe>"),
                                           200, "text/html"));
    recorder->navigationPolicy = [](const net::URLRequest&, Frame& frame) {
        return frame.name() == "skip" ? PolicyAction::Ignore : PolicyAction::Use;
    };
    load("/web/two-frames");
    // There is no start line for the refused frame, and the parent still finishes after the other
    // one.
    EXPECT_EQ(recorder->only({"finish", "start"}), (std::vector<std::string>{"start main", "start child", "finish child", "finish main"}));
    ASSERT_EQ(view->mainFrame()->childFrames().size(), 2u);
    // The refused frame stays in the frame tree under its name but has no data source, as nothing
    // was loaded into it.
    EXPECT_FALSE(view->mainFrame()->findFrameNamed("skip")->dataSource());
    EXPECT_FALSE(service.lastRequest("/web/plain"));
}

TEST_F(WebViewTest, PolicyIgnoreStopsANavigationAndLeavesThePageAsItWas) {
    // A committed page is needed first, as the test is about what remains of it.
    load("/web/app");
    recorder->navigationPolicy = [](const net::URLRequest& request, Frame&) {
        return request.url()->path() == "/web/next" ? PolicyAction::Ignore : PolicyAction::Use;
    };
    // Cleared so that the comparison below covers only what the click causes.
    recorder->log.clear();
    ASSERT_TRUE(models.back()->clickLinkWithId("next"));
    // Lets pending work run, so that a load started in spite of the refusal would show up in the
    // log.
    zktest::pumpPending();

    EXPECT_EQ(recorder->log, std::vector<std::string>{"policy main /web/next type 0"});
    EXPECT_FALSE(service.lastRequest("/web/next"));
    EXPECT_EQ(view->mainFrameURL()->path(), "/web/app");
    EXPECT_EQ(view->evaluate("document.title"), "Company Home");

    // Ignored when the reply's type arrives: the load ends as interrupted by the policy.
    recorder->navigationPolicy = nullptr;
    // The wait ends through the failure count: the reply's type turns the load into a download,
    // and the main frame reports a failure before its commit. The earlier page therefore stays.
    load("/web/download");
    EXPECT_EQ(recorder->only({"provisional-fail"}), std::vector<std::string>{"provisional-fail main WebKitErrorDomain 102"});
    EXPECT_EQ(view->mainFrameURL()->path(), "/web/app");
}

TEST_F(WebViewTest, WindowObjectIsClearedBeforeThePageModelsFirstScript) {
    // The delegate installs a scripting object on every new window object.
    recorder->onClearWindow = [](const std::shared_ptr<ScriptObject>& window, Frame&) {
        auto bridge = ScriptObject::make();
        bridge->defineFunction("supportsNewWindow", [](const auto&, const auto&) -> ScriptResult { return ScriptValue(true); });
        // Installed when the window object is cleared, which is the last chance before the page's
        // own scripts look for it.
        ASSERT_TRUE(window->setValue("ZKWMacApp", ScriptValue(bridge)));
    };
    std::vector<std::string> seen;
    setups[WebPages::kAppModel] = [&](PageModel& model) {
        // Reads the bridge at the model's very start. If the window were handed to the delegate
        // any later, the first entry would be "undefined" instead of "object".
        model.setOnStart([&](PageModel& page) {
            seen.push_back(page.window()->evaluate("typeof ZKWMacApp")->string());
            seen.push_back(page.callMethod("ZKWMacApp", "supportsNewWindow")->evaluationText());
        });
    };
    load("/web/app");

    EXPECT_EQ(seen, (std::vector<std::string>{"object", "true"}));
    auto order = recorder->only({"commit", "window", "model-start"});
    EXPECT_EQ(order, (std::vector<std::string>{"commit main", "window main", "model-start app"}));
    // The view's window object is the main frame's own, so a delegate may use either.
    EXPECT_EQ(view->windowScriptObject(), view->mainFrame()->windowObject());
}

TEST_F(WebViewTest, BridgeURLFromThePageReachesThePolicyDelegate) {
    std::vector<std::string> bridged;
    recorder->navigationPolicy = [&](const net::URLRequest& request, Frame&) {
        // The scheme is matched without regard to case, while the full text keeps the page's
        // spelling, "TavrikNative", as the comparison below shows.
        if (request.url()->hasScheme("tavriknative")) {
            bridged.push_back(request.url()->absoluteString());
            return PolicyAction::Ignore;
        }
        return PolicyAction::Use;
    };
    setups[WebPages::kAppModel] = [](PageModel& model) {
        // One bridge URL is sent by the page as it loads and the other by the clicked link, so
        // both ways out of a page are seen to pass the policy.
        model.setOnLoad([](PageModel& page) { page.navigate("TavrikNative://?cmd=status&v=1&data=page-ready", NavigationType::Other); });
    };
    load("/web/app");
    ASSERT_TRUE(models.back()->clickLinkWithId("bridge"));

    EXPECT_EQ(bridged, (std::vector<std::string>{"TavrikNative://?cmd=status&v=1&data=page-ready", "TavrikNative://?cmd=status"}));
    // Refused, they never became loads: the page stays.
    EXPECT_EQ(recorder->only({"start"}), std::vector<std::string>{"start main"});
    EXPECT_EQ(view->mainFrameURL()->path(), "/web/app");
}

TEST_F(WebViewTest, CookiesOfAPageReplyLandInTheSharedStoreAndGoWithTheNextLoad) {
    load("/web/set-cookie");
    // Asks for another path than the one that set the cookie, because the cookie must apply to the
    // next page as well.
    auto cookies = net::CookieStorage::shared().cookiesForURL(*net::URL::parse(service.url("/web/next")));
    // An exact count works only because the fixture empties the shared store after each test.
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name(), "zkw_session");
    EXPECT_EQ(cookies[0].value(), "s3cr3t");

    load("/web/next");
    auto sent = service.lastRequest("/web/next");
    ASSERT_TRUE(sent);
    // The whole header is compared, so a second cookie going along would fail here too.
    EXPECT_EQ(sent->header("Cookie"), "zkw_session=s3cr3t");
    // The view's user agent goes with every request.
    EXPECT_EQ(sent->header("User-Agent"), view->userAgentForURL(*net::URL::parse(service.url("/web/next"))));
}

TEST_F(WebViewTest, DownloadLandsUnderTheSuggestedNamesBaseNameOnlyAndNeverOverwrites) {
    std::string folder = base::Paths::downloads();
    // The folder has to exist before the delegate names a file in it.
    ASSERT_TRUE(base::Files::createDirectory(folder));
    recorder->downloadFolder = folder;

    load("/web/download");
    // load returns as soon as the main frame has failed, when the download may still be running,
    // so its end is waited for separately.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder->only({"download-finish", "download-fail"}).empty(); }));
    // The order shows the hand-over: the download gets its response and its file first, then the
    // main frame's load ends with 102, and then the data flows into the file.
    EXPECT_EQ(recorder->only({"download", "mime", "provisional-fail"}),
              (std::vector<std::string>{"mime main application/octet-stream", "download-response", "download-destination report.csv",
                                        "download-created report.csv", "provisional-fail main WebKitErrorDomain 102", "download-progress",
                                        "download-finish"}));
    auto landed = base::Files::readFile(folder + "/report.csv");
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->toString(), WebPages::kDownloadBody);
    // Looks one and two levels above the folder, where a suggested name with folder parts in it
    // could have landed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path() / "outside"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path().parent_path() / "outside"));

    // A navigation the policy sends to the download: the second copy takes a free name.
    recorder->log.clear();
    // Here the navigation policy itself asks for a download, before any reply has been seen,
    // whereas the first download came from the type of the reply.
    recorder->navigationPolicy = [](const net::URLRequest&, Frame&) { return PolicyAction::Download; };
    view->loadRequest(request("/web/download"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder->only({"download-finish", "download-fail"}).empty(); }));
    // report.csv is taken, so the copy becomes report-1.csv, and the first file is still there
    // afterwards.
    EXPECT_EQ(recorder->only({"download-created"}), std::vector<std::string>{"download-created report-1.csv"});
    EXPECT_TRUE(base::Files::readFile(folder + "/report.csv"));
    EXPECT_TRUE(base::Files::readFile(folder + "/report-1.csv"));
}

TEST_F(WebViewTest, UsingContentTheViewCannotShowFailsTheLoad) {
    // Overrides the default decision, which would have turned this type into a download.
    recorder->mimePolicy = PolicyAction::Use;
    load("/web/download");
    // The "download" prefix is in the list to prove an absence: none of the expected lines has it,
    // so no download was begun. The policy delegate hears of the failure first, then the resource,
    // then the frame.
    EXPECT_EQ(recorder->only({"unable", "provisional-fail", "resource-fail", "download"}),
              (std::vector<std::string>{"unable main 100", "resource-fail /web/download 100", "provisional-fail main WebKitErrorDomain 100"}));
    // No page had been committed in this view before, and the failed load leaves none behind.
    EXPECT_FALSE(view->mainFrame()->dataSource());
}

TEST_F(WebViewTest, DownloadWithoutADestinationIsCancelledAndLeavesNoFile) {
    // No download folder is set, so the recorder is asked for a destination and returns without
    // giving one.
    load("/web/download");
    zktest::pumpPending();
    // No created, finish or fail line follows the question: the cancellation is silent, and the
    // download leaves the view's list.
    EXPECT_EQ(recorder->only({"download-"}), (std::vector<std::string>{"download-response", "download-destination report.csv"}));
    EXPECT_TRUE(view->downloads().empty());
}

TEST_F(WebViewTest, EvaluationAnswersThePageModelsStringSynchronously) {
    EXPECT_EQ(view->evaluate("document.title"), "");  // no document yet
    setups[WebPages::kAppModel] = [](PageModel& model) {
        // A prepared answer for this one script text, given without running anything.
        model.answer("zkw.embeddedController.contentTitle()", ScriptValue("Invoices"));
        // The pattern ends at the opening parenthesis, so the call is answered whatever its
        // arguments are.
        model.answerMatching("^zkw\\.embeddedController\\.canHandleAction\\(", ScriptValue("TRUE"));
        model.setOnStart([](PageModel& page) {
            auto controller = page.objectAtKeyPath("zkw.embeddedController");
            controller->defineFunction("isClientCompany", [](const auto&, const auto&) -> ScriptResult { return ScriptValue(true); });
            // Holds the page by reference; the fixture's models list keeps that page alive while
            // the function can be called.
            controller->defineFunction("openNavItem", [&page](const auto&, const ScriptArguments& arguments) -> ScriptResult {
                page.setTitle("Opened " + arguments.at(0).string());
                return ScriptValue();
            });
        });
    };
    load("/web/app");
    auto page = models.back();

    // The first three rows meet prepared answers, and outer spaces or a closing semicolon do not
    // get in the way. The other rows are worked out from the page's objects. The view returns text
    // only, so undefined, a raised error and a statement the interpreter does not know all come
    // out as "".
    struct Case {
        const char* script;
        const char* answer;
    } cases[] = {
        {"zkw.embeddedController.contentTitle()", "Invoices"},
        {"  zkw.embeddedController.contentTitle()  ", "Invoices"},
        {"zkw.embeddedController.canHandleAction(\"trowser\");", "TRUE"},
        {"typeof zkw.embeddedController", "object"},
        {"typeof zkw.embeddedController.isClientCompany", "function"},
        {"typeof zkw.embeddedController.isShowingSpinner", "undefined"},
        {"zkw.embeddedController.isClientCompany()", "true"},
        {"typeof zkw.companyL10nAttribs", "undefined"},
        {"zkw.companyL10nAttribs.locale", ""},  // raises: the answer is empty
        {"document.title", "Company Home"},
        {"window.location.pathname", "/web/app"},
        {"document.readyState", "complete"},
        {"var x = function() { return 1; }", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(view->evaluate(c.script), c.answer) << c.script;

    // The script's effect is complete when evaluate returns: the frame title, the delegate's last
    // line and the history entry are checked with no pumping in between.
    EXPECT_EQ(view->evaluate("zkw.embeddedController.openNavItem('clients');"), "");
    EXPECT_EQ(view->mainFrameTitle(), "Opened clients");
    EXPECT_EQ(recorder->log.back(), "title main Opened clients");
    EXPECT_EQ(view->backForwardList().currentItem()->title(), "Opened clients");
    // The first script recorded is the first row of the table. The evaluation made before the load
    // had no page model to reach.
    EXPECT_EQ(page->evaluatedScripts().front(), "zkw.embeddedController.contentTitle()");
}

TEST_F(WebViewTest, HTMLTextLoadsWithItsBaseURLAndReloadsFromTheText) {
    // The base URL serves twice: the link "next" resolves against it to /web/next, and it becomes
    // the address of the frame.
    view->loadHTMLString(WebPages::page("Local", "") + "<a href=\"next\">n</a>", *net::URL::parse(service.url("/web/")));
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 1; }));
    auto document = view->mainFrame()->document();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), "Local");
    ASSERT_EQ(document->links().size(), 1u);
    EXPECT_EQ(document->links()[0].url->absoluteString(), service.url("/web/next"));
    EXPECT_EQ(view->mainFrameURL()->absoluteString(), service.url("/web/"));
    // The service is never asked for the base URL, as the text is the whole document.
    EXPECT_EQ(service.requestCount(), 0u);

    // Reloading starts from the kept text again. A fetch of the base URL would raise the request
    // count checked below.
    view->reload();
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 2; }));
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_EQ(view->mainFrameTitle(), "Local");

    // Without a base URL the document is about:blank's.
    view->loadHTMLString("<title>Blank</title>", std::nullopt);
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 3; }));
    EXPECT_EQ(view->mainFrameURL()->absoluteString(), "about:blank");
    EXPECT_EQ(view->mainFrameTitle(), "Blank");
}

TEST_F(WebViewTest, BackForwardListFollowsCommittedMainFrameLoads) {
    load("/web/app");
    load("/web/next");
    ASSERT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    EXPECT_EQ(view->backForwardList().backItem()->title(), "Company Home");

    recorder->log.clear();
    // The return value says only that there was an entry to go back to. The load itself runs
    // later, so the third finish is waited for.
    ASSERT_TRUE(view->goBack());
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 3; }));
    // Going back asks the policy like any other navigation, with a type of its own.
    EXPECT_EQ(recorder->log.front(), "policy main /web/app type 2");
    EXPECT_EQ(view->mainFrameURL()->path(), "/web/app");
    EXPECT_TRUE(view->canGoForward());
    // Moving through the list changes the current position and adds nothing: two pages were loaded
    // and there are still two entries. The reload further down keeps to the same rule.
    EXPECT_EQ(view->backForwardList().items().size(), 2u);

    ASSERT_TRUE(view->goForward());
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 4; }));
    EXPECT_EQ(view->backForwardList().currentItem()->title(), "Next Page");

    view->reload();
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 5; }));
    EXPECT_EQ(view->backForwardList().items().size(), 2u);

    // Switched off and on, the list is empty.
    view->setMaintainsBackForwardList(false);
    view->setMaintainsBackForwardList(true);
    EXPECT_TRUE(view->backForwardList().items().empty());
    EXPECT_FALSE(view->goBack());
}

TEST_F(WebViewTest, StoppingEndsLoadsWithTheCancellationCode) {
    // The delay leaves ample time to stop the load while the reply is still outstanding.
    service.on("GET", "/web/slow", [](const TestService::Request&) {
        auto reply = TestService::Reply::text(WebPages::page("Slow", ""), 200, "text/html");
        reply.delaySeconds = 5;
        return reply;
    });
    view->loadRequest(request("/web/slow"));
    // Waits until the request is on its way; stopping earlier would not produce the resource
    // failure expected below.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !recorder->only({"will-send"}).empty(); }));
    EXPECT_TRUE(view->isLoading());
    // Both failures are reported before this call returns, as nothing is pumped between it and the
    // checks. The resource fails first, then the frame, both with the cancellation code -999.
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(recorder->only({"resource-fail", "provisional-fail"}),
              (std::vector<std::string>{"resource-fail /web/slow -999", "provisional-fail main URLErrorDomain -999"}));
    EXPECT_FALSE(view->mainFrame()->provisionalDataSource());
}

TEST_F(WebViewTest, ResourceDelegateMayReplaceOrRefuseTheRequest) {
    class Rewriter : public ResourceLoadDelegate {
    public:
        std::string target;
        std::optional<net::URLRequest> willSendRequest(WebView&, const base::Value&, net::URLRequest request,
                                                       const std::shared_ptr<net::URLResponse>&, DataSource&) override {
            // An empty target refuses the request, and a set one replaces the address, so the one
            // class covers both halves of the test.
            if (target.empty()) return std::nullopt;
            // Resolved against the original URL, so /web/next keeps the host of the service.
            request.setURL(request.url()->resolve(target));
            return request;
        }
    };
    auto rewriter = std::make_shared<Rewriter>();
    // Takes only the recorder's place for resources. The recorder still hears the frame loads,
    // which the fixture's load depends on.
    view->setResourceLoadDelegate(rewriter);

    rewriter->target = "/web/next";
    load("/web/app");
    EXPECT_EQ(view->mainFrameTitle(), "Next Page");
    // The data source remembers what was asked for, although another page was sent for and shown,
    // and /web/app itself never reached the service.
    EXPECT_EQ(view->mainFrame()->dataSource()->initialRequest().url()->path(), "/web/app");
    EXPECT_FALSE(service.lastRequest("/web/app"));

    rewriter->target.clear();
    load("/web/plain");
    // A refused request ends the load like a cancelled one, with the same code, and nothing goes
    // out.
    EXPECT_EQ(recorder->only({"provisional-fail"}).back(), "provisional-fail main URLErrorDomain -999");
    EXPECT_FALSE(service.lastRequest("/web/plain"));
}

TEST_F(WebViewTest, PageAsksTheUserInterfaceAndTheEditingDelegate) {
    load("/web/app");
    auto page = models.back();

    page->alert("Saved");
    EXPECT_EQ(recorder->alerts, std::vector<std::string>{"Saved"});
    EXPECT_FALSE(page->confirm("Leave?"));         // the delegate's default
    EXPECT_EQ(page->prompt("Name?"), std::nullopt);  // likewise
    // The outer optional tells whether the callback ran at all, the inner one whether files were
    // chosen. An empty inner value means that the choice was cancelled.
    std::optional<std::optional<std::vector<std::string>>> chosen;
    page->chooseFiles(true, [&](auto files) { chosen = files; });
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(*chosen);  // cancelled

    DOMRange range{"amount", 0, "amount", 3};
    EXPECT_TRUE(page->changeSelection(range));
    recorder->vetoSelection = true;
    EXPECT_FALSE(page->changeSelection(DOMRange{"memo", 0, "memo", 1}));
    // The refused change leaves the earlier selection, characters 0 to 3 of "amount", in place.
    EXPECT_EQ(page->selection(), range);

    // A window.open: the policy, then the UI delegate makes and shows the window, which loads.
    auto popup = WebView::make();
    auto popupRecorder = std::make_shared<Recorder>();
    Recorder::attach(popupRecorder, *popup);
    // Makes the recorder answer the page's request with this window; with null the page would get
    // none.
    recorder->windowToCreate = popup;
    recorder->log.clear();
    page->openWindow("/web/next", "report");
    // The opener hears two questions and no more: the policy for the new window, then the request
    // to create it. Showing it is asked of the new window's own delegate, which is why that line
    // is in the other log.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"new-window report /web/next", "create-window /web/next"}));
    EXPECT_EQ(popupRecorder->log.back(), "show");
    // The name given to openWindow becomes the name of the new view's main frame, so the page can
    // find the window again by it.
    EXPECT_EQ(popup->mainFrame()->name(), "report");
    ASSERT_TRUE(zktest::pumpUntil([&] { return popupRecorder->finishedMain == 1; }));
    EXPECT_EQ(popup->mainFrameTitle(), "Next Page");
    popup->close();

    // Context menus: default items through the UI delegate, none when switched off.
    base::Dictionary link{{std::string(kElementLinkURLKey), service.url("/web/next")}};
    auto items = view->contextMenuItemsForElement(link);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->title(), kContextMenuOpenLinkInNewWindow);
    auto preferences = std::make_shared<WebPreferences>();
    preferences->setContextMenusEnabled(false);
    view->setPreferences(preferences);
    EXPECT_TRUE(view->contextMenuItemsForElement(link).empty());
}

TEST_F(WebViewTest, ResourcesThePageLoadsReachTheResourceDelegateWithTheirRedirects) {
    service.reply("GET", "/web/api/moved", TestService::Reply::redirect("/web/api/data"));
    service.reply("GET", "/web/api/data", TestService::Reply::text("{\"ok\":true}", 200, "application/json"));
    // This page is chosen because its reply sets the cookie that the resource request must carry
    // at the end of the test.
    load("/web/set-cookie");
    recorder->log.clear();
    std::optional<std::string> body;
    // The relative address resolves against the page, so "api/moved" asked from /web/set-cookie
    // becomes /web/api/moved.
    models.back()->loadResource("api/moved", [&](std::shared_ptr<net::URLResponse> response, base::Data data, std::optional<base::Error> error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(net::asHTTP(response)->statusCode(), 200);
        body = data.toString();
    });
    // The callback writes to a local variable by reference, so the test waits for it before it
    // goes on.
    ASSERT_TRUE(zktest::pumpUntil([&] { return body.has_value(); }));
    EXPECT_EQ(*body, "{\"ok\":true}");
    // A page's own resource goes through the resource delegate only: there is no policy, start or
    // commit line, and the redirect keeps the identifier of the first request.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"resource /web/api/moved", "will-send /web/api/moved",
                                                       "will-send /web/api/moved after 302 to /web/api/data", "response /web/api/moved 200",
                                                       "resource-finish /web/api/moved"}));
    // The cookie also goes with the request that follows the redirect, not just with the first
    // one.
    EXPECT_EQ(service.lastRequest("/web/api/data")->header("Cookie"), "zkw_session=s3cr3t");
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, APagesOwnRequestsKeepTheirMethodAndBody) {
    service.reply("POST", "/web/form", TestService::Reply::text(zktest::WebPages::page("Sent", zktest::WebPages::kNextModel), 200,
                                                                "text/html; charset=utf-8"));
    service.reply("POST", "/web/api/save", TestService::Reply::text("{\"saved\":true}", 200, "application/json"));
    load("/web/app");
    recorder->log.clear();
    // Builds a POST with the given body. The same shape is used for a background request and for a
    // navigation, as neither may turn into a plain GET on the way.
    auto post = [this](const char* path, const char* body) {
        net::URLRequest made = request(path);
        made.setHTTPMethod("POST");
        made.setHTTPBody(base::Data::fromString(body));
        return made;
    };
    std::optional<std::string> reply;
    models.back()->loadResourceWithRequest(post("/web/api/save", "{\"n\":1}"),
                                           [&](std::shared_ptr<net::URLResponse>, base::Data data, std::optional<base::Error> error) {
                                               EXPECT_FALSE(error);
                                               reply = data.toString();
                                           });
    ASSERT_TRUE(zktest::pumpUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(*reply, "{\"saved\":true}");
    EXPECT_EQ(service.lastRequest("/web/api/save")->body, "{\"n\":1}");
    recorder->log.clear();
    models.back()->navigateWithRequest(post("/web/form", "a=1&b=2"));
    // The page itself begins this navigation, so the fixture's load cannot be used, and the new
    // title shows that the reply has arrived.
    ASSERT_TRUE(zktest::pumpUntil([&] { return view->mainFrameTitle() == "Sent"; }));
    EXPECT_EQ(recorder->log.front(), "policy main /web/form type 1");
    EXPECT_EQ(service.lastRequest("/web/form")->method, "POST");
    // Checked at the service, so the body has survived the policy step and the resource delegate
    // on its way out.
    EXPECT_EQ(service.lastRequest("/web/form")->body, "a=1&b=2");
}

TEST_F(WebViewTest, LeavingAPageWithUnsavedWorkAsksAfterThePolicy) {
    load("/web/app");
    // The message belongs to the page now shown. It is what makes leaving a question at all.
    models.back()->setBeforeUnloadMessage("You have unsaved changes");
    models.back()->print();
    EXPECT_EQ(recorder->log.back(), "print main");
    recorder->mayLeave = false;
    recorder->log.clear();
    // Called directly, because a refused departure ends in neither a finish nor a failure, and the
    // fixture's load would wait for one in vain.
    view->loadRequest(request("/web/next"));
    zktest::pumpPending();
    // The policy is asked first and the user second. No start or failure line follows, so staying
    // counts as no load at all.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"policy main /web/next type 5", "before-unload main You have unsaved changes"}));
    EXPECT_EQ(view->mainFrameTitle(), "Company Home");

    recorder->mayLeave = true;
    // The same page is still there with its message, so this time the question is asked again and
    // answered with yes.
    load("/web/next");
    EXPECT_EQ(view->mainFrameTitle(), "Next Page");
}

TEST_F(WebViewTest, ClosesWithItsWindowUnlessToldNotTo) {
    auto window = ui::Window::make("Company");
    // Being the content view is what ties the web view to the window's closing.
    window->setContentView(view);
    view->setCustomUserAgent("Zelkara/1.0");
    EXPECT_EQ(view->userAgentForURL(*net::URL::parse("https://example.invalid/")), "Zelkara/1.0");
    window->close();
    EXPECT_TRUE(view->isClosed());
    // A closed view still takes scripts and answers them with the empty text.
    EXPECT_EQ(view->evaluate("document.title"), "");

    auto kept = WebView::make();
    kept->setShouldCloseWithWindow(false);
    auto other = ui::Window::make("Other");
    other->setContentView(kept);
    other->close();
    EXPECT_FALSE(kept->isClosed());
    // The window left this view open, so the test closes it itself.
    kept->close();
}

// A registered URL protocol that serves a page of its own.
class LocalPageProtocol : public net::URLProtocol {
public:
    using URLProtocol::URLProtocol;
    // Reports in the order a loader expects: response, data, finish. All of it happens inside this
    // one call, so the view must cope with a load that is complete before startLoading returns.
    // The text/html type is what lets the view show the data as a page.
    void startLoading() override {
        auto response = std::make_shared<net::URLResponse>(*request().url(), "text/html", -1, "utf-8");
        client()->didReceiveResponse(response, net::URLCacheStoragePolicy::NotAllowed);
        client()->didLoadData(base::Data::fromString(WebPages::page("Local Page", WebPages::kNextModel)));
        client()->didFinishLoading();
    }
    void stopLoading() override {}
};

TEST_F(WebViewTest, LoadsGoThroughRegisteredURLProtocols) {
    // A class is registered as a name, a test for the requests it takes and a function that makes
    // an instance. The test looks for a URL first, since a request may have none.
    net::URLProtocol::registerClass({"LocalPageProtocol",
                                     [](const net::URLRequest& request) { return request.url() && request.url()->hasScheme("zklocal"); },
                                     [](const net::URLRequest& request, std::optional<net::CachedURLResponse> cached,
                                        std::shared_ptr<net::URLProtocolClient> client) {
                                         return std::make_shared<LocalPageProtocol>(request, std::move(cached), std::move(client));
                                     }});
    view->loadRequest(net::URLRequest(*net::URL::parse("zklocal://pages/help")));
    // Failures are counted too, so a protocol that was not picked ends the wait at once.
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain + recorder->failedMain == 1; }));
    // The registry is shared by the process, so the class is taken out by name once the load is
    // over.
    net::URLProtocol::unregisterClass("LocalPageProtocol");
    EXPECT_EQ(view->mainFrameTitle(), "Local Page");
    EXPECT_EQ(recorder->only({"model-start"}), std::vector<std::string>{"model-start next"});
}

TEST_F(WebViewTest, PolicyMayDecideLaterAndANewerNavigationWins) {
    class LaterPolicy : public PolicyDelegate {
    public:
        // Keeping the listeners is what puts the decision off; the view waits while they are held.
        std::vector<std::shared_ptr<PolicyDecisionListener>> waiting;
        void decidePolicyForNavigationAction(WebView&, const base::Dictionary&, const net::URLRequest&, Frame&, Frame*,
                                             const std::shared_ptr<PolicyDecisionListener>& listener) override {
            waiting.push_back(listener);
        }
    };
    auto policy = std::make_shared<LaterPolicy>();
    // Replaces the recorder for policy questions only, so the start lines checked below still
    // reach its log.
    view->setPolicyDelegate(policy);
    view->loadRequest(request("/web/app"));
    view->loadRequest(request("/web/next"));
    // Both questions are asked right away, the second without waiting for an answer to the first.
    ASSERT_EQ(policy->waiting.size(), 2u);
    EXPECT_TRUE(recorder->only({"start"}).empty());

    policy->waiting[0]->use();  // superseded: dropped
    policy->waiting[1]->use();
    policy->waiting[1]->ignore();  // a second answer changes nothing
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 1; }));
    EXPECT_EQ(view->mainFrameTitle(), "Next Page");
    // The older navigation was allowed, but only after a newer one had replaced it, so it never
    // went out.
    EXPECT_FALSE(service.lastRequest("/web/app"));

    // A listener dropped unanswered ignores.
    policy->waiting.clear();
    view->loadRequest(request("/web/app"));
    // The delegate lets go of the last question without an answer. That counts as a refusal, and
    // the page shown before remains.
    policy->waiting.clear();
    zktest::pumpPending();
    EXPECT_EQ(view->mainFrameTitle(), "Next Page");
}

TEST_F(WebViewTest, ModelsAttachByURLPatternAndANamedModelWins) {
    std::vector<std::string> started;
    // The pattern fits both pages loaded below, so only the model named by the app page can
    // explain why that one is not counted.
    auto byPattern = PageModel::attachToURLPattern("/web/(plain|app)$", [&] {
        auto model = std::make_shared<PageModel>();
        model->setOnStart([&](PageModel& page) { started.push_back("pattern " + page.document()->title()); });
        return model;
    });
    load("/web/plain");
    load("/web/app");
    EXPECT_EQ(started, std::vector<std::string>{"pattern Plain"});
    // The pattern's model is a plain one that does not log, so this line comes from the named
    // model alone.
    EXPECT_EQ(recorder->only({"model-start"}), std::vector<std::string>{"model-start app"});
}

TEST_F(WebViewTest, ModalDialogRunsThroughTheNewViewsDelegate) {
    class Modal : public UIDelegate {
    public:
        std::shared_ptr<WebView> dialog = WebView::make();
        std::vector<std::string> calls;
        std::shared_ptr<WebView> createWebViewModalDialogWithRequest(WebView&, const std::optional<net::URLRequest>& request) override {
            calls.push_back("create-modal " + request->url()->path());
            return dialog;
        }
        // Compares addresses, to show that the call is made for the new view and not for the one
        // that opened it.
        void webViewRunModal(WebView& view) override { calls.push_back(std::string("run-modal ") + (&view == dialog.get() ? "dialog" : "?")); }
    };
    auto modal = std::make_shared<Modal>();
    view->setUIDelegate(modal);
    // The opener's delegate creates the dialog, but running it is asked of the dialog's own
    // delegate, so both views need one.
    modal->dialog->setUIDelegate(modal);
    load("/web/app");
    // The page gets back the same view that the delegate made.
    EXPECT_EQ(models.back()->showModalDialog("/web/next"), modal->dialog);
    EXPECT_EQ(modal->calls, (std::vector<std::string>{"create-modal /web/next", "run-modal dialog"}));
    modal->dialog->close();
}

TEST_F(WebViewTest, ElementAtAPointIsTheNodeThePageModelHitsAndNothingWithoutAPage) {
    // Before any page is loaded there is no model to ask, and the answer is an empty dictionary.
    EXPECT_TRUE(view->elementAtPoint({5, 5}).empty());
    // The second argument is the parent, so nodes are made from the top down. Nothing but the row
    // holds the TBODY, so the check of the grandparent also shows that a node keeps its parent
    // alive.
    auto row = DOMNode::make("TR", DOMNode::make("TBODY"));
    auto cell = DOMNode::make("TD", row);
    setups[WebPages::kAppModel] = [cell](PageModel& page) {
        // The model decides by height alone: a point at y 5 hits the cell, and one at y 50 hits
        // nothing, which gives an empty dictionary again.
        page.setNodeAtPoint([cell](ui::Point point) { return point.y < 20 ? cell : nullptr; });
    };
    // The model is found through the name in the page's text, so a page loaded from a string gets
    // one just like a fetched page.
    view->loadHTMLString(WebPages::page("Grid", WebPages::kAppModel), *net::URL::parse(service.url("/web/")));
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 1; }));
    const base::Dictionary element = view->elementAtPoint({5, 5});
    // The element dictionary carries the node itself, and the check after it compares pointers
    // with the cell made above.
    auto node = element.get(std::string(kWebElementDOMNodeKey)).asObjectOf<DOMNode>();
    ASSERT_TRUE(node);
    EXPECT_EQ(node, cell);
    EXPECT_EQ(node->parentNode(), row);
    EXPECT_EQ(node->parentNode()->parentNode()->nodeName(), "TBODY");
    EXPECT_TRUE(view->elementAtPoint({5, 50}).empty());
    // Scrolling of a frame's view is its own setting and stays across loads.
    EXPECT_TRUE(view->mainFrame()->allowsScrolling());
    view->mainFrame()->setAllowsScrolling(false);
    view->loadHTMLString("<title>Next</title>", std::nullopt);
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->finishedMain == 2; }));
    EXPECT_FALSE(view->mainFrame()->allowsScrolling());
    view->close();
    // Closing takes the page away, so the same point that hit the cell gives nothing, as before
    // the first load.
    EXPECT_TRUE(view->elementAtPoint({5, 5}).empty());
}

}  // namespace
}  // namespace web
