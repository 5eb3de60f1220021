/*
 * Drives a table and an outline in a window through a simulated user, and checks row geometry,
 * cell reuse, selection, drag and drop, and the pasteboard that carries a drag. The fixture makes
 * one object both data source and delegate: the tests change its list first and then tell the
 * table, which asks it again for counts, cells and heights. The callbacks append to a log, so that
 * the order of calls can be checked as well as the state. The outline test hangs a second view in
 * the same window, fed by a small tree of nodes.
 */
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/OutlineView.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// The writer, the reader and the registration of the table must all use this same string; a table
// registered for another type refuses the drop.
constexpr std::string_view kRowType = "RowsDragType";

// A list of names: cells of identifier "Name" with the name as text, row 1 twice as tall, rows dragged as
// "from" indexes and dropped between rows only.
class Names : public TableViewDataSource, public TableViewDelegate {
public:
    // The model that the tests change directly. The table learns of a change through reloadData or
    // insertRowsAtIndexes, so one of them has to follow.
    std::vector<std::string> names{"Ada", "Brook", "Cyd"};
    std::vector<std::string> log;
    bool refuseSelection = false;

    std::int64_t numberOfRowsInTableView(TableView&) override { return static_cast<std::int64_t>(names.size()); }
    // The table hands out a cell for the identifier, either one put aside earlier or a new one
    // from the registered factory. The text is set on every call because a reused cell still shows
    // the name of its former row.
    std::shared_ptr<View> viewForTableColumn(TableView& table, const TableColumn* column, std::int64_t row) override {
        auto cell = std::dynamic_pointer_cast<TableCellView>(table.makeViewWithIdentifier(column->identifier));
        if (!cell) return nullptr;
        cell->textField()->setStringValue(names[static_cast<std::size_t>(row)]);
        return cell;
    }
    // An empty answer leaves the height to the table, which gives such rows 17. The rule goes by
    // index and not by name: whatever stands in row 1 when it is asked gets 40.
    std::optional<double> heightOfRow(TableView&, std::int64_t row) override {
        return row == 1 ? std::optional<double>(40) : std::nullopt;
    }
    bool shouldSelectRow(TableView&, std::int64_t) override { return !refuseSelection; }
    void tableViewSelectionDidChange(TableView& table) override {
        log.push_back("selection " + std::to_string(table.selectedRow()));
    }
    // Returning false keeps the drag from starting, which happens here with fewer than two names.
    // The row set must not be empty, since its first index is read; that one index is the whole
    // payload.
    bool writeRowsWithIndexes(TableView&, const IndexSet& rows, Pasteboard& pasteboard) override {
        if (names.size() < 2) return false;
        (void)pasteboard.declareTypes({std::string(kRowType)});
        // Works because the type was declared just before: a pasteboard answers false to a string
        // of an undeclared type.
        return pasteboard.setString(std::to_string(*rows.begin()), kRowType);
    }
    void draggingSessionWillBegin(TableView&, const IndexSet&) override { log.push_back("drag begins"); }
    void draggingSessionEnded(TableView&, std::uint64_t operation) override {
        log.push_back("drag ends " + std::to_string(operation));
    }
    std::uint64_t validateDrop(TableView&, const DraggingInfo&, std::int64_t&, TableViewDropOperation& op) override {
        // The returned mask is what dragRows gives back and what draggingSessionEnded receives, so
        // the drag test can compare both with one value.
        return op == TableViewDropOperation::Above ? kDragOperationEvery : kDragOperationNone;
    }
    // The row is a gap counted in the order before the move, from 0 above the first row to the row
    // count below the last.
    bool acceptDrop(TableView& table, const DraggingInfo& info, std::int64_t row, TableViewDropOperation) override {
        auto text = info.pasteboard->stringForType(kRowType);
        if (!text) return false;
        auto from = std::stoll(*text);
        std::string moved = names[static_cast<std::size_t>(from)];
        names.insert(names.begin() + row, moved);
        // The insertion came first, so a source row at or below the gap has slid down by one. From
        // 2 to gap 0 gives Cyd, Ada, Brook, Cyd and index 3 goes; from 0 to gap 3 the source is
        // still at 0. With gap and source both 1 the copy lands beside the source and the order
        // stays as it was.
        names.erase(names.begin() + (row < from ? from + 1 : from));
        table.reloadData();
        // Turns the gap into the final index: a row moved down loses one place to its own removal,
        // so 0 to gap 3 ends at 2, while 2 to gap 0 ends at 0. It follows the reload because the
        // index belongs to the new order.
        table.selectRowIndexes({row > from ? row - 1 : row}, false);
        return true;
    }
};

