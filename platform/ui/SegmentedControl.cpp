#include "ui/SegmentedControl.h"

#include "base/Error.h"

namespace ui {

std::shared_ptr<SegmentedControl> SegmentedControl::make(std::vector<std::string> labels, Rect frame) {
    auto control = std::make_shared<SegmentedControl>(frame);
    for (auto& label : labels) control->segments_.push_back({std::move(label)});
    return control;
}

namespace {
void check(std::size_t segment, std::size_t count) {
    if (segment >= count) throw base::InternalInconsistency("Index out of bounds!");
}
}  // namespace

const std::string& SegmentedControl::labelForSegment(std::size_t s) const {
    check(s, segments_.size());
    return segments_[s].label;
}
void SegmentedControl::setLabel(std::string label, std::size_t s) {
    check(s, segments_.size());
    segments_[s].label = std::move(label);
}
bool SegmentedControl::isEnabledForSegment(std::size_t s) const {
    check(s, segments_.size());
    return segments_[s].enabled;
}
void SegmentedControl::setEnabled(bool enabled, std::size_t s) {
    check(s, segments_.size());
    segments_[s].enabled = enabled;
}
bool SegmentedControl::isSelectedForSegment(std::size_t s) const {
    check(s, segments_.size());
    return segments_[s].selected;
}

void SegmentedControl::setSelected(bool selected, std::size_t s) {
    check(s, segments_.size());
    if (selected && tracking_ == SegmentTracking::SelectOne)
        for (auto& seg : segments_) seg.selected = false;
    segments_[s].selected = selected;
    if (selected) selected_ = static_cast<std::int64_t>(s);
    else if (selected_ == static_cast<std::int64_t>(s)) selected_ = -1;
}

std::int64_t SegmentedControl::tagForSegment(std::size_t s) const {
    check(s, segments_.size());
    return segments_[s].tag;
}
void SegmentedControl::setTag(std::int64_t tag, std::size_t s) {
    check(s, segments_.size());
    segments_[s].tag = tag;
}
const std::optional<Image>& SegmentedControl::imageForSegment(std::size_t s) const {
    check(s, segments_.size());
    return segments_[s].image;
}
void SegmentedControl::setImage(std::optional<Image> image, std::size_t s) {
    check(s, segments_.size());
    segments_[s].image = std::move(image);
}
double SegmentedControl::widthForSegment(std::size_t s) const {
    check(s, segments_.size());
    return segments_[s].width;
}
void SegmentedControl::setWidth(double width, std::size_t s) {
    check(s, segments_.size());
    segments_[s].width = width;
}

void SegmentedControl::setSelectedSegment(std::int64_t segment) {
    if (segment < 0) {
        for (auto& seg : segments_) seg.selected = false;
        selected_ = -1;
        return;
    }
    setSelected(true, static_cast<std::size_t>(segment));
}

void SegmentedControl::clickSegment(std::size_t s) {
    check(s, segments_.size());
    if (!isEnabled() || !segments_[s].enabled || isHiddenOrHasHiddenAncestor()) return;
    auto self = shared_from_this();
    switch (tracking_) {
        case SegmentTracking::SelectOne: setSelected(true, s); break;
        case SegmentTracking::SelectAny: setSelected(!segments_[s].selected, s); break;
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
