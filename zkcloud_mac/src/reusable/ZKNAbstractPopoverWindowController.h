#pragma once

#include <memory>

#include "reusable/ZKNPopoverDelegateProtocol.h"
#include "reusable/ZKNPopoverWindowController.h"
#include "ui/WindowController.h"

// A popover that points at a target view of another window: owns the container over its own window,
// computes where the popover points and keeps it placed while the target moves, scrolls out of sight or
// its window resizes. Main thread only.
class ZKNAbstractPopoverWindowController : public ui::WindowController, public ZKNPopoverDelegateProtocol {
public:
    // Where a popover goes while its target is out of sight.
    static constexpr ui::Point kOutOfSight{9999, 9999};

    using ui::WindowController::WindowController;
    ~ZKNAbstractPopoverWindowController() override;

    const std::shared_ptr<ZKNPopoverWindowController>& containerWindowController() const { return container_; }

    // Closes the popover while its window is visible.
    void hidePopover(const std::shared_ptr<void>& sender);
    // Cleans up and drops the container.
    void releasePopover(const std::shared_ptr<void>& sender);
    bool isPopoverVisible();
    // While visible: view becomes the target and the popover follows it, out of sight when the target's
    // top centre lies at or below 0 of its own coordinates.
    void targetDidMove(const std::shared_ptr<ui::View>& view);
    void targetsWindowDidResize();
    std::shared_ptr<ui::View> target() const;

    void setSynchronizedScrollView(const std::shared_ptr<ui::ScrollView>& scrollView) override;
    void enableCloseOnScroll(const std::shared_ptr<ui::ScrollView>& scrollView) override;
    void scrollPositionDidChange(const base::Notification&) override {}
    // The top centre of the target: its visible origin in window coordinates moved right by half the
    // container target's visible width and up by its visible height.
    ui::Point positionForTarget(const std::shared_ptr<ui::View>& view) override;
    // Hides and releases the popover when the target's window closes.
    void parentWindowWillClose(const base::Notification& notification) override;
    void popoverDidClose() override {}
    void applicationDidExitFullScreen() override {}
    void applicationWillExitFullScreen() override {}

protected:
    // Makes the container over the window, with this controller as its delegate.
    void windowDidLoad() override;
    // The visible origin of view in window coordinates and the visible size.
    static ui::Rect visibleRectInWindow(const ui::View& view);

private:
    std::shared_ptr<ZKNPopoverWindowController> container_;
};
