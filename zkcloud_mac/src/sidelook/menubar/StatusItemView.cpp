/*
 * Draws the status bar icon with an optional count badge, and turns presses into delegate calls.
 * Layout is one chain: the icon's frame depends on the count, the badge is placed against the
 * icon's right edge, and the view's own width follows whichever of the two ends it. Count and
 * badge-preference changes rerun that chain, while highlight and server-state changes only request
 * a redraw, during which the icon is chosen again. The methods check for the main thread, and the
 * view must be owned by a shared pointer because it hands out references to itself.
 */
#include "sidelook/menubar/StatusItemView.h"

#include <exception>

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/menubar/BadgeView.h"
#include "sidelook/menubar/StatusItemViewDelegate.h"
#include "ui/ImageView.h"
#include "ui/StatusBar.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

StatusItemView::StatusItemView(ui::Rect frame) : ui::Control(frame) {}

// The constructor can't do this work, since a weak reference to the view exists only once a shared
// pointer owns it. Both subviews must be in place before setup, which dereferences them unchecked.
std::shared_ptr<StatusItemView> StatusItemView::make(ui::Rect frame) {
    auto view = std::make_shared<StatusItemView>(frame);
    view->imageView_ = ui::ImageView::make({}, view->bounds());
    view->updateIcon();
    view->addSubview(view->imageView_);
    view->badgeView_ = BadgeView::make({12, 2, 13, 15});
    view->badgeView_->setHidden(true);
    view->addSubview(view->badgeView_);
    // The view owns the observation, so a strong capture would form a cycle and keep the view
    // alive for good.
    std::weak_ptr<StatusItemView> weak = view;
    view->observations_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        kPreferenceDidChangeNotification_BadgeNotifications, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->badgeConfigurationDidChange();
        }));
    view->setup();
    return view;
}

StatusItemView::~StatusItemView() { cleanup(); }

void StatusItemView::cleanup() { observations_.clear(); }

void StatusItemView::setBadgeCount(std::uint64_t count) {
    ZK_DCHECK_MAIN_THREAD();
    if (count == badgeCount_) return;
    badgeCount_ = count;
    setup();
}

// No layout is needed: drawRect picks the image again from the flags.
void StatusItemView::setHighlighted(bool highlighted) {
    ZK_DCHECK_MAIN_THREAD();
    isHighlighted_ = highlighted;
    setNeedsDisplay();
}

void StatusItemView::setServerIsUnavailable(bool unavailable) {
    ZK_DCHECK_MAIN_THREAD();
    serverIsUnavailable_ = unavailable;
    setNeedsDisplay();
}

std::optional<ui::Image> StatusItemView::statusImageForState(std::int64_t state) {
    if (state < kStateNormal || state > kStateHighlighted) return std::nullopt;
    return ui::Image::named(kImageName);
}

// Without an image the size is zero, which leaves the icon view just its padding of 4 or 8.
ui::Size StatusItemView::imageSize() {
    auto image = statusImageForState(kStateNormal);
    return image ? image->size() : ui::Size{};
}

std::int64_t StatusItemView::iconState() const {
    ZK_DCHECK_MAIN_THREAD();
    if (isHighlighted_) return kStateHighlighted;
    if (serverIsUnavailable_) return kStateServerUnavailable;
    return kStateNormal;
}

// The order matters: setupBadgeView reads the icon frame set before it, and setupFrame reads the
// frames and visibility left by both.
void StatusItemView::setup() {
    ZK_DCHECK_MAIN_THREAD();
    ++layoutCount_;
    setupImageView();
    setupBadgeView();
    setupFrame();
}

// For an image 20 wide, the icon view is 28 wide with a centred image at count 0, and 24 wide with
// the image pushed right, towards the badge, at other counts.
void StatusItemView::setupImageView() {
    ZK_DCHECK_MAIN_THREAD();
    ui::Rect frame = imageView_->frame();
    frame.width = imageSize().width + (badgeCount_ != 0 ? 4 : 8);
    imageView_->setFrame(frame);
    imageView_->setImageAlignment(badgeCount_ != 0 ? ui::ImageAlignment::Right : ui::ImageAlignment::Center);
}

