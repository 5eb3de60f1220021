#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Control.h"
#include "ui/Pasteboard.h"

namespace ui {

class ImageView;
class TableView;
class TextField;

inline constexpr std::string_view kTableViewSelectionDidChangeNotification = "TableViewSelectionDidChangeNotification";

using IndexSet = std::set<std::int64_t>;

// Drag operations, a mask.
inline constexpr std::uint64_t kDragOperationNone = 0;
inline constexpr std::uint64_t kDragOperationCopy = 1;
inline constexpr std::uint64_t kDragOperationLink = 2;
inline constexpr std::uint64_t kDragOperationGeneric = 4;
inline constexpr std::uint64_t kDragOperationPrivate = 8;
inline constexpr std::uint64_t kDragOperationMove = 16;
inline constexpr std::uint64_t kDragOperationDelete = 32;
inline constexpr std::uint64_t kDragOperationEvery = ~std::uint64_t{0};

// Where a drop lands: onto a row, or between rows (above the proposed row).
enum class TableViewDropOperation { On = 0, Above = 1 };

// How inserted rows appear, a mask: a fade, a slide, or both (fade | slide down = 0x21).
inline constexpr std::uint64_t kTableViewAnimationEffectNone = 0x0;
inline constexpr std::uint64_t kTableViewAnimationEffectFade = 0x1;
inline constexpr std::uint64_t kTableViewAnimationEffectGap = 0x2;
inline constexpr std::uint64_t kTableViewAnimationSlideUp = 0x10;
inline constexpr std::uint64_t kTableViewAnimationSlideDown = 0x20;
inline constexpr std::uint64_t kTableViewAnimationSlideLeft = 0x30;
inline constexpr std::uint64_t kTableViewAnimationSlideRight = 0x40;

// Grid line styles, a mask.
inline constexpr std::uint64_t kTableViewGridNone = 0;
inline constexpr std::uint64_t kTableViewSolidVerticalGridLine = 1;
inline constexpr std::uint64_t kTableViewSolidHorizontalGridLine = 2;

// The arrow keys' characters.
inline constexpr std::string_view kUpArrowFunctionKey = "\uF700";
inline constexpr std::string_view kDownArrowFunctionKey = "\uF701";
inline constexpr std::string_view kLeftArrowFunctionKey = "\uF702";
inline constexpr std::string_view kRightArrowFunctionKey = "\uF703";

// What a drop destination is told about the drag.
struct DraggingInfo {
    std::shared_ptr<Pasteboard> pasteboard;
    std::weak_ptr<View> source;
    std::uint64_t sourceOperationMask = kDragOperationEvery;
};

struct TableColumn {
    std::string identifier;
    std::string title;
    double width = 100;
    double maxWidth = 10000;
};

// A cell of a table: a view with an optional text field and image view; the table tells it whether its
// row is selected through the background style.
enum class BackgroundStyle { Normal = 0, Emphasized = 1 };

class TableCellView : public View {
public:
    using View::View;
    static std::shared_ptr<TableCellView> make(Rect frame = {});

    std::shared_ptr<TextField> textField() const { return textField_; }
    void setTextField(const std::shared_ptr<TextField>& field) { textField_ = field; }
    std::shared_ptr<ImageView> imageView() const { return imageView_; }
    void setImageView(const std::shared_ptr<ImageView>& view) { imageView_ = view; }
    BackgroundStyle backgroundStyle() const { return backgroundStyle_; }
    virtual void setBackgroundStyle(BackgroundStyle style) { backgroundStyle_ = style; }
    std::string describe() const override;

private:
    std::shared_ptr<TextField> textField_;
    std::shared_ptr<ImageView> imageView_;
    BackgroundStyle backgroundStyle_ = BackgroundStyle::Normal;
};

// The rows and the drag and drop of a table. Every operation is optional.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfRowsInTableView(TableView&) { return 0; }
    // Starts a drag of rows: write them to the pasteboard and answer true, or refuse.
    virtual bool writeRowsWithIndexes(TableView&, const IndexSet&, Pasteboard&) { return false; }
    virtual void draggingSessionWillBegin(TableView&, const IndexSet&) {}
    virtual void draggingSessionEnded(TableView&, std::uint64_t /*operation*/) {}
    // The operation a drop at row would do (none refuses it); row and dropOperation may be changed.
    virtual std::uint64_t validateDrop(TableView&, const DraggingInfo&, std::int64_t& /*row*/,
                                       TableViewDropOperation& /*dropOperation*/) {
        return kDragOperationNone;
    }
    virtual bool acceptDrop(TableView&, const DraggingInfo&, std::int64_t /*row*/, TableViewDropOperation) {
        return false;
    }
};

