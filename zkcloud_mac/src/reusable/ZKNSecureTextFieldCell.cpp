/*
 * Draws a secure text field cell with the shared style of ZKNTextFieldCellStyle: border, interior
 * inset and placeholder come from there, while text drawing and editing stay with the base cell.
 */
#include "reusable/ZKNSecureTextFieldCell.h"

#include "reusable/ZKNTextFieldCellStyle.h"

void ZKNSecureTextFieldCell::setPlaceholderString(std::string text) {
    setPlaceholderAttributedString(ZKNTextFieldCellStyle::placeholder(text));
}

void ZKNSecureTextFieldCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    // The border takes the full frame and reflects valError_. The interior is then passed the same
    // full frame, because drawInteriorWithFrame() applies the inset itself; insetting here too
    // would shrink it twice.
    ZKNTextFieldCellStyle::drawBorder(context, frame, valError_);
    drawInteriorWithFrame(context, frame, controlView);
}

void ZKNSecureTextFieldCell::drawInteriorWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    ui::SecureTextFieldCell::drawInteriorWithFrame(context, ZKNTextFieldCellStyle::interiorRect(frame), controlView);
}

ui::Rect ZKNSecureTextFieldCell::titleRectForBounds(const ui::Rect& bounds) const { return ZKNTextFieldCellStyle::titleRect(bounds); }

void ZKNSecureTextFieldCell::editWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor) {
    // Editing and selecting both use the title rectangle, so the editor keeps its place between
    // them.
    ui::SecureTextFieldCell::editWithFrame(titleRectForBounds(frame), controlView, editor);
}

void ZKNSecureTextFieldCell::selectWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor,
                         std::int64_t start, std::int64_t length) {
    ui::SecureTextFieldCell::selectWithFrame(titleRectForBounds(frame), controlView, editor, start, length);
}
