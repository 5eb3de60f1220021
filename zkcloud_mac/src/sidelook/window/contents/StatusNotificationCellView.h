#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "reusable/ZKNTableCellView.h"
#include "ui/AttributedString.h"
#include "ui/View.h"

namespace ui {
class Box;
class Button;
class HyperlinkTextField;
class ImageView;
class TextField;
}  // namespace ui
class FeedItem;

// One row of the companion's feed table: the item's icon, its title with the subtitle below (the title
// may hold links), the time of the activity and, while the pointer is over the row, the action text and a
// dismiss button. The look follows hovering, the item's clicked flag and the item's type. Main thread.
class StatusNotificationCellView : public ZKNTableCellView {
public:
    static constexpr std::string_view kIdentifier = "StatusNotificationCellView";
    static constexpr double kMinimumHeight = 70;
    // Tracking over the row: entered and exited, moved, always active, during drags too.
    static constexpr std::uint64_t kTrackingOptions = ui::kTrackingMouseEnteredAndExited | ui::kTrackingMouseMoved |
                                                       ui::kTrackingActiveAlways | ui::kTrackingEnabledDuringMouseDrag;

    // The row layout: the row view with its fields, the tracking area installed.
    static std::shared_ptr<StatusNotificationCellView> loadFromLayout();
    explicit StatusNotificationCellView(ui::Rect frame);
    ~StatusNotificationCellView() override;
    std::string className() const override { return "StatusNotificationCellView"; }

    void awakeFromNib() override;
    void updateTrackingAreas() override;
    void mouseEntered(const ui::Event& event) override;
    void mouseMoved(const ui::Event& event) override;
    void mouseExited(const ui::Event& event) override;

    // Fills the row from the item; none keeps the row as it is.
    void setObjectValue(const std::shared_ptr<FeedItem>& item);
    const std::shared_ptr<FeedItem>& feedItem() const { return feedItem_; }
    // Today: the short time; yesterday: "Yesterday"; else the short date. Upper case but for the word.
    static ui::AttributedString attributedStringForDate(base::Date date);
    // The action field's height plus 25 plus what the title needs at its width, at least 70.
    double calculateCellHeight() const;

    void updateAppearanceForState();
    bool isHovering() const { return isHovering_; }
    void setIsHovering(bool hovering);
    bool isClicked() const;
    // Ends the hover look; the value itself is the item's.
    void setIsClicked(bool clicked);
    bool isViewed() const;
    void setIsViewed(bool viewed);
    bool isTopCell() const { return isTopCell_; }
    void setIsTopCell(bool top) { isTopCell_ = top; }
    void dismissButtonClicked();

    const std::shared_ptr<ui::HyperlinkTextField>& titleText() const { return titleText_; }
    const std::shared_ptr<ui::TextField>& actionText() const { return actionText_; }
    const std::shared_ptr<ui::TextField>& notificationTime() const { return notificationTime_; }
    const std::shared_ptr<ui::Button>& dismissButton() const { return dismissButton_; }
    const std::shared_ptr<ui::Box>& topLine() const { return topLine_; }
    std::uint64_t trackingArea() const { return trackingArea_; }

private:
    void installTrackingArea();

    std::shared_ptr<FeedItem> feedItem_;
    std::shared_ptr<ui::ImageView> dash_;
    std::shared_ptr<ui::ImageView> topDots_;
    std::shared_ptr<ui::ImageView> bottomDots_;
    std::shared_ptr<ui::HyperlinkTextField> titleText_;
    std::shared_ptr<ui::TextField> actionText_;
    std::shared_ptr<ui::Box> topLine_;
    std::shared_ptr<ui::Button> dismissButton_;
    std::shared_ptr<ui::TextField> notificationTime_;
    bool isHovering_ = false;
    bool isTopCell_ = false;
    std::uint64_t trackingArea_ = 0;
};
