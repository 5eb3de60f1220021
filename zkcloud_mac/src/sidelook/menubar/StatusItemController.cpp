/*
 * Runs the menu-bar companion from its first introduction to its removal. A state number in the
 * user defaults decides whether a status item may exist; a change of state is posted as a
 * notification, which this same controller observes, applies and stores. Login, logout and
 * company-switch notifications set or clear a weakly held company context, and the rest of the
 * companion is told through logged-in and logged-out notifications. A press on the status item
 * makes sure the item is intact, then places the drop-down window under it. The item, its view and
 * the window controller may each be absent, so they are tested before use.
 */
#include "sidelook/menubar/StatusItemController.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "app/CompanyController.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Timer.h"
#include "login/ZKNSignOnNotifications.h"
#include "login/ZKNSingleSignOnManager.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemView.h"
#include "sidelook/menubar/StatusItemWindowControllerInterface.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNAppModeController.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

using sidelook::track;

// The notification's object as a number; none when it is another kind of object.
std::shared_ptr<base::Value> numberObject(const base::Notification& notification) {
    // A typed sender object is turned away before the object is read as a base::Value, so handlers
    // get either a number or null.
    if (!notification.object || notification.senderObject()) return nullptr;
    auto value = notification.objectAs<base::Value>();
    return value->isNumber() ? value : nullptr;
}

}  // namespace

// Setup happens here and not in the constructor because weak_from_this and shared_from_this work
// only once a shared_ptr owns the controller. The state is applied before
// registerForNotifications, which passes the status item as the sender for the window-move
// observation.
std::shared_ptr<StatusItemController> StatusItemController::make() {
    auto controller = std::make_shared<StatusItemController>();
    setSharedMenuBarController(controller);
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    if (front && front->isLoggedIn()) controller->userCompanyContext_ = front->userCompanyContext();
    controller->configureForSidelookAppState(storedAppState());
    controller->createNotificationsController();
    controller->createStatusItemWindowController();
    controller->registerForNotifications();
    controller->setupKVO();
    return controller;
}

StatusItemController::StatusItemController() = default;

// Observations end first, and the view gets its cleanup call before removeAndReleaseStatusItem
// lets go of it.
StatusItemController::~StatusItemController() {
    observations_.clear();
    cleanupKVO();
    if (statusItemView_) statusItemView_->cleanup();
    if (startupTimer_) startupTimer_->invalidate();
    removeAndReleaseStatusItem();
}

std::shared_ptr<StatusItemController> StatusItemController::sharedMenuBarController() {
    return std::dynamic_pointer_cast<StatusItemController>(StatusItemControllerInterface::sharedMenuBarController());
}

void StatusItemController::setSharedMenuBarController(const std::shared_ptr<StatusItemController>& controller) {
    StatusItemControllerInterface::setSharedMenuBarController(controller);
}

// Gives up only the shared reference. The status item is removed by the destructor, once the last
// owner has let go.
void StatusItemController::cleanup() { StatusItemControllerInterface::setSharedMenuBarController(nullptr); }

std::int64_t StatusItemController::storedAppState() {
    return base::UserDefaults::standard().integerForKey(kSidelookAppStateKey);
}

// Accepts a stored true or the integer 1. A missing value, another number such as 2, or a string
// counts as no.
bool StatusItemController::storedShowMenuIconIsYes() {
    const base::Value stored = base::UserDefaults::standard().objectForKey(kShowSidelookInMenuBar);
    if (stored.isBool()) return stored.boolValue();
    return stored.isInteger() && stored.integerValue() == 1;
}

void StatusItemController::clearDockBadge() { ui::Application::shared().dockTile().setBadgeLabel(""); }

// Nothing is stored here: sidelookAppStateChanged receives the notification, applies the state and
// writes it to the defaults.
void StatusItemController::postAppState(std::int64_t state) {
    base::NotificationCenter::defaultCenter().post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(state));
}

