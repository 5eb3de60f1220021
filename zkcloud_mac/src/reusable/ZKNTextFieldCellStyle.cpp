/*
 * Supplies the colours, font and geometry that the styled text field cells use for placeholder,
 * border and text.
 */
#include "reusable/ZKNTextFieldCellStyle.h"

#include "ui/BezierPath.h"
#include "utilities/ZKPUtilities.h"

namespace ZKNTextFieldCellStyle {

ui::AttributedString placeholder(const std::string& text) {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::named("HelveticaNeue-LightItalic", 14);
    attributes.foreground = ZKPUtilities::colorFromHEX(0xB8B8B8);
    return ui::AttributedString(text, attributes);
}

void drawBorder(ui::GraphicsContext& context, const ui::Rect& frame, bool valError) {
    // The stroke is centred on its path, so a 1-point line needs this half point to stay inside
    // the frame.
    ui::Rect inset{frame.x + 0.5, frame.y + 0.5, frame.width - 1, frame.height - 1};
    ui::BezierPath path = ui::BezierPath::withRoundedRect(inset, 4, 4);
    path.setLineWidth(1);
    context.strokePath(path, ZKPUtilities::colorFromHEX(valError ? 0xD52B1E : 0xC7C7C7));
}

ui::Rect interiorRect(const ui::Rect& frame) {
    // A 100 by 30 frame gives 88 by 18. Frames under 12 points in either direction would give a
    // negative size.
    return {frame.x + 6, frame.y + 6, frame.width - 12, frame.height - 12};
}

ui::Rect titleRect(const ui::Rect& bounds) {
    ui::Rect r = interiorRect(bounds);
    return {r.x + 1, r.y + 1, r.width, r.height};
}

}  // namespace ZKNTextFieldCellStyle
