/*
 * Styles a popover window as a plain rectangle and runs it modally. runAsModalSession alternates
 * one step of the modal session with a short turn of the main run loop until the session reports
 * something other than continue. closeModalPopover, called from within one of those turns or
 * steps, hides and releases the popover and asks the application to stop.
 */
#include "reusable/ZKNModalPopupWindowController.h"

#include <cmath>
#include <exception>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "ui/Application.h"
#include "ui/PopoverWindow.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace {
// Reports the exception's text under fixed class and method names; without a shared tracker
// nothing is recorded.
void track(const std::exception& e) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackException(e.what(), "ZKNModalPopupWindowController", "runAsModalSession");
}
// Runs the main run loop for up to 0.1 s, so timers and queued work are still served between
// session steps.
void waitStep() {
    base::RunLoop::main().runUntil(base::Clock::now().addingTimeInterval(ZKNModalPopupWindowController::kStepSeconds));
}
}  // namespace

// Hands the creator's window to the base class; window_ is empty from here on.
void ZKNModalPopupWindowController::loadWindow() { setWindow(std::move(window_)); }

void ZKNModalPopupWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    ZKNAbstractPopoverWindowController::windowDidLoad();
    // A window of another type keeps its own look.
    if (auto popover = std::dynamic_pointer_cast<ui::PopoverWindow>(window())) {
        popover->setHasArrow(false);
        popover->setArrowSize({popover->arrowSize().width, 0});
        popover->setViewMargin(0);
        popover->setCornerRadius(0);
        popover->setBorderWidth(0);
        popover->setArrowSide(ui::PopoverArrowSide::Bottom);
    }
    containerWindowController()->setCloseOnApplicationDidBecomeInactive(false);
}

ui::Point ZKNModalPopupWindowController::positionForTarget(const std::shared_ptr<ui::View>& view) {
    ZK_DCHECK_MAIN_THREAD();
    if (!view) return {};
    // Only the visible part counts: with x 10 and width 101 the point lies at 10 + 50 = 60. A null
    // view gives the zero point.
    ui::Rect visible = visibleRectInWindow(*view);
    return {visible.x + std::floor(visible.width / 2), visible.y + visible.height};
}

// Animation stays off from here until applicationDidExitFullScreen turns it on again.
void ZKNModalPopupWindowController::applicationWillExitFullScreen() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto container = containerWindowController()) container->setAnimates(false);
}

void ZKNModalPopupWindowController::applicationDidExitFullScreen() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto container = containerWindowController()) container->setAnimates(true);
}

void ZKNModalPopupWindowController::runAsModalSession() {
    ZK_DCHECK_MAIN_THREAD();
    auto& app = ui::Application::shared();
    // This reference keeps the window alive for the whole loop, even if closeModalPopover releases
    // the popover during a step.
    auto own = window();
    std::uint64_t session = app.beginModalSessionForWindow(own);
    for (;;) {
        std::int64_t response = ui::kModalResponseContinue;
        try {
            auto container = containerWindowController();
            // Both levels are set on every pass, so a level changed during one step is back to
            // normal before the next. The container is looked up anew each time because it may be
            // gone by then.
            if (auto popover = container ? container->window() : nullptr) popover->setLevel(ui::kNormalWindowLevel);
            if (own) own->setLevel(ui::kNormalWindowLevel);
            response = app.runModalSession(session);
        } catch (const base::InternalInconsistency& e) {
            track(e);
            // Waiting before the retry keeps a failure that repeats from spinning the loop at full
            // speed.
            waitStep();
            continue;
        } catch (const std::exception& e) {
            track(e);
            app.endModalSession(session);  // the session does not outlive the loop
            throw;
        }
        // The wait comes before the check, so the final response is also followed by one run loop
        // turn before the session ends.
        waitStep();
        if (response != ui::kModalResponseContinue) break;
    }
    app.endModalSession(session);
}

void ZKNModalPopupWindowController::closeModalPopover(const std::shared_ptr<void>& sender) {
    ZK_DCHECK_MAIN_THREAD();
    hidePopover(sender);
    releasePopover(sender);
    // Stopping comes last, when the popover is already hidden and released; the loop in
    // runAsModalSession then ends the session itself.
    ui::Application::shared().stopModal();
}

void ZKNModalPopupWindowController::sizeContentView(const ui::Rect& rect) {
    ZK_DCHECK_MAIN_THREAD();
    auto w = window();
    if (!w) return;
    auto content = w->contentView();
    // Read before the window is resized, since resizing may change the content view's frame as
    // well.
    ui::Size size = content ? content->frame().size() : ui::Size{};
    w->setFrame(rect);
    // A content view 200 wide in a rect 401 wide gets an offset of floor(100.5) = 100. One larger
    // than rect gets a negative offset and extends past both edges.
    if (content)
        content->setFrame({rect.x + std::floor((rect.width - size.width) / 2),
                           rect.y + std::floor((rect.height - size.height) / 2), size.width, size.height});
}
