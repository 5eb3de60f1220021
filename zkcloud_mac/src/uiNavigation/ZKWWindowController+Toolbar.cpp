// The company window's toolbar, back, forward, refresh, zoom and full screen, the switch-company pop-up,
// menu validation and the reactions to the page's status messages.

#include <array>

#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Notification.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "favorites/ZKNFavoritesController.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Popover.h"
#include "ui/PopUpButton.h"
#include "ui/SegmentedControl.h"
#include "ui/Window.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKNBackForwardToolbarItem.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNToolbarItem.h"
#include "uiNavigation/ZKWWindowController.h"
#include "utilities/String+Helpers.h"
#include "web/WebView.h"
#include "zkw/ZKWWebStatusRequest.h"
#include "zkw/ZKWWebViewController.h"

namespace {

// Builds the window's toolbar, binds action names to controller methods, and decides which menu
// and toolbar items are enabled. Toolbar items are created once, kept in a list, and handed out by
// identifier when the toolbar asks for them. The switch-company pop-up is a copy of the list in
// the app's main menu, so that menu has to be rebuilt before the pop-up is. Status messages from
// the page arrive as notifications; they reload favorites, release a waiting rating prompt and
// refresh the window title. Much of the code tolerates a missing window, company or app delegate
// by doing nothing.
std::shared_ptr<ZKCloudAppDelegate> appDelegate() {
    return std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate());
}

// These tags are not one range: 300 and 311 to 313 match, while 310 does not.
bool isSpecialEditionTag(std::int64_t tag) { return tag == 300 || tag == 311 || tag == 312 || tag == 313; }

}  // namespace

// ---- Toolbar

std::vector<std::string> ZKWWindowController::toolbarAllowedItemIdentifiers() {
    // Everything the toolbar may contain. Each identifier here except the two standard ui:: spaces
    // needs an item from buildToolbar, or the lookup returns null.
    return {std::string(ui::kToolbarSpaceItemIdentifier), std::string(kZKNToolbarBackItem),
            std::string(kZKNToolbarForwardItem),          std::string(kZKNToolbarRefreshItem),
            std::string(kZKNToolbarChangeItem),           std::string(ui::kToolbarFlexibleSpaceItemIdentifier),
            std::string(kZKNToolbarFavoritesItem),        std::string(kZKNToolbarFeedbackItem),
            std::string(kZKNToolbarVerticalSpaceItem),    std::string(kZKNToolbarCustomSpaceItem),
            std::string(kZKNToolbarRightCustomSpaceItem), std::string(kZKNToolbarSwitchSpaceItem),
            std::string(kZKNToolbarCustomViewItem)};
}

// The initial layout, in display order. It must stay a subset of the allowed list; the vertical,
// right custom and switch spacers are allowed but not placed by default.
std::vector<std::string> ZKWWindowController::toolbarDefaultItemIdentifiers() {
    return {std::string(kZKNToolbarCustomSpaceItem), std::string(kZKNToolbarBackItem),
            std::string(kZKNToolbarForwardItem),     std::string(kZKNToolbarRefreshItem),
            std::string(kZKNToolbarChangeItem),      std::string(ui::kToolbarFlexibleSpaceItemIdentifier),
            std::string(kZKNToolbarFavoritesItem),   std::string(kZKNToolbarFeedbackItem),
            std::string(ui::kToolbarSpaceItemIdentifier), std::string(kZKNToolbarCustomViewItem)};
}

std::vector<std::string> ZKWWindowController::allowedItemIdentifiers(ui::Toolbar&) { return toolbarAllowedItemIdentifiers(); }

std::vector<std::string> ZKWWindowController::defaultItemIdentifiers(ui::Toolbar&) { return toolbarDefaultItemIdentifiers(); }

// Hands out the stored instance instead of a new one, so later changes made through toolbarItem,
// such as the tooltip, reach the item on screen. The insertion flag makes no difference.
std::shared_ptr<ui::ToolbarItem> ZKWWindowController::itemForItemIdentifier(ui::Toolbar&, const std::string& identifier, bool) {
    return toolbarItem(identifier);
}

