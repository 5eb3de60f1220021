/*
 * Opens and closes a popover in step with notifications, clicks and scrolling, and reports to a
 * weakly held delegate. Closing by deactivation or an approaching full-screen change sets
 * wasClosed_, and the matching later notification shows the popover again at the delegate's
 * position for the target view; other closings do not set the flag. Subscriptions sit in three
 * token lists with different lifetimes: from setup() to cleanup(), until the popover closes, and
 * as long as one scroll view is followed. Callbacks hold the container weakly, so a subscription
 * never keeps it alive.
 */
#include "reusable/ZKNPopoverWindowController.h"

#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

std::shared_ptr<ZKNPopoverWindowController> ZKNPopoverWindowController::make(const std::shared_ptr<ui::Window>& window) {
    auto controller = std::make_shared<ZKNPopoverWindowController>(window);
    // setup() needs shared_from_this(), which works only once a shared_ptr owns the controller, so
    // it cannot run in the constructor. A window not loaded yet is set up by windowDidLoad().
    if (controller->isWindowLoaded()) controller->setup();
    return controller;
}

ZKNPopoverWindowController::~ZKNPopoverWindowController() {
    if (clickMonitor_) ui::Application::shared().removeMonitor(clickMonitor_);
}

std::weak_ptr<ZKNPopoverWindowController> ZKNPopoverWindowController::weakSelf() {
    ZK_DCHECK_MAIN_THREAD();
    return std::static_pointer_cast<ZKNPopoverWindowController>(shared_from_this());
}

bool ZKNPopoverWindowController::isPopoverWindowVisible() {
    ZK_DCHECK_MAIN_THREAD();
    // A window that is not loaded counts as not visible, and window() is not called for it.
    auto w = isWindowLoaded() ? window() : nullptr;
    return w && w->isVisible();
}

void ZKNPopoverWindowController::setup() {
    ZK_DCHECK_MAIN_THREAD();
    // Both flags are set again on each setup, so a caller's own choice has to be made afterwards.
    openOnActive_ = true;
    closeOnInactive_ = true;
    // Dropping the old tokens first keeps a second setup() from handling each notification twice.
    observers_.clear();
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = weakSelf();
    auto on = [&](std::string_view name, void (ZKNPopoverWindowController::*handler)()) {
        // The stored callback copies weak and handler, because it outlives this function and its
        // locals.
        observers_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        }));
    };
    on(ui::kApplicationDidResignActiveNotification, &ZKNPopoverWindowController::applicationDidEnterBackground);
    on(ui::kApplicationDidBecomeActiveNotification, &ZKNPopoverWindowController::applicationDidBecomeActive);
    on(ui::kWindowDidEnterFullScreenNotification, &ZKNPopoverWindowController::fullScreenDidChange);
    on(ui::kWindowDidExitFullScreenNotification, &ZKNPopoverWindowController::fullScreenDidExit);
    on(ui::kWindowWillEnterFullScreenNotification, &ZKNPopoverWindowController::fullScreenWillChange);
    on(ui::kWindowWillExitFullScreenNotification, &ZKNPopoverWindowController::fullScreenWillExit);
}

void ZKNPopoverWindowController::cleanup() {
    ZK_DCHECK_MAIN_THREAD();
    observers_.clear();
    willClose_.clear();
    if (clickMonitor_) {
        ui::Application::shared().removeMonitor(clickMonitor_);
        clickMonitor_ = 0;
    }
    scrollObservers_.clear();
    scrollView_.reset();
    targetView_.reset();
    delegate_.reset();
    if (auto balloon = std::dynamic_pointer_cast<ui::PopoverWindow>(isWindowLoaded() ? window() : nullptr))
        balloon->setAttachedParentWindow(nullptr);
}

// Does nothing once the delegate, the target view or the target's window is gone; after cleanup()
// it therefore cannot show the popover.
void ZKNPopoverWindowController::reopenAtTarget() {
    ZK_DCHECK_MAIN_THREAD();
    auto delegate = this->delegate();
    auto target = targetView();
    auto targetWindow = target ? target->window() : nullptr;
    if (delegate && targetWindow) displayPopoverInWindow(targetWindow, delegate->positionForTarget(target));
}

void ZKNPopoverWindowController::applicationDidEnterBackground() {
    ZK_DCHECK_MAIN_THREAD();
    if (isPopoverWindowVisible() && closeOnInactive_) {
        // Set before closing, so a delegate that asks popoverWasClosed() inside popoverDidClose()
        // already gets true.
        wasClosed_ = true;
        closePopover(nullptr);
    }
}

void ZKNPopoverWindowController::applicationDidBecomeActive() {
    ZK_DCHECK_MAIN_THREAD();
    // A popover closed by a click or a scroll has not set wasClosed_, so activation alone does not
    // bring it back.
    if (wasClosed_ && openOnActive_) {
        reopenAtTarget();
        wasClosed_ = false;
    }
}

void ZKNPopoverWindowController::fullScreenWillChange() {
    ZK_DCHECK_MAIN_THREAD();
    if (isPopoverWindowVisible()) {
        wasClosed_ = true;
        closePopover(nullptr);
    }
}

