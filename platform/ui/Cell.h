#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "ui/AttributedString.h"
#include "ui/GraphicsContext.h"
#include "ui/MenuItem.h"
#include "ui/Rect.h"

namespace ui {

class TextView;
class View;

// What draws a control and holds its look: title, font, state, enabled and highlighted. A control's
// interface file names the cell class; drawing goes into a GraphicsContext in the view's coordinates.
// Main thread only.
class Cell {
public:
    virtual ~Cell() = default;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    ControlState state() const { return state_; }
    void setState(ControlState state) { state_ = state; }
    const Font& font() const { return attributes_.font; }
    void setFont(const Font& font) { attributes_.font = font; }
    TextAlignment alignment() const { return attributes_.alignment; }
    void setAlignment(TextAlignment alignment) { attributes_.alignment = alignment; }
    const TextAttributes& textAttributes() const { return attributes_; }
    // Any value the owner keeps with the cell.
    const base::Value& representedObject() const { return representedObject_; }
    void setRepresentedObject(base::Value value) { representedObject_ = std::move(value); }

    // The frame, then the interior.
    virtual void drawWithFrame(GraphicsContext& context, const Rect& frame, View* controlView);
    virtual void drawInteriorWithFrame(GraphicsContext&, const Rect&, View*) {}

protected:
    TextAttributes attributes_;

private:
    bool enabled_ = true;
    bool highlighted_ = false;
    ControlState state_ = ControlState::Off;
    base::Value representedObject_;
};

// The cell of a push or toggle button: a title and an alternate title (shown in the on state), each plain or
// attributed; the plain ones follow the attributed ones.
class ButtonCell : public Cell {
public:
    ButtonCell() { attributes_.alignment = TextAlignment::Center; }

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);
    // The attributed title: the plain title in the cell's attributes unless one was set.
    AttributedString attributedTitle() const;
    void setAttributedTitle(AttributedString title);
    const std::string& alternateTitle() const { return alternateTitle_; }
    void setAlternateTitle(std::string title);
    AttributedString attributedAlternateTitle() const;
    void setAttributedAlternateTitle(AttributedString title);
    virtual bool allowsMixedState() const { return allowsMixed_; }
    void setAllowsMixedState(bool allows) { allowsMixed_ = allows; }

    // Where the title goes within the bounds: the bounds.
    virtual Rect titleRectForBounds(const Rect& bounds) const { return bounds; }
    // The title (the alternate title while on, when there is one) in the title rectangle.
    void drawInteriorWithFrame(GraphicsContext& context, const Rect& frame, View* controlView) override;
    // Draws the title centred vertically in frame; answers the rectangle it took.
    virtual Rect drawTitle(GraphicsContext& context, const AttributedString& title, const Rect& frame,
                           View* controlView);

private:
    std::string title_;
    std::optional<AttributedString> attributedTitle_;
    std::string alternateTitle_;
    std::optional<AttributedString> attributedAlternateTitle_;
    bool allowsMixed_ = false;
};

// The cell of a text field: its string or, when empty, the placeholder.
class TextFieldCell : public Cell {
public:
    TextFieldCell() { attributes_.alignment = TextAlignment::Natural; }

    const std::string& stringValue() const { return stringValue_; }
    void setStringValue(std::string value) { stringValue_ = std::move(value); }
    const std::string& placeholderString() const { return placeholder_; }
    virtual void setPlaceholderString(std::string text);
    const std::optional<AttributedString>& placeholderAttributedString() const { return placeholderAttributed_; }
    void setPlaceholderAttributedString(std::optional<AttributedString> text);
    void setTextColor(const Color& color) { attributes_.foreground = color; }

    virtual Rect titleRectForBounds(const Rect& bounds) const { return bounds; }
    // The string (or the placeholder) in the title rectangle of frame.
    void drawInteriorWithFrame(GraphicsContext& context, const Rect& frame, View* controlView) override;
    // Puts the field editor over frame in controlView with the cell's string, ready for typing
    // (selecting a range first for selectWithFrame).
    virtual void editWithFrame(const Rect& frame, View* controlView, const std::shared_ptr<TextView>& editor);
    virtual void selectWithFrame(const Rect& frame, View* controlView, const std::shared_ptr<TextView>& editor,
                                 std::int64_t start, std::int64_t length);

private:
    void placeEditor(const Rect& frame, View* controlView, const std::shared_ptr<TextView>& editor);

    std::string stringValue_;
    std::string placeholder_;
    std::optional<AttributedString> placeholderAttributed_;
};

// Draws its string as bullets.
class SecureTextFieldCell : public TextFieldCell {
public:
    void drawInteriorWithFrame(GraphicsContext& context, const Rect& frame, View* controlView) override;
};

// A text field cell with a list to choose from.
class ComboBoxCell : public TextFieldCell {};

}  // namespace ui
