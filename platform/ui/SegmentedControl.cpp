/*
 * Keeps a row of segments and the index of the current one, and turns clicks into selection
 * changes followed by the control's action. The selection is held twice, as a flag in each segment
 * and as selected_, and setSelected and setSelectedSegment update both. Access by index goes
 * through segment(), which does the range check.
 */
#include "ui/SegmentedControl.h"

#include "base/Error.h"

namespace ui {

std::shared_ptr<SegmentedControl> SegmentedControl::make(std::vector<std::string> labels, Rect frame) {
    auto control = std::make_shared<SegmentedControl>(frame);
    for (auto& label : labels) control->segments_.push_back({std::move(label)});
    return control;
}

// The private const overload forwards here, so getters throw on a bad index just as setters do.
SegmentedControl::Segment& SegmentedControl::segment(std::size_t s) {
    if (s >= segments_.size()) throw base::InternalInconsistency("Index out of bounds!");
    return segments_[s];
}

const std::string& SegmentedControl::labelForSegment(std::size_t s) const {
    return segment(s).label;
}
void SegmentedControl::setLabel(std::string label, std::size_t s) {
    segment(s).label = std::move(label);
}
bool SegmentedControl::isEnabledForSegment(std::size_t s) const {
    return segment(s).enabled;
}
void SegmentedControl::setEnabled(bool enabled, std::size_t s) {
    segment(s).enabled = enabled;
}
bool SegmentedControl::isSelectedForSegment(std::size_t s) const {
    return segment(s).selected;
}

// The index is checked before any flag is cleared, so a bad one throws and leaves the selection as
// it was. Under SelectOne, selecting 2 while 0 is selected clears 0 first and then sets 2.
void SegmentedControl::setSelected(bool selected, std::size_t s) {
    Segment& chosen = segment(s);
    if (selected && tracking_ == SegmentTracking::SelectOne)
        for (auto& seg : segments_) seg.selected = false;
    chosen.selected = selected;
    if (selected) selected_ = static_cast<std::int64_t>(s);
    else if (selected_ == static_cast<std::int64_t>(s)) selected_ = -1;
}

std::int64_t SegmentedControl::tagForSegment(std::size_t s) const {
    return segment(s).tag;
}
void SegmentedControl::setTag(std::int64_t tag, std::size_t s) {
    segment(s).tag = tag;
}
const std::optional<Image>& SegmentedControl::imageForSegment(std::size_t s) const {
    return segment(s).image;
}
void SegmentedControl::setImage(std::optional<Image> image, std::size_t s) {
    segment(s).image = std::move(image);
}
double SegmentedControl::widthForSegment(std::size_t s) const {
    return segment(s).width;
}
void SegmentedControl::setWidth(double width, std::size_t s) {
    segment(s).width = width;
}

// A negative index clears the flags in every tracking mode. It is handled before the cast, which
// would turn -1 into a huge index and make segment() throw.
void SegmentedControl::setSelectedSegment(std::int64_t segment) {
    if (segment < 0) {
        for (auto& seg : segments_) seg.selected = false;
        selected_ = -1;
        return;
    }
    setSelected(true, static_cast<std::size_t>(segment));
}

// The selection changes before the action goes, so the receiver reads the new state. self keeps
// the control alive if the receiver lets go of it.
void SegmentedControl::clickSegment(std::size_t s) {
    if (!isEnabled() || !segment(s).enabled || isHiddenOrHasHiddenAncestor()) return;
    auto self = shared_from_this();
    switch (tracking_) {
        case SegmentTracking::SelectOne: setSelected(true, s); break;
        case SegmentTracking::SelectAny: setSelected(!segments_[s].selected, s); break;
        // Only the index is recorded, not the flag, so describe() shows no star for a momentary
        // click.
        case SegmentTracking::Momentary: selected_ = static_cast<std::int64_t>(s); break;
    }
    (void)sendAction();  // an action nobody answers is no error for a click
}

std::string SegmentedControl::describe() const {
    std::string out = "Segments";
    for (const auto& seg : segments_) out += seg.selected ? " [*" + seg.label + "]" : " [" + seg.label + "]";
    return out;
}

}  // namespace ui
