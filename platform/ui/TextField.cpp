/*
 * Keeps a field's text, selection and editing state in step, whether the change comes from code or
 * from typing. Keystrokes arrive in keyDown and go through insertText or deleteBackward to
 * replace, which consults the formatter, stores the text and tells the delegate. The setters
 * bypass that path, so they neither ask the formatter about partial text nor notify the delegate.
 * The first replace with a usable range opens an editing session, and endEditing closes it.
 * Selections count UTF-16 units, while the strings are cut at byte offsets.
 */
#include "ui/TextField.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TextField> TextField::make(std::string text, Rect frame) {
    auto field = std::make_shared<TextField>(frame);
    field->setStringValue(std::move(text));
    return field;
}

std::shared_ptr<TextField> TextField::label(std::string text, Rect frame) {
    auto field = make(std::move(text), frame);
    field->editable_ = false;
    field->selectable_ = false;
    field->bordered_ = false;
    return field;
}

void TextField::setStringValue(std::string value) {
    Control::setStringValue(std::move(value));
    attributed_.reset();
    std::size_t end = base::utf16Length(stringValue());
    selection_ = {end, 0};
    setNeedsDisplay();
}

// Calls the base setter because this class's own would clear attributed_; the plain string is
// taken before text is moved from.
void TextField::setAttributedStringValue(AttributedString text) {
    Control::setStringValue(text.string());
    attributed_ = std::move(text);
    selection_ = {base::utf16Length(stringValue()), 0};
    setNeedsDisplay();
}

void TextField::setSelectedRange(base::TextRange range) {
    std::size_t length = base::utf16Length(stringValue());
    range.location = std::min(range.location, length);
    // Clamping the location first keeps this subtraction from wrapping: with length 5, {3, 10}
    // becomes {3, 2} and {9, 1} becomes {5, 0}.
    range.length = std::min(range.length, length - range.location);
    selection_ = range;
}

std::optional<base::Value> TextField::objectValue(std::string* errorDescription) const {
    if (!formatter_) return base::Value(stringValue());
    return formatter_->objectValueForString(stringValue(), errorDescription);
}

void TextField::setObjectValue(const base::Value& value) {
    setStringValue(formatter_ ? formatter_->stringForObjectValue(value) : value.stringValue());
}

bool TextField::replace(base::TextRange range, const std::string& text) {
    const std::string original = stringValue();
    auto start = base::utf16IndexToOffset(original, range.location);
    auto end = base::utf16IndexToOffset(original, range.location + range.length);
    // A range end without a byte offset stops here, before an editing session begins.
    if (!start || !end) return false;
    std::string proposed = original.substr(0, *start) + text + original.substr(*end);
    base::TextRange caret{range.location + base::utf16Length(text), 0};
    if (!editing_) {
        editing_ = true;
        if (auto d = delegate()) d->controlTextDidBeginEditing(*this);
    }
    bool accepted = true;
    if (formatter_) {
        std::string partial = proposed;
        base::TextRange selection = caret;
        std::string error;
        accepted = formatter_->isPartialStringValid(partial, selection, original, selection_, &error);
        if (!accepted) {
            // The formatter may rewrite partial and selection in place; if both are untouched,
            // nothing changes. Otherwise its replacement is applied, yet the result is still
            // false.
            if (partial == proposed && selection == caret) return false;  // refused as it stands
            proposed = std::move(partial);  // refused, with a replacement
            caret = selection;
        }
    }
    // Unchanged text only moves the caret, without a change notice.
    if (proposed == original) {
        setSelectedRange(caret);
        return accepted;
    }
    Control::setStringValue(proposed);
    attributed_.reset();
    // Must follow the store, since clamping uses the current text's length.
    setSelectedRange(caret);
    setNeedsDisplay();
    if (auto d = delegate()) d->controlTextDidChange(*this);
    return accepted;
}

bool TextField::insertText(const std::string& text) {
    if (!editable_ || !isEnabled()) return false;
    auto bounds = base::composedCharacterBoundaries(text);
    bool all = true;
    // The first piece replaces the selection and later ones go in at the caret left behind.
    // Because replace stands before && all, a refused piece doesn't stop the rest.
    for (std::size_t i = 1; i < bounds.size(); ++i)
        all = replace(selection_, text.substr(bounds[i - 1], bounds[i] - bounds[i - 1])) && all;
    return all;
}

bool TextField::deleteBackward() {
    if (!editable_ || !isEnabled()) return false;
    base::TextRange range = selection_;
    if (range.length == 0) {
        if (range.location == 0) return false;
        // One unit back lies inside the preceding character, so a base letter and its combining
        // accent go together.
        range = base::rangeOfComposedCharacterSequence(stringValue(), range.location - 1);
    }
    return replace(range, {});
}

void TextField::endEditing() {
    if (!editing_) return;
    // Cleared before the callbacks, so a nested endEditing returns at once; self keeps the field
    // alive through them.
    editing_ = false;
    auto self = shared_from_this();
    if (auto d = delegate()) d->controlTextDidEndEditing(*this);
    (void)sendAction();  // a field without an action just ends
}

void TextField::keyDown(const Event& event) {
    if (!editable_) {
        Control::keyDown(event);
        return;
    }
    if (event.characters == "\x7f" || event.characters == "\b") (void)deleteBackward();
    else if (event.characters == "\r" || event.characters == "\t") endEditing();
    else if (!event.characters.empty() && !(event.modifierFlags & (kEventModifierFlagCommand | kEventModifierFlagControl)))
        (void)insertText(event.characters);
    else Control::keyDown(event);
}

void TextField::drawRect(GraphicsContext& context, const Rect&) {
    if (bordered_) context.strokeRect(bounds(), Color::rgb(180, 180, 180));
    if (attributed_) context.drawText(*attributed_, bounds());
    else if (!stringValue().empty()) context.drawText(stringValue(), bounds(), textAttributes());
    else if (!placeholder_.empty()) context.drawText(placeholder_, bounds(), {textAttributes().font, Color::rgb(128, 128, 128)});
}

std::string TextField::describe() const {
    std::string out = (editable_ ? "TextField \"" : "Label \"") + stringValue() + "\"";
    if (stringValue().empty() && !placeholder_.empty()) out += " placeholder \"" + placeholder_ + "\"";
    if (!isEnabled()) out += " (disabled)";
    return out;
}

}  // namespace ui
