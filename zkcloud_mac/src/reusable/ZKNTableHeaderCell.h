#pragma once

#include <optional>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Cell.h"

// The client's flat column header: a light blue fill, the title in Helvetica Neue 12 inset by a
// horizontal margin, and an optional separator strip at the right edge. Main thread only.
class ZKNTableHeaderCell : public ui::TextFieldCell {
public:
    ZKNTableHeaderCell() = default;

    float textMarginH() const { return textMarginH_; }
    void setTextMarginH(float margin) { textMarginH_ = margin; }
    bool drawsSeparator() const { return drawsSeparator_; }
    void setDrawsSeparator(bool draws) { drawsSeparator_ = draws; }

    const std::string& title() const { return stringValue(); }
    // The title, also as the attributed string value in the header's font and colour.
    void setTitle(std::string title);
    const std::optional<ui::AttributedString>& attributedStringValue() const { return attributedStringValue_; }
    void setAttributedStringValue(std::optional<ui::AttributedString> value) { attributedStringValue_ = std::move(value); }

    // The attributes of the first character (the defaults when there is none) with word wrapping and the
    // cell's alignment.
    ui::TextAttributes prepareToDraw() const;
    ui::Rect imageFrameForCellFrame(const ui::Rect& frame) const;
    ui::Rect textFrameForCellFrame(const ui::Rect& frame) const;

    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;
    // Highlighted: a dark grey fill under the title; otherwise the normal behaviour (nothing drawn).
    void highlight(ui::GraphicsContext& context, bool flag, const ui::Rect& frame, ui::View* controlView);

private:
    void drawTitle(ui::GraphicsContext& context, const ui::Rect& frame);

    float textMarginH_ = 10.0F;
    bool drawsSeparator_ = false;
    std::optional<ui::AttributedString> attributedStringValue_;
};
