#pragma once

#include <memory>

#include "ui/Layer.h"
#include "ui/View.h"
#include "ui/graphics/Image.h"

inline constexpr double kZKNDefaultFadeDuration = 0.3;

// Hidden with alpha 0 / shown with alpha 1, inside an animation group of the duration.
void hideWithDuration(ui::View& view, double seconds);
void unhideWithDuration(ui::View& view, double seconds);
void hide(ui::View& view);
void unhide(ui::View& view);

// Replaces every subview by `content`, sized to the view's bounds and moved right by the offset; a fading
// content starts at alpha 0.5 and is then shown.
void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content, double offsetX, bool fadeIn);
void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content);
void zknFillWithView(ui::View& view, const std::shared_ptr<ui::View>& content, double offsetX);
void zknFillWithViewAndReveal(ui::View& view, const std::shared_ptr<ui::View>& content);

// Puts each subview's layer but the last's at its subview's index among the view's sublayers; nothing
// for a view without a layer.
void zknMatchLayersToSubviewOrder(ui::View& view);
// Makes the view layer-backed with image filters, gives its layer an edge clamp, a blur ("blur", radius
// 15) and an exposure ("exposure", the value) and animates both from 0 over 0.3 s ("blurAnimation",
// "darkenAnimation"); the delegate hears when the darkening ends.
void blurAndDarken(ui::View& view, double exposure, std::shared_ptr<ui::LayerAnimationDelegate> delegate);
// The view's drawing in its bounds as an image of their size; the view is shown and layer-backed while it
// draws and gets both settings back.
ui::Image imageRepresentation(ui::View& view);
