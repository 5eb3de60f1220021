/*
 * Builds the borderless drop-down window in code, fades it in and out, and keeps its refresh
 * button, spinner and status text in step with feed syncs. Notifications and button actions come
 * in through weakly bound handlers; what concerns the status item or the application goes out
 * through the companion returned by owner(). The flag isWindowShowing_ turns at the start of a
 * fade, so toggling, hiding and count forwarding follow the intended state, not what is still on
 * screen. A hide leaves a timer that orders the window out after the fade, and a show must cancel
 * it. The outcome of the last sync is kept for the whole process and feeds the status text.
 */
#include "sidelook/window/StatusItemWindowController.h"

#include <atomic>

#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "base/Value.h"
#include "reusable/ColorView.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/CompanyPopupMenuController.h"
#include "sidelook/menubar/SidelookPreferencesMenuController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/BackgroundView.h"
#include "sidelook/window/HoverButton.h"
#include "sidelook/window/WindowDragBarView.h"
#include "sidelook/window/contents/MainContainerViewController.h"
#include "ui/AnimationContext.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/PopUpButton.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/Color+Helpers.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace {

// Belongs to the process, not to one controller, so a newly made window still reports an earlier
// failure. Only the two sync handlers below change it in this code, through the static setter.
std::atomic<bool> gLastSyncFailed{false};

using sidelook::localized;
using sidelook::track;

}  // namespace

StatusItemWindow::StatusItemWindow(ui::Rect frame) : ui::Window("Sidelook", frame, ui::kWindowStyleBorderless) {
    // The window itself must not paint a solid rectangle, or the rounded corners of the background
    // view would sit on opaque ones.
    setOpaque(false);
    setCanHide(false);
}

bool StatusItemWindowController::lastSyncFailed() { return gLastSyncFailed; }
void StatusItemWindowController::setLastSyncFailed(bool failed) { gLastSyncFailed = failed; }

std::shared_ptr<StatusItemWindowController> StatusItemWindowController::make(const std::string& nibName) {
    // Construction and loading are separate steps because loadWindow and windowDidLoad call
    // shared_from_this, which works only once a shared_ptr owns the controller.
    auto controller = std::make_shared<StatusItemWindowController>(nibName);
    auto window = controller->ui::WindowController::window();  // loads and runs windowDidLoad
    // Runs after windowDidLoad and so replaces the join-all-spaces behaviour set there: the window
    // moves to the active space when shown instead of being present on all of them.
    window->setCollectionBehavior(ui::kWindowCollectionBehaviorMoveToActiveSpace);
    // Comes after loading, since the handlers use the text field, spinner and refresh button
    // without checking them for null.
    controller->registerForNotifications();
    return controller;
}

StatusItemWindowController::StatusItemWindowController(std::string nibName) : ui::WindowController(std::move(nibName)) {}

StatusItemWindowController::~StatusItemWindowController() {
    // A pending order-out timer may outlive the controller. Its callback holds only a weak
    // reference, but invalidating it spares a pointless firing.
    if (restoreKeyWindowTimer_) restoreKeyWindowTimer_->invalidate();
}

std::shared_ptr<ui::Window> StatusItemWindowController::window() const {
    ZK_DCHECK_MAIN_THREAD();
    // The base accessor loads the window on first use and is therefore not const; the cast lets
    // const callers share that lazy load.
    return const_cast<StatusItemWindowController*>(this)->ui::WindowController::window();
}

void StatusItemWindowController::setStatusItemController(const std::weak_ptr<StatusItemController>& controller) {
    ZK_DCHECK_MAIN_THREAD();
    statusItemController_ = controller;
}

void StatusItemWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    constexpr double kWidth = 320, kHeight = 420, kBar = 36, kButton = 24;
    auto window = std::make_shared<StatusItemWindow>(ui::Rect{0, 0, kWidth, kHeight});
    window->registerWithApplication();
    auto content = BackgroundView::make({0, 0, kWidth, kHeight});
    // Clear, so that only the ColorView inside gives the window its visible shape and colour.
    content->setColor(ui::Color{0, 0, 0, 0});
    auto background = ColorView::make({0, 0, kWidth, kHeight});
    content->addSubview(background);
    // A bar of 36 points stays free above and below: the container starts at y 36 and is 420 - 72
    // = 348 high, ending at 384, where the drag bar begins.
    containerView_ = ui::View::make({0, kBar, kWidth, kHeight - 2 * kBar});
    background->addSubview(containerView_);
    background->addSubview(WindowDragBarView::make({0, kHeight - kBar, kWidth, kBar}));

    // Centred in the top bar: y is 420 - 36 + 6 = 390, and a 24-point button leaves 6 points on
    // either side of it in the 36-point bar. Both corner buttons keep 8 points from their edge, as
    // 320 - 32 + 24 = 312.
    const ui::Rect companyFrame{8, kHeight - kBar + 6, kButton, kButton};
    const ui::Rect preferencesFrame{kWidth - 32, kHeight - kBar + 6, kButton, kButton};
    // Invisible: no size, at their buttons.
    companyHiddenPopUpButton_ = ui::PopUpButton::make({companyFrame.x, companyFrame.y, 0, 0}, true);
    preferencesHiddenPopUpButton_ = ui::PopUpButton::make({preferencesFrame.x, preferencesFrame.y, 0, 0}, true);
    companyButton_ = HoverButton::make(companyFrame);
    preferencesButton_ = HoverButton::make(preferencesFrame);
    refreshButton_ = HoverButton::make({kWidth - 32, 6, kButton, kButton});
    // Same frame as the refresh button, because the two take turns: startProgressIndicator and
    // stopProgressIndicator hide one and show the other.
    progressIndicator_ = ui::ProgressIndicator::make({kWidth - 32, 6, kButton, kButton}, ui::ProgressIndicatorStyle::Spinning);
    lastUpdatedTextField_ = ui::TextField::make({}, {8, 8, kWidth - 48, 20});
    // Added after the drag bar, so the buttons lie above it and get their clicks where they
    // overlap.
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{companyHiddenPopUpButton_, preferencesHiddenPopUpButton_, companyButton_,
                                                preferencesButton_, refreshButton_, progressIndicator_, lastUpdatedTextField_})
        background->addSubview(view);
    // Held weakly; the content view owns it as a subview, which is why windowDidLoad locks it
    // before use.
    backgroundView_ = background;

    // The buttons' actions (the go-to and settings buttons act on mouse-down, as every button here).
    std::weak_ptr<StatusItemWindowController> weak =
        std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this());
    // Registers the handler under the action name on the controller, then points the button at
    // that name with the controller as target. The closure keeps a weak reference, since the
    // controller stores it and a strong one would make the controller own itself.
    auto wire = [&](const std::shared_ptr<HoverButton>& button, const char* action, void (StatusItemWindowController::*handler)()) {
        setActionHandler(action, [weak, handler](ui::UserInterfaceItem*) {
            if (auto self = weak.lock()) ((*self).*handler)();
        });
        button->setAction(action);
        button->setTarget(ui::WindowController::shared_from_this());
    };
    wire(refreshButton_, "refreshNowAction:", &StatusItemWindowController::refreshNowAction);
    wire(companyButton_, "companyButtonAction:", &StatusItemWindowController::companyButtonAction);
    wire(preferencesButton_, "preferencesButtonAction:", &StatusItemWindowController::preferencesButtonAction);
    // No nib is loaded here, so the wake-up call that a nib would trigger is made by hand; it lays
    // each tracking area anew.
    for (const auto& button : {companyButton_, preferencesButton_, refreshButton_}) button->awakeFromNib();

    window->setContentView(content);
    setWindow(window);
}

void StatusItemWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::WindowController::window();
    window->setBackgroundColor(ui::Color{0, 0, 0, 0});
    // Starts fully transparent so that the first animated show has something to fade in from.
    window->setAlphaValue(0);
    window->setLevel(ui::kMainMenuWindowLevel);
    window->setCollectionBehavior(ui::kWindowCollectionBehaviorCanJoinAllSpaces);

    if (auto background = backgroundView_.lock()) {
        background->setCornerRadius(4.5);
        background->setBackgroundColor(rgbColorWithRed(243, 243, 243));
        background->setIsBordered(true);
        background->setBorderWidth(1.0);
        background->setBorderColor(rgbColorWithRed(186, 186, 186, 0.73));
    }
    // The next three steps make room for the one-point border. Content and background grow from
    // 320 to 322 points, and the container moves to x 1 while staying 320 wide, so it spans 1 to
    // 321 and leaves one point for the border on each side. Change them together.
    if (auto content = window->contentView()) {
        auto bounds = content->bounds();
        content->setFrame({content->frame().x, content->frame().y, bounds.width + 2, bounds.height});
    }
    if (auto background = backgroundView_.lock()) {
        auto f = background->frame();
        background->setFrame({f.x, f.y, f.width + 2, f.height});
    }
    if (containerView_) {
        auto f = containerView_->frame();
        containerView_->setFrame({f.x + 1, f.y, f.width, f.height});
    }

    mainContainerViewController_ = MainContainerViewController::make();
    auto containerContent = mainContainerViewController_->view();
    // Sized from the container's bounds, not its frame, as the child is placed in the container's
    // own coordinates.
    containerContent->setFrame(containerView_->bounds());
    containerView_->addSubview(containerContent);

    // The menu controllers are owned by this controller, so they are handed a weak reference back
    // to it.
    std::weak_ptr<StatusItemWindowController> self =
        std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this());
    companyPopupMenuController_ = SidelookMenuController::make<CompanyPopupMenuController>(
        std::string(CompanyPopupMenuController::kNibName), nullptr, self);
    preferencesPopupMenuController_ = SidelookMenuController::make<SidelookPreferencesMenuController>(
        std::string(SidelookPreferencesMenuController::kNibName), nullptr, self);
    mainContainerViewController_->setupView();

    // One base name gives all three images: "icon_site" becomes "icon_site_hover" under the
    // pointer and "icon_site_pressed" as the active image. An added button needs images named to
    // this pattern.
    struct ButtonLook {
        std::shared_ptr<HoverButton> button;
        std::string image;
        const char* toolTipKey;
        const char* toolTip;
    };
    for (const auto& look : {ButtonLook{companyButton_, "icon_site", "SIDELOOK.COMPANY_POPUP.TOOLTIP",
                                        "Click here to execute common commands."},
                             ButtonLook{preferencesButton_, "icon_sl_settings", "SIDELOOK.SETTINGS.TOOLTIP",
                                        "Click here to view your preferences."},
                             ButtonLook{refreshButton_, "icon_refresh", "SIDELOOK.REFRESH_BUTTON.TOOLTIP",
                                        "Click here to synchronize your data with Zelkara."}}) {
        look.button->setNormalImage(look.image);
        look.button->setHoverImage(look.image + "_hover");
        look.button->setActiveImage(look.image + "_pressed");
        look.button->setToolTip(localized(look.toolTipKey, look.toolTip));
    }
    if (isLoggedIn()) setupProgressIndicator();
    setupLastUpdatedTextField();
}

void StatusItemWindowController::registerForNotifications() {
    ZK_DCHECK_MAIN_THREAD();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<StatusItemWindowController> weak =
        std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this());
    // Each token is kept in observations_, so these observations last as long as the controller
    // does, whether or not the window is showing. No sender is given, so a handler that cares
    // about the sender has to check it itself.
    auto on = [&](std::string_view name, void (StatusItemWindowController::*handler)(const base::Notification&)) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock()) ((*self).*handler)(n);
        }));
    };
    on(SidelookLoggedInNotification, &StatusItemWindowController::sidelookLoginSuccessful);
    on(SidelookLoggedOutNotification, &StatusItemWindowController::sidelookLogoutSuccessful);
    // A company switch shares the logout handler, because both only call for the status text to be
    // worked out again.
    on(ZKPN_COMPANY_WILL_SWITCH, &StatusItemWindowController::sidelookLogoutSuccessful);
    on(ZKN_NOTIFICATIONS_DID_SYNC, &StatusItemWindowController::notificationsDidSync);
    on(ZKN_NOTIFICATIONS_SYNC_FAILED, &StatusItemWindowController::notificationsSyncFailed);
    on(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED, &StatusItemWindowController::unviewedNotificationsCountChanged);
    on(ui::kWindowDidResignKeyNotification, &StatusItemWindowController::windowDidResignKey);
}

