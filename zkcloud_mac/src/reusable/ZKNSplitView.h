#pragma once

#include <memory>

#include "ui/SplitView.h"

// A split view with a fixed 1-point #E6E6E6 divider: no resize cursor, and presses go on to the next
// responder. Main thread only.
class ZKNSplitView : public ui::SplitView {
public:
    static std::shared_ptr<ZKNSplitView> make(ui::Rect frame = {});
    using ui::SplitView::SplitView;

    ui::Color dividerColor() const override;
    double dividerThickness() const override { return 1.0; }
    void resetCursorRects() override {}
    void mouseDown(const ui::Event& event) override;
};
