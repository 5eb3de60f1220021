#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/Value.h"
#include "ui/MenuDelegate.h"
#include "ui/Rect.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"
#include "ui/WindowController.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"

namespace base {
struct Notification;
class Timer;
}
namespace ui {
class Button;
class Menu;
class Popover;
class PopUpButton;
class SegmentedControl;
class TextField;
class View;
}
namespace web {
class WebView;
}
class ZKNTableView;
class ZKNFavorites;
class ZKNFavoritesController;
class HelpPDFWindowController;
class ZKNToolbarItem;
class ZKWWebViewController;

// The favourites control's segment tags: the star (save or rename the page) and the list.
inline constexpr std::int64_t kFavoritesStarSegmentTag = 0;
inline constexpr std::int64_t kFavoritesListSegmentTag = 1001;
// The list's column identifier.
inline constexpr std::string_view kFavToolbarMenuColumnIdentifier = "FavToolbarMenuCell";

// Toolbar item identifiers of the company window.
inline constexpr std::string_view kZKNToolbarBackItem = "ZKNToolbarBackItem";
inline constexpr std::string_view kZKNToolbarForwardItem = "ZKNToolbarForwardItem";
inline constexpr std::string_view kZKNToolbarRefreshItem = "ZKNToolbarRefreshItem";
inline constexpr std::string_view kZKNToolbarChangeItem = "ZKNToolbarChangeItem";
inline constexpr std::string_view kZKNToolbarFavoritesItem = "ZKNToolbarFavoritesItem";
inline constexpr std::string_view kZKNToolbarFeedbackItem = "ZKNToolbarFeedbackItem";
inline constexpr std::string_view kZKNToolbarVerticalSpaceItem = "ZKNToolbarVerticalSpaceItem";
inline constexpr std::string_view kZKNToolbarCustomSpaceItem = "ZKNToolbarCustomSpaceItem";
inline constexpr std::string_view kZKNToolbarRightCustomSpaceItem = "ZKNToolbarRightCustomSpaceItem";
inline constexpr std::string_view kZKNToolbarSwitchSpaceItem = "ZKNToolbarSwitchSpaceItem";
inline constexpr std::string_view kZKNToolbarCustomViewItem = "ZKNToolbarCustomViewItem";
// The setting that makes the zoom button toggle full screen (YES when absent).
inline constexpr std::string_view kZoomButtonFullScreenKey = "zoomButtonFullScreen";
// User defaults of the rating prompt: shown once, and its schedule {"isSubBucket", "subbedDateToShow"}.
inline constexpr std::string_view kFeedbackShownKey = "feedbackShown";
inline constexpr std::string_view kFeedbackDictKey = "feedbackDict";
// The bundle setting of the rating page opened when no "MAC_APPSTORE_URL" is configured.
inline constexpr std::string_view kRatingPageURLInfoKey = "ZKNRatingPageURL";
// The menu item tag of the main menu's full refresh.
inline constexpr std::int64_t kFullRefreshMenuItemTag = 125;

