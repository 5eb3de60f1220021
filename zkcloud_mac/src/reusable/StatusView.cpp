/*
 * Overrides mouse-down and mouse-entered with empty bodies, so the inherited handling never runs.
 */
#include "reusable/StatusView.h"

#include "base/ClassBuilder.h"

const base::Class& StatusView::runtimeClass =
    base::ClassBuilder<StatusView, ColorView>::lazy("StatusView", [](auto&) {});

void StatusView::mouseDown(const ui::Event&) {}

void StatusView::mouseEntered(const ui::Event&) {}
