/*
 * Shows status items as small windows packed leftwards from the right edge of the main screen. The
 * bar lives in the application's state and owns its items; statusItemWithLength makes them and
 * layout() gives them their frames. An item's width may depend on its view or on the bar, so
 * changes to length or view go back through StatusBar::system() to lay out the whole row again.
 */
#include "ui/StatusBar.h"

#include <algorithm>

#include "base/Error.h"
#include "ui/Application.h"
#include "ui/ApplicationPrivate.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace ui {

StatusItem::StatusItem(double length) : Window({}, {}, kWindowStyleBorderless), length_(length) {
    setLevel(kStatusWindowLevel);
    setCanHide(false);
}

void StatusItem::setLength(double length) {
    length_ = length;
    StatusBar::system().layout();
}

double StatusItem::width() const {
    // The two named lengths are negative markers and must be tested before the clamp below, which
    // turns any other negative length into 0.
    if (length_ == kSquareStatusItemLength) return StatusBar::system().thickness();
    if (length_ == kVariableStatusItemLength) {
        auto shown = view();
        return shown ? shown->frame().width : 0;
    }
    return std::max(0.0, length_);
}

std::shared_ptr<View> StatusItem::view() const {
    auto content = contentView();
    return content && !content->subviews().empty() ? content->subviews().front() : nullptr;
}

void StatusItem::setView(const std::shared_ptr<View>& view) {
    ZK_DCHECK_MAIN_THREAD();
    // The old view leaves first because view() answers the content view's front subview.
    if (auto old = this->view()) old->removeFromSuperview();
    if (view) {
        view->setFrameOrigin({0, 0});
        contentView()->addSubview(view);
    }
    // Under the variable length the new view's width changes this item's place and that of the
    // items after it.
    StatusBar::system().layout();
}

void StatusItem::drawStatusBarBackgroundInRect(GraphicsContext& context, const Rect& rect, bool highlight) const {
    context.note("status bar background " + formatRect(rect) + (highlight ? " highlighted" : ""));
}

std::string StatusItem::describe() const {
    std::string out = "Status item " + formatRect(frame());
    out += length_ == kVariableStatusItemLength ? " variable" : length_ == kSquareStatusItemLength ? " square" : "";
    if (highlightMode_) out += " highlight mode";
    return out;
}

StatusBar& StatusBar::system() {
    ZK_DCHECK_MAIN_THREAD();
    // Made on first use, and again when the application's state no longer holds one.
    auto& bar = Application::shared().state().statusBar;
    if (!bar) bar = std::make_shared<StatusBar>();
    return *bar;
}

std::shared_ptr<StatusItem> StatusBar::statusItemWithLength(double length) {
    ZK_DCHECK_MAIN_THREAD();
    auto item = std::make_shared<StatusItem>(length);
    item->registerWithApplication();
    // setView puts its view into this content view, so it has to be there before the caller gets
    // the item.
    item->setContentView(View::make());
    items_.push_back(item);
    // The item must be in items_ by now to get a frame; it is ordered front only once it has its
    // place.
    layout();
    item->orderFront();
    return item;
}

void StatusBar::removeStatusItem(const std::shared_ptr<StatusItem>& item) {
    ZK_DCHECK_MAIN_THREAD();
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->orderOut();
    layout();
}

void StatusBar::layout() {
    Rect screen = Screen::mainFrame();
    double right = screen.x + screen.width;
    // On a 1440 x 900 screen, items 30 and 22 wide get x 1410 and 1388, both at y 878.
    for (const auto& item : items_) {
        double width = item->width();
        right -= width;
        Rect frame{right, screen.y + screen.height - thickness(), width, thickness()};
        if (item->frame() != frame) item->setFrame(frame);
        if (auto content = item->contentView()) {
            content->setFrame({0, 0, width, thickness()});
            content->setBounds({0, 0, width, thickness()});
        }
    }
}

}  // namespace ui
