/*
 * Paints a configurable view in layers, turns a mouse release into an action and archives part of
 * its settings. The setters store a value and ask for a redraw; drawRect then works out shapes,
 * widths and colours from the current fields, so no derived geometry has to be kept in step. The
 * focus ring is no layer of its own: showFocusRing swaps the border fields and drawRect paints
 * them as usual. Drag calls pass straight to the weakly held delegate. encodeWithCoder and
 * initWithCoder must agree on keys and value layouts.
 */
#include "reusable/ColorView.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/SequenceChecker.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "utilities/Color+Helpers.h"
#include "utilities/ZKNDrawing.h"

// Properties are registered through their accessors, so a write by name runs the same setter as a
// direct call, including its redraw request where it has one. Only the bool and double settings
// are listed; colours, image, gradient and target are not reachable this way.
const base::Class& ColorView::runtimeClass =
    base::ClassBuilder<ColorView>::lazy("ColorView", [](base::ClassBuilder<ColorView>& c) {
        c.property("isBordered", &ColorView::isBordered, &ColorView::setIsBordered)
            .property("isBorderDashed", &ColorView::isBorderDashed, &ColorView::setIsBorderDashed)
            .property("isImageTiled", &ColorView::isImageTiled, &ColorView::setIsImageTiled)
            .property("cornerRadius", &ColorView::cornerRadius, &ColorView::setCornerRadius)
            .property("borderWidth", &ColorView::borderWidth, &ColorView::setBorderWidth)
            .property("interceptsSubviewMouseEvents", &ColorView::interceptsSubviewMouseEvents,
                      &ColorView::setInterceptsSubviewMouseEvents)
            .property("enabled", &ColorView::enabled, &ColorView::setEnabled)
            .property("hasGradient", &ColorView::hasGradient, &ColorView::setHasGradient)
            .property("gradientIsHoriz", &ColorView::gradientIsHoriz, &ColorView::setGradientIsHoriz)
            .property("canMoveWindow", &ColorView::canMoveWindow, &ColorView::setCanMoveWindow)
            .property("flipped", &ColorView::flipped, &ColorView::setFlipped)
            .property("cornerTopLeft", &ColorView::cornerTopLeft, &ColorView::setCornerTopLeft);
    });

namespace {

// How far a cubic control point lies from the end of a quarter arc, as a fraction of the radius,
// for one curve to approximate the circle: 4/3 * (sqrt(2) - 1).
constexpr double kQuarterArc = 0.5522847498307936;

// Colours are archived as [red, green, blue, alpha]; anything else reads as none.
base::Value encodeColor(const std::optional<ui::Color>& color) {
    if (!color) return {};
    return base::Array{color->red, color->green, color->blue, color->alpha};
}

// Requires exactly four numbers. Every part is checked before any is read, so a malformed array
// gives no colour rather than a partly filled one.
std::optional<ui::Color> decodeColor(const base::Value& value) {
    const base::Array* parts = value.asArray();
    if (!parts || parts->size() != 4) return std::nullopt;
    for (const auto& part : *parts)
        if (!part.asDouble()) return std::nullopt;
    return ui::Color{(*parts)[0].doubleValue(), (*parts)[1].doubleValue(), (*parts)[2].doubleValue(),
                     (*parts)[3].doubleValue()};
}

// A gradient as its stops, each [red, green, blue, alpha, location].
base::Value encodeGradient(const std::optional<ui::Gradient>& gradient) {
    if (!gradient) return {};
    base::Array stops;
    for (const auto& stop : gradient->stops)
        stops.push_back(base::Array{stop.color.red, stop.color.green, stop.color.blue, stop.color.alpha, stop.location});
    return stops;
}

// One malformed stop rejects the whole gradient. An empty array is different: it gives a gradient
// without stops, not none.
std::optional<ui::Gradient> decodeGradient(const base::Value& value) {
    const base::Array* stops = value.asArray();
    if (!stops) return std::nullopt;
    ui::Gradient gradient;
    for (const auto& entry : *stops) {
        const base::Array* parts = entry.asArray();
        if (!parts || parts->size() != 5) return std::nullopt;
        for (const auto& part : *parts)
            if (!part.asDouble()) return std::nullopt;
        gradient.stops.push_back({{(*parts)[0].doubleValue(), (*parts)[1].doubleValue(), (*parts)[2].doubleValue(),
                                   (*parts)[3].doubleValue()},
                                  (*parts)[4].doubleValue()});
    }
    return gradient;
}

// Moves each edge inwards by d, so the size shrinks by twice that: 100x50 at the origin with d =
// 1.5 becomes (1.5, 1.5, 97, 47).
ui::Rect insetRect(const ui::Rect& r, double d) { return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d}; }

