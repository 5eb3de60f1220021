#include "ui/graphics/CairoPainter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include "ui/AttributedString.h"
#include "ui/BezierPath.h"

namespace ui {

void CairoPainter::setColor(const Color& c) { cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha); }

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
    cairo_rectangle(cr_, r.x, flip(r.y + r.height), r.width, r.height);
    cairo_fill(cr_);
}

void CairoPainter::strokeRect(const Rect& r, const Color& color, double lineWidth) {
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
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

void CairoPainter::drawImage(const std::string&, const Rect&, double) {}

void CairoPainter::drawText(const AttributedString& text, const Rect& r) {
    if (text.empty()) return;
    const TextAttributes& first = text.runs().front().attributes;
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    const std::string plain = text.string();
    pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, first.font.name == "System" ? "Sans" : first.font.name.c_str());
    pango_font_description_set_absolute_size(font, first.font.size * PANGO_SCALE);
    if (first.font.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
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
