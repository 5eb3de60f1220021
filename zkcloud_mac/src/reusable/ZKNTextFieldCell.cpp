/*
 * Draws the cell's border first and its inset interior second, and places the editor in the title
 * rectangle when editing or selecting starts. The measurements and colours come from
 * ZKNTextFieldCellStyle, so drawing and editing agree on the geometry.
 */
#include "reusable/ZKNTextFieldCell.h"

#include "reusable/ZKNTextFieldCellStyle.h"

void ZKNTextFieldCell::setPlaceholderString(std::string text) {
    setPlaceholderAttributedString(ZKNTextFieldCellStyle::placeholder(text));
}

void ZKNTextFieldCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    ZKNTextFieldCellStyle::drawBorder(context, frame, valError_);
    // Passes the full frame, because drawInteriorWithFrame does the inset itself. An already inset
    // rectangle would shrink twice: 100 by 30 would end at 76 by 6 instead of 88 by 18.
    drawInteriorWithFrame(context, frame, controlView);
}

void ZKNTextFieldCell::drawInteriorWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    ui::TextFieldCell::drawInteriorWithFrame(context, ZKNTextFieldCellStyle::interiorRect(frame), controlView);
}

ui::Rect ZKNTextFieldCell::titleRectForBounds(const ui::Rect& bounds) const { return ZKNTextFieldCellStyle::titleRect(bounds); }

void ZKNTextFieldCell::editWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor) {
    ui::TextFieldCell::editWithFrame(titleRectForBounds(frame), controlView, editor);
}

void ZKNTextFieldCell::selectWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor,
                         std::int64_t start, std::int64_t length) {
    ui::TextFieldCell::selectWithFrame(titleRectForBounds(frame), controlView, editor, start, length);
}