// The views, heights and selection rules of a table. Every operation is optional.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // The view of a cell; none leaves the cell empty.
    virtual std::shared_ptr<View> viewForTableColumn(TableView&, const TableColumn*, std::int64_t /*row*/) {
        return nullptr;
    }
    // The height of a row; none takes the table's row height.
    virtual std::optional<double> heightOfRow(TableView&, std::int64_t /*row*/) { return std::nullopt; }
    virtual bool shouldSelectRow(TableView&, std::int64_t /*row*/) { return true; }
    virtual void tableViewSelectionDidChange(TableView&) {}
};

// A table: columns, rows from its data source, cell views from its delegate (reused by identifier),
// variable row heights, selection, and rows dragged and dropped through the drag pasteboard. Rows are laid
// from the top down; the table is as tall as its rows. Main thread only.
class TableView : public Control {
public:
    static std::shared_ptr<TableView> make(Rect frame = {});
    using Control::Control;

    void addTableColumn(TableColumn column);
    const std::vector<TableColumn>& tableColumns() const { return columns_; }
    std::int64_t columnWithIdentifier(std::string_view identifier) const;

    void setDataSource(const std::shared_ptr<TableViewDataSource>& source) { dataSource_ = source; }  // weakly
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    // Asks the data source for the rows and the delegate for their views and heights again. The selection
    // keeps the rows that still exist.
    void reloadData();
    std::int64_t numberOfRows() const { return static_cast<std::int64_t>(heights_.size()); }
    // The heights of these rows are asked for again.
    void noteHeightOfRowsWithIndexesChanged(const IndexSet& rows);
    // Inserts rows at these indexes (counted after the insertion; one beyond the rows at that point is the
    // end, others are left out): the rows below move down with their cells, the new rows' heights and views
    // are asked for, and the new views fade and slide in on the clock as the options say. The other rows'
    // views stay as they are. The selection moves with its rows.
    void insertRowsAtIndexes(const IndexSet& rows, std::uint64_t animationOptions);
    // Brackets changes of rows that belong together; brackets nest (isUpdating while one is open). Each
    // insertion still animates in a group of its own.
    void beginUpdates();
    void endUpdates();
    bool isUpdating() const { return updateDepth_ > 0; }

    // Rectangles in the table's bounds; the zero rectangle outside.
    Rect rectOfRow(std::int64_t row) const;
    virtual Rect frameOfCellAtColumn(std::int64_t column, std::int64_t row) const;
    // The row at a point of the table's bounds, or -1.
    std::int64_t rowAtPoint(Point point) const;
    // The cell view shown at row (made when makeIfNecessary), or none.
    std::shared_ptr<View> viewAtColumn(std::int64_t column, std::int64_t row, bool makeIfNecessary);
    std::int64_t rowForView(const View& view) const;

