/*
 * Scrolls by moving the clip view's bounds origin and never the document's frame, so every
 * position is in document coordinates.
 */
#include "ui/ScrollView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<ScrollView> ScrollView::make(Rect frame) {
    auto view = std::make_shared<ScrollView>(frame);
    // Attached here because no shared_ptr owns the view yet while its constructor runs.
    view->addSubview(view->contentView_);
    return view;
}

ScrollView::ScrollView(Rect frame)
    : View(frame), contentView_(std::make_shared<ClipView>(Rect{0, 0, frame.width, frame.height})) {}

void ScrollView::scrollWheel(const Event& event) {
    auto document = documentView();
    if (!document) return;
    Rect visible = documentVisibleRect();
    const double maxX = std::max(0.0, document->frame().width - visible.width);
    const double maxY = std::max(0.0, document->frame().height - visible.height);
    // A document 500 high seen through 200 at y 250 with a delta of -100 stops at 300, not 350;
    // one smaller than the view stays at 0.
    contentView_->scrollToPoint({std::clamp(visible.x - event.scrollingDeltaX, 0.0, maxX),
                                 std::clamp(visible.y - event.scrollingDeltaY, 0.0, maxY)});
}

void ScrollView::setDocumentView(const std::shared_ptr<View>& view) {
    // The old document goes first, since documentView() answers the front subview.
    if (auto old = documentView()) old->removeFromSuperview();
    if (view) contentView_->addSubview(view);
}

void ScrollView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    if (contentView_) contentView_->setFrameSize({frame.width, frame.height});
}

}  // namespace ui
