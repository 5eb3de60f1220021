/*
 * Overrides two geometry queries of the outline view, so that hiding the triangles changes both
 * the triangle's frame and the first column's.
 */
#include "base/SequenceChecker.h"
#include "reusable/ZKNOutlineView.h"

std::shared_ptr<ZKNOutlineView> ZKNOutlineView::make(ui::Rect frame) { return std::make_shared<ZKNOutlineView>(frame); }

ui::Rect ZKNOutlineView::frameOfOutlineCellAtRow(std::int64_t row) {
    ZK_DCHECK_MAIN_THREAD();
    if (outlineCellsHidden_) return {};
    return ui::OutlineView::frameOfOutlineCellAtRow(row);
}

ui::Rect ZKNOutlineView::frameOfCellAtColumn(std::int64_t column, std::int64_t row) const {
    ZK_DCHECK_MAIN_THREAD();
    ui::Rect r = ui::OutlineView::frameOfCellAtColumn(column, row);
    // Only x and width change: in a 200-point-wide view a cell at x 34 with width 166 becomes x 0,
    // width 200.
    if (outlineCellsHidden_ && column == 0) {
        r.x = 0;
        r.width = bounds().width;
    }
    return r;
}
