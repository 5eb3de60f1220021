#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/View.h"

namespace ui {

// Subviews side by side (vertical dividers) or stacked, with a divider between each two. A person drags
// a divider to move it; the resize cursor shows over each divider. Main thread only.
class SplitView : public View {
public:
    static std::shared_ptr<SplitView> make(Rect frame = {});
    using View::View;

    bool isVertical() const { return vertical_; }
    void setVertical(bool vertical) { vertical_ = vertical; }
    virtual Color dividerColor() const { return Color::gridColor(); }
    virtual double dividerThickness() const { return 9; }
    // The rectangle of the divider after subview index; the zero rectangle when there is none.
    Rect dividerRect(std::size_t index) const;
    // Moves the divider after subview index to position (x, or y when stacked), resizing its neighbours.
    void setPositionOfDivider(double position, std::size_t index);

    void resetCursorRects() override;
    // A press on a divider starts moving it; drags move it on.
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    bool vertical_ = true;
    std::optional<std::size_t> dragging_;
};

}  // namespace ui
