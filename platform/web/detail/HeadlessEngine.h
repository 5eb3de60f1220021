#pragma once

#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"
#include "web/Document.h"
#include "web/detail/FrameLoadRecord.h"
#include "web/WebEngine.h"

namespace net {
class URLConnection;
}

namespace web {
class PageModel;
}

namespace web::detail {

// The engine of tests and CI: loads documents through net::, parses them with libxml2, makes child
// frames for their frame elements, keeps a script world of plain objects per frame and lets page models
// play the pages' scripts. It draws nothing.
class HeadlessEngine : public WebEngine {
public:
    HeadlessEngine();
    ~HeadlessEngine() override;

    void attach(WebView& view, EngineEvents& events, std::shared_ptr<net::LoadingContext> context) override;
    void loadRequest(Frame& frame, net::URLRequest request, NavigationType type) override;
    void loadHTMLString(Frame& frame, std::string html, std::optional<net::URL> baseURL) override;
    void stopLoading(Frame& frame) override;
    ScriptResult evaluate(Frame& frame, std::string_view script) override;
    std::shared_ptr<ScriptObject> windowObject(Frame& frame) override;
    void frameWillClose(Frame& frame) override;
    void close() override;
    std::shared_ptr<DOMNode> nodeAtPoint(ui::Point point) override;

    // For page models.
    EngineEvents& events() { return *events_; }
    void navigate(Frame& frame, net::URLRequest request, NavigationType type, const std::optional<Element>& element, std::string_view target);
    std::shared_ptr<WebView> openWindow(Frame& frame, net::URLRequest request, const std::string& frameName, bool modal);
    void titleChanged(Frame& frame, const std::string& title);
    // A resource the page loads (an image, a script, a request of its own): the resource delegate hears
    // it, redirects included; `done` gets the reply and body, or the error.
    using ResourceDone = std::function<void(std::shared_ptr<net::URLResponse>, base::Data, std::optional<base::Error>)>;
    void loadResource(Frame& frame, net::URLRequest request, ResourceDone done);

private:
    class Client;
    class SubresourceClient;
    enum class Phase { Idle, Provisional, Committed, Complete };
    struct State : FrameLoadRecord {
        std::weak_ptr<Frame> frame;
        Phase phase = Phase::Idle;
        std::shared_ptr<Client> client;
        bool bodyComplete = false;
        base::Data unreported;
        std::shared_ptr<ScriptObject> window;
        std::shared_ptr<ScriptObject> documentObject;
        std::shared_ptr<PageModel> model;
        int pendingChildren = 0;
        bool parentWaiting = false;  // the parent's load event waits for this frame's first load
    };

    State* state(const Frame& frame);
    State& stateFor(Frame& frame);
    bool current(const Frame& frame, std::uint64_t generation);

    // `initiator`: the frame whose page starts the navigation (none for the application's loads).
    void beginNavigation(Frame& frame, Frame* initiator, net::URLRequest request, NavigationType type, const std::optional<Element>& element,
                         std::optional<std::string> substitute);
    void startProvisional(Frame& frame, net::URLRequest request, NavigationType type, std::optional<std::string> substitute);
    void send(Frame& frame);
    void deliverSubstitute(Frame& frame, std::uint64_t generation);

    // The connection's events, for the load of `generation`.
    void proposeRedirect(Frame& frame, std::uint64_t generation, net::URLRequest request, const std::shared_ptr<net::URLResponse>& response);
    void receiveResponse(Frame& frame, std::uint64_t generation, const std::shared_ptr<net::URLResponse>& response);
    void receiveData(Frame& frame, std::uint64_t generation, const base::Data& data);
    void finishLoading(Frame& frame, std::uint64_t generation);
    void failLoading(Frame& frame, std::uint64_t generation, const base::Error& error);

    void followRedirect(Frame& frame);
    void mimeDecided(Frame& frame, std::uint64_t generation, PolicyAction action);
    void interrupt(Frame& frame, const base::Error& error);
    void commit(Frame& frame);
    void finishDocument(Frame& frame);
    void childDone(Frame& child);
    void completeLoad(Frame& frame);
    void endLoad(Frame& frame);
    void cancelConnection(State& state);
    void stopFrame(Frame& frame, bool report);
    void detachModel(State& state);

    WebView* view_ = nullptr;
    EngineEvents* events_ = nullptr;
    std::shared_ptr<net::LoadingContext> context_;
    std::map<const Frame*, State> states_;
    std::vector<std::shared_ptr<SubresourceClient>> subresources_;
    std::uint64_t nextGeneration_ = 1;
    bool closed_ = false;
};

}  // namespace web::detail
