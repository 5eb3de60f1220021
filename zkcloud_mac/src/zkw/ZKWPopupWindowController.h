#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Notification.h"
#include "base/ObserverToken.h"
#include "net/URL.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "zkw/ZKWAccessoryWindowController.h"
#include "zkw/ZKWPopupWindowControllerInterface.h"
#include "zkw/ZKWWebDownloadDelegateParent.h"
#include "zkw/ZKWWebResourceLoadDelegateParent.h"
#include "zkw/ZKWWebUIDelegateParent.h"

class ZKNWebServer;
class ZKWWebDownloadDelegate;
class ZKWWebResourceLoadDelegate;
class ZKWWebScriptingDelegate;
class ZKWWebUIDelegate;
class ZKWWebViewController;

// A small web window for a page the web application opens in a new window or as a modal dialog. It has
// its own bridge dispatcher (taking bridge URLs only from https pages of the maker) and web view delegates,
// and is the policy, frame-load and window delegate of its web view and window. Navigations are decided
// against the page of the front company window: in-application links stay, others go to the default
// browser (only http, https and mailto links leave the client). A popup whose address holds a hidden-popup
// pattern stays out of sight until its content arrives. A modal popup keeps itself alive until its window
// closed and its modal loop ended; a registered one lives in its company's sub-window table until it
// closes. Main thread.
class ZKWPopupWindowController : public ZKWAccessoryWindowController,
                                 public ZKWPopupWindowControllerInterface,
                                 public ZKWWebUIDelegateParent,
                                 public ZKWWebResourceLoadDelegateParent,
                                 public ZKWWebDownloadDelegateParent,
                                 public web::PolicyDelegate,
                                 public web::FrameLoadDelegate {
public:
    static constexpr std::string_view kClassName = "ZKWPopupWindowController";
    static constexpr std::string_view kInterfaceName = "ZKWPopupWindow";
    static constexpr std::string_view kHiddenPopupPatternsKey = "ZKW_INAPP_HIDDEN_POPUP_PATTERNS";
    // The advertising network whose pages and resources a popup never loads (second-level domain).
    static constexpr std::string_view kAdvertisingDomainLabel = "adserving";
    static constexpr std::string_view kIntegrationAuthPath = "/integration/auth";

    static std::shared_ptr<ZKWPopupWindowController> make();
    ZKWPopupWindowController();
    ~ZKWPopupWindowController() override;
    std::string className() const override { return std::string(kClassName); }

    // ---- Sub-window and popup roles
    std::shared_ptr<ui::Window> window() const override { return ZKWAccessoryWindowController::window(); }
    void close() override { ZKWAccessoryWindowController::close(); }
    void loadRequest(const net::URLRequest& request) override;
    void printForFormAction() override;
    std::shared_ptr<web::WebView> webView() const override { return webView_; }
    bool modalPopup() const { return modalPopup_; }
    void setModalPopup(bool modal) override;
    const std::optional<std::uint64_t>& modalSession() const { return modalSession_; }
    void setModalSession(std::optional<std::uint64_t> session) override;
    bool terminateLoop() const override { return terminateLoop_; }
    bool needsSetScroll() const { return needsSetScroll_; }
    const std::shared_ptr<ZKNWebServer>& server() const { return server_; }
    const std::shared_ptr<ZKWWebUIDelegate>& webUIDelegate() const { return webUIDelegate_; }
    const std::shared_ptr<ZKWWebResourceLoadDelegate>& webResourceLoadDelegate() const { return webResourceLoadDelegate_; }
    const std::shared_ptr<ZKWWebScriptingDelegate>& webScriptingDelegate() const { return webScriptingDelegate_; }
    void showWindow() override;

    // ---- Decisions
    // The web container of the front window of the front company; its page URL is the reference for
    // in-application links.
    static std::shared_ptr<ZKWWebViewController> mainViewController();
    bool shouldWindowBeVisibleForURL(const net::URL& url) const;
    // The scrolling fix, considered once: an "/integration/auth" page gets a scrolling main frame.
    void setSquareScroll(const net::URL& url);
    static bool isAdvertisingURL(const net::URL& url);
    void decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                         web::Frame& frame, web::Frame* initiator,
                                         const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForNewWindowAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                        const std::string& frameName,
                                        const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForMIMEType(web::WebView& webView, const std::string& type, const net::URLRequest& request, web::Frame& frame,
                                 const std::shared_ptr<web::PolicyDecisionListener>& listener) override;

    // ---- Parent of the web view delegates
    void handleJavaScriptAlert(const std::string& message) override;
    std::shared_ptr<ZKNCompanyController> companyController() override { return registeredCompanyController(); }
    std::optional<net::URLRequest> handleResource(const base::Value& identifier, net::URLRequest request,
                                                  const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                  web::DataSource& dataSource) override;
    void handleResourceDidFinishLoading(const base::Value&, web::DataSource&) override {}
    void handleDownload(web::Download& download, const base::Error& error) override;

    // ---- Frame loads, window, keys, notifications
    void didFinishLoadForFrame(web::WebView& webView, web::Frame& frame) override;
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                              web::Frame& frame) override;
    bool windowShouldClose(ui::Window& window) override;
    void windowWillClose(ui::Window& window) override;
    // Escape closes a modal popup; every other key goes on.
    void keyDown(const ui::Event& event) override;
    void cachedDataChanged(const base::Notification& notification);
    void terminate() override;

    // The scripting object's answers.
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const;
    bool isSelectorExcludedFromWebScript(std::string_view selector) const;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ZKWPopupWindowController> self();
    void initServer();
    void bringToFront();
    std::optional<net::URL> mainPageURL() const;

    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ZKWWebUIDelegate> webUIDelegate_;
    std::shared_ptr<ZKWWebDownloadDelegate> webDownloadDelegate_;
    std::shared_ptr<ZKWWebResourceLoadDelegate> webResourceLoadDelegate_;
    std::shared_ptr<ZKWWebScriptingDelegate> webScriptingDelegate_;
    std::shared_ptr<ZKNWebServer> server_;
    bool modalPopup_ = false;
    std::optional<std::uint64_t> modalSession_;
    bool terminateLoop_ = false;
    bool needsSetScroll_ = false;
    bool terminated_ = false;
    // A modal popup is nobody's: it holds itself until it closed and its loop ended.
    std::shared_ptr<ZKWPopupWindowController> modalSelf_;
    base::ObserverToken cachedDataObserver_;
};
