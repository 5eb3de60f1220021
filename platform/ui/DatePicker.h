/*
 * Holds a date, a background and a bezel flag on top of what a control already keeps. The setters
 * store the new value and ask for a redraw, which drawRect later paints from these fields. They
 * send no action, so code that sets the date is not answered by its own target.
 */
#pragma once

#include "base/Date.h"
#include "ui/Color.h"
#include "ui/Control.h"

namespace ui {

// A control that shows and picks a date, with or without a bezel around it.
class DatePicker : public Control {
public:
    using Control::Control;
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool bezeled) {
        bezeled_ = bezeled;
        setNeedsDisplay();
    }
    const base::Date& dateValue() const { return date_; }
    void setDateValue(base::Date date) {
        date_ = date;
        setNeedsDisplay();
    }
    const Color& backgroundColor() const { return background_; }
    void setBackgroundColor(Color color) {
        background_ = color;
        setNeedsDisplay();
    }
    bool acceptsFirstResponder() const override { return true; }
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    bool bezeled_ = true;
    base::Date date_;
    Color background_ = Color::controlBackgroundColor();
};

}  // namespace ui
