/*
 * Drives the drop-down's notification feed from outside: a test hands items to the notifications
 * controller, announces the sync and reads the outcome from the table's cell views. The fixture
 * opens the companion's window and keeps the window controller, feed and table that the tests
 * share. sync() runs pending work before it returns, so assertions see the rows it led to. Clicks
 * and hovers come from a simulated user and are checked on the item's flags, the row's look, the
 * tracked events and the started commands. Clicked, viewed and dismissed are state of the item, so
 * the same object keeps them through a later sync.
 */
#include "sidelook/window/contents/StatusNotificationsViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "reusable/ZKNTableView.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/activity/v1/ZKWTooltipFeedItem.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "sidelook/window/contents/MainContainerViewController.h"
#include "sidelook/window/contents/StatusNotificationCellView.h"
#include "support/RunLoopPump.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Box.h"
#include "ui/Button.h"
#include "ui/HyperlinkTextField.h"
#include "ui/User.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "utilities/Color+Helpers.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"

namespace {

// A feed item whose click succeeds (marking it clicked) or reports the error it is given, and whose
// title may carry one link.
class RowItem : public FeedItem {
public:
    // The default date is evaluated at each construction, so an item made without one carries the
    // time it was built. Passing nullopt makes an undated item, which the time field and setup row
    // tests need.
    explicit RowItem(std::string title, std::optional<base::Date> when = base::Clock::now(), std::int64_t kind = kTypeTransaction) {
        setTitle(std::move(title));
        setDate(when);
        setType(kind);
    }
    // The link sits on an extra run at the end of the attributed text; title() is left as it was.
    ui::AttributedString attributedTitle() const override {
        auto text = FeedItem::attributedTitle();
        if (link) {
            ui::TextAttributes attributes;
            attributes.link = link;
            text.append(" more", attributes);
        }
        return text;
    }
    // On success error is left untouched, so a caller has to start with an empty one to tell the
    // two outcomes apart. An item that reports an error stays unclicked.
    void performClickAction(std::optional<base::Error>& error) override {
        if (clickError) error = clickError;
        else markAsClicked();
    }
    std::optional<std::string> link;
    std::optional<base::Error> clickError;
};

std::shared_ptr<RowItem> item(std::string title) { return std::make_shared<RowItem>(std::move(title)); }

// The companion (state 2, signed in, intro dismissed) with its window showing the feed table.
class StatusNotificationsViewControllerTest : public menubartest::CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        menubartest::installRealDropDown();
        openWindow();
        // The flag is stored before the companion is made, so it is already in place when the
        // window first shows its contents.
        base::UserDefaults::standard().setBool(true, INTRO_STATE_IS_DISMISSED);
        makeCompanion(2);
        windowController = std::dynamic_pointer_cast<StatusItemWindowController>(companion->statusItemWindowController());
        windowController->toggleDisplay(nullptr, {100, 500});
        feed = windowController->mainContainerViewController()->statusNotificationsViewController();
        (void)feed->view();
        // The feed's view is requested just before this for its effect alone, and the table is
        // taken afterwards.
        table = feed->statusNotificationsTable();
    }
    // The feed controller now holds these items, and says so.
    void sync(FeedItem::Items items) {
        // The array is replaced first, so whoever hears the notification finds the new items; the
        // pump then runs the work still pending before the test looks at the table.
        companion->notificationsController()->setNotificationsArray(std::move(items));
        base::NotificationCenter::defaultCenter().post(ZKN_NOTIFICATIONS_DID_SYNC, nullptr);
        zktest::pumpPending();
    }
    // The result is null when the row has no view or one of another class, so a row must be on
    // display before its cell is used.
    std::shared_ptr<StatusNotificationCellView> cell(std::int64_t row) const {
        return std::dynamic_pointer_cast<StatusNotificationCellView>(table->viewAtColumn(0, row, false));
    }
    // Titles are read from the cells rather than from the feed's own list, so a row still showing
    // the wrong item after an update is caught.
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (std::int64_t row = 0; row < table->numberOfRows(); ++row) titles.push_back(cell(row)->feedItem()->title());
        return titles;
    }

    std::shared_ptr<StatusItemWindowController> windowController;
    std::shared_ptr<StatusNotificationsViewController> feed;
    std::shared_ptr<ZKNTableView> table;
};

