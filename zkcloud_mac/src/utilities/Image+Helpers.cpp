#include "utilities/Image+Helpers.h"

std::optional<ui::Image> blurredImage(const std::optional<ui::Image>& image, double radius) {
    if (!image || image->empty()) return std::nullopt;
    return image->gaussianBlurred(radius);
}
