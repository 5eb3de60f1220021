#pragma once

#include <optional>

#include "ui/Color.h"
#include "ui/View.h"

// Draws a soft shadow of rings around its first subview, fading from the background colour outside to
// the border colour next to the content, and optionally a focus ring. Settings come from the interface
// file; all start empty.
class ZKNBoxShadowView : public ui::View {
public:
    using ui::View::View;

    const std::optional<ui::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<ui::Color> color) { backgroundColor_ = color; }
    const std::optional<ui::Color>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ui::Color> color) { borderColor_ = color; }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    double radius() const { return radius_; }
    void setRadius(double radius) { radius_ = radius; }
    double topShift() const { return topShift_; }
    void setTopShift(double shift) { topShift_ = shift; }
    bool hasFocusRing() const { return hasFocusRing_; }
    void setHasFocusRing(bool has) { hasFocusRing_ = has; }

    // Sets hasFocusRing, redrawing when it changes.
    void showFocusRing(bool show);

    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;

private:
    std::optional<ui::Color> backgroundColor_;
    std::optional<ui::Color> borderColor_;
    double width_ = 0;
    double radius_ = 0;
    double topShift_ = 0;
    bool hasFocusRing_ = false;
};
