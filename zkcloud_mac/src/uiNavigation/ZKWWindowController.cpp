/*
 * Builds a company window around a web container, keeps its title and favourites state in step
 * with the page, and relays messages and notifications to and from it. make() has to create the
 * controller, because the registration steps need a shared owner. The first load goes through
 * loadWindow(), which builds the native controls, then windowDidLoad(), which configures them and
 * installs the container. From then on page changes arrive as notifications that update the
 * remembered addresses and titles, while commands arrive as ZKNMessage records that are answered
 * here or handed to the container. Closing and signing out both pass through myWindowCleanup(),
 * where a flag keeps the container from being cleaned up twice.
 */
#include "uiNavigation/ZKWWindowController.h"

#include <algorithm>

#include "app/ZKPUserCompanyContext.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "favorites/ZKNFavorites.h"
#include "favorites/ZKNFavoritesController.h"
#include "login/ZKNSignOnNotifications.h"
#include "login/ZKNSingleSignOnManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "reusable/ZKNWindow.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Popover.h"
#include "ui/PopUpButton.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/View.h"
#include "uiNavigation/CloseWindowNavigationCommand.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKNStringObject.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/View+LayerHelp.h"
#include "utilities/ZKPLogger.h"
#include "web/HistoryItem.h"
#include "web/WebView.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebViewController.h"

namespace {

// Besides naming the class in debug text, this is the configuration section key for the "app" path
// and the do-not-save patterns, so changing it changes which settings are found.
constexpr std::string_view kClassName = "ZKWWindowController";
constexpr std::string_view kDontSaveWindowURLs = "DONT_SAVE_WINDOW_URLS";
constexpr std::string_view kCompanyInfoEntityType = "CompanyInfo";
// Also stands in for the window's own frame in defaultFrame() while no window is loaded.
constexpr ui::Rect kInitialFrame{0, 0, 1200, 800};

// Null when the application has no delegate or one of another type, so callers test the result.
std::shared_ptr<ZKCloudAppDelegate> appDelegate() {
    return std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate());
}

}  // namespace

// Registration is kept out of the constructor because observe() calls self(), and
// shared_from_this() works only once a shared_ptr owns the object. A controller constructed
// directly would have no notification handlers.
std::shared_ptr<ZKWWindowController> ZKWWindowController::make() {
    auto controller = std::make_shared<ZKWWindowController>();
    controller->registerActions();
    controller->registerFavoritesActions();
    controller->registerForNotifications();
    return controller;
}

ZKWWindowController::ZKWWindowController() : ui::WindowController(std::string("ZKWWindow")) {}

// self() must not be used here, since shared_from_this() throws once the last owner is gone.
// Observers and the timer go first, so that neither can call in while the container and toolbar
// are being released.
ZKWWindowController::~ZKWWindowController() {
    observations_.clear();
    surfaceSyncObservation_ = {};
    if (showOnPageReadyTimer_) showOnPageReadyTimer_->invalidate();
    zkwWebViewController_.reset();
    // Without this test the base accessor could load a window just to tear it down.
    if (isWindowLoaded()) {
        if (auto window = const_cast<ZKWWindowController*>(this)->ui::WindowController::window()) window->setToolbar(nullptr);
    }
}

std::shared_ptr<ZKWWindowController> ZKWWindowController::self() {
    ZK_DCHECK_MAIN_THREAD();
    return std::static_pointer_cast<ZKWWindowController>(shared_from_this());
}

// Reads the window through the non-loading accessor, so printing a controller does not create its
// window as a side effect.
std::string ZKWWindowController::debugDescription() const {
    ZK_DCHECK_MAIN_THREAD();
    auto shown = window();
    return base::format("<%@ %p> isVisible:%@", std::string(kClassName), static_cast<const void*>(this),
                        std::string(shown && shown->isVisible() ? "YES" : "NO"));
}

// Replaces the base accessor, which loads on demand, with one that answers null until the window
// exists. Code here that wants the load to happen calls ui::WindowController::window() by its
// qualified name; other callers must expect null.
std::shared_ptr<ui::Window> ZKWWindowController::window() const {
    ZK_DCHECK_MAIN_THREAD();
    if (!isWindowLoaded()) return nullptr;
    return const_cast<ZKWWindowController*>(this)->ui::WindowController::window();  // loaded: no load happens
}

std::shared_ptr<ZKWWebViewControllerInterface> ZKWWindowController::zkwWebViewController() const {
    ZK_DCHECK_MAIN_THREAD();
    return zkwWebViewController_;
}

