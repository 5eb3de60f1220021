/*
 * Fills the region between two edges and a curve, sized from the view's width.
 */
#include "reusable/ZKNCornerView.h"

#include "ui/BezierPath.h"
#include "ui/GraphicsContext.h"

void ZKNCornerView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    const double h = bounds().height;
    const double r = bounds().width * 0.8333333333;
    ui::BezierPath path;
    path.moveTo({0, h});
    path.lineTo({r, h});
    // Both control points lie on the edges, so the curve meets them without a kink.
    path.curveTo({0, h - r}, {r * 0.6666666667, h}, {0, h - r * 0.6666666667});
    path.close();
    context.fillPath(path, cornerColor_);
}
