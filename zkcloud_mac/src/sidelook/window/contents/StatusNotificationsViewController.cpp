#include "sidelook/window/contents/StatusNotificationsViewController.h"

#include <algorithm>
#include <optional>

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "net/URL.h"
#include "reusable/ColorView.h"
#include "reusable/ZKNTableCellView.h"
#include "reusable/ZKNTableView.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/FeedItemUtil.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/activity/v1/ZKWActivityFeedItem.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/menubar/StatusItemWindowControllerInterface.h"
#include "sidelook/window/contents/StatusNotificationCellView.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Box.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"
#include "utilities/Color+Helpers.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr double kWidth = 320, kHeight = 348;
constexpr std::string_view kAction = "statusNotificationAction:";

using sidelook::localized;

using sidelook::feedController;


ui::Box& styleLine(ui::Box& line) {
    line.setBoxType(ui::BoxType::Custom);
    line.setBorderType(ui::BorderType::Line);
    line.setBorderColor(rgbColorWithRed(166, 166, 166));
    return line;
}

}  // namespace

std::shared_ptr<StatusNotificationsViewController> StatusNotificationsViewController::make() {
    auto controller = std::make_shared<StatusNotificationsViewController>();
    controller->registerForNotifications();
    return controller;
}

StatusNotificationsViewController::StatusNotificationsViewController()
    : ZKNViewController(std::string(kNibName), nullptr) {}

StatusNotificationsViewController::~StatusNotificationsViewController() = default;

void StatusNotificationsViewController::registerForNotifications() {
    ZK_DCHECK_MAIN_THREAD();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<StatusNotificationsViewController> weak = weak_from_this();
    auto on = [&](std::string_view name, void (StatusNotificationsViewController::*handler)(const base::Notification&)) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock()) ((*self).*handler)(n);
        }));
    };
    on(SidelookLoggedInNotification, &StatusNotificationsViewController::sidelookLoginSuccessful);
    on(ZKN_NOTIFICATIONS_DID_SYNC, &StatusNotificationsViewController::notificationsDidSync);
    on(kZKNTableCellViewWillDrawNotification, &StatusNotificationsViewController::tableCellViewWillDraw);
    on(FEED_ITEM_STATE_CHANGED, &StatusNotificationsViewController::feedItemDidChange);
}

void StatusNotificationsViewController::loadView() {
    ZK_DCHECK_MAIN_THREAD();
    auto root = ColorView::make({0, 0, kWidth, kHeight});
    colorView_ = ColorView::make({0, 1, kWidth, kHeight - 2});
    colorView_->setAutoresizingMask(ui::kViewWidthSizable | ui::kViewHeightSizable);
    root->addSubview(colorView_);

    auto scroll = ui::ScrollView::make({0, 1, kWidth, kHeight - 2});
    scroll->setAutoresizingMask(ui::kViewWidthSizable | ui::kViewHeightSizable);
    statusNotificationsTable_ = ZKNTableView::make({0, 0, kWidth, kHeight - 2});
    statusNotificationsTable_->addTableColumn({"StatusNotificationColumn", "", kWidth, kWidth});
    statusNotificationsTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
    statusNotificationsTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
    statusNotificationsTable_->setTarget(std::static_pointer_cast<ui::ActionTarget>(shared_from_this()));
    statusNotificationsTable_->setAction(std::string(kAction));
    scroll->setDocumentView(statusNotificationsTable_);
    root->addSubview(scroll);

    topLine_ = ui::Box::make({0, kHeight - 1, kWidth, 1});
    topLine_->setAutoresizingMask(ui::kViewWidthSizable | ui::kViewMinYMargin);
    bottomLine_ = ui::Box::make({0, 0, kWidth, 1});
    bottomLine_->setAutoresizingMask(ui::kViewWidthSizable | ui::kViewMaxYMargin);
    root->addSubview(topLine_);
    root->addSubview(bottomLine_);

    std::weak_ptr<StatusNotificationsViewController> weak = weak_from_this();
    setActionHandler(std::string(kAction), [weak](ui::UserInterfaceItem*) {
        if (auto self = weak.lock()) self->statusNotificationAction();
    });
    setView(root);
    awakeFromNib();
}

