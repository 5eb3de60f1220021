#pragma once

#include "ui/View.h"

namespace ui {

enum class ProgressIndicatorStyle { Bar = 0, Spinning = 1 };

// A progress bar or spinner: a value between minimum and maximum, or indeterminate; animating or not.
class ProgressIndicator : public View {
public:
    using View::View;
    static std::shared_ptr<ProgressIndicator> make(Rect frame = {}, ProgressIndicatorStyle style = ProgressIndicatorStyle::Bar);

    ProgressIndicatorStyle style() const { return style_; }
    void setStyle(ProgressIndicatorStyle style) { style_ = style; }
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate) { indeterminate_ = indeterminate; }
    double minValue() const { return min_; }
    void setMinValue(double v) { min_ = v; }
    double maxValue() const { return max_; }
    void setMaxValue(double v) { max_ = v; }
    double doubleValue() const { return value_; }
    // Kept between minimum and maximum.
    void setDoubleValue(double v);
    void incrementBy(double delta) { setDoubleValue(value_ + delta); }
    bool isAnimating() const { return animating_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
    void setDisplayedWhenStopped(bool shown) { displayedWhenStopped_ = shown; }

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    std::string describe() const override;

private:
    ProgressIndicatorStyle style_ = ProgressIndicatorStyle::Bar;
    bool indeterminate_ = true;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    bool animating_ = false;
    bool displayedWhenStopped_ = true;
};

}  // namespace ui
