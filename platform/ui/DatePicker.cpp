#include "ui/DatePicker.h"

namespace ui {

void DatePicker::drawRect(GraphicsContext& context, const Rect&) {
    if (bezeled_) context.strokeRect(bounds(), Color{0.7, 0.7, 0.7, 1});
    context.note("date " + formatNumber(date_.timeIntervalSince1970()));
}

}  // namespace ui
