#pragma once

#include "reusable/ZKNValidationErrorPopoverController.h"

// A pale yellow balloon with black text that closes on any click and is released once closed.
class ZKNComingSoonPopoverController : public ZKNValidationErrorPopoverController {
public:
    ui::Color textColor() const override { return ui::Color::black(); }
    ui::Color popoverBackgroundColor() const override;
    ui::Color textBackgroundColor() const override;
    double defaultFontSize() const override { return 14; }

    void popoverDidClose() override { releasePopover(nullptr); }

protected:
    void windowDidLoad() override;
};
