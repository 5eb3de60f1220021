#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "ui/Rect.h"
#include "ui/Rect.h"
#include "ui/Color.h"

namespace ui {

inline constexpr std::string_view kImageErrorDomain = "ImageErrorDomain";

// One pixel: 8-bit red, green, blue and alpha, alpha not premultiplied.
struct RGBA {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const RGBA&) const = default;
};

// An RGBA raster, one point per pixel. Pixels are addressed by column and row with row 0 at the top;
// drawing rectangles use the toolkit's coordinates, origin at the bottom-left corner and y pointing up.
// An image without pixels is empty, which the image operations treat as invalid.
class Image {
public:
    enum class CompositeOperation {
        Copy,        // the drawn pixels replace the destination's
        SourceOver,  // the drawn pixels are laid over the destination's
    };
    // Decode and encode errors.
    static constexpr std::int64_t kDecodeError = 1;
    static constexpr std::int64_t kEncodeError = 2;

    Image() = default;
    // Transparent pixels; an empty image when either side is not positive.
    Image(int width, int height);
    static Image filled(int width, int height, Color color);

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {double(width_), double(height_)}; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    RGBA pixel(int column, int row) const;
    void setPixel(int column, int row, RGBA value);
    // Rows top to bottom, four bytes a pixel.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Draws `sourceRect` of `source` scaled into `destinationRect` of this image with high-quality
    // interpolation (area averaging when shrinking, linear when enlarging). Parts of `sourceRect` outside
    // the source count as transparent; `destinationRect` is rounded to whole pixels and clipped.
    void draw(const Image& source, const Rect& sourceRect, const Rect& destinationRect, CompositeOperation operation);

    // How filters read beyond the image's edge.
    enum class Edges {
        Transparent,  // as transparent pixels: the content fades toward the border
        Clamp,        // as the nearest edge pixel
    };
    // A Gaussian blur with standard deviation `radius` (taps out to three of them), worked on premultiplied
    // colour so that transparent pixels add no colour; the same size. A radius that is not positive copies.
    Image gaussianBlurred(double radius, Edges edges = Edges::Transparent) const;
    // Colour multiplied by 2 to the power `ev` (negative darkens), alpha kept; channels stop at full.
    Image exposureAdjusted(double ev) const;

    // PNG or JPEG data, told apart by their signatures.
    [[nodiscard]] static std::expected<Image, base::Error> fromData(const base::Data& data);
    [[nodiscard]] static std::expected<Image, base::Error> fromPNG(const base::Data& data);
    [[nodiscard]] static std::expected<Image, base::Error> fromJPEG(const base::Data& data);
    // An image resource of the main bundle: "<name>.png", or the file of that name when it has an
    // extension. Absent when the name leaves the resources, or the file is missing or does not decode; the
    // first miss of each name is logged. A name ending in "Template" is a template image.
    [[nodiscard]] static std::optional<Image> named(std::string_view name);
    // A template image is a shape: only its alpha counts, painted in the colour of the text around it.
    bool isTemplate() const { return template_; }
    void setTemplate(bool isTemplate) { template_ = isTemplate; }
    [[nodiscard]] std::expected<base::Data, base::Error> pngData() const;
    // `quality` from 0 (smallest) to 1 (best). JPEG holds no alpha: the image is laid over white first.
    [[nodiscard]] std::expected<base::Data, base::Error> jpegData(double quality) const;

    bool operator==(const Image&) const = default;

private:
    Image(int width, int height, std::vector<std::uint8_t> bytes)
        : width_(width), height_(height), bytes_(std::move(bytes)) {}

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
    bool template_ = false;
};

}  // namespace ui
