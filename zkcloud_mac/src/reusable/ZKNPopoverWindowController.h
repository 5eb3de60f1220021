#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ObserverToken.h"
#include "reusable/ZKNPopoverDelegateProtocol.h"
#include "ui/PopoverWindow.h"

namespace ui {
class ScrollView;
class View;
class Window;
}  // namespace ui

// The container of a popover: closes it when the application goes inactive and before a window changes
// full screen (and shows it again after), on any click when asked, when a scroll view scrolls and when its
// parent window closes; hands scrolling and closing on to its delegate. Main thread only.
class ZKNPopoverWindowController : public ui::PopoverWindowController {
public:
    // The container over window, set up at once.
    static std::shared_ptr<ZKNPopoverWindowController> make(const std::shared_ptr<ui::Window>& window);
    explicit ZKNPopoverWindowController(std::shared_ptr<ui::Window> window)
        : ui::PopoverWindowController(std::move(window)) {}
    ~ZKNPopoverWindowController() override;

    std::shared_ptr<ZKNPopoverDelegateProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZKNPopoverDelegateProtocol>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<ui::View> targetView() const { return targetView_.lock(); }
    void setTargetView(const std::shared_ptr<ui::View>& view) { targetView_ = view; }  // weakly
    bool openOnApplicationDidBecomeActive() const { return openOnActive_; }
    void setOpenOnApplicationDidBecomeActive(bool open) { openOnActive_ = open; }
    bool closeOnApplicationDidBecomeInactive() const { return closeOnInactive_; }
    void setCloseOnApplicationDidBecomeInactive(bool close) { closeOnInactive_ = close; }
    std::shared_ptr<ui::ScrollView> synchronizedScrollView() const { return scrollView_.lock(); }
    // Closed by deactivation or a full-screen change, and may come back.
    bool popoverWasClosed() const { return wasClosed_; }

    // Both flags on; observes activation and full-screen changes of any sender.
    void setup();
    // Stops observing, removes the click monitor, forgets scroll view, target and delegate and detaches
    // the popover from its parent window.
    void cleanup();

    void enableCloseOnClick();
    // Hands the will-close of window (of every window when none) to the delegate.
    void registerToCloseWhenParentCloses(const std::shared_ptr<ui::Window>& window);
    // Synchronizes with scrollView and closes the popover when it scrolls.
    void enableCloseOnScroll(const std::shared_ptr<ui::ScrollView>& scrollView);
    // Hands the bounds changes of scrollView's content view to the delegate.
    void setSynchronizedScrollView(const std::shared_ptr<ui::ScrollView>& scrollView);
    void stopSynchronizing();
    // Only while visible: closes through the package, then tells the delegate.
    void closePopover(const std::shared_ptr<void>& sender);
    void closePopover() override { closePopover(nullptr); }

    // Notification handlers.
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();
    void fullScreenDidChange();
    void fullScreenDidExit();
    void fullScreenWillChange();
    void fullScreenWillExit();
    void closeOnScroll();

protected:
    // A window loaded later sets the container up then.
    void windowDidLoad() override { setup(); }

private:
    std::weak_ptr<ZKNPopoverWindowController> weakSelf();
    bool isPopoverWindowVisible();
    void reopenAtTarget();

    std::weak_ptr<ZKNPopoverDelegateProtocol> delegate_;
    std::weak_ptr<ui::View> targetView_;
    bool openOnActive_ = false;
    bool closeOnInactive_ = false;
    std::weak_ptr<ui::ScrollView> scrollView_;
    bool wasClosed_ = false;
    std::uint64_t clickMonitor_ = 0;
    std::vector<base::ObserverToken> observers_;       // activation and full screen
    std::vector<base::ObserverToken> willClose_;       // parent windows
    std::vector<base::ObserverToken> scrollObservers_;  // the synchronized content view
};