// Returns the first exact match, or null for an unknown identifier. The standard spaces also give
// null, since buildToolbar makes no items for them.
std::shared_ptr<ui::ToolbarItem> ZKWWindowController::toolbarItem(std::string_view identifier) const {
    for (const auto& item : toolbarItems_)
        if (item->itemIdentifier() == identifier) return item;
    return nullptr;
}

// The switch-company button and the favorites view must exist before this runs, because they are
// placed in their items here. It is meant to run once: the items are appended, so a second run
// would leave duplicates and toolbarItem would keep finding the older ones.
void ZKWWindowController::buildToolbar() {
    auto target = std::static_pointer_cast<ui::WindowDelegate>(self());
    auto add = [&](std::shared_ptr<ui::ToolbarItem> item, const char* action) {
        // An empty action marks an item whose embedded view handles the clicks, or a spacer; it
        // gets neither action nor target.
        if (*action) {
            item->setAction(action);
            item->setTarget(target);
        }
        toolbarItems_.push_back(std::move(item));
    };
    add(std::make_shared<ZKNBackForwardToolbarItem>(std::string(kZKNToolbarBackItem)), "pageBack:");
    add(std::make_shared<ZKNBackForwardToolbarItem>(std::string(kZKNToolbarForwardItem)), "pageForward:");
    add(std::make_shared<ui::ToolbarItem>(std::string(kZKNToolbarRefreshItem)), "refreshData:");
    auto change = std::make_shared<ui::ToolbarItem>(std::string(kZKNToolbarChangeItem));
    change->setView(switchCompanyButton_);
    add(change, "");
    auto favorites = std::make_shared<ZKNToolbarItem>(std::string(kZKNToolbarFavoritesItem));
    favorites->setView(favoritesItems_);
    add(favorites, "");
    add(std::make_shared<ui::ToolbarItem>(std::string(kZKNToolbarFeedbackItem)), "feedbackAction:");
    // Spacers are ordinary items around blank views, which lets them be found by identifier like
    // the others.
    for (auto spacer : {kZKNToolbarVerticalSpaceItem, kZKNToolbarCustomSpaceItem, kZKNToolbarRightCustomSpaceItem,
                        kZKNToolbarSwitchSpaceItem, kZKNToolbarCustomViewItem}) {
        auto item = std::make_shared<ui::ToolbarItem>(std::string(spacer));
        item->setView(std::make_shared<ui::View>());
        add(item, "");
    }
    toolbar_ = ui::Toolbar::make("ZKWWindowToolbar");
    // The delegate is set last because the toolbar asks it for items, and by now the list is
    // filled.
    toolbar_->setDelegate(std::static_pointer_cast<ui::ToolbarDelegate>(self()));
}

// Connects action names, as used by menu and toolbar items, to methods. A name given to an item
// must match one here exactly, colon included: "pageBack:" set in buildToolbar reaches pageBack
// through this table.
void ZKWWindowController::registerActions() {
    auto& actions = static_cast<ZKWWindowControllerInterface&>(*this);
    auto on = [&actions, this](const char* action, void (ZKWWindowController::*run)()) {
        // The handler is registered on this same controller, so it captures a plain this; a shared
        // pointer would make the controller keep itself alive. The sender is dropped because these
        // methods take none.
        actions.setActionHandler(action, [this, run](ui::UserInterfaceItem*) { (this->*run)(); });
    };
    on("pageBack:", &ZKWWindowController::pageBack);
    on("pageForward:", &ZKWWindowController::pageForward);
    on("zoomThisWindow:", &ZKWWindowController::zoomThisWindow);
    on("toggleZoomState:", &ZKWWindowController::toggleZoomState);
    on("toggleFullScreenState:", &ZKWWindowController::toggleFullScreenState);
    // Both full-screen names lead to one method, so either kind of menu item works.
    on("toggleFullScreen:", &ZKWWindowController::toggleFullScreenState);
    on("showSpinner:", &ZKWWindowController::showSpinner);
    on("signOut:", &ZKWWindowController::signOut);
    on("toggleCompanyDebugInfo:", &ZKWWindowController::toggleCompanyDebugInfo);
    on("feedbackAction:", &ZKWWindowController::feedbackAction);
    on("showHelp:", &ZKWWindowController::showHelp);
    on("openZKWHelp:", &ZKWWindowController::openZKWHelp);
    on("keyboardShortAction:", &ZKWWindowController::keyboardShortAction);
    on("multiWinAction:", &ZKWWindowController::multiWinAction);
    on("faqAction:", &ZKWWindowController::faqAction);
    // Registered separately because refreshData reads the sender's tag to choose between a normal
    // and a full refresh.
    actions.setActionHandler("refreshData:", [this](ui::UserInterfaceItem* sender) { refreshData(sender); });
    for (const char* empty : {"displayFavoritesMenu:", "customURLAction:", "clearNotificationsCache:", "openRatingWindow:",
                              "openVexoDebugPage:", "openVexoEcosystemPage:", "openAutomationSelfTestPage:",
                              "simulate404Error:", "simulateServerUnavailable:"})
        actions.setActionHandler(empty, [](ui::UserInterfaceItem*) {});
}

