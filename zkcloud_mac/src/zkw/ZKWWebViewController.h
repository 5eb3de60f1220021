#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Notification.h"
#include "base/ObserverToken.h"
#include "base/Value.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"
#include "uiNavigation/ZKNViewController.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "web/EditingDelegate.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "zkw/ZKWWebDownloadDelegateParent.h"
#include "zkw/ZKWWebResourceLoadDelegateParent.h"
#include "zkw/ZKWWebUIDelegateParent.h"
#include "zkw/ZKWWebViewControllerServices.h"

namespace base {
class Timer;
}
class ColorView;
class OpenZKWNavigationCommand;
class ZKNSubWindowControllerInterface;
class ZKNWebServer;
namespace web {
class DataSource;
class Download;
}
class ZKWStatusViewController;
class ZKWWindowControllerInterface;

// Posted when a company switch in the view has loaded its first page; object: the container.
inline constexpr std::string_view CompanyFinishedSwitchingNotification = "COMPANY_FINISHED_SWITCHING_NOTIFICATION";

// The web container of a company window: owns the window's web view, loads the service's web application
// into it with time-outs and randomised retries, shows the status overlay over it and owns the bridge
// dispatcher of its page. It is the web view's policy, frame-load and editing delegate. Made with make();
// the view ("ZKWWebView": a container view holding the web view) is built on first use. Main thread only.
class ZKWWebViewController : public ZKNViewController,
                             public ZKWWebViewControllerInterface,
                             public web::PolicyDelegate,
                             public web::FrameLoadDelegate,
                             public web::EditingDelegate,
                             public ZKWWebUIDelegateParent,
                             public ZKWWebResourceLoadDelegateParent,
                             public ZKWWebDownloadDelegateParent,
                             public std::enable_shared_from_this<ZKWWebViewController> {
public:
    static constexpr std::int32_t kDefaultPageLoadTimeout = 40;
    static constexpr double kRequestTimeout = 20;
    static constexpr double kOfflineLoadingDelay = 3;
    static constexpr double kStopSpinnerDelay = 2;
    static constexpr std::string_view kCallbackPath = "ZKW_EMBEDDED_CALLBACKS";

    static std::shared_ptr<ZKWWebViewController> make();
    ZKWWebViewController();
    ~ZKWWebViewController() override;

    std::string className() const override { return "ZKWWebViewController"; }
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;

    // ---- Loading
    // Shows the current route; NO only when the company is offline.
    bool goToPage();
    void loadWebpage(net::URLRequest request);
    // Reloads from the current URL; NO when there is no usable one.
    bool reloadMainPage();
    void refreshData();
    void displayTurnAwayNow();
    void restoreSavedNavCommand(std::shared_ptr<OpenZKWNavigationCommand> command);
    void hydrationSuccessful();
    void hydrationFailed() override;
    void startFresh() override;
    std::optional<net::URL> pageURL();
    void doUserRetryAction();
    void stopLoading();
    void resetBackForwardList();
    void resetPageLoadControls();
    void terminateWebOperations();
    void cleanup() override;
    // Stops loading and loads a plain request for the URL; the first argument is not used.
    void loadNewWebContent(const std::optional<std::string>& content, const net::URL& url);
    void zkwVersionChanged();
    // A load in flight stops; a shown overlay says there is no connection.
    void applicationWentOffline();
    void handleServerError(const base::Error& error, bool displayStatusMessage);
    void retryGoToPage();

    // ---- Routes
    bool isCurrentNavCommandURLLoaded() const;
    std::shared_ptr<OpenZKWNavigationCommand> validOpenNavCommand();
    void updateCurrentNavCommand();
    void updateCurrentNavCommand(const std::string& url);
    bool isZKWURL(const net::URL& url) const;
    bool linkRequiresTrowser(const std::optional<std::string>& link) const;
    bool isLoginRedirectURL(const net::URL& url) const;
    bool isLogoutURL(const net::URL& url) const;
    std::optional<net::URL> getReloadURL();

    // ---- The page
    // Evaluates the script when the page is ready, the container is not quitting and the page has its
    // embedded controller; the script's result goes to `result`. NO when refused.
    bool callZKWFacade(std::string_view script, std::string* result = nullptr);
    void zkwPageIsReady();
    void showSpinner(bool show, bool immediately);

    // ---- Page status and embedded-controller calls (ZKWWebViewController+PageStatus.cpp)
    // Observer of the page status notification: the two messages that concern every window from any web
    // view, the others only from this container's web view.
    void handleZKWStatusUpdate(const base::Notification& notification);
    // Asks the page to open the route in place; YES when the call could be made.
    bool openNavItem(const std::string& route);
    // Through the facade: true in any case / exactly "true".
    bool canHandleAction(const std::string& action);
    bool isClientCompany() const override;
    bool isPayrollEnabled() const override;
    bool shouldUseRedesignedReports();
    // Only when the page has the function; NO otherwise.
    bool isShowingSpinner();
    // Through the facade; the page's answer is not used.
    void openWhiteBox(const std::string& item);
    void globalAction(const std::string& path);
    void trowserAction(const std::string& action);
    // Unguarded: the page forgets its unsaved edits / asks about them and answers later by status message.
    void setDirtyEnabled(bool enabled);
    void showDirtyDialog(const std::string& message);
    // The page's own client switch object, handed back to its embedded controller.
    void switchVOContext(const std::shared_ptr<base::Object>& clientSwitch);
    // Widens the view by a point and back, so the page's frames lay themselves out again.
    void iFrameResize();
    void suppressPDFDownloadLink();
    // The maker's URL whose last path component is the section's "setup" value.
    bool isCompanySetupURL(const std::optional<net::URL>& url) const;
    // The page title, or "".
    std::string getTrackingFeature() const;
    // Fetches the PDF, shows it in a PDF window and prints it when asked (the navigation policy's part).
    virtual void showPDF(const std::string& url, bool print);

    // ---- Navigation policy (ZKWWebViewController+Policy.cpp)
    // Each ends with exactly one decision on its listener.
    void decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                         web::Frame& frame, web::Frame* initiator,
                                         const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForNewWindowAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                        const std::string& frameName,
                                        const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForMIMEType(web::WebView& webView, const std::string& type, const net::URLRequest& request, web::Frame& frame,
                                 const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void unableToImplementPolicyWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    // URL tests over the container's configuration section.
    bool isLaunchInWorkspaceURL(const net::URL& url) const;
    static bool isAttachmentDownloadURL(const net::URL& url);
    bool isZKTClientLogoutURL(const net::URL& url) const;
    bool isAccountantRedirectURL(const net::URL& url) const;
    // Tracked when it answers YES.
    bool isPayrollSignedoutURL(const net::URL& url);
    bool isBlankPageURL(const net::URL& url) const;
    static bool isOpenInAppURL(const net::URL& url, const std::optional<net::URL>& fromURL);
    bool isRerouteInMainFrameURL(const net::URL& url) const;
    static bool isOpenURLInPopupURL(const net::URL& url);
    // A printing page of a section: its last path component holds the "print" value, or (only while a
    // "print" value is set) the lower-cased URL holds the "payroll_pdf" value, compared without case.
    static bool isPrintPageURL(const net::URL& url, const base::Dictionary& section);
    bool isDownloadableMimeType(const std::string& type) const;
    bool isURLForCurrentHost(const net::URL& url) const;
    bool isZKTSwitchContextURL(const net::URL& url) const;
    // A bridge URL is taken only from a frame that shows an https page of the maker.
    static bool isTrustedBridgeFrame(const web::Frame& frame);
    // The same for the frame that started a navigation (none: refused), with a log line for a refused one.
    static bool acceptsBridgeCallFrom(const web::Frame* initiator);
    // Opens the URL with the desktop; only http, https and mailto URLs leave the client.
    static void openInWorkspace(const net::URL& url);
    // The page-to-native bridge dispatcher of a web view, with the installed command factory; it opens the
    // web view's bridge channel to the maker's https pages.
    static std::shared_ptr<ZKNWebServer> makeServer(const std::shared_ptr<web::WebView>& webView);
    // An accountant redirect to another realm than the current one starts the client switch; YES then.
    bool checkForCompanyIdChange(const net::URL& url);
    std::shared_ptr<ZKNSubWindowControllerInterface> openInPopupWindow(const std::optional<net::URLRequest>& request);
    void showPDFDocument(const base::Data& document, const std::string& identifier, bool print);
    // From the resource-load and download delegates.
    std::optional<net::URLRequest> handleResource(const base::Value& identifier, net::URLRequest request,
                                                  const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                  web::DataSource& dataSource) override;
    void handleResourceDidFinishLoading(const base::Value& identifier, web::DataSource& dataSource) override;
    void handleDownload(web::Download& download, const base::Error& error) override;

    // ---- Messages, commands, menus and notifications (ZKWWebViewController+Messages.cpp)
    void performNavigationCommand(const std::shared_ptr<ZKNMessage>& message);
    void trackForwardBack(std::int64_t commandType);
    void trackShowHelp();
    bool isHomeView() const;
    void debugActionOfType(std::int64_t) {}
    void openCreateMenuItemWithTag(std::int64_t tag) override;
    void openCompanyMenuItemWithTag(std::int64_t tag) override;
    void openNavMenuItemWithTag(std::int64_t tag) override;
    void openReportsMenuItemWithTag(std::int64_t tag) override;
    void openNavItemOfType(std::int64_t type) override;
    void globalActionOfType(std::int64_t type) override;
    void trowserActionOfType(std::int64_t type) override;
    void openZKWCreateWhiteBox(std::int64_t type);
    void handleJavaScriptAlert(const std::string& message) override;
    std::string zkwPageTitle() const { return getTrackingFeature(); }
    void applicationWentOffline(const base::Notification& notification);
    void applicationWentOnline(const base::Notification& notification);
    void companyWillClose(const base::Notification& notification);
    void serverIsUnavailable(const base::Notification& notification);
    void serverHasError(const base::Notification& notification);
    void handleAutoLoginAuthFailed(const base::Notification& notification);
    void handleAutoLoginAuthUnavailable(const base::Notification& notification);
    void showPayrollSignedOutError();
    void handleAuthSucceeded(const base::Notification& notification);
    void signingIn(const base::Notification& notification);
    void handleOfflineNavigationFailed(const base::Notification& notification);
    void cachedDataChanged(const base::Notification& notification);
    void accountantStatusChanged(const base::Notification& notification);
    void zktCompanyWillSwitch(const base::Notification& notification);
    void zktCompanyDidSwitch(const base::Notification& notification);
    void reloadOnRefreshHandler(const base::Notification& notification);
    void tokenRevokedHandler(const base::Notification& notification);

    // ---- Set-up
    void setupView() override;
    void initServer();
    // Notification observers; added during set-up, removed at teardown.
    virtual void registerForNotifications();

    // ---- Neighbours
    // None while quitting; else the company session of the view's window, or the base class's answer.
    std::shared_ptr<ZKNCompanyController> companyController() override;
    std::shared_ptr<ZKWWindowControllerInterface> myWindowController() const;

    // ---- Frame-load and editing delegate
    void didFinishLoadForFrame(web::WebView& webView, web::Frame& frame) override;
    void didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                              web::Frame& frame) override;
    bool shouldChangeSelectedDOMRange(web::WebView& webView, const std::optional<web::DOMRange>& current,
                                      const std::optional<web::DOMRange>& proposed, web::SelectionAffinity affinity,
                                      bool stillSelecting) override;

    // ---- Fields
    std::shared_ptr<web::WebView> webView() const override { return webView_; }
    const std::shared_ptr<ColorView>& containerView() const { return containerView_; }
    const std::shared_ptr<ZKWStatusViewController>& statusViewController() const { return statusViewController_; }
    const std::shared_ptr<ZKNWebServer>& server() const { return server_; }
    const ZKWWebViewControllerServices::Delegates& delegates() const { return delegates_; }
    const std::string& contentId() const { return contentId_; }
    void setContentId(std::string id) { contentId_ = std::move(id); }
    const std::string& contentType() const { return contentType_; }
    void setContentType(std::string type) { contentType_ = std::move(type); }
    bool isWindowReport() const { return contentType_ == "report"; }
    const base::Dictionary& zkwUrls() const { return zkwUrls_; }
    const std::shared_ptr<OpenZKWNavigationCommand>& currentNavCommand() const { return currentNavCommand_; }
    void setCurrentNavCommand(std::shared_ptr<OpenZKWNavigationCommand> command) { currentNavCommand_ = std::move(command); }
    bool isLoading() const { return isLoading_; }
    bool isZKWPageReady() const override { return isZKWPageReady_; }
    bool isInCompanySetup() const { return isInCompanySetup_; }
    void setIsInCompanySetup(bool inSetup) { isInCompanySetup_ = inSetup; }
    bool isQuitting() const { return isQuitting_; }
    void setIsQuitting(bool quitting) { isQuitting_ = quitting; }
    bool inSwitch() const { return inSwitch_; }
    void setInSwitch(bool inSwitch) { inSwitch_ = inSwitch; }
    bool inZKTSwitch() const { return inZKTSwitch_; }
    void setInZKTSwitch(bool inSwitch) { inZKTSwitch_ = inSwitch; }
    bool hasTerminatedWebOperations() const { return hasTerminatedWebOperations_; }
    bool mustReloadOnNextRefresh() const { return mustReloadOnNextRefresh_; }
    void setMustReloadOnNextRefresh(bool reload) { mustReloadOnNextRefresh_ = reload; }
    bool ignoreNextPageReady() const { return ignoreNextPageReady_; }
    void setIgnoreNextPageReady(bool ignore) { ignoreNextPageReady_ = ignore; }
    std::int32_t pageLoadRetryCount() const { return pageLoadRetryCount_; }
    std::int32_t pageLoadTimeoutInterval() const { return pageLoadTimeoutInterval_; }
    const std::shared_ptr<base::Timer>& loadingStatusTimer() const { return loadingStatusTimer_; }
    const std::shared_ptr<base::Timer>& offlineLoadingTimer() const { return offlineLoadingTimer_; }
    const std::shared_ptr<base::Timer>& stopSpinnerTimer() const { return stopSpinnerTimer_; }
    const std::shared_ptr<base::Timer>& pageRefreshDoneTimer() const { return pageRefreshDoneTimer_; }
    void setPageRefreshDoneTimer(std::shared_ptr<base::Timer> timer);

protected:
    // The interface "ZKWWebView": a view holding the container view, which holds the web view.
    void loadView() override;
    // Wakes the interface: web view and delegates, web cache, overlay, then setupView.
    void viewDidLoad() override;

    std::vector<base::ObserverToken> observations_;

private:
    void startLoadingStatusTimer();
    void beginSignOut(bool sessionLost);
    void openSmartLink(const std::optional<std::string>& path);
    void presentError(const base::Error& error);
    // The notification's object is this container's user-company context.
    bool isOwnContext(const base::Notification& notification);
    // Later on the main queue, unless the container is gone or torn down.
    void onMainQueue(std::function<void(ZKWWebViewController&)> work);
    void loadingStatusTimerFired();
    void offlineLoadingTimerFired();
    void reloadAfterSwitch();
    void hideStatusView();
    net::URLRequest requestFor(const net::URL& url, double timeout) const;
    bool isOnline();
    bool isSessionHydrated();
    void track(const std::string& category, const std::string& action, const std::optional<base::Dictionary>& segments);
    static void clearTimer(std::shared_ptr<base::Timer>& timer);
    std::shared_ptr<base::Timer> scheduleTimer(double seconds, void (ZKWWebViewController::*fired)());

    std::shared_ptr<ColorView> containerView_;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ZKWStatusViewController> statusViewController_;
    std::shared_ptr<ZKNWebServer> server_;
    ZKWWebViewControllerServices::Delegates delegates_;
    std::string contentId_;
    std::string contentType_;
    base::Dictionary zkwUrls_;
    std::shared_ptr<OpenZKWNavigationCommand> currentNavCommand_;
    bool isLoading_ = false;
    bool isZKWPageReady_ = false;
    bool isInCompanySetup_ = false;
    bool isQuitting_ = false;
    bool inSwitch_ = false;
    bool inZKTSwitch_ = false;
    bool hasTerminatedWebOperations_ = false;
    bool mustReloadOnNextRefresh_ = false;
    bool ignoreNextPageReady_ = false;
    std::int32_t pageLoadRetryCount_ = 0;
    std::int32_t pageLoadTimeoutInterval_ = kDefaultPageLoadTimeout;
    std::shared_ptr<base::Timer> loadingStatusTimer_;
    std::shared_ptr<base::Timer> offlineLoadingTimer_;
    std::shared_ptr<base::Timer> stopSpinnerTimer_;
    std::shared_ptr<base::Timer> pageRefreshDoneTimer_;
    // Owner of the delayed retries.
    std::shared_ptr<int> retryToken_ = std::make_shared<int>(0);
};
