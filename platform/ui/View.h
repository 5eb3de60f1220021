#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "ui/Cursor.h"
#include "ui/Event.h"
#include "ui/GraphicsContext.h"
#include "ui/Rect.h"
#include "ui/Responder.h"

namespace ui {

class Layer;
class Window;

// Tracking-area options.
inline constexpr std::uint64_t kTrackingMouseEnteredAndExited = 0x01;
inline constexpr std::uint64_t kTrackingMouseMoved = 0x02;
inline constexpr std::uint64_t kTrackingActiveInActiveApp = 0x40;
inline constexpr std::uint64_t kTrackingActiveAlways = 0x80;
inline constexpr std::uint64_t kTrackingInVisibleRect = 0x200;
inline constexpr std::uint64_t kTrackingEnabledDuringMouseDrag = 0x400;

// Posted with the view as sender when its bounds change, by views told to post it.
inline constexpr std::string_view kViewBoundsDidChangeNotification = "ViewBoundsDidChangeNotification";

struct TrackingArea {
    std::uint64_t identifier = 0;
    Rect rect;  // in the view's bounds; the visible rect with kTrackingInVisibleRect
    std::uint64_t options = 0;
    base::Dictionary userInfo;
};

// A rectangle of a view (in its bounds) over which the pointer takes a cursor.
struct CursorRect {
    Rect rect;
    Cursor cursor;
    bool operator==(const CursorRect&) const = default;
};

enum class WindowOrderingPosition { Below = -1, Above = 1 };

// Which of a view's margins and sizes stretch when its superview is resized (bits of autoresizingMask).
enum : unsigned {
    kViewNotSizable = 0,
    kViewMinXMargin = 1,
    kViewWidthSizable = 2,
    kViewMaxXMargin = 4,
    kViewMinYMargin = 8,
    kViewHeightSizable = 16,
    kViewMaxYMargin = 32,
};

// A rectangle of a window: frame in the superview, bounds, hierarchy, hidden, alpha, tracking areas,
// drawing into a GraphicsContext. Main thread only.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    static std::shared_ptr<View> make(Rect frame = {});
    explicit View(Rect frame = {});
    ~View() override;

