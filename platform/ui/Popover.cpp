#include "ui/Popover.h"

#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

const char* edgeName(RectEdge edge) {
    switch (edge) {
        case RectEdge::MinX: return "minX";
        case RectEdge::MinY: return "minY";
        case RectEdge::MaxX: return "maxX";
        case RectEdge::MaxY: return "maxY";
    }
    return "maxY";
}

const char* behaviorName(PopoverBehavior behavior) {
    switch (behavior) {
        case PopoverBehavior::ApplicationDefined: return "application-defined";
        case PopoverBehavior::Transient: return "transient";
        case PopoverBehavior::Semitransient: return "semitransient";
    }
    return "application-defined";
}

// The popover's window: borderless but able to take keys (for its fields), described as the popover.
class PopoverWindow : public Window {
public:
    explicit PopoverWindow(std::weak_ptr<Popover> popover)
        : Window({}, {}, kWindowStyleBorderless), popover_(std::move(popover)) {}
    bool canBecomeKeyWindow() const override { return true; }
    std::string describe() const override {
        auto popover = popover_.lock();
        return popover ? popover->describe() : "Popover";
    }

private:
    std::weak_ptr<Popover> popover_;
};

std::vector<std::weak_ptr<Popover>>& shownRegistry() {
    static std::vector<std::weak_ptr<Popover>> shown;
    return shown;
}

}  // namespace

std::vector<std::shared_ptr<Popover>> Popover::shownPopovers() {
    std::vector<std::shared_ptr<Popover>> out;
    auto& shown = shownRegistry();
    std::erase_if(shown, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : shown)
        if (auto popover = weak.lock(); popover && popover->isShown()) out.push_back(popover);
    return out;
}

std::shared_ptr<Popover> Popover::make() { return std::make_shared<Popover>(); }

Popover::Popover() {
    setActionHandler("performClose:", [this](UserInterfaceItem*) { performClose(); });
}

Popover::~Popover() {
    if (monitor_) Application::shared().removeMonitor(monitor_);
    if (window_) window_->orderOut();
}

void Popover::setContentView(const std::shared_ptr<View>& view) {
    contentView_ = view;
    if (window_) window_->setContentView(view);
}

Size Popover::contentSize() const {
    if (contentSize_) return *contentSize_;
    return contentView_ ? Size{contentView_->frame().width, contentView_->frame().height} : Size{};
}

void Popover::setContentSize(Size size) {
    contentSize_ = size;
    if (contentView_) contentView_->setFrameSize(size);
    if (shown_) place();
}

std::shared_ptr<Window> Popover::window() const { return shown_ ? window_ : nullptr; }

void Popover::place() {
    auto view = positioningView();
    auto parent = view ? view->window() : nullptr;
    if (!parent) return;
    Rect inWindow = positioningRect_;
    Point origin = view->convertPointToWindow({inWindow.x, inWindow.y});
    Rect r{parent->frame().x + origin.x, parent->frame().y + origin.y, inWindow.width, inWindow.height};
    Size size = contentSize();
    Rect frame{r.x + (r.width - size.width) / 2, r.y + (r.height - size.height) / 2, size.width, size.height};
    switch (edge_) {
        case RectEdge::MaxY: frame.y = r.y + r.height; break;
        case RectEdge::MinY: frame.y = r.y - size.height; break;
        case RectEdge::MaxX: frame.x = r.x + r.width; break;
        case RectEdge::MinX: frame.x = r.x - size.width; break;
    }
    window_->setFrame(frame);
}

void Popover::showRelativeToRect(const Rect& rect, const std::shared_ptr<View>& view, RectEdge edge) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto parent = view ? view->window() : nullptr;
    if (!parent) throw base::InternalInconsistency("The popover's positioning view is not in a window.");
    if (!contentView_) throw base::InternalInconsistency("The popover has no content view.");
    auto self = shared_from_this();
    positioningRect_ = rect;
    positioningView_ = view;
    edge_ = edge;
    if (!window_) {
        window_ = std::make_shared<PopoverWindow>(weak_from_this());
        window_->registerWithApplication();
        window_->setLevel(kFloatingWindowLevel);
    }
    Size size = contentSize();  // before the window sizes the view
    window_->setContentView(contentView_);
    contentSize_ = size;
    place();
    if (shown_) return;

    auto& center = base::NotificationCenter::defaultCenter();
    if (auto d = delegate()) d->popoverWillShow(*this);
    center.post(kPopoverWillShowNotification, self);
    shown_ = true;
    shownRegistry().push_back(weak_from_this());
    window_->orderFront();
    window_->makeKeyWindow();
    std::weak_ptr<Popover> weak = self;
    monitor_ = Application::shared().addLocalMonitorForEvents(
        eventMaskFor(EventType::LeftMouseDown) | eventMaskFor(EventType::RightMouseDown),
        [weak](const Event& event) -> std::optional<Event> {
            auto popover = weak.lock();
            if (!popover || !popover->shown_) return event;
            auto clicked = event.window.lock();
            bool inside = clicked && (clicked == popover->window_ || clicked->sheetParent() == popover->window_);
            if (inside) return event;
            auto pointedInto = popover->positioningView() ? popover->positioningView()->window() : nullptr;
            if (popover->behavior_ == PopoverBehavior::Transient ||
                (popover->behavior_ == PopoverBehavior::Semitransient && clicked && clicked == pointedInto))
                popover->closeByItself();
            return event;  // the click goes on to what it was aimed at
        });
    resignActive_ = center.addObserver(kApplicationDidResignActiveNotification, nullptr, [weak](const base::Notification&) {
        if (auto popover = weak.lock(); popover && popover->behavior_ == PopoverBehavior::Transient) popover->closeByItself();
    });
    // Whatever the behaviour, the popover goes with the window it points into.
    windowClosing_ = center.addObserver(kWindowWillCloseNotification, parent, [weak](const base::Notification&) {
        if (auto popover = weak.lock()) popover->close();
    });
    if (auto d = delegate()) d->popoverDidShow(*this);
    center.post(kPopoverDidShowNotification, self);
}

void Popover::closeByItself() {
    auto d = delegate();
    if (d && !d->popoverShouldClose(*this)) return;
    close();
}

void Popover::performClose() { closeByItself(); }

void Popover::close() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!shown_) return;
    auto self = shared_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    if (auto d = delegate()) d->popoverWillClose(*this);
    center.post(kPopoverWillCloseNotification, self);
    shown_ = false;
    std::erase_if(shownRegistry(), [this](const auto& weak) { return weak.expired() || weak.lock().get() == this; });
    if (monitor_) Application::shared().removeMonitor(std::exchange(monitor_, 0));
    resignActive_ = {};
    windowClosing_ = {};
    window_->orderOut();
    if (auto d = delegate()) d->popoverDidClose(*this);
    center.post(kPopoverDidCloseNotification, self);
}

std::string Popover::describe() const {
    std::string out = "Popover";
    if (auto view = positioningView()) {
        if (auto parent = view->window()) out += " on \"" + parent->title() + "\"";
    }
    if (window_) out += " at " + formatRect(window_->frame());
    out += std::string(" edge ") + edgeName(edge_) + " " + behaviorName(behavior_);
    return out;
}

}  // namespace ui
