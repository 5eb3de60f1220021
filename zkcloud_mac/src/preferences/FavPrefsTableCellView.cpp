/*
 * Builds a row of the favourites list and shows or hides its remove button as the pointer enters
 * and leaves. setupTrackingArea must run before those events can arrive; it also keeps the
 * dictionary through which mouseEntered finds the pane and asks whether a drag is under way.
 */
#include "preferences/FavPrefsTableCellView.h"

#include "base/SequenceChecker.h"
#include "preferences/FavoritesPreferencesViewController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TextField.h"

std::shared_ptr<FavPrefsTableCellView> FavPrefsTableCellView::make(ui::Rect frame) {
    auto cell = std::make_shared<FavPrefsTableCellView>(frame);
    auto image = ui::ImageView::make("", {4, 4, 32, 32});
    // For a width of 280 the title spans 42 to 250 and the button starts at 254, so they do not
    // overlap.
    auto text = ui::TextField::label("", {42, 11, frame.width - 72, 18});
    auto remove = ui::Button::make("", {frame.width - 26, 10, 20, 20});
    remove->setImageName("removeFavorite");
    remove->setHidden(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{image, text, remove}) cell->addSubview(view);
    cell->setImageView(image);
    cell->setTextField(text);
    cell->setRemoveButton(remove);
    return cell;
}

void FavPrefsTableCellView::setupTrackingArea(const base::Dictionary& userInfo) {
    ZK_DCHECK_MAIN_THREAD();
    // The old area goes first, or enter and exit would be reported for both.
    if (trackingArea_) removeTrackingArea(*trackingArea_);
    userInfo_ = userInfo;
    trackingArea_ = addTrackingArea(bounds(),
                                    ui::kTrackingMouseEnteredAndExited | ui::kTrackingActiveInActiveApp |
                                        ui::kTrackingEnabledDuringMouseDrag,
                                    userInfo);
}

void FavPrefsTableCellView::mouseEntered(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    if (!removeButton_) return;
    auto reference = userInfo_.get("controller").asObjectOf<FavPrefsPaneReference>();
    auto pane = reference ? reference->pane() : nullptr;
    // When the pane is gone or was never given, no drag is assumed and the button shows.
    removeButton_->setHidden(pane && pane->dragInProgress());
}

void FavPrefsTableCellView::mouseExited(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    if (removeButton_) removeButton_->setHidden(true);
}

void FavPrefsTableCellView::setBackgroundStyle(ui::BackgroundStyle style) {
    ZK_DCHECK_MAIN_THREAD();
    ui::TableCellView::setBackgroundStyle(style);
    if (auto text = textField())
        text->setTextColor(style == ui::BackgroundStyle::Emphasized ? ui::Color::white() : ui::Color::black());
}