// Both references are weak, so they turn null when the session goes away and have to be locked and
// tested at each use. Passing null clears the two together, and a favourites object of another
// type leaves that reference null.
void ZKWWindowController::setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) {
    ZK_DCHECK_MAIN_THREAD();
    companyController_ = controller;
    favoritesController_ =
        controller ? std::dynamic_pointer_cast<ZKNFavoritesController>(controller->favoritesController()) : nullptr;
}

// ---- Creation

void ZKWWindowController::observe(std::string_view name, void (ZKWWindowController::*handler)(const base::Notification&)) {
    ZK_DCHECK_MAIN_THREAD();
    // The callback holds a weak reference, so a subscription does not keep the controller alive.
    // It locks it for the length of the call, so the object cannot disappear while the handler
    // runs.
    std::weak_ptr<ZKWWindowController> weak = self();
    observations_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [weak, handler](const base::Notification& notification) {
            if (auto me = weak.lock()) ((*me).*handler)(notification);
        }));
}

// Same as the overload above for handlers that have no use for the notification; the handler's
// signature selects the overload.
void ZKWWindowController::observe(std::string_view name, void (ZKWWindowController::*handler)()) {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<ZKWWindowController> weak = self();
    observations_.push_back(
        base::NotificationCenter::defaultCenter().addObserver(name, nullptr, [weak, handler](const base::Notification&) {
            if (auto me = weak.lock()) ((*me).*handler)();
        }));
}

// Three different events lead to unlockUI(): a finished company switch, a failed sign-in and an
// opened company. A switch that ends in a failed sign-in therefore still gives back the controls
// that zktCompanyWillSwitch() disabled.
void ZKWWindowController::registerForNotifications() {
    ZK_DCHECK_MAIN_THREAD();
    observe(kZKWStatusNotification, &ZKWWindowController::handleZKWStatusUpdate);
    observe("ZKPN_SERVER_IS_UNAVAILABLE", &ZKWWindowController::serverIsUnavailable);
    observe(ZKPN_DATA_RELOAD_REQUIRED, &ZKWWindowController::dataReloadRequired);
    observe(kZKTContextWillSwitchNotification, &ZKWWindowController::zktCompanyWillSwitch);
    observe(kZKTContextDidSwitchNotification, &ZKWWindowController::unlockUI);
    observe(kOAuthLoginFailedNotification, &ZKWWindowController::unlockUI);
    observe(kCompanyOpenedNotification, &ZKWWindowController::unlockUI);
    observe(AccountantStatusChangedNotification, &ZKWWindowController::accountantStatusChanged);
    observe(web::kWebHistoryItemChangedNotification, &ZKWWindowController::updateFavoritesItemsAction);
    observe(kFavoritesChangedNotification, &ZKWWindowController::updateFavoritesUI);
    observe(kLoginWindowWillOpenNotification, &ZKWWindowController::loginWindowWillOpen);
    observe(kAppTurnAwayDidChangeNotification, &ZKWWindowController::appTurnAwayDidChangeHandler);
}

// The menu, pop-up button, favourites control, popovers and edit button must be created here,
// because windowDidLoad() uses several of them without a null test. buildToolbar() has to come
// before setToolbar(), which reads toolbar_, and setWindow() comes last, when the window is fully
// assembled.
void ZKWWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ZKNWindow::make("", kInitialFrame);
    window->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(self()));
    switchCompanyMenu_ = ui::Menu::make("Switch Company");
    switchCompanyMenu_->addItem(ui::MenuItem::make(""));
    switchCompanyButton_ = std::make_shared<ui::PopUpButton>();
    favoritesItems_ = ui::SegmentedControl::make({"", ""});
    favoritesMenuPopover_ = ui::Popover::make();
    addFavPopover_ = ui::Popover::make();
    openFavoritesPreferencesButton_ = ui::Button::make("Edit");
    buildFavoritesPopovers();
    buildToolbar();
    window->setToolbar(toolbar_);
    setWindow(window);
}

void ZKWWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::WindowController::window();
    // 1. The zoom button's choice between full screen and zoom.
    auto& defaults = base::UserDefaults::standard();
    // An absent setting counts as true: nothing stored gives true, a stored NO gives false.
    // boolForKey alone could not tell these two cases apart.
    zoomButtonFullScreen_ = defaults.objectForKey(kZoomButtonFullScreenKey).isNull() || defaults.boolForKey(kZoomButtonFullScreenKey);
    // 2. No rating prompt pending.
    showNextPageReady_ = false;
    if (showOnPageReadyTimer_) showOnPageReadyTimer_->invalidate();
    showOnPageReadyTimer_.reset();
    // 3.
    window->setFrame(defaultFrame());
    // 4. Toolbar texts and the switch-company control.
    switchCompanyMenu_->setDelegate(std::static_pointer_cast<ui::MenuDelegate>(self()));
    struct Label {
        std::string_view identifier;
        const char* key;
        const char* text;
    };
    for (const Label& label : {Label{kZKNToolbarBackItem, "WINDOW.TOOLBAR.BACK.TOOLTIP", "Back"},
                               Label{kZKNToolbarForwardItem, "WINDOW.TOOLBAR.FORWARD.TOOLTIP", "Forward"},
                               Label{kZKNToolbarRefreshItem, "WINDOW.TOOLBAR.REFRESH.TOOLTIP", "Refresh"},
                               Label{kZKNToolbarFavoritesItem, "WINDOW.TOOLBAR.FAV.TOOLTIP", "Favorites"},
                               Label{kZKNToolbarFeedbackItem, "WINDOW.TOOLBAR.FEEDBACK.TOOLTIP", "Feedback"}}) {
        auto item = toolbarItem(label.identifier);
        // An identifier with no toolbar item is skipped, so leaving an item out of the toolbar
        // does not stop the others from getting their texts.
        if (!item) continue;
        const std::string text = localized(label.key, label.text);
        item->setToolTip(text);
        item->setLabel(text);
        item->setPaletteLabel(text);
    }
    setSwitchCompanyToolTipAndLabel();
    // The pop-up and the main menu item follow the same flag and are set as a pair, here and in
    // unlockUI(). The flag starts as true, so the native switch control stays hidden until the
    // session says otherwise.
    setSwitchCompanyHidden(hideNativeSwitchCompany_);
    setSwitchCompanyMenuItemEnabled(!hideNativeSwitchCompany_);
    // 5. The favourites list's edit button; the star waits for the company to open.
    openFavoritesPreferencesButton_->setTitle(localized("FAVMENU.EDIT.BUTTON", "Edit"));
    setFavoritesItemsEnabled(false);
    // 6.
    if (auto company = companyController(); company && company->isLoggedIn()) setUpToolbarSwitchCompanyMenu(company->companyName());
    // 7.
    loadZKWWebView();
}

// Has to run after the frame is set in windowDidLoad(), because the page view takes its size from
// the window. The view's origin is 0,0 since it is placed inside the window and not on the screen.
void ZKWWindowController::loadZKWWebView() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::WindowController::window();
    zkwWebViewController_ = ZKWWebViewController::make();
    zkwWebViewController_->setContentId("main");
    zkwWebViewController_->setContentType("main");
    auto view = zkwWebViewController_->view();
    const ui::Rect& frame = window->frame();
    view->setFrame({0, 0, frame.width, frame.height});
    // The layer and its image filters are what lockUIForModal() relies on to blur the page and
    // later to clear the effect.
    view->setWantsLayer(true);
    view->setLayerUsesImageFilters(true);
    window->setContentView(view);
}

ui::Rect ZKWWindowController::defaultFrame() const {
    ZK_DCHECK_MAIN_THREAD();
    auto shown = window();
    const ui::Rect current = shown ? shown->frame() : kInitialFrame;
    const ui::Rect visible = ui::Screen::mainVisibleFrame();
    // With a visible frame of {0, 25, 1440, 875} and a 1200 by 800 window, x is 0 + 240 / 2 = 120
    // and y is 25 + 75 / 2 = 62.5. A 1600 wide window would give -80, which max() raises to 0, so
    // it overflows on the right instead of the left.
    const double x = std::max(visible.x + (visible.width - current.width) / 2, visible.x);
    const double y = std::max(visible.y + (visible.height - current.height) / 2, visible.y);
    return {x, y, current.width, current.height};
}

// Applies to the first load alone: once the window is loaded, the frame, title and visibility
// arguments are ignored. performNavigationCommand() therefore brings an already loaded window
// forward by itself.
void ZKWWindowController::loadMyWindowWithFrame(const ui::Rect& frame, const std::optional<std::string>& title,
                                                bool makeKey, bool visible) {
    ZK_DCHECK_MAIN_THREAD();
    if (isWindowLoaded()) return;
    // The qualified call is what triggers loading; the class's own window() would answer null
    // here.
    auto window = ui::WindowController::window();
    if (!window) return;
    if (title && !title->empty()) window->setTitle(*title);
    else updateWindowTitle();
    // An empty frame means "no preference" and keeps the centred one chosen in windowDidLoad().
    if (!frame.isEmpty()) window->setFrame(frame);
    if (visible) window->orderFront();
    else window->orderOut();
    if (window->isMiniaturized()) window->deminiaturize();
    // Comes after the visibility step and overrides it: with makeKey true the window is shown even
    // when visible is false.
    if (makeKey) window->makeKeyAndOrderFront();
}