// The rule under test: rows slide in only when the new list is the old one with items added on
// top. Any other difference tried here rebuilds the table without animation.
TEST_F(StatusNotificationsViewControllerTest, NewItemsAtTheTopComeInAsAnimatedRowsOtherChangesReload) {
    auto a = item("A"), b = item("B"), hidden = item("dismissed");
    hidden->setIsDismissed(true);
    sync({a, b, hidden});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(windowController->mainContainerViewController()->placedView(), feed->view());
    auto rowA = cell(0), rowB = cell(1);
    menubartest::advance(1);  // the first rows came in animated too

    sync({item("N1"), item("N2"), a, b});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"N1", "N2", "A", "B"}));
    EXPECT_TRUE(cell(0)->isAnimating());
    EXPECT_TRUE(cell(1)->isAnimating());
    // Presentation values are those on screen in mid-animation, while frame() is where the row
    // will end up.
    EXPECT_LT(cell(0)->presentationAlphaValue(), 1);
    EXPECT_GT(cell(0)->presentationFrame().y, cell(0)->frame().y);  // sliding down into place
    // The same view objects moved from rows 0 and 1 to rows 2 and 3, which shows that the old rows
    // were pushed down and not rebuilt.
    EXPECT_EQ(cell(2), rowA);
    EXPECT_EQ(cell(3), rowB);
    EXPECT_FALSE(rowA->isAnimating());
    EXPECT_TRUE(cell(0)->isTopCell());
    EXPECT_FALSE(cell(0)->topLine()->isHidden());
    EXPECT_TRUE(cell(2)->topLine()->isHidden());
    menubartest::advance(1);
    EXPECT_FALSE(cell(0)->isAnimating());

    // One new and one gone: the same count, reloaded.
    auto list = feed->notificationList();
    // The list was N1, N2, A, B. N3 enters and B leaves, so the count stays at 4 and comparing
    // counts alone would miss the change.
    sync({item("N3"), list[0], list[1], a});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"N3", "N1", "N2", "A"}));
    for (std::int64_t row = 0; row < 4; ++row) EXPECT_FALSE(cell(row)->isAnimating()) << row;
    EXPECT_TRUE(cell(0)->isTopCell());
    EXPECT_FALSE(cell(1)->isTopCell());

    // Two new at the top while the last one goes: the rows below must show their own items, so it reloads.
    list = feed->notificationList();
    // The list was N3, N1, N2, A and becomes five rows: two come in, A goes, and the count grows
    // by just 1. Inserting one row on the strength of that difference would leave the rows below
    // with the wrong items.
    sync({item("N4"), item("N5"), list[0], list[1], list[2]});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"N4", "N5", "N3", "N1", "N2"}));
    EXPECT_FALSE(cell(0)->isAnimating());
}

// Seventy is a floor, not a fixed height: an empty title gets exactly 70, while 400 letters need
// more.
TEST_F(StatusNotificationsViewControllerTest, RowsAreAtLeastSeventyHighAndForeignRowsGetNothing) {
    auto empty = item("");
    auto wordy = item(std::string(400, 'w'));
    sync({empty, wordy});
    EXPECT_EQ(feed->heightOfRow(*table, 0), 70);
    EXPECT_EQ(table->rectOfRow(0).height, 70);
    EXPECT_GT(*feed->heightOfRow(*table, 1), 70);

    // The feed holds two items at this point, yet it answers for its own table alone: another
    // table gets zero rows, and no view even for row 0.
    auto other = ui::TableView::make();
    EXPECT_EQ(feed->numberOfRowsInTableView(*other), 0);
    // With two items the valid rows are 0 and 1, so -1 and 2 are the nearest ones outside. They
    // get no view and a height of 1 instead of 0.
    for (auto row : {-1, 2}) {
        EXPECT_FALSE(feed->viewForTableColumn(*table, nullptr, row));
        EXPECT_EQ(feed->heightOfRow(*table, row), 1.0);
    }
    EXPECT_FALSE(feed->viewForTableColumn(*other, nullptr, 0));
}

TEST_F(StatusNotificationsViewControllerTest, TheTimeFieldShowsTodaysTimeYesterdayOrTheShortDate) {
    const base::Date now = base::Clock::now();
    // The expected text comes from the same kind of formatter, so it follows the locale of the
    // machine running the test. One style is set per call, giving either a time or a date, and
    // ASCII letters are uppercased, so "pm" would become "PM".
    auto format = [](base::Date date, bool time) {
        base::DateFormatter formatter;
        if (time) formatter.setTimeStyle(base::DateFormatter::Style::Short);
        else formatter.setDateStyle(base::DateFormatter::Style::Short);
        return base::asciiUppercased(formatter.stringFromDate(date));
    };
    const base::Date older = dateFromPastDays(now, 10);
    // The second case adds twelve hours to the date one day back and must still land within
    // yesterday; its text is the literal word, not uppercased.
    struct Case {
        base::Date date;
        std::string text;
    } cases[] = {{now, format(now, true)}, {dateFromPastDays(now, 1).addingTimeInterval(12 * 3600), "Yesterday"}, {older, format(older, false)}};
    for (const auto& c : cases) {
        auto text = StatusNotificationCellView::attributedStringForDate(c.date);
        EXPECT_EQ(text.string(), c.text);
        EXPECT_EQ(text.runs().front().attributes.font, ui::Font::named("Helvetica Neue Light", 11));
    }
    auto undated = std::make_shared<RowItem>("undated", std::nullopt);
    sync({item("dated"), undated});
    EXPECT_EQ(cell(0)->notificationTime()->stringValue(), format(now, true));
    EXPECT_FALSE(cell(1)->notificationTime()->isHidden());  // shown, empty
    EXPECT_EQ(cell(1)->notificationTime()->stringValue(), "");
}

