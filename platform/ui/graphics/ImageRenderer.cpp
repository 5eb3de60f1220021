#include "ui/graphics/ImageRenderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/View.h"

namespace ui {

struct ImageRenderer::Impl {
    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    double flip(double y) const { return height - y; }
    void setColor(const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }
    void trace(const BezierPath& path, Point o) {
        cairo_new_path(cr);
        for (const auto& e : path.elements()) {
            auto at = [&](std::size_t i) { return Point{e.points.at(i).x + o.x, flip(e.points.at(i).y + o.y)}; };
            switch (e.kind) {
                case 'M': cairo_move_to(cr, at(0).x, at(0).y); break;
                case 'L': cairo_line_to(cr, at(0).x, at(0).y); break;
                case 'C': cairo_curve_to(cr, at(0).x, at(0).y, at(1).x, at(1).y, at(2).x, at(2).y); break;  // c1, c2, end
                case 'Z': cairo_close_path(cr); break;
                default: break;
            }
        }
    }
};

ImageRenderer::ImageRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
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
}

ImageRenderer::~ImageRenderer() {
    if (impl_->cr) cairo_destroy(impl_->cr);
    if (impl_->surface) cairo_surface_destroy(impl_->surface);
}

void ImageRenderer::fillRect(const Rect& r, const Color& color) {
    if (!impl_->cr) return;
    impl_->setColor(color);
    cairo_rectangle(impl_->cr, r.x, impl_->flip(r.y + r.height), r.width, r.height);
    cairo_fill(impl_->cr);
}

void ImageRenderer::strokeRect(const Rect& r, const Color& color, double lineWidth) {
    if (!impl_->cr) return;
    impl_->setColor(color);
    cairo_set_line_width(impl_->cr, lineWidth);
    const double inset = lineWidth / 2;  // the frame lies inside the rectangle
    cairo_rectangle(impl_->cr, r.x + inset, impl_->flip(r.y + r.height) + inset, r.width - lineWidth,
                    r.height - lineWidth);
    cairo_stroke(impl_->cr);
}

void ImageRenderer::fillPath(const BezierPath& path, Point offset, const Color& color) {
    if (!impl_->cr) return;
    impl_->trace(path, offset);
    impl_->setColor(color);
    cairo_fill(impl_->cr);
}

void ImageRenderer::strokePath(const BezierPath& path, Point offset, const Color& color) {
    if (!impl_->cr) return;
    impl_->trace(path, offset);
    impl_->setColor(color);
    cairo_set_line_width(impl_->cr, path.lineWidth());
    cairo_stroke(impl_->cr);
}

void ImageRenderer::drawImage(const std::string&, const Rect&, double) {}

void ImageRenderer::drawText(const AttributedString& text, const Rect& r) {
    if (!impl_->cr || text.empty()) return;
    const TextAttributes& first = text.runs().front().attributes;
    PangoLayout* layout = pango_cairo_create_layout(impl_->cr);
    const std::string plain = text.string();
    pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, first.font.name == "System" ? "Sans" : first.font.name.c_str());
    pango_font_description_set_absolute_size(font, first.font.size * PANGO_SCALE);
    if (first.font.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(r.width * PANGO_SCALE));
    impl_->setColor(first.foreground);
    cairo_move_to(impl_->cr, r.x, impl_->flip(r.y + r.height));
    pango_cairo_show_layout(impl_->cr, layout);
    g_object_unref(layout);
}

Image ImageRenderer::image() const {
    Image out(impl_->width, impl_->height);
    if (!impl_->surface) return out;
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    for (int row = 0; row < impl_->height; ++row)
        for (int column = 0; column < impl_->width; ++column) {
            // Premultiplied ARGB in a native-endian 32-bit word.
            std::uint32_t word;
            std::memcpy(&word, data + row * stride + column * 4, 4);
            const std::uint8_t a = word >> 24;
            if (a == 0) continue;
            auto unpremultiply = [a](std::uint32_t v) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
            };
            out.setPixel(column, row, {unpremultiply((word >> 16) & 0xFF), unpremultiply((word >> 8) & 0xFF),
                                       unpremultiply(word & 0xFF), a});
        }
    return out;
}

Image ImageRenderer::imageOfView(View& view) {
    const Rect& bounds = view.bounds();
    ImageRenderer renderer(static_cast<int>(std::ceil(bounds.width)), static_cast<int>(std::ceil(bounds.height)));
    GraphicsContext context(&renderer);
    view.display(context);
    return renderer.image();
}

}  // namespace ui
