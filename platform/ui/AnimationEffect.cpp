/*
 * Keeps shown effects in one static list, oldest first, until it is cleared; the reference handed
 * out also sees later additions.
 */
#include "ui/AnimationEffect.h"

namespace ui {

namespace {
std::vector<AnimationEffect>& effects() {
    static std::vector<AnimationEffect> shown;
    return shown;
}
}  // namespace

void showAnimationEffect(AnimationEffectKind kind, Point centre, Size size) { effects().push_back({kind, centre, size}); }
const std::vector<AnimationEffect>& shownAnimationEffects() { return effects(); }
void clearShownAnimationEffects() { effects().clear(); }

}  // namespace ui
