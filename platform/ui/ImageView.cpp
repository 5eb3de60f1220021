/*
 * Draws the set image if there is one, else the named resource, else nothing, and describe()
 * follows the same order.
 */
#include "ui/ImageView.h"

namespace ui {

std::shared_ptr<ImageView> ImageView::make(std::string imageName, Rect frame) {
    auto view = std::make_shared<ImageView>(frame);
    view->imageName_ = std::move(imageName);
    return view;
}

void ImageView::drawRect(GraphicsContext& context, const Rect&) {
    if (image_) {
        // Both branches draw into the whole bounds, whatever part was reported dirty.
        context.drawImage(*image_, bounds(), alphaValue());
    } else if (!imageName_.empty()) {
        context.drawImage(imageName_, bounds(), alphaValue());
    }
}

std::string ImageView::describe() const {
    if (image_)
        return "Image " + std::to_string(image_->width()) + "x" + std::to_string(image_->height()) + " " +
               formatRect(frame());
    // With neither image nor name this prints empty quotes.
    return "Image \"" + imageName_ + "\" " + formatRect(frame());
}

}  // namespace ui
