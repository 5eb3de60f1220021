/*
 * Shows a validation message in a popover beside a view and keeps it there while the view scrolls.
 * The text overload of openPopover styles the message and hands it to the attributed one, which
 * sizes the window to the text, fills the text view and displays the result through the container
 * window controller. Opening and scrolling both take their anchor from rightEdgeMiddle and move
 * the popover to kOutOfSight when that anchor is scrolled away.
 */
#include "reusable/ZKNValidationErrorPopoverController.h"

#include "reusable/ZKNPopoverWindow.h"
#include "ui/ScrollView.h"
#include "ui/TextMeasurer.h"
#include "ui/TextView.h"
#include "utilities/Color+Helpers.h"

ui::Color ZKNValidationErrorPopoverController::popoverBackgroundColor() const { return rgbColorWithRed(136, 28, 13, 0.9); }
// The same red with zero alpha, so the popover's own colour shows through. An opaque tint here
// would add to the 0.9 alpha behind the text.
ui::Color ZKNValidationErrorPopoverController::textBackgroundColor() const { return rgbColorWithRed(136, 28, 13, 0); }

void ZKNValidationErrorPopoverController::loadWindow() {
    auto popover = ZKNPopoverWindow::make({0, 0, 368, 100});
    auto content = ui::View::make({0, 0, 368, 100});
    // The 320-point text width plus 24 on each side makes the 368 of the window, and 16 above and
    // below the 68 makes its height of 100.
    auto text = ui::TextView::make({24, 16, kTextWidth, 68});
    content->addSubview(text);
    popover->setContentView(content);
    // The member is weak, so the view hierarchy has to keep the text view alive.
    errorTextView_ = text;
    setWindow(popover);
}

void ZKNValidationErrorPopoverController::windowDidLoad() {
    ZKNAbstractPopoverWindowController::windowDidLoad();
    containerWindowController()->setAnimates(false);
}

void ZKNValidationErrorPopoverController::openPopover(const std::shared_ptr<ui::View>& target,
                                                      const std::optional<std::string>& message) {
    if (!message) return;
    ui::TextAttributes attributes;
    attributes.foreground = textColor();
    attributes.font = ui::Font::user(defaultFontSize());
    openPopover(target, ui::AttributedString(*message, attributes));
}

ui::Point ZKNValidationErrorPopoverController::rightEdgeMiddle(const ui::View& target) const {
    // Uses the visible part of the target, not its full frame: with x 10, width 200, y 50 and
    // height 20 visible, the point is (210, 60).
    ui::Rect visible = visibleRectInWindow(target);
    return {visible.x + visible.width, visible.y + visible.height / 2};
}

ui::Point ZKNValidationErrorPopoverController::positionForTarget(const std::shared_ptr<ui::View>& view) {
    return view ? rightEdgeMiddle(*view) : ui::Point{};
}

void ZKNValidationErrorPopoverController::openPopover(const std::shared_ptr<ui::View>& target,
                                                      const ui::AttributedString& message) {
    auto popover = std::dynamic_pointer_cast<ui::PopoverWindow>(window());
    auto container = containerWindowController();
    // A popover that is already visible keeps its old message and target, so it has to close
    // before another message can show.
    if (!popover || !container || popover->isVisible() || message.empty() || !target) return;
    container->setTargetView(target);

    auto text = errorTextView();
    text->setString("");
    // Only the height follows the message. A text 40 points high gives a window 72 high, with the
    // 32 extra points covering the margins above and below.
    double height = ui::TextMeasurer::heightForWidth(message, kTextWidth);
    text->setFrame({0, 0, kTextWidth, height});

    ui::Point origin = popover->contentView() ? popover->contentView()->visibleRect().origin() : ui::Point{};
    popover->setFrame({origin.x, origin.y, 368, height + 32});

    popover->setCornerRadius(0);
    popover->setArrowSize({popover->frame().height, 8});
    popover->setArrowSide(ui::PopoverArrowSide::Left);
    popover->setViewMargin(0);
    popover->setPopoverBackgroundColor(popoverBackgroundColor());
    popover->setBorderColor(popoverBackgroundColor());

    // The text view accepts inserted text only while it is editable, so it is opened for the
    // insertion and locked again afterwards.
    text->setEditable(true);
    text->setSelectable(true);
    text->setBackgroundColor(textBackgroundColor());
    (void)text->insertText(message);  // editable just above
    text->setEditable(false);
    text->setSelectable(false);

    ui::Point point = rightEdgeMiddle(*target);
    // Without a synchronized scroll view there is nothing to clip the target, and the point is
    // used as it is.
    if (auto scrollView = container->synchronizedScrollView()) {
        ui::Rect area = visibleRectInWindow(*scrollView);
        if (!area.contains(point) || point.x == area.x || point.y == area.y) point = kOutOfSight;
    }

    auto targetWindow = target->window();
    // A target outside any window has nowhere to attach the popover, so nothing is displayed. By
    // now the container already has the new target and the text is filled in.
    if (!targetWindow) return;
    container->displayPopoverInWindow(targetWindow, point);
    popover->makeKeyWindow();
    container->registerToCloseWhenParentCloses(targetWindow->sheetParent());
    showWindow();
}

void ZKNValidationErrorPopoverController::scrollPositionDidChange(const base::Notification& notification) {
    auto container = containerWindowController();
    auto t = target();
    auto scrolled = notification.objectAs<ui::View>();
    if (!container || !t || !scrolled) return;
    // The anchor is in window coordinates. It is converted for the visibility test only, and the
    // popover moves to the unconverted point.
    ui::Point point = rightEdgeMiddle(*t);
    ui::Point local = scrolled->convertPointFromWindow(point);
    ui::Rect visible = scrolled->visibleRect();
    bool inSight = visible.contains(local) && !(local.x == visible.x && local.y == visible.y);
    container->movePopoverToPoint(inSight ? point : kOutOfSight);
}
