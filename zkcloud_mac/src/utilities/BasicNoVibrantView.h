#pragma once

#include "ui/View.h"

// A plain view that refuses vibrancy and paints its dirty area in the text background colour.
class BasicNoVibrantView : public ui::View {
public:
    using ui::View::View;
    // The text background colour of the desktop's light appearance.
    static constexpr ui::Color kTextBackgroundColor{1, 1, 1, 1};

    bool allowsVibrancy() const { return false; }
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
};
