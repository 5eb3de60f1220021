/*
 * Sizes a document view from its superview and its initial size, using the requested frame only
 * for comparison.
 */
#include "reusable/DocumentColorView.h"

#include "base/ClassBuilder.h"

const base::Class& DocumentColorView::runtimeClass =
    base::ClassBuilder<DocumentColorView, ColorView>::lazy("DocumentColorView", [](auto&) {});

DocumentColorView::DocumentColorView(ui::Rect frame) : ColorView(frame), originalFrame_(frame) {}

std::shared_ptr<DocumentColorView> DocumentColorView::make(ui::Rect frame) {
    return std::make_shared<DocumentColorView>(frame);
}

// Later steps override earlier ones, and the origin never changes. With a 300x200 superview,
// initial size 100x400 and request 50x50, the height becomes 200, the width 300, then the height
// 400. Without a superview the clip size counts as zero.
void DocumentColorView::setFrame(const ui::Rect& requested) {
    const auto parent = superview();
    const ui::Size clip = parent ? parent->frame().size() : ui::Size{};
    auto resize = [this](double width, double height) {
        const ui::Rect& current = frame();
        ui::View::setFrame({current.x, current.y, width, height});
        setNeedsDisplay();
    };
    if (clip.height > requested.height) resize(frame().width, clip.height);
    if (clip.width > requested.width) resize(clip.width, frame().height);
    if (originalFrame_.height > clip.height) resize(frame().width, originalFrame_.height);
    if (originalFrame_.width > clip.width) resize(originalFrame_.width, frame().height);
}
