#pragma once

#include "ui/View.h"

// Lies over a window's content while a dialog shows: mouse-downs stop here, and it keeps the keyboard focus.
class VrlViewCoverView : public ui::View {
public:
    using ui::View::View;
    void mouseDown(const ui::Event& event) override;
    bool acceptsFirstResponder() const override { return true; }
    std::string describe() const override { return "VrlViewCoverView"; }
};
