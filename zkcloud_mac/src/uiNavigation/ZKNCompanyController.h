#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ZKPCompanyController.h"
#include "base/ObserverToken.h"
#include "base/Value.h"
#include "ui/ActionTarget.h"
#include "uiNavigation/ZKNCommandChain.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "zkw/ZKWStatusNotification.h"

namespace base {
class Timer;
}
namespace ui {
class MenuItem;
class View;
}
class ZKNMessage;
class ZKNSingleSignOnManagerInterface;
class ZKNSubWindowControllerInterface;
class ZKPEditionRecordInterface;
class ZKPUpdatedEntitiesList;
class ZKPNavigationCommand;
class ZKTContext;
class ZKWAuthHandlerInterface;
class ZKWWindowControllerInterface;
class ZKWWebViewControllerInterface;
class OpenZKWNavigationCommand;

// Notifications of the company controller.
inline constexpr std::string_view kCompanyOpenedNotification = "COMPANY_OPENED_NOTIFICATION";
inline constexpr std::string_view ZKPN_COMPANY_WILL_CLOSE = "ZKPN_COMPANY_WILL_CLOSE";
inline constexpr std::string_view ZKPN_COMPANY_WILL_SWITCH = "ZKPN_COMPANY_WILL_SWITCH";
inline constexpr std::string_view kOfflineNavigationFailedNotification = "OFFLINE_NAVIGATION_FAILED_NOTIFICATION";
inline constexpr std::string_view kZKW_TOKEN_DATA_DID_UPDATE = "kZKW_TOKEN_DATA_DID_UPDATE";
// Posted by the application-mode controller whenever it changed the process type.
inline constexpr std::string_view kProcessTypeDidTransformNotification = "PROCESS_TYPE_DID_TRANSFORM_NOTIFICATION";
// The per-user, per-company key of the saved window states and the keys of one state.
inline constexpr std::string_view kSavedWindowStatesKey = "SavedWindowStates";
inline constexpr std::string_view kWindowStateZKWDeepLinkKey = "ZKWDeepLink";
inline constexpr std::string_view kWindowStateFrameKey = "WindowFrame";
inline constexpr std::string_view kWindowStateTitleKey = "WindowTitle";
inline constexpr std::string_view kWindowStateZKWSmartLinkKey = "ZKWSmartLink";
// Menu tags of the menu resource: the company menu and its switch-company item.
inline constexpr std::int64_t kCompanyMenuTag = 80;
inline constexpr std::int64_t kSwitchCompanyMenuItemTag = 71;