// Replays the saved links once. The settings are dropped at the end even if there is no container,
// so a second call does nothing.
void ZKWWindowController::restoreWindowContents() {
    ZK_DCHECK_MAIN_THREAD();
    if (!restorableWindowSettings_) return;
    auto command = std::make_shared<OpenZKWNavigationCommand>();
    // A missing or non-string entry becomes nullopt, which keeps "no link saved" distinct from an
    // empty link.
    auto text = [this](std::string_view key) -> std::optional<std::string> {
        if (const auto* value = restorableWindowSettings_->get(key).asString()) return *value;
        return std::nullopt;
    };
    command->setZkwDeepLink(text(kWindowStateZKWDeepLinkKey));
    command->setZkwSmartLink(text(kWindowStateZKWSmartLinkKey));
    // Restoring must not take the keyboard focus, and the page has to reopen in this window
    // instead of a new one.
    command->setMakeWindowKey(false);
    command->setOpenInNewWindow(false);
    command->setOkToOpenExisting(true);
    command->setZkwWindowController(self());
    if (zkwWebViewController_) zkwWebViewController_->restoreSavedNavCommand(command);
    restorableWindowSettings_.reset();
}

void ZKWWindowController::notifyHydrationSuccessful() {
    ZK_DCHECK_MAIN_THREAD();
    if (zkwWebViewController_) zkwWebViewController_->hydrationSuccessful();
}

// The company name, the accountant status and the favourites depend on the signed-in session, so
// the three parts of the window that show them are refreshed together. Without a session the menu
// gets no name.
void ZKWWindowController::loginSuccessful() {
    ZK_DCHECK_MAIN_THREAD();
    auto company = companyController();
    setUpToolbarSwitchCompanyMenu(company ? company->companyName() : std::nullopt);
    updateWindowTitle();
    updateFavoritesUI();
}

// ---- Titles

bool ZKWWindowController::isAccountant() const {
    ZK_DCHECK_MAIN_THREAD();
    auto company = companyController();
    return company && company->zktContext() && company->zktContext()->accountantStatus() == ZKTContext::kStatusAccountant;
}

std::optional<std::string> ZKWWindowController::getContentTitle() {
    ZK_DCHECK_MAIN_THREAD();
    std::string title;
    // Asks the page itself through a script call. A missing container or a failed call gives
    // nullopt, while a page that answers with an empty title gives an empty string.
    if (!zkwWebViewController_ || !zkwWebViewController_->callZKWFacade("zkw.embeddedController.contentTitle()", &title))
        return std::nullopt;
    return title;
}

// Derives the title from the page's route, which is the address with the configured base removed.
// If the base is B and the address is B followed by "usermgt?x=1", the route is "usermgt?x=1". No
// address, an address outside the base, or one equal to the base gives the generic title.
std::string ZKWWindowController::shortTitleString() {
    ZK_DCHECK_MAIN_THREAD();
    const std::string generic = ZKNFavorites::genericTitle();
    if (!currentFavoritesURL_ || currentFavoritesURL_->empty()) return generic;
    auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName);
    const std::string base = ZKWCommon::getZkwBaseUrl() + section.get("app").stringValue();
    std::string route;
    if (currentFavoritesURL_->starts_with(base)) route = currentFavoritesURL_->substr(base.size());
    // The route is worked out a second time after the server prefix is removed, because an address
    // on an alternate server may match the base only then. If the cleaned address does not match,
    // the route found from the raw address stands.
    const std::string cleaned = ZKNFavoritesController::removeAlternateServerPrefix(*currentFavoritesURL_);
    // Computing a title also writes to the favourite being created: its full and short URLs are
    // set here. updateWindowTitle() has the same side effect, so a pending favourite follows the
    // page.
    if (currentNewFav_) currentNewFav_->setFullURL(cleaned);
    if (cleaned.starts_with(base)) route = cleaned.substr(base.size());
    if (route.empty()) return generic;
    if (currentNewFav_) currentNewFav_->setShortURL(route);

    const std::optional<std::string> contentTitle = getContentTitle();
    std::optional<std::string> webViewTitle;
    if (auto view = getFrontWindowWebView()) webViewTitle = view->mainFrameTitle();
    std::optional<std::vector<std::string>> typeAndId;
    // The type and id are parsed only for routes that carry one of these parameters; other routes
    // pass nullopt on to titleForNewFave().
    if (route.find("txnId=") != std::string::npos || route.find("userId=") != std::string::npos ||
        route.find("nameId=") != std::string::npos)
        typeAndId = ZKWCommon::getTypeAndId(route);
    if (route.starts_with("usermgt")) {
        const std::string content = contentTitle.value_or("");
        // For an accountant, a content title of "Payroll" is kept, while an empty one, the
        // localized "Customers" or the generic title becomes "Team". Other users see the content
        // title as it is, or the generic title when it is empty.
        if (isAccountant()) {
            const bool own = !content.empty() && content != localized("SIDELOOK.MENUITEM.LABEL.CUSTOMERS", "Customers") &&
                             content != generic;
            return own ? content : localized("FAVNEW.TITLE.TEAM", "Team");
        }
        return content.empty() ? generic : content;
    }
    return ZKNFavorites::titleForNewFave(route, typeAndId, contentTitle, webViewTitle);
}

