#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "ui/Color.h"
#include "ui/TableView.h"

class ZKNDraggingDelegate;

// Posted before every draw of a ZKNTableCellView, with the cell view as object.
inline constexpr std::string_view kZKNTableCellViewWillDrawNotification = "ZKN_TABLE_CELL_VIEW_WILL_DRAW";

// The client's table cell: an optional background fill, a highlight flag, drops handed to a dragging
// delegate, and a notification before each draw. Main thread only.
class ZKNTableCellView : public ui::TableCellView, public base::Object {
public:
    static std::shared_ptr<ZKNTableCellView> make(ui::Rect frame = {});
    using ui::TableCellView::TableCellView;
    std::string className() const override { return "ZKNTableCellView"; }

    const std::optional<ui::Color>& backgroundColor() const { return backgroundColor_; }
    // Redraws.
    void setBackgroundColor(std::optional<ui::Color> color);
    bool isHighlighted() const { return isHighlighted_; }
    void setIsHighlighted(bool highlighted) { isHighlighted_ = highlighted; }
    std::shared_ptr<ZKNDraggingDelegate> draggingDelegate() const { return draggingDelegate_.lock(); }
    void setDraggingDelegate(const std::shared_ptr<ZKNDraggingDelegate>& delegate) { draggingDelegate_ = delegate; }  // weakly
    // Kept for the cell's users; drawing does not read it.
    bool shouldNotifyBeforeDrawing() const { return shouldNotifyBeforeDrawing_; }
    void setShouldNotifyBeforeDrawing(bool notify) { shouldNotifyBeforeDrawing_ = notify; }

    void viewWillDraw() override;
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;

    // Drop destination calls, forwarded to the dragging delegate.
    std::uint64_t draggingEntered(const ui::DraggingInfo& info);
    std::uint64_t draggingUpdated(const ui::DraggingInfo& info);
    void draggingExited(const ui::DraggingInfo& info);
    bool prepareForDragOperation(const ui::DraggingInfo& info);
    bool performDragOperation(const ui::DraggingInfo& info);
    void concludeDragOperation(const ui::DraggingInfo& info);
    void draggingEnded(const ui::DraggingInfo& info);
    bool wantsPeriodicDraggingUpdates();

private:
    std::optional<ui::Color> backgroundColor_;
    bool isHighlighted_ = false;
    std::weak_ptr<ZKNDraggingDelegate> draggingDelegate_;
    bool shouldNotifyBeforeDrawing_ = false;
};
