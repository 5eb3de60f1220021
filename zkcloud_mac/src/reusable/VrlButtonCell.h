#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/Cell.h"
#include "ui/Font.h"

inline constexpr std::string_view kVrlStandardImagePrefix = "VrlStdLiteBgBtn";
inline constexpr std::string_view kVrlLightBackgroundImagePrefix = "VrlLightBgBtn";

// The design-system button cell: three-part images named prefix + state ("Default", "Hit", "Disabled") +
// part ("Leftcap", "Middle", "Rightcap") and a centred title, dark grey on the standard prefix, else white.
class VrlButtonCell : public ui::ButtonCell {
public:
    VrlButtonCell() = default;

    const std::string& imagePrefix() const { return imagePrefix_; }
    void setImagePrefix(std::string prefix) { imagePrefix_ = std::move(prefix); }
    // The title font; the cell's font when none is set.
    const std::optional<ui::Font>& titleFont() const { return titleFont_; }
    void setTitleFont(std::optional<ui::Font> font) { titleFont_ = std::move(font); }
    // As the interface file leaves it: the standard prefix and "HelveticaNeue-Light" 14.
    void awakeFromNib();

    // The title as attributed text: centred, in the title font, coloured by the prefix.
    void setTitle(std::string title) override;
    // 4 points above the default: (0, -4, width, height + 4).
    ui::Rect titleRectForBounds(const ui::Rect& bounds) const override;
    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;

private:
    std::string imagePrefix_{kVrlStandardImagePrefix};
    std::optional<ui::Font> titleFont_;
};
