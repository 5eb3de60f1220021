#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/Value.h"
#include "net/LoadingContext.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "ui/MenuItem.h"
#include "ui/View.h"
#include "web/BackForwardList.h"
#include "web/DownloadDelegate.h"
#include "web/EditingDelegate.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "web/ResourceLoadDelegate.h"
#include "web/ScriptEvaluator.h"
#include "web/ScriptObject.h"
#include "web/UIDelegate.h"
#include "web/WebEngine.h"
#include "web/WebPreferences.h"

namespace web {

class DataSource;
class Download;
class Frame;

// The web engine's error domain and codes.
inline constexpr std::string_view kWebKitErrorDomain = "WebKitErrorDomain";
inline constexpr std::int64_t kWebKitErrorCannotShowMIMEType = 100;
inline constexpr std::int64_t kWebKitErrorCannotShowURL = 101;
inline constexpr std::int64_t kWebKitErrorFrameLoadInterruptedByPolicyChange = 102;

// A web view: a main frame with its tree of child frames, loading through net:: (the shared loading
// context, and so the shared cookie store and the registered URL protocols, unless given another), the
// back/forward list, user agent, preferences, script evaluation and the delegates of a desktop web
// engine, called in that engine's order (EngineEvents describes it). The engine behind it is the
// headless one unless a display backend installed another (WebEngine::setFactory).
//
// Delegates are weak references. Main thread only.
class WebView : public ui::View, public ScriptEvaluator, private EngineEvents {
public:
    static std::shared_ptr<WebView> make(ui::Rect frame = {}, std::string frameName = {}, std::string groupName = {},
                                         std::shared_ptr<net::LoadingContext> context = net::LoadingContext::shared(),
                                         std::unique_ptr<WebEngine> engine = nullptr);
    ~WebView() override;
    std::string describe() const override;

    // Frames.
    const std::shared_ptr<Frame>& mainFrame() const { return mainFrame_; }
    const std::string& frameName() const { return frameName_; }
    const std::string& groupName() const { return groupName_; }

    // Loading, in the main frame.
    void loadRequest(net::URLRequest request);
    void loadHTMLString(std::string html, std::optional<net::URL> baseURL);
    void stopLoading();
    void reload();
    // A frame of the view is loading (from the navigation's start to its finish or failure).
    bool isLoading() const;
    // The URL of the main frame's load under way, else of its committed document.
    std::optional<net::URL> mainFrameURL() const override;
    std::string mainFrameTitle() const;

    // History of the main frame.
    BackForwardList& backForwardList() { return backForwardList_; }
    const BackForwardList& backForwardList() const { return backForwardList_; }
    // Off: the list is emptied and keeps nothing until switched on again.
    void setMaintainsBackForwardList(bool maintains);
    bool maintainsBackForwardList() const { return maintainsBackForwardList_; }
    bool canGoBack() const;
    bool canGoForward() const;
    bool goBack();
    bool goForward();
    bool goToBackForwardItem(const std::shared_ptr<HistoryItem>& item);

    // User agent: the custom one when set, else the default one with the application name.
    const std::optional<std::string>& customUserAgent() const { return customUserAgent_; }
    void setCustomUserAgent(std::optional<std::string> userAgent) { customUserAgent_ = std::move(userAgent); }
    const std::string& applicationNameForUserAgent() const { return applicationName_; }
    void setApplicationNameForUserAgent(std::string name) { applicationName_ = std::move(name); }
    std::string userAgentForURL(const net::URL& url) const;

    const std::shared_ptr<WebPreferences>& preferences() const { return preferences_; }
    void setPreferences(std::shared_ptr<WebPreferences> preferences);

    // The bridge channel of the main frame's pages: a navigation to a URL of `scheme` that the main
    // frame's own page starts reaches the policy with the main frame as its initiator, on pages whose URL
    // matches one of `pagePatterns` ("https://*.example.com/*": a scheme, a host where "*." also takes the
    // subdomains, a path where "*" stands for any text). It is for engines that cannot tell which frame
    // starts a navigation (WebKit), whose other navigations reach the policy without an initiator; the
    // headless engine knows every initiator and has no use for it. An empty scheme or list closes it.
    void setBridgeChannel(std::string scheme, std::vector<std::string> pagePatterns);

