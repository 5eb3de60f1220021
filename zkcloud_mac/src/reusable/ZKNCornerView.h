#pragma once

#include "ui/Color.h"
#include "ui/View.h"

// Paints the area between its top-left corner and a rounded curve, to make a corner look rounded.
class ZKNCornerView : public ui::View {
public:
    using ui::View::View;

    const ui::Color& cornerColor() const { return cornerColor_; }
    void setCornerColor(const ui::Color& color) { cornerColor_ = color; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;

private:
    ui::Color cornerColor_{1, 0, 0, 1};
};