void StatusNotificationsViewController::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    const auto background = rgbColorWithRed(243, 243, 243);
    if (auto root = std::dynamic_pointer_cast<ColorView>(view())) root->setBackgroundColor(background);
    statusNotificationsTable_->setBackgroundColor(background);
    statusNotificationsTable_->setGridColor(ui::Color::gridColor());
    styleLine(*topLine_);
    styleLine(*bottomLine_);
}

FeedItem::Items StatusNotificationsViewController::shownFeedItems() {
    FeedItem::Items shown;
    if (auto feed = feedController())
        for (const auto& item : feed->notificationsArray())
            if (item && item->shouldShowInFeed()) shown.push_back(item);
    return shown;
}

// ---- Keeping the list

void StatusNotificationsViewController::sidelookLoginSuccessful(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto feed = feedController()) {
        feed->initializeNotificationsArrays();
        feed->setIsRefreshRequired(true);
        feed->refreshNotificationsNow();
    }
    notificationList_ = shownFeedItems();
    (void)view();
    statusNotificationsTable_->reloadData();
}

void StatusNotificationsViewController::notificationsDidSync(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    auto previous = std::move(notificationList_);
    notificationList_ = shownFeedItems();
    (void)view();
    const std::size_t n = previous.size(), m = notificationList_.size();
    // Only items new at the top come in as rows of their own; the rows below must still show their items,
    // so any other change (one gone, an older one added) reloads.
    const bool onlyNewAtTop = m > n && std::equal(previous.begin(), previous.end(), notificationList_.end() - static_cast<std::ptrdiff_t>(n));
    if (!onlyNewAtTop) {
        statusNotificationsTable_->reloadData();
        return;
    }
    ui::IndexSet rows;
    for (std::size_t row = 0; row < m - n; ++row) rows.insert(static_cast<std::int64_t>(row));
    statusNotificationsTable_->beginUpdates();
    statusNotificationsTable_->insertRowsAtIndexes(rows, kInsertAnimation);
    statusNotificationsTable_->endUpdates();
    // The row that was on top no longer is: only row 0 draws the top line.
    auto moved = std::dynamic_pointer_cast<StatusNotificationCellView>(
        statusNotificationsTable_->viewAtColumn(0, static_cast<std::int64_t>(m - n), false));
    if (moved && moved->isTopCell()) {
        moved->setIsTopCell(false);
        moved->updateAppearanceForState();
    }
}

void StatusNotificationsViewController::feedItemDidChange(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto item = std::dynamic_pointer_cast<FeedItem>(notification.senderObject());
    if (!item || !item->isDismissed()) return;
    auto found = std::find_if(notificationList_.begin(), notificationList_.end(),
                              [&](const auto& shown) { return shown == item || shown->isEqual(*item); });
    if (found == notificationList_.end()) return;
    notificationList_.erase(found);
    (void)view();
    statusNotificationsTable_->reloadData();
}

void StatusNotificationsViewController::tableCellViewWillDraw(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<StatusNotificationCellView>(notification.senderObject());
    if (!cell || !statusNotificationsTable_ || !cell->isDescendantOf(*statusNotificationsTable_)) return;
    if (auto item = cell->feedItem()) item->markAsViewed();
}

// ---- Rows

std::int64_t StatusNotificationsViewController::numberOfRowsInTableView(ui::TableView& table) {
    ZK_DCHECK_MAIN_THREAD();
    return &table == statusNotificationsTable_.get() ? static_cast<std::int64_t>(notificationList_.size()) : 0;
}

std::shared_ptr<StatusNotificationCellView> StatusNotificationsViewController::loadCellLayout() {
    ZK_DCHECK_MAIN_THREAD();
    auto cell = StatusNotificationCellView::loadFromLayout();
    cell->setIdentifier(std::string(StatusNotificationCellView::kIdentifier));
    return cell;
}

std::shared_ptr<ui::View> StatusNotificationsViewController::viewForTableColumn(ui::TableView& table,
                                                                                const ui::TableColumn*, std::int64_t row) {
    ZK_DCHECK_MAIN_THREAD();
    if (&table != statusNotificationsTable_.get() || row < 0 || row >= static_cast<std::int64_t>(notificationList_.size()))
        return nullptr;
    auto cell = std::dynamic_pointer_cast<StatusNotificationCellView>(
        table.makeViewWithIdentifier(std::string(StatusNotificationCellView::kIdentifier)));
    if (!cell) cell = loadCellLayout();
    cell->titleText()->setLinkDelegate(std::static_pointer_cast<ui::HyperlinkTextFieldDelegate>(shared_from_this()));
    cell->setIsTopCell(row == 0);
    cell->setObjectValue(notificationList_[static_cast<std::size_t>(row)]);
    return cell;
}

