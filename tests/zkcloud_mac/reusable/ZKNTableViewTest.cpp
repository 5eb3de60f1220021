/*
 * Exercises a table, its header and cell classes and an outline view, mostly by reading back what
 * they draw or how they respond to input. Drawing goes into a ui::GraphicsContext that keeps each
 * operation as a line of text, so colours and rectangles can be compared as strings. The table
 * fixture shows its view in a key window and makes it first responder, which lets simulated key
 * presses reach it. The header, cell and outline tests need no window.
 */
#include "reusable/ZKNTableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "reusable/ZKNOutlineView.h"
#include "reusable/ZKNTableCellView.h"
#include "reusable/ZKNTableHeaderCell.h"
#include "ui/AnimationEffect.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/ScrollView.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

class Rows : public ui::TableViewDataSource {
public:
    explicit Rows(std::int64_t count) : count(count) {}
    std::int64_t numberOfRowsInTableView(ui::TableView&) override { return count; }
    // Tests change this directly. The table has to be told with reloadData before it takes the new
    // number in.
    std::int64_t count;
};

class ZKNTableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        // The list of shown effects is global and would otherwise carry over entries from an
        // earlier test.
        ui::clearShownAnimationEffects();
    }
    void TearDown() override { ui::Application::reset(); }

    // A 200 x 300 table of rows 20 high with horizontal grid lines, in a shown window at (100, 50).
    std::shared_ptr<ZKNTableView> table(std::int64_t count) {
        rows = std::make_shared<Rows>(count);
        auto view = ZKNTableView::make({0, 0, 200, 300});
        view->addTableColumn({"only", "", 200});
        view->setRowHeight(20);
        view->setGridStyleMask(ui::kTableViewSolidHorizontalGridLine);
        // The data source must be set before reloadData, which asks it for the number of rows.
        view->setDataSource(rows);
        view->reloadData();
        window = ui::Window::make("Table", {100, 50, 200, 300});
        window->setContentView(view);
        window->makeKeyAndOrderFront();
        (void)window->makeFirstResponder(view);
        return view;
    }
    // Draws the grid for the whole bounds into a fresh context, so the answer holds the lines of
    // this one call.
    static std::vector<std::string> grid(ZKNTableView& view) {
        ui::GraphicsContext context;
        view.drawGridInClipRect(context, view.bounds());
        return context.lines();
    }

    std::shared_ptr<Rows> rows;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ZKNTableViewTest, GridLinesStopAtTheLastRow) {
    auto view = table(3);
    // Rows from the top: 280, 260 and 240 are their bottom edges; nothing below the third row.
    EXPECT_EQ(grid(*view), (std::vector<std::string>{"fill {0, 280, 200, 1} #CCCCCCFF", "fill {0, 260, 200, 1} #CCCCCCFF",
                                                      "fill {0, 240, 200, 1} #CCCCCCFF"}));
    // The plain table goes on at the row height down to its bottom.
    auto plain = ui::TableView::make({0, 0, 200, 300});
    plain->setRowHeight(20);
    plain->setGridStyleMask(ui::kTableViewSolidHorizontalGridLine);
    plain->setDataSource(rows);
    plain->reloadData();
    ui::GraphicsContext context;
    plain->drawGridInClipRect(context, plain->bounds());
    // 300 / 20 = 15 lines, though the data source still has three rows.
    EXPECT_EQ(context.lines().size(), 15U);
    // No rows, no grid.
    rows->count = 0;
    view->reloadData();
    EXPECT_TRUE(grid(*view).empty());
}

TEST_F(ZKNTableViewTest, SidewaysArrowsAreDroppedAndUpDownFollowTheFlag) {
    auto view = table(3);
    // The middle one of three rows leaves room to move either way.
    view->selectRowIndexes({1}, false);
    auto& user = ui::User::shared();
    // These are the left and right arrow keys. The ones used below are down (F701) and up (F700).
    for (const char* key : {"\uF702", "\uF703"}) {
        user.pressKey(key);
        EXPECT_EQ(view->selectedRow(), 1);
    }
    // A key that nobody handles ends in a beep. No beep means that the table took the sideways
    // arrows itself and did not pass them up the chain.
    EXPECT_EQ(ui::Application::shared().beepCount(), 0U);
    user.pressKey("\uF701");
    EXPECT_EQ(view->selectedRow(), 2);
    user.pressKey("\uF700");
    EXPECT_EQ(view->selectedRow(), 1);
    view->setIgnoresUpDownArrowKeys(true);
    user.pressKey("\uF701");
    user.pressKey("\uF700");
    EXPECT_EQ(view->selectedRow(), 1);
    EXPECT_EQ(ui::Application::shared().beepCount(), 0U);
    // Other keys go on as usual (to the end of the chain here).
    user.pressKey("a");
    EXPECT_EQ(ui::Application::shared().beepCount(), 1U);
}

