#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/View.h"

namespace ui {

enum class BoxType { Primary = 0, Separator = 2, Custom = 4 };
enum class BorderType { None = 0, Line = 1, Bezel = 2, Groove = 3 };

// A box: a separator line, or (custom) a rectangle filled with its fill colour and edged with its border
// colour. Main thread only.
class Box : public View {
public:
    static std::shared_ptr<Box> make(Rect frame = {}, BoxType type = BoxType::Separator);
    using View::View;

    BoxType boxType() const { return boxType_; }
    void setBoxType(BoxType type);
    BorderType borderType() const { return borderType_; }
    void setBorderType(BorderType type);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    std::string describe() const override;

private:
    BoxType boxType_ = BoxType::Primary;
    BorderType borderType_ = BorderType::Line;
    Color borderColor_ = Color::gridColor();
    std::optional<Color> fillColor_;
    double borderWidth_ = 1;
};

}  // namespace ui