// Menu tracking is watched only between a show and a hide. Asking for it twice keeps the existing
// token, so showing an already visible window doesn't add a second observer; switching it off
// drops the token.
void StatusItemWindowController::observeMenuTracking(bool observe) {
    ZK_DCHECK_MAIN_THREAD();
    if (!observe) {
        menuTracking_.reset();
        return;
    }
    if (menuTracking_) return;
    std::weak_ptr<StatusItemWindowController> weak =
        std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this());
    menuTracking_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kMenuDidBeginTrackingNotification, nullptr, [weak](const base::Notification& n) {
            if (auto self = weak.lock()) self->menuDidBeginTracking(n);
        });
}

void StatusItemWindowController::toggleDisplay(const std::shared_ptr<void>&, ui::Point origin) {
    ZK_DCHECK_MAIN_THREAD();
    // Goes by the flag, not by whether the window is on screen: during a fade-out the flag is
    // already false, so a toggle then brings the window back.
    if (isWindowShowing_) hideWindow();
    else showWindowUsingFrameOrigin(origin, true);
}

void StatusItemWindowController::showWindowUsingFrameOrigin(ui::Point origin, bool animate) {
    ZK_DCHECK_MAIN_THREAD();
    isWindowShowing_ = true;
    // A hide less than kHideDuration ago may still have its order-out timer pending. Left running,
    // it would take away the window that is being shown here.
    if (restoreKeyWindowTimer_) {
        restoreKeyWindowTimer_->invalidate();
        restoreKeyWindowTimer_.reset();
    }
    observeMenuTracking(true);
    auto window = ui::WindowController::window();
    window->setFrameOrigin(origin);
    // Refreshes the contents while the window is not yet in front, so that it appears with current
    // data.
    mainContainerViewController_->setupView();
    // The window has to become key, not just visible: losing key status is what later makes
    // windowDidResignKey close it.
    window->makeKeyAndOrderFront();
    if (animate) {
        ui::AnimationContext::runAnimationGroup([&](ui::AnimationContext& context) {
            context.setDuration(kShowDuration);
            window->animator().setAlphaValue(1.0);
        });
    } else {
        window->setAlphaValue(1.0);
    }
    base::NotificationCenter::defaultCenter().post(SidelookWindowStateChangedNotification,
                                                   std::make_shared<base::Value>(true));
    // Brings the companion's count up to date. Drops that arrive while the window is hidden are
    // only stored: if the count goes from 5 to 3, the companion is still at 5 until this sends 3.
    // The number is read when the callback runs, so a change in between is included, and the owner
    // is looked up again as it may have gone.
    if (owner()) {
        std::weak_ptr<StatusItemWindowController> weak =
            std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this());
        base::Timer::performAfterDelay(weak, 0, [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto companion = self->owner()) companion->setNumberOfUnviewedNotifications(self->numberOfUnviewedNotifications_);
        });
    }
}

