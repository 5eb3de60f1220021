#include "ui/ImageView.h"

namespace ui {

std::shared_ptr<ImageView> ImageView::make(std::string imageName, Rect frame) {
    auto view = std::make_shared<ImageView>(frame);
    view->imageName_ = std::move(imageName);
    return view;
}

void ImageView::drawRect(GraphicsContext& context, const Rect&) {
    if (!imageName_.empty()) context.drawImage(imageName_, bounds(), alphaValue());
}

std::string ImageView::describe() const { return "Image \"" + imageName_ + "\" " + formatRect(frame()); }

}  // namespace ui
