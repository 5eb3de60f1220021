#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Rect.h"
#include "ui/Window.h"
#include "ui/WindowController.h"

namespace base {
class Timer;
}

namespace ui {

// The edge of the balloon its arrow stands on; the balloon lies on the other side of the point it points
// at (Left: to the right of the point; Bottom: above it).
enum class PopoverArrowSide { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// A borderless balloon window that points at a place of another window: its arrow (side, width along the
// edge, height away from it, or none), corner radius, border and background colours and the margin between
// the balloon's edge and its content. It can become key. Main thread only.
class PopoverWindow : public Window {
public:
    static std::shared_ptr<PopoverWindow> make(Rect frame = {});
    explicit PopoverWindow(Rect frame = {}) : Window({}, frame, kWindowStyleBorderless) { setOpaque(false); }

    PopoverArrowSide arrowSide() const { return arrowSide_; }
    void setArrowSide(PopoverArrowSide side) { arrowSide_ = side; }
    bool hasArrow() const { return hasArrow_; }
    void setHasArrow(bool has) { hasArrow_ = has; }
    // Width along the edge, height out from it.
    Size arrowSize() const { return arrowSize_; }
    void setArrowSize(Size size) { arrowSize_ = size; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { borderColor_ = color; }
    const Color& popoverBackgroundColor() const { return backgroundColor_; }
    void setPopoverBackgroundColor(const Color& color) { backgroundColor_ = color; }
    double viewMargin() const { return viewMargin_; }
    void setViewMargin(double margin) { viewMargin_ = margin; }

    // The window the balloon points into while shown; none once detached.
    std::shared_ptr<Window> attachedParentWindow() const { return parent_.lock(); }
    void setAttachedParentWindow(const std::shared_ptr<Window>& parent) { parent_ = parent; }

    // The frame that puts the arrow's tip on point (in the parent window's coordinates).
    Rect frameForPointInParent(Point point, const Window& parent) const;

    bool canBecomeKeyWindow() const override { return true; }
    std::string describe() const override;

private:
    PopoverArrowSide arrowSide_ = PopoverArrowSide::Bottom;
    bool hasArrow_ = true;
    Size arrowSize_{20, 10};
    double cornerRadius_ = 4;
    double borderWidth_ = 1;
    Color borderColor_ = Color::black();
    Color backgroundColor_ = Color::white();
    double viewMargin_ = 2;
    std::weak_ptr<Window> parent_;
};

// Shows its popover window in another window at a point, moves it there and closes it, fading out over
// kCloseDuration when it animates. Main thread only.
class PopoverWindowController : public WindowController {
public:
    static constexpr double kCloseDuration = 0.2;

    PopoverWindowController() = default;
    explicit PopoverWindowController(std::shared_ptr<Window> window) : WindowController(std::move(window)) {}
    ~PopoverWindowController() override;

    // The window as a popover window; none when it is of another class.
    std::shared_ptr<PopoverWindow> popoverWindow();
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }

    // Puts the popover in front of window with its arrow at point (window coordinates) and shows it.
    virtual void displayPopoverInWindow(const std::shared_ptr<Window>& window, Point point);
    // Moves the shown popover's arrow to point of the window it points into.
    virtual void movePopoverToPoint(Point point);
    // Hides the popover, after the fade when it animates.
    virtual void closePopover();
    // Where the arrow points (parent window coordinates), as last displayed or moved.
    Point popoverPoint() const { return point_; }

private:
    bool animates_ = true;
    Point point_;
    std::shared_ptr<base::Timer> closing_;
};

}  // namespace ui