class TableViewTest : public ::testing::Test {
protected:
    // The application, the user and the pasteboards are shared between tests, so they are reset
    // before anything is built. The reload comes last, when the column, the cell factory, the data
    // source and the delegate are in place. The table starts with height 0 and gets its height
    // from the rows.
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        Pasteboard::resetAll();
        window = Window::make("List", {100, 100, 300, 300});
        window->setContentView(View::make({0, 0, 300, 300}));
        table = TableView::make({0, 0, 200, 0});
        table->addTableColumn({"Name", "Name", 200});
        // Runs when no cell put aside can serve, so the counter tells new cells from reused ones.
        table->registerViewFactory("Name", [this] {
            ++made;
            auto cell = TableCellView::make();
            auto field = TextField::label("");
            cell->addSubview(field);
            cell->setTextField(field);
            return cell;
        });
        table->setDataSource(names);
        table->setDelegate(names);
        window->contentView()->addSubview(table);
        window->makeKeyAndOrderFront();
        table->reloadData();
    }
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
    // Reads the names back from the cells and not from the model, so a cell left with an old text
    // shows up. A row without a table cell gives "?".
    std::vector<std::string> shownNames() {
        std::vector<std::string> out;
        for (std::int64_t row = 0; row < table->numberOfRows(); ++row) {
            auto cell = std::dynamic_pointer_cast<TableCellView>(table->viewAtColumn(0, row, false));
            out.push_back(cell ? cell->textField()->stringValue() : "?");
        }
        return out;
    }

    std::shared_ptr<Names> names = std::make_shared<Names>();
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    int made = 0;
};

TEST_F(TableViewTest, RowsTakeTheirHeightsFromTheTopAndCellsAreReused) {
    EXPECT_EQ(table->numberOfRows(), 3);
    EXPECT_EQ(table->frame().height, 17 + 40 + 17);
    // The y axis points up, so row 0 has the highest origin: 57 is the 17 of row 2 plus the 40 of
    // row 1.
    EXPECT_EQ(formatRect(table->rectOfRow(0)), "{0, 57, 200, 17}");
    EXPECT_EQ(formatRect(table->rectOfRow(1)), "{0, 17, 200, 40}");
    // Height 60 lies between 57 and 74, in row 0; 5 lies in the lowest row; 80 is above the
    // table's top edge at 74 and hits no row.
    EXPECT_EQ(table->rowAtPoint({10, 60}), 0);
    EXPECT_EQ(table->rowAtPoint({10, 5}), 2);
    EXPECT_EQ(table->rowAtPoint({10, 80}), -1);
    EXPECT_EQ(made, 3);

    auto first = table->viewAtColumn(0, 0, false);
    names->names.push_back("Dee");
    table->reloadData();
    EXPECT_EQ(made, 4) << "the three cells put aside are used again";
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ada", "Brook", "Cyd", "Dee"}));
    // Asked with the label inside the cell, not the cell itself: a nested view still leads to its
    // row.
    EXPECT_EQ(table->rowForView(*table->viewAtColumn(0, 3, false)->subviews().front()), 3);
    EXPECT_NE(Screen::describe().find("  Table {0, 0, 200, 91} rows 4\n    Cell #Name\n      Label \"Ada\"\n"),
              std::string::npos)
        << Screen::describe();
}

