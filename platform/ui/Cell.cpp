/*
 * Draws the inside of buttons and text fields, and puts the editor in place for typing into a
 * field. Drawing enters at drawWithFrame and goes on to the subclass's drawInteriorWithFrame,
 * which picks the text and takes its rectangle from titleRectForBounds. Titles and placeholders
 * have a plain form and an optional attributed one. Setting the plain form drops the attributed
 * one, and setting the attributed form rewrites the plain one, so the two agree on the text.
 */
#include "ui/Cell.h"

#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "ui/TextMeasurer.h"
#include "ui/TextView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

void Cell::drawWithFrame(GraphicsContext& context, const Rect& frame, View* controlView) {
    ZK_DCHECK_MAIN_THREAD();
    drawInteriorWithFrame(context, frame, controlView);
}

void ButtonCell::setTitle(std::string title) {
    title_ = std::move(title);
    // Without this, attributedTitle() would go on returning the old text.
    attributedTitle_.reset();
}

// When none was set, the title is built afresh on each call, so a later change of font or
// alignment shows. A title set as attributed keeps its own attributes.
AttributedString ButtonCell::attributedTitle() const {
    return attributedTitle_ ? *attributedTitle_ : AttributedString(title_, attributes_);
}

void ButtonCell::setAttributedTitle(AttributedString title) {
    // Must come before the move below, which takes the runs away.
    title_ = title.string();
    attributedTitle_ = std::move(title);
}

void ButtonCell::setAlternateTitle(std::string title) {
    alternateTitle_ = std::move(title);
    attributedAlternateTitle_.reset();
}

AttributedString ButtonCell::attributedAlternateTitle() const {
    return attributedAlternateTitle_ ? *attributedAlternateTitle_ : AttributedString(alternateTitle_, attributes_);
}

void ButtonCell::setAttributedAlternateTitle(AttributedString title) {
    alternateTitle_ = title.string();
    attributedAlternateTitle_ = std::move(title);
}

void ButtonCell::drawInteriorWithFrame(GraphicsContext& context, const Rect& frame, View* controlView) {
    // Only On shows the alternate title; Mixed, or On with no alternate, shows the normal one.
    bool alternate = state() == ControlState::On && !alternateTitle_.empty();
    AttributedString title = alternate ? attributedAlternateTitle() : attributedTitle();
    if (!title.empty()) (void)drawTitle(context, title, titleRectForBounds(frame), controlView);  // rect unused
}

Rect ButtonCell::drawTitle(GraphicsContext& context, const AttributedString& title, const Rect& frame, View*) {
    Rect needed = TextMeasurer::boundingRect(title, {frame.width, 0});
    // Half the spare height goes before the text: 12 high in a frame of 20 starts at y + 4. Text
    // taller than the frame gets a negative offset and sticks out equally at both ends.
    Rect rect{frame.x, frame.y + (frame.height - needed.height) / 2, frame.width, needed.height};
    context.drawText(title, rect);
    return rect;
}

void TextFieldCell::setPlaceholderString(std::string text) {
    placeholder_ = std::move(text);
    placeholderAttributed_.reset();
}

void TextFieldCell::setPlaceholderAttributedString(std::optional<AttributedString> text) {
    // Read before the optional is moved from. Passing none empties both forms, and then nothing is
    // drawn for an empty field.
    placeholder_ = text ? text->string() : std::string();
    placeholderAttributed_ = std::move(text);
}

void TextFieldCell::drawInteriorWithFrame(GraphicsContext& context, const Rect& frame, View*) {
    Rect rect = titleRectForBounds(frame);
    // The field's own string comes first, then the attributed placeholder in its own attributes,
    // then the plain one in grey.
    if (!stringValue_.empty()) context.drawText(stringValue_, rect, attributes_);
    else if (placeholderAttributed_) context.drawText(*placeholderAttributed_, rect);
    else if (!placeholder_.empty()) {
        // A copy, so that the grey does not stay in the attributes the string is drawn with.
        TextAttributes grey = attributes_;
        grey.foreground = Color{0.5, 0.5, 0.5, 1};
        context.drawText(placeholder_, rect, grey);
    }
}

void TextFieldCell::editWithFrame(const Rect& frame, View* controlView, const std::shared_ptr<TextView>& editor) {
    placeEditor(frame, controlView, editor);
}

// Shared by editing and selecting. A null editor does nothing, and without a controlView the
// editor gets its frame and string but no parent.
void TextFieldCell::placeEditor(const Rect& frame, View* controlView, const std::shared_ptr<TextView>& editor) {
    if (!editor) return;
    editor->setFrame(frame);
    editor->setString(stringValue_);
    // An editor already in this view is not added again when editing restarts.
    if (controlView && editor->superview().get() != controlView) controlView->addSubview(editor);
    // Comes after addSubview, so the editor is in the view before it is offered the keyboard. In a
    // view without a window this step is left out.
    if (controlView && controlView->window()) (void)controlView->window()->makeFirstResponder(editor);  // may refuse
}

void TextFieldCell::selectWithFrame(const Rect& frame, View* controlView, const std::shared_ptr<TextView>& editor,
                                    std::int64_t start, std::int64_t length) {
    placeEditor(frame, controlView, editor);
    // Comes after placeEditor, which replaces the text the range refers to. start and length must
    // not be negative, as the casts would turn -1 into a huge value.
    if (editor) editor->setSelectedRange({static_cast<std::size_t>(start), static_cast<std::size_t>(length)});
}

void SecureTextFieldCell::drawInteriorWithFrame(GraphicsContext& context, const Rect& frame, View* controlView) {
    // With no string there is nothing to hide, so the base class draws the placeholder.
    if (stringValue().empty()) {
        TextFieldCell::drawInteriorWithFrame(context, frame, controlView);
        return;
    }
    std::string bullets;
    // Counts UTF-16 units, not bytes: "é" as one code point gives one bullet, while an emoji
    // beyond U+FFFF gives two.
    for (std::size_t i = 0, n = base::utf16Length(stringValue()); i < n; ++i) bullets += "\u2022";
    context.drawText(bullets, titleRectForBounds(frame), textAttributes());
}

}  // namespace ui
