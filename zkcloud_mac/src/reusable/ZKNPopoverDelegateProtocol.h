#pragma once

#include <memory>

#include "base/Notification.h"
#include "ui/Rect.h"

namespace ui {
class ScrollView;
class View;
}  // namespace ui

// What a popover container asks of the controller that owns it.
class ZKNPopoverDelegateProtocol {
public:
    virtual ~ZKNPopoverDelegateProtocol() = default;
    virtual void setSynchronizedScrollView(const std::shared_ptr<ui::ScrollView>& scrollView) = 0;
    virtual void enableCloseOnScroll(const std::shared_ptr<ui::ScrollView>& scrollView) = 0;
    // A bounds-changed notification of the synchronized scroll view's content view.
    virtual void scrollPositionDidChange(const base::Notification& notification) = 0;
    // Where the popover points for target, in window coordinates.
    virtual ui::Point positionForTarget(const std::shared_ptr<ui::View>& target) = 0;
    // A window-will-close notification.
    virtual void parentWindowWillClose(const base::Notification& notification) = 0;
    virtual void popoverDidClose() = 0;
    virtual void applicationDidExitFullScreen() = 0;
    virtual void applicationWillExitFullScreen() = 0;
};
