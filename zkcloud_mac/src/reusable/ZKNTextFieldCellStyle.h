#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Cell.h"
#include "ui/GraphicsContext.h"
#include "ui/Rect.h"

// The look the rounded text field cells share.
namespace ZKNTextFieldCellStyle {

// "HelveticaNeue-LightItalic" 14 in #B8B8B8.
ui::AttributedString placeholder(const std::string& text);
// A rounded 1-point border (corner radii 4) half a point inside frame: #D52B1E with a validation error,
// else #C7C7C7.
void drawBorder(ui::GraphicsContext& context, const ui::Rect& frame, bool valError);
// Bounds inset by 6 on every side.
ui::Rect interiorRect(const ui::Rect& frame);
// Bounds inset by 6 on every side and moved by (1, 1).
ui::Rect titleRect(const ui::Rect& bounds);

}  // namespace ZKNTextFieldCellStyle

// A text field cell (plain or secure) with a rounded grey border that turns red while the value fails
// validation, an inset interior and an italic light placeholder.
template <class Base>
class ZKNStyledTextFieldCell : public Base {
public:
    bool valError() const { return valError_; }
    // Shows at the next draw.
    void setValError(bool error) { valError_ = error; }
    void setPlaceholderString(std::string text) override {
        this->setPlaceholderAttributedString(ZKNTextFieldCellStyle::placeholder(text));
    }

    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override {
        ZKNTextFieldCellStyle::drawBorder(context, frame, valError_);
        drawInteriorWithFrame(context, frame, controlView);
    }
    void drawInteriorWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override {
        Base::drawInteriorWithFrame(context, ZKNTextFieldCellStyle::interiorRect(frame), controlView);
    }
    ui::Rect titleRectForBounds(const ui::Rect& bounds) const override {
        return ZKNTextFieldCellStyle::titleRect(bounds);
    }
    void editWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor) override {
        Base::editWithFrame(titleRectForBounds(frame), controlView, editor);
    }
    void selectWithFrame(const ui::Rect& frame, ui::View* controlView, const std::shared_ptr<ui::TextView>& editor,
                         std::int64_t start, std::int64_t length) override {
        Base::selectWithFrame(titleRectForBounds(frame), controlView, editor, start, length);
    }

private:
    bool valError_ = false;
};
