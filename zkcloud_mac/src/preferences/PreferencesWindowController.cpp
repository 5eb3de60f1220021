/*
 * Builds a fixed-size window with two tabs, puts one preferences pane in each, and keeps the
 * window title equal to the selected tab's label. loadWindow() creates the window and tab view,
 * then windowDidLoad() fills in labels and pane views and selects the first tab. Later tab changes
 * come back through didSelectTabViewItem(), which also lets the chosen pane refresh itself. The
 * panes are created with the controller and live as long as it does, while the tabs are reached
 * through weak references that are empty until the window has loaded.
 */
#include "preferences/PreferencesWindowController.h"

#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "preferences/FavoritesPreferencesViewController.h"
#include "preferences/SidelookPreferencesViewController.h"
#include "ui/Application.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNViewController.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr ui::Rect kWindowFrame{0, 0, 600, 440};
constexpr std::string_view kFavoritesTabIdentifier = "favorites";
constexpr std::string_view kSidelookTabIdentifier = "sidelook";

}  // namespace

std::shared_ptr<PreferencesWindowController> PreferencesWindowController::make() {
    return std::make_shared<PreferencesWindowController>();
}

PreferencesWindowController::PreferencesWindowController()
    : ui::WindowController(std::string("PreferencesWindow")),
      favoritesPreferencesViewController_(FavoritesPreferencesViewController::make()),
      sidelookPreferencesViewController_(SidelookPreferencesViewController::make()) {}

PreferencesWindowController::~PreferencesWindowController() = default;

void PreferencesWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    // The style has only a title bar and a close button, so the tab view and content view can
    // share the window's 600 by 440 size without any resizing rules.
    auto window = ui::Window::make("", kWindowFrame, ui::kWindowStyleTitled | ui::kWindowStyleClosable);
    ownedTabView_ = ui::TabView::make({0, 0, kWindowFrame.width, kWindowFrame.height});
    auto favorites = ui::TabViewItem::make(std::string(kFavoritesTabIdentifier));
    auto sidelook = ui::TabViewItem::make(std::string(kSidelookTabIdentifier));
    ownedTabView_->addTabViewItem(favorites);
    ownedTabView_->addTabViewItem(sidelook);
    auto content = ui::View::make({0, 0, kWindowFrame.width, kWindowFrame.height});
    content->addSubview(ownedTabView_);
    window->setContentView(content);
    // The inner cast goes down to this class and the outer one up to the delegate interface.
    // shared_from_this() requires that a shared_ptr already owns the controller, hence make().
    window->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(
        std::static_pointer_cast<PreferencesWindowController>(shared_from_this())));
    // Only the tab view has a strong member, ownedTabView_. The two items are held weakly, so
    // favoritesTab() and sidelookTab() return null once nothing else holds the items.
    tabView_ = ownedTabView_;
    favoritesTab_ = favorites;
    sidelookTab_ = sidelook;
    setWindow(window);
}

void PreferencesWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto tabs = tabView();
    if (auto tab = favoritesTab()) {
        tab->setLabel(localized("PREFERENCES_FAVORITES_TAB_TITLE", "Favorites"));
        tab->setView(favoritesPreferencesViewController_->view());
    }
    if (auto tab = sidelookTab()) {
        tab->setLabel(localized("PREFERENCES_SIDELOOK_TAB_TITLE", "Sidelook"));
        tab->setView(sidelookPreferencesViewController_->view());
    }
    if (!tabs) return;
    // The delegate is set, and the labels above are filled in, before a tab is selected. A
    // selection callback copies the item's label into the window title, so the reverse order could
    // leave the title empty.
    tabs->setDelegate(std::static_pointer_cast<ui::TabViewDelegate>(
        std::static_pointer_cast<PreferencesWindowController>(shared_from_this())));
    // No vibrant appearance exists on this desktop: the content view stays as it is.
    tabs->selectFirstTabViewItem();
}

void PreferencesWindowController::openPreferencesWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto shown = window();
    if (!shown) return;
    if (shown->isVisible()) {
        shown->makeKeyAndOrderFront();
    } else {
        showWindow();
        // A window being shown again takes its title from the tab that is still selected, as no
        // tab change need occur to set it.
        if (auto tabs = tabView(); tabs && tabs->selectedTabViewItem()) shown->setTitle(tabs->selectedTabViewItem()->label());
    }
    // The companion pane shown again: its settings are made consistent first.
    if (auto tabs = tabView(); tabs && tabs->selectedTabViewItem() && tabs->selectedTabViewItem() == sidelookTab())
        sidelookPreferencesViewController_->viewWillAppear();
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent("Preferences", "Shown", std::nullopt);
}

void PreferencesWindowController::openFavoritesPreferences() {
    ZK_DCHECK_MAIN_THREAD();
    // Opening comes first because tabView() and favoritesTab() are empty until the window has
    // loaded. Selecting the tab afterwards replaces whichever one was selected before.
    openPreferencesWindow();
    if (auto tabs = tabView()) tabs->selectTabViewItem(favoritesTab());
}

std::shared_ptr<ZKNMessage> PreferencesWindowController::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    if (!message) {
        ZKP_LOG_ERROR("message cannot be nil");
        throw base::InternalInconsistency("parentToChild: message cannot be nil");
    }
    // The caller's own message is changed and handed back, not a copy.
    message->setResponseCode(kResponseYES);
    return message;
}

void PreferencesWindowController::didSelectTabViewItem(ui::TabView&, ui::TabViewItem& item) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto shown = window()) shown->setTitle(item.label());
    // Tabs are matched by address, not by label, because labels are localized. An expired tab
    // gives null here, which never equals the address of a real item.
    if (&item == favoritesTab().get()) favoritesPreferencesViewController_->favoritesTabSelected();
    if (&item == sidelookTab().get()) sidelookPreferencesViewController_->viewWillAppear();
}

void PreferencesWindowController::windowWillClose(ui::Window&) {
    ZK_DCHECK_MAIN_THREAD();
    // Must come before the terminate() below, or a name still open for editing could be lost with
    // the process.
    favoritesPreferencesViewController_->saveNameIfOpen();
    auto& app = ui::Application::shared();
    if (app.activationPolicy() != ui::ActivationPolicy::Regular &&
        !base::UserDefaults::standard().boolForKey("ShowSidelookInMenuBar"))
        app.terminate();  // no window and no status item would be left to reach the application
}

void PreferencesWindowController::keyDown(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    // The window handles no keys itself. Without a next responder the event is dropped.
    if (auto next = nextResponder()) next->keyDown(event);
}