TEST_F(StatusNotificationsViewControllerTest, HoverClickedSetupAndOtherLooks) {
    auto clicked = item("clicked");
    clicked->setIsClicked(true);
    // A setup row hides its time because of its type. The missing date is not the reason, since an
    // undated transaction row keeps an empty but visible field.
    auto setup = std::make_shared<RowItem>("setup", std::nullopt, FeedItem::kTypeSetup);
    sync({item("other"), clicked, setup});
    struct Look {
        ui::Color background;
        bool actionShown, timeShown;
    };
    // The cell is fetched anew at each call, and the action text and dismiss button are expected
    // to appear and vanish together.
    auto expect = [&](std::int64_t row, const Look& look) {
        SCOPED_TRACE(row);
        auto row_ = cell(row);
        EXPECT_EQ(row_->backgroundColor(), look.background);
        EXPECT_EQ(row_->actionText()->isHidden(), !look.actionShown);
        EXPECT_EQ(row_->dismissButton()->isHidden(), !look.actionShown);
        EXPECT_EQ(row_->notificationTime()->isHidden(), !look.timeShown);
    };
    const Look other{rgbColorWithRed(232, 237, 242), false, true};
    const Look setupLook{rgbColorWithRed(198, 214, 231), false, false};
    expect(0, other);
    expect(1, {ui::Color::white(), false, true});
    expect(2, setupLook);

    ui::User::shared().hover(cell(2));
    EXPECT_TRUE(cell(2)->isHovering());
    expect(2, {rgbColorWithRed(210, 227, 238), true, false});
    // Moving onto row 0 is enough to end the hover on row 2, with no separate moveOut. Row 0 keeps
    // its time while hovered, unlike the setup row.
    ui::User::shared().hover(cell(0));
    expect(2, setupLook);
    expect(0, {rgbColorWithRed(210, 227, 238), true, true});
    ui::User::shared().moveOut(cell(0));
    expect(0, other);
}

TEST_F(StatusNotificationsViewControllerTest, ARowAboutToDrawMarksItsItemViewed) {
    auto shown = item("shown");
    sync({shown});
    EXPECT_FALSE(shown->isViewed());
    // Syncing alone leaves the item unviewed; the draw callback is what marks it, and the
    // controller's unviewed count drops to 0 with it.
    cell(0)->viewWillDraw();
    EXPECT_TRUE(shown->isViewed());
    EXPECT_EQ(companion->notificationsController()->unviewedNotificationsCount(), 0);

    // A row outside the table is not the feed's.
    auto loose = StatusNotificationCellView::loadFromLayout();
    auto elsewhere = item("elsewhere");
    // The cell gets its item directly, without any table, so drawing it has no feed to report to
    // and the flag stays off.
    loose->setObjectValue(elsewhere);
    loose->viewWillDraw();
    EXPECT_FALSE(elsewhere->isViewed());
}

TEST_F(StatusNotificationsViewControllerTest, AFailedClickKeepsTheWindowWithItsSheetAGoodOneHidesIt) {
    auto failing = item("failing"), good = item("good");
    failing->clickError = base::Error("Feed", 7, {{"NSLocalizedDescription", base::Value("The page is gone.")}});
    sync({failing, good});
    auto window = windowController->window();

    // The answer is prepared before the click that raises the sheet. The sheet is still attached
    // right after the click, and the pump then lets the answer through, so the checks before and
    // after the pump cannot trade places.
    ui::User::shared().willClick("Ok");
    ui::User::shared().clickRow(table, 0);
    EXPECT_TRUE(window->attachedSheet());
    EXPECT_TRUE(windowController->isWindowShowing());
    EXPECT_FALSE(failing->isClicked());
    zktest::pumpPending();
    // The size is asserted before the first record is read, as a missing sheet would otherwise
    // mean indexing an empty list.
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    const auto& sheet = ui::User::shared().records()[0];
    EXPECT_EQ(sheet.kind, "sheet");
    EXPECT_EQ(sheet.messageText, "Unable to open Sidelook item");
    EXPECT_EQ(sheet.informativeText, "The page is gone.");
    EXPECT_EQ(sheet.buttons, (std::vector<std::string>{"Ok"}));
    EXPECT_TRUE(windowController->isWindowShowing());

    ui::User::shared().clickRow(table, 1);
    EXPECT_TRUE(good->isClicked());
    EXPECT_FALSE(windowController->isWindowShowing());
    EXPECT_EQ(cell(1)->backgroundColor(), ui::Color::white());
    // Both clicks are tracked, the failed one included, so the event counts attempts and not
    // successful openings.
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Sidelook/ActivityItemClicked", "Sidelook/ActivityItemClicked"}));
}

