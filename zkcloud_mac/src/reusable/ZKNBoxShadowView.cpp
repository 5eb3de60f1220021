/*
 * Strokes rounded one-point outlines around the first subview's frame, from the outermost inward,
 * so that they add up to a shadow blending from the background colour to the border colour. The
 * helpers turn both colours into hue, saturation and brightness, mix them there and convert the
 * result back. A change made through showFocusRing asks for a redraw, and drawRect then lays a
 * second set of translucent rings over the first.
 */
#include "reusable/ZKNBoxShadowView.h"

#include <algorithm>
#include <cmath>

#include "ui/BezierPath.h"
#include "ui/GraphicsContext.h"

namespace {

struct HSB {
    double hue, saturation, brightness;
};

HSB toHSB(const ui::Color& c) {
    const double mx = std::max({c.red, c.green, c.blue});
    const double mn = std::min({c.red, c.green, c.blue});
    const double delta = mx - mn;
    double hue = 0;
    if (delta > 0) {
        if (mx == c.red) hue = std::fmod((c.green - c.blue) / delta, 6.0);
        else if (mx == c.green) hue = (c.blue - c.red) / delta + 2;
        else hue = (c.red - c.green) / delta + 4;
        hue /= 6;
        // fmod keeps the sign of its dividend, so hues between magenta and red arrive negative:
        // (1, 0, 0.5) gives -0.5 / 6 = -0.083, wrapped to 0.917.
        if (hue < 0) hue += 1;
    }
    // Black has no saturation to divide out, so it gets 0; greys keep hue 0.
    return {hue, mx > 0 ? delta / mx : 0, mx};
}

ui::Color fromHSB(const HSB& hsb, double alpha) {
    const double h = hsb.hue * 6, s = hsb.saturation, v = hsb.brightness;
    // The modulo sends a hue of exactly 1 back to sector 0, which is red.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

ui::Color mixHSB(const ui::Color& from, const ui::Color& to, double t) {
    const HSB a = toHSB(from), b = toHSB(to);
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    // Hue is mixed linearly, not the short way round the circle, and the result is opaque whatever
    // alpha the two ends have.
    return fromHSB({mix(a.hue, b.hue), mix(a.saturation, b.saturation), mix(a.brightness, b.brightness)}, 1);
}

ui::Rect grown(const ui::Rect& r, double d) { return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }

void strokeRing(ui::GraphicsContext& context, const ui::Rect& rect, double radius, const ui::Color& color) {
    ui::BezierPath path = ui::BezierPath::withRoundedRect(rect, radius, radius);
    path.setLineWidth(1);
    context.strokePath(path, color);
}

}  // namespace

void ZKNBoxShadowView::showFocusRing(bool show) {
    if (show == hasFocusRing_) return;
    hasFocusRing_ = show;
    setNeedsDisplay();
}

void ZKNBoxShadowView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    if (backgroundColor_) context.fillRect(dirtyRect, *backgroundColor_);
    if (subviews().empty()) return;
    // The half-point inset puts ring k at k - 0.5 outside the frame, so its one-point stroke
    // covers exactly the band from k - 1 to k.
    const ui::Rect base = grown(subviews().front()->frame(), -0.5);
    const ui::Rect shadow{base.x, base.y, base.width, base.height - topShift_};
    const int n = static_cast<int>(std::ceil(width_));
    for (int k = n; k >= 1; --k) {
        const int i = n - k;
        std::optional<ui::Color> color;
        // With n = 4 the rings are background, 1/3 mix, 2/3 mix and border. Testing k == 1 first
        // also keeps n = 1 away from the division by n - 1.
        if (k == 1) color = borderColor_;
        else if (i == 0) color = backgroundColor_;
        else if (backgroundColor_ && borderColor_)
            color = mixHSB(*backgroundColor_, *borderColor_, static_cast<double>(i) / (n - 1));
        if (color) strokeRing(context, grown(shadow, k), radius_ + k, *color);
    }
    // These rings follow base, so topShift does not move them. With n = 4 their alphas are 0,
    // 0.25, 0.5 and 0.75 from the outside in.
    if (hasFocusRing_ && n > 0)
        for (int k = n; k >= 1; --k)
            strokeRing(context, grown(base, k), radius_ + k,
                       ui::Color{0.329, 0.545, 0.792, 1 - static_cast<double>(k) / n});
}
