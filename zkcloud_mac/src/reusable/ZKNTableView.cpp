/*
 * Narrows a few behaviours of the base table and leaves the rest to it. Grid drawing and key
 * handling filter their input and then call the base method, while scroll adjustment works on the
 * proposed rectangle alone. The arrow key and scroll lock flags are read at the moment of each
 * event, so a change applies from the next one.
 */
#include "reusable/ZKNTableView.h"

#include "base/SequenceChecker.h"
#include "ui/AnimationEffect.h"
#include "ui/Window.h"

std::shared_ptr<ZKNTableView> ZKNTableView::make(ui::Rect frame) { return std::make_shared<ZKNTableView>(frame); }

void ZKNTableView::drawGridInClipRect(ui::GraphicsContext& context, const ui::Rect& clipRect) {
    ZK_DCHECK_MAIN_THREAD();
    // With no rows there is no last row to measure, and the row index below would be -1.
    if (numberOfRows() == 0) return;
    // Rows are laid from the top: the grid stops at the bottom edge of the last one.
    const ui::Rect last = rectOfRow(numberOfRows() - 1);
    // Here y grows upwards, so last.y is the bottom edge of the last row. With bounds 100 high and
    // that row at y 40, the grid may cover y 40 to 100 and the space below stays blank.
    const ui::Rect rows{0, last.y, last.width, bounds().height - last.y};
    const ui::Rect clip = clipRect.intersection(rows);
    if (clip.isEmpty()) return;
    ui::TableView::drawGridInClipRect(context, clip);
}

void ZKNTableView::keyDown(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    const std::string& keys = event.characters;
    if (keys.empty()) {
        ui::TableView::keyDown(event);
        return;
    }
    // Only the start of the string is compared. These keys end here and never reach the base
    // table, whatever the flags say.
    if (keys.starts_with(ui::kLeftArrowFunctionKey) || keys.starts_with(ui::kRightArrowFunctionKey)) return;
    if (keys.starts_with(ui::kUpArrowFunctionKey) || keys.starts_with(ui::kDownArrowFunctionKey)) {
        if (ignoresUpDownArrowKeys_) return;
    }
    ui::TableView::keyDown(event);
}

ui::Rect ZKNTableView::adjustScroll(const ui::Rect& proposed) {
    ZK_DCHECK_MAIN_THREAD();
    ui::Rect adjusted = proposed;
    // Only x is pinned, so vertical scrolling still works while the lock is on.
    if (horizontalScrollLocked_) adjusted.x = 0;
    return adjusted;
}

void ZKNTableView::showDeleteAnimationAtRow(std::int64_t row) {
    ZK_DCHECK_MAIN_THREAD();
    const ui::Rect r = rectOfRow(row);
    ui::Point origin = convertPointToWindow({r.x, r.y});
    // The window's origin turns window coordinates into screen coordinates: a point at 20 in a
    // window placed at 300 becomes 320.
    if (auto shown = window()) origin = {origin.x + shown->frame().x, origin.y + shown->frame().y};
    ui::showAnimationEffect(ui::AnimationEffectKind::Poof, {origin.x + r.width / 2, origin.y + r.height / 2},
                            {r.width, r.height});
}