// A live context decides alone: if its controller is missing or logged out the answer is false,
// even when the front company is logged in. The front company is asked only when there is no
// context.
bool StatusItemController::isLoggedIn() const {
    if (auto context = userCompanyContext()) {
        auto controller = std::dynamic_pointer_cast<CompanyController>(context->controller());
        return controller && controller->isLoggedIn();
    }
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    return front && front->isLoggedIn();
}

void StatusItemController::didLogOut() {
    if (notificationsController_) notificationsController_->closeFeed();
    userCompanyContext_.reset();
}

void StatusItemController::activateApplication() { ZKNAppModeController::transformToForegroundApplication(false); }

// The controller, its window controller and its observers stay, so toggleMenuIcon can bring the
// item back when the preference is turned on again.
void StatusItemController::closeAndRelease() {
    removeAndReleaseStatusItem();
    clearDockBadge();
}

void StatusItemController::createNotificationsController() { notificationsController_ = ZKNNotificationsController::make(); }

// Without a registered maker the companion has no drop-down window, and the methods that use it
// skip that step. The window controller gets a weak reference back, since this controller owns it.
void StatusItemController::createStatusItemWindowController() {
    const auto& maker = StatusItemWindowControllerInterface::maker();
    if (!maker) return;
    statusItemWindowController_ = maker(std::string(kWindowNibName));
    if (statusItemWindowController_) statusItemWindowController_->setStatusItemController(weak_from_this());
}

void StatusItemController::registerForNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    using Handler = void (StatusItemController::*)(const base::Notification&);
    // The tokens in observations_ keep the observers registered. Each handler locks a weak
    // reference for the length of the call, so observing does not prolong the controller's life.
    auto on = [&](std::string_view name, Handler handler, std::shared_ptr<void> sender = nullptr) {
        observations_.push_back(center.addObserver(name, sender, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock()) ((*self).*handler)(n);
        }));
    };
    on(SidelookWindowStateChangedNotification, &StatusItemController::statusItemWindowStateChanged);
    on(ui::kWindowDidMoveNotification, &StatusItemController::windowDidMove, statusItem_);
    on(kCompanyOpenedNotification, &StatusItemController::companyOpened);
    on(kZKW_HYDRATION_SUCCESSFUL, &StatusItemController::hydrationSuccessful);
    on(kZKPN_LOGOUT_SUCCESSFUL, &StatusItemController::logoutSuccessful);
    on(ZKPN_COMPANY_WILL_SWITCH, &StatusItemController::companyWillSwitch);
    on(kZKWStatusNotification, &StatusItemController::handleZKWStatusUpdate);
    on(SidelookAppStateChangedNotification, &StatusItemController::sidelookAppStateChanged);
    // Having to log in again is treated as a logout: the context is dropped and the badges are
    // cleared.
    on(kReloginStateEnteredNotification, &StatusItemController::logoutSuccessful);
    on(kProcessTypeDidTransformNotification, &StatusItemController::processTypeDidTransform);
    on(ZKPN_APP_IS_ONLINE, &StatusItemController::applicationWentOnline);
    on(ZKPN_APP_IS_OFFLINE, &StatusItemController::applicationWentOffline);
}

// Gives "values.ShowSidelookInMenuBar", the path that observeValueForKeyPath compares against.
std::string StatusItemController::menuIconKeyPath() {
    return base::format(std::string(kMenuIconKeyPathFormat), std::string(kShowSidelookInMenuBar));
}

void StatusItemController::setupKVO() {
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    // The new value passed to the observer is ignored; toggleMenuIcon reads the preference itself.
    menuIconObservation_ = base::UserDefaults::standard().observe(
        std::string(kShowSidelookInMenuBar), [weak](const std::string&, const base::Value&) {
            if (auto self = weak.lock()) self->observeValueForKeyPath(menuIconKeyPath());
        });
}

void StatusItemController::cleanupKVO() { menuIconObservation_.reset(); }

// A standard exception thrown while toggling is reported to the tracker, if there is one, and goes
// no further, so it does not reach the code that changed the default.
void StatusItemController::observeValueForKeyPath(const std::string& keyPath) {
    try {
        if (keyPath == menuIconKeyPath()) toggleMenuIcon();
    } catch (const std::exception& exception) {
        if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
            tracker->trackException(exception.what(), className(), "observeValueForKeyPath:ofObject:change:context:");
    }
}