void ZKWWindowController::updateWindowTitle() {
    ZK_DCHECK_MAIN_THREAD();
    auto shown = window();
    if (!shown) return;
    shown->setTitle(shortTitleString());
}

// Unlike updateFavoritesItemsAction(), this refreshes the favourites without comparing against the
// last checked address, and leaves that record untouched.
void ZKWWindowController::updateFavoritesURL(const net::URL& url) {
    ZK_DCHECK_MAIN_THREAD();
    currentFavoritesURL_ = url.absoluteString();
    if (favoritesCount() > 0) updateFavoritesItems();
}

// Runs for history changes in other windows' web views too, so it reads the address and title from
// this window's own view and compares them with the remembered ones to avoid needless work.
void ZKWWindowController::updateFavoritesItemsAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto view = zkwWebViewController_ ? zkwWebViewController_->webView() : nullptr;
    if (!view) return;
    auto url = view->mainFrameURL();
    const std::optional<std::string> urlText = url ? std::optional(url->absoluteString()) : std::nullopt;
    currentFavoritesURL_ = urlText;
    // The list is refreshed when there are favourites to match, the address differs from the last
    // one checked, and it does not end in the new-window marker. A missing address compares as
    // different from a present one, so leaving a page for none also refreshes.
    if (favoritesCount() > 0 && !(urlText && urlText->ends_with("?newWindow=true")) && lastCheckedFavoritesURL_ != urlText) {
        lastCheckedFavoritesURL_ = urlText;
        updateFavoritesItems();
    }
    currentWindowTitle_ = view->mainFrameTitle();
    // The early return needs both the title and the address to equal the last recorded ones. A
    // change of address under an unchanged title still refreshes, since the route feeds
    // shortTitleString().
    if (lastCheckedWindowTitle_ == currentWindowTitle_) {
        currentWindowURL_ = urlText;
        if (lastCheckedWindowURL_ == currentWindowURL_) return;
        lastCheckedWindowURL_ = currentWindowURL_;
    } else {
        lastCheckedWindowTitle_ = currentWindowTitle_;
    }
    updateWindowTitle();
}

// Calling this again restarts the count and replaces the earlier observation, so at most one
// refresh is pending.
void ZKWWindowController::armTitleRefreshAfterSurfaceSync() {
    ZK_DCHECK_MAIN_THREAD();
    skipCount_ = 2;
    std::weak_ptr<ZKWWindowController> weak = self();
    surfaceSyncObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kSurfaceShouldSyncNotification, nullptr, [weak](const base::Notification&) {
            if (auto me = weak.lock()) me->surfaceDidSync();
        });
}

void ZKWWindowController::surfaceDidSync() {
    ZK_DCHECK_MAIN_THREAD();
    // With skipCount_ set to 2, the first notification lowers it to 1 and the second to 0. The
    // third finds it below 1, drops the observation and updates the title, so the refresh happens
    // once per arming.
    if (skipCount_ < 1) {
        surfaceSyncObservation_ = {};
        updateWindowTitle();
        return;
    }
    --skipCount_;
}

// ---- Chain