// The controller of one company window: a native window whose content is a web container, with the
// title, frame, toolbar and switch-company pop-up around the page. It is a link of the controller chain
// between the company session and its web container, and its window's delegate. Made with make(); the
// window loads on first use. Main thread only.
class ZKWWindowController : public ui::WindowController,
                            public ZKWWindowControllerInterface,
                            public ui::ToolbarDelegate,
                            public ui::MenuDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextFieldDelegate {
public:
    static std::shared_ptr<ZKWWindowController> make();
    ZKWWindowController();
    ~ZKWWindowController() override;

    std::string className() const { return "ZKWWindowController"; }
    std::string debugDescription() const;

    // ---- Company session
    std::shared_ptr<ui::Window> window() const override;
    std::shared_ptr<ZKWWebViewControllerInterface> zkwWebViewController() const override;
    const std::shared_ptr<ZKWWebViewController>& webContainer() const { return zkwWebViewController_; }
    // Weak; also takes the session's favourites store.
    void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) override;
    std::shared_ptr<ZKNCompanyController> companyController() const override { return companyController_.lock(); }
    bool hideNativeSwitchCompany() const { return hideNativeSwitchCompany_; }
    void setHideNativeSwitchCompany(bool hide) override { hideNativeSwitchCompany_ = hide; }
    void loadMyWindowWithFrame(const ui::Rect& frame, const std::optional<std::string>& title, bool makeKey,
                               bool visible) override;
    // The window's size centred in the main screen's visible frame, never left of or below its origin.
    ui::Rect defaultFrame() const;
    void setRestorableWindowSettings(const base::Dictionary& state) override { restorableWindowSettings_ = state; }
    const std::optional<base::Dictionary>& restorableWindowSettings() const { return restorableWindowSettings_; }
    void restoreWindowContents() override;
    void notifyHydrationSuccessful() override;
    void loginSuccessful() override;
    void doSignOut() override;
    void close() override;
    void closeCompany();
    void lockUIForModal(bool lock) override;
    void setKeyWindowIsDisallowed(bool disallowed) override;

    // ---- Titles
    std::string shortTitleString();
    void updateWindowTitle();
    // The page at the URL reported ready.
    void updateFavoritesURL(const net::URL& url) override;
    // Any web view's history item changed: the title follows this window's page.
    void updateFavoritesItemsAction();
    // ---- Favourites (ZKWWindowController+Favorites.cpp)
    // The star (segment 0) or list (1001) of the favourites control, or the menu item.
    void makeNewFavoriteAction(ui::UserInterfaceItem* sender);
    // The application's menu item: the save popover when the key window is a company window with a page.
    void makeNewFavoriteAction() override;
    void saveNewFavorite();
    void cancelNewFavorite();
    void controlTextDidChange(ui::TextField& field) override;
    void selectFavoriteAction();
    void openEditFavorites();
    // The list and star follow the store.
    void updateFavoritesUI();
    void updateFavoritesItems();
    void closeFavorites();
    void cleanupFavorites();
    void setFavPopoverSize();
    std::int64_t numberOfRowsInTableView(ui::TableView& table) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView& table, const ui::TableColumn* column,
                                                 std::int64_t row) override;
    // The web view of the key window when that is a company window.
    static std::shared_ptr<web::WebView> getFrontWindowWebView();
    // Skips two surface-sync notifications, then refreshes the title.
    void armTitleRefreshAfterSurfaceSync();

    // ---- Chain
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;
    std::shared_ptr<ZKNMessage> childToParent(const std::shared_ptr<ZKNMessage>& message) override;
    void performNavigationCommand(const std::shared_ptr<ZKNMessage>& message);
    // "zelkara://<realm id>/<auth id>/", or "" when the chain does not answer YES.
    std::string createNavigationURL();
    void createNavigationURL(const std::string& argument);
    void setCustomURLString(const std::string&) {}

    // ---- Closing and notifications
    bool windowShouldClose(ui::Window& window) override;
    void windowDidBecomeKey(ui::Window& window) override;
    void myWindowCleanup();
    void signOut();
    void appTurnAwayDidChangeHandler(const base::Notification& notification);
    void zktCompanyWillSwitch();
    void unlockUI();
    void accountantStatusChanged(const base::Notification& notification);
    void dataReloadRequired(const base::Notification& notification);
    void loginWindowWillOpen();
    void serverIsUnavailable();
    void logCompanyFiles(const std::vector<std::pair<std::string, std::string>>& results);
    void findZKDTCompanyFile();

    // ---- Analytics
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<base::Dictionary>& segments);
    void trackEvent(const std::string& category, const std::string& action) { trackEvent(category, action, std::nullopt); }
    std::string getTrackingFeature() const override;

    // ---- Rating prompt, feedback and help (ZKWWindowController+Feedback.cpp)
    static constexpr double kShowOnPageReadyDelay = 240;
    static constexpr int kRatingScheduleDays = 14;
    // Arms the prompt's timer once the scheduled date has come; nothing calls it in the client.
    void setUpFeedbackStatus();
    void showOnPageReadyTimerFired();
    // Drops the timer reference without invalidating it.
    void resetFeedback() { showOnPageReadyTimer_.reset(); }
    void showFeedback();
    // The prompt's answer (1000 rate, 1001 tell us why, 1002 no thanks).
    void feedbackAlertDidEnd(std::int64_t answer);
    // A "page-ready" status: the pending prompt shows (App Store channel only).
    void pageReadyForFeedback();
    void feedbackAction();
    void showHelp();
    void openZKWHelp();
    void keyboardShortAction();
    void multiWinAction();
    void faqAction();
    const std::shared_ptr<base::Timer>& showOnPageReadyTimer() const { return showOnPageReadyTimer_; }
    const std::shared_ptr<HelpPDFWindowController>& helpKeyboardWindow() const { return helpKeyboardWindow_; }
    const std::shared_ptr<HelpPDFWindowController>& helpMultiWindow() const { return helpMultiWindow_; }
    const std::shared_ptr<HelpPDFWindowController>& helpFAQWindow() const { return helpFAQWindow_; }

    // ---- Toolbar, navigation and page status (ZKWWindowController+Toolbar.cpp)
    void pageBack();
    void pageForward();
    void refreshData(ui::UserInterfaceItem* sender);
    void zoomThisWindow();
    void toggleZoomState();
    void toggleFullScreenState();
    void showSpinner();
    void toggleCompanyDebugInfo();
    void setSwitchCompanyToolTipAndLabel();
    void setSwitchCompanyHidden(bool hidden);
    void clearToolbarSwitchCompanyMenu();
    void setUpToolbarSwitchCompanyMenu(const std::optional<std::string>& companyName);
    ui::Rect confinementRectForMenu(const ui::Menu& menu, const ui::Rect& screenFrame) const;
    std::optional<bool> validateUserInterfaceItem(const ui::UserInterfaceItem& item) override;
    std::optional<bool> validateMenuItem(ui::MenuItem& item) override;
    std::optional<bool> validateToolbarItem(ui::ToolbarItem& item) override;
    void handleZKWStatusUpdate(const base::Notification& notification);
    void windowWillEnterFullScreen(ui::Window& window) override;
    void windowDidEnterFullScreen(ui::Window& window) override;
    void windowWillExitFullScreen(ui::Window& window) override;
    void windowDidExitFullScreen(ui::Window& window) override;
    // Toolbar delegate.
    std::shared_ptr<ui::ToolbarItem> itemForItemIdentifier(ui::Toolbar& toolbar, const std::string& identifier,
                                                           bool willBeInserted) override;
    std::vector<std::string> allowedItemIdentifiers(ui::Toolbar& toolbar) override;
    std::vector<std::string> defaultItemIdentifiers(ui::Toolbar& toolbar) override;
    static std::vector<std::string> toolbarAllowedItemIdentifiers();
    static std::vector<std::string> toolbarDefaultItemIdentifiers();

    // Actions: both action targets of the class answer the same handlers.
    bool respondsToAction(std::string_view action) const override;
    void performAction(std::string_view action, ui::UserInterfaceItem* sender) override;

    // ---- Fields and outlets
    bool cleanUpDone() const { return cleanUpDone_; }
    bool zoomButtonFullScreen() const { return zoomButtonFullScreen_; }
    void setZoomButtonFullScreen(bool fullScreen) { zoomButtonFullScreen_ = fullScreen; }
    bool editingExistingFav() const { return editingExistingFav_; }
    bool showNextPageReady() const { return showNextPageReady_; }
    const std::shared_ptr<ZKNFavorites>& currentNewFav() const { return currentNewFav_; }
    void setCurrentNewFav(std::shared_ptr<ZKNFavorites> favorite) { currentNewFav_ = std::move(favorite); }
    std::shared_ptr<ZKNFavoritesController> favoritesController() const { return favoritesController_.lock(); }
    const std::optional<std::string>& currentFavoritesURL() const { return currentFavoritesURL_; }
    void setCurrentFavoritesURL(std::optional<std::string> url) { currentFavoritesURL_ = std::move(url); }
    const std::optional<std::string>& currentWindowURL() const { return currentWindowURL_; }
    const std::optional<std::string>& currentWindowTitle() const { return currentWindowTitle_; }
    std::int32_t skipCount() const { return skipCount_; }
    const std::shared_ptr<ui::Menu>& switchCompanyMenu() const { return switchCompanyMenu_; }
    const std::shared_ptr<ui::PopUpButton>& switchCompanyButton() const { return switchCompanyButton_; }
    const std::shared_ptr<ui::SegmentedControl>& favoritesItems() const { return favoritesItems_; }
    const std::shared_ptr<ui::Popover>& favoritesMenuPopover() const { return favoritesMenuPopover_; }
    const std::shared_ptr<ui::Popover>& addFavPopover() const { return addFavPopover_; }
    const std::shared_ptr<ui::Button>& openFavoritesPreferencesButton() const { return openFavoritesPreferencesButton_; }
    const std::shared_ptr<ui::View>& favoritesMenuPopoverView() const { return favoritesMenuPopoverView_; }
    const std::shared_ptr<ZKNTableView>& favoritesTableView() const { return favoritesTableView_; }
    const std::shared_ptr<ui::View>& emptyFavTableView() const { return emptyFavTableView_; }
    const std::shared_ptr<ui::TextField>& favoritesMenuHeaderText() const { return favoritesMenuHeaderText_; }
    const std::shared_ptr<ui::TextField>& favoritesMenuEmptyText() const { return favoritesMenuEmptyText_; }
    const std::shared_ptr<ui::TextField>& favoriteSaveAsEditLabel() const { return favoriteSaveAsEditLabel_; }
    const std::shared_ptr<ui::TextField>& favoriteNameEntry() const { return favoriteNameEntry_; }
    const std::shared_ptr<ui::Button>& saveFavButton() const { return saveFavButton_; }
    const std::optional<std::string>& lastCheckedFavoritesURL() const { return lastCheckedFavoritesURL_; }
    // The toolbar items, by identifier (made with the window).
    std::shared_ptr<ui::ToolbarItem> toolbarItem(std::string_view identifier) const;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ZKWWindowController> self();
    void registerForNotifications();
    void observe(std::string_view name, void (ZKWWindowController::*handler)(const base::Notification&));
    void observe(std::string_view name, void (ZKWWindowController::*handler)());
    void registerActions();
    void buildToolbar();
    void loadZKWWebView();
    void buildFavoritesPopovers();
    // The star: closes the list, toggles the save popover for the current page.
    void toggleSaveFavoritePopover();
    void registerFavoritesActions();
    std::shared_ptr<ui::ToolbarItem> favoritesToolbarItem() const;
    std::size_t favoritesCount() const;
    void setFavoritesItemsEnabled(bool enabled);
    void setSwitchCompanyMenuItemEnabled(bool enabled);
    void surfaceDidSync();
    // The page's content title; none when the page cannot be asked.
    std::optional<std::string> getContentTitle();
    bool isAccountant() const;

    bool cleanUpDone_ = false;
    bool hideNativeSwitchCompany_ = true;
    std::weak_ptr<ZKNCompanyController> companyController_;
    std::shared_ptr<ZKWWebViewController> zkwWebViewController_;
    std::optional<base::Dictionary> restorableWindowSettings_;
    std::shared_ptr<ZKNFavorites> currentNewFav_;
    std::optional<std::string> lastCheckedWindowURL_;
    std::optional<std::string> currentWindowURL_;
    std::optional<std::string> lastCheckedWindowTitle_;
    std::optional<std::string> currentWindowTitle_;
    std::optional<std::string> lastCheckedFavoritesURL_;
    std::optional<std::string> currentFavoritesURL_;
    std::int32_t skipCount_ = 0;
    std::weak_ptr<ZKNFavoritesController> favoritesController_;
    bool editingExistingFav_ = false;
    bool zoomButtonFullScreen_ = true;
    std::shared_ptr<base::Timer> showOnPageReadyTimer_;
    bool showNextPageReady_ = false;
    std::shared_ptr<HelpPDFWindowController> helpKeyboardWindow_;
    std::shared_ptr<HelpPDFWindowController> helpMultiWindow_;
    std::shared_ptr<HelpPDFWindowController> helpFAQWindow_;

    std::shared_ptr<ui::Toolbar> toolbar_;
    std::vector<std::shared_ptr<ui::ToolbarItem>> toolbarItems_;
    std::shared_ptr<ui::Menu> switchCompanyMenu_;
    std::shared_ptr<ui::PopUpButton> switchCompanyButton_;
    std::shared_ptr<ui::SegmentedControl> favoritesItems_;
    std::shared_ptr<ui::Popover> favoritesMenuPopover_;
    std::shared_ptr<ui::Popover> addFavPopover_;
    std::shared_ptr<ui::Button> openFavoritesPreferencesButton_;
    std::shared_ptr<ui::View> favoritesMenuPopoverView_;
    std::shared_ptr<ZKNTableView> favoritesTableView_;
    std::shared_ptr<ui::View> emptyFavTableView_;
    std::shared_ptr<ui::TextField> favoritesMenuHeaderText_;
    std::shared_ptr<ui::TextField> favoritesMenuEmptyText_;
    std::shared_ptr<ui::View> addFavPopoverView_;
    std::shared_ptr<ui::TextField> favoriteSaveAsEditLabel_;
    std::shared_ptr<ui::TextField> favoriteNameEntry_;
    std::shared_ptr<ui::Button> saveFavButton_;
    std::shared_ptr<ui::Button> cancelFavButton_;

    std::vector<base::ObserverToken> observations_;
    base::ObserverToken surfaceSyncObservation_;
};