void StatusItemWindowController::hideWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::WindowController::window();
    // Does nothing when already hidden or hiding, or while a sheet is involved, since a sheet
    // takes key status from its window and would otherwise close it through windowDidResignKey.
    // Callers can't assume the window is hidden afterwards.
    if (!isWindowShowing_ || window->attachedSheet() || window->attachedSheetWindow()) return;
    // Cleared before anything else so that a further call during the fade, such as the one from
    // losing key status when the window is ordered out, returns at the guard above.
    isWindowShowing_ = false;
    observeMenuTracking(false);
    ui::AnimationContext::runAnimationGroup([&](ui::AnimationContext& context) {
        context.setDuration(kHideDuration);
        window->animator().setAlphaValue(0.0);
    });
    std::weak_ptr<StatusItemWindowController> weak =
        std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this());
    // Observers hear of the closing when the fade has had its time, not when it starts; the
    // opening is posted without such a wait.
    base::Timer::performAfterDelay(weak, kHideDuration, [] {
        base::NotificationCenter::defaultCenter().post(SidelookWindowStateChangedNotification,
                                                       std::make_shared<base::Value>(false));
    });
    // Keeps at most one order-out pending. It waits for the fade to finish, as ordering out at
    // once would cut the animation short.
    if (restoreKeyWindowTimer_) restoreKeyWindowTimer_->invalidate();
    restoreKeyWindowTimer_ = base::Timer::scheduled(kHideDuration, false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->restoreKeyWindow();
    });
}

void StatusItemWindowController::restoreKeyWindow() {
    ZK_DCHECK_MAIN_THREAD();
    // Last step of a hide: the window is transparent by now but still in the window list, and this
    // removes it.
    ui::WindowController::window()->orderOut();
    restoreKeyWindowTimer_.reset();
}

// The item is ignored; the window opens as it does for a group of alerts.
void StatusItemWindowController::showAlert(const std::shared_ptr<FeedItem>&) { showAlerts(); }

void StatusItemWindowController::showAlerts() {
    ZK_DCHECK_MAIN_THREAD();
    // Takes the same path as a press on the status item, with this controller as the sender,
    // because toggleDisplay needs a frame origin that is not known here. Without a companion
    // nothing happens.
    if (auto companion = owner())
        companion->statusItemPressed(std::static_pointer_cast<StatusItemWindowController>(ui::WindowController::shared_from_this()));
}

void StatusItemWindowController::goToSmartLink(const std::optional<std::string>& smartLink) {
    ZK_DCHECK_MAIN_THREAD();
    // Only this overload counts as an application start; callers that pass a deep link go straight
    // to the other one and record just the navigation click.
    sidelook::trackAppStart("AppStartedSidelookMenu");
    goToSmartLink(smartLink, std::nullopt);
}

void StatusItemWindowController::goToSmartLink(const std::optional<std::string>& smartLink,
                                               const std::optional<std::string>& deepLink) {
    ZK_DCHECK_MAIN_THREAD();
    // Hidden first so the drop-down isn't left above the window being opened, given its menu-level
    // position. With a sheet attached it stays up, and the navigation goes ahead regardless.
    hideWindow();
    if (auto companion = owner()) {
        companion->activateApplication();
        auto command = companion->createOpenZKWNavigationCommand();
        command->setMakeWindowKey(true);
        command->setZkwSmartLink(smartLink);
        command->setZkwDeepLink(deepLink);
        command->setWindowInitiator("SidelookMenu");
        command->beginNavigation();
    }
    // Recorded even when there was no companion to navigate with. The feature entry is left out
    // when there is no link, so the two cases can be told apart.
    if (smartLink) track("Sidelook", "NavigationClicked", base::Dictionary{{"feature", base::Value(*smartLink)}});
    else track("Sidelook", "NavigationClicked");
}

void StatusItemWindowController::showMainContainerView() {
    ZK_DCHECK_MAIN_THREAD();
    // The container exists only after loadWindow; before that, this and its counterpart do nothing
    // and don't force a load.
    if (containerView_) containerView_->setHidden(false);
}

void StatusItemWindowController::hideMainContainerView() {
    ZK_DCHECK_MAIN_THREAD();
    if (containerView_) containerView_->setHidden(true);
}

void StatusItemWindowController::showCompany() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) front->showCompany();
}

std::shared_ptr<ZKNCompanyController> StatusItemWindowController::companyController() const {
    ZK_DCHECK_MAIN_THREAD();
    // No company is reported without a user company context, even if the manager still has a front
    // one. showCompany above asks the manager directly and skips this check.
    if (!sidelook::companionUserCompanyContext()) return nullptr;
    return ZKNCompaniesManager::sharedInstance()->frontCompanyController();
}

