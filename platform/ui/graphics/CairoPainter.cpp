/*
 * Translates the toolkit's drawing calls into cairo calls. Toolkit y values pass through flip(),
 * because cairo counts y downward from the top. A rectangle is therefore placed by its upper edge,
 * y + height, which becomes cairo's starting corner. Fills and strokes set their own colour and
 * path, so they do not depend on what an earlier call left in the context.
 */
#include "ui/graphics/CairoPainter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/BezierPath.h"
#include "ui/graphics/Image.h"

namespace ui {

void CairoPainter::setColor(const Color& c) { cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha); }

// Replaces cairo's current path with this one, shifted by the offset, and leaves it there for the
// caller to fill or stroke. The offset is added before flipping, while y still points up.
void CairoPainter::trace(const BezierPath& path, Point o) {
    cairo_new_path(cr_);
    for (const auto& e : path.elements()) {
        auto at = [&](std::size_t i) { return Point{e.points.at(i).x + o.x, flip(e.points.at(i).y + o.y)}; };
        switch (e.kind) {
            case 'M': cairo_move_to(cr_, at(0).x, at(0).y); break;
            case 'L': cairo_line_to(cr_, at(0).x, at(0).y); break;
            case 'C': cairo_curve_to(cr_, at(0).x, at(0).y, at(1).x, at(1).y, at(2).x, at(2).y); break;  // c1, c2, end
            case 'Z': cairo_close_path(cr_); break;
            default: break;
        }
    }
}

void CairoPainter::fillRect(const Rect& r, const Color& color) {
    setColor(color);
    // On a surface 100 high, a rectangle with y 10 and height 20 starts at 100 - 30 = 70 and runs
    // down to 90.
    cairo_rectangle(cr_, r.x, flip(r.y + r.height), r.width, r.height);
    cairo_fill(cr_);
}

void CairoPainter::strokeRect(const Rect& r, const Color& color, double lineWidth) {
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    // Cairo centres a stroke on its path. For a 10 wide rectangle and line width 2, the path is
    // inset by 1 and 8 wide, so the ink spans exactly 0 to 10.
    const double inset = lineWidth / 2;  // the frame lies inside the rectangle
    cairo_rectangle(cr_, r.x + inset, flip(r.y + r.height) + inset, r.width - lineWidth, r.height - lineWidth);
    cairo_stroke(cr_);
}

void CairoPainter::fillPath(const BezierPath& path, Point offset, const Color& color) {
    trace(path, offset);
    setColor(color);
    cairo_fill(cr_);
}

void CairoPainter::strokePath(const BezierPath& path, Point offset, const Color& color) {
    trace(path, offset);
    setColor(color);
    cairo_set_line_width(cr_, path.lineWidth());
    cairo_stroke(cr_);
}

void CairoPainter::drawImage(const std::string& name, const Rect& r, double opacity) {
    if (auto image = Image::named(name)) drawImage(*image, r, opacity);
}

// Copies the image into a temporary cairo surface, then draws that surface scaled into the
// rectangle.
void CairoPainter::drawImage(const Image& image, const Rect& r, double opacity) {
    // A zero side would make the scale below non-invertible and put the whole cairo context into
    // an error state.
    if (image.empty() || r.width <= 0 || r.height <= 0 || opacity <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // Premultiplied ARGB in native-endian 32-bit words.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::vector<std::uint8_t>& bytes = image.bytes();
    for (int row = 0; row < image.height(); ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int column = 0; column < image.width(); ++column) {
            const std::uint8_t* p = &bytes[(static_cast<std::size_t>(row) * image.width() + column) * 4];
            const std::uint32_t a = p[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[column] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        }
    }
    // Tells cairo that the pixels were written behind its back, so it does not use stale cached
    // contents.
    cairo_surface_mark_dirty(surface);
    cairo_save(cr_);
    // Moves the origin to the rectangle's top-left corner and scales so that one unit is one image
    // pixel; a 32 pixel image in a 16 point rectangle is scaled by 0.5. The save and restore keep
    // this from affecting later drawing.
    cairo_translate(cr_, r.x, flip(r.y + r.height));
    cairo_scale(cr_, r.width / image.width(), r.height / image.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (image.isTemplate()) {
        cairo_set_source_rgba(cr_, templateColor_.red, templateColor_.green, templateColor_.blue, templateColor_.alpha * opacity);
        // Only the pattern's alpha takes part in a mask, so the image's own colours are ignored.
        cairo_mask(cr_, pattern);
    } else {
        cairo_set_source(cr_, pattern);
        cairo_paint_with_alpha(cr_, opacity);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr_);
    cairo_surface_destroy(surface);
}

// The first run's font, colour and alignment apply to the whole text; later runs contribute only
// their characters.
void CairoPainter::drawText(const AttributedString& text, const Rect& r) {
    if (text.empty()) return;
    const TextAttributes& first = text.runs().front().attributes;
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    const std::string plain = text.string();
    pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, first.font.name == "System" ? "Sans" : first.font.name.c_str());
    // An absolute size is in surface units, so the screen's DPI setting does not change it.
    pango_font_description_set_absolute_size(font, first.font.size * PANGO_SCALE);
    if (first.font.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // The width makes long lines wrap and gives centre and right alignment an edge to work from.
    pango_layout_set_width(layout, static_cast<int>(r.width * PANGO_SCALE));
    pango_layout_set_alignment(layout, first.alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                       : first.alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                 : PANGO_ALIGN_LEFT);
    setColor(first.foreground);
    cairo_move_to(cr_, r.x, flip(r.y + r.height));
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
}

}  // namespace ui
