/*
 * Draws a flat table header cell: background, title, then an optional separator line at the right
 * edge. setTitle() stores the title both as plain text and as a styled string; drawing takes the
 * text from the first and the font and colour from the second.
 */
#include "reusable/ZKNTableHeaderCell.h"

#include "base/SequenceChecker.h"
#include "ui/GraphicsContext.h"

void ZKNTableHeaderCell::setTitle(std::string title) {
    ZK_DCHECK_MAIN_THREAD();
    setStringValue(title);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::named("Helvetica Neue", 12);
    attributes.foreground = ui::Color::rgb(110, 139, 168);
    attributedStringValue_ = ui::AttributedString(std::move(title), attributes);
}

ui::TextAttributes ZKNTableHeaderCell::prepareToDraw() const {
    ZK_DCHECK_MAIN_THREAD();
    ui::TextAttributes attributes;
    // Only the first run's attributes are used, for the whole title; without a styled title the
    // defaults remain. Line breaking and alignment are set afterwards and so override the run's
    // own.
    if (attributedStringValue_ && !attributedStringValue_->empty()) attributes = attributedStringValue_->runs().front().attributes;
    attributes.lineBreakMode = ui::LineBreakMode::WordWrapping;
    attributes.alignment = alignment();
    return attributes;
}

ui::Rect ZKNTableHeaderCell::imageFrameForCellFrame(const ui::Rect& frame) const {
    ZK_DCHECK_MAIN_THREAD();
    ui::Rect r = frame;
    if (!drawsSeparator_) r.width -= 1;
    return r;
}

ui::Rect ZKNTableHeaderCell::textFrameForCellFrame(const ui::Rect& frame) const {
    ZK_DCHECK_MAIN_THREAD();
    ui::Rect r = frame;
    if (alignment() == ui::TextAlignment::Left) r.x += textMarginH_;
    else if (alignment() == ui::TextAlignment::Right) r.x -= textMarginH_;
    // Moves the text down by a fifth of the height: in a header 25 points high it starts 5 points
    // lower.
    r.y += frame.height / 5;
    r.width -= 1;
    return r;
}

void ZKNTableHeaderCell::drawTitle(ui::GraphicsContext& context, const ui::Rect& frame) {
    ZK_DCHECK_MAIN_THREAD();
    context.drawText(stringValue(), textFrameForCellFrame(frame), prepareToDraw());
}

void ZKNTableHeaderCell::drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View*) {
    ZK_DCHECK_MAIN_THREAD();
    context.fillRect(imageFrameForCellFrame(frame), ui::Color::rgb(227, 234, 243));
    drawTitle(context, frame);
    // Drawn last, since the background fill covers this column as well. With x 100 and width 80
    // the line is at x 179.
    if (drawsSeparator_) context.fillRect({frame.x + frame.width - 1, frame.y, 1, frame.height}, ui::Color::rgb(208, 218, 233));
}

void ZKNTableHeaderCell::highlight(ui::GraphicsContext& context, bool flag, const ui::Rect& frame, ui::View*) {
    ZK_DCHECK_MAIN_THREAD();
    if (!flag) return;
    // This opaque fill covers the title already drawn, so the title has to be drawn again on top.
    context.fillRect(imageFrameForCellFrame(frame), ui::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
    drawTitle(context, frame);
}
