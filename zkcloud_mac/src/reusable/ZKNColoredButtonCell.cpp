/*
 * Draws a button from a colour name: nine image names are derived from it, three are picked for
 * the current state, and the title goes on top. The name is read and written under a lock, while
 * drawing works on a copy.
 */
#include "reusable/ZKNColoredButtonCell.h"

#include "base/Format.h"
#include "ui/TextMeasurer.h"

std::optional<std::string> ZKNColoredButtonCell::buttonColor() const {
    std::lock_guard guard(lock_);
    return buttonColor_;
}

void ZKNColoredButtonCell::setButtonColor(std::optional<std::string> color) {
    std::lock_guard guard(lock_);
    buttonColor_ = std::move(color);
}

std::array<std::string, 9> ZKNColoredButtonCell::chooseButtonColor(const std::string& color) {
    static constexpr const char* kFormats[] = {
        "%@-left-normal",  "%@-middle-normal",  "%@-right-normal",  "%@-left-pressed",  "%@-middle-pressed",
        "%@-right-pressed", "%@-left-disabled", "%@-middle-disabled", "%@-right-disabled"};
    std::array<std::string, 9> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = base::format(kFormats[i], color);
    return names;
}

void ZKNColoredButtonCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View*) {
    std::optional<std::string> color = buttonColor();
    // The default is stored back, so buttonColor() answers "metal-button" after the first drawing.
    if (!color || color->empty()) {
        color = "metal-button";
        setButtonColor(color);
    }
    auto images = chooseButtonColor(*color);
    // Index of the left image of a look, with middle and right following it; disabled wins over
    // highlighted. A pressed button uses names 3, 4 and 5.
    std::size_t look = !isEnabled() ? 6 : isHighlighted() ? 3 : 0;
    context.drawThreePartImage(frame, images[look], images[look + 1], images[look + 2], false, 1, true);

    ui::AttributedString text =
        usesAttributedText_ ? attributedTitle() : ui::AttributedString(title(), titleTextAttributes_.value_or(ui::TextAttributes{}));
    if (text.empty()) return;
    ui::Rect size = ui::TextMeasurer::boundingRect(text, {});
    // Centred horizontally only: a title 40 wide in a frame 100 wide at x 10 starts at x 40.
    context.drawText(text, {frame.x + (frame.width - size.width) / 2, frame.y, size.width, size.height});
}
