#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ui/TableView.h"

namespace ui {

class OutlineView;

// An item of an outline: whatever object the data source hands out; none is the invisible root.
using OutlineItem = std::shared_ptr<void>;

class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;
    virtual std::int64_t numberOfChildrenOfItem(OutlineView&, const OutlineItem&) { return 0; }
    virtual OutlineItem child(OutlineView&, std::int64_t /*index*/, const OutlineItem&) { return nullptr; }
    virtual bool isItemExpandable(OutlineView&, const OutlineItem&) { return false; }
};

class OutlineViewDelegate {
public:
    virtual ~OutlineViewDelegate() = default;
    virtual std::shared_ptr<View> viewForTableColumn(OutlineView&, const TableColumn*, const OutlineItem&) {
        return nullptr;
    }
    virtual std::optional<double> heightOfRowByItem(OutlineView&, const OutlineItem&) { return std::nullopt; }
};

// A table whose rows are a tree of items: the children of expanded items follow them, indented by level.
// A click on a row's disclosure triangle (frameOfOutlineCellAtRow) expands or collapses it.
class OutlineView : public TableView {
public:
    static std::shared_ptr<OutlineView> make(Rect frame = {});
    using TableView::TableView;
    using TableView::setDataSource;
    using TableView::setDelegate;

    void setDataSource(const std::shared_ptr<OutlineViewDataSource>& source) { outlineSource_ = source; }  // weakly
    void setDelegate(const std::shared_ptr<OutlineViewDelegate>& delegate) { outlineDelegate_ = delegate; }  // weakly

    OutlineItem itemAtRow(std::int64_t row) const;
    std::int64_t rowForItem(const OutlineItem& item) const;
    std::int64_t levelForRow(std::int64_t row) const;
    OutlineItem parentForItem(const OutlineItem& item) const;
    bool isExpandable(const OutlineItem& item);
    bool isItemExpanded(const OutlineItem& item) const { return expanded_.contains(item); }
    void expandItem(const OutlineItem& item, bool expandChildren = false);
    void collapseItem(const OutlineItem& item);

    double indentationPerLevel() const { return indentation_; }
    void setIndentationPerLevel(double indentation) { indentation_ = indentation; }
    // Where the disclosure triangle of an expandable row is drawn and clicked; the zero rectangle for none.
    virtual Rect frameOfOutlineCellAtRow(std::int64_t row);

protected:
    void mouseDown(const Event& event) override;
    std::int64_t rowCountFromSource() override;
    std::shared_ptr<View> cellFromDelegate(const TableColumn* column, std::int64_t row) override;
    std::optional<double> heightFromDelegate(std::int64_t row) override;
    double indentationOfRow(std::int64_t row) const override;

private:
    struct Row {
        OutlineItem item;
        OutlineItem parent;
        std::int64_t level;
    };
    void addChildren(const OutlineItem& parent, std::int64_t level);
    void expandAll(const OutlineItem& item);
    void reloadKeepingSelectedItems();

    std::weak_ptr<OutlineViewDataSource> outlineSource_;
    std::weak_ptr<OutlineViewDelegate> outlineDelegate_;
    std::vector<Row> rows_;
    std::set<OutlineItem> expanded_;
    double indentation_ = 16;
};

}  // namespace ui
