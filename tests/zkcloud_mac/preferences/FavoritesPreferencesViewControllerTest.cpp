#include "preferences/FavoritesPreferencesViewController.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "preferences/FavPrefsTableCellView.h"
#include "zkcloud_mac/preferences/PreferencesTestSupport.h"
#include "reusable/ZKNTableView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Pasteboard.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

class FavoritesPreferencesViewControllerTest : public preftest::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        setFavourites({"One", "Two", "Three"});
        pane = FavoritesPreferencesViewController::make();
        window = ui::Window::make("Favorites", {0, 0, 600, 400});
        window->setContentView(pane->view());
        window->makeKeyAndOrderFront();
        pane->updateFavoritesUI();
        table = pane->tableView();
    }
    void TearDown() override {
        pane.reset();
        window.reset();
        PreferencesTest::TearDown();
    }
    std::uint64_t drag(std::int64_t from, std::int64_t row, ui::TableViewDropOperation op = ui::TableViewDropOperation::Above) {
        return ui::User::shared().dragRows(table, {from}, row, op);
    }
    std::shared_ptr<FavPrefsTableCellView> cell(std::int64_t row) {
        return std::dynamic_pointer_cast<FavPrefsTableCellView>(table->viewAtColumn(0, row, true));
    }

    std::shared_ptr<FavoritesPreferencesViewController> pane;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ZKNTableView> table;
};

TEST_F(FavoritesPreferencesViewControllerTest, ShowsTheStoresOwnListWithItsTexts) {
    EXPECT_EQ(pane->favoritesList(), &*store->favoritesList());
    EXPECT_EQ(table->numberOfRows(), 3);
    EXPECT_TRUE(pane->emptyTableView()->isHidden());
    EXPECT_EQ(pane->nameLabel()->stringValue(), "Name");
    EXPECT_EQ(pane->urlLabel()->stringValue(), "Web URL");
    EXPECT_EQ(pane->removeMenuItem()->title(), "Remove this item");
    EXPECT_EQ(pane->selectMenuItem()->title(), "Select this page");
    EXPECT_EQ(window->firstResponder(), std::static_pointer_cast<ui::Responder>(table));
    EXPECT_EQ(table->registeredDraggedTypes(), (std::vector<std::string>{"FavoritesTableViewDragAndDropDataType"}));
    auto row = cell(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textField()->stringValue(), "Two");
    EXPECT_EQ(row->fav(), (*store->favoritesList())[1]);
    EXPECT_TRUE(row->removeButton()->isHidden());
    EXPECT_EQ(row->imageView()->frame().size(), (ui::Size{32, 32}));
    // Nothing selected: empty, disabled fields; a selection fills them.
    EXPECT_EQ(pane->nameField()->stringValue(), "");
    EXPECT_FALSE(pane->nameField()->isEnabled());
    EXPECT_FALSE(pane->addRemoveControl()->isEnabledForSegment(1));
    ui::User::shared().clickRow(table, 2);
    EXPECT_EQ(pane->nameField()->stringValue(), "Three");
    EXPECT_EQ(pane->urlField()->stringValue(), "https://app.zelkara-online.example/app/Three");
    EXPECT_TRUE(pane->nameField()->isEnabled());
    EXPECT_TRUE(pane->addRemoveControl()->isEnabledForSegment(1));
}

TEST_F(FavoritesPreferencesViewControllerTest, RenamesAsTypedEvenToAnEmptyName) {
    ui::User::shared().clickRow(table, 1);
    pane->nameField()->setStringValue("");
    const int before = announced;
    pane->renameItemAction();
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "", "Three"}));
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_GT(announced, before);
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Toolbar/RenameFavorite"}));
    EXPECT_EQ(tracker->events[0].segments->get("feature").stringValue(), "");
    // Saved while the name is still being edited (the field has the keyboard).
    pane->nameField()->setStringValue("Second");
    (void)window->makeFirstResponder(pane->nameField());
    pane->saveNameIfOpen();
    EXPECT_EQ(titles()[1], "Second");
}

TEST_F(FavoritesPreferencesViewControllerTest, RemovingTheLastEntryShowsTheEmptyView) {
    setFavourites({"Only"});
    pane->updateFavoritesUI();
    ui::User::shared().clickRow(table, 0);
    // The row's remove button sends its action to the pane.
    auto row = cell(0);
    ASSERT_TRUE(row);
    row->removeButton()->setHidden(false);
    ui::User::shared().click(row->removeButton());
    EXPECT_TRUE(store->favoritesList()->empty());
    EXPECT_FALSE(pane->emptyTableView()->isHidden());
    EXPECT_FALSE(pane->nameField()->isEnabled());
    EXPECT_FALSE(pane->addRemoveControl()->isEnabledForSegment(1));
    ASSERT_EQ(tracker->names(), (std::vector<std::string>{"Toolbar/RemoveFavorite"}));
    EXPECT_EQ(tracker->events[0].segments->get("favoritesCount").integerValue(), 0);
}