std::optional<double> StatusNotificationsViewController::heightOfRow(ui::TableView& table, std::int64_t row) {
    ZK_DCHECK_MAIN_THREAD();
    auto view = viewForTableColumn(table, nullptr, row);
    auto cell = std::dynamic_pointer_cast<StatusNotificationCellView>(view);
    const double height = cell ? cell->calculateCellHeight() : 0;
    // The view was made only to be measured.
    table.reuseView(view);
    return height == 0 ? 1.0 : height;
}

// ---- Clicks

void StatusNotificationsViewController::statusNotificationAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto table = statusNotificationsTable_;
    const std::int64_t row = table ? table->clickedRow() : -1;
    if (row < 0) return;
    auto cell = std::dynamic_pointer_cast<StatusNotificationCellView>(table->viewAtColumn(0, row, false));
    auto item = cell ? cell->feedItem() : nullptr;
    if (!item) return;
    auto companion = StatusItemController::sharedMenuBarController();
    if (companion) companion->activateApplication();

    std::optional<base::Error> error;
    item->performClickAction(error);
    const auto& windowController = companion ? companion->statusItemWindowController() : nullptr;
    if (error) {
        ZKP_LOG_ERROR(base::format("Unable to perform the click action. Error: %@", error->description()));
        auto window = windowController ? windowController->window() : table->window();
        auto alert = ui::Alert::make();
        alert->setStyle(ui::AlertStyle::Critical);
        alert->addButton(localized("SL.CLICKACTION.FAILED.BUTTON.OK", "Ok"));
        alert->setMessageText(localized("SL.CLICKACTION.FAILED.TITLE", "Unable to open Sidelook item"));
        alert->setInformativeText(error->localizedDescription());
        if (window) alert->beginSheetModalForWindow(window, [](std::int64_t) {});
    } else if (windowController && windowController->window() == table->window()) {
        windowController->hideWindow();
    }
    cell->setIsClicked(item->isClicked());
    base::Dictionary segments;
    if (auto v1 = std::dynamic_pointer_cast<ZKWActivityFeedItem>(item)) {
        if (auto feature = v1->getFeatureURL()) {
            segments.set("feature", base::Value(*feature));
            auto record = v1->activityItem();
            segments.set("activityType", base::Value(record ? record->activityType() : std::string()));
        }
    }
    sidelook::track("Sidelook", "ActivityItemClicked", std::move(segments));
}

void StatusNotificationsViewController::hyperlinkTextFieldDidClickLink(ui::HyperlinkTextField& field, const std::string& url) {
    ZK_DCHECK_MAIN_THREAD();
    openURLFrom(url, field.superview());
}

void StatusNotificationsViewController::openURLFrom(const std::string& url, const std::shared_ptr<ui::View>& sender) {
    ZK_DCHECK_MAIN_THREAD();
    const auto parsed = net::URL::parse(url);
    if (parsed && !parsed->scheme().empty()) {
        // Addresses from the feed leave the client only over https.
        if (!FeedItemUtil::isOpenableFeedAddress(url)) {
            ZKP_LOG_ERROR(base::format("Not opening the feed address %@: only https addresses are opened", url));
            return;
        }
        (void)ui::Application::shared().openURL(url);  // what the system's handler does is its own affair
        return;
    }
    if (auto cell = std::dynamic_pointer_cast<StatusNotificationCellView>(sender)) {
        if (auto item = cell->feedItem()) item->setIsClicked(true);
        cell->setIsClicked(true);
    }
    const auto route = FeedItemUtil::feedRoute(url);
    if (!route) {
        ZKP_LOG_ERROR(base::format("Not opening the feed link %@: it is no route of the web application", url));
        return;
    }
    if (auto companion = StatusItemControllerInterface::sharedMenuBarController()) {
        auto command = companion->createOpenZKWNavigationCommand();
        command->setMakeWindowKey(true);
        command->setZkwDeepLink(*route);
        command->setWindowInitiator(std::string(kWindowInitiator));
        command->beginNavigation();
    }
    sidelook::trackAppStart("AppStartedSidelookNotification");
    sidelook::track("Sidelook", "ActivityItemClicked", base::Dictionary{{"feature", base::Value(*route)}});
}
