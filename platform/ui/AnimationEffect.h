#pragma once

#include <string>
#include <vector>

#include "ui/Rect.h"

namespace ui {

// The system's stock animation effects (the "poof" of a removed item), drawn by the window server over
// everything. Here each effect shown is kept, so that tests can read it. Main thread only.
enum class AnimationEffectKind { DisappearingItemDefault = 0, Poof = 10 };

struct AnimationEffect {
    AnimationEffectKind kind;
    Point centre;  // screen coordinates
    Size size;
    bool operator==(const AnimationEffect&) const = default;
};

void showAnimationEffect(AnimationEffectKind kind, Point centre, Size size);
const std::vector<AnimationEffect>& shownAnimationEffects();
void clearShownAnimationEffects();

}  // namespace ui