void ZKNPopoverWindowController::fullScreenWillExit() {
    ZK_DCHECK_MAIN_THREAD();
    // The delegate hears of the exit while the popover is still open, before
    // fullScreenWillChange() closes it.
    if (auto delegate = this->delegate()) delegate->applicationWillExitFullScreen();
    fullScreenWillChange();
}

void ZKNPopoverWindowController::fullScreenDidChange() {
    ZK_DCHECK_MAIN_THREAD();
    if (wasClosed_) {
        reopenAtTarget();
        // Cleared even if reopenAtTarget() found nothing to show, so the attempt is made once.
        wasClosed_ = false;
    }
    // Posted by hand so that the scroll observers run after the transition even if nothing
    // scrolled.
    if (auto scrollView = synchronizedScrollView())
        base::NotificationCenter::defaultCenter().post(ui::kViewBoundsDidChangeNotification,
                                                       std::shared_ptr<void>(scrollView->contentView()));
}

void ZKNPopoverWindowController::fullScreenDidExit() {
    ZK_DCHECK_MAIN_THREAD();
    // The delegate is told before the reopening, which asks it for the popover's position.
    if (auto delegate = this->delegate()) delegate->applicationDidExitFullScreen();
    fullScreenDidChange();
}

void ZKNPopoverWindowController::enableCloseOnClick() {
    ZK_DCHECK_MAIN_THREAD();
    auto& app = ui::Application::shared();
    // A repeated call replaces the monitor; otherwise the old one's id would be lost and it could
    // not be removed.
    if (clickMonitor_) app.removeMonitor(clickMonitor_);
    auto weak = weakSelf();
    clickMonitor_ = app.addLocalMonitorForEvents(ui::eventMaskFor(ui::EventType::LeftMouseDown),
                                                 [weak](const ui::Event& event) -> std::optional<ui::Event> {
                                                     // The monitor stays installed after the popover
                                                     // closes; later clicks end at the visibility check
                                                     // in closePopover(). The event is handed back
                                                     // unchanged.
                                                     if (auto self = weak.lock()) self->closePopover(nullptr);
                                                     return event;
                                                 });
}

// Calls add up, so several windows can be watched; registering one twice tells the delegate twice.
// The container does not close itself here but leaves that to the delegate.
void ZKNPopoverWindowController::registerToCloseWhenParentCloses(const std::shared_ptr<ui::Window>& window) {
    ZK_DCHECK_MAIN_THREAD();
    auto weak = weakSelf();
    willClose_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        ui::kWindowWillCloseNotification, window, [weak](const base::Notification& n) {
            auto self = weak.lock();
            if (auto delegate = self ? self->delegate() : nullptr) delegate->parentWindowWillClose(n);
        }));
}

void ZKNPopoverWindowController::setSynchronizedScrollView(const std::shared_ptr<ui::ScrollView>& scrollView) {
    ZK_DCHECK_MAIN_THREAD();
    // Ends the previous synchronization first, so one scroll view is followed at a time; passing
    // null just stops.
    stopSynchronizing();
    scrollView_ = scrollView;
    if (!scrollView) return;
    auto content = scrollView->contentView();
    content->setPostsBoundsChangedNotifications(true);
    auto weak = weakSelf();
    scrollObservers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        ui::kViewBoundsDidChangeNotification, std::shared_ptr<void>(content), [weak](const base::Notification& n) {
            auto self = weak.lock();
            if (auto delegate = self ? self->delegate() : nullptr) delegate->scrollPositionDidChange(n);
        }));
}

void ZKNPopoverWindowController::stopSynchronizing() {
    ZK_DCHECK_MAIN_THREAD();
    // Tokens are still released when the scroll view itself has already gone.
    if (scrollView_.expired() && scrollObservers_.empty()) return;
    scrollObservers_.clear();
    scrollView_.reset();
}

void ZKNPopoverWindowController::enableCloseOnScroll(const std::shared_ptr<ui::ScrollView>& scrollView) {
    ZK_DCHECK_MAIN_THREAD();
    // Must come before the closing observer is added, because it empties scrollObservers_.
    // Afterwards a bounds change has two observers, one for the delegate and one that closes. A
    // later setSynchronizedScrollView() drops the closing one.
    setSynchronizedScrollView(scrollView);
    if (!scrollView) return;
    auto weak = weakSelf();
    scrollObservers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        ui::kViewBoundsDidChangeNotification, std::shared_ptr<void>(scrollView->contentView()),
        [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->closeOnScroll();
        }));
}

void ZKNPopoverWindowController::closeOnScroll() {
    ZK_DCHECK_MAIN_THREAD();
    // Unsubscribes before closing, so further bounds changes no longer reach the container or its
    // delegate.
    stopSynchronizing();
    closePopover(nullptr);
}

void ZKNPopoverWindowController::closePopover(const std::shared_ptr<void>&) {
    ZK_DCHECK_MAIN_THREAD();
    // Also makes repeated closing harmless: popoverDidClose() is not sent for a popover that is
    // already hidden.
    if (!isPopoverWindowVisible()) return;
    auto keep = shared_from_this();  // the delegate may release this container
    // Parent-window registrations last for one showing and have to be made again for the next.
    willClose_.clear();
    ui::PopoverWindowController::closePopover();
    if (auto delegate = this->delegate()) delegate->popoverDidClose();
}