std::shared_ptr<ZKNMessage> ZKWWindowController::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    if (!message) return nullptr;
    // Starts as the incoming record, so branches that answer on the message itself need not assign
    // it. passOn replaces it with whatever the container returns, which may be null and is tested
    // before use below.
    std::shared_ptr<ZKNMessage> answer = message;
    auto passOn = [this, &answer](const std::shared_ptr<ZKNMessage>& record) {
        if (zkwWebViewController_) {
            answer = zkwWebViewController_->parentToChild(record);
        } else {
            // With no page loaded there is nothing that could object, so the message is answered
            // YES and the chain does not stall.
            record->setResponseCode(kResponseYES);
            answer = record;
        }
    };
    switch (message->msgType()) {
        case kShowDirtyDialog:
            // The window comes forward before the page is asked, so that a dialog about unsaved
            // changes appears where the user can see it.
            if (auto shown = window()) shown->makeKeyAndOrderFront();
            passOn(message);
            break;
        case kCreateNavigationURL: {
            auto company = companyController();
            auto context = company ? company->userCompanyContext() : nullptr;
            auto realm = context ? context->currentRealm() : nullptr;
            // A missing realm or auth id becomes an empty part of the link instead of a failure,
            // so the answer is still YES.
            const std::string realmId = realm && realm->id() ? *realm->id() : std::string();
            const std::string authId = context ? context->currentAuthId().value_or("") : std::string();
            message->setMessageObject(std::make_shared<ZKNStringObject>("zelkara://" + realmId + "/" + authId + "/"));
            // The container leaves a message it has no answer for as it is: the link is the answer.
            message->setResponseCode(kResponseYES);
            passOn(message);
            break;
        }
        case kNavigationCommand:
            performNavigationCommand(message);
            break;
        default:
            passOn(message);
            break;
    }
    // Marks this controller as the one that held things up, which lets the sender find the window
    // behind a refusal.
    if (answer && answer->responseCode() != kResponseYES)
        answer->setRespondingController(std::static_pointer_cast<ZKNCommandChain>(self()));
    return answer;
}

// The chain stops here: child messages are answered YES and not forwarded to the company session.
// The null test is repeated because null is a valid argument and is returned unchanged.
std::shared_ptr<ZKNMessage> ZKWWindowController::childToParent(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    if (message && message->msgType() == kZKWPageURLChanged) {
        if (auto text = std::dynamic_pointer_cast<ZKNStringObject>(message->messageObject())) setCustomURLString(text->string());
    }
    if (message) message->setResponseCode(kResponseYES);
    return message;
}

std::string ZKWWindowController::createNavigationURL() {
    ZK_DCHECK_MAIN_THREAD();
    auto answer = parentToChild(ZKNMessage::make(kCreateNavigationURL));
    if (!answer || answer->responseCode() != kResponseYES) return {};
    auto text = std::dynamic_pointer_cast<ZKNStringObject>(answer->messageObject());
    return text ? text->string() : std::string();
}

void ZKWWindowController::createNavigationURL(const std::string& argument) {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_WARNING(base::format("WARNING: This method is not implemented in the Release build. %@ %@",
                                 std::string("createNavigationURL:"), argument));
}

// The message must not be null. The outcome is written to the record itself, so parentToChild()
// can return that same record.
void ZKWWindowController::performNavigationCommand(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    auto command = std::dynamic_pointer_cast<ZKPNavigationCommand>(message->messageObject());
    if (!command) {
        message->setResponseCode(kResponseNO);
        return;
    }
    // YES is set before the command runs, so the container can still replace it when the message
    // is passed on.
    message->setResponseCode(kResponseYES);
    switch (command->commandType()) {
        case kNavCommandCloseWindow:
            close();
            return;
        case kNavCommandOpenZKW: {
            auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(command);
            if (open) {
                // Loading comes before the message is passed on, because the container that
                // receives it is created in windowDidLoad().
                loadMyWindowWithFrame(open->windowFrame(), open->windowTitle(), open->makeWindowKey(), true);
                // Needed for a window that was already loaded, where loadMyWindowWithFrame()
                // returns without touching it.
                if (open->makeWindowKey())
                    if (auto shown = window()) shown->makeKeyAndOrderFront();
            }
            setKeyWindowIsDisallowed(false);
            if (zkwWebViewController_) (void)zkwWebViewController_->parentToChild(message);  // it answers on the record itself
            return;
        }
        default:
            if (zkwWebViewController_) (void)zkwWebViewController_->parentToChild(message);  // it answers on the record itself
            return;
    }
}

// ---- Closing

bool ZKWWindowController::windowShouldClose(ui::Window&) {
    ZK_DCHECK_MAIN_THREAD();
    // In the turned-away state the window closes at once and the application is asked to quit,
    // without going through the navigation command.
    if (ZKWCommon::isAppTurnedAway()) {
        if (auto delegate = appDelegate()) delegate->tarskQuitAction(nullptr);
        return true;
    }
    // Returning false keeps the window open while the command runs. The actual closing happens
    // through close(), which performNavigationCommand() calls for kNavCommandCloseWindow.
    auto command = std::make_shared<CloseWindowNavigationCommand>();
    command->setZkwWindowController(self());
    command->beginNavigation();
    return false;
}

// Cleanup runs before the base class closes the window, while the container can still be told to
// shut down.
void ZKWWindowController::close() {
    ZK_DCHECK_MAIN_THREAD();
    myWindowCleanup();
    ui::WindowController::close();
}