void StatusItemWindowController::activateCompanyWindow() {
    ZK_DCHECK_MAIN_THREAD();
    // Any link in the chain may be missing: no company, no front window controller, or no window.
    // The application is activated in each case, after the window has been brought forward.
    if (auto company = companyController()) {
        if (auto front = company->frontZKWWindowController()) {
            if (auto window = front->window()) window->makeKeyAndOrderFront();
        }
    }
    if (auto companion = owner()) companion->activateApplication();
}

bool StatusItemWindowController::isLoggedIn() const {
    ZK_DCHECK_MAIN_THREAD();
    auto companion = owner();
    // No companion counts as signed out.
    return companion && companion->isLoggedIn();
}

std::string StatusItemWindowController::getLastUpdatedString() const {
    ZK_DCHECK_MAIN_THREAD();
    // The first condition that holds decides the text: no network, then a failed sync, then not
    // signed in, then the date. A failed sync thus hides the sign-in prompt, so reordering these
    // checks changes what the user reads.
    if (!ZKPAppContext::isInternetReachable_synchronous())
        return localized("SIDELOOK.NETWORK_UNAVAILABLE.MSG", "Zelkara is unavailable.");
    if (lastSyncFailed()) return localized("SIDELOOK.SYNC_ERROR.MSG", "Unable to refresh Sidelook.");
    if (!isLoggedIn()) return localized("SIDELOOK.NOT_SIGNED_IN.MSG", "Please sign in again.");
    std::optional<base::Date> date;
    if (auto context = sidelook::companionUserCompanyContext()) date = context->readUserCompanyData(FEED_LAST_UPDATED_DATE).asDate();
    // No stored date, or no company context to read it from, gives an empty text rather than a
    // made-up time.
    if (!date) return "";
    return sidelook::lastUpdatedText(lastUpdatedDateFormatter_, *date, "'Updated' MM/dd/yyyy 'at' h:mm a ", "Updated %@");
}

void StatusItemWindowController::setupLastUpdatedTextField() {
    ZK_DCHECK_MAIN_THREAD();
    lastUpdatedTextField_->setStringValue(getLastUpdatedString());
    lastUpdatedTextField_->setAlphaValue(1.0);
}

void StatusItemWindowController::startProgressIndicator() {
    ZK_DCHECK_MAIN_THREAD();
    progressIndicator_->startAnimation();
    // Both alphas go back to full before the swap, so visibility depends on the hidden flags
    // alone.
    progressIndicator_->setAlphaValue(1.0);
    refreshButton_->setAlphaValue(1.0);
    progressIndicator_->setHidden(false);
    refreshButton_->setHidden(true);
}

void StatusItemWindowController::stopProgressIndicator() {
    ZK_DCHECK_MAIN_THREAD();
    progressIndicator_->stopAnimation();
    progressIndicator_->setAlphaValue(1.0);
    refreshButton_->setAlphaValue(1.0);
    progressIndicator_->setHidden(true);
    refreshButton_->setHidden(false);
    // Clicking refresh hides the button under the pointer, so the exit event that restores its
    // normal image may never arrive. Sending one by hand keeps it from coming back with the hover
    // image; the event's contents are not used.
    refreshButton_->mouseExited(ui::Event{});
}

void StatusItemWindowController::setupProgressIndicator() {
    ZK_DCHECK_MAIN_THREAD();
    setupLastUpdatedTextField();
    stopProgressIndicator();
}

void StatusItemWindowController::refreshNowAction() {
    ZK_DCHECK_MAIN_THREAD();
    if (isLoggedIn()) {
        // The spinner runs until notificationsDidSync or notificationsSyncFailed stops it and
        // rewrites the text set here.
        startProgressIndicator();
        lastUpdatedTextField_->setStringValue(localized("SIDELOOK.REFRESHING.LABEL", "Refreshing..."));
        // owner() needs no null check, since isLoggedIn is true only when there is a companion.
        if (auto feed = owner()->notificationsController()) {
            // Set before the call so that the refresh started on the next line finds it in place.
            feed->setIsRefreshRequired(true);
            feed->refreshNotificationsNow();
        }
    }
    // Counts the click itself, so it is recorded when signed out too, though no refresh starts
    // then.
    track("Sidelook", "RefreshClicked");
}

