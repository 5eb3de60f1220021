#include "ui/PopoverWindow.h"

#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "ui/GraphicsContext.h"

namespace ui {

std::shared_ptr<PopoverWindow> PopoverWindow::make(Rect frame) {
    auto window = std::make_shared<PopoverWindow>(frame);
    window->registerWithApplication();
    return window;
}

Rect PopoverWindow::frameForPointInParent(Point point, const Window& parent) const {
    ZK_DCHECK_MAIN_THREAD();
    const Rect& own = frame();
    Point tip{parent.frame().x + point.x, parent.frame().y + point.y};
    switch (arrowSide_) {
        case PopoverArrowSide::Left: return {tip.x, tip.y - own.height / 2, own.width, own.height};
        case PopoverArrowSide::Right: return {tip.x - own.width, tip.y - own.height / 2, own.width, own.height};
        case PopoverArrowSide::Top: return {tip.x - own.width / 2, tip.y - own.height, own.width, own.height};
        case PopoverArrowSide::Bottom: break;
    }
    return {tip.x - own.width / 2, tip.y, own.width, own.height};
}

std::string PopoverWindow::describe() const {
    ZK_DCHECK_MAIN_THREAD();
    static const char* sides[] = {"left", "right", "top", "bottom"};
    std::string arrow = hasArrow_ ? std::string("arrow ") + sides[static_cast<int>(arrowSide_)] + " " +
                                        formatNumber(arrowSize_.width) + "x" + formatNumber(arrowSize_.height)
                                  : std::string("no arrow");
    return "PopoverWindow " + formatRect(frame()) + " " + arrow + " background " + backgroundColor_.describe() +
           (isVisible() ? "" : " hidden");
}

PopoverWindowController::~PopoverWindowController() {
    if (!closing_) return;
    // A fade that can no longer end here hides the popover at once.
    closing_->invalidate();
    if (isWindowLoaded()) window()->orderOut();
}

std::shared_ptr<PopoverWindow> PopoverWindowController::popoverWindow() {
    ZK_DCHECK_MAIN_THREAD();
    return std::dynamic_pointer_cast<PopoverWindow>(window());
}

void PopoverWindowController::displayPopoverInWindow(const std::shared_ptr<Window>& parent, Point point) {
    ZK_DCHECK_MAIN_THREAD();
    auto popover = window();
    if (!popover || !parent) return;
    if (closing_) {  // a fade still running ends here
        closing_->invalidate();
        closing_.reset();
    }
    point_ = point;
    if (auto balloon = std::dynamic_pointer_cast<PopoverWindow>(popover)) {
        balloon->setAttachedParentWindow(parent);
        balloon->setFrame(balloon->frameForPointInParent(point, *parent));
    } else {
        popover->setFrameOrigin({parent->frame().x + point.x, parent->frame().y + point.y});
    }
    if (parent->isVisible()) popover->orderWindow(WindowOrderingMode::Above, parent);
    else popover->orderFront();
}

void PopoverWindowController::movePopoverToPoint(Point point) {
    ZK_DCHECK_MAIN_THREAD();
    auto balloon = popoverWindow();
    point_ = point;
    if (!balloon) return;
    if (auto parent = balloon->attachedParentWindow()) balloon->setFrame(balloon->frameForPointInParent(point, *parent));
}

void PopoverWindowController::closePopover() {
    ZK_DCHECK_MAIN_THREAD();
    auto popover = window();
    if (!popover) return;
    if (!animates_) {
        popover->orderOut();
        return;
    }
    if (closing_) return;  // already fading
    std::weak_ptr<Window> weak = popover;
    closing_ = base::Timer::make(kCloseDuration, false, [this, weak](base::Timer&) {
        closing_.reset();
        if (auto w = weak.lock()) w->orderOut();
    });
    base::RunLoop::main().addTimer(closing_, base::kCommonRunLoopModes);
}

}  // namespace ui