TEST_F(StatusNotificationsViewControllerTest, AClickOnAnActivityRowNamesItsFeatureAndType) {
    auto record = std::make_shared<VexoActivityItem>(base::Dictionary{
        {"activityId", base::Value("t1")},
        {"activityType", base::Value("tooltip")},
        {"action", base::Value(base::Dictionary{{"type", base::Value("ROUTE")}, {"path", base::Value("invoice?txnId=5")}})}});
    auto tip = std::make_shared<ZKWTooltipFeedItem>(record);
    tip->setTitle("tip");
    sync({tip});
    ui::User::shared().clickRow(table, 0);
    ASSERT_EQ(tracker->events.size(), 1u);
    // The feature is the part of the path before the question mark: "invoice?txnId=5" gives
    // "invoice". The started command still receives the whole path with its query.
    EXPECT_EQ(tracker->events[0].segments,
              (base::Dictionary{{"feature", base::Value("invoice")}, {"activityType", base::Value("tooltip")}}));
    auto command = lastStarted<OpenZKWWindowNavigationCommand>();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->zkwDeepLink(), std::optional<std::string>("invoice?txnId=5"));
}

// A link that counts as a click marks the item even when it leads to no route; an https link opens
// outside and leaves the item unclicked, and an ftp link does neither.
TEST_F(StatusNotificationsViewControllerTest, TitleLinksOpenARouteOrAnHttpsPageOnly) {
    struct Case {
        std::string link;
        bool clicked;
        std::optional<std::string> route;
        bool openedOutside;
    } cases[] = {
        {"invoice?txnId=17", true, "invoice?txnId=17", false},
        {"elsewhere/page", true, std::nullopt, false},  // no route of the web application
        {"ftp://files.example.com/report", false, std::nullopt, false},
        {"https://help.example.com/feed", false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        auto linked = item("linked");
        linked->link = c.link;
        sync({linked});
        // Commands from the previous case are dropped; otherwise "elsewhere/page", which starts
        // none, would find the invoice command of the case before it.
        started.clear();
        // The list of opened URLs keeps growing from case to case, so its length is noted here and
        // just the entries added after it are compared.
        const auto openedBefore = ui::Application::shared().openedURLs().size();

        ASSERT_TRUE(cell(0)->titleText()->clickLink(c.link));
        EXPECT_EQ(linked->isClicked(), c.clicked);
        auto command = lastStarted<OpenZKWWindowNavigationCommand>();
        EXPECT_EQ(command ? command->zkwDeepLink() : std::optional<std::string>(), c.route);
        if (command) {
            EXPECT_EQ(command->windowInitiator(), std::optional<std::string>("SidelookFeed"));
            EXPECT_EQ(cell(0)->backgroundColor(), ui::Color::white());
            EXPECT_TRUE(cell(0)->actionText()->isHidden());
        }
        const auto& opened = ui::Application::shared().openedURLs();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(openedBefore), opened.end()),
                  c.openedOutside ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        // Unlike a successful click on the row, a click on a title link leaves the window open.
        EXPECT_TRUE(windowController->isWindowShowing());
    }
}

TEST_F(StatusNotificationsViewControllerTest, ADismissedRowGoesAndStaysAway) {
    auto keep = item("keep"), drop = item("drop");
    sync({drop, keep});
    // The dismiss button is hidden until its row is hovered, so the pointer has to arrive before
    // the click.
    ui::User::shared().hover(cell(0));
    ui::User::shared().click(cell(0)->dismissButton());
    zktest::pumpPending();
    EXPECT_TRUE(drop->isDismissed());
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"keep"}));

    // The same object comes back in the list with its dismissed flag still set, and the feed
    // filters it out again: two items in, one row shown.
    sync({drop, keep});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"keep"}));
}

}  // namespace
