#pragma once

#include <memory>
#include <optional>
#include <string>

#include "reusable/ZKNAbstractPopoverWindowController.h"
#include "ui/AttributedString.h"
#include "ui/Color.h"

namespace ui {
class TextView;
}

// A dark red balloon with a validation message that points at the middle of the target's right edge.
class ZKNValidationErrorPopoverController : public ZKNAbstractPopoverWindowController {
public:
    static constexpr double kTextWidth = 320;

    ZKNValidationErrorPopoverController() : ZKNAbstractPopoverWindowController(std::string("ZKNValidationErrorPopover")) {}

    std::shared_ptr<ui::TextView> errorTextView() const { return errorTextView_.lock(); }

    virtual ui::Color textColor() const { return ui::Color::white(); }
    virtual ui::Color popoverBackgroundColor() const;
    virtual ui::Color textBackgroundColor() const;
    virtual double defaultFontSize() const { return 12; }

    // The message in textColor and the user font of defaultFontSize; nothing without one.
    void openPopover(const std::shared_ptr<ui::View>& target, const std::optional<std::string>& message);
    // Nothing while the popover shows or without text.
    void openPopover(const std::shared_ptr<ui::View>& target, const ui::AttributedString& message);

    // The middle of the target's right edge.
    ui::Point positionForTarget(const std::shared_ptr<ui::View>& view) override;
    // Follows the target while it scrolls; out of sight while it is not visible in the scrolled view.
    void scrollPositionDidChange(const base::Notification& notification) override;

protected:
    // What the interface file "ZKNValidationErrorPopover" holds: the popover window with the error text view.
    void loadWindow() override;
    void windowDidLoad() override;
    // The middle of the target's right edge, in window coordinates.
    ui::Point rightEdgeMiddle(const ui::View& target) const;

private:
    std::weak_ptr<ui::TextView> errorTextView_;
};
