#include "ui/ProgressIndicator.h"

#include <algorithm>

namespace ui {

std::shared_ptr<ProgressIndicator> ProgressIndicator::make(Rect frame, ProgressIndicatorStyle style) {
    auto view = std::make_shared<ProgressIndicator>(frame);
    view->style_ = style;
    return view;
}

void ProgressIndicator::setDoubleValue(double v) {
    value_ = std::clamp(v, min_, std::max(min_, max_));
    setNeedsDisplay();
}

void ProgressIndicator::drawRect(GraphicsContext& context, const Rect&) {
    if (!animating_ && !displayedWhenStopped_) return;
    if (style_ == ProgressIndicatorStyle::Bar && !indeterminate_ && max_ > min_) {
        Rect r = bounds();
        context.strokeRect(r, Color::rgb(180, 180, 180));
        r.width *= (value_ - min_) / (max_ - min_);
        context.fillRect(r, Color::rgb(0, 122, 255));
    } else {
        context.note("spinner " + formatRect(bounds()) + (animating_ ? " animating" : ""));
    }
}

std::string ProgressIndicator::describe() const {
    std::string out = style_ == ProgressIndicatorStyle::Bar ? "Progress" : "Spinner";
    if (!indeterminate_) out += " " + formatNumber(value_) + "/" + formatNumber(max_);
    if (animating_) out += " animating";
    return out;
}

}  // namespace ui