    // Cell views by identifier: a view put aside by a reload, else one made by the factory registered for
    // the identifier; none without either.
    std::shared_ptr<View> makeViewWithIdentifier(const std::string& identifier);
    void registerViewFactory(const std::string& identifier, std::function<std::shared_ptr<View>()> factory);
    // Puts a view from makeViewWithIdentifier that was not shown (one made only to be measured) back for
    // reuse; a view in a superview or without an identifier is left alone.
    void reuseView(const std::shared_ptr<View>& view);

    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }
    // The first selected row, or -1.
    std::int64_t selectedRow() const { return selection_.empty() ? -1 : *selection_.begin(); }
    const IndexSet& selectedRowIndexes() const { return selection_; }
    std::int64_t numberOfSelectedRows() const { return static_cast<std::int64_t>(selection_.size()); }
    bool isRowSelected(std::int64_t row) const { return selection_.contains(row); }
    // Rows outside the table are left out; more than one row without multiple selection keeps the last.
    void selectRowIndexes(const IndexSet& rows, bool extend);
    void deselectRow(std::int64_t row);
    void deselectAll();

    // The row and column of the last click (-1 in the empty area or outside a click's action).
    std::int64_t clickedRow() const { return clickedRow_; }
    std::int64_t clickedColumn() const { return clickedColumn_; }
    // Sent (with the table as sender) on a double click; the action on every click.
    const std::string& doubleAction() const { return doubleAction_; }
    void setDoubleAction(std::string action) { doubleAction_ = std::move(action); }

    // Drops are taken only for pasteboards holding one of these types.
    void registerForDraggedTypes(std::vector<std::string> types) { draggedTypes_ = std::move(types); }
    const std::vector<std::string>& registeredDraggedTypes() const { return draggedTypes_; }
    // A person drags rows of this table and drops them on destination at row: the data source writes them
    // to the drag pasteboard, the destination's data source validates and accepts the drop. Answers the
    // operation done (none when refused at any step).
    std::uint64_t dragRows(const IndexSet& rows, TableView& destination, std::int64_t row,
                           TableViewDropOperation dropOperation);

    // Clicks on a cell select its row, unless they land on a control of the cell (a button, an editable
    // field).
    std::shared_ptr<View> hitTest(Point point) override;
    std::string describe() const override;

    // Grid lines: under each row's bottom edge and on from there at the row height (horizontal), at each
    // column's right edge (vertical), within the clip rectangle.
    std::uint64_t gridStyleMask() const { return gridStyleMask_; }
    void setGridStyleMask(std::uint64_t mask) { gridStyleMask_ = mask; }
    // Filled behind the rows when set.
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) {
        backgroundColor_ = color;
        setNeedsDisplay();
    }
    const Color& gridColor() const { return gridColor_; }
    void setGridColor(const Color& color) { gridColor_ = color; }
    virtual void drawGridInClipRect(GraphicsContext& context, const Rect& clipRect);
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    bool acceptsFirstResponder() const override { return true; }
    // Up and down arrows move the selection by one row (sending the action); other keys go on.
    void keyDown(const Event& event) override;

protected:
    void mouseDown(const Event& event) override;
    // The rows and their cells; an outline view flattens its items here.
    virtual std::int64_t rowCountFromSource();
    virtual std::shared_ptr<View> cellFromDelegate(const TableColumn* column, std::int64_t row);
    virtual std::optional<double> heightFromDelegate(std::int64_t row);
    // Where a row's first cell starts (an outline view indents it).
    virtual double indentationOfRow(std::int64_t) const { return 0; }

private:
    void tile();
    void layoutCells();
    void putAside(const std::shared_ptr<View>& view);
    // Asks the delegate for the row's cells, one per column, and shows them; answers those it gave.
    std::vector<std::shared_ptr<View>> addCellsOfRow(std::int64_t row);
    void selectionChanged();
    void updateBackgroundStyles();

    std::vector<TableColumn> columns_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 17;
    std::vector<double> heights_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::shared_ptr<View>> cells_;  // (row, column)
    std::multimap<std::string, std::shared_ptr<View>> reusable_;
    std::map<std::string, std::function<std::shared_ptr<View>()>> factories_;
    IndexSet selection_;
    bool allowsMultipleSelection_ = false;
    bool allowsEmptySelection_ = true;
    std::int64_t clickedRow_ = -1;
    std::int64_t clickedColumn_ = -1;
    std::string doubleAction_;
    std::vector<std::string> draggedTypes_;
    bool tiledOnce_ = false;
    std::uint64_t gridStyleMask_ = kTableViewGridNone;
    Color gridColor_ = Color::gridColor();
    std::optional<Color> backgroundColor_;
    double madeHeight_ = 0;
    int updateDepth_ = 0;
};

}  // namespace ui