bool ZKWWindowController::respondsToAction(std::string_view action) const {
    // The class-qualified call goes straight to WindowDelegate's handler lookup without virtual
    // dispatch, so it can't land back in this method.
    return static_cast<const ZKWWindowControllerInterface&>(*this).ui::WindowDelegate::respondsToAction(action);
}

void ZKWWindowController::performAction(std::string_view action, ui::UserInterfaceItem* sender) {
    static_cast<ZKWWindowControllerInterface&>(*this).ui::WindowDelegate::performAction(action, sender);
}

// ---- Back, forward, refresh, zoom and full screen

void ZKWWindowController::pageBack() {
    // The command needs both the window and the direction before beginNavigation; pageForward
    // differs only in the direction.
    auto command = std::make_shared<BackForwardNavigationCommand>();
    command->setNavWindowController(self());
    command->setBack(true);
    command->beginNavigation();
}

void ZKWWindowController::pageForward() {
    auto command = std::make_shared<BackForwardNavigationCommand>();
    command->setNavWindowController(self());
    command->setBack(false);
    command->beginNavigation();
}

void ZKWWindowController::refreshData(ui::UserInterfaceItem* sender) {
    auto view = zkwWebViewController_ ? zkwWebViewController_->webView() : nullptr;
    auto url = view ? view->mainFrameURL() : std::nullopt;
    // A blank page has nothing to sync. A missing view or URL does not stop the refresh, only an
    // explicit "about:blank" does.
    if (url && url->absoluteString() == "about:blank") return;
    // Holding Shift or choosing the menu item with the full-refresh tag asks for everything. A
    // plain toolbar click gives false, and a null sender is allowed.
    const bool refreshAll = (ui::Application::shared().modifierFlags() & ui::kEventModifierFlagShift) != 0 ||
                            (sender && sender->tag() == kFullRefreshMenuItemTag);
    if (auto delegate = appDelegate()) delegate->syncNow(sender, "Toolbar", refreshAll);
}

void ZKWWindowController::showSpinner() {
    // Works as a toggle: the new state is the opposite of the one the web view controller reports.
    if (zkwWebViewController_) zkwWebViewController_->showSpinner(!zkwWebViewController_->isShowingSpinner(), true);
}

void ZKWWindowController::zoomThisWindow() {
    if (auto shown = window()) shown->zoom();
}

void ZKWWindowController::toggleZoomState() {
    auto shown = window();
    if (!shown) return;
    auto& center = base::NotificationCenter::defaultCenter();
    // Observers get the will and did notifications as a pair around either branch, so code added
    // between them must not return early.
    center.post("windowWillZoom", shown);
    const bool option = (ui::Application::shared().modifierFlags() & ui::kEventModifierFlagOption) != 0;
    // Option reverses the full-screen preference for one click: with zoomButtonFullScreen_ set, a
    // plain click toggles full screen and an Option click zooms. With it unset, both zoom.
    if (zoomButtonFullScreen_ && !option) shown->toggleFullScreen();
    else shown->zoom();
    center.post("windowDidZoom", shown);
}

