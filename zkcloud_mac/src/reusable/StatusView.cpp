#include "reusable/StatusView.h"

#include "base/ClassBuilder.h"

const base::Class& StatusView::runtimeClass = base::ClassBuilder<StatusView, ColorView>("StatusView");

void StatusView::mouseDown(const ui::Event&) {}

void StatusView::mouseEntered(const ui::Event&) {}