void StatusItemController::configureForSidelookAppState(std::int64_t state) {
    switch (state) {
        case kStateNotIntroduced:
            removeAndReleaseStatusItem();
            // Dropping the timer also lets the next "page-ready" message start a new one, as
            // handleZKWStatusUpdate starts a timer only when none is stored.
            startupTimer_.reset();
            break;
        case kStateIntroduced:
        case kStateUsed:
            // An existing item is left as it is, so moving from introduced to used does not
            // rebuild it. The user's menu-icon preference can still keep the item from appearing.
            if (!statusItem_ && ConfigurationPreferencesController::showMenuIcon()) createStatusItem();
            break;
        default:
            ZKP_LOG_ERROR(base::format("unknown state: %li", static_cast<long>(state)));
            break;
    }
}

void StatusItemController::createStatusItemView() {
    statusItemView_ = StatusItemView::make({0, 0, kStatusItemWidth, ui::StatusBar::system().thickness()});
    statusItemView_->setDelegate(std::static_pointer_cast<StatusItemViewDelegate>(shared_from_this()));
}

// Replaces the stored item without removing an earlier one from the status bar, so it must be
// called only when no item is stored. The callers here test for that or call
// removeAndReleaseStatusItem first.
void StatusItemController::createStatusItem() {
    createStatusItemView();
    auto item = ui::StatusBar::system().statusItemWithLength(ui::kVariableStatusItemLength);
    statusItemView_->setStatusItem(item);
    item->setView(statusItemView_);
    item->setHighlightMode(true);
    statusItem_ = std::move(item);
}

void StatusItemController::removeAndReleaseStatusItem() {
    if (statusItem_) {
        ui::StatusBar::system().removeStatusItem(statusItem_);
        statusItem_.reset();
    }
    // The view goes even when there was no item, so item and view are both empty afterwards.
    statusItemView_.reset();
}

// Keeps the present item if it has a view and that view still has the expected width or the bar's
// thickness. Otherwise item and view are built anew. The menu-icon preference is not consulted, so
// that is left to the caller.
void StatusItemController::ensureStatusItemIsShowing() {
    if (statusItem_ && statusItem_->view() && statusItemView_) {
        const ui::Rect& bounds = statusItemView_->bounds();
        if (bounds.width == kStatusItemWidth || bounds.height == ui::StatusBar::system().thickness()) return;
    }
    removeAndReleaseStatusItem();
    createStatusItem();
}

void StatusItemController::toggleMenuIcon() {
    if (!ConfigurationPreferencesController::showMenuIcon()) {
        closeAndRelease();
    } else if (!statusItem_) {
        // Only a missing item is created, so a repeated change notice with the preference on has
        // no effect. The Dock badge is cleared because the status item now carries the count.
        createStatusItem();
        clearDockBadge();
    }
}

// Centres the window under the status item and shifts it left if it would pass the screen's right
// edge. With an item at x 1400, y 878 and 26 wide, a window of 300 by 400 and a screen 1440 wide,
// x is 1400 + 13 - 150 = 1263; as 1263 + 300 exceeds 1440, x becomes 1140. y is 878 - 400 = 478,
// which puts the window's top at the item's lower edge.
ui::Point StatusItemController::calculateMainWindowOrigin() const {
    const ui::Rect item = statusItem_ ? statusItem_->frame() : ui::Rect{};
    auto window = statusItemWindowController_ ? statusItemWindowController_->window() : nullptr;
    const ui::Rect drop = window ? window->frame() : ui::Rect{};
    const auto screens = ui::Screen::frames();
    const ui::Rect screen = screens.empty() ? ui::Rect{} : screens.front();
    double x = item.x + 0.5 * item.width - 0.5 * drop.width;
    const double y = item.y - drop.height;
    if (x + drop.width > screen.x + screen.width) x = screen.x + screen.width - drop.width;
    return {x, y};
}

