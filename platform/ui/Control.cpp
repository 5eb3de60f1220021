#include "ui/Control.h"

#include "ui/Application.h"

namespace ui {

bool Control::sendAction() {
    if (!enabled_) return false;
    auto self = shared_from_this();
    return Application::shared().sendAction(action_, target(), this);
}

void Control::performClick() {
    if (!enabled_ || isHiddenOrHasHiddenAncestor()) return;
    (void)sendAction();  // an action nobody answers is no error for a click
}

void Control::mouseDown(const Event&) { performClick(); }

}  // namespace ui