TEST_F(FavoritesPreferencesViewControllerTest, RemovingByMenuKeepsTheSelectionPlace) {
    ui::User::shared().clickRow(table, 2);
    pane->removeItemsAction();
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(table->selectedRow(), 0);  // the remembered row is past the end now
    EXPECT_TRUE(tracker->events.empty());
    // A favourite that is no longer in the list is not removed again.
    auto gone = std::make_shared<ZKNFavorites>();
    auto row = cell(0);
    row->setFav(gone);
    pane->removeButtonAction(row->removeButton().get());
    EXPECT_EQ(titles().size(), 2U);
}

TEST_F(FavoritesPreferencesViewControllerTest, DropsBesideTheDraggedRowLeaveTheOrder) {
    struct Case {
        std::int64_t from, row;
        ui::TableViewDropOperation op;
        std::uint64_t done;
        std::vector<std::string> order;
        std::int64_t selected;
    };
    const auto above = ui::TableViewDropOperation::Above;
    const std::vector<Case> cases = {
        {1, 1, above, ui::kDragOperationEvery, {"One", "Two", "Three"}, 1},  // just above itself
        {1, 2, above, ui::kDragOperationEvery, {"One", "Two", "Three"}, 1},  // just below itself
        {0, 3, above, ui::kDragOperationEvery, {"Two", "Three", "One"}, 2},  // the first to the end
        {2, 0, above, ui::kDragOperationEvery, {"One", "Two", "Three"}, 0},  // back to the top
        {0, 1, ui::TableViewDropOperation::On, ui::kDragOperationNone, {"One", "Two", "Three"}, 0},  // onto a row
    };
    for (const auto& c : cases) {
        tracker->events.clear();
        EXPECT_EQ(drag(c.from, c.row, c.op), c.done) << c.from << " " << c.row;
        EXPECT_EQ(titles(), c.order) << c.from << " " << c.row;
        if (c.done != ui::kDragOperationNone) {
            EXPECT_EQ(table->selectedRow(), c.selected);
            EXPECT_EQ(pane->currentSelectionIndex(), c.selected);
            EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Toolbar/ReOrderFavorites"}));
        }
        EXPECT_FALSE(pane->dragInProgress());
    }
    // The pasteboard holds the archive of the dragged rows.
    auto data = ui::Pasteboard::withName(ui::kPasteboardNameDrag)->dataForType(kFavoritesTableViewDragAndDropDataType);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, *base::Archiver::archivedData(base::Value(base::Array{base::Value(std::int64_t{0})})));
    // With one favourite a drag is refused.
    setFavourites({"Only"});
    pane->updateFavoritesUI();
    tracker->events.clear();
    EXPECT_EQ(drag(0, 1), ui::kDragOperationNone);
    EXPECT_TRUE(tracker->events.empty());
}

TEST_F(FavoritesPreferencesViewControllerTest, HoverShowsTheRemoveButtonExceptDuringADrag) {
    auto row = cell(0);
    ASSERT_TRUE(row && row->trackingArea());
    EXPECT_EQ(row->trackingAreas().size(), 1U);
    auto& user = ui::User::shared();
    user.hover(row);
    EXPECT_FALSE(row->removeButton()->isHidden());
    user.moveOut(row);
    EXPECT_TRUE(row->removeButton()->isHidden());
    pane->draggingSessionWillBegin(*table, {0});
    user.hover(row);
    EXPECT_TRUE(row->removeButton()->isHidden());
    pane->draggingSessionEnded(*table, ui::kDragOperationNone);
    row->setupTrackingArea({});
    EXPECT_EQ(row->trackingAreas().size(), 1U);
    row->setBackgroundStyle(ui::BackgroundStyle::Emphasized);
    EXPECT_EQ(row->textField()->textAttributes().foreground, ui::Color::white());
    row->setBackgroundStyle(ui::BackgroundStyle::Normal);
    EXPECT_EQ(row->textField()->textAttributes().foreground, ui::Color::black());
}

TEST_F(FavoritesPreferencesViewControllerTest, ACompanyClosingEmptiesThePane) {
    ui::User::shared().clickRow(table, 0);
    base::NotificationCenter::defaultCenter().post(ZKPN_COMPANY_WILL_CLOSE);
    EXPECT_EQ(pane->favoritesList(), nullptr);
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_FALSE(pane->emptyTableView()->isHidden());
    EXPECT_EQ(pane->nameField()->stringValue(), "");
    // The list comes back when a company opens; without a front company it stays empty.
    base::NotificationCenter::defaultCenter().post(kCompanyOpenedNotification);
    EXPECT_EQ(table->numberOfRows(), 3);
    ZKNCompaniesManager::sharedInstance()->setCompanyControllers({});
    pane->updateFavoritesUI();
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_FALSE(pane->emptyTableView()->isHidden());
}

}  // namespace