void StatusItemController::windowDidMove(const base::Notification&) {
    auto window = statusItemWindowController_ ? statusItemWindowController_->window() : nullptr;
    // A hidden window needs no move, since statusItemPressed computes the origin again before
    // showing it.
    if (window && window->isVisible()) window->setFrameOrigin(calculateMainWindowOrigin());
}

void StatusItemController::_debugLoseStatusItem() {
    auto item = ui::StatusBar::system().statusItemWithLength(ui::kVariableStatusItemLength);
    // The old view stays in statusItemView_, so it is the new item's empty view() that makes
    // ensureStatusItemIsShowing rebuild.
    statusItem_ = item;
    if (statusItemView_) statusItemView_->setStatusItem(item);
}

void StatusItemController::statusItemPressed(const std::shared_ptr<void>& sender) {
    // Asked before toggleDisplay changes the answer, so that only presses that open the window are
    // counted, not those that close it.
    if (!statusItemWindowController_ || !statusItemWindowController_->isWindowShowing()) track("Sidelook", "StatusIconClicked");
    // Must come before the origin is calculated, which reads the frame of the current item.
    ensureStatusItemIsShowing();
    if (statusItemWindowController_) statusItemWindowController_->toggleDisplay(sender, calculateMainWindowOrigin());
    // The stored state becomes used through the posted notification, so later presses skip this
    // block and the first use is tracked once.
    if (storedAppState() != kStateUsed) {
        track("Sidelook", "FirstUse");
        postAppState(kStateUsed);
    }
}

void StatusItemController::statusItemCancelledPress(const std::shared_ptr<void>&) {
    if (statusItemWindowController_) statusItemWindowController_->hideWindow();
}

void StatusItemController::statusItemWindowStateChanged(const base::Notification& notification) {
    auto shown = numberObject(notification);
    if (shown && shown->boolValue() && statusItemView_) statusItemView_->setHighlighted(false);
}

void StatusItemController::applicationWentOnline(const base::Notification&) {
    if (statusItemView_) statusItemView_->setServerIsUnavailable(false);
}

void StatusItemController::applicationWentOffline(const base::Notification&) {
    if (statusItemView_) statusItemView_->setServerIsUnavailable(true);
}

void StatusItemController::handleZKWStatusUpdate(const base::Notification& notification) {
    auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject());
    // These messages matter only until the companion has been introduced; after that they are
    // ignored.
    if (!request || storedAppState() != kStateNotIntroduced) return;
    const std::string& message = request->getMessage();
    if (base::asciiEqualsIgnoringCase(message, "page-ready")) {
        // Further "page-ready" messages neither restart nor extend the three-second wait.
        if (startupTimer_) return;
        std::weak_ptr<StatusItemController> weak = weak_from_this();
        startupTimer_ = base::Timer::scheduled(kIntroDelay, false, [weak](base::Timer&) {
            if (auto self = weak.lock()) self->setupTimerFired();
        });
    } else if (base::asciiEqualsIgnoringCase(message, "trowser-will-show")) {
        // The timer is stopped but stays stored, so another "page-ready" does not start a new one.
        // The introduction then waits for "trowser-will-hide".
        if (startupTimer_) startupTimer_->invalidate();
    } else if (base::asciiEqualsIgnoringCase(message, "trowser-will-hide")) {
        setupTimerFired();
    }
}

// setupAfterLogin posts no logged-in notification while the companion is not introduced. A company
// opened before this point is therefore announced here, after the state has been posted.
void StatusItemController::setupTimerFired() {
    postAppState(kStateIntroduced);
    if (auto context = userCompanyContext())
        base::NotificationCenter::defaultCenter().post(SidelookLoggedInNotification, context);
}

void StatusItemController::sidelookAppStateChanged(const base::Notification& notification) {
    auto number = numberObject(notification);
    if (!number) return;
    const std::int64_t state = number->integerValue();
    configureForSidelookAppState(state);
    auto& defaults = base::UserDefaults::standard();
    defaults.setInteger(state, kSidelookAppStateKey);
    // The value 1 is kOptInStateAskFirst, so introducing the companion arms the keep-running
    // question for a later quit.
    if (state == kStateIntroduced) defaults.setInteger(1, kSidelookOptInStateKey);
}

