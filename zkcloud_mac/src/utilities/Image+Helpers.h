#pragma once

#include <optional>

#include "ui/graphics/Image.h"

// The image run through a Gaussian blur of the radius, in a new RGBA bitmap of the image's size; none for
// no image (or one without pixels).
std::optional<ui::Image> blurredImage(const std::optional<ui::Image>& image, double radius);
