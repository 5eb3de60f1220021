/*
 * Draws through cairo into an in-memory bitmap and turns the result into an Image. The drawing
 * calls are passed on to a CairoPainter that works on the bitmap's context; image() then reads the
 * pixels back and converts them from cairo's format. If the bitmap can't be set up there is no
 * painter, so drawing does nothing and image() gives a 0 by 0 image. imageOfView runs the whole
 * path for a view: size the bitmap, display into it, read it back.
 */
#include "ui/graphics/ImageRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "ui/View.h"
#include "ui/graphics/CairoPainter.h"

namespace ui {

// Either all fields are set or all keep these defaults, since the constructor fills them in only
// after each cairo step has succeeded. The painter being present therefore means that the surface
// and context are too.
struct ImageRenderer::Impl {
    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::optional<CairoPainter> painter;
};

ImageRenderer::ImageRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure, for instance a side beyond its limit, through the status of a
    // non-null object, so the status is tested rather than the pointer and the object is still
    // destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return;
    }
    impl_->width = width;
    impl_->height = height;
    impl_->surface = surface;
    impl_->cr = cr;
    impl_->painter.emplace(cr, height);
}

ImageRenderer::~ImageRenderer() {
    // The painter was built on the context, so it goes first. Left to the member's own
    // destruction, it would go only after this body had destroyed the context.
    impl_->painter.reset();
    if (impl_->cr) cairo_destroy(impl_->cr);
    if (impl_->surface) cairo_surface_destroy(impl_->surface);
}

void ImageRenderer::fillRect(const Rect& r, const Color& color) {
    if (impl_->painter) impl_->painter->fillRect(r, color);
}

void ImageRenderer::strokeRect(const Rect& r, const Color& color, double lineWidth) {
    if (impl_->painter) impl_->painter->strokeRect(r, color, lineWidth);
}

void ImageRenderer::fillPath(const BezierPath& path, Point offset, const Color& color) {
    if (impl_->painter) impl_->painter->fillPath(path, offset, color);
}

void ImageRenderer::strokePath(const BezierPath& path, Point offset, const Color& color) {
    if (impl_->painter) impl_->painter->strokePath(path, offset, color);
}

void ImageRenderer::drawImage(const std::string& name, const Rect& r, double opacity) {
    if (impl_->painter) impl_->painter->drawImage(name, r, opacity);
}

void ImageRenderer::drawImage(const Image& image, const Rect& r, double opacity) {
    if (impl_->painter) impl_->painter->drawImage(image, r, opacity);
}

void ImageRenderer::drawText(const AttributedString& text, const Rect& r) {
    if (impl_->painter) impl_->painter->drawText(text, r);
}

Image ImageRenderer::image() const {
    Image out(impl_->width, impl_->height);
    if (!impl_->surface) return out;
    // cairo may hold back drawing, so it has to be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    for (int row = 0; row < impl_->height; ++row)
        for (int column = 0; column < impl_->width; ++column) {
            // Premultiplied ARGB in a native-endian 32-bit word.
            std::uint32_t word;
            // Rows are stepped by cairo's stride, which need not be width * 4. Reading a whole
            // word and shifting gives the same channels on either byte order.
            std::memcpy(&word, data + row * stride + column * 4, 4);
            const std::uint8_t a = word >> 24;
            // A fully transparent pixel has no colour to recover and would divide by zero below,
            // so it stays as Image created it.
            if (a == 0) continue;
            auto unpremultiply = [a](std::uint32_t v) {
                // Undoes the multiplication by alpha, rounding to nearest: 64 at alpha 128 gives
                // (64 * 255 + 64) / 128 = 128. The cap keeps a channel larger than its alpha from
                // wrapping in 8 bits.
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
            };
            out.setPixel(column, row, {unpremultiply((word >> 16) & 0xFF), unpremultiply((word >> 8) & 0xFF),
                                       unpremultiply(word & 0xFF), a});
        }
    return out;
}

Image ImageRenderer::imageOfView(View& view) {
    const Rect& bounds = view.bounds();
    // Rounded up so that a partly covered last row or column is kept: 10.2 points become 11
    // pixels.
    ImageRenderer renderer(static_cast<int>(std::ceil(bounds.width)), static_cast<int>(std::ceil(bounds.height)));
    GraphicsContext context(&renderer);
    view.display(context);
    return renderer.image();
}

}  // namespace ui
