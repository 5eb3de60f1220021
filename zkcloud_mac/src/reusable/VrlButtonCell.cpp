/*
 * Styles the title and picks the background images of a button cell from its image prefix and
 * state.
 */
#include "reusable/VrlButtonCell.h"

#include "utilities/ZKPUtilities.h"

void VrlButtonCell::awakeFromNib() {
    imagePrefix_ = std::string(kVrlStandardImagePrefix);
    titleFont_ = ui::Font::named("HelveticaNeue-Light", 14);
}

// Font and colour are fixed when this runs; after changing the prefix or title font, set the title
// again.
void VrlButtonCell::setTitle(std::string title) {
    ui::TextAttributes attributes;
    attributes.font = titleFont_.value_or(font());
    attributes.alignment = ui::TextAlignment::Center;
    attributes.foreground =
        ZKPUtilities::colorFromHEX(imagePrefix_ == kVrlStandardImagePrefix ? 0x404040 : 0xFFFFFF);
    setAttributedTitle(ui::AttributedString(std::move(title), attributes));
}

ui::Rect VrlButtonCell::titleRectForBounds(const ui::Rect& bounds) const {
    return {0, -4, bounds.width, bounds.height + 4};
}

void VrlButtonCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    // Disabled wins over highlighted. A pressed standard button uses "VrlStdLiteBgBtnHitLeftcap"
    // for its left part.
    std::string state = !isEnabled() ? "Disabled" : isHighlighted() ? "Hit" : "Default";
    std::string base = imagePrefix_ + state;
    context.drawThreePartImage(frame, base + "Leftcap", base + "Middle", base + "Rightcap", false, 1, true);
    // Drawn after the background, which would otherwise cover the title.
    drawInteriorWithFrame(context, frame, controlView);
}
