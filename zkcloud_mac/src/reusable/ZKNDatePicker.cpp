/*
 * Switches the bezel off on loading and strokes a grey frame over the normal drawing.
 */
#include "reusable/ZKNDatePicker.h"

#include "utilities/ZKNDrawing.h"

void ZKNDatePicker::awakeFromNib() { setBezeled(false); }

void ZKNDatePicker::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    ui::DatePicker::drawRect(context, dirtyRect);
    frameRect(context, dirtyRect, ui::Color{0.5, 0.5, 0.5, 1});
}
