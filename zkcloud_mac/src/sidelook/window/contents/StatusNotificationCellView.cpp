#include "sidelook/window/contents/StatusNotificationCellView.h"

#include "base/Ascii.h"
#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/SequenceChecker.h"
#include "sidelook/SidelookText.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "sidelook/activity/FeedItem.h"
#include "ui/Box.h"
#include "ui/Button.h"
#include "ui/HyperlinkTextField.h"
#include "ui/ImageView.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"
#include "ui/Window.h"
#include "utilities/Color+Helpers.h"
#include "utilities/ZKNGeometry.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr double kWidth = 320;
constexpr std::string_view kDismissAction = "dismissButtonClicked:";

ui::Color hoverColor() { return rgbColorWithRed(210, 227, 238); }
ui::Color setupColor() { return rgbColorWithRed(198, 214, 231); }
ui::Color otherColor() { return rgbColorWithRed(232, 237, 242); }

}  // namespace

std::shared_ptr<StatusNotificationCellView> StatusNotificationCellView::loadFromLayout() {
    const double h = kMinimumHeight;
    auto cell = std::make_shared<StatusNotificationCellView>(ui::Rect{0, 0, kWidth, h});

    auto icon = ui::ImageView::make({}, {12, h - 36, 24, 24});
    icon->setAutoresizingMask(ui::kViewMinYMargin);
    cell->setImageView(icon);
    cell->addSubview(icon);
    cell->dash_ = ui::ImageView::make("feed_row_dash", {23, 0, 2, h - 40});
    cell->dash_->setAutoresizingMask(ui::kViewHeightSizable);
    cell->topDots_ = ui::ImageView::make("feed_row_dots", {23, h - 10, 2, 8});
    cell->topDots_->setAutoresizingMask(ui::kViewMinYMargin);
    cell->bottomDots_ = ui::ImageView::make("feed_row_dots", {23, 2, 2, 8});
    for (const auto& image : {cell->dash_, cell->topDots_, cell->bottomDots_}) cell->addSubview(image);

    cell->titleText_ = ui::HyperlinkTextField::make({}, {48, 28, 200, h - 36});
    cell->titleText_->setAutoresizingMask(ui::kViewHeightSizable);
    cell->actionText_ = ui::TextField::label("", {48, 6, 180, 20});
    cell->notificationTime_ = ui::TextField::label("", {252, h - 26, 60, 16});
    cell->notificationTime_->setAutoresizingMask(ui::kViewMinYMargin);
    cell->dismissButton_ = ui::Button::make("", {290, 6, 20, 20});
    cell->dismissButton_->setImageName("icon_activity_feed_dismiss");
    cell->dismissButton_->setToolTip("Dismiss");
    cell->dismissButton_->setAction(std::string(kDismissAction));
    cell->dismissButton_->setTarget(std::static_pointer_cast<ui::ActionTarget>(cell));
    cell->topLine_ = ui::Box::make({0, h - 1, kWidth, 1});
    cell->topLine_->setAutoresizingMask(ui::kViewMinYMargin | ui::kViewWidthSizable);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->titleText_, cell->actionText_, cell->notificationTime_, cell->dismissButton_, cell->topLine_})
        cell->addSubview(view);

    std::weak_ptr<StatusNotificationCellView> weak = cell;
    cell->setActionHandler(std::string(kDismissAction), [weak](ui::UserInterfaceItem*) {
        if (auto self = weak.lock()) self->dismissButtonClicked();
    });
    cell->awakeFromNib();
    return cell;
}

StatusNotificationCellView::StatusNotificationCellView(ui::Rect frame) : ZKNTableCellView(frame) {
    installTrackingArea();
}

StatusNotificationCellView::~StatusNotificationCellView() {
    if (trackingArea_) removeTrackingArea(trackingArea_);
}

void StatusNotificationCellView::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    ZKNTableCellView::awakeFromNib();
    installTrackingArea();
}

void StatusNotificationCellView::installTrackingArea() {
    ZK_DCHECK_MAIN_THREAD();
    if (trackingArea_) removeTrackingArea(trackingArea_);
    trackingArea_ = addTrackingArea(bounds(), kTrackingOptions);
}

void StatusNotificationCellView::updateTrackingAreas() {
    ZK_DCHECK_MAIN_THREAD();
    ZKNTableCellView::updateTrackingAreas();
    installTrackingArea();
    // Only a row in a window can be under the pointer.
    const bool inside = window() && bounds().contains(GetViewPointFromCurrentMouse(*this));
    if (titleText_ && inside != isHovering_) setIsHovering(inside);
}

void StatusNotificationCellView::mouseEntered(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    setIsHovering(true);
    invalidateCursorRects();
}

