#pragma once

#include "ui/DatePicker.h"

// A date picker without its bezel, framed in grey.
class ZKNDatePicker : public ui::DatePicker {
public:
    using ui::DatePicker::DatePicker;
    // Turns the bezel off.
    void awakeFromNib() override;
    // The normal drawing, then a 1-point frame in white 0.5 around the drawn rectangle.
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
};
