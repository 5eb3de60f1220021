#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "sidelook/activity/FeedItem.h"
#include "ui/HyperlinkTextField.h"
#include "ui/TableView.h"
#include "uiNavigation/ZKNViewController.h"

namespace base {
struct Notification;
}
namespace ui {
class Box;
class View;
}  // namespace ui
class ColorView;
class StatusNotificationCellView;
class ZKNTableView;

// The feed view of the companion window: one row per shown feed item, in the feed controller's order.
// New items at the top come in as animated rows; a drawn row marks its item viewed; a click runs the
// item's click action and hides the window; title links open a route of the web application or an https
// page; the dismiss button removes a row for good. Main thread.
class StatusNotificationsViewController : public ZKNViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public ui::HyperlinkTextFieldDelegate,
                                          public std::enable_shared_from_this<StatusNotificationsViewController> {
public:
    static constexpr std::string_view kNibName = "StatusNotificationsView";
    static constexpr std::string_view kWindowInitiator = "SidelookFeed";
    // New rows fade in and slide down.
    static constexpr std::uint64_t kInsertAnimation = ui::kTableViewAnimationEffectFade | ui::kTableViewAnimationSlideDown;

    // Observes the sign-in, the feed's changes, the cells' draws and the items' state changes.
    static std::shared_ptr<StatusNotificationsViewController> make();
    StatusNotificationsViewController();
    ~StatusNotificationsViewController() override;
    std::string className() const override { return "StatusNotificationsViewController"; }

    void awakeFromNib();

    // Table data source and delegate: other tables, negative rows and rows past the list get nothing.
    std::int64_t numberOfRowsInTableView(ui::TableView& table) override;
    std::optional<double> heightOfRow(ui::TableView& table, std::int64_t row) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView& table, const ui::TableColumn* column,
                                                 std::int64_t row) override;

    // The table's action.
    void statusNotificationAction();
    // A link of a row's title: an address with a scheme opens outside the client when it is https; one
    // without is a route of the web application, opened in a company window when the feed may name it.
    void openURL(const std::string& url) { openURLFrom(url, nullptr); }
    void openURLFrom(const std::string& url, const std::shared_ptr<ui::View>& sender);
    void hyperlinkTextFieldDidClickLink(ui::HyperlinkTextField& field, const std::string& url) override;

    // The rows, in order.
    const FeedItem::Items& notificationList() const { return notificationList_; }
    const std::shared_ptr<ZKNTableView>& statusNotificationsTable() const { return statusNotificationsTable_; }
    const std::shared_ptr<ColorView>& colorView() const { return colorView_; }
    const std::shared_ptr<ui::Box>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::Box>& bottomLine() const { return bottomLine_; }

    // Notification handlers.
    void sidelookLoginSuccessful(const base::Notification& notification);
    void notificationsDidSync(const base::Notification& notification);
    void tableCellViewWillDraw(const base::Notification& notification);
    void feedItemDidChange(const base::Notification& notification);

protected:
    void loadView() override;

private:
    void registerForNotifications();
    // A new row from the row layout, with the rows' reuse identifier.
    std::shared_ptr<StatusNotificationCellView> loadCellLayout();
    // The feed controller's items that are to be shown.
    static FeedItem::Items shownFeedItems();

    std::shared_ptr<ZKNTableView> statusNotificationsTable_;
    std::shared_ptr<ColorView> colorView_;
    FeedItem::Items notificationList_;
    std::shared_ptr<ui::Box> topLine_;
    std::shared_ptr<ui::Box> bottomLine_;
    std::vector<base::ObserverToken> observations_;
};
