#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/SequenceChecker.h"
#include "reusable/ZKNLabelView.h"
#include "ui/ActionTarget.h"

// The tracking areas and the layer filter the control marks as its own go by this name.
inline constexpr std::string_view kZKNLabeledControlMark = "ZKNLabeledControl";

// A clickable label: a mouse-up inside it sends its action (by name) to its target, asynchronously on the
// main thread; while pressed or hovered, with showsState, its layer is darkened by an exposure filter. It
// is an accessibility button whose press does the same. A disabled control ignores the mouse. Main thread
// only.
class ZKNLabeledControl : public ZKNLabelView, public ui::UserInterfaceItem {
public:
    using ZKNLabelView::ZKNLabelView;

    bool showsState() const { return showsState_; }
    void setShowsState(bool shows) { showsState_ = shows; }
    bool mouseIn() const { return mouseIn_; }
    void setMouseIn(bool in) { mouseIn_ = in; }
    std::int64_t tag() const override { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    std::shared_ptr<ui::ActionTarget> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<ui::ActionTarget>& target) { target_ = target; }  // weakly
    std::optional<std::string> actionName() const;
    void setActionName(std::optional<std::string> name);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The action name ("" without one).
    const std::string& action() const override { return actionText_; }

    // Sends the action to the target on the main thread, without waiting; false without an action name or
    // when the target does not answer it.
    bool accessibilityPerformPress();
    bool isAccessibilityEnabled() const { return true; }
    std::string accessibilityTitle() const { return stringValue().value_or(""); }
    std::string accessibilityLabel() const { return ""; }

    void updateTrackingAreas() override;
    void mouseDown(const ui::Event& event) override;
    void mouseEntered(const ui::Event& event) override;
    void mouseExited(const ui::Event& event) override;
    void mouseUp(const ui::Event& event) override;

private:
    void removeMarkedTrackingAreas();
    void addPressedFilter();
    void removePressedFilters();

    bool showsState_ = false;
    bool mouseIn_ = false;
    std::int64_t tag_ = 0;
    std::weak_ptr<ui::ActionTarget> target_;
    mutable base::Mutex lock_;  // actionName_ (atomic)
    std::optional<std::string> actionName_;
    std::string actionText_;
    bool enabled_ = true;
    std::uint64_t hoverArea_ = 0;
};
