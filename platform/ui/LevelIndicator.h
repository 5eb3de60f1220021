#pragma once

#include <memory>
#include <string>

#include "ui/Control.h"

namespace ui {

// A level between minimum and maximum, with a warning and a critical level (0: none) that colour it.
// Main thread only.
class LevelIndicator : public Control {
public:
    using Control::Control;
    static std::shared_ptr<LevelIndicator> make(Rect frame = {}, double minValue = 0, double maxValue = 4);

    double minValue() const { return min_; }
    void setMinValue(double v) { min_ = v; }
    double maxValue() const { return max_; }
    void setMaxValue(double v) { max_ = v; }
    double doubleValue() const { return value_; }
    // Kept between minimum and maximum.
    void setDoubleValue(double v);
    double warningValue() const { return warning_; }
    void setWarningValue(double v) { warning_ = v; }
    double criticalValue() const { return critical_; }
    void setCriticalValue(double v) { critical_ = v; }

    std::string describe() const override;

private:
    double min_ = 0;
    double max_ = 4;
    double value_ = 0;
    double warning_ = 0;
    double critical_ = 0;
};

}  // namespace ui