void ZKWWindowController::toggleFullScreenState() {
    if (auto shown = window()) shown->toggleFullScreen();
}

void ZKWWindowController::windowWillEnterFullScreen(ui::Window&) { trackEvent("General", "FullScreenEnabled"); }

// The menu title changes only after the transition has finished, so it names what the next click
// will do. windowDidExitFullScreen restores the other title.
void ZKWWindowController::windowDidEnterFullScreen(ui::Window&) {
    if (auto delegate = appDelegate(); auto item = delegate ? delegate->fullScreenMenuItem() : nullptr)
        item->setTitle(localized("MAINMENU.FULLSCREENMENU.INFULLSCREEN_TEXT", "Exit Full Screen"));
}

void ZKWWindowController::windowWillExitFullScreen(ui::Window&) { trackEvent("General", "FullScreenDisabled"); }

void ZKWWindowController::windowDidExitFullScreen(ui::Window&) {
    if (auto delegate = appDelegate(); auto item = delegate ? delegate->fullScreenMenuItem() : nullptr)
        item->setTitle(localized("MAINMENU.FULLSCREENMENU.NOTFULLSCREEN_TEXT", "Enter Full Screen"));
}

// ---- Switch-company pop-up

void ZKWWindowController::setSwitchCompanyToolTipAndLabel() {
    // When the native pop-up is hidden its item needs no texts; the item may also be absent if the
    // toolbar isn't built yet.
    if (hideNativeSwitchCompany_) return;
    auto item = toolbarItem(kZKNToolbarChangeItem);
    if (!item) return;
    const std::string text = localized("WINDOW.TOOLBAR.SWITCH.TOOLTIP", "Switch Company");
    item->setToolTip(text);
    item->setPaletteLabel(text);
}

void ZKWWindowController::setSwitchCompanyHidden(bool hidden) {
    if (switchCompanyButton_) switchCompanyButton_->setHidden(hidden);
}

// Item 0 is the pop-up's title and stays. Removing index 1 repeatedly works because later items
// move down: with five items, four removals leave just the title.
void ZKWWindowController::clearToolbarSwitchCompanyMenu() {
    if (!switchCompanyMenu_) return;
    while (switchCompanyMenu_->numberOfItems() >= 2) switchCompanyMenu_->removeItemAtIndex(1);
}

// Rebuilds the pop-up from the main menu's company list. With three companies the result is six
// items: title, three copies, separator and Sign Out. A missing name leaves the previous title,
// and a missing source list still leaves Sign Out available.
void ZKWWindowController::setUpToolbarSwitchCompanyMenu(const std::optional<std::string>& companyName) {
    if (!switchCompanyMenu_) return;
    clearToolbarSwitchCompanyMenu();
    if (companyName)
        if (auto title = switchCompanyMenu_->itemAtIndex(0)) title->setTitle(*companyName);
    auto main = ui::Application::shared().mainMenu();
    auto company = main ? main->itemWithTag(kCompanyMenuTag) : nullptr;
    auto list = company && company->submenu() ? company->submenu()->itemWithTag(kSwitchCompanyMenuItemTag) : nullptr;
    // Items are copied because a menu item belongs to one menu at a time; adding the originals
    // would conflict with the main menu that owns them.
    if (list && list->submenu())
        for (const auto& item : list->submenu()->items()) switchCompanyMenu_->addItem(item->copy());
    switchCompanyMenu_->addItem(ui::MenuItem::separatorItem());
    switchCompanyMenu_->addItem(ui::MenuItem::make(localized("TOOLBAR.SWITCHCOMPANY.SIGNOUT_TEXT", "Sign Out"), "signOut:"));
}

void ZKWWindowController::toggleCompanyDebugInfo() {
    std::weak_ptr<ZKWWindowController> weak = self();
    // The order matters: the app's menu is rebuilt first, and 0.1 seconds later the toolbar pop-up
    // copies it. Copying first would show the old list. Both blocks hold the controller weakly, so
    // closing the window in between is harmless.
    base::DispatchQueue::main()->async([weak] {
        if (auto me = weak.lock())
            if (auto company = me->companyController()) company->setUpAppSwitchCompanyMenu();
    });
    base::DispatchQueue::main()->after(0.1, [weak] {
        if (auto me = weak.lock()) {
            auto company = me->companyController();
            me->setUpToolbarSwitchCompanyMenu(company ? company->companyName() : std::nullopt);
        }
    });
}

