#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "ui/View.h"
#include "ui/graphics/Image.h"

namespace ui {

enum class ImageAlignment { Center = 0, Top = 1, TopLeft = 2, TopRight = 3, Left = 4, Bottom = 5, BottomLeft = 6, BottomRight = 7, Right = 8 };

// Shows an image, or else a named image resource. Values can be attached to it (base::Object).
class ImageView : public View, public base::Object {
public:
    using View::View;
    static std::shared_ptr<ImageView> make(std::string imageName = {}, Rect frame = {});

    std::string className() const override { return "ImageView"; }

    // The image shown over the named resource; none shows the resource.
    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> image) {
        image_ = std::move(image);
        setNeedsDisplay();
    }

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
    std::optional<Image> image_;
    ImageAlignment alignment_ = ImageAlignment::Center;
};

}  // namespace ui
