#pragma once

#include <string>

#include "ui/View.h"

namespace ui {

enum class ImageAlignment { Center = 0, Top = 1, TopLeft = 2, TopRight = 3, Left = 4, Bottom = 5, BottomLeft = 6, BottomRight = 7, Right = 8 };

// Shows a named image resource.
class ImageView : public View {
public:
    using View::View;
    static std::shared_ptr<ImageView> make(std::string imageName = {}, Rect frame = {});

    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) {
        imageName_ = std::move(name);
        setNeedsDisplay();
    }
    ImageAlignment imageAlignment() const { return alignment_; }
    void setImageAlignment(ImageAlignment alignment) { alignment_ = alignment; }

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    std::string describe() const override;

private:
    std::string imageName_;
    ImageAlignment alignment_ = ImageAlignment::Center;
};

}  // namespace ui