// Drawing the recorder has no operation for is written as notes, in the recording's coordinates.
std::string recorded(const ui::GraphicsContext& context, const ui::Rect& rect) {
    return ui::formatRect(context.currentTransform().applyToBounds(rect));
}

std::string imageText(const ui::Image& image) {
    return "image " + std::to_string(image.width()) + "x" + std::to_string(image.height());
}

}  // namespace

ColorView::ColorView(ui::Rect frame) : ui::View(frame) {}

// hitTest calls shared_from_this, so a view that intercepts its subviews' events has to be owned
// by a shared_ptr, as it is when made here.
std::shared_ptr<ColorView> ColorView::make(ui::Rect frame) { return std::make_shared<ColorView>(frame); }

// No colour means no background fill at all. The inline setters in the header, such as those for
// border colour and gradient, store without asking for a redraw; their change shows at the next
// one.
void ColorView::setBackgroundColor(std::optional<ui::Color> color) {
    ZK_DCHECK_MAIN_THREAD();
    backgroundColor_ = color;
    setNeedsDisplay();
}

void ColorView::setIsBordered(bool bordered) {
    ZK_DCHECK_MAIN_THREAD();
    isBordered_ = bordered;
    setNeedsDisplay();
}

// Takes effect only on a square border; drawRect strokes rounded shapes without the dash notes.
void ColorView::setIsBorderDashed(bool dashed) {
    ZK_DCHECK_MAIN_THREAD();
    isBorderDashed_ = dashed;
    setNeedsDisplay();
}

void ColorView::setImage(std::optional<ui::Image> image) {
    ZK_DCHECK_MAIN_THREAD();
    image_ = std::move(image);
    setNeedsDisplay();
}

void ColorView::setIsImageTiled(bool tiled) {
    ZK_DCHECK_MAIN_THREAD();
    isImageTiled_ = tiled;
    setNeedsDisplay();
}

// Above 0 this selects the rounded shapes for fill and border alike. At 0 cornerTopLeft_ does not
// round anything either.
void ColorView::setCornerRadius(double radius) {
    ZK_DCHECK_MAIN_THREAD();
    cornerRadius_ = radius;
    setNeedsDisplay();
}

// 0 does not hide the border: drawRect strokes a bordered view at width 1 then. Use setIsBordered
// to remove it.
void ColorView::setBorderWidth(double width) {
    ZK_DCHECK_MAIN_THREAD();
    borderWidth_ = width;
    setNeedsDisplay();
}

// Decides whether mouseUp sends the action; drawRect does not read it.
void ColorView::setEnabled(bool enabled) {
    ZK_DCHECK_MAIN_THREAD();
    enabled_ = enabled;
    setNeedsDisplay();
}

void ColorView::setFocusRingColor(std::optional<ui::Color> color) {
    ZK_DCHECK_MAIN_THREAD();
    focusRingColor_ = color;
    setNeedsDisplay();
}

void ColorView::showFocusRing(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    // Without this return a second call with true would save the ring's own settings over the
    // view's, and hiding the ring could no longer bring those back.
    if (show == isShowingFocusRing_) return;
    isShowingFocusRing_ = show;
    if (show) {
        savedBorder_ = {isBordered_, borderColor_, borderWidth_, isBorderDashed_, cornerRadius_};
        isBordered_ = true;
        borderColor_ = rgbColorWithRed(127, 157, 216, 1.0);
        borderWidth_ = 3;
        isBorderDashed_ = false;
        cornerRadius_ = 2;
    } else {
        // All five fields come back from the copy, so border settings changed while the ring was
        // showing are replaced here.
        isBordered_ = savedBorder_.isBordered;
        borderColor_ = savedBorder_.borderColor;
        borderWidth_ = savedBorder_.borderWidth;
        isBorderDashed_ = savedBorder_.isBorderDashed;
        cornerRadius_ = savedBorder_.cornerRadius;
    }
    setNeedsDisplay();
}