    // Delegates.
    std::shared_ptr<PolicyDelegate> policyDelegate() const { return policyDelegate_.lock(); }
    void setPolicyDelegate(std::weak_ptr<PolicyDelegate> delegate) { policyDelegate_ = std::move(delegate); }
    std::shared_ptr<FrameLoadDelegate> frameLoadDelegate() const { return frameLoadDelegate_.lock(); }
    void setFrameLoadDelegate(std::weak_ptr<FrameLoadDelegate> delegate) { frameLoadDelegate_ = std::move(delegate); }
    std::shared_ptr<ResourceLoadDelegate> resourceLoadDelegate() const { return resourceLoadDelegate_.lock(); }
    void setResourceLoadDelegate(std::weak_ptr<ResourceLoadDelegate> delegate) { resourceLoadDelegate_ = std::move(delegate); }
    std::shared_ptr<UIDelegate> uiDelegate() const { return uiDelegate_.lock(); }
    void setUIDelegate(std::weak_ptr<UIDelegate> delegate) { uiDelegate_ = std::move(delegate); }
    std::shared_ptr<DownloadDelegate> downloadDelegate() const { return downloadDelegate_.lock(); }
    void setDownloadDelegate(std::weak_ptr<DownloadDelegate> delegate) { downloadDelegate_ = std::move(delegate); }
    std::shared_ptr<EditingDelegate> editingDelegate() const { return editingDelegate_.lock(); }
    void setEditingDelegate(std::weak_ptr<EditingDelegate> delegate) { editingDelegate_ = std::move(delegate); }

    // Scripting: runs the script in the main frame and answers its last expression's text (a string as it
    // is, a number or boolean as its text, "" for anything else, an exception or no document).
    // Synchronous.
    std::string evaluate(std::string_view script);
    std::string evaluateScript(std::string_view script) override { return evaluate(script); }
    // The main frame's window object.
    std::shared_ptr<ScriptObject> windowScriptObject() const;

    // Closing: stops every load and lets the engine go; later loads do nothing. With
    // shouldCloseWithWindow (the default) the view closes when its window closes.
    void close();
    bool isClosed() const { return closed_; }
    bool shouldCloseWithWindow() const { return shouldCloseWithWindow_; }
    void setShouldCloseWithWindow(bool close) { shouldCloseWithWindow_ = close; }
    void viewDidMoveToWindow() override;

    // For the user interface layer: the context menu of an element (the default items, as the UI delegate
    // changes them; none when context menus are off), and the drag masks.
    std::vector<std::shared_ptr<ui::MenuItem>> contextMenuItemsForElement(const base::Dictionary& element);
    std::uint64_t dragDestinationActionMask(const base::Dictionary& draggingInfo);
    std::uint64_t dragSourceActionMask(ui::Point point);
    // The description of the element under a point of the view: its document node under
    // kWebElementDOMNodeKey (empty where there is none).
    base::Dictionary elementAtPoint(ui::Point point);

    // Downloads under way (the view keeps them until they end).
    std::vector<std::shared_ptr<Download>> downloads() const;

    static bool canShowMIMEType(std::string_view type);
    const std::shared_ptr<net::LoadingContext>& loadingContext() const { return context_; }
    WebEngine& engine() { return *engine_; }
    // Where evaluation goes and the window objects live.
    ScriptHost& scriptHost() { return *engine_; }

protected:
    // Subclasses are made with their own make: the constructor, then attachEngine on the shared view.
    WebView(ui::Rect frame, std::string frameName, std::string groupName, std::shared_ptr<net::LoadingContext> context,
            std::unique_ptr<WebEngine> engine);
    static void attachEngine(const std::shared_ptr<WebView>& view);

private:
    friend class Frame;
    std::shared_ptr<WebView> self();

    void loadInFrame(Frame& frame, net::URLRequest request, NavigationType type);
    void loadHTMLInFrame(Frame& frame, std::string html, std::optional<net::URL> baseURL);
    void stopLoadingFrame(Frame& frame);
    void closeChildFrames(Frame& frame);
    bool anyFrameLoading(const Frame& frame) const;

