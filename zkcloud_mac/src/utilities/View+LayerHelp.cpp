#include "utilities/View+LayerHelp.h"

#include "ui/AnimationContext.h"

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
        view.setHidden(false);
        view.setAlphaValue(1.0);
    });
}

void hide(ui::View& view) { hideWithDuration(view, kZKNDefaultFadeDuration); }
void unhide(ui::View& view) { unhideWithDuration(view, kZKNDefaultFadeDuration); }

void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content, double offsetX, bool fadeIn) {
    const auto current = view.subviews();  // removing changes the list
    for (const auto& subview : current) subview->removeFromSuperview();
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
