/*
 * Crops, scales, fills and encodes images. Target sizes pass through one rounding step that
 * refuses sides too small or too large for a raster, and cropping and scaling then draw into a new
 * canvas, leaving the source image as it was. Failures come back as an absent or empty image, or
 * as an error where encoded data was asked for.
 */
#include "framework_extensions/Image+Utilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whole pixels of a side in points; absent below one pixel or beyond the raster's range.
std::optional<int> pixels(double points) {
    // The negated comparison also refuses NaN, which fails every comparison. 0.5 is the smallest
    // side that rounds to a whole pixel, and the upper bound is tested before the cast so that the
    // cast cannot overflow.
    if (!(points >= 0.5) || points >= static_cast<double>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(std::lround(points));
}

std::optional<ui::Image> canvas(ui::Size size) {
    auto width = pixels(size.width), height = pixels(size.height);
    if (!width || !height) return std::nullopt;
    return ui::Image(*width, *height);
}

}  // namespace

std::optional<ui::Image> cropImage(const ui::Image& image, ui::Size size) {
    if (image.empty() || !(size.width > 0) || !(size.height > 0)) return std::nullopt;
    const double w = image.width(), h = image.height();
    // For a 200×400 image and a 100×50 target the strip is 200 / 100 × 50 = 100 high.
    const double strip = w / size.width * size.height;
    auto top = canvas({w, strip});
    auto result = canvas(size);
    if (!top || !result) return std::nullopt;
    // The strip begins at h − strip, 300 in that example, so the source's y is counted from the
    // bottom. The start is negative when the strip is taller than the image.
    top->draw(image, {0, h - strip, w, strip}, {0, 0, w, strip}, ui::Image::CompositeOperation::SourceOver);
    result->draw(*top, {0, 0, w, strip}, {0, 0, size.width, size.height}, ui::Image::CompositeOperation::Copy);
    return result;
}

std::optional<ui::Image> scaleImage(const ui::Image& image, ui::Size size) {
    if (image.empty()) return std::nullopt;
    const ui::Rect whole{0, 0, double(image.width()), double(image.height())};
    const ui::Rect fitted = scaleRect(whole, size);
    auto result = canvas({fitted.width, fitted.height});
    if (!result) return std::nullopt;
    result->draw(image, whole, {0, 0, fitted.width, fitted.height}, ui::Image::CompositeOperation::Copy);
    return result;
}

std::optional<ui::Image> scaleImageByPercentage(const ui::Image& image, double factor) {
    // The factor multiplies the sides directly: 0.5 halves them, and 50 would enlarge them fifty
    // times.
    return scaleImage(image, {image.width() * factor, image.height() * factor});
}

ui::Rect scaleRect(ui::Rect rect, ui::Size size) {
    // Taking the larger ratio makes both sides fit: 400×200 into 100×100 has ratios 4 and 2, and
    // dividing by 4 gives 100×50. A zero target side makes the ratio infinite and the result zero,
    // which scaleImage then refuses as a canvas.
    const double ratio = std::max(rect.height / size.height, rect.width / size.width);
    return {rect.x, rect.y, rect.width / ratio, rect.height / ratio};
}

ui::Image imageWithColor(ui::Color color, ui::Size size) {
    auto width = pixels(size.width), height = pixels(size.height);
    if (!width || !height) return ui::Image();
    return ui::Image::filled(*width, *height, color);
}

std::expected<base::Data, base::Error> croppedPNGOfSize(ui::Size size, const ui::Image& image) {
    auto cropped = cropImage(image, size);
    if (!cropped)
        return std::unexpected(base::Error(std::string(ui::kImageErrorDomain), ui::Image::kEncodeError,
                                           base::Dictionary{{std::string(base::kLocalizedDescriptionKey),
                                                             "The image cannot be cropped to that size."}}));
    return cropped->pngData();
}

std::expected<base::Data, base::Error> PNGRepresentation(const ui::Image& image) { return image.pngData(); }

std::expected<base::Data, base::Error> JPEGRepresentationWithCompression(const ui::Image& image, double compression) {
    return image.jpegData(compression);
}