    // EngineEvents.
    void decidePolicyForNavigation(Frame& frame, Frame* initiator, const net::URLRequest& request, NavigationType type,
                                   const std::optional<Element>& element, Decision decided) override;
    void decidePolicyForNewWindow(Frame& frame, const net::URLRequest& request, NavigationType type, const std::string& frameName,
                                  Decision decided) override;
    void decidePolicyForMIMEType(Frame& frame, const std::string& type, const net::URLRequest& request, Decision decided) override;
    void unableToImplementPolicy(Frame& frame, const base::Error& error) override;
    void didStartProvisionalLoad(Frame& frame, const net::URLRequest& request, NavigationType type) override;
    void didCommitLoad(Frame& frame) override;
    void didClearWindowObject(Frame& frame, const std::shared_ptr<ScriptObject>& windowObject) override;
    void didReceiveTitle(Frame& frame, const std::string& title) override;
    void didFinishLoad(Frame& frame) override;
    void didFailProvisionalLoad(Frame& frame, const base::Error& error) override;
    void didFailLoad(Frame& frame, const base::Error& error) override;
    std::shared_ptr<Frame> createChildFrame(Frame& parent, const std::string& name, const std::optional<Element>& frameElement) override;
    ResourceId resourceIdentifier(Frame& frame, const net::URLRequest& request, bool mainResource) override;
    std::optional<net::URLRequest> resourceWillSendRequest(ResourceId id, net::URLRequest request,
                                                           const std::shared_ptr<net::URLResponse>& redirectResponse) override;
    void resourceDidReceiveResponse(ResourceId id, const std::shared_ptr<net::URLResponse>& response) override;
    void resourceDidReceiveData(ResourceId id, const base::Data& data) override;
    void resourceDidFinish(ResourceId id) override;
    void resourceDidFail(ResourceId id, const base::Error& error) override;
    std::shared_ptr<Download> beginDownload(const net::URLRequest& request, const std::shared_ptr<net::URLResponse>& response) override;
    std::shared_ptr<WebView> createWebView(Frame& opener, const std::optional<net::URLRequest>& request, const std::string& frameName,
                                           bool modal) override;
    void closeWebView() override;
    void runAlert(Frame& frame, const std::string& message) override;
    bool runConfirm(Frame& frame, const std::string& message) override;
    std::optional<std::string> runPrompt(Frame& frame, const std::string& prompt, const std::string& defaultText) override;
    bool runBeforeUnload(Frame& frame, const std::string& message) override;
    void print(Frame& frame) override;
    void runOpenPanel(Frame& frame, bool allowMultipleFiles, OpenPanelResultListener::Result result) override;
    bool shouldChangeSelection(const std::optional<DOMRange>& current, const std::optional<DOMRange>& proposed,
                               SelectionAffinity affinity, bool stillSelecting) override;

    struct Resource {
        std::weak_ptr<Frame> frame;
        std::shared_ptr<DataSource> dataSource;
        base::Value identifier;
        bool main = false;
    };
    struct FrameLoad {
        NavigationType type = NavigationType::Other;
        bool loading = false;
        std::optional<std::string> pendingHTML;  // a document to load from text
    };
    FrameLoad& loadState(const Frame& frame) { return frameLoads_[&frame]; }

    std::string frameName_;
    std::string groupName_;
    std::shared_ptr<net::LoadingContext> context_;
    std::unique_ptr<WebEngine> engine_;
    std::shared_ptr<Frame> mainFrame_;
    BackForwardList backForwardList_;
    bool maintainsBackForwardList_ = true;
    std::shared_ptr<HistoryItem> pendingHistoryItem_;
    std::optional<std::string> customUserAgent_;
    std::string applicationName_;
    std::shared_ptr<WebPreferences> preferences_ = WebPreferences::standardPreferences();

    std::weak_ptr<PolicyDelegate> policyDelegate_;
    std::weak_ptr<FrameLoadDelegate> frameLoadDelegate_;
    std::weak_ptr<ResourceLoadDelegate> resourceLoadDelegate_;
    std::weak_ptr<UIDelegate> uiDelegate_;
    std::weak_ptr<DownloadDelegate> downloadDelegate_;
    std::weak_ptr<EditingDelegate> editingDelegate_;

    std::map<ResourceId, Resource> resources_;
    ResourceId nextResource_ = 1;
    std::map<const Frame*, FrameLoad> frameLoads_;
    std::vector<std::shared_ptr<Download>> downloads_;
    base::ObserverToken windowObserver_;
    bool shouldCloseWithWindow_ = true;
    bool closed_ = false;
};

}  // namespace web
