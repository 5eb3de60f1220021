/*
 * Ties a popover window to a target view that sits in another window. windowDidLoad creates the
 * container, which then holds the current target; targetDidMove gives it a new target and
 * position, and parentWindowWillClose hides and releases it. The container is absent before the
 * window loads and after a release, so methods that use it check for it first.
 */
#include "reusable/ZKNAbstractPopoverWindowController.h"

#include "base/SequenceChecker.h"
#include "ui/View.h"
#include "ui/Window.h"

ZKNAbstractPopoverWindowController::~ZKNAbstractPopoverWindowController() {
    // Skipped after releasePopover, which leaves container_ empty.
    if (container_) container_->cleanup();
}

void ZKNAbstractPopoverWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    container_ = ZKNPopoverWindowController::make(window());
    container_->setDelegate(std::dynamic_pointer_cast<ZKNPopoverDelegateProtocol>(shared_from_this()));
}

void ZKNAbstractPopoverWindowController::releasePopover(const std::shared_ptr<void>&) {
    ZK_DCHECK_MAIN_THREAD();
    if (!container_) return;
    // Emptying the member first means a call that comes back here during cleanup finds no
    // container and returns. The local pointer keeps the container alive until cleanup is done.
    auto container = std::move(container_);
    container->cleanup();
}

void ZKNAbstractPopoverWindowController::hidePopover(const std::shared_ptr<void>&) {
    ZK_DCHECK_MAIN_THREAD();
    if (isPopoverVisible() && container_) container_->closePopover(std::shared_ptr<void>(target()));
}

bool ZKNAbstractPopoverWindowController::isPopoverVisible() {
    ZK_DCHECK_MAIN_THREAD();
    auto w = window();
    return w && w->isVisible();
}

std::shared_ptr<ui::View> ZKNAbstractPopoverWindowController::target() const {
    ZK_DCHECK_MAIN_THREAD();
    return container_ ? container_->targetView() : nullptr;
}

ui::Rect ZKNAbstractPopoverWindowController::visibleRectInWindow(const ui::View& view) {
    ui::Rect visible = view.visibleRect();
    // Only the origin is converted; the size is carried over as measured in the view's own
    // coordinates.
    ui::Point origin = view.convertPointToWindow(visible.origin());
    return {origin.x, origin.y, visible.width, visible.height};
}

ui::Point ZKNAbstractPopoverWindowController::positionForTarget(const std::shared_ptr<ui::View>& view) {
    ZK_DCHECK_MAIN_THREAD();
    if (!view) return {};
    ui::Point origin = visibleRectInWindow(*view).origin();
    // The size comes from the container's target, not from view. With a window origin of (100,
    // 200) and a visible size of 40 by 20 the result is (120, 220).
    ui::Rect targetVisible = target() ? target()->visibleRect() : ui::Rect{};
    return {origin.x + targetVisible.width / 2, origin.y + targetVisible.height};
}

void ZKNAbstractPopoverWindowController::targetDidMove(const std::shared_ptr<ui::View>& view) {
    ZK_DCHECK_MAIN_THREAD();
    if (!isPopoverVisible() || !container_ || !view) return;
    // Must precede positionForTarget, which reads the size from the container's target; otherwise
    // the new view's origin would be paired with the old view's size.
    container_->setTargetView(view);
    ui::Point position = positionForTarget(view);
    // Converting back shows whether any of the target is visible. A visible rectangle of {0, 0,
    // 40, 20} gives (20, 20) and the popover follows; an empty one at the origin gives (0, 0) and
    // sends it to kOutOfSight.
    ui::Point local = view->convertPointFromWindow(position);
    container_->movePopoverToPoint(local.x <= 0 || local.y <= 0 ? kOutOfSight : position);
}

void ZKNAbstractPopoverWindowController::targetsWindowDidResize() { targetDidMove(target()); }

void ZKNAbstractPopoverWindowController::setSynchronizedScrollView(const std::shared_ptr<ui::ScrollView>& scrollView) {
    ZK_DCHECK_MAIN_THREAD();
    (void)window();  // the container comes with the window
    if (container_) container_->setSynchronizedScrollView(scrollView);
}

void ZKNAbstractPopoverWindowController::enableCloseOnScroll(const std::shared_ptr<ui::ScrollView>& scrollView) {
    ZK_DCHECK_MAIN_THREAD();
    (void)window();  // the container comes with the window
    if (container_) container_->enableCloseOnScroll(scrollView);
}

void ZKNAbstractPopoverWindowController::parentWindowWillClose(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto t = target();
    auto targetWindow = t ? t->window() : nullptr;
    // Closing windows other than the target's are ignored, as is the case of a target without a
    // window.
    if (!targetWindow || notification.object.get() != targetWindow.get()) return;
    // Hiding comes first because it needs the container that releasing drops.
    hidePopover(nullptr);
    releasePopover(nullptr);
}
