/*
 * Turns clicks and matching key presses into a state change followed by the control's action, and
 * draws the button itself or through a cell. A key equivalent ends in performClick, so both ways
 * take the same steps. The title lives in the control's string value; a cell holds a copy, renewed
 * when the cell or the string is set.
 */
#include "ui/Button.h"

#include "base/Ascii.h"

namespace ui {

std::shared_ptr<Button> Button::make(std::string title, Rect frame, ButtonType type) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(std::move(title));
    button->type_ = type;
    return button;
}

void Button::performClick() {
    if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return;
    // Keeps the button alive to the end of the call, as the action may drop the last other
    // reference to it. The button must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    switch (type_) {
        case ButtonType::Switch:
        case ButtonType::PushOnPushOff:
        case ButtonType::Toggle:
            // Mixed goes to Off by the last branch, even if mixed has been disallowed since.
            if (state_ == ControlState::Off) state_ = ControlState::On;
            else if (state_ == ControlState::On && allowsMixed_) state_ = ControlState::Mixed;
            else state_ = ControlState::Off;
            break;
        // A click on a radio that is on leaves it on, but still sends the action.
        case ButtonType::Radio: state_ = ControlState::On; break;
        case ButtonType::MomentaryPushIn: break;
    }
    setNeedsDisplay();
    (void)sendAction();  // an action nobody answers is no error for a click
}

bool Button::performKeyEquivalent(const Event& event) {
    if (isHidden() || !isEnabled() || keyEquivalent_.empty() || event.type != EventType::KeyDown) return false;
    // Both sides are cut to the bits that matter, so other flags in the event cannot spoil the
    // match. What remains must be equal: with a mask of 0, a key pressed with one of those
    // modifiers is refused.
    if ((event.modifierFlags & kKeyEquivalentModifierMask) != (keyMask_ & kKeyEquivalentModifierMask)) return false;
    // A single ASCII letter matches in either case, so "s" also answers to "S"; any other key must
    // match exactly.
    if (event.charactersIgnoringModifiers != keyEquivalent_ &&
        !(keyEquivalent_.size() == 1 && base::isAsciiAlpha(keyEquivalent_[0]) &&
          base::asciiEqualsIgnoringCase(event.charactersIgnoringModifiers, keyEquivalent_)))
        return false;
    performClick();
    return true;
}

void Button::setCell(std::shared_ptr<ButtonCell> cell) {
    cell_ = std::move(cell);
    if (cell_) cell_->setTitle(title());
    setNeedsDisplay();
}

void Button::setStringValue(std::string value) {
    Control::setStringValue(std::move(value));
    // setTitle comes through here as well. The text is read back from title() because value has
    // been moved from.
    if (cell_) cell_->setTitle(title());
}

void Button::drawRect(GraphicsContext& context, const Rect&) {
    if (cell_) {
        // The button's setters for these leave the cell alone, so its copies are brought up to
        // date before each drawing.
        cell_->setEnabled(isEnabled());
        cell_->setHighlighted(highlighted_);
        cell_->setState(state_);
        cell_->drawWithFrame(context, bounds(), this);
        return;
    }
    if (!imageName_.empty()) context.drawImage(imageName_, bounds(), isEnabled() ? 1 : 0.5);
    if (!title().empty()) context.drawText(title(), bounds(), textAttributes());
}

std::string Button::describe() const {
    std::string kind = type_ == ButtonType::Switch ? "Checkbox" : type_ == ButtonType::Radio ? "Radio" : "Button";
    std::string out = kind + " \"" + title() + "\"";
    if (type_ != ButtonType::MomentaryPushIn)
        out += state_ == ControlState::On ? " [x]" : state_ == ControlState::Mixed ? " [-]" : " [ ]";
    if (!isEnabled()) out += " (disabled)";
    return out;
}

}  // namespace ui