// Both login paths end here, and a sender that failed its cast arrives as null and is ignored. The
// context is held weakly, so it is gone as soon as its other owners release it.
void StatusItemController::setupAfterLogin(const std::shared_ptr<CompanyController>& controller) {
    if (!controller) return;
    userCompanyContext_ = controller->userCompanyContext();
    if (storedAppState() != kStateNotIntroduced)
        base::NotificationCenter::defaultCenter().post(SidelookLoggedInNotification, controller->userCompanyContext());
}

void StatusItemController::companyOpened(const base::Notification& notification) {
    setupAfterLogin(std::dynamic_pointer_cast<CompanyController>(notification.senderObject()));
}

void StatusItemController::hydrationSuccessful(const base::Notification& notification) {
    // In a regular Dock application this path is skipped, and companyOpened is the one that leads
    // to setupAfterLogin.
    if (ui::Application::shared().activationPolicy() == ui::ActivationPolicy::Regular) return;
    // The hydration handler posts its context untyped; a typed sender must be a context.
    auto context = notification.senderObject()
                       ? std::dynamic_pointer_cast<ZKPUserCompanyContext>(notification.senderObject())
                       : notification.objectAs<ZKPUserCompanyContext>();
    if (!context) return;
    setupAfterLogin(std::dynamic_pointer_cast<CompanyController>(context->controller()));
}

void StatusItemController::logoutSuccessful(const base::Notification& notification) {
    userCompanyContext_.reset();
    // Copying the notification and changing only its name passes the original object on to the
    // companion's observers. The context is cleared first, so they no longer find the old company
    // through this controller.
    base::Notification loggedOut = notification;
    loggedOut.name = std::string(SidelookLoggedOutNotification);
    base::NotificationCenter::defaultCenter().post(loggedOut);
    if (statusItemView_) statusItemView_->setBadgeCount(0);
    clearDockBadge();
}

// Clears the same things as a logout but posts no logged-out notification. The next company's
// context arrives through setupAfterLogin.
void StatusItemController::companyWillSwitch(const base::Notification&) {
    userCompanyContext_.reset();
    if (statusItemView_) statusItemView_->setBadgeCount(0);
    clearDockBadge();
}

// The badge shows count, capped at 999, so 1200 appears as 999 and 0 clears it. The tooltip takes
// its number from the notifications controller instead and is not capped.
void StatusItemController::setNumberOfUnviewedNotifications(std::uint64_t count) {
    const auto format = sidelook::localized("SIDELOOK.STATUS_ITEM.TOOLTIP", "New Notifications: %lu\nLast Update: %@");
    // The cast matches the %lu in the format. A localized format must keep the number first and
    // the update time second.
    const unsigned long unviewed =
        notificationsController_ ? static_cast<unsigned long>(notificationsController_->unviewedNotificationsCount()) : 0;
    const std::string lastUpdate = statusItemWindowController_ ? statusItemWindowController_->getLastUpdatedString() : "";
    const std::string toolTip = base::format(format, unviewed, lastUpdate);
    if (statusItemView_) {
        statusItemView_->setBadgeCount(count != 0 ? std::min<std::uint64_t>(count, kMaximumBadgeCount) : 0);
        statusItemView_->setToolTip(toolTip);
    }
    if (storedShowMenuIconIsYes()) clearDockBadge();
}

void StatusItemController::processTypeDidTransform(const base::Notification& notification) {
    auto number = numberObject(notification);
    if (!number || !storedShowMenuIconIsYes()) return;
    const std::int64_t type = number->integerValue();
    // As a menu-bar-only process the companion needs its status item, so a lost one is rebuilt. In
    // the foreground the Dock tile is back, and its badge is cleared because the menu-bar icon
    // shows the count.
    if (type == kProcessTypeUIElement) ensureStatusItemIsShowing();
    else if (type == kProcessTypeForeground) clearDockBadge();
}
