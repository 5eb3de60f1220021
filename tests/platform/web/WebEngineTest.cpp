/*
 * Shows that a web view works the same with an engine brought from outside. The engine reports one
 * whole page load through EngineEvents, and the view turns those reports into delegate calls,
 * frame state and a history entry. The log writes down what two kinds of delegate hear, in one
 * list, so their order relative to each other can be checked. The second test covers the factory
 * that supplies engines to new views; it is shared by all views, so it is taken out again before
 * the test ends.
 */
#include "web/WebEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/HTTPURLResponse.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/WebView.h"

namespace web {
namespace {

// An engine of its own, as a display backend would bring: it reports a load the way its engine's signals
// would, and answers scripts itself. The view keeps the state and calls the delegates.
class ReportingEngine : public WebEngine {
public:
    // Set by attach and not owned here. loadRequest reports through it, so attach has to come
    // first.
    EngineEvents* events = nullptr;
    // One window object serves for every frame, which lets the test compare it with the one the
    // view hands out.
    std::shared_ptr<ScriptObject> window = ScriptObject::make();
    std::vector<std::string> scripts;

    void attach(WebView&, EngineEvents& reportTo, std::shared_ptr<net::LoadingContext>) override { events = &reportTo; }
    void loadRequest(Frame& frame, net::URLRequest request, NavigationType type) override {
        // The load lives inside the policy's answer, and nothing is reported unless that answer is
        // Use. The request is captured by value because the answer may come after this method has
        // returned.
        events->decidePolicyForNavigation(frame, nullptr, request, type, std::nullopt, [this, &frame, request, type](PolicyAction action) {
            if (action != PolicyAction::Use) return;
            events->didStartProvisionalLoad(frame, request, type);
            // The identifier ties the later resource reports to this request.
            auto id = events->resourceIdentifier(frame, request, true);
            // The request may come back changed, so the response is built from the URL that was
            // sent and not from the one asked for.
            auto sent = events->resourceWillSendRequest(id, request, nullptr);
            auto response = std::make_shared<net::HTTPURLResponse>(*sent->url(), 200, net::HTTPHeaders{{"Content-Type", "text/html"}});
            // The answer itself is not looked at: this engine has one HTML page and goes on either
            // way. The response comes before the commit, and the frame finishes only after its
            // resource has.
            events->decidePolicyForMIMEType(frame, "text/html", *sent, [this, &frame, id, response](PolicyAction) {
                events->resourceDidReceiveResponse(id, response);
                events->didCommitLoad(frame);
                events->didClearWindowObject(frame, window);
                events->didReceiveTitle(frame, "Reported");
                events->resourceDidFinish(id);
                events->didFinishLoad(frame);
            });
        });
    }
    void loadHTMLString(Frame&, std::string, std::optional<net::URL>) override {}
    void stopLoading(Frame&) override {}
    ScriptResult evaluate(Frame&, std::string_view script) override {
        scripts.emplace_back(script);
        // A fixed text that no page would give for the scripts used, so the test can tell that the
        // answer came from the engine.
        return ScriptValue("from the engine");
    }
    std::shared_ptr<ScriptObject> windowObject(Frame&) override { return window; }
    void frameWillClose(Frame&) override {}
    void close() override {}
};

// Two delegates in one object, because separate logs could not show how frame and resource calls
// interleave.
class Log : public FrameLoadDelegate, public ResourceLoadDelegate {
public:
    std::vector<std::string> lines;
    void didStartProvisionalLoadForFrame(WebView&, Frame&) override { lines.push_back("start"); }
    void didCommitLoadForFrame(WebView&, Frame&) override { lines.push_back("commit"); }
    void didClearWindowObject(WebView&, const std::shared_ptr<ScriptObject>&, Frame&) override { lines.push_back("window"); }
    void didReceiveTitle(WebView&, const std::string& title, Frame&) override { lines.push_back("title " + title); }
    void didFinishLoadForFrame(WebView&, Frame&) override { lines.push_back("finish"); }
    std::optional<net::URLRequest> willSendRequest(WebView&, const base::Value&, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>&, DataSource&) override {
        // Writes the User-Agent as it stands when the delegate is asked, or "-" if the header is
        // absent.
        lines.push_back("will-send " + request.valueForHTTPHeaderField("User-Agent").value_or("-"));
        return request;
    }
    void didReceiveResponse(WebView&, const base::Value&, const std::shared_ptr<net::URLResponse>&, DataSource&) override {
        lines.push_back("response");
    }
    void didFinishLoadingFromDataSource(WebView&, const base::Value&, DataSource&) override { lines.push_back("resource-finish"); }
};

TEST(WebEngineTest, AnotherEngineDrivesTheSameModelAndDelegates) {
    auto engine = std::make_unique<ReportingEngine>();
    // The view takes over the engine on the next line, so this plain pointer is the way to look
    // inside it, and only while the view keeps the engine.
    auto* reporting = engine.get();
    auto view = WebView::make({}, {}, {}, net::LoadingContext::shared(), std::move(engine));
    auto log = std::make_shared<Log>();
    view->setFrameLoadDelegate(std::static_pointer_cast<FrameLoadDelegate>(log));
    view->setResourceLoadDelegate(std::static_pointer_cast<ResourceLoadDelegate>(log));
    view->setCustomUserAgent("Zelkara/2.0");

    view->loadRequest(net::URLRequest(*net::URL::parse("https://service.example/app")));

    // The custom agent is already in the request when the delegate sees it: the view adds it,
    // since the engine reports the request without one.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"start", "will-send Zelkara/2.0", "response", "commit", "window", "title Reported",
                                                    "resource-finish", "finish"}));
    EXPECT_EQ(view->mainFrame()->dataSource()->request().url()->absoluteString(), "https://service.example/app");
    EXPECT_EQ(view->backForwardList().currentItem()->title(), "Reported");
    EXPECT_EQ(view->windowScriptObject(), reporting->window);
    EXPECT_FALSE(view->isLoading());
    // The script goes to the engine as written, and the view does not answer from the title it
    // knows.
    EXPECT_EQ(view->evaluate("document.title"), "from the engine");
    EXPECT_EQ(reporting->scripts, std::vector<std::string>{"document.title"});
    view->close();
}

TEST(WebEngineTest, InstalledFactoryMakesTheEnginesOfNewViews) {
    int made = 0;
    // The factory counts through a reference to a local variable, so it must not stay installed
    // after this test.
    WebEngine::setFactory([&] {
        ++made;
        return std::make_unique<ReportingEngine>();
    });
    auto view = WebView::make();
    // Without a factory the next view gets an engine of another type, and the count stays at 1.
    WebEngine::setFactory(nullptr);
    auto headless = WebView::make();
    EXPECT_EQ(made, 1);
    EXPECT_NE(dynamic_cast<ReportingEngine*>(&view->engine()), nullptr);
    EXPECT_EQ(dynamic_cast<ReportingEngine*>(&headless->engine()), nullptr);
}

}  // namespace
}  // namespace web