void ZKWWindowController::closeCompany() { myWindowCleanup(); }

void ZKWWindowController::myWindowCleanup() {
    ZK_DCHECK_MAIN_THREAD();
    // Stands before the cleanUpDone_ test, so the cache check is repeated on each call while the
    // container cleanup runs once. After doSignOut(), for example, the later close() comes through
    // here again.
    if (currentWindowURL_ && ZKWConfigurationManager::stringContainsPattern(*currentWindowURL_, kDontSaveWindowURLs, kClassName))
        ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder();
    if (cleanUpDone_) return;
    if (zkwWebViewController_) zkwWebViewController_->cleanup();
    cleanUpDone_ = true;
}

void ZKWWindowController::signOut() { std::make_shared<SignOutNavigationCommand>()->beginNavigation(); }

void ZKWWindowController::doSignOut() {
    ZK_DCHECK_MAIN_THREAD();
    if (!cleanUpDone_) myWindowCleanup();
    std::weak_ptr<ZKWWindowController> weak = self();
    // Cleanup happens at once, but the close waits for the next turn of the main queue, so the
    // window is not closed underneath the code that asked for the sign-out. The weak reference
    // makes it a no-op if the controller is gone by then.
    base::DispatchQueue::main()->async([weak] {
        if (auto me = weak.lock()) me->close();
    });
}

// Lock and unlock must be paired. Unlocking clears the layer's whole filter list, including
// filters set by other code, and the company flag it changes belongs to the session and not to
// this window alone. unlockUI() resets that flag but leaves the blur and the key-window ban in
// place.
void ZKWWindowController::lockUIForModal(bool lock) {
    ZK_DCHECK_MAIN_THREAD();
    setKeyWindowIsDisallowed(lock);
    if (auto shown = window(); shown && shown->contentView()) {
        if (lock) blurAndDarken(*shown->contentView(), -3.5, nullptr);
        else if (auto layer = shown->contentView()->layer()) layer->setFilters({});
    }
    if (auto company = companyController()) company->setIsUiLocked(lock);
    setFavoritesItemsEnabled(!lock);
}

void ZKWWindowController::setKeyWindowIsDisallowed(bool disallowed) {
    ZK_DCHECK_MAIN_THREAD();
    // Has no effect before the window is loaded, so a ban set that early is not remembered.
    if (auto shown = std::dynamic_pointer_cast<ZKNWindow>(window())) shown->setKeyWindowIsDisallowed(disallowed);
}

// ---- Notification handlers

void ZKWWindowController::appTurnAwayDidChangeHandler(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    // Once the state is lifted the handler signs out instead of trying to bring the page back.
    if (!notification.userInfo.get("IS_TURN_AWAY_ON").boolValue()) {
        signOut();
        return;
    }
    auto company = companyController();
    auto front = company ? company->frontZKWWindowController() : nullptr;
    // The front window stays to show the notice and the others close. The front controller is held
    // as an interface pointer, so this object is cast to the same type before the comparison. With
    // no session, front is null and the window closes.
    if (front.get() == static_cast<ZKWWindowControllerInterface*>(this)) {
        if (zkwWebViewController_) zkwWebViewController_->displayTurnAwayNow();
    } else if (auto shown = window()) {
        shown->close();
    }
}

void ZKWWindowController::setFavoritesItemsEnabled(bool enabled) {
    ZK_DCHECK_MAIN_THREAD();
    if (!favoritesItems_) return;
    // The cast reaches the one-argument setEnabled for the whole control. The calls below take
    // segment positions 0 and 1, not the tags, where the list is 1001.
    static_cast<ui::Control&>(*favoritesItems_).setEnabled(enabled);
    favoritesItems_->setEnabled(enabled, 0);
    favoritesItems_->setEnabled(enabled, 1);
}

// The main menu belongs to the application, so the change shows in all windows. A missing menu,
// submenu or item is ignored.
void ZKWWindowController::setSwitchCompanyMenuItemEnabled(bool enabled) {
    ZK_DCHECK_MAIN_THREAD();
    auto main = ui::Application::shared().mainMenu();
    auto company = main ? main->itemWithTag(kCompanyMenuTag) : nullptr;
    auto item = company && company->submenu() ? company->submenu()->itemWithTag(kSwitchCompanyMenuItemTag) : nullptr;
    if (item) item->setEnabled(enabled);
}

// Locks the company controls for the length of a switch; unlockUI() is the counterpart. The
// popovers close first because their contents belong to the company being left.
void ZKWWindowController::zktCompanyWillSwitch() {
    ZK_DCHECK_MAIN_THREAD();
    closeFavorites();
    setSwitchCompanyHidden(true);
    setFavoritesItemsEnabled(false);
}