void StatusItemView::setupBadgeView() {
    ZK_DCHECK_MAIN_THREAD();
    badgeView_->setString(base::format("%lu", static_cast<unsigned long>(badgeCount_)));
    ui::Rect frame = badgeView_->frame();
    // Measured after the string is set, so the badge grows with the number of digits.
    const ui::Rect needed = badgeView_->boundingRect();
    frame.width = needed.width;
    frame.height = needed.height;
    if (ConfigurationPreferencesController::showAnyNotificationsOnBadge() && badgeCount_ != 0) {
        // The badge overlaps the icon view by 3: with the icon at x 0 and 24 wide, the badge
        // starts at 21.
        frame.x = imageView_->frame().x + imageView_->frame().width - 3;
        badgeView_->setHidden(false);
        badgeView_->setNeedsDisplay();
    } else {
        badgeView_->setHidden(true);
    }
    badgeView_->setFrame(frame);
}

void StatusItemView::setupFrame() {
    ZK_DCHECK_MAIN_THREAD();
    ui::Rect frame = this->frame();
    // The badge shows exactly when setupBadgeView decided so.
    const ui::Rect& edge = badgeView_->isHidden() ? imageView_->frame() : badgeView_->frame();
    // The right edge of the last visible part becomes the width: a badge at 21 that is 13 wide
    // gives 34.
    frame.width = edge.x + edge.width;
    setFrame(frame);
    // The bar has to arrange its items again after a width change; a view not yet tied to an item
    // skips this.
    if (auto item = statusItem()) ui::StatusBar::system().layout();
}

void StatusItemView::updateIcon() { imageView_->setImage(statusImageForState(iconState())); }

void StatusItemView::statusItemPressed(const std::shared_ptr<void>& sender) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto target = delegate()) target->statusItemPressed(sender);
}

void StatusItemView::badgeConfigurationDidChange() {
    ZK_DCHECK_MAIN_THREAD();
    // The layout runs in a later turn of the main queue, after the current notification has been
    // handled. The weak reference lets the view go away in between.
    std::weak_ptr<StatusItemView> weak = std::static_pointer_cast<StatusItemView>(shared_from_this());
    base::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->setup();
    });
}

void StatusItemView::mouseDown(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    // Holds the view for the whole method, even if the delegate drops its own reference during the
    // press.
    auto self = shared_from_this();
    statusItemPressed(self);
    isHighlighted_ = !isHighlighted_;
    setNeedsDisplay();
}

// A release that counts as a click is ignored; with a click count of 0 the delegate hears that the
// press was cancelled.
void StatusItemView::mouseUp(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (event.clickCount != 0) return;
    if (auto target = delegate()) target->statusItemCancelledPress(shared_from_this());
}

void StatusItemView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    ZK_DCHECK_MAIN_THREAD();
    try {
        updateIcon();
        if (auto item = statusItem()) item->drawStatusBarBackgroundInRect(context, bounds(), false);
    } catch (const std::exception& exception) {
        if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
            tracker->trackException(exception.what(), "StatusItemView", "drawRect:");
    }
    // Outside the try block, so the base class still draws after an exception was reported.
    ui::Control::drawRect(context, dirtyRect);
}

std::vector<std::string> StatusItemView::accessibilityAttributeNames() const {
    ZK_DCHECK_MAIN_THREAD();
    return {std::string(kAccessibilityRoleAttribute), std::string(kAccessibilityEnabledAttribute),
            std::string(kAccessibilityTitleAttribute), std::string(kAccessibilityIdentifierAttribute)};
}

// Answers the four names listed by accessibilityAttributeNames; keep the two in step. Other names
// give an empty value.
base::Value StatusItemView::accessibilityAttributeValue(std::string_view attribute) const {
    ZK_DCHECK_MAIN_THREAD();
    if (attribute == kAccessibilityTitleAttribute || attribute == kAccessibilityIdentifierAttribute)
        return base::Value(std::string(kAccessibilityName));
    if (attribute == kAccessibilityRoleAttribute) return base::Value(accessibilityRole());
    if (attribute == kAccessibilityEnabledAttribute) return base::Value(isEnabled());
    return {};
}

// Takes the same path to the delegate as a mouse press but leaves the highlight alone, and reports
// success even when no delegate is set.
bool StatusItemView::accessibilityPerformPress() {
    ZK_DCHECK_MAIN_THREAD();
    statusItemPressed(shared_from_this());
    return true;
}