void StatusNotificationCellView::mouseMoved(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    if (!isHovering_) setIsHovering(true);
}

void StatusNotificationCellView::mouseExited(const ui::Event&) { setIsHovering(false); }

void StatusNotificationCellView::setObjectValue(const std::shared_ptr<FeedItem>& item) {
    ZK_DCHECK_MAIN_THREAD();
    feedItem_ = item;
    if (!item) return;
    setShouldNotifyBeforeDrawing(true);

    ui::AttributedString title = item->attributedTitle();
    const auto subtitle = item->attributedSubtitle();
    if (!subtitle.empty()) {
        title.append("\n", subtitle.runs().front().attributes);
        for (const auto& run : subtitle.runs()) title.append(run.text, run.attributes);
    }
    titleText_->setAttributedStringValue(std::move(title));

    if (const auto when = item->date()) {
        notificationTime_->setAttributedStringValue(attributedStringForDate(*when));
        notificationTime_->setHidden(false);
    } else {
        notificationTime_->setHidden(true);
        notificationTime_->setAttributedStringValue({});
    }
    if (auto icon = imageView()) icon->setImageName(item->icon().value_or(""));
    actionText_->setAttributedStringValue(item->attributedActionString());
    updateAppearanceForState();
}

ui::AttributedString StatusNotificationCellView::attributedStringForDate(base::Date date) {
    base::DateFormatter formatter;
    formatter.setLocale(base::Locale::currentLocale());
    std::string text;
    if (isToday(date)) {
        formatter.setTimeStyle(base::DateFormatter::Style::Short);
        text = base::asciiUppercased(formatter.stringFromDate(date));
    } else if (isYesterday(date)) {
        text = sidelook::localized("SIDELOOK_ITEM_DATE.YESTERDAY", "Yesterday");
    } else {
        formatter.setDateStyle(base::DateFormatter::Style::Short);
        text = base::asciiUppercased(formatter.stringFromDate(date));
    }
    ui::TextAttributes attributes;
    attributes.font = ui::Font::named("Helvetica Neue Light", 11);
    attributes.foreground = ZKPUtilities::colorFromHEX(0x404040);
    attributes.alignment = ui::TextAlignment::Left;
    return ui::AttributedString(std::move(text), attributes);
}

double StatusNotificationCellView::calculateCellHeight() const {
    ZK_DCHECK_MAIN_THREAD();
    double h = (actionText_ ? actionText_->bounds().height : 0) + 25;
    if (titleText_) {
        const auto& title = titleText_->attributedStringValue();
        if (title && !title->empty()) {
            const auto width = static_cast<float>(titleText_->bounds().width);
            h += static_cast<float>(ui::TextMeasurer::heightForWidth(*title, width));
        }
    }
    return std::max(h, kMinimumHeight);
}

void StatusNotificationCellView::updateAppearanceForState() {
    ZK_DCHECK_MAIN_THREAD();
    if (!titleText_) return;
    const bool clicked = isClicked();
    const bool setup = feedItem_ && feedItem_->type() == FeedItem::kTypeSetup;
    const bool hovering = isHovering_;
    if (hovering) setBackgroundColor(hoverColor());
    else if (clicked) setBackgroundColor(ui::Color::white());
    else if (setup) setBackgroundColor(setupColor());
    else setBackgroundColor(otherColor());
    actionText_->setHidden(!hovering);
    dismissButton_->setHidden(!hovering);
    if (!hovering && !clicked) notificationTime_->setHidden(setup);

    if (isTopCell_) {
        topLine_->setHidden(false);
        topLine_->setBoxType(ui::BoxType::Custom);
        topLine_->setBorderType(ui::BorderType::Line);
        topLine_->setBorderColor(ui::Color::gridColor());
    } else {
        topLine_->setHidden(true);
    }
    setNeedsDisplay(true);
}

void StatusNotificationCellView::setIsHovering(bool hovering) {
    ZK_DCHECK_MAIN_THREAD();
    isHovering_ = hovering;
    updateAppearanceForState();
}

bool StatusNotificationCellView::isClicked() const { return feedItem_ && feedItem_->isClicked(); }

void StatusNotificationCellView::setIsClicked(bool) { setIsHovering(false); }

bool StatusNotificationCellView::isViewed() const { return feedItem_ && feedItem_->isViewed(); }

void StatusNotificationCellView::setIsViewed(bool viewed) {
    ZK_DCHECK_MAIN_THREAD();
    if (!feedItem_ || feedItem_->isViewed() == viewed) return;
    feedItem_->setIsViewed(viewed);
    updateAppearanceForState();
}

void StatusNotificationCellView::dismissButtonClicked() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto item = feedItem_) item->markAsDismissed();
}