void ZKWWindowController::unlockUI() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto company = companyController()) company->setIsUiLocked(false);
    setSwitchCompanyHidden(hideNativeSwitchCompany_);
    setSwitchCompanyMenuItemEnabled(!hideNativeSwitchCompany_);
    setSwitchCompanyToolTipAndLabel();
    setFavoritesItemsEnabled(true);
    // The stored favourites are read again because the company may have changed since they were
    // loaded.
    if (auto favorites = favoritesController()) favorites->loadFavoritesDataFromDisk();
}

void ZKWWindowController::accountantStatusChanged(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto context = std::dynamic_pointer_cast<ZKTContext>(notification.senderObject());
    auto company = companyController();
    auto userContext = company ? company->userCompanyContext() : nullptr;
    auto realm = userContext ? userContext->currentRealm() : nullptr;
    // A realm can only come through a session, so once this test has passed, company is known to
    // be non-null further down.
    if (!context || !realm || !realm->id()) return;
    auto& defaults = base::UserDefaults::standard();
    // Kept per realm: for realm id "12" the key is "12-isAccountant". The realm is the session's
    // current one, not one read from the sender.
    const std::string key = base::format("%@-isAccountant", *realm->id());
    // A status other than these two leaves the stored flag alone, so an undecided state does not
    // erase what was known. Both branches read the flag first and write only on a change.
    if (context->accountantStatus() == ZKTContext::kStatusNotAccountant) {
        if (defaults.boolForKey(key)) defaults.removeObject(key);
    } else if (context->accountantStatus() == ZKTContext::kStatusAccountant) {
        if (!context->isZKTAllowed()) {
            company->setIsUiLocked(true);
            closeFavorites();
        }
        if (!defaults.boolForKey(key)) defaults.setBool(true, key);
    }
}

void ZKWWindowController::dataReloadRequired(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    if (!base::Thread::isMainThread()) {
        base::DispatchQueue::main()->sync([&] { dataReloadRequired(notification); });
        return;
    }
    auto updated = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    auto company = companyController();
    if (!updated || !company || !updated->containsEntityType(kCompanyInfoEntityType)) return;
    // The session answers no company information here, so the menu keeps its name.
    (void)company->getCompanyInfo();
}

void ZKWWindowController::loginWindowWillOpen() {
    ZK_DCHECK_MAIN_THREAD();
    // Steps behind the login window only if this window has the focus; the order of the other
    // windows is left as it is.
    if (auto shown = window(); shown && shown->isKeyWindow()) shown->orderBack();
}

// While the session is signing in again, this window gives up the focus it has just received and
// sends it to the login window, so the user cannot work in a page whose session has lapsed.
void ZKWWindowController::windowDidBecomeKey(ui::Window& window) {
    ZK_DCHECK_MAIN_THREAD();
    auto company = companyController();
    auto signOn = company ? company->signOnManager() : nullptr;
    if (!signOn || !signOn->inRelogin()) return;
    window.orderBack();
    signOn->activateLoginWindow();
}

void ZKWWindowController::serverIsUnavailable() {
    ZK_DCHECK_MAIN_THREAD();
    // Adds the close button and keeps the other style bits, so the user can leave a window whose
    // page no longer responds.
    if (auto shown = window()) shown->setStyleMask(shown->styleMask() | ui::kWindowStyleClosable);
}

void ZKWWindowController::logCompanyFiles(const std::vector<std::pair<std::string, std::string>>& results) {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& [name, path] : results) ZKP_LOG_INFO(base::format("%@ %@", name, path));
}

void ZKWWindowController::findZKDTCompanyFile() {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_WARNING("WARNING: findZKDTCompanyFile is not implemented in the Release build.");
}

// ---- Analytics

std::string ZKWWindowController::getTrackingFeature() const {
    ZK_DCHECK_MAIN_THREAD();
    // An empty string means there is no container; trackEvent() still sends it as the feature.
    return zkwWebViewController_ ? zkwWebViewController_->getTrackingFeature() : std::string();
}

void ZKWWindowController::trackEvent(const std::string& category, const std::string& action,
                                     const std::optional<base::Dictionary>& segments) {
    ZK_DCHECK_MAIN_THREAD();
    // Works on a copy, so the caller's segments stay unchanged. A "feature" entry supplied by the
    // caller is replaced by the container's value.
    base::Dictionary withFeature = segments.value_or(base::Dictionary());
    withFeature.set("feature", base::Value(getTrackingFeature()));
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, withFeature);
}
