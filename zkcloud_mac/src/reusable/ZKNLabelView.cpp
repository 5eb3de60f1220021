/*
 * Presents a group of subviews as one label by looking them up by type or position at each call,
 * so nothing about them is cached. The image is the exception: it lives in a layer of its own,
 * which setImage replaces whole and which imageLayer_ keeps under the lock.
 */
#include "reusable/ZKNLabelView.h"

#include "ui/Control.h"
#include "ui/TextField.h"

std::optional<std::string> ZKNLabelView::stringValue() const {
    for (const auto& view : subviews())
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) return field->stringValue();
    return std::nullopt;
}

void ZKNLabelView::setStringValue(const std::string& value) {
    for (const auto& view : subviews())
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) field->setStringValue(value);
}

std::optional<ui::Color> ZKNLabelView::textColor() const {
    // back() on an empty list is undefined, so a label without subviews has to leave here.
    if (subviews().empty()) return std::nullopt;
    auto control = std::dynamic_pointer_cast<ui::Control>(subviews().back());
    if (!control) return std::nullopt;
    return control->textAttributes().foreground;
}

void ZKNLabelView::setTextColor(const ui::Color& color) {
    if (subviews().empty()) return;
    if (auto control = std::dynamic_pointer_cast<ui::Control>(subviews().back())) control->setTextColor(color);
}

std::shared_ptr<ui::Layer> ZKNLabelView::imageLayer() const {
    std::lock_guard guard(lock_);
    return imageLayer_;
}

std::optional<ui::Image> ZKNLabelView::image() const {
    // The lock is held only while the pointer is copied; the copy keeps the layer alive for the
    // reads below, even if setImage replaces it meanwhile.
    auto layer = imageLayer();
    if (!layer || !layer->contents()) return std::nullopt;
    return *layer->contents();
}

void ZKNLabelView::setImage(const std::optional<ui::Image>& image) {
    // An equal image keeps the current layer, and clearing a label that shows no image installs
    // none.
    if (image == this->image()) return;
    auto layer = ui::Layer::make();
    if (image) layer->setContents(std::make_shared<const ui::Image>(*image));
    layer->setContentsCenter({0.5, 0.5, 0.00001, 0.00001});
    {
        // The lock covers just the member, so it is already released when the view is given its
        // layer.
        std::lock_guard guard(lock_);
        imageLayer_ = layer;
    }
    setLayer(layer);
    setWantsLayer(true);
}

std::shared_ptr<ui::ImageView> ZKNLabelView::imageView() const {
    for (const auto& view : subviews())
        if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(view)) return imageView;
    return nullptr;
}
