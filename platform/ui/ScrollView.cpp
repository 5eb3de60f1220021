#include "ui/ScrollView.h"

namespace ui {

std::shared_ptr<ScrollView> ScrollView::make(Rect frame) {
    auto view = std::make_shared<ScrollView>(frame);
    view->addSubview(view->contentView_);
    return view;
}

ScrollView::ScrollView(Rect frame)
    : View(frame), contentView_(std::make_shared<ClipView>(Rect{0, 0, frame.width, frame.height})) {}

void ScrollView::setDocumentView(const std::shared_ptr<View>& view) {
    if (auto old = documentView()) old->removeFromSuperview();
    if (view) contentView_->addSubview(view);
}

void ScrollView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    if (contentView_) contentView_->setFrameSize({frame.width, frame.height});
}

}  // namespace ui