void StatusItemWindowController::popUpMenu(SidelookMenuController& controller, const std::shared_ptr<HoverButton>& button,
                                           const std::shared_ptr<ui::PopUpButton>& hiddenPopUpButton) {
    ZK_DCHECK_MAIN_THREAD();
    if (ui::Application::shared().currentEvent()) {
        // The frame origin is in the superview's coordinates, hence the superview, not the button,
        // is passed as the view to open in.
        controller.openMenu(nullptr, {button->frame().x, button->frame().y}, button->superview());  // rebuilds it
        return;
    }
    // No mouse press to pop up from: a pull-down copy in the hidden pop-up button, its first item the title.
    controller.rebuildMenus();
    // A copy, because the blank item added next must not end up in the controller's own menu.
    auto copy = controller.menu()->copy();
    // A pull-down button takes item 0 as its title and doesn't list it; without this blank, the
    // first real command would be missing.
    copy->insertItem(ui::MenuItem::make("", "", ""), 0);
    hiddenPopUpButton->setMenu(copy);
    // The closure holds the button strongly, so it stays alive until the delayed click.
    base::Timer::performAfterDelay(hiddenPopUpButton, kHiddenPopUpDelay, [hiddenPopUpButton] { hiddenPopUpButton->performClick(); });
}

void StatusItemWindowController::companyButtonAction() {
    ZK_DCHECK_MAIN_THREAD();
    popUpMenu(*companyPopupMenuController_, companyButton_, companyHiddenPopUpButton_);
}

void StatusItemWindowController::preferencesButtonAction() {
    ZK_DCHECK_MAIN_THREAD();
    popUpMenu(*preferencesPopupMenuController_, preferencesButton_, preferencesHiddenPopUpButton_);
}

// Signing in and out do the same thing: getLastUpdatedString works out the text from the current
// state, so the handler needn't know which event it was.
void StatusItemWindowController::sidelookLoginSuccessful(const base::Notification&) { setupLastUpdatedTextField(); }
void StatusItemWindowController::sidelookLogoutSuccessful(const base::Notification&) { setupLastUpdatedTextField(); }

void StatusItemWindowController::notificationsDidSync(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    stopProgressIndicator();
    // Must come before the text is set, as getLastUpdatedString reads this flag; in the other
    // order the old error message would stay. The failure handler below depends on the same order.
    setLastSyncFailed(false);
    setupLastUpdatedTextField();
}

void StatusItemWindowController::notificationsSyncFailed(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    stopProgressIndicator();
    setLastSyncFailed(true);
    setupLastUpdatedTextField();
}

void StatusItemWindowController::unviewedNotificationsCountChanged(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto number = notification.objectAs<base::Value>();
    // A notification without a number counts as zero unviewed items.
    const std::uint64_t count = number ? static_cast<std::uint64_t>(number->integerValue()) : 0;
    // While hidden, only a rise is passed on. With 3 stored, 5 goes to the companion but 2 is just
    // remembered; with the window showing, either is sent. Showing the window later delivers the
    // remembered number.
    if (count > numberOfUnviewedNotifications_ || isWindowShowing_) {
        if (auto companion = owner()) companion->setNumberOfUnviewedNotifications(count);
    }
    // Stored after the comparison, which needs the previous count, and stored even when nothing
    // was sent.
    numberOfUnviewedNotifications_ = count;
}

void StatusItemWindowController::windowDidResignKey(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    // Every window's loss of key status arrives here, so the sender is compared with this
    // controller's own window; one without a sender is ignored.
    if (notification.object && notification.object == std::static_pointer_cast<void>(window())) hideWindow();
}

void StatusItemWindowController::menuDidBeginTracking(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto main = ui::Application::shared().mainMenu();
    // Only the application's main menu closes the window. The company and preferences menus begin
    // tracking too, and reacting to them would close the window they were opened from.
    if (main && notification.object == std::static_pointer_cast<void>(main)) hideWindow();
}
