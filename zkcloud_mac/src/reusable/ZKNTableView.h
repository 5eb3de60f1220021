#pragma once

#include <cstdint>
#include <memory>

#include "ui/TableView.h"

// The client's table: grid lines only under existing rows, no sideways arrow keys (and optionally no up
// and down either), an optional lock on horizontal scrolling, and the poof effect over a removed row.
// Main thread only.
class ZKNTableView : public ui::TableView {
public:
    static std::shared_ptr<ZKNTableView> make(ui::Rect frame = {});
    using ui::TableView::TableView;

    bool ignoresUpDownArrowKeys() const { return ignoresUpDownArrowKeys_; }
    void setIgnoresUpDownArrowKeys(bool ignores) { ignoresUpDownArrowKeys_ = ignores; }
    bool horizontalScrollLocked() const { return horizontalScrollLocked_; }
    void setHorizontalScrollLocked(bool locked) { horizontalScrollLocked_ = locked; }

    // The poof effect centred on the row, at its size, in screen coordinates.
    void showDeleteAnimationAtRow(std::int64_t row);

    void drawGridInClipRect(ui::GraphicsContext& context, const ui::Rect& clipRect) override;
    void keyDown(const ui::Event& event) override;
    ui::Rect adjustScroll(const ui::Rect& proposed) override;

private:
    bool ignoresUpDownArrowKeys_ = false;
    bool horizontalScrollLocked_ = false;
};
