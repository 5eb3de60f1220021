#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/View.h"
#include "ui/graphics/Image.h"

// A label built of subviews: its text fields carry the text, the last subview the text colour, and an
// image can be shown stretched from its centre point as the view's layer.
class ZKNLabelView : public ui::View {
public:
    using ui::View::View;

    // The first text field's string; none without a text field.
    std::optional<std::string> stringValue() const;
    // Sets the string of every text field.
    void setStringValue(const std::string& value);
    // Of the last subview, when it has a text colour.
    std::optional<ui::Color> textColor() const;
    void setTextColor(const ui::Color& color);

    // The image layer's contents.
    std::optional<ui::Image> image() const;
    // A new layer showing the image (only its centre point stretches) becomes the view's layer.
    void setImage(const std::optional<ui::Image>& image);
    std::shared_ptr<ui::Layer> imageLayer() const;
    // The first image view among the subviews.
    std::shared_ptr<ui::ImageView> imageView() const;

private:
    mutable base::Mutex lock_;  // imageLayer_ (atomic)
    std::shared_ptr<ui::Layer> imageLayer_;
};
