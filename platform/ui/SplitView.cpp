/*
 * Places dividers in the gaps between neighbouring subviews and moves them by resizing the two
 * subviews on either side. No divider position is stored: dividerRect works it out from the
 * subviews' frames, and drawing, cursors and hit testing all use that. A press on a divider puts
 * its index in dragging_, drags pass the pointer's place to setPositionOfDivider, and the release
 * clears it.
 */
#include "base/SequenceChecker.h"
#include "ui/SplitView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<SplitView> SplitView::make(Rect frame) { return std::make_shared<SplitView>(frame); }

Rect SplitView::dividerRect(std::size_t index) const {
    ZK_DCHECK_MAIN_THREAD();
    // Written as index + 1 because size() - 1 would wrap round when there are no subviews.
    if (index + 1 >= subviews().size()) return {};
    const Rect& f = subviews()[index]->frame();
    if (vertical_) return {f.maxX(), 0, dividerThickness(), bounds().height};
    // Stacked subviews run from the top down while y grows upwards, so the divider lies just under
    // the subview's bottom edge.
    return {0, f.y - dividerThickness(), bounds().width, dividerThickness()};
}

void SplitView::setPositionOfDivider(double position, std::size_t index) {
    ZK_DCHECK_MAIN_THREAD();
    if (index + 1 >= subviews().size()) return;
    auto& before = subviews()[index];
    auto& after = subviews()[index + 1];
    const double thickness = dividerThickness();
    if (vertical_) {
        const double start = before->frame().x, end = after->frame().maxX();
        // The pair's outer edges stay fixed, so other subviews do not move. With start 0, end 209
        // and thickness 9, position 300 becomes 200. The inner max keeps the upper limit from
        // falling below the lower one, which std::clamp requires.
        const double at = std::clamp(position, start, std::max(start, end - thickness));
        before->setFrame({start, 0, at - start, bounds().height});
        after->setFrame({at + thickness, 0, end - at - thickness, bounds().height});
    } else {
        const double top = before->frame().maxY(), bottom = after->frame().y;
        // Here the position is the divider's upper edge: with top 300, bottom 0 and thickness 9,
        // position 100 leaves 200 above and 91 below.
        const double at = std::clamp(position, bottom + thickness, std::max(bottom + thickness, top));
        before->setFrame({0, at, bounds().width, top - at});
        after->setFrame({0, bottom, bounds().width, at - thickness - bottom});
    }
}

void SplitView::resetCursorRects() {
    ZK_DCHECK_MAIN_THREAD();
    for (std::size_t i = 0; i + 1 < subviews().size(); ++i)
        addCursorRect(dividerRect(i), Cursor{vertical_ ? "resizeLeftRight" : "resizeUpDown"});
}

void SplitView::mouseDown(const Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    const Point at = convertPointFromWindow(event.locationInWindow);
    for (std::size_t i = 0; i + 1 < subviews().size(); ++i)
        if (dividerRect(i).contains(at)) {
            dragging_ = i;
            return;
        }
    View::mouseDown(event);
}

void SplitView::mouseDragged(const Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (!dragging_) {
        View::mouseDragged(event);
        return;
    }
    const Point at = convertPointFromWindow(event.locationInWindow);
    setPositionOfDivider(vertical_ ? at.x : at.y, *dragging_);
}

void SplitView::mouseUp(const Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (dragging_) dragging_.reset();
    else View::mouseUp(event);
}

void SplitView::drawRect(GraphicsContext& context, const Rect&) {
    ZK_DCHECK_MAIN_THREAD();
    for (std::size_t i = 0; i + 1 < subviews().size(); ++i) context.fillRect(dividerRect(i), dividerColor());
}

}  // namespace ui
