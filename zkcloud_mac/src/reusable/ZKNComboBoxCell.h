#pragma once

#include "ui/Cell.h"

// A combo box cell framed in grey.
class ZKNComboBoxCell : public ui::ComboBoxCell {
public:
    // The normal drawing, then a 1-point frame in white 0.5 around frame.
    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;
};
