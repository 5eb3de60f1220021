#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "net/LoadingContext.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"
#include "ui/Rect.h"
#include "web/DOMRange.h"
#include "web/Element.h"
#include "web/OpenPanelResultListener.h"
#include "web/PolicyDelegate.h"
#include "web/ScriptHost.h"
#include "web/ScriptObject.h"

namespace web {

class DOMNode;
class Download;
class Frame;
class WebView;

// What an engine reports to its web view. The web view keeps the frames, data sources, history and
// title from these reports and calls its delegates from them; an engine calls them in the order a load
// takes (see FrameLoadDelegate and ResourceLoadDelegate):
//
//   decidePolicyForNavigation -> didStartProvisionalLoad -> resourceIdentifier (main resource)
//   -> resourceWillSendRequest [-> resourceWillSendRequest with the redirect reply -> decidePolicyForNavigation]*
//   -> decidePolicyForMIMEType -> resourceDidReceiveResponse -> didCommitLoad -> didClearWindowObject
//   -> didReceiveTitle -> resourceDidFinish -> (child frames: createChildFrame, then their own loads)
//   -> didFinishLoad
//
// A failure before the commit is didFailProvisionalLoad, after it didFailLoad. Main thread only.
class EngineEvents {
public:
    using Decision = std::function<void(PolicyAction)>;
    using ResourceId = std::uint64_t;

    virtual ~EngineEvents() = default;

    // Policy; `decided` runs exactly once, maybe later. `initiator`: the frame whose page started the
    // navigation, null when none did or the engine cannot tell (PolicyDelegate).
    virtual void decidePolicyForNavigation(Frame& frame, Frame* initiator, const net::URLRequest& request, NavigationType type,
                                           const std::optional<Element>& element, Decision decided) = 0;
    virtual void decidePolicyForNewWindow(Frame& frame, const net::URLRequest& request, NavigationType type,
                                          const std::string& frameName, Decision decided) = 0;
    virtual void decidePolicyForMIMEType(Frame& frame, const std::string& type, const net::URLRequest& request, Decision decided) = 0;
    // A decision the engine cannot carry out (use for content it cannot show); the load then fails with the error.
    virtual void unableToImplementPolicy(Frame& frame, const base::Error& error) = 0;

    // A frame's document load.
    virtual void didStartProvisionalLoad(Frame& frame, const net::URLRequest& request, NavigationType type) = 0;
    virtual void didCommitLoad(Frame& frame) = 0;
    virtual void didClearWindowObject(Frame& frame, const std::shared_ptr<ScriptObject>& windowObject) = 0;
    virtual void didReceiveTitle(Frame& frame, const std::string& title) = 0;
    virtual void didFinishLoad(Frame& frame) = 0;
    virtual void didFailProvisionalLoad(Frame& frame, const base::Error& error) = 0;
    virtual void didFailLoad(Frame& frame, const base::Error& error) = 0;
    // A frame element of a committed document; the engine then loads the child itself.
    virtual std::shared_ptr<Frame> createChildFrame(Frame& parent, const std::string& name, const std::optional<Element>& frameElement) = 0;

    // Resources. `mainResource` marks the frame's document (its provisional data source follows it); a
    // redirect of the main resource is reported to the frame-load delegate as a server redirect.
    virtual ResourceId resourceIdentifier(Frame& frame, const net::URLRequest& request, bool mainResource) = 0;
    // The request to send (absent: stop the resource).
    virtual std::optional<net::URLRequest> resourceWillSendRequest(ResourceId id, net::URLRequest request,
                                                                   const std::shared_ptr<net::URLResponse>& redirectResponse) = 0;
    virtual void resourceDidReceiveResponse(ResourceId id, const std::shared_ptr<net::URLResponse>& response) = 0;
    virtual void resourceDidReceiveData(ResourceId id, const base::Data& data) = 0;
    virtual void resourceDidFinish(ResourceId id) = 0;
    virtual void resourceDidFail(ResourceId id, const base::Error& error) = 0;

    // Downloads. From a request the web view loads the file itself; with a response the engine feeds the
    // answered download (receiveData, finish, fail). Null when there is nobody to take it.
    virtual std::shared_ptr<Download> beginDownload(const net::URLRequest& request, const std::shared_ptr<net::URLResponse>& response) = 0;

    // The page asks the user interface.
    virtual std::shared_ptr<WebView> createWebView(Frame& opener, const std::optional<net::URLRequest>& request, const std::string& frameName,
                                                   bool modal) = 0;
    virtual void closeWebView() = 0;
    virtual void runAlert(Frame& frame, const std::string& message) = 0;
    virtual bool runConfirm(Frame& frame, const std::string& message) = 0;
    virtual std::optional<std::string> runPrompt(Frame& frame, const std::string& prompt, const std::string& defaultText) = 0;
    virtual bool runBeforeUnload(Frame& frame, const std::string& message) = 0;
    virtual void print(Frame& frame) = 0;
    virtual void runOpenPanel(Frame& frame, bool allowMultipleFiles, OpenPanelResultListener::Result result) = 0;
    virtual bool shouldChangeSelection(const std::optional<DOMRange>& current, const std::optional<DOMRange>& proposed,
                                       SelectionAffinity affinity, bool stillSelecting) = 0;
};

// The engine behind a web view: it loads, runs the page (it is the view's script host) and reports
// through EngineEvents. The headless engine of this library serves by default; a display backend
// installs its own factory at start.
class WebEngine : public ScriptHost {
public:
    using Factory = std::function<std::unique_ptr<WebEngine>()>;

    virtual ~WebEngine();

    // Once, before anything else: the view and where to report.
    virtual void attach(WebView& view, EngineEvents& events, std::shared_ptr<net::LoadingContext> context) = 0;
    virtual void loadRequest(Frame& frame, net::URLRequest request, NavigationType type) = 0;
    virtual void loadHTMLString(Frame& frame, std::string html, std::optional<net::URL> baseURL) = 0;
    virtual void stopLoading(Frame& frame) = 0;
    // The frame is going (its parent committed another document, or the view closes).
    virtual void frameWillClose(Frame& frame) = 0;
    virtual void close() = 0;
    // See WebView::setBridgeChannel; engines that know every navigation's initiator ignore it.
    virtual void setBridgeChannel(const std::string& scheme, const std::vector<std::string>& pagePatterns) {
        (void)scheme;
        (void)pagePatterns;
    }
    // The document node under a point of the view (its coordinates); none where the engine cannot tell.
    virtual std::shared_ptr<DOMNode> nodeAtPoint(ui::Point point) {
        (void)point;
        return nullptr;
    }

    // The factory new web views use; an empty one restores the headless engine.
    static void setFactory(Factory factory);
    static std::unique_ptr<WebEngine> make();
};

}  // namespace web