TEST_F(TableViewTest, InsertedRowsMoveTheOthersDownAndAnimateAlone) {
    // Has to come before the insertion, so that the animation stands at its first moment until the
    // clock is advanced by hand.
    base::Clock::installVirtual();
    auto ada = table->viewAtColumn(0, 0, false), cyd = table->viewAtColumn(0, 2, false);
    table->selectRowIndexes({2}, false);
    // The list takes its final order before the table is told, because the cells of the new rows
    // are filled from it. The inserted indexes count in that final order: 0 is Eve and 2 is Fay.
    names->names = {"Eve", "Ada", "Fay", "Brook", "Cyd"};
    table->beginUpdates();
    table->insertRowsAtIndexes({0, 2, 9}, kTableViewAnimationEffectFade | kTableViewAnimationSlideDown);  // 9: past the end
    table->endUpdates();
    EXPECT_EQ(table->numberOfRows(), 5);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Eve", "Ada", "Fay", "Brook", "Cyd"}));
    // Compares the view objects themselves: the old rows were moved with their cells and not built
    // again.
    EXPECT_EQ(table->viewAtColumn(0, 1, false), ada);
    EXPECT_EQ(table->viewAtColumn(0, 4, false), cyd);
    // Cyd was selected in row 2; two rows came in above it, so the selection is now row 4.
    EXPECT_EQ(table->selectedRow(), 4);
    // The delegate would give 40 to row 1, which is now Ada. Finding it in row 3 shows that the
    // heights travel with the rows.
    EXPECT_EQ(table->rectOfRow(3).height, 40) << "the old row 1 keeps its height";
    auto eve = table->viewAtColumn(0, 0, false);
    EXPECT_TRUE(eve->isAnimating());
    EXPECT_EQ(eve->presentationAlphaValue(), 0);
    // With y pointing up, the new row starts one row height above its place and slides down into
    // it.
    EXPECT_EQ(eve->presentationFrame().y, eve->frame().y + eve->frame().height);
    EXPECT_FALSE(ada->isAnimating());
    base::Clock::advance(1);
    EXPECT_EQ(eve->presentationAlphaValue(), 1);

    // A view made only to be measured goes back for reuse.
    auto spare = table->makeViewWithIdentifier("Name");
    // Counted after the spare was handed out, so that a cell built for the spare itself does not
    // disturb the comparison.
    const int before = made;
    table->reuseView(spare);
    EXPECT_EQ(table->makeViewWithIdentifier("Name"), spare);
    EXPECT_EQ(made, before);
    base::Clock::uninstallVirtual();
}

TEST_F(TableViewTest, ClicksSelectRowsAndSendTheActions) {
    auto target = std::make_shared<ActionTarget>();
    std::vector<std::string> actions;
    target->setActionHandler("open:", [&](UserInterfaceItem*) { actions.push_back("open " + std::to_string(table->clickedRow())); });
    target->setActionHandler("pick:", [&](UserInterfaceItem*) { actions.push_back("pick " + std::to_string(table->clickedRow())); });
    table->setTarget(target);
    table->setAction("pick:");
    table->setDoubleAction("open:");
    int posted = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kTableViewSelectionDidChangeNotification, nullptr, [&](const base::Notification&) { ++posted; });

    User::shared().clickRow(table, 1);
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_EQ(names->log, (std::vector<std::string>{"selection 1"}));
    EXPECT_EQ(posted, 1);
    // Kept across the next click, to see this one cell highlighted while its row is selected and
    // plain again once row 2 takes over.
    auto cell = std::dynamic_pointer_cast<TableCellView>(table->viewAtColumn(0, 1, false));
    EXPECT_EQ(cell->backgroundStyle(), BackgroundStyle::Emphasized);

    // The last argument is the number of clicks. A double click sends the plain action first and
    // then the double action, both with the clicked row 2.
    User::shared().clickRow(table, 2, 0, 2);
    EXPECT_EQ(actions, (std::vector<std::string>{"pick 1", "pick 2", "open 2"}));
    EXPECT_EQ(cell->backgroundStyle(), BackgroundStyle::Normal);

    // Command and Shift do nothing more without multiple selection; with it they toggle and extend.
    User::shared().clickRow(table, 0, kEventModifierFlagCommand);
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{0}));
    table->setAllowsMultipleSelection(true);
    // Extends from row 0, selected by the click before, through row 2; the Command click that
    // follows takes row 1 out of the middle again.
    User::shared().clickRow(table, 2, kEventModifierFlagShift);
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{0, 1, 2}));
    User::shared().clickRow(table, 1, kEventModifierFlagCommand);
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{0, 2}));

    names->refuseSelection = true;
    User::shared().clickRow(table, 1);
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{0, 2})) << "the delegate refused the row";

    std::string report;
    // Row 3 lies past the end of three rows, so the click becomes a report to this handler, which
    // also describes the table and its unchanged selection.
    User::shared().setUnexpectedHandler([&](const std::string& what) { report = what; });
    User::shared().clickRow(table, 3);
    EXPECT_EQ(report, "a click on row 3 of Table {0, 0, 200, 74} rows 3 selected 0 2");
}

