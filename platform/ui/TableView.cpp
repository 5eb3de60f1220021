/*
 * Shows rows of cell views whose count comes from the data source and whose views and heights come
 * from the delegate. heights_ holds one height per row and cells_ maps row and column to a view;
 * reloading and inserting must keep both, and the selection, in step. Geometry follows in a fixed
 * order: tile() sizes the table from the heights, then layoutCells() places the cells. Mouse and
 * keyboard end in the selection methods, which restyle cells and announce the change. Rows run
 * from the top down while y grows upwards.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "ui/AnimationContext.h"
#include "ui/Application.h"
#include "ui/TextField.h"

namespace ui {

std::shared_ptr<TableCellView> TableCellView::make(Rect frame) { return std::make_shared<TableCellView>(frame); }

std::string TableCellView::describe() const {
    std::string out = "Cell";
    if (!identifier().empty()) out += " #" + identifier();
    if (backgroundStyle_ == BackgroundStyle::Emphasized) out += " (selected)";
    return out;
}

std::shared_ptr<TableView> TableView::make(Rect frame) { return std::make_shared<TableView>(frame); }

void TableView::addTableColumn(TableColumn column) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    columns_.push_back(std::move(column));
}

std::int64_t TableView::columnWithIdentifier(std::string_view identifier) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].identifier == identifier) return static_cast<std::int64_t>(i);
    return -1;
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    // The empty set stands for all rows; those for which the delegate gives a positive height keep
    // that height.
    noteHeightOfRowsWithIndexesChanged({});
}

// An empty function unregisters the identifier.
void TableView::registerViewFactory(const std::string& identifier, std::function<std::shared_ptr<View>()> factory) {
    if (factory) factories_[identifier] = std::move(factory);
    else factories_.erase(identifier);
}

std::shared_ptr<View> TableView::makeViewWithIdentifier(const std::string& identifier) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // A view put aside earlier is preferred and leaves the pool, so it is not handed out twice. It
    // still has the content of its former row, which the delegate has to replace.
    if (auto it = reusable_.find(identifier); it != reusable_.end()) {
        auto view = it->second;
        reusable_.erase(it);
        return view;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end()) return nullptr;
    auto view = factory->second();
    // Without the identifier reuseView would turn the view away later.
    if (view) view->setIdentifier(identifier);
    return view;
}

void TableView::reuseView(const std::shared_ptr<View>& view) {
    // A view still in a superview is in use, and one without an identifier could not be found
    // again.
    if (!view || view->superview() || view->identifier().empty()) return;
    reusable_.emplace(view->identifier(), view);
}

void TableView::putAside(const std::shared_ptr<View>& view) {
    // Removal comes first, as reuseView refuses a view that has a superview.
    view->removeFromSuperview();
    reuseView(view);
}

// Asks the delegate for the row's cells and adds them without frames, so the caller must run
// layoutCells() afterwards. A table without columns has one cell per row, stored under column 0
// and asked for with a null column.
std::vector<std::shared_ptr<View>> TableView::addCellsOfRow(std::int64_t row) {
    std::vector<std::shared_ptr<View>> added;
    const std::size_t columns = std::max<std::size_t>(1, columns_.size());
    for (std::size_t c = 0; c < columns; ++c) {
        auto view = cellFromDelegate(columns_.empty() ? nullptr : &columns_[c], row);
        if (!view) continue;
        cells_[{row, static_cast<std::int64_t>(c)}] = view;
        addSubview(view);
        added.push_back(view);
    }
    return added;
}

std::int64_t TableView::rowCountFromSource() {
    auto source = dataSource();
    // No data source, or a negative count, means no rows.
    return source ? std::max<std::int64_t>(0, source->numberOfRowsInTableView(*this)) : 0;
}

std::shared_ptr<View> TableView::cellFromDelegate(const TableColumn* column, std::int64_t row) {
    auto delegate = this->delegate();
    return delegate ? delegate->viewForTableColumn(*this, column, row) : nullptr;
}

std::optional<double> TableView::heightFromDelegate(std::int64_t row) {
    auto delegate = this->delegate();
    return delegate ? delegate->heightOfRow(*this, row) : std::nullopt;
}

// Rebuilds everything from the source and the delegate. The old cells are put aside before new
// ones are asked for, so that makeViewWithIdentifier can give them out again. Heights come before
// tile(), and tile() before layoutCells(), because cell frames are measured from the tiled height.
// self keeps the table alive through the callbacks.
void TableView::reloadData() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    for (auto& [key, view] : cells_) putAside(view);
    cells_.clear();
    std::int64_t rows = rowCountFromSource();
    heights_.assign(static_cast<std::size_t>(rows), rowHeight_);
    // A missing, zero or negative height leaves the default set above.
    for (std::int64_t row = 0; row < rows; ++row)
        if (auto height = heightFromDelegate(row); height && *height > 0) heights_[static_cast<std::size_t>(row)] = *height;
    tile();
    for (std::int64_t row = 0; row < rows; ++row) addCellsOfRow(row);
    layoutCells();
    // Selected rows past the new end are dropped: {1, 5} with 4 rows becomes {1}. The change is
    // announced only if something was dropped.
    IndexSet kept;
    for (auto row : selection_)
        if (row < rows) kept.insert(row);
    if (kept != selection_) {
        selection_ = std::move(kept);
        selectionChanged();
    }
    // Needed even when the selection stayed the same, since a reused cell may carry the style of
    // its former row.
    updateBackgroundStyles();
    setNeedsDisplay();
}

void TableView::noteHeightOfRowsWithIndexesChanged(const IndexSet& rows) {
    for (std::int64_t row = 0; row < numberOfRows(); ++row) {
        if (!rows.empty() && !rows.contains(row)) continue;
        auto height = heightFromDelegate(row);
        heights_[static_cast<std::size_t>(row)] = height && *height > 0 ? *height : rowHeight_;
    }
    tile();
    layoutCells();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    // An end without a begin leaves the depth at 0.
    if (updateDepth_ > 0) --updateDepth_;
}

// The indexes are the rows' places after the insertion, and the data source is not asked for its
// count again. The delegate is asked about heights and cells under the new numbers, so the model
// must already hold the new rows.
void TableView::insertRowsAtIndexes(const IndexSet& rows, std::uint64_t animationOptions) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    std::int64_t count = numberOfRows();
    IndexSet inserted;
    for (auto row : rows) {
        // The limit grows with each accepted row: with 3 rows, {3, 4} appends two, while {5} alone
        // is skipped.
        if (row < 0 || row > count) continue;
        inserted.insert(row);
        ++count;
    }
    if (inserted.empty()) return;
    // Where each old row lands.
    std::vector<std::int64_t> moved;
    // moved[old] is the new number of an old row. Inserting {1} into 3 rows gives {0, 2, 3}, so
    // old row 1 becomes row 2.
    for (std::int64_t row = 0; row < count; ++row)
        if (!inserted.contains(row)) moved.push_back(row);
    // Built as a new map, because renumbering in place could overwrite the cell of a row not yet
    // moved.
    decltype(cells_) cells;
    for (auto& [key, view] : cells_) cells[{moved[static_cast<std::size_t>(key.first)], key.second}] = view;
    cells_ = std::move(cells);
    std::vector<double> heights(static_cast<std::size_t>(count), rowHeight_);
    for (std::size_t old = 0; old < moved.size(); ++old) heights[static_cast<std::size_t>(moved[old])] = heights_[old];
    heights_ = std::move(heights);
    // The same rows stay selected under their new numbers, and no selection change is announced.
    IndexSet selection;
    for (auto row : selection_) selection.insert(moved[static_cast<std::size_t>(row)]);
    selection_ = std::move(selection);
    for (auto row : inserted)
        if (auto height = heightFromDelegate(row); height && *height > 0) heights_[static_cast<std::size_t>(row)] = *height;
    tile();
    std::vector<std::shared_ptr<View>> added;
    for (auto row : inserted) {
        auto cells = addCellsOfRow(row);
        added.insert(added.end(), cells.begin(), cells.end());
    }
    layoutCells();
    updateBackgroundStyles();
    setNeedsDisplay();
    const bool fade = (animationOptions & kTableViewAnimationEffectFade) != 0;
    // The slide is one value within these bits and is compared as a whole, while fade is a
    // separate flag that may be combined with it.
    const std::uint64_t slide = animationOptions & 0xF0;
    if (added.empty() || (!fade && slide == 0)) return;
    // The cells already have their final frames. Those are saved here, the cells are moved to
    // their starting places, and the animation brings them back. As y grows upwards, sliding down
    // starts one height above: a cell 20 high that ends at y 100 starts at 120.
    std::vector<Rect> ends;
    for (const auto& view : added) {
        Rect start = view->frame();
        ends.push_back(start);
        if (slide == kTableViewAnimationSlideDown) start.y += start.height;
        else if (slide == kTableViewAnimationSlideUp) start.y -= start.height;
        else if (slide == kTableViewAnimationSlideLeft) start.x += start.width;
        else if (slide == kTableViewAnimationSlideRight) start.x -= start.width;
        if (fade) view->setAlphaValue(0);
        if (slide != 0) view->setFrame(start);
    }
    AnimationContext::runAnimationGroup([&](AnimationContext&) {
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (fade) added[i]->animator().setAlphaValue(1);
            if (slide != 0) added[i]->animator().setFrame(ends[i]);
        }
    });
}

void TableView::tile() {
    double total = 0;
    for (double h : heights_) total += h;
    double width = frame().width;
    if (!columns_.empty()) {
        width = 0;
        for (const auto& column : columns_) width += column.width;
        width = std::max(width, frame().width);
    }
    // The table is as tall as its rows, or as it was made when that is taller (the empty area below).
    if (!tiledOnce_) {
        // Read once, before the first resize, because frame().height is the tiled height from then
        // on and the table could not shrink again. Made 200 high, it grows to 300 for ten rows of
        // 30 and returns to 200 for five.
        madeHeight_ = frame().height;
        tiledOnce_ = true;
    }
    setFrameSize({width, std::max(total, madeHeight_)});
    // Row geometry is measured from bounds().height, so the bounds must follow the new frame size.
    setBounds({0, 0, frame().width, frame().height});
}

void TableView::layoutCells() {
    for (auto& [key, view] : cells_) view->setFrame(frameOfCellAtColumn(key.second, key.first));
}

// Adds up the heights above the row and turns the distance from the top into a y. With bounds 100
// high and heights 20 and 30, row 1 gets y 50 and height 30. A row out of range gets the zero
// rectangle.
Rect TableView::rectOfRow(std::int64_t row) const {
    if (row < 0 || row >= numberOfRows()) return {};
    double fromTop = 0;
    for (std::int64_t r = 0; r < row; ++r) fromTop += heights_[static_cast<std::size_t>(r)];
    double height = heights_[static_cast<std::size_t>(row)];
    return {0, bounds().height - fromTop - height, bounds().width, height};
}

Rect TableView::frameOfCellAtColumn(std::int64_t column, std::int64_t row) const {
    Rect r = rectOfRow(row);
    if (r.height == 0) return {};
    if (!columns_.empty()) {
        if (column < 0 || column >= static_cast<std::int64_t>(columns_.size())) return {};
        double x = 0;
        for (std::int64_t c = 0; c < column; ++c) x += columns_[static_cast<std::size_t>(c)].width;
        r.x = x;
        r.width = columns_[static_cast<std::size_t>(column)].width;
    }
    // Only the first column is indented, and its right edge stays put: 100 wide with an indent of
    // 16 becomes x 16, width 84. The width stops at 0 for larger indents.
    if (column == 0) {
        double indent = indentationOfRow(row);
        r.x += indent;
        r.width = std::max(0.0, r.width - indent);
    }
    return r;
}

std::int64_t TableView::rowAtPoint(Point point) const {
    if (point.x < 0 || point.x >= bounds().width) return -1;
    double top = bounds().height;
    for (std::int64_t row = 0; row < numberOfRows(); ++row) {
        double bottom = top - heights_[static_cast<std::size_t>(row)];
        // The bottom edge belongs to the row and the top edge does not, so a shared edge counts
        // for the upper row only. With bounds 100 high and rows of 20, y 80 is row 0. The empty
        // area below the rows gives -1.
        if (point.y < top && point.y >= bottom) return row;
        top = bottom;
    }
    return -1;
}

std::shared_ptr<View> TableView::viewAtColumn(std::int64_t column, std::int64_t row, bool makeIfNecessary) {
    if (auto it = cells_.find({row, column}); it != cells_.end()) return it->second;
    if (!makeIfNecessary || row < 0 || row >= numberOfRows()) return nullptr;
    if (column < 0 || column >= static_cast<std::int64_t>(std::max<std::size_t>(1, columns_.size()))) return nullptr;
    // Makes a single cell outside a reload, so it is placed and styled here; in a selected row it
    // must show as selected at once.
    auto view = cellFromDelegate(columns_.empty() ? nullptr : &columns_[static_cast<std::size_t>(column)], row);
    if (!view) return nullptr;
    cells_[{row, column}] = view;
    addSubview(view);
    view->setFrame(frameOfCellAtColumn(column, row));
    updateBackgroundStyles();
    return view;
}

std::int64_t TableView::rowForView(const View& view) const {
    for (const auto& [key, cell] : cells_)
        if (cell.get() == &view || view.isDescendantOf(*cell)) return key.first;
    return -1;
}

void TableView::selectRowIndexes(const IndexSet& rows, bool extend) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    IndexSet next = extend ? selection_ : IndexSet{};
    for (auto row : rows)
        if (row >= 0 && row < numberOfRows()) next.insert(row);
    if (!allowsMultipleSelection_ && next.size() > 1) {
        std::int64_t last = rows.empty() ? *next.rbegin() : *rows.rbegin();
        next = {last};
    }
    // Selecting what is already selected stays silent. Otherwise the selection and the cell styles
    // are both up to date before the delegate hears.
    if (next == selection_) return;
    selection_ = std::move(next);
    updateBackgroundStyles();
    selectionChanged();
}

// A row that is not selected changes nothing and is not announced. allowsEmptySelection_ is not
// looked at here; mouseDown checks it before calling.
void TableView::deselectRow(std::int64_t row) {
    if (!selection_.erase(row)) return;
    updateBackgroundStyles();
    selectionChanged();
}

void TableView::deselectAll() {
    if (selection_.empty()) return;
    selection_.clear();
    updateBackgroundStyles();
    selectionChanged();
}

// The delegate hears first, then the notification goes out with the table as its object. self
// keeps the table alive if either receiver releases it.
void TableView::selectionChanged() {
    setNeedsDisplay();
    auto self = shared_from_this();
    if (auto delegate = this->delegate()) delegate->tableViewSelectionDidChange(*this);
    base::NotificationCenter::defaultCenter().post(kTableViewSelectionDidChangeNotification, self);
}

void TableView::updateBackgroundStyles() {
    for (auto& [key, view] : cells_)
        if (auto* cell = dynamic_cast<TableCellView*>(view.get())) {
            auto style = selection_.contains(key.first) ? BackgroundStyle::Emphasized : BackgroundStyle::Normal;
            if (cell->backgroundStyle() != style) cell->setBackgroundStyle(style);
        }
}

// Records the clicked place, changes the selection, then sends an action. The place is set first
// so that the delegate and the action's receiver can read it. The action goes even when the
// delegate refuses the selection or the click hits no row, in which case clickedRow_ is -1.
void TableView::mouseDown(const Event& event) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!isEnabled()) return;
    auto self = shared_from_this();
    Point local = convertPointFromWindow(event.locationInWindow);
    std::int64_t row = rowAtPoint(local);
    clickedRow_ = row;
    clickedColumn_ = -1;
    if (row >= 0) {
        double x = 0;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // A click to the right of the last column leaves clickedColumn_ at -1.
            if (local.x >= x && local.x < x + columns_[c].width) clickedColumn_ = static_cast<std::int64_t>(c);
            x += columns_[c].width;
        }
        if (columns_.empty()) clickedColumn_ = 0;
        auto delegate = this->delegate();
        if (!delegate || delegate->shouldSelectRow(*this, row)) {
            bool command = (event.modifierFlags & kEventModifierFlagCommand) != 0;
            bool shift = (event.modifierFlags & kEventModifierFlagShift) != 0;
            if (allowsMultipleSelection_ && command) {
                // Command toggles the row. The last selected row stays when an empty selection is
                // not allowed, as selecting it again changes nothing.
                if (isRowSelected(row) && (allowsEmptySelection_ || selection_.size() > 1)) deselectRow(row);
                else selectRowIndexes({row}, true);
            } else if (allowsMultipleSelection_ && shift && selectedRow() >= 0) {
                IndexSet range;
                // Works in either direction: with selectedRow() 2, a click on 5 gives 2 to 5,
                // added to what is already selected.
                for (auto r = std::min(selectedRow(), row); r <= std::max(selectedRow(), row); ++r) range.insert(r);
                selectRowIndexes(range, true);
            } else {
                selectRowIndexes({row}, false);
            }
        }
    } else if (allowsEmptySelection_) {
        deselectAll();
    }
    // The second click of a double click sends the double action in place of the plain one;
    // without a double action the plain one goes again.
    if (event.clickCount >= 2 && !doubleAction_.empty())
        (void)Application::shared().sendAction(doubleAction_, target(), this);  // nobody answering is no error
    else if (!action().empty())
        (void)sendAction();
}

void TableView::drawRect(GraphicsContext& context, const Rect& dirtyRect) {
    if (backgroundColor_) context.fillRect(dirtyRect, *backgroundColor_);
    if (gridStyleMask_ != kTableViewGridNone) drawGridInClipRect(context, dirtyRect);
}

void TableView::drawGridInClipRect(GraphicsContext& context, const Rect& clipRect) {
    auto line = [&](const Rect& r) {
        // Each line is cut to the clip rectangle, and one wholly outside it draws nothing.
        Rect shown = r.intersection(clipRect);
        if (!shown.isEmpty()) context.fillRect(shown, gridColor_);
    };
    if (gridStyleMask_ & kTableViewSolidHorizontalGridLine) {
        double y = bounds().height;
        for (double h : heights_) {
            // The line lies on the row's lowest point, inside the row.
            y -= h;
            line({clipRect.x, y, clipRect.width, 1});
        }
        // Carries the grid on below the last row at the default spacing, until a line would lie
        // wholly under the clip. A row height of 0 would never get there, hence the test.
        if (rowHeight_ > 0)
            for (y -= rowHeight_; y + 1 > clipRect.y; y -= rowHeight_) line({clipRect.x, y, clipRect.width, 1});
    }
    if (gridStyleMask_ & kTableViewSolidVerticalGridLine) {
        double x = 0;
        for (const auto& column : columns_) {
            x += column.width;
            // Covers the column's last point: a first column 100 wide has its line at x 99.
            line({x - 1, clipRect.y, 1, clipRect.height});
        }
    }
}

// Arrow keys move from selectedRow() and leave a single row selected, even after a multiple
// selection. Other keys go on to Control.
void TableView::keyDown(const Event& event) {
    const bool up = event.characters.starts_with(kUpArrowFunctionKey);
    const bool down = event.characters.starts_with(kDownArrowFunctionKey);
    if (!up && !down) {
        Control::keyDown(event);
        return;
    }
    if (numberOfRows() == 0) return;
    std::int64_t row = selectedRow();
    // With nothing selected, up starts at the last row and down at the first. Otherwise the move
    // stops at either end, where selecting the same row is silent.
    if (row < 0) row = up ? numberOfRows() - 1 : 0;
    else row = std::clamp<std::int64_t>(row + (up ? -1 : 1), 0, numberOfRows() - 1);
    auto delegate = this->delegate();
    if (delegate && !delegate->shouldSelectRow(*this, row)) return;
    selectRowIndexes({row}, false);
}

// Runs a whole drag in one call: the source writes the rows to the drag pasteboard, the
// destination validates and accepts, and the source hears the outcome. Returns the operation
// carried out, or none. Both tables are kept alive, since any of these callbacks may release them.
std::uint64_t TableView::dragRows(const IndexSet& rows, TableView& destination, std::int64_t row,
                                  TableViewDropOperation dropOperation) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    auto keepDestination = destination.shared_from_this();
    auto source = dataSource();
    // The set is ordered, so checking its first and last rows covers all of them.
    if (!source || rows.empty() || *rows.begin() < 0 || *rows.rbegin() >= numberOfRows()) return kDragOperationNone;
    auto pasteboard = Pasteboard::withName(kPasteboardNameDrag);
    (void)pasteboard->clearContents();  // the new change count is not needed
    if (!source->writeRowsWithIndexes(*this, rows, *pasteboard)) return kDragOperationNone;
    source->draggingSessionWillBegin(*this, rows);
    std::uint64_t operation = kDragOperationNone;
    DraggingInfo info{pasteboard, weak_from_this(), kDragOperationEvery};
    auto target = destination.dataSource();
    // Above may name the place after the last row, so with 3 rows it takes 0 to 3; a drop on a row
    // takes 0 to 2.
    bool fits = row >= 0 && (dropOperation == TableViewDropOperation::Above ? row <= destination.numberOfRows()
                                                                             : row < destination.numberOfRows());
    if (target && fits && pasteboard->availableTypeFromArray(destination.registeredDraggedTypes())) {
        // The destination's answer is cut down to what the source allows, and acceptDrop is called
        // only if something is left.
        operation = target->validateDrop(destination, info, row, dropOperation) & info.sourceOperationMask;
        if (operation != kDragOperationNone && !target->acceptDrop(destination, info, row, dropOperation))
            operation = kDragOperationNone;
    }
    // Once the session has begun the source is told of its end, also when the drop was refused or
    // did not fit.
    source->draggingSessionEnded(*this, operation);
    return operation;
}

std::shared_ptr<View> TableView::hitTest(Point point) {
    auto hit = View::hitTest(point);
    if (!hit || hit.get() == this) return hit;
    auto* field = dynamic_cast<TextField*>(hit.get());
    bool control = dynamic_cast<Control*>(hit.get()) != nullptr;
    // Labels and plain views inside cells give their clicks to the table, so that pressing them
    // selects the row. Editable fields and other controls keep theirs.
    if (!control || (field && !field->isEditable())) return shared_from_this();
    return hit;
}

std::string TableView::describe() const {
    std::string out = "Table " + formatRect(frame());
    if (!identifier().empty()) out += " #" + identifier();
    out += " rows " + std::to_string(numberOfRows());
    if (!selection_.empty()) {
        out += " selected";
        for (auto row : selection_) out += " " + std::to_string(row);
    }
    return out;
}

}  // namespace ui
