/*
 * Supplies the divider colour and passes presses on without calling the base split view; with no
 * next responder a press is dropped.
 */
#include "reusable/ZKNSplitView.h"

#include "base/SequenceChecker.h"
#include "utilities/ZKPUtilities.h"

std::shared_ptr<ZKNSplitView> ZKNSplitView::make(ui::Rect frame) { return std::make_shared<ZKNSplitView>(frame); }

ui::Color ZKNSplitView::dividerColor() const { return ZKPUtilities::colorFromHEX(0xE6E6E6); }

void ZKNSplitView::mouseDown(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto next = nextResponder()) next->mouseDown(event);
}