// One signed-in company: the user, the open company and everything that lives as long as that sign-in:
// its sign-on manager, accountant context, favourites controller, hydration handler, its web windows
// (keyed by UUID strings) and sub-windows. It is the companies manager's child in the controller chain
// and routes messages to its windows. Made with CompanyController::make<ZKNCompanyController>(). Main
// thread, except syncDataInBackground.
class ZKNCompanyController : public ZKPCompanyController,
                             public ZKNCommandChain,
                             public ZKPDataManagerDelegate,
                             public ui::ActionTarget {
public:
    using WindowMap = std::map<std::string, std::shared_ptr<ZKWWindowControllerInterface>>;
    using SubWindowMap = std::map<std::string, std::shared_ptr<ZKNSubWindowControllerInterface>>;

    std::string className() const override { return "ZKNCompanyController"; }

    ZKNCompanyController();
    ~ZKNCompanyController() override;

    std::shared_ptr<ZKNCompanyController> self();

    // ---- Life

    // YES when logged in; otherwise brings the running sign-in forward or starts one and answers NO.
    bool login();
    void openCompany() override;
    void showCompany();
    void signinFor(const std::string& userName, const std::string& password);
    void initializeCurrentRealm(const std::string& realmId, const std::optional<std::string>& name);
    void signOut() override;
    void closeCompany() override;
    void hideCompany() {}
    void goOnline() override;
    void prepareToSwitchCompany();
    void finishZKTSwitchRealm();
    void prepareForSwitchCompany(const std::shared_ptr<ui::MenuItem>& item);
    void setUpAppSwitchCompanyMenu();
    void clearAppSwitchCompanyMenu();

    void loginSuccessful() override;
    void loggedOut() override;

    // ---- Notification handlers
    void configurationChanged() {}
    void environmentChanged();
    // Closes the windows and signs out ahead of an environment change; the change's notification that
    // follows then leaves the controller alone (a sign-in on the new host may be under way by then).
    void endSessionForEnvironmentChange();
    void hydrationSuccessful();
    void hydrationFailed();
    // The object is a ZKPUpdatedEntitiesList (or none).
    void dataReloadRequired(const std::shared_ptr<ZKPUpdatedEntitiesList>& updatedEntities);
    void handleZKWStatusUpdate(const ZKWWebStatusRequest& statusRequest);

    // ---- Questions and actions
    bool isSessionHydrated() const;
    bool isInDevEnvironment() const;
    bool inRelogin() const;
    void rehydrate();
    bool isCompanyLoaded() const { return isZKWAppStateInitialized_; }
    void postCompanyOpenedIfReady();
    void resetCompanyLoadedState();
    void presentRehydrationError(const base::Error& error);
    void presentInfoAlert(const std::string& message, const std::string& infoText);
    void lockUIForModal(bool lock);
    bool mainIsZKWPageReady();
    bool isInCompanySetup();
    bool isClientCompany() const;
    bool isPayrollEnabled() const;
    bool isBrevonCompany() const;
    bool isMarlectCompany() const;
    std::optional<base::Value> getZKWGlobalTokenData();
    std::optional<std::string> getZKWCompanyLocale();
    void setupPlatformConfigurationPathWithLocale(const std::optional<std::string>& locale);
    void prepareToUseCachedSqLiteData();
    void syncDataInBackground();
    void syncData();
    std::shared_ptr<base::Object> getCompanyInfo() const { return nullptr; }
    // The company controller of the view's window: its delegate's, when the delegate is a company window.
    static std::shared_ptr<ZKNCompanyController> companyControllerForView(const ui::View& view);

    // ---- Saved window states, per user and company, front-most window first
    virtual void saveWindowStates();
    // Reopens the saved windows of the context (none: the controller's own) unless a web window is open.
    virtual void restoreWindowStatesForContext(const std::shared_ptr<ZKPUserCompanyContext>& context);
    void restoreWindowFramesForContext(const std::shared_ptr<ZKPUserCompanyContext>& context);
    // Loads the pages of the restored windows (after hydration).
    virtual void restoreWindowContents();

    // ---- Menu routes: the front web window performs them, or a route opens in a new window
    void openCreateMenuItemWithTag(std::int64_t tag);
    void openCompanyMenuItemWithTag(std::int64_t tag);
    void openNavMenuItemWithTag(std::int64_t tag);
    void openReportsMenuItemWithTag(std::int64_t tag);
    void openNavItemOfType(std::int64_t type);
    void globalActionOfType(std::int64_t type);
    // Form actions, on the key window.
    void trowserActionOfType(std::int64_t type);

    // ---- Windows
    std::shared_ptr<ZKWWindowControllerInterface> createZKWWindowController();
    std::shared_ptr<ZKWWindowControllerInterface> frontZKWWindowController() const;
    std::shared_ptr<ZKWWindowControllerInterface> zkwWindowControllerForOpenZKWNavCommand(
        const OpenZKWNavigationCommand& command) const;
    std::shared_ptr<ZKWWindowControllerInterface> zkwWindowControllerForRoute(const std::optional<std::string>& route) const;
    std::shared_ptr<ZKNSubWindowControllerInterface> subWindowControllerForId(const std::string& identifier) const;
    std::shared_ptr<ZKNSubWindowControllerInterface> newPopupWindowControllerForId(const std::string& identifier);
    std::shared_ptr<ZKNSubWindowControllerInterface> newPDFWindowControllerForId(const std::string& identifier);
    std::shared_ptr<ZKNSubWindowControllerInterface> newPopupWindowController();
    void setupCommonFieldsForNewWindowController(const std::shared_ptr<ZKNSubWindowControllerInterface>& controller,
                                                 const std::string& identifier);
    void subWindowWillClose(const std::shared_ptr<ZKNSubWindowControllerInterface>& controller);
    void closeWindowsExceptFor(const std::shared_ptr<ZKWWindowControllerInterface>& except);
    void notifyWindowsHydrationSuccessful();

    // ---- Chain
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;
    void performNavigationCommand(const std::shared_ptr<ZKNMessage>& message);
    void navigateAfterWrapUp(const std::shared_ptr<ZKPNavigationCommand>& command);

    // ---- Data-manager delegate
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override {}
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

    // ---- Fields
    const WindowMap& zkwWindowControllers() const { return zkwWindowControllers_; }
    const SubWindowMap& subWindowControllers() const { return subWindowControllers_; }
    const std::shared_ptr<ZKNSingleSignOnManagerInterface>& signOnManager() const { return signOnManager_; }
    const std::shared_ptr<ZKTContext>& zktContext() const { return zktContext_; }
    const std::shared_ptr<base::Object>& favoritesController() const { return favoritesController_; }
    const std::shared_ptr<ZKWAuthHandlerInterface>& zkwAuthHandler() const { return zkwAuthHandler_; }
    const std::optional<std::string>& requestedFrameName() const { return requestedFrameName_; }
    void setRequestedFrameName(std::optional<std::string> name) { requestedFrameName_ = std::move(name); }
    bool presentingHydrationError() const { return presentingHydrationError_; }
    void setPresentingHydrationError(bool presenting) { presentingHydrationError_ = presenting; }
    bool isUiLocked() const { return isUiLocked_; }
    void setIsUiLocked(bool locked) { isUiLocked_ = locked; }
    std::int64_t pendingNav() const { return pendingNav_; }
    bool isZKWAppStateInitialized() const { return isZKWAppStateInitialized_; }
    bool isOpened() const { return isOpened_; }
    // The pending observer of a window restore.
    const std::shared_ptr<void>& nsNotificationObserver() const { return nsNotificationObserver_; }
    void setNsNotificationObserver(std::shared_ptr<void> observer) { nsNotificationObserver_ = std::move(observer); }
    const std::vector<std::shared_ptr<ZKWWindowControllerInterface>>& restoredZKWWindowControllers() const {
        return restoredZKWWindowControllers_;
    }
    void setRestoredZKWWindowControllers(std::vector<std::shared_ptr<ZKWWindowControllerInterface>> windows) {
        restoredZKWWindowControllers_ = std::move(windows);
    }
    const std::shared_ptr<ZKWWindowControllerInterface>& exceptedWindowController() const {
        return exceptedWindowController_;
    }
    const std::shared_ptr<base::Timer>& goOnlineTimer() const { return goOnlineTimer_; }
    void setLoggedIn(bool loggedIn) { isLoggedIn_ = loggedIn; }

private:
    void setupHydrationHandler();
    void doGoOnline();
    void readEditionRecord();
    void storeRecentCompanies();
    void closeModalWindow();
    std::shared_ptr<ZKNMessage> sendToTarget(const std::shared_ptr<ZKNMessage>& message);
    std::shared_ptr<ZKWWindowControllerInterface> chooseWindowForOpenCommand(const OpenZKWNavigationCommand& command);
    std::shared_ptr<ZKNSubWindowControllerInterface> registeredOrNewSubWindow(const std::string& identifier, bool pdf);
    std::shared_ptr<ui::MenuItem> switchCompanyMenuItem() const;
    // Runs on the main thread, waiting when called elsewhere.
    void onMain(const std::function<void()>& work);
    void runRestore(const std::shared_ptr<ZKPUserCompanyContext>& context);
    void orderRestoredWindows();
    void openRouteInNewWindow(const std::optional<std::string>& route, const std::string& initiator);
    // Whether the front web window took the menu action.
    bool sendToFrontWebView(const std::function<void(ZKWWebViewControllerInterface&)>& action);

    WindowMap zkwWindowControllers_;
    std::shared_ptr<ZKNSingleSignOnManagerInterface> signOnManager_;
    std::shared_ptr<ZKTContext> zktContext_;
    std::shared_ptr<base::Object> favoritesController_;
    SubWindowMap subWindowControllers_;
    std::optional<std::string> requestedFrameName_;
    bool presentingHydrationError_ = false;
    bool isUiLocked_ = false;
    std::int64_t pendingNav_ = 0;
    bool isZKWAppStateInitialized_ = false;
    std::shared_ptr<ZKWAuthHandlerInterface> zkwAuthHandler_;
    bool isOpened_ = false;
    std::shared_ptr<void> nsNotificationObserver_;
    std::vector<std::shared_ptr<ZKWWindowControllerInterface>> restoredZKWWindowControllers_;
    std::shared_ptr<ZKWWindowControllerInterface> exceptedWindowController_;

    std::shared_ptr<base::Timer> goOnlineTimer_;
    bool sessionEndedForEnvironmentChange_ = false;
    bool isCompanyLoadedPosted_ = false;
    std::shared_ptr<ZKPEditionRecordInterface> editionRecord_;
    std::vector<base::ObserverToken> observations_;
};
