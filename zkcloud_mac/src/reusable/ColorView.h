#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Object.h"
#include "reusable/ZKNDraggingDelegate.h"
#include "ui/ActionTarget.h"
#include "ui/Color.h"
#include "ui/Gradient.h"
#include "ui/TableView.h"
#include "ui/View.h"
#include "ui/graphics/Image.h"

// A configurable coloured view: background (or clicked) colour, border (solid or dashed, square or
// rounded, or with a single rounded top-left corner), a tiled or scaled image and a gradient. With a
// target and action it is a clickable area; it can swallow its subviews' mouse events, forward drops to a
// delegate and show a focus ring. Archived under "backgroundColor", "isBordered", "isBorderDashed",
// "borderColor", "hasGradient", "gradient", "flipped", "enabled", "isImageTiled", "focusRingColor".
// Main thread only.
class ColorView : public ui::View, public base::Object, public base::Coding, public ui::UserInterfaceItem {
public:
    static const base::Class& runtimeClass;

    explicit ColorView(ui::Rect frame = {});
    static std::shared_ptr<ColorView> make(ui::Rect frame = {});

    // Weak.
    std::shared_ptr<ui::ActionTarget> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<ui::ActionTarget>& target) { target_ = target; }
    const std::string& action() const override { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    std::int64_t tag() const override { return 0; }

    const std::optional<ui::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<ui::Color> color);
    const std::optional<ui::Color>& clickedColor() const { return clickedColor_; }
    void setClickedColor(std::optional<ui::Color> color) { clickedColor_ = color; }
    bool isBordered() const { return isBordered_; }
    void setIsBordered(bool bordered);
    bool isBorderDashed() const { return isBorderDashed_; }
    void setIsBorderDashed(bool dashed);
    const std::optional<ui::Color>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ui::Color> color) { borderColor_ = color; }
    const std::optional<ui::Image>& image() const { return image_; }
    void setImage(std::optional<ui::Image> image);
    bool isImageTiled() const { return isImageTiled_; }
    void setIsImageTiled(bool tiled);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    // Weak.
    std::shared_ptr<ZKNDraggingDelegate> draggingDelegate() const { return draggingDelegate_.lock(); }
    void setDraggingDelegate(const std::shared_ptr<ZKNDraggingDelegate>& delegate) { draggingDelegate_ = delegate; }
    bool interceptsSubviewMouseEvents() const { return interceptsSubviewMouseEvents_; }
    void setInterceptsSubviewMouseEvents(bool intercepts) { interceptsSubviewMouseEvents_ = intercepts; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool hasGradient() const { return hasGradient_; }
    void setHasGradient(bool has) { hasGradient_ = has; }
    bool gradientIsHoriz() const { return gradientIsHoriz_; }
    void setGradientIsHoriz(bool horizontal) { gradientIsHoriz_ = horizontal; }
    bool canMoveWindow() const { return canMoveWindow_; }
    void setCanMoveWindow(bool can) { canMoveWindow_ = can; }
    const std::optional<ui::Gradient>& gradient() const { return gradient_; }
    void setGradient(std::optional<ui::Gradient> gradient) { gradient_ = std::move(gradient); }
    bool flipped() const { return flipped_; }
    void setFlipped(bool flipped) { flipped_ = flipped; }
    bool cornerTopLeft() const { return cornerTopLeft_; }
    void setCornerTopLeft(bool corner) { cornerTopLeft_ = corner; }
    const std::optional<ui::Color>& cornerColor() const { return cornerColor_; }
    void setCornerColor(std::optional<ui::Color> color) { cornerColor_ = color; }
    const std::optional<ui::Color>& focusRingColor() const { return focusRingColor_; }
    void setFocusRingColor(std::optional<ui::Color> color);

    virtual bool isFlipped() const { return flipped_; }
    bool mouseDownCanMoveWindow() const { return canMoveWindow_; }
    bool isShowingFocusRing() const { return isShowingFocusRing_; }

    // Turns the focus ring on (a solid 3-point border of 127, 157, 216 with corner radius 2, the border
    // settings kept) or off (the kept settings back); nothing when it is already in that state.
    void showFocusRing(bool show);

    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
    // The view itself for a point inside it when it intercepts its subviews' mouse events.
    std::shared_ptr<ui::View> hitTest(ui::Point point) override;
    // With a target, an action and enabled: sends the action (this view as sender) when the mouse goes up
    // inside the bounds, and swallows the event; otherwise the normal handling.
    void mouseUp(const ui::Event& event) override;

    // Drop destination calls, forwarded to the dragging delegate.
    std::uint64_t draggingEntered(const ui::DraggingInfo& info);
    std::uint64_t draggingUpdated(const ui::DraggingInfo& info);
    void draggingExited(const ui::DraggingInfo& info);
    bool prepareForDragOperation(const ui::DraggingInfo& info);
    bool performDragOperation(const ui::DraggingInfo& info);
    void concludeDragOperation(const ui::DraggingInfo& info);
    void draggingEnded(const ui::DraggingInfo& info);
    bool wantsPeriodicDraggingUpdates();

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    std::string describe() const override;

private:
    struct SavedBorder {
        bool isBordered;
        std::optional<ui::Color> borderColor;
        double borderWidth;
        bool isBorderDashed;
        double cornerRadius;
    };
    // The single-corner shape of a rectangle: its top-left corner rounded by cornerRadius.
    ui::BezierPath singleCornerPath(const ui::Rect& rect) const;

    std::weak_ptr<ui::ActionTarget> target_;
    std::string action_;
    std::optional<ui::Color> backgroundColor_ = ui::Color::white();
    std::optional<ui::Color> clickedColor_;
    bool isBordered_ = false;
    bool isBorderDashed_ = false;
    std::optional<ui::Color> borderColor_ = ui::Color::black();
    std::optional<ui::Image> image_;
    bool isImageTiled_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    std::weak_ptr<ZKNDraggingDelegate> draggingDelegate_;
    bool interceptsSubviewMouseEvents_ = false;
    bool enabled_ = true;
    bool hasGradient_ = false;
    bool gradientIsHoriz_ = false;
    bool canMoveWindow_ = false;
    std::optional<ui::Gradient> gradient_;
    bool flipped_ = false;
    bool cornerTopLeft_ = false;
    std::optional<ui::Color> cornerColor_;
    std::optional<ui::Color> focusRingColor_ = ui::Color{0, 0, 1, 1};

    bool clicked_ = false;  // nothing sets it; mouse-up clears it
    bool isShowingFocusRing_ = false;
    SavedBorder savedBorder_{};
};
