/*
 * Adds a background fill, a notification before drawing and drop forwarding to the base table
 * cell. Drop calls go through ZKNDragForwarding together with the current dragging delegate, so
 * the cell itself makes no drop decisions. The delegate is held weakly and looked up anew for each
 * call.
 */
#include "reusable/ZKNTableCellView.h"

#include "base/SequenceChecker.h"
#include "reusable/ZKNDraggingDelegate.h"
#include "utilities/ZKPNotificationHelper.h"

std::shared_ptr<ZKNTableCellView> ZKNTableCellView::make(ui::Rect frame) {
    return std::make_shared<ZKNTableCellView>(frame);
}

// Passing no colour removes the fill.
void ZKNTableCellView::setBackgroundColor(std::optional<ui::Color> color) {
    ZK_DCHECK_MAIN_THREAD();
    backgroundColor_ = color;
    setNeedsDisplay(true);
}

void ZKNTableCellView::viewWillDraw() {
    ZK_DCHECK_MAIN_THREAD();
    ZKPNotificationHelper::post(kZKNTableCellViewWillDrawNotification,
                                std::static_pointer_cast<ZKNTableCellView>(shared_from_this()));
    // The base class runs after the notification, so observers can still adjust the cell first.
    ui::TableCellView::viewWillDraw();
}

void ZKNTableCellView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    ZK_DCHECK_MAIN_THREAD();
    // Filled before the base class draws, so that the cell's content lands on top; only the dirty
    // part is painted.
    if (backgroundColor_) context.fillRect(dirtyRect, *backgroundColor_);
    ui::TableCellView::drawRect(context, dirtyRect);
}

std::uint64_t ZKNTableCellView::draggingEntered(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    // The pointer is null when no delegate is set or it has gone. The temporary shared_ptr lives
    // until the full expression ends, which keeps the delegate alive during the call; the other
    // drop methods rely on the same.
    return ZKNDragForwarding::draggingEntered(draggingDelegate().get(), info, *this);
}
std::uint64_t ZKNTableCellView::draggingUpdated(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::draggingUpdated(draggingDelegate().get(), info, *this);
}
void ZKNTableCellView::draggingExited(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::draggingExited(draggingDelegate().get(), info, *this);
}
bool ZKNTableCellView::prepareForDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::prepareForDragOperation(draggingDelegate().get(), info, *this);
}
bool ZKNTableCellView::performDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::performDragOperation(draggingDelegate().get(), info, *this);
}
void ZKNTableCellView::concludeDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::concludeDragOperation(draggingDelegate().get(), info, *this);
}
void ZKNTableCellView::draggingEnded(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::draggingEnded(draggingDelegate().get(), info, *this);
}
bool ZKNTableCellView::wantsPeriodicDraggingUpdates() {
    ZK_DCHECK_MAIN_THREAD();
    // Unlike the other calls, this one passes neither dragging info nor the cell.
    return ZKNDragForwarding::wantsPeriodicDraggingUpdates(draggingDelegate().get());
}
