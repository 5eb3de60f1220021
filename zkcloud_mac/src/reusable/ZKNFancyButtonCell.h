#pragma once

#include <optional>

#include "ui/AttributedString.h"
#include "ui/Cell.h"

// A button cell drawn as a three-part image named by its represented object (base name + "-left", "-mid",
// "-right", or "-alt-…" while pressed) with styled normal and alternate titles; a disabled cell shows the
// alternate style. A toggle button looks pressed while on.
class ZKNFancyButtonCell : public ui::ButtonCell {
public:
    void setTextColor(std::optional<ui::Color> color);
    void setAltTextColor(std::optional<ui::Color> color);
    void setTextShadow(std::optional<ui::Shadow> shadow);
    void setAltTextShadow(std::optional<ui::Shadow> shadow);
    void setTextFont(std::optional<ui::Font> font);
    void setAltTextFont(std::optional<ui::Font> font);
    // Rebuilds both titles, the alternate first.
    void setTextAlignment(ui::TextAlignment alignment);
    bool isToggleButton() const { return isToggleButton_; }
    void setIsToggleButton(bool toggle) { isToggleButton_ = toggle; }

    // The title (alt: the alternate title, else the title) in the alternate or normal style: font
    // "Lucida Grande Bold" 12 and colour (153, 153, 153) when none is set.
    ui::AttributedString makeAttributedStringAlt(bool alt) const;

    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;
    ui::Rect drawTitle(ui::GraphicsContext& context, const ui::AttributedString& title, const ui::Rect& frame,
                       ui::View* controlView) override;

private:
    void rebuildNormal() { setAttributedTitle(makeAttributedStringAlt(false)); }
    void rebuildAlternate() { setAttributedAlternateTitle(makeAttributedStringAlt(true)); }

    std::optional<ui::Color> textColor_, altTextColor_;
    std::optional<ui::Shadow> textShadow_, altTextShadow_;
    std::optional<ui::Font> textFont_, altTextFont_;
    ui::TextAlignment textAlignment_ = ui::TextAlignment::Left;
    bool isToggleButton_ = false;
};