TEST_F(ZKNTableViewTest, HorizontalLockKeepsTheScrollAtTheLeftEdge) {
    auto view = table(30);
    // Wider than the 200 wide scroll view, so there are 400 points of sideways travel for the lock
    // to hold back.
    view->setFrameSize({600, view->frame().height});
    auto scroll = ui::ScrollView::make({0, 0, 200, 100});
    scroll->setDocumentView(view);
    // Before the lock the sideways scroll works, which shows that the later zero comes from the
    // lock and not from missing room.
    scroll->contentView()->scrollToPoint({50, 40});
    EXPECT_EQ(scroll->documentVisibleRect().x, 50);
    view->setHorizontalScrollLocked(true);
    // The locked view gives up the x part of the request and keeps the y part.
    scroll->contentView()->scrollToPoint({80, 60});
    EXPECT_EQ(scroll->documentVisibleRect().x, 0);
    EXPECT_EQ(scroll->documentVisibleRect().y, 60);
    ui::Event wheel = ui::Event::mouse(ui::EventType::ScrollWheel, {}, nullptr);
    // Without the lock this would scroll 30 points to the right. It covers the wheel as a second
    // way in besides scrollToPoint.
    wheel.scrollingDeltaX = -30;
    scroll->scrollWheel(wheel);
    EXPECT_EQ(scroll->documentVisibleRect().x, 0);
}

TEST_F(ZKNTableViewTest, DeleteEffectIsCentredOnTheRowOnScreen) {
    auto view = table(3);
    view->showDeleteAnimationAtRow(1);
    ASSERT_EQ(ui::shownAnimationEffects().size(), 1U);
    // Row 1 spans y from 260 to 280 in the view, so its centre is (100, 270). Adding the window
    // origin (100, 50) gives (200, 320) on screen. The effect has the size of the row.
    EXPECT_EQ(ui::shownAnimationEffects()[0], (ui::AnimationEffect{ui::AnimationEffectKind::Poof, {200, 320}, {200, 20}}));
}

TEST(ZKNTableHeaderCellTest, DrawsTheTitleInsetByTheMarginAndTheSeparatorOnlyWhenAsked) {
    ZKNTableHeaderCell cell;
    EXPECT_EQ(cell.textMarginH(), 10.0F);
    cell.setTitle("Amount");
    ASSERT_TRUE(cell.attributedStringValue());
    const auto& attributes = cell.attributedStringValue()->runs().front().attributes;
    EXPECT_EQ(attributes.font, ui::Font::named("Helvetica Neue", 12));
    EXPECT_EQ(attributes.foreground, ui::Color::rgb(110, 139, 168));
    const ui::Rect frame{0, 0, 100, 20};
    struct Case {
        ui::TextAlignment alignment;
        double x;
    };
    for (const Case& c : {Case{ui::TextAlignment::Left, 10}, Case{ui::TextAlignment::Right, -10}, Case{ui::TextAlignment::Center, 0}}) {
        cell.setAlignment(c.alignment);
        // The margin shifts the text frame and does not shrink it: the width stays 99 for each
        // alignment, one less than the cell, and x is the margin, its negative or zero.
        EXPECT_EQ(cell.textFrameForCellFrame(frame), (ui::Rect{c.x, 4, 99, 20}));
        EXPECT_EQ(cell.prepareToDraw().alignment, c.alignment);
    }
    // Right aligned: the text ends 10 points in from the right edge of the fill.
    cell.setAlignment(ui::TextAlignment::Right);
    // The fill ends at 99 and the text at -10 + 99 = 89.
    EXPECT_EQ(cell.imageFrameForCellFrame(frame).maxX() - cell.textFrameForCellFrame(frame).maxX(), 10);
    ui::GraphicsContext plain;
    cell.drawWithFrame(plain, frame, nullptr);
    ASSERT_EQ(plain.lines().size(), 2U);
    // With the separator off, the last point on the right is left unpainted.
    EXPECT_EQ(plain.lines()[0], "fill {0, 0, 99, 20} #E3EAF3FF");
    // The first 31 characters end just after the rectangle, so the text attributes that follow are
    // not compared.
    EXPECT_EQ(plain.lines()[1].substr(0, 31), "text \"Amount\" {-10, 4, 99, 20} ");
    cell.setDrawsSeparator(true);
    ui::GraphicsContext separated;
    cell.drawWithFrame(separated, frame, nullptr);
    // With the separator on, the fill covers the full width and the line is drawn last, over its
    // final point. In the other order the fill would hide it.
    EXPECT_EQ(separated.lines().front(), "fill {0, 0, 100, 20} #E3EAF3FF");
    EXPECT_EQ(separated.lines().back(), "fill {99, 0, 1, 20} #D0DAE9FF");
    ui::GraphicsContext highlighted;
    // Without the highlight flag nothing is drawn, so the same context can be used again for the
    // next call.
    cell.highlight(highlighted, false, frame, nullptr);
    EXPECT_TRUE(highlighted.lines().empty());
    cell.highlight(highlighted, true, frame, nullptr);
    EXPECT_EQ(highlighted.lines().size(), 2U);
}

