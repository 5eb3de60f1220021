/*
 * Builds a level control, clamps values into its range and prints the level.
 */
#include "ui/LevelIndicator.h"

#include <algorithm>

#include "ui/GraphicsContext.h"

namespace ui {

std::shared_ptr<LevelIndicator> LevelIndicator::make(Rect frame, double minValue, double maxValue) {
    auto view = std::make_shared<LevelIndicator>(frame);
    view->min_ = minValue;
    // A maximum below the minimum is raised: 5 and 2 give 5 to 5.
    view->max_ = std::max(minValue, maxValue);
    return view;
}

void LevelIndicator::setDoubleValue(double v) {
    // In 0 to 4, 7 becomes 4.
    value_ = std::max(min_, std::min(v, max_));
    setNeedsDisplay();
}

std::string LevelIndicator::describe() const {
    std::string out = "Level " + formatNumber(value_) + "/" + formatNumber(max_);
    if (warning_ != 0) out += " warning " + formatNumber(warning_);
    if (critical_ != 0) out += " critical " + formatNumber(critical_);
    return out;
}

}  // namespace ui
