/*
 * Styles a button's normal and pressed titles as link text and shows a chosen cursor over its
 * bounds. The title setters write attributed strings into the cell, while setCursor stores the
 * cursor and invalidates the rectangles, which resetCursorRects then supplies.
 */
#include "reusable/ZKNLinkButton.h"

#include "utilities/ZKPUtilities.h"

std::shared_ptr<ZKNLinkButton> ZKNLinkButton::make(ui::Rect frame) {
    auto button = std::make_shared<ZKNLinkButton>(frame);
    button->setCell(std::make_shared<ui::ButtonCell>());
    return button;
}

void ZKNLinkButton::setLinkTitle(const std::string& text) {
    // Starts from the control's own attributes, so only the colour is replaced.
    ui::TextAttributes attributes = textAttributes();
    attributes.foreground = ZKPUtilities::colorFromHEX(0x365EBF);
    setTitle(text);
    // make() supplies a cell, but a button built directly through a constructor may have none yet.
    if (!cell()) setCell(std::make_shared<ui::ButtonCell>());
    cell()->setAttributedTitle(ui::AttributedString(text, attributes));
    setNeedsDisplay();
}

void ZKNLinkButton::setLinkAltTitle(const std::string& text) {
    ui::TextAttributes attributes = textAttributes();
    attributes.foreground = ZKPUtilities::colorFromHEX(0x2C4D9C);
    if (!cell()) setCell(std::make_shared<ui::ButtonCell>());
    cell()->setAttributedAlternateTitle(ui::AttributedString(text, attributes));
    setNeedsDisplay();
}

void ZKNLinkButton::setCursor(std::optional<ui::Cursor> cursor) {
    // Setting the same cursor again, or clearing an unset one, leaves the rectangles alone.
    if (cursor == cursor_) return;
    cursor_ = std::move(cursor);
    invalidateCursorRects();
}

void ZKNLinkButton::resetCursorRects() { addCursorRect(bounds(), cursor_.value_or(ui::Cursor::arrow())); }
