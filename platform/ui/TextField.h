#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Strings.h"
#include "ui/Control.h"
#include "ui/Formatter.h"

namespace ui {

class TextField;

// A text field's delegate; every operation is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void controlTextDidBeginEditing(TextField&) {}
    virtual void controlTextDidChange(TextField&) {}
    virtual void controlTextDidEndEditing(TextField&) {}
};

// A label or an editable text field with an optional formatter that checks each keystroke.
class TextField : public Control {
public:
    static std::shared_ptr<TextField> make(std::string text = {}, Rect frame = {});
    static std::shared_ptr<TextField> label(std::string text, Rect frame = {});
    using Control::Control;

    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; }
    const std::string& placeholderString() const { return placeholder_; }
    void setPlaceholderString(std::string text) { placeholder_ = std::move(text); }
    const std::optional<AttributedString>& attributedStringValue() const { return attributed_; }
    virtual void setAttributedStringValue(AttributedString text);
    void setStringValue(std::string value) override;
    // The selection (caret when empty) in UTF-16 units.
    base::TextRange selectedRange() const { return selection_; }
    void setSelectedRange(base::TextRange range);

    void setFormatter(std::shared_ptr<Formatter> formatter) { formatter_ = std::move(formatter); }
    const std::shared_ptr<Formatter>& formatter() const { return formatter_; }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    // The value through the formatter (the text itself without one); none when the formatter refuses it.
    std::optional<base::Value> objectValue(std::string* errorDescription = nullptr) const;
    void setObjectValue(const base::Value& value);

    // Typing: replaces the selection with text, one composed character at a time as keystrokes come,
    // each checked by the formatter. Answers whether every keystroke was taken as typed.
    bool insertText(const std::string& text);
    // Backspace: deletes the selection or the character before the caret.
    bool deleteBackward();
    // Ends editing (the delegate's end, then the action).
    void endEditing();

    bool acceptsFirstResponder() const override { return editable_ || selectable_; }
    void keyDown(const Event& event) override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    std::string describe() const override;

private:
    bool replace(base::TextRange range, const std::string& text);

    bool editable_ = true;
    bool selectable_ = true;
    bool bordered_ = true;
    bool editing_ = false;
    std::string placeholder_;
    std::optional<AttributedString> attributed_;
    base::TextRange selection_;
    std::shared_ptr<Formatter> formatter_;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