// Works with y growing upwards, so the top edge is at y + h. For a 100x50 rectangle at the origin
// and radius 10, the line stops at (10, 50) and the curve ends at (0, 40), with control points
// near (4.48, 50) and (0, 45.52).
ui::BezierPath ColorView::singleCornerPath(const ui::Rect& rect) const {
    ZK_DCHECK_MAIN_THREAD();
    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height, r = cornerRadius_;
    ui::BezierPath path;
    path.moveTo({x + w, y + h});
    // The tangent arc of radius r in the corner (x, y + h), between the top edge and the left edge.
    path.lineTo({x + r, y + h});
    path.curveTo({x, y + h - r}, {x + r * (1 - kQuarterArc), y + h}, {x, y + h - r * (1 - kQuarterArc)});
    path.lineTo({x, y});
    path.lineTo({x + w, y});
    path.lineTo({x + w, y + h});
    path.close();
    return path;
}

// The order of the steps is the stacking order: corner colour, fill, border, image, gradient. Each
// later layer covers the earlier ones where they overlap.
void ColorView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    ZK_DCHECK_MAIN_THREAD();
    const ui::Rect& b = bounds();
    double lineWidth = 0;
    if (isBordered_) lineWidth = borderWidth_ == 0 ? 1 : borderWidth_;
    // A stroke is centred on its path, so half the line width is taken off each side to keep the
    // border within the bounds. Without a border the inset is 0.
    const ui::Rect inner = insetRect(b, lineWidth / 2);
    const bool rounded = cornerRadius_ > 0;
    // The shape that fills follow: the single-corner shape, the rounded inner rectangle or the dirty rectangle.
    auto fillShape = [&]() -> std::optional<ui::BezierPath> {
        // No shape tells the callers to use the plain dirty rectangle.
        if (!rounded) return std::nullopt;
        return cornerTopLeft_ ? singleCornerPath(dirtyRect) : CreateRoundedRectPath(inner, 2 * cornerRadius_, 2 * cornerRadius_);
    };

    // Painted under everything else, so the area the rounded corner leaves uncovered shows this
    // colour.
    if (cornerTopLeft_ && cornerColor_) context.fillRect(b, *cornerColor_);

    const std::optional<ui::Color> fill = clickedColor_ && clicked_ ? clickedColor_ : backgroundColor_;
    if (fill) {
        if (auto shape = fillShape()) context.fillPath(*shape, *fill);
        else context.fillRect(dirtyRect, *fill);
    }

    if (isBordered_) {
        // A bordered view whose border colour is none still gets a border, in black.
        const ui::Color stroke = borderColor_.value_or(ui::Color::black());
        if (rounded) {
            ui::BezierPath path = cornerTopLeft_ ? singleCornerPath(dirtyRect)
                                                 : CreateRoundedRectPath(inner, 2 * cornerRadius_, 2 * cornerRadius_);
            path.setLineWidth(lineWidth);
            context.strokePath(path, stroke);
        } else {
            if (isBorderDashed_) {
                context.note("line join bevel");
                context.note("line dash 4 6 phase 0");
            }
            context.strokeRect(inner, stroke, lineWidth);
        }
    }

    if (image_) {
        if (isImageTiled_) {
            context.saveGState();
            // The pattern phase comes from the view's place in its window, its left edge and maxY,
            // so the tiles stay fixed to the view when it moves. The saved state keeps the phase
            // from affecting later drawing.
            const ui::Rect inWindow = frameInWindow();
            context.note("pattern phase (" + ui::formatNumber(inWindow.x) + ", " + ui::formatNumber(inWindow.maxY()) + ")");
            if (auto shape = fillShape())
                context.note("fill pattern " + imageText(*image_) + " path " + recorded(context, shape->bounds()));
            else
                context.note("fill pattern " + imageText(*image_) + " " + recorded(context, dirtyRect));
            context.restoreGState();
        } else {
            // An untiled image is given the full bounds, whatever its own size and the corner
            // radius.
            context.note(imageText(*image_) + " " + recorded(context, b) + " opacity 1");
        }
    }

    // Both are needed: the flag alone draws nothing, and a stored gradient stays hidden until the
    // flag is set.
    if (hasGradient_ && gradient_) {
        ui::BezierPath path;
        double angle = gradientIsHoriz_ ? 0 : 90;
        if (rounded && cornerTopLeft_) {
            path = singleCornerPath(dirtyRect);
        } else if (rounded) {
            path = ui::BezierPath::withRoundedRect(b, 2 * cornerRadius_, 2 * cornerRadius_);
            // The fully rounded shape uses 90 whatever gradientIsHoriz_ says; the other two shapes
            // follow the flag.
            angle = 90;
        } else {
            path = ui::BezierPath::withRect(b);
        }
        context.note("gradient path " + recorded(context, path.bounds()) + " angle " + ui::formatNumber(angle) + " " +
                     gradient_->describe());
    }
}

