/*
 * Fades views in and out, swaps a view's content, lines up layers with subviews, and blurs or
 * captures a view. The fill overloads end in the four-argument one, which reuses unhide for its
 * fade. State lives in the views and layers themselves, so the order of the setter calls inside
 * each function matters.
 */
#include "utilities/View+LayerHelp.h"

#include "ui/AnimationContext.h"
#include "ui/graphics/ImageRenderer.h"

void hideWithDuration(ui::View& view, double seconds) {
    ui::AnimationContext::runAnimationGroup([&](ui::AnimationContext& context) {
        context.setDuration(seconds);
        view.setAlphaValue(0);
        view.setHidden(true);
    });
}

void unhideWithDuration(ui::View& view, double seconds) {
    ui::AnimationContext::runAnimationGroup([&](ui::AnimationContext& context) {
        context.setDuration(seconds);
        // Shown before the alpha rises, since a hidden view would draw nothing of the fade.
        view.setHidden(false);
        view.setAlphaValue(1.0);
    });
}

void hide(ui::View& view) { hideWithDuration(view, kZKNDefaultFadeDuration); }
void unhide(ui::View& view) { unhideWithDuration(view, kZKNDefaultFadeDuration); }

void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content, double offsetX, bool fadeIn) {
    const auto current = view.subviews();  // removing changes the list
    for (const auto& subview : current) subview->removeFromSuperview();
    // Null content is a way to empty the view: the old subviews are already gone here.
    if (!content) return;
    if (fadeIn) content->setAlphaValue(0.5);
    const ui::Rect& bounds = view.bounds();
    content->setFrame({offsetX, bounds.y, bounds.width, bounds.height});
    view.addSubview(content);
    if (fadeIn) unhide(*content);
}

void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content) {
    zknFillWithView(view, content, 0, false);
}

void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content, double offsetX) {
    zknFillWithView(view, content, offsetX, false);
}

void zknFillWithViewAndReveal(ui::View& view, const std::shared_ptr<ui::View>& content) {
    zknFillWithView(view, content, 0, true);
}

void zknMatchLayersToSubviewOrder(ui::View& view) {
    auto layer = view.layer();
    const auto& subviews = view.subviews();
    if (!layer || subviews.empty()) return;
    // Works from the front, so places below i are settled. With subviews A, B, C and sublayers C,
    // A, B, pass 0 gives A, C, B and pass 1 gives A, B, C; the last one falls into place by
    // itself.
    for (std::size_t i = 0; i + 1 < subviews.size(); ++i) {
        auto sublayer = subviews[i]->layer();
        const auto& sublayers = layer->sublayers();
        if (i < sublayers.size() && sublayers[i] == sublayer) continue;
        layer->insertSublayer(sublayer, i);  // leaves its place first
    }
}

namespace {
constexpr double kBlurRadius = 15;
constexpr double kBlurAndDarkenDuration = 0.3;
}  // namespace

void blurAndDarken(ui::View& view, double exposure, std::shared_ptr<ui::LayerAnimationDelegate> delegate) {
    if (!view.wantsLayer()) view.setWantsLayer(true);
    if (!view.layerUsesImageFilters()) view.setLayerUsesImageFilters(true);
    auto layer = view.layer();
    layer->setNeedsDisplayOnBoundsChange(true);

    // The clamp comes first in the chain: it extends the edge pixels outwards, so the blur does
    // not mix transparent surroundings into the border.
    ui::LayerFilter clamp{ui::LayerFilter::Kind::AffineClamp, "", {}, {}};
    clamp.transform.translate(kBlurRadius, kBlurRadius);  // scaled 1 x 1, then moved
    layer->setFilters({clamp,
                       {ui::LayerFilter::Kind::GaussianBlur, "blur", {{"inputRadius", kBlurRadius}}, {}},
                       {ui::LayerFilter::Kind::ExposureAdjust, "exposure", {{"inputEV", exposure}}, {}}});
    // The key paths find the filters by the names "blur" and "exposure" given above, so both
    // places must change together. The filters already hold their end values, which remain once
    // the animations are over.
    layer->addAnimation({"filters.blur.inputRadius", 0, kBlurRadius, kBlurAndDarkenDuration, nullptr}, "blurAnimation");
    layer->addAnimation({"filters.exposure.inputEV", 0, exposure, kBlurAndDarkenDuration, std::move(delegate)},
                        "darkenAnimation");
}

ui::Image imageRepresentation(ui::View& view) {
    // Reads both settings before they are changed below. The destructor puts them back after the
    // image has been made, and also when drawing throws.
    struct Restore {
        ui::View& view;
        bool hidden = view.isHidden();
        bool wantsLayer = view.wantsLayer();
        ~Restore() {
            view.setWantsLayer(wantsLayer);
            view.setHidden(hidden);
        }
    } restore{view};
    view.setHidden(false);
    view.setWantsLayer(true);
    return ui::ImageRenderer::imageOfView(view);
}