TEST(ZKNTableCellViewTest, AnnouncesEachDrawAndFillsItsBackground) {
    auto cell = ZKNTableCellView::make({0, 0, 50, 10});
    int announced = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kZKNTableCellViewWillDrawNotification, nullptr, [&](const base::Notification& n) {
            // Comparing the sender keeps draws of other cells out of the count. The cast brings
            // both sides to the same pointer type.
            if (n.senderObject() == std::static_pointer_cast<base::Object>(cell)) ++announced;
        });
    ui::GraphicsContext first;
    cell->display(first);
    // Without a background colour the cell paints nothing, but this draw is still announced, as
    // the count of 2 below shows.
    EXPECT_TRUE(first.lines().empty());
    cell->setBackgroundColor(ui::Color::white());
    // Setting the colour has to request a redraw, otherwise the old look would stay until
    // something else caused one.
    EXPECT_TRUE(cell->needsDisplay());
    ui::GraphicsContext second;
    cell->display(second);
    EXPECT_EQ(second.lines(), (std::vector<std::string>{"fill {0, 0, 50, 10} #FFFFFFFF"}));
    EXPECT_EQ(announced, 2);
    // Without a dragging delegate: the defaults.
    ui::DraggingInfo info;
    // With no delegate the cell accepts no operation on entry and performs none, although the
    // prepare step still answers true.
    EXPECT_EQ(cell->draggingEntered(info), ui::kDragOperationNone);
    EXPECT_TRUE(cell->prepareForDragOperation(info));
    EXPECT_FALSE(cell->performDragOperation(info));
    EXPECT_FALSE(cell->wantsPeriodicDraggingUpdates());
}

class Tree : public ui::OutlineViewDataSource {
public:
    std::int64_t numberOfChildrenOfItem(ui::OutlineView&, const ui::OutlineItem& item) override { return item ? 1 : 1; }
    // A null item stands for the invisible top of the tree, whose child is root. Any other item
    // gets leaf.
    ui::OutlineItem child(ui::OutlineView&, std::int64_t, const ui::OutlineItem& item) override {
        return item ? leaf : root;
    }
    bool isItemExpandable(ui::OutlineView&, const ui::OutlineItem& item) override { return item == root; }
    // Items are told apart by pointer, so the same two objects have to be handed out each time. A
    // new one made per call would not equal root and could not be expanded.
    ui::OutlineItem root = std::make_shared<int>(1);
    ui::OutlineItem leaf = std::make_shared<int>(2);
};

TEST(ZKNOutlineViewTest, HiddenOutlineCellsGiveTheFirstColumnTheFullWidth) {
    auto tree = std::make_shared<Tree>();
    auto outline = ZKNOutlineView::make({0, 0, 300, 100});
    outline->addTableColumn({"name", "", 200});
    outline->addTableColumn({"amount", "", 100});
    outline->setDataSource(std::static_pointer_cast<ui::OutlineViewDataSource>(tree));
    outline->reloadData();
    // Only an expanded root shows its child, which gives row 0 for root and row 1 for leaf. The
    // indent is measured on the leaf.
    outline->expandItem(tree->root);
    ASSERT_EQ(outline->numberOfRows(), 2);
    const ui::Rect indented = outline->frameOfCellAtColumn(0, 1);
    EXPECT_GT(indented.x, 0);
    EXPECT_FALSE(outline->frameOfOutlineCellAtRow(0).isEmpty());
    outline->setOutlineCellsHidden(true);
    // An empty rectangle leaves no place for the disclosure control, on the expandable row too.
    EXPECT_EQ(outline->frameOfOutlineCellAtRow(0), ui::Rect{});
    const ui::Rect full = outline->frameOfCellAtColumn(0, 1);
    EXPECT_EQ(full.x, 0);
    // The cell is as wide as both columns, 200 + 100, and not just its own. The second column
    // still starts at 200, so the two cells overlap there.
    EXPECT_EQ(full.width, 300);
    EXPECT_EQ(full.y, indented.y);
    EXPECT_EQ(outline->frameOfCellAtColumn(1, 1).x, 200);
}

}  // namespace