    const Rect& frame() const { return frame_; }
    virtual void setFrame(const Rect& frame);
    void setFrameOrigin(Point origin) { setFrame({origin.x, origin.y, frame_.width, frame_.height}); }
    void setFrameSize(Size size) { setFrame({frame_.x, frame_.y, size.width, size.height}); }
    // A resize hands the change in size to the subviews by their masks (when autoresizesSubviews).
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
    // Moves and resizes the view by its mask after the superview changed from oldSuperviewSize.
    void resizeWithOldSuperviewSize(Size oldSuperviewSize);
    // The view's own coordinates: origin (0, 0) and the frame's size unless set.
    const Rect& bounds() const { return bounds_; }
    // Posts kViewBoundsDidChangeNotification when told to and the bounds differ.
    void setBounds(const Rect& bounds);
    bool postsBoundsChangedNotifications() const { return postsBoundsChanged_; }
    void setPostsBoundsChangedNotifications(bool posts) { postsBoundsChanged_ = posts; }
    // The part of the bounds not clipped by the superviews' bounds (empty when none shows).
    Rect visibleRect() const;

    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<Window> window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void addSubview(const std::shared_ptr<View>& view, WindowOrderingPosition place, const std::shared_ptr<View>& other);
    void removeFromSuperview();
    bool isDescendantOf(const View& ancestor) const;
    // Called when the view (or an ancestor) is put into or taken out of a window.
    virtual void viewDidMoveToWindow() {}

    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha) { alpha_ = alpha; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string toolTip) { toolTip_ = std::move(toolTip); }

    // Layer backing: a view is layer-backed when it or an ancestor wants a layer. Its layer's sublayers
    // follow its subviews as they are added and removed (reordering the layers directly is possible).
    bool wantsLayer() const { return wantsLayer_; }
    void setWantsLayer(bool wants) { wantsLayer_ = wants; }
    bool isLayerBacked() const;
    // The view's layer; none unless layer-backed.
    std::shared_ptr<Layer> layer() const;
    // Puts layer in place of the view's own: it takes over the sublayers and the place in the superlayer.
    void setLayer(const std::shared_ptr<Layer>& layer);
    bool layerUsesImageFilters() const { return layerUsesImageFilters_; }
    void setLayerUsesImageFilters(bool uses) { layerUsesImageFilters_ = uses; }

    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool needs = true) { needsDisplay_ = needs; }
    // Draws the view into context (in its bounds), then its visible subviews; clears needsDisplay.
    void display(GraphicsContext& context);
    virtual void drawRect(GraphicsContext& context, const Rect& dirtyRect);
    // Called by display just before the view draws.
    virtual void viewWillDraw() {}

    // The deepest visible view under point (in the superview's coordinates), or none.
    virtual std::shared_ptr<View> hitTest(Point point);
    Point convertPointToWindow(Point local) const;
    Point convertPointFromWindow(Point inWindow) const;
    Rect frameInWindow() const;
    // The centre of the view in window coordinates (where a person clicks).
    Point centerInWindow() const;

    std::uint64_t addTrackingArea(const Rect& rect, std::uint64_t options, base::Dictionary userInfo = {});
    void removeTrackingArea(std::uint64_t identifier);
    const std::vector<TrackingArea>& trackingAreas() const { return trackingAreas_; }
    // The visible rectangle a scroll would show, adjusted (a clip view asks its document view); unchanged
    // by default.
    virtual Rect adjustScroll(const Rect& proposed) { return proposed; }
    // Called when the view's tracking areas should be recomputed (the view moved or resized).
    virtual void updateTrackingAreas() {}

    // Cursor rectangles: resetCursorRects adds them (none by default); discardCursorRects drops them all.
    virtual void resetCursorRects() {}
    void addCursorRect(const Rect& rect, const Cursor& cursor) { cursorRects_.push_back({rect, cursor}); }
    void discardCursorRects() { cursorRects_.clear(); }
    // Discards the rectangles and asks for them again.
    void invalidateCursorRects() {
        discardCursorRects();
        resetCursorRects();
    }
    const std::vector<CursorRect>& cursorRects() const { return cursorRects_; }

    // Whether the key-view loop (tab) stops at the view.
    virtual bool canBecomeKeyView() const { return acceptsFirstResponder() && !isHiddenOrHasHiddenAncestor(); }
    // Called once the interface file that holds the view has been loaded.
    virtual void awakeFromNib() {}

    // Changes made through the animator inside an animation group animate for the group's duration; the
    // model values are set at once, the presentation values move on the (virtual) clock.
    class Animator {
    public:
        explicit Animator(View& view) : view_(view) {}
        void setAlphaValue(double alpha);
        void setFrame(const Rect& frame);
        void setFrameOrigin(Point origin);

    private:
        View& view_;
    };
    Animator animator() { return Animator(*this); }
    bool isAnimating() const;
    double presentationAlphaValue() const;
    Rect presentationFrame() const;

    // Key equivalents of the view and its subviews; true when one fired.
    virtual bool performKeyEquivalent(const Event& event);

    // What the view is, for the screen ("View", "Button "OK"" ...), and its hierarchy one view a line.
    virtual std::string describe() const;
    std::string describeTree(int indent = 0) const;

    // AnimationContext is the only caller: the group's animations of this view end.
    void endAnimationsOfGroup(std::uint64_t group);
    // Window is the only caller: sets the window of the view and its subviews.
    void setWindowForHierarchy(const std::shared_ptr<Window>& window);

protected:
    std::shared_ptr<Responder> naturalNextResponder() const override;
    base::SequenceChecker sequence_;  // main thread only

private:
    struct Animation {
        std::uint64_t group;
        double start;
        double duration;
        std::optional<double> fromAlpha, toAlpha;
        std::optional<Rect> fromFrame, toFrame;
    };
    Rect frame_;
    Rect bounds_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Window> window_;
    bool hidden_ = false;
    double alpha_ = 1;
    std::string identifier_;
    std::string toolTip_;
    bool needsDisplay_ = true;
    bool wantsLayer_ = false;
    bool layerUsesImageFilters_ = false;
    std::shared_ptr<Layer> layer_;
    std::vector<TrackingArea> trackingAreas_;
    std::vector<CursorRect> cursorRects_;
    bool postsBoundsChanged_ = false;
    bool autoresizesSubviews_ = true;
    unsigned autoresizingMask_ = kViewNotSizable;
    std::uint64_t nextTrackingId_ = 1;
    std::vector<Animation> animations_;
};

}  // namespace ui
