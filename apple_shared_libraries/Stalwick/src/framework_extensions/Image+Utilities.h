#pragma once

#include <expected>
#include <optional>

#include "base/Data.h"
#include "base/Error.h"
#include "ui/Rect.h"
#include "ui/Rect.h"
#include "ui/Color.h"
#include "ui/graphics/Image.h"

// Image operations: cropping to an aspect ratio, scaling, filling, PNG and JPEG data. Sizes are in points,
// rounded to whole pixels; an empty image or a size below one pixel gives nothing.

// The top strip of the image whose aspect ratio is the target's (its full width), scaled to `size`. A strip
// taller than the image reaches below it; that part is transparent.
[[nodiscard]] std::optional<ui::Image> cropImage(const ui::Image& image, ui::Size size);
// The image scaled to fit inside `size`, its aspect ratio kept (larger than the image when `size` is).
[[nodiscard]] std::optional<ui::Image> scaleImage(const ui::Image& image, ui::Size size);
// scaleImage to the image's size times `factor`.
[[nodiscard]] std::optional<ui::Image> scaleImageByPercentage(const ui::Image& image, double factor);
// The rectangle with its origin kept and its sides divided by the larger of the height and width ratios.
ui::Rect scaleRect(ui::Rect rect, ui::Size size);
// An image of `size` filled with `color` (empty below one pixel).
ui::Image imageWithColor(ui::Color color, ui::Size size);

[[nodiscard]] std::expected<base::Data, base::Error> croppedPNGOfSize(ui::Size size, const ui::Image& image);
[[nodiscard]] std::expected<base::Data, base::Error> PNGRepresentation(const ui::Image& image);
// `compression` from 0 (smallest) to 1 (best).
[[nodiscard]] std::expected<base::Data, base::Error> JPEGRepresentationWithCompression(const ui::Image& image,
                                                                                       double compression);