TEST_F(TableViewTest, ReloadKeepsTheSelectedRowsThatRemain) {
    table->selectRowIndexes({2}, false);
    names->names.pop_back();
    // Cleared after the selection and before the reload, so that the log holds just what the
    // reload itself causes.
    names->log.clear();
    table->reloadData();
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(names->log, (std::vector<std::string>{"selection -1"}));
}

TEST_F(TableViewTest, RowsDragThroughTheDragPasteboard) {
    // With Above, "to" is a gap from 0 to 3. Gap 4 is refused although validateDrop looks at the
    // operation alone, so that refusal comes from outside the delegate.
    struct Case {
        std::int64_t from, to;
        TableViewDropOperation op;
        std::uint64_t done;
        std::vector<std::string> order;
        std::int64_t selected;
    } cases[] = {
        {0, 3, TableViewDropOperation::Above, kDragOperationEvery, {"Brook", "Cyd", "Ada"}, 2},
        {2, 0, TableViewDropOperation::Above, kDragOperationEvery, {"Cyd", "Ada", "Brook"}, 0},
        {1, 1, TableViewDropOperation::Above, kDragOperationEvery, {"Ada", "Brook", "Cyd"}, 1},
        {0, 2, TableViewDropOperation::On, kDragOperationNone, {"Ada", "Brook", "Cyd"}, -1},
        {0, 4, TableViewDropOperation::Above, kDragOperationNone, {"Ada", "Brook", "Cyd"}, -1},
    };
    table->registerForDraggedTypes({std::string(kRowType)});
    for (const auto& c : cases) {
        names->names = {"Ada", "Brook", "Cyd"};
        table->reloadData();
        // Clears the selection left by the case before, since the refused cases expect -1. The log
        // is emptied afterwards to drop what these preparations wrote.
        table->deselectAll();
        names->log.clear();
        EXPECT_EQ(User::shared().dragRows(table, {c.from}, c.to, c.op), c.done) << c.from << " to " << c.to;
        EXPECT_EQ(shownNames(), c.order) << c.from << " to " << c.to;
        EXPECT_EQ(table->selectedRow(), c.selected);
        // Just the two ends of the log are compared, as an accepted drop can log its selection in
        // between. A refused drop also closes its session.
        EXPECT_EQ(names->log.front(), "drag begins");
        EXPECT_EQ(names->log.back(), "drag ends " + std::to_string(c.done));
    }
    // The payload outlives the session: the last case dragged row 0.
    EXPECT_EQ(Pasteboard::withName(kPasteboardNameDrag)->stringForType(kRowType), "0");

    // A table that does not take the type refuses the drop; a source that refuses starts no drag.
    table->registerForDraggedTypes({"Other"});
    EXPECT_EQ(User::shared().dragRows(table, {0}, 3, TableViewDropOperation::Above), kDragOperationNone);
    names->names = {"Ada"};
    table->reloadData();
    names->log.clear();
    EXPECT_EQ(User::shared().dragRows(table, {0}, 1, TableViewDropOperation::Above), kDragOperationNone);
    // With a single name the writer answers false, so neither the beginning nor the end of a drag
    // is logged.
    EXPECT_TRUE(names->log.empty());
}

TEST(PasteboardTest, TypesMustBeDeclaredAndEachDeclarationCounts) {
    Pasteboard::resetAll();
    auto board = Pasteboard::general();
    EXPECT_EQ(board, Pasteboard::withName(kPasteboardNameGeneral));
    EXPECT_FALSE(board->setString("x", kPasteboardTypeString));
    // The result is a running count of changes: 1 for this declaration after the reset, then 2 for
    // clearing the contents below.
    EXPECT_EQ(board->declareTypes({std::string(kPasteboardTypeString)}), 1);
    EXPECT_TRUE(board->setString("x", kPasteboardTypeString));
    EXPECT_EQ(board->stringForType(kPasteboardTypeString), "x");
    // The first listed type that the board holds wins; "a" was not declared and is passed over.
    EXPECT_EQ(board->availableTypeFromArray({"a", std::string(kPasteboardTypeString)}), kPasteboardTypeString);
    EXPECT_EQ(board->clearContents(), 2);
    EXPECT_EQ(board->stringForType(kPasteboardTypeString), std::nullopt);
    EXPECT_NE(Pasteboard::withUniqueName(), Pasteboard::withUniqueName());
}

