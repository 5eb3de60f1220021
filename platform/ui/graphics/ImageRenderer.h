#pragma once

#include <memory>

#include "ui/GraphicsContext.h"
#include "ui/graphics/Image.h"

namespace ui {

class View;

// Paints drawing operations into an RGBA bitmap, one point a pixel, the toolkit's y axis pointing up.
// Named images are not loaded (they draw nothing); text is laid out with the desktop's fonts.
class ImageRenderer : public GraphicsContext::Painter {
public:
    // A transparent bitmap; an empty one when either side is not positive.
    ImageRenderer(int width, int height);
    ~ImageRenderer() override;
    ImageRenderer(const ImageRenderer&) = delete;
    ImageRenderer& operator=(const ImageRenderer&) = delete;

    void fillRect(const Rect& rect, const Color& color) override;
    void strokeRect(const Rect& rect, const Color& color, double lineWidth) override;
    void fillPath(const BezierPath& path, Point offset, const Color& color) override;
    void strokePath(const BezierPath& path, Point offset, const Color& color) override;
    void drawImage(const std::string& name, const Rect& rect, double opacity) override;
    void drawImage(const Image& image, const Rect& rect, double opacity) override;
    void drawText(const AttributedString& text, const Rect& rect) override;

    // What has been painted so far.
    Image image() const;

    // The view's drawing and its visible subviews' (display), in its bounds, as an image of the bounds'
    // size (sides rounded up). A hidden view draws nothing.
    static Image imageOfView(View& view);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
