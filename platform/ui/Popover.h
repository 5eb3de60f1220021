#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "ui/ActionTarget.h"
#include "ui/Rect.h"

namespace ui {

class Popover;
class View;
class Window;

inline constexpr std::string_view kPopoverWillShowNotification = "PopoverWillShowNotification";
inline constexpr std::string_view kPopoverDidShowNotification = "PopoverDidShowNotification";
inline constexpr std::string_view kPopoverWillCloseNotification = "PopoverWillCloseNotification";
inline constexpr std::string_view kPopoverDidCloseNotification = "PopoverDidCloseNotification";

// Who closes a popover: only the application; any click outside it or the application going inactive
// (transient); a click in the window it points into (semitransient).
enum class PopoverBehavior { ApplicationDefined = 0, Transient = 1, Semitransient = 2 };

// The side of the positioning rectangle the popover stands on.
enum class RectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    // Asked before the popover closes by itself or through performClose.
    virtual bool popoverShouldClose(Popover&) { return true; }
    virtual void popoverWillShow(Popover&) {}
    virtual void popoverDidShow(Popover&) {}
    virtual void popoverWillClose(Popover&) {}
    virtual void popoverDidClose(Popover&) {}
};

// A balloon of content next to a rectangle of a view. While shown its content view is in a window of its
// own, in front of the window it points into. Main thread only.
class Popover : public ActionTarget, public std::enable_shared_from_this<Popover> {
public:
    static std::shared_ptr<Popover> make();
    Popover();
    ~Popover() override;

    std::shared_ptr<View> contentView() const { return contentView_; }
    void setContentView(const std::shared_ptr<View>& view);
    // The content's size; the content view's size when not set.
    Size contentSize() const;
    void setContentSize(Size size);
    PopoverBehavior behavior() const { return behavior_; }
    void setBehavior(PopoverBehavior behavior) { behavior_ = behavior; }
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }
    void setDelegate(const std::shared_ptr<PopoverDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<PopoverDelegate> delegate() const { return delegate_.lock(); }

    bool isShown() const { return shown_; }
    // Shows the popover on edge of rect (in view's bounds), or moves it there when shown. The view must be
    // in a window.
    void showRelativeToRect(const Rect& rect, const std::shared_ptr<View>& view, RectEdge edge);
    const Rect& positioningRect() const { return positioningRect_; }
    std::shared_ptr<View> positioningView() const { return positioningView_.lock(); }
    RectEdge preferredEdge() const { return edge_; }
    // The window showing the content while shown.
    std::shared_ptr<Window> window() const;

    // Closes without asking the delegate.
    void close();
    // Asks the delegate first (the "performClose:" action).
    void performClose();

    // The popovers shown now, in the order they were shown.
    static std::vector<std::shared_ptr<Popover>> shownPopovers();

    // "Popover on "title" at {x, y, w, h} edge maxY transient".
    std::string describe() const;

private:
    void place();
    void closeByItself();

    base::SequenceChecker sequence_;  // main thread only
    std::shared_ptr<View> contentView_;
    std::optional<Size> contentSize_;
    PopoverBehavior behavior_ = PopoverBehavior::ApplicationDefined;
    bool animates_ = true;
    std::weak_ptr<PopoverDelegate> delegate_;
    bool shown_ = false;
    Rect positioningRect_;
    std::weak_ptr<View> positioningView_;
    RectEdge edge_ = RectEdge::MaxY;
    std::shared_ptr<Window> window_;
    std::uint64_t monitor_ = 0;
    base::ObserverToken resignActive_;
    base::ObserverToken windowClosing_;
};

}  // namespace ui
