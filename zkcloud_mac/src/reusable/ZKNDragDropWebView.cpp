/*
 * Runs a native drag for a row of the web page. createDragSessionAtPoint asks the page whether the
 * press counts, remembers the row node under it and begins the session. When the session ends, the
 * row under the drop is compared with the remembered one, and the page is sent the screen point
 * only if they differ.
 */
#include "reusable/ZKNDragDropWebView.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "reusable/ColorView.h"
#include "reusable/ZKNBoxShadowView.h"
#include "ui/Cursor.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "utilities/String+Helpers.h"
#include "web/DOMNode.h"

namespace {

constexpr double kDragImageOffsetX = 15;
constexpr double kDragImageOffsetY = 60;

}  // namespace

std::shared_ptr<ZKNDragDropWebView> ZKNDragDropWebView::make(ui::Rect frame, std::string frameName, std::string groupName) {
    std::shared_ptr<ZKNDragDropWebView> view(
        new ZKNDragDropWebView(frame, std::move(frameName), std::move(groupName), net::LoadingContext::shared(), nullptr));
    // The engine is attached only once a shared pointer owns the view.
    attachEngine(view);
    return view;
}

std::shared_ptr<web::DOMNode> ZKNDragDropWebView::startRowNode() const {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(startRowLock_);
    return startRowNode_;
}

void ZKNDragDropWebView::setStartRowNode(std::shared_ptr<web::DOMNode> node) {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(startRowLock_);
    startRowNode_ = std::move(node);
}

std::shared_ptr<web::DOMNode> ZKNDragDropWebView::rowNodeAtPoint(ui::Point point) {
    ZK_DCHECK_MAIN_THREAD();
    const base::Dictionary element = elementAtPoint(point);
    const base::Value& found = element.get(std::string(web::kWebElementDOMNodeKey));
    // Without a node under the point the result is null. A hit on text inside a cell climbs from
    // the text through the cell to its row.
    auto node = found.isObject() ? found.asObjectOf<web::DOMNode>() : nullptr;
    while (node && node->nodeName() != kRowNodeName && node->parentNode()) node = node->parentNode();
    return node;
}

void ZKNDragDropWebView::createDragSessionAtPoint(ui::Point point) {
    ZK_DCHECK_MAIN_THREAD();
    // Cleared before the page is asked, so a refused press does not leave the flag set from an
    // earlier drag.
    isDragging_ = false;
    if (!isTrue(evaluate(kCheckGridClickScript))) return;
    isDragging_ = true;
    // Must be stored before the session begins, because the end of the drag compares against it.
    setStartRowNode(rowNodeAtPoint(point));

    ui::DraggingItem item;
    item.imageName = std::string(kDragImageName);
    // A press at (100, 200) gives a picture frame of (85, 140, 120, 75), so the pointer lies
    // inside the picture.
    item.draggingFrame = {point.x - kDragImageOffsetX, point.y - kDragImageOffsetY, kDragImageSize.width, kDragImageSize.height};
    ui::Event press = ui::Event::mouse(ui::EventType::LeftMouseDown, point, nullptr, 1, 0);
    // Event time is in seconds: 2,500,000,000 ns becomes 2.5.
    press.timestamp = static_cast<double>(base::Clock::monotonicNanos()) / 1e9;
    auto self = std::static_pointer_cast<ZKNDragDropWebView>(shared_from_this());
    auto session = ui::DraggingSession::begin({item}, press, std::static_pointer_cast<ui::DraggingSource>(self));
    session->setAnimatesToStartingPositionsOnCancelOrFail(false);
    ui::Cursor::closedHand().push();
}

void ZKNDragDropWebView::showFocusRing(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    auto parent = superview();
    // A superview of another type, or none, is left alone.
    if (auto colored = std::dynamic_pointer_cast<ColorView>(parent)) colored->showFocusRing(show);
    else if (auto shadowed = std::dynamic_pointer_cast<ZKNBoxShadowView>(parent)) shadowed->showFocusRing(show);
}

std::uint64_t ZKNDragDropWebView::sourceOperationMask(ui::DraggingSession&, ui::DraggingContext) { return ui::kDragOperationNone; }

void ZKNDragDropWebView::draggingSessionMovedToPoint(ui::DraggingSession&, ui::Point) { ui::Cursor::closedHand().push(); }

void ZKNDragDropWebView::draggingSessionEndedAtPoint(ui::DraggingSession&, ui::Point screenPoint, std::uint64_t) {
    ZK_DCHECK_MAIN_THREAD();
    ui::Point position;
    // Turns the screen point into a window point: a drop at (350, 260) over a window at (200, 100)
    // is looked up at (150, 160).
    if (auto shown = window()) position = {screenPoint.x - shown->frame().x, screenPoint.y - shown->frame().y};
    auto row = rowNodeAtPoint(position);
    ui::Cursor::arrow().push();
    // Two null nodes also compare equal, so a drag that hit no node at either end sends nothing.
    if (row == startRowNode()) return;  // dropped back on its own row
    (void)evaluate(base::format(kTearOffTransactionScript, screenPoint.x, screenPoint.y));
}

bool ZKNDragDropWebView::ignoreModifierKeys(ui::DraggingSession&) { return false; }
