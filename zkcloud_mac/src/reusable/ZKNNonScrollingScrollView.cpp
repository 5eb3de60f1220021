/*
 * Attaches the content view while building the scroll view, and passes wheel events on without
 * calling the base class; with no next responder they are dropped.
 */
#include "base/SequenceChecker.h"
#include "reusable/ZKNNonScrollingScrollView.h"

std::shared_ptr<ZKNNonScrollingScrollView> ZKNNonScrollingScrollView::make(ui::Rect frame) {
    auto view = std::make_shared<ZKNNonScrollingScrollView>(frame);
    view->addSubview(view->contentView());
    return view;
}

void ZKNNonScrollingScrollView::scrollWheel(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto next = nextResponder()) next->scrollWheel(event);
}