// The base class decides first, so a point it rejects still returns null and interception never
// enlarges the clickable area.
std::shared_ptr<ui::View> ColorView::hitTest(ui::Point point) {
    ZK_DCHECK_MAIN_THREAD();
    auto hit = ui::View::hitTest(point);
    if (hit && interceptsSubviewMouseEvents_) return shared_from_this();
    return hit;
}

void ColorView::mouseUp(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    // The locked pointer keeps the target alive until the action has been sent.
    auto target = target_.lock();
    if (!target || action_.empty() || !enabled_) return ui::View::mouseUp(event);
    clicked_ = false;
    // A release outside the bounds sends nothing, which lets the user cancel by dragging off; the
    // event still does not reach the base class.
    if (bounds().contains(convertPointFromWindow(event.locationInWindow)))
        (void)ui::Application::shared().sendAction(action_, target, this);  // a target that does not answer it: nothing
}

// In this and the following drag methods the temporary shared_ptr lives until the end of the full
// expression, so the delegate cannot be destroyed during the call. Once the delegate is gone, the
// pointer passed is null.
std::uint64_t ColorView::draggingEntered(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::draggingEntered(draggingDelegate().get(), info, *this);
}

std::uint64_t ColorView::draggingUpdated(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::draggingUpdated(draggingDelegate().get(), info, *this);
}

void ColorView::draggingExited(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::draggingExited(draggingDelegate().get(), info, *this);
}

bool ColorView::prepareForDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::prepareForDragOperation(draggingDelegate().get(), info, *this);
}

bool ColorView::performDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::performDragOperation(draggingDelegate().get(), info, *this);
}

void ColorView::concludeDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::concludeDragOperation(draggingDelegate().get(), info, *this);
}

void ColorView::draggingEnded(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::draggingEnded(draggingDelegate().get(), info, *this);
}

bool ColorView::wantsPeriodicDraggingUpdates() {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::wantsPeriodicDraggingUpdates(draggingDelegate().get());
}

// An unset colour or gradient writes no key. Radius, border width, image, clicked and corner
// colours, target and delegate are not archived, so a bordered view restored into a new instance
// strokes at width 1.
void ColorView::encodeWithCoder(base::Coder& coder) const {
    ZK_DCHECK_MAIN_THREAD();
    auto putColor = [&coder](const std::optional<ui::Color>& color, std::string_view key) {
        if (color) coder.encodeObject(encodeColor(color), key);
    };
    putColor(backgroundColor_, "backgroundColor");
    coder.encodeBool(isBordered_, "isBordered");
    coder.encodeBool(isBorderDashed_, "isBorderDashed");
    putColor(borderColor_, "borderColor");
    coder.encodeBool(hasGradient_, "hasGradient");
    if (gradient_) coder.encodeObject(encodeGradient(gradient_), "gradient");
    coder.encodeBool(flipped_, "flipped");
    coder.encodeBool(enabled_, "enabled");
    coder.encodeBool(isImageTiled_, "isImageTiled");
    putColor(focusRingColor_, "focusRingColor");
}

bool ColorView::initWithCoder(base::Coder& coder) {
    ZK_DCHECK_MAIN_THREAD();
    // The settings that are not archived start empty in every instance.
    backgroundColor_ = decodeColor(coder.decodeObjectForKey("backgroundColor"));
    isBordered_ = coder.decodeBoolForKey("isBordered");
    isBorderDashed_ = coder.decodeBoolForKey("isBorderDashed");
    borderColor_ = decodeColor(coder.decodeObjectForKey("borderColor"));
    hasGradient_ = coder.decodeBoolForKey("hasGradient");
    gradient_ = decodeGradient(coder.decodeObjectForKey("gradient"));
    flipped_ = coder.decodeBoolForKey("flipped");
    enabled_ = coder.decodeBoolForKey("enabled");
    isImageTiled_ = coder.decodeBoolForKey("isImageTiled");
    focusRingColor_ = decodeColor(coder.decodeObjectForKey("focusRingColor"));
    setNeedsDisplay();
    // Checked only after every field has been assigned; on false the view already holds whatever
    // was decoded.
    return coder.error() == std::nullopt;
}

std::string ColorView::describe() const {
    ZK_DCHECK_MAIN_THREAD();
    std::string out = className() + " " + ui::formatRect(frame());
    if (!identifier().empty()) out += " #" + identifier();
    return out;
}
