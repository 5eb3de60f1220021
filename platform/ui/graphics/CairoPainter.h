#pragma once

#include "ui/GraphicsContext.h"

typedef struct _cairo cairo_t;

namespace ui {

// Paints the toolkit's drawing with cairo onto a surface `height` points high, one point a pixel; the
// toolkit's y axis points up. Images are scaled into their rectangles, named ones loaded from the main
// bundle; template images are painted in `templateColor` (the desktop passes the theme's text colour).
// Text is laid out with the desktop's fonts.
class CairoPainter : public GraphicsContext::Painter {
public:
    CairoPainter(cairo_t* cr, double height, Color templateColor = Color::black())
        : cr_(cr), height_(height), templateColor_(templateColor) {}

    void fillRect(const Rect& rect, const Color& color) override;
    void strokeRect(const Rect& rect, const Color& color, double lineWidth) override;
    void fillPath(const BezierPath& path, Point offset, const Color& color) override;
    void strokePath(const BezierPath& path, Point offset, const Color& color) override;
    void drawImage(const std::string& name, const Rect& rect, double opacity) override;
    void drawImage(const Image& image, const Rect& rect, double opacity) override;
    void drawText(const AttributedString& text, const Rect& rect) override;

private:
    double flip(double y) const { return height_ - y; }
    void setColor(const Color& color);
    void trace(const BezierPath& path, Point offset);

    cairo_t* cr_;
    double height_;
    Color templateColor_;
};

}  // namespace ui
