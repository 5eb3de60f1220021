#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/graphics/Image.h"

namespace ui {

enum class SegmentTracking { SelectOne = 0, SelectAny = 1, Momentary = 2 };

// Segments with labels; one selected (SelectOne), any (SelectAny) or none kept (Momentary).
class SegmentedControl : public Control {
public:
    static std::shared_ptr<SegmentedControl> make(std::vector<std::string> labels, Rect frame = {});
    using Control::Control;

    std::size_t segmentCount() const { return segments_.size(); }
    void setSegmentCount(std::size_t count) { segments_.resize(count); }
    const std::string& labelForSegment(std::size_t segment) const;
    void setLabel(std::string label, std::size_t segment);
    bool isEnabledForSegment(std::size_t segment) const;
    void setEnabled(bool enabled, std::size_t segment);
    bool isSelectedForSegment(std::size_t segment) const;
    void setSelected(bool selected, std::size_t segment);
    // The selected segment (the last one clicked under Momentary); -1 for none.
    std::int64_t selectedSegment() const { return selected_; }
    void setSelectedSegment(std::int64_t segment);
    // Per segment: a tag (0 unless set), an image, a width (0: sized to fit).
    using Control::setTag;
    using Control::tag;
    std::int64_t tagForSegment(std::size_t segment) const;
    void setTag(std::int64_t tag, std::size_t segment);
    const std::optional<Image>& imageForSegment(std::size_t segment) const;
    void setImage(std::optional<Image> image, std::size_t segment);
    double widthForSegment(std::size_t segment) const;
    void setWidth(double width, std::size_t segment);
    SegmentTracking trackingMode() const { return tracking_; }
    void setTrackingMode(SegmentTracking mode) { tracking_ = mode; }

    // A person's click on a segment: selection changes as the mode says, then the action goes.
    void clickSegment(std::size_t segment);
    std::string describe() const override;

private:
    struct Segment {
        std::string label;
        bool enabled = true;
        bool selected = false;
        std::int64_t tag = 0;
        std::optional<Image> image;
        double width = 0;
    };
    // The segment at index s; throws when there is none.
    Segment& segment(std::size_t s);
    const Segment& segment(std::size_t s) const { return const_cast<SegmentedControl*>(this)->segment(s); }
    std::vector<Segment> segments_;
    std::int64_t selected_ = -1;
    SegmentTracking tracking_ = SegmentTracking::SelectOne;
};

}  // namespace ui
