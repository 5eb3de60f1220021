/*
 * Passes each stage of a drop from a view to a delegate that may be absent. For questions the form
 * with the view is asked first and the plain form only if that gives no answer, while
 * notifications go to both forms.
 */
#include "reusable/ZKNDraggingDelegate.h"

namespace ZKNDragForwarding {

namespace {

// The signed number is cast to an unsigned mask, so -1 becomes a mask with all bits set.
std::uint64_t operationOf(const base::Value& boxed) { return static_cast<std::uint64_t>(boxed.integerValue()); }

}  // namespace

std::uint64_t draggingEntered(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    if (!delegate) return ui::kDragOperationNone;
    // What counts is that there is an answer, not its value: a boxed 0 refuses the drag and the
    // plain form is not asked.
    if (auto boxed = delegate->draggingEntered(info, view)) return operationOf(*boxed);
    return delegate->draggingEntered(info).value_or(ui::kDragOperationNone);
}

std::uint64_t draggingUpdated(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    if (!delegate) return ui::kDragOperationNone;
    if (auto boxed = delegate->draggingUpdated(info, view)) return operationOf(*boxed);
    return delegate->draggingUpdated(info).value_or(ui::kDragOperationNone);
}

bool prepareForDragOperation(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    // Preparing defaults to true but performing to false, so without a delegate the drop passes
    // this stage and is then reported as not performed.
    if (!delegate) return true;
    if (auto boxed = delegate->prepareForDragOperation(info, view)) return boxed->boolValue();
    return delegate->prepareForDragOperation(info).value_or(true);
}

bool performDragOperation(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    if (!delegate) return false;
    if (auto boxed = delegate->performDragOperation(info, view)) return boxed->boolValue();
    return delegate->performDragOperation(info).value_or(false);
}

void draggingExited(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    if (!delegate) return;
    // A delegate that implements both forms is told twice, so the two should not repeat the same
    // work.
    delegate->draggingExited(info, view);
    delegate->draggingExited(info);
}

void concludeDragOperation(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    if (!delegate) return;
    delegate->concludeDragOperation(info, view);
    delegate->concludeDragOperation(info);
}

void draggingEnded(ZKNDraggingDelegate* delegate, const ui::DraggingInfo& info, ui::View& view) {
    if (!delegate) return;
    delegate->draggingEnded(info, view);
    delegate->draggingEnded(info);
}

bool wantsPeriodicDraggingUpdates(ZKNDraggingDelegate* delegate) {
    return delegate ? delegate->wantsPeriodicDraggingUpdates().value_or(false) : false;
}

}  // namespace ZKNDragForwarding
