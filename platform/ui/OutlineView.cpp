#include "ui/OutlineView.h"

namespace ui {

std::shared_ptr<OutlineView> OutlineView::make(Rect frame) { return std::make_shared<OutlineView>(frame); }

void OutlineView::addChildren(const OutlineItem& parent, std::int64_t level) {
    auto source = outlineSource_.lock();
    if (!source) return;
    std::int64_t count = source->numberOfChildrenOfItem(*this, parent);
    for (std::int64_t i = 0; i < count; ++i) {
        OutlineItem item = source->child(*this, i, parent);
        rows_.push_back({item, parent, level});
        if (item && expanded_.contains(item)) addChildren(item, level + 1);
    }
}

std::int64_t OutlineView::rowCountFromSource() {
    rows_.clear();
    addChildren(nullptr, 0);
    return static_cast<std::int64_t>(rows_.size());
}

std::shared_ptr<View> OutlineView::cellFromDelegate(const TableColumn* column, std::int64_t row) {
    auto delegate = outlineDelegate_.lock();
    return delegate ? delegate->viewForTableColumn(*this, column, itemAtRow(row)) : nullptr;
}

std::optional<double> OutlineView::heightFromDelegate(std::int64_t row) {
    auto delegate = outlineDelegate_.lock();
    return delegate ? delegate->heightOfRowByItem(*this, itemAtRow(row)) : std::nullopt;
}

double OutlineView::indentationOfRow(std::int64_t row) const {
    return static_cast<double>(levelForRow(row) + 1) * indentation_;
}

OutlineItem OutlineView::itemAtRow(std::int64_t row) const {
    return row >= 0 && row < static_cast<std::int64_t>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].item : nullptr;
}

std::int64_t OutlineView::rowForItem(const OutlineItem& item) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].item == item) return static_cast<std::int64_t>(i);
    return -1;
}

std::int64_t OutlineView::levelForRow(std::int64_t row) const {
    return row >= 0 && row < static_cast<std::int64_t>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].level : -1;
}

OutlineItem OutlineView::parentForItem(const OutlineItem& item) const {
    auto row = rowForItem(item);
    return row < 0 ? nullptr : rows_[static_cast<std::size_t>(row)].parent;
}

bool OutlineView::isExpandable(const OutlineItem& item) {
    auto source = outlineSource_.lock();
    return item && source && source->isItemExpandable(*this, item);
}

void OutlineView::expandAll(const OutlineItem& item) {
    auto source = outlineSource_.lock();
    if (!isExpandable(item)) return;
    expanded_.insert(item);
    std::int64_t count = source->numberOfChildrenOfItem(*this, item);
    for (std::int64_t i = 0; i < count; ++i) expandAll(source->child(*this, i, item));
}

void OutlineView::expandItem(const OutlineItem& item, bool expandChildren) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!isExpandable(item)) return;
    if (expandChildren) expandAll(item);
    else expanded_.insert(item);
    reloadKeepingSelectedItems();
}

void OutlineView::collapseItem(const OutlineItem& item) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!expanded_.erase(item)) return;
    reloadKeepingSelectedItems();
}

// Rows move when items open or close: the selection stays with its items, and leaves those now hidden.
void OutlineView::reloadKeepingSelectedItems() {
    std::vector<OutlineItem> selected;
    for (auto row : selectedRowIndexes()) selected.push_back(itemAtRow(row));
    reloadData();
    IndexSet rows;
    for (const auto& item : selected)
        if (auto row = rowForItem(item); row >= 0) rows.insert(row);
    if (rows != selectedRowIndexes()) selectRowIndexes(rows, false);
}

Rect OutlineView::frameOfOutlineCellAtRow(std::int64_t row) {
    if (!isExpandable(itemAtRow(row))) return {};
    Rect r = rectOfRow(row);
    r.x = static_cast<double>(levelForRow(row)) * indentation_;
    r.width = indentation_;
    return r;
}

void OutlineView::mouseDown(const Event& event) {
    Point local = convertPointFromWindow(event.locationInWindow);
    std::int64_t row = rowAtPoint(local);
    Rect triangle = frameOfOutlineCellAtRow(row);
    if (row >= 0 && triangle.width > 0 && triangle.contains(local)) {
        auto item = itemAtRow(row);
        if (isItemExpanded(item)) collapseItem(item);
        else expandItem(item);
        return;
    }
    TableView::mouseDown(event);
}

}  // namespace ui
