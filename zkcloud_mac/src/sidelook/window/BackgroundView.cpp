/*
 * Paints the whole bounds, not just the dirty rectangle, before the base class draws, and ends a
 * mouse press by not forwarding it.
 */
#include "base/SequenceChecker.h"
#include "sidelook/window/BackgroundView.h"

std::shared_ptr<BackgroundView> BackgroundView::make(ui::Rect frame) { return std::make_shared<BackgroundView>(frame); }

void BackgroundView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    ZK_DCHECK_MAIN_THREAD();
    context.fillRect(bounds(), color_);
    ui::View::drawRect(context, dirtyRect);
}

void BackgroundView::mouseDown(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
}
