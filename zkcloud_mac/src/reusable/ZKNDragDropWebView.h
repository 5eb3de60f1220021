#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "base/SequenceChecker.h"
#include "ui/DraggingSession.h"
#include "web/WebView.h"
#include "zkw/ZKNDragDropWebViewInterface.h"

namespace web {
class DOMNode;
}

// The web view of a company window: the user pulls a transaction row out of a grid of the page and drops
// it anywhere outside that row, and the page tears the transaction off into a window of its own at the
// drop's screen point. The page says which presses are on a draggable row; this view runs the native drag
// with the "txn_drag" picture and the closed-hand cursor. The drag allows no operation, so nothing but the
// page hears of the drop. Main thread.
class ZKNDragDropWebView : public web::WebView,
                           public ZKNDragDropWebViewInterface,
                           public ui::DraggingSource {
public:
    static constexpr std::string_view kCheckGridClickScript = "zkw.embeddedController.checkGridClick()";
    static constexpr std::string_view kTearOffTransactionScript = "zkw.embeddedController.tearOffTransaction(%f, %f);";
    static constexpr std::string_view kDragImageName = "txn_drag";
    static constexpr ui::Size kDragImageSize = {120, 75};
    static constexpr std::string_view kRowNodeName = "TR";

    static std::shared_ptr<ZKNDragDropWebView> make(ui::Rect frame = {}, std::string frameName = {}, std::string groupName = {});

    bool isDragging() const override { return isDragging_; }
    void setIsDragging(bool dragging) override { isDragging_ = dragging; }
    void createDragSessionAtPoint(ui::Point point) override;

    // The row where the last drag started.
    std::shared_ptr<web::DOMNode> startRowNode() const;
    void showFocusRing(bool show);

    // Dragging source.
    std::uint64_t sourceOperationMask(ui::DraggingSession& session, ui::DraggingContext context) override;
    void draggingSessionMovedToPoint(ui::DraggingSession& session, ui::Point screenPoint) override;
    void draggingSessionEndedAtPoint(ui::DraggingSession& session, ui::Point screenPoint, std::uint64_t operation) override;
    bool ignoreModifierKeys(ui::DraggingSession& session) override;

    // The nearest "TR" at or above the node under the point (view coordinates), else the topmost node.
    std::shared_ptr<web::DOMNode> rowNodeAtPoint(ui::Point point);

private:
    using web::WebView::WebView;
    void setStartRowNode(std::shared_ptr<web::DOMNode> node);

    bool isDragging_ = false;
    mutable base::Mutex startRowLock_;
    std::shared_ptr<web::DOMNode> startRowNode_;
};
