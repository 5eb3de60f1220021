#pragma once

#include <optional>
#include <string>

#include "base/Strings.h"
#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/View.h"

namespace ui {

// Multi-line text: its storage, editable and selectable flags, a background and the selection. Text is
// inserted only while it is editable. Main thread only.
class TextView : public View {
public:
    using View::View;
    static std::shared_ptr<TextView> make(Rect frame = {}) { return std::make_shared<TextView>(frame); }

    const AttributedString& textStorage() const { return text_; }
    std::string string() const { return text_.string(); }
    void setString(const std::string& text, const TextAttributes& attributes = {}) {
        text_ = AttributedString(text, attributes);
        selection_ = {base::utf16Length(text), 0};
        setNeedsDisplay();
    }
    // Replaces the selection with text; answers false (and does nothing) when not editable.
    bool insertText(const AttributedString& text);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    const std::optional<Color>& backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> color) {
        background_ = color;
        setNeedsDisplay();
    }
    // The text input's smart-quote setting (on by default), kept for the backend.
    bool isAutomaticQuoteSubstitutionEnabled() const { return quoteSubstitution_; }
    void setAutomaticQuoteSubstitutionEnabled(bool enabled) { quoteSubstitution_ = enabled; }
    base::TextRange selectedRange() const { return selection_; }
    void setSelectedRange(base::TextRange range) { selection_ = range; }

    bool acceptsFirstResponder() const override { return editable_ || selectable_; }
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    std::string describe() const override { return "TextView \"" + string() + "\""; }

private:
    AttributedString text_;
    bool editable_ = true;
    bool selectable_ = true;
    bool quoteSubstitution_ = true;
    std::optional<Color> background_ = Color::white();
    base::TextRange selection_;
};

}  // namespace ui
