/*
 * Draws a button from three image slices and keeps its two styled titles up to date. Each style
 * setter stores its value through store() and, only when that changed something, has
 * makeAttributedStringAlt build the title again for the base cell to hold. Drawing paints the
 * slices first and then lets the base cell draw over them, with drawTitle swapping in the
 * alternate style for a disabled cell.
 */
#include "reusable/ZKNFancyButtonCell.h"

#include "utilities/Color+Helpers.h"

namespace {
// Moves value into slot and returns true only when the two differ, which spares a rebuild for a
// repeated setting. Two empty optionals count as equal, so clearing a style that was never set
// does nothing.
template <class T>
bool store(std::optional<T>& slot, std::optional<T>& value) {
    if (slot == value) return false;
    slot = std::move(value);
    return true;
}
}  // namespace

void ZKNFancyButtonCell::setTextColor(std::optional<ui::Color> color) {
    if (store(textColor_, color)) rebuildNormal();
}
void ZKNFancyButtonCell::setAltTextColor(std::optional<ui::Color> color) {
    if (store(altTextColor_, color)) rebuildAlternate();
}
void ZKNFancyButtonCell::setTextShadow(std::optional<ui::Shadow> shadow) {
    if (store(textShadow_, shadow)) rebuildNormal();
}
void ZKNFancyButtonCell::setAltTextShadow(std::optional<ui::Shadow> shadow) {
    if (store(altTextShadow_, shadow)) rebuildAlternate();
}
void ZKNFancyButtonCell::setTextFont(std::optional<ui::Font> font) {
    if (store(textFont_, font)) rebuildNormal();
}
void ZKNFancyButtonCell::setAltTextFont(std::optional<ui::Font> font) {
    if (store(altTextFont_, font)) rebuildAlternate();
}

void ZKNFancyButtonCell::setTextAlignment(ui::TextAlignment alignment) {
    if (alignment == textAlignment_) return;
    textAlignment_ = alignment;
    rebuildAlternate();
    rebuildNormal();
}

ui::AttributedString ZKNFancyButtonCell::makeAttributedStringAlt(bool alt) const {
    ui::TextAttributes attributes;
    // An alternate font or colour that is unset falls back to the normal one and only then to the
    // default: with a red textColor_ and no altTextColor_, the alternate title is red.
    auto font = alt ? (altTextFont_ ? altTextFont_ : textFont_) : textFont_;
    attributes.font = font.value_or(ui::Font{"Lucida Grande Bold", 12, true});
    auto color = alt ? (altTextColor_ ? altTextColor_ : textColor_) : textColor_;
    attributes.foreground = color.value_or(rgbColorWithRed(153, 153, 153));
    // The shadow has no such fallback: without altTextShadow_ the alternate title has none, even
    // when textShadow_ is set.
    attributes.shadow = alt ? altTextShadow_ : textShadow_;
    if (textAlignment_ != ui::TextAlignment::Left) attributes.alignment = textAlignment_;
    const std::string& text = alt && !alternateTitle().empty() ? alternateTitle() : title();
    return ui::AttributedString(text, attributes);
}

void ZKNFancyButtonCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) {
    if (const std::string* base = representedObject().asString()) {
        bool pressed = isToggleButton_ ? state() == ui::ControlState::On : isHighlighted();
        // A represented object "blue" gives "blue-left" at rest and "blue-alt-left" while pressed.
        // Without a string there, no image is drawn and only the base cell paints.
        std::string prefix = *base + (pressed ? "-alt" : "");
        context.drawThreePartImage(frame, prefix + "-left", prefix + "-mid", prefix + "-right", false, 1, true);
    }
    ui::ButtonCell::drawWithFrame(context, frame, controlView);
}

ui::Rect ZKNFancyButtonCell::drawTitle(ui::GraphicsContext& context, const ui::AttributedString& title,
                                       const ui::Rect& frame, ui::View* controlView) {
    if (isEnabled()) return ui::ButtonCell::drawTitle(context, title, frame, controlView);
    return ui::ButtonCell::drawTitle(context, makeAttributedStringAlt(true), frame, controlView);
}