// A tree of numbered nodes: 1 holds 11 and 12, 2 holds nothing.
struct Node {
    std::string name;
    std::vector<std::shared_ptr<Node>> children;
};

class Tree : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    std::vector<std::shared_ptr<Node>> roots{
        std::make_shared<Node>(Node{"1", {std::make_shared<Node>(Node{"11", {}}), std::make_shared<Node>(Node{"12", {}})}}),
        std::make_shared<Node>(Node{"2", {}})};
    // A null item stands for the invisible root and gives the top-level nodes. The result refers
    // into the tree itself, so it is valid while the vectors stay unchanged.
    const std::vector<std::shared_ptr<Node>>& childrenOf(const OutlineItem& item) {
        return item ? std::static_pointer_cast<Node>(item)->children : roots;
    }
    std::int64_t numberOfChildrenOfItem(OutlineView&, const OutlineItem& item) override {
        return static_cast<std::int64_t>(childrenOf(item).size());
    }
    OutlineItem child(OutlineView&, std::int64_t index, const OutlineItem& item) override {
        return childrenOf(item)[static_cast<std::size_t>(index)];
    }
    // Expects a real item: unlike childrenOf, it has no case for null.
    bool isItemExpandable(OutlineView&, const OutlineItem& item) override {
        return !std::static_pointer_cast<Node>(item)->children.empty();
    }
    std::shared_ptr<View> viewForTableColumn(OutlineView&, const TableColumn*, const OutlineItem& item) override {
        return TextField::label(std::static_pointer_cast<Node>(item)->name);
    }
};

TEST_F(TableViewTest, OutlineRowsFollowExpandedItemsAndKeepTheSelection) {
    auto tree = std::make_shared<Tree>();
    auto outline = OutlineView::make({0, 0, 200, 0});
    outline->setDataSource(tree);
    outline->setDelegate(tree);
    window->contentView()->addSubview(outline);
    outline->reloadData();
    EXPECT_EQ(outline->numberOfRows(), 2);
    User::shared().clickRow(outline, 1);
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), tree->roots[1]);

    // A click on the triangle of row 0 opens it; the selection moves with item 2.
    Rect triangle = outline->frameOfOutlineCellAtRow(0);
    // Two rows of 17 put row 0 at height 17. Node 2 has no children, so the next check finds an
    // empty rectangle for its row.
    EXPECT_EQ(formatRect(triangle), "{0, 17, 16, 17}");
    EXPECT_EQ(formatRect(outline->frameOfOutlineCellAtRow(1)), "{0, 0, 0, 0}");
    // Aims 8 points into the triangle, in window coordinates, because the event goes to the
    // application as a raw mouse event and not through a row click.
    Point at = outline->convertPointToWindow({triangle.x + 8, triangle.y + 8});
    Application::shared().dispatchEvent(Event::mouse(EventType::LeftMouseDown, at, window));
    EXPECT_EQ(outline->numberOfRows(), 4);
    EXPECT_EQ(outline->levelForRow(1), 1);
    EXPECT_EQ(outline->parentForItem(outline->itemAtRow(2)), tree->roots[0]);
    // Item 2 was row 1 and has moved below the two children that came in above it.
    EXPECT_EQ(outline->selectedRow(), 3);
    // Row 1 of four has two rows beneath it, so its y is 2 × 17 = 34. The indent of 32 is taken
    // from the width: 200 - 32 = 168.
    EXPECT_EQ(formatRect(outline->viewAtColumn(0, 1, false)->frame()), "{32, 34, 168, 17}");

    // Row 2 is node 12. Collapsing its parent clears the selection instead of passing it to the
    // parent.
    outline->selectRowIndexes({2}, false);
    outline->collapseItem(tree->roots[0]);
    EXPECT_EQ(outline->numberOfRows(), 2);
    EXPECT_EQ(outline->selectedRow(), -1) << "the selected child is hidden";
}

}  // namespace
