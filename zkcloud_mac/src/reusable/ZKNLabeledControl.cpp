/*
 * Turns mouse events and accessibility presses into an action sent to a weakly held target. Both
 * ways meet in accessibilityPerformPress, which checks the target and queues the call on the main
 * run loop. Around that, mouseDown installs a marked tracking area that also reports during a
 * drag, enter and exit add and remove the darkening filter, and mouseUp sends the action and
 * clears what carries the mark.
 */
#include "reusable/ZKNLabeledControl.h"

#include "base/RunLoop.h"
#include "ui/Layer.h"

std::optional<std::string> ZKNLabeledControl::actionName() const {
    std::lock_guard guard(lock_);
    return actionName_;
}

void ZKNLabeledControl::setActionName(std::optional<std::string> name) {
    std::lock_guard guard(lock_);
    // Copied before name is moved from on the next line. Both members change together, so action()
    // can return a reference to a plain string that matches actionName_.
    actionText_ = name.value_or("");
    actionName_ = std::move(name);
}

// True means the action was queued, not that it has run. The name is copied into the queued call,
// so a later setActionName does not alter a press already made.
bool ZKNLabeledControl::accessibilityPerformPress() {
    std::optional<std::string> action = actionName();
    if (!action) return false;
    auto receiver = target();
    if (!receiver || !receiver->respondsToAction(*action)) return false;
    // The target and the control stay alive until the action has been delivered.
    auto self = std::static_pointer_cast<ZKNLabeledControl>(shared_from_this());
    base::RunLoop::main().perform([receiver, self, action = *action] { receiver->performAction(action, self.get()); });
    return true;
}

void ZKNLabeledControl::removeMarkedTrackingAreas() {
    // The identifiers are collected first because removing an area while walking the list could
    // invalidate the iteration.
    std::vector<std::uint64_t> marked;
    for (const auto& area : trackingAreas())
        if (area.userInfo.contains(std::string(kZKNLabeledControlMark))) marked.push_back(area.identifier);
    for (auto id : marked) removeTrackingArea(id);
}

void ZKNLabeledControl::updateTrackingAreas() {
    removeMarkedTrackingAreas();
    // One hover area at a time: the one installed by the previous update goes.
    if (hoverArea_) removeTrackingArea(hoverArea_);
    // The identifier is kept so that the next update can remove this area; 0 means none has been
    // installed yet.
    hoverArea_ = addTrackingArea(bounds(), ui::kTrackingMouseEnteredAndExited | ui::kTrackingActiveInActiveApp);
}

void ZKNLabeledControl::addPressedFilter() {
    if (!showsState_) return;
    auto layer = this->layer();
    if (!layer) return;
    ui::LayerFilter filter;
    filter.kind = ui::LayerFilter::Kind::ExposureAdjust;
    filter.name = std::string(kZKNLabeledControlMark);
    filter.inputs["inputEV"] = -0.8;
    auto filters = layer->filters();
    // Added to a copy of the layer's list, which is then set back whole, so filters from elsewhere
    // stay in place.
    filters.push_back(std::move(filter));
    layer->setFilters(std::move(filters));
}

void ZKNLabeledControl::removePressedFilters() {
    if (!showsState_) return;
    auto layer = this->layer();
    if (!layer) return;
    auto filters = layer->filters();
    // Erases every filter with the mark: when hovering and pressing have each added one, a single
    // exit or release clears both.
    std::erase_if(filters, [](const ui::LayerFilter& f) { return f.name == kZKNLabeledControlMark; });
    layer->setFilters(std::move(filters));
}

void ZKNLabeledControl::mouseDown(const ui::Event& event) {
    if (!enabled_) return;
    // Removes the area of an earlier press, so that at most one marked area exists at a time.
    removeMarkedTrackingAreas();
    base::Dictionary mark;
    mark[std::string(kZKNLabeledControlMark)] = "";
    (void)addTrackingArea(visibleRect(),
                          ui::kTrackingMouseEnteredAndExited | ui::kTrackingActiveInActiveApp |
                              ui::kTrackingEnabledDuringMouseDrag,
                          std::move(mark));  // found again by its mark
    addPressedFilter();
    ZKNLabelView::mouseDown(event);
}

void ZKNLabeledControl::mouseEntered(const ui::Event& event) {
    if (!enabled_) return;
    mouseIn_ = true;
    addPressedFilter();
    ZKNLabelView::mouseEntered(event);
}

void ZKNLabeledControl::mouseExited(const ui::Event& event) {
    if (!enabled_) return;
    mouseIn_ = false;
    removePressedFilters();
    ZKNLabelView::mouseExited(event);
}

void ZKNLabeledControl::mouseUp(const ui::Event& event) {
    if (!enabled_) return;
    // The event location is in window coordinates and has to be converted before it is compared
    // with bounds. A release outside sends nothing, and the cleanup below runs whether or not an
    // action was sent.
    if (bounds().contains(convertPointFromWindow(event.locationInWindow))) (void)accessibilityPerformPress();
    removePressedFilters();
    removeMarkedTrackingAreas();
    ZKNLabelView::mouseUp(event);
}
