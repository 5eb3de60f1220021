#pragma once

#include <memory>
#include <string>

#include "ui/Cell.h"

// A text field cell with a rounded grey border that turns red while the value fails validation, an inset
// interior and an italic light placeholder.
class ZKNTextFieldCell : public ui::TextFieldCell {
public:
    bool valError() const { return valError_; }
    // Shows at the next draw.
    void setValError(bool error) { valError_ = error; }
    void setPlaceholderString(std::string text) override;

    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;
    void drawInteriorWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;
    ui::Rect titleRectForBounds(const ui::Rect& bounds) const override;
    void editWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor) override;
    void selectWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor,
                         std::int64_t start, std::int64_t length) override;

private:
    bool valError_ = false;
};
