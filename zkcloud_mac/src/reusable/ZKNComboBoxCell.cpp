/*
 * Lets the base class draw the combo box first, so the grey frame ends up on top.
 */
#include "reusable/ZKNComboBoxCell.h"

#include "utilities/ZKNDrawing.h"

void ZKNComboBoxCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    ui::ComboBoxCell::drawWithFrame(context, frame, controlView);
    frameRect(context, frame, ui::Color{0.5, 0.5, 0.5, 1});
}
