/*
 * Lets one flag, off by default, take a pop-up button out of keyboard focus: while it is set, the
 * button refuses both first responder status and a place as key view.
 */
#pragma once

#include "ui/PopUpButton.h"

// A pop-up button that can leave the key-view loop.
class ZKNKeyViewPopUpButton : public ui::PopUpButton {
public:
    using ui::PopUpButton::PopUpButton;
    bool disableKeyView() const { return disableKeyView_; }
    void setDisableKeyView(bool disable) { disableKeyView_ = disable; }
    bool acceptsFirstResponder() const override { return !disableKeyView_; }
    bool canBecomeKeyView() const override { return !disableKeyView_; }

private:
    bool disableKeyView_ = false;
};