// Limits where the switch-company menu may open. Other menus, recognized by address and not by
// title, get an empty rectangle, which imposes no limit.
ui::Rect ZKWWindowController::confinementRectForMenu(const ui::Menu& menu, const ui::Rect& screenFrame) const {
    if (&menu != switchCompanyMenu_.get() || !switchCompanyButton_) return {};
    auto shown = window();
    // The item's view in screen coordinates: the toolbar lies in the window's frame.
    ui::Rect r = switchCompanyButton_->frame();
    if (shown) {
        r.x += shown->frame().x;
        r.y += shown->frame().y;
    }
    const bool fullScreen = shown && shown->isFullScreen();
    // For a button at x 10, y 700 in a window at (100, 50), r becomes (110, 750) and the result
    // starts at x 106, y 300, since (750 - 600) * 2 is 300. In full screen the lower edge is 0.
    // The height is always that of the screen.
    return {r.x - 4, fullScreen ? 0 : (r.y - 600) * 2, r.width, screenFrame.height};
}

// ---- Menu validation

std::optional<bool> ZKWWindowController::validateMenuItem(ui::MenuItem& item) {
    if (isSpecialEditionTag(item.tag())) {
        auto delegate = appDelegate();
        // Set on each validation, so the item reappears when the role changes. Without a delegate
        // it stays visible. Hiding is separate from the enabled state returned below.
        item.setHidden(delegate && delegate->isSpecialSkuOrRole());
    }
    return validateUserInterfaceItem(item);
}

std::optional<bool> ZKWWindowController::validateToolbarItem(ui::ToolbarItem& item) { return validateUserInterfaceItem(item); }

std::optional<bool> ZKWWindowController::validateUserInterfaceItem(const ui::UserInterfaceItem& item) {
    auto company = companyController();
    // Without a company nothing counts as locked, so switching stays enabled, while favorites and
    // feedback are refused because they require a company.
    const bool locked = company && company->isUiLocked();
    const std::string& action = item.action();
    if (action == "selectFavoriteMenuAction:") return company && company->isSessionHydrated() && !locked;
    if (action == "switchCompany:" || action == "prepareForSwitchCompany:") {
        // Validation has a side effect here: the favorites popover is closed so that it doesn't
        // stay open over the company menu.
        if (favoritesMenuPopover_ && favoritesMenuPopover_->isShown()) favoritesMenuPopover_->close();
        // Preparing is allowed even while the interface is locked; the switch itself is not.
        return action == "prepareForSwitchCompany:" || !locked;
    }
    if (action == "print:") return false;
    if (action == "feedbackAction:") return !locked && company && company->isLoggedIn();
    // Actions not named above are enabled by default, so a new action that depends on login or the
    // lock needs its own line.
    return true;
}

// ---- Page status

void ZKWWindowController::handleZKWStatusUpdate(const base::Notification& notification) {
    // Notifications whose sender is not a status request are ignored, without touching the title.
    auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject());
    if (!request) return;
    // The message is lowercased before comparison, so the names below must be written in lower
    // case or they would never match.
    const std::string message = base::asciiLowercased(request->getMessage());
    if (message == "trowser-will-hide") {
        // Favorites are read again from disk before the title is updated at the end, and a further
        // title refresh is armed for after the surface sync.
        if (auto favorites = favoritesController()) favorites->loadFavoritesDataFromDisk();
        armTitleRefreshAfterSurfaceSync();
    } else if (message == "page-ready") {
        // Has an effect only if the rating timer has already fired; otherwise the message passes
        // without a prompt.
        pageReadyForFeedback();
    } else if (message == "embedded-controller-did-initialize") {
        if (auto favorites = favoritesController()) favorites->loadFavoritesDataFromDisk();
    }
    // Runs for every status message, including ones not handled above, so the title follows the
    // page.
    updateWindowTitle();
}
