/*
 * Carries out a window's ordering, key and main status, sheets, frame saving and event delivery.
 * The front-to-back list and the key and main windows live in the application's shared state,
 * which the methods here edit directly, while sheets wait in a queue on their parent. Showing or
 * reordering a window ends in insertInOrder, which keeps the list sorted by level. For a change
 * that has happened, state is updated first, then the delegate is told, then the notification is
 * posted, so callbacks see the new state. Key events go to the first responder and mouse events to
 * the view under the pointer, with the window as fallback for both.
 */
#include "ui/Window.h"

#include <algorithm>
#include <cstdio>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "base/Strings.h"
#include "base/Thread.h"
#include "base/UserDefaults.h"
#include "ui/Alert.h"
#include "ui/AnimationContext.h"
#include "ui/Application.h"
#include "ui/ApplicationPrivate.h"
#include "ui/GraphicsContext.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"
#include "ui/View.h"

namespace ui {
namespace {

// The name Main is stored under the key "Window Frame Main". Saving and restoring share this
// function, so a new prefix would orphan the frames already stored.
std::string frameKey(const std::string& name) { return "Window Frame " + name; }

}  // namespace

std::shared_ptr<Window> Window::make(std::string title, Rect frame, std::uint64_t styleMask) {
    auto window = std::make_shared<Window>(std::move(title), frame, styleMask);
    // Done after construction, because weak_from_this is still empty inside the constructor.
    window->registerWithApplication();
    return window;
}

Window::Window(std::string title, Rect frame, std::uint64_t styleMask)
    : title_(std::move(title)), frame_(frame), styleMask_(styleMask) {}

Window::~Window() = default;

void Window::registerWithApplication() {
    auto& all = Application::shared().state().all;
    // The list holds weak references and keeps no window alive, so dead entries are swept out
    // whenever a window is added.
    std::erase_if(all, [](const auto& w) { return w.expired(); });
    all.push_back(weak_from_this());
}

void Window::post(std::string_view name) {
    base::NotificationCenter::defaultCenter().post(name, shared_from_this());
}

void Window::setFrame(const Rect& frame) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (frame == frame_) return;
    // Both flags are worked out before frame_ is overwritten, and each decides its own callback: a
    // change of origin alone sends no resize.
    bool moved = frame.x != frame_.x || frame.y != frame_.y;
    bool resized = frame.width != frame_.width || frame.height != frame_.height;
    frame_ = frame;
    if (!autosaveName_.empty()) saveFrameUsingName(autosaveName_);
    // A delegate or observer may let go of the last other reference, so the window holds itself
    // until the calls are over.
    auto self = shared_from_this();
    // The content view is resized before the callbacks, which therefore find it laid out. A plain
    // move leaves it alone, since its frame is relative to the window.
    if (contentView_ && resized) contentView_->setFrame({0, 0, frame.width, frame.height});
    if (moved) {
        if (auto d = delegate()) d->windowDidMove(*this);
        post(kWindowDidMoveNotification);
    }
    if (resized) {
        if (auto d = delegate()) d->windowDidResize(*this);
        post(kWindowDidResizeNotification);
    }
}

void Window::center() {
    const Rect screen = Screen::mainVisibleFrame();
    // On a visible screen area of 1000 by 800 at (0, 0), a 400 by 300 window goes to (300, 250).
    setFrameOrigin({screen.x + (screen.width - frame_.width) / 2, screen.y + (screen.height - frame_.height) / 2});
}

void Window::Animator::setAlphaValue(double alpha) {
    AlphaAnimation a{};
    // Read before the new record is added, so an animation that interrupts another starts from the
    // value on screen.
    a.from = window_.presentationAlphaValue();
    a.group = AnimationContext::beginAnimation(window_, a.duration);
    a.start = base::Clock::now().timeIntervalSince1970();
    a.to = alpha;
    window_.alphaAnimations_.push_back(a);
    window_.alpha_ = alpha;
}

double Window::presentationAlphaValue() const {
    if (alphaAnimations_.empty()) return alpha_;
    // Only the newest animation counts; it already started from what the earlier ones showed.
    const auto& a = alphaAnimations_.back();
    // An animation without length is over at once, and progress is not asked about a zero
    // duration.
    if (a.duration <= 0) return a.to;
    return a.from + (a.to - a.from) * AnimationContext::progress(a.start, a.duration);
}

void Window::endAnimationsOfGroup(std::uint64_t group) {
    std::erase_if(alphaAnimations_, [&](const auto& a) { return a.group == group; });
}

void Window::setLevel(std::int64_t level) {
    level_ = level;
    // A window that is not visible only notes its level; insertInOrder applies it when the window
    // is next shown.
    if (!visible_) return;
    auto& windows = Application::shared().state().windows;
    auto self = shared_from_this();
    std::erase(windows, self);
    // Index 0 asks for the very front, and insertInOrder lowers it to the front of the new level's
    // band.
    insertInOrder(0);
}

// A name another window holds is refused and the old name stays. An empty name is accepted and
// turns autosaving off.
bool Window::setFrameAutosaveName(std::string name) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // One window per name.
    for (const auto& other : Application::shared().allWindows())
        if (other.get() != this && !name.empty() && other->autosaveName_ == name) return false;
    autosaveName_ = std::move(name);
    // This replaces whatever was stored under the name with the current frame, so a caller who
    // wants the stored frame back has to call setFrameUsingName first.
    if (!autosaveName_.empty()) saveFrameUsingName(autosaveName_);
    return true;
}

bool Window::setFrameUsingName(const std::string& name) {
    auto text = base::UserDefaults::standard().stringForKey(frameKey(name));
    if (!text) return false;
    double v[4];
    char tail;
    // The extra character detects trailing text: "10 20 300 200" converts four values and is
    // accepted, "10 20 300 200 x" converts five and "10 20 300" three, and both are refused. The
    // blank before it lets trailing spaces pass.
    if (std::sscanf(text->c_str(), "%lf %lf %lf %lf %c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
    // A frame without area is refused, and the window keeps the one it has.
    if (v[2] <= 0 || v[3] <= 0) return false;
    std::string saved = autosaveName_;
    autosaveName_.clear();  // restoring does not write the same frame back
    setFrame({v[0], v[1], v[2], v[3]});
    autosaveName_ = std::move(saved);
    return true;
}

void Window::saveFrameUsingName(const std::string& name) const {
    // The order x, y, width, height has to match what setFrameUsingName reads.
    base::UserDefaults::standard().setString(formatNumber(frame_.x) + " " + formatNumber(frame_.y) + " " +
                                                 formatNumber(frame_.width) + " " + formatNumber(frame_.height),
                                             frameKey(name));
}

void Window::setToolbar(const std::shared_ptr<Toolbar>& toolbar) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (toolbar_ == toolbar) return;
    // The old toolbar lets go of the window before the new one takes it.
    if (toolbar_) toolbar_->setWindow(nullptr);
    toolbar_ = toolbar;
    if (toolbar_) toolbar_->setWindow(shared_from_this());
}

void Window::setContentView(const std::shared_ptr<View>& view) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (contentView_) contentView_->setWindowForHierarchy(nullptr);
    contentView_ = view;
    if (view) {
        // This has to come before the window is set, because removeFromSuperview clears the window
        // of the view and its subviews.
        view->removeFromSuperview();
        view->setFrame({0, 0, frame_.width, frame_.height});
        view->setWindowForHierarchy(shared_from_this());
    }
}

bool Window::makeFirstResponder(const std::shared_ptr<Responder>& responder) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto current = firstResponder();
    if (current == responder) return true;
    // The current responder is asked first; if it refuses, nothing has changed.
    if (current && !current->resignFirstResponder()) return false;
    // The window itself is accepted without being asked, and null simply clears the first
    // responder.
    if (responder && responder.get() != this && (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder())) {
        // The old responder has already resigned, so none is left, and sendEvent gives keys to the
        // window.
        firstResponder_.reset();
        return false;
    }
    firstResponder_ = responder;
    return true;
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }
bool Window::isMainWindow() const { return Application::shared().mainWindow().get() == this; }

// Puts the window at index among the visible windows, moved within its level's band.
void Window::insertInOrder(std::ptrdiff_t index) {
    // The window must not be in the list at this point, or it would appear twice; callers erase it
    // first.
    auto& windows = Application::shared().state().windows;
    auto self = shared_from_this();
    index = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(windows.size()));
    // Front first: every window before the band has a higher level, every one after a lower one.
    std::ptrdiff_t first = 0, last = static_cast<std::ptrdiff_t>(windows.size());
    for (std::ptrdiff_t i = 0; i < last; ++i)
        if (windows[static_cast<std::size_t>(i)]->level_ > level_) first = i + 1;
    for (std::ptrdiff_t i = last - 1; i >= 0; --i)
        if (windows[static_cast<std::size_t>(i)]->level_ < level_) last = i;
    // With levels 3, 0, 0, -1 from the front, a window of level 0 may go in at 1 to 3: index 0
    // becomes 1 and index 4 becomes 3. When no window shares its level, first and last meet at the
    // single fitting place.
    index = std::clamp(index, first, std::max(first, last));
    windows.insert(windows.begin() + index, self);
    visible_ = true;
    miniaturized_ = false;
}

void Window::orderFront() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    orderWindow(WindowOrderingMode::Above, nullptr);
}

void Window::orderBack() { orderWindow(WindowOrderingMode::Below, nullptr); }

void Window::orderWindow(WindowOrderingMode mode, const std::shared_ptr<Window>& other) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (mode == WindowOrderingMode::Out) {
        orderOut();
        return;
    }
    auto& windows = Application::shared().state().windows;
    auto self = shared_from_this();
    // Erased before the index is worked out, so positions are counted without this window. In A,
    // B, C, ordering C above B leaves A, B, finds B at 1 and gives A, C, B.
    std::erase(windows, self);
    auto it = other && other.get() != this ? std::find(windows.begin(), windows.end(), other) : windows.end();
    std::ptrdiff_t index;
    // Smaller indexes are nearer the front, so Above takes the other window's index and Below the
    // one after it. Without a listed other window, the front or back of the whole list is meant.
    if (it != windows.end()) index = (it - windows.begin()) + (mode == WindowOrderingMode::Below ? 1 : 0);
    else index = mode == WindowOrderingMode::Above ? 0 : static_cast<std::ptrdiff_t>(windows.size());
    insertInOrder(index);
}

void Window::becomeKey() {
    auto& state = Application::shared().state();
    auto old = state.key.lock();
    // A window that is already key sends no second round of callbacks.
    if (old.get() == this) return;
    // Changed before anyone is told, so during the resign callbacks of the old window this one
    // already counts as key.
    state.key = weak_from_this();
    if (old) {
        if (auto d = old->delegate()) d->windowDidResignKey(*old);
        old->post(kWindowDidResignKeyNotification);
    }
    if (auto d = delegate()) d->windowDidBecomeKey(*this);
    post(kWindowDidBecomeKeyNotification);
}

void Window::becomeMain() {
    auto& state = Application::shared().state();
    auto old = state.main.lock();
    if (old.get() == this) return;
    state.main = weak_from_this();
    if (old) {
        if (auto d = old->delegate()) d->windowDidResignMain(*old);
        old->post(kWindowDidResignMainNotification);
    }
    if (auto d = delegate()) d->windowDidBecomeMain(*this);
    post(kWindowDidBecomeMainNotification);
}

void Window::makeKeyWindow() {
    // The permission is checked here; becomeKey itself does not ask.
    if (canBecomeKeyWindow()) becomeKey();
}

void Window::makeMainWindow() {
    if (canBecomeMainWindow()) becomeMain();
}

void Window::makeKeyAndOrderFront() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    // Ordered first, so the window is visible when the key and main callbacks run.
    orderFront();
    makeKeyWindow();
    makeMainWindow();
}

void Window::orderOut() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    auto& state = Application::shared().state();
    auto self = shared_from_this();
    // Taken out before a successor is looked for, so the searches below cannot pick this window
    // again.
    std::erase(state.windows, self);
    visible_ = false;
    // Both are recorded now, because the key callbacks below may change which window is main.
    bool wasKey = state.key.lock() == self, wasMain = state.main.lock() == self;
    if (wasKey) {
        // Cleared first, so the successor's becomeKey finds no old key window and the resignation
        // is not announced twice.
        state.key.reset();
        if (auto d = delegate()) d->windowDidResignKey(*this);
        post(kWindowDidResignKeyNotification);
        // The frontmost window that can become key takes over; if none can, there is no key
        // window. Leaving the loop at once matters, since the callbacks may have changed the list.
        for (const auto& w : state.windows)
            if (w->canBecomeKeyWindow()) {
                w->becomeKey();
                break;
            }
    }
    if (wasMain) {
        // Main status is handed on separately, so key and main may end up with different windows.
        state.main.reset();
        if (auto d = delegate()) d->windowDidResignMain(*this);
        post(kWindowDidResignMainNotification);
        for (const auto& w : state.windows)
            if (w->canBecomeMainWindow()) {
                w->becomeMain();
                break;
            }
    }
}

bool Window::performClose() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    // Without a delegate the window closes. Calling close directly skips this question.
    if (auto delegate = this->delegate(); delegate && !delegate->windowShouldClose(*this)) return false;
    close();
    return true;
}

void Window::close() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    base::assertMainThread("Window");
    auto self = shared_from_this();  // alive until the end, whoever lets go of it meanwhile
    // The delegate and observers hear of the closing before orderOut, while the window still has
    // its place in the list and its key status.
    if (auto delegate = this->delegate()) delegate->windowWillClose(*this);
    base::NotificationCenter::defaultCenter().post(kWindowWillCloseNotification, self);
    orderOut();
}

void Window::miniaturize() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (miniaturized_) return;
    auto self = shared_from_this();
    // orderOut passes key and main status on, so a miniaturized window holds neither.
    orderOut();
    miniaturized_ = true;
    if (auto d = delegate()) d->windowDidMiniaturize(*this);
    post(kWindowDidMiniaturizeNotification);
}

void Window::deminiaturize() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!miniaturized_) return;
    // The flag is cleared on the way, in insertInOrder, which any showing of the window passes
    // through.
    makeKeyAndOrderFront();
    if (auto d = delegate()) d->windowDidDeminiaturize(*this);
    post(kWindowDidDeminiaturizeNotification);
}

void Window::zoom() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (zoomedFrom_) {
        Rect back = *zoomedFrom_;
        // Emptied before the move, just as the other branch fills it after the move, so callbacks
        // from setFrame find no stored frame either way.
        zoomedFrom_.reset();
        setFrame(back);
    } else {
        Rect from = frame_;
        setFrame(Screen::mainVisibleFrame());
        zoomedFrom_ = from;
    }
}

void Window::toggleFullScreen() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    auto d = delegate();
    if (!isFullScreen()) {
        if (d) d->windowWillEnterFullScreen(*this);
        post(kWindowWillEnterFullScreenNotification);
        // The frame has to be stored before setFrame replaces it with the screen's.
        fullScreenFrom_ = frame_;
        styleMask_ |= kWindowStyleFullScreen;
        setFrame(Screen::mainFrame());
        if (d) d->windowDidEnterFullScreen(*this);
        post(kWindowDidEnterFullScreenNotification);
    } else {
        if (d) d->windowWillExitFullScreen(*this);
        post(kWindowWillExitFullScreenNotification);
        styleMask_ &= ~kWindowStyleFullScreen;
        // The stored frame is taken out and the member emptied before setFrame starts; the
        // returned temporary lives until the call ends.
        if (fullScreenFrom_) setFrame(*std::exchange(fullScreenFrom_, std::nullopt));
        if (d) d->windowDidExitFullScreen(*this);
        post(kWindowDidExitFullScreenNotification);
    }
}

void Window::beginSheet(const std::shared_ptr<Window>& sheet, std::function<void(std::int64_t)> completion) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!sheet || sheet.get() == this) throw base::InternalInconsistency("A sheet needs a window of its own.");
    // A sheet already queued here is left as it is, and the completion passed this time is
    // dropped.
    for (const auto& pending : sheets_)
        if (pending.sheet == sheet) return;
    sheets_.push_back({sheet, std::move(completion)});
    sheet->sheetParent_ = weak_from_this();
    // Only the first sheet appears at once; later ones wait until endSheet reaches them.
    if (sheets_.size() == 1) showNextSheet();
}

void Window::showNextSheet() {
    if (sheets_.empty()) return;
    auto sheet = sheets_.front().sheet;
    // The sheet is marked visible without entering the application's window list, so it has no
    // position there.
    sheet->visible_ = true;
    auto& state = Application::shared().state();
    // The sheet takes key status only from its own parent; if another window is key, the person's
    // typing is not diverted.
    if (state.key.lock().get() == this && sheet->canBecomeKeyWindow()) sheet->becomeKey();
}

void Window::endSheet(const std::shared_ptr<Window>& sheet, std::int64_t returnCode) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& p) { return p.sheet == sheet; });
    if (it == sheets_.end()) return;
    // Noted while the iterator is valid. Ending a sheet that was still waiting must not advance
    // the queue, since the front one is still up.
    bool shown = it == sheets_.begin();
    PendingSheet ended = std::move(*it);
    // Removed before the completion runs, so the completion can begin another sheet, even this
    // same one.
    sheets_.erase(it);
    ended.sheet->visible_ = false;
    ended.sheet->sheetParent_.reset();
    auto& state = Application::shared().state();
    // Key status returns to the parent first, which lets showNextSheet pass it on. With A and B
    // queued, ending A makes the parent key, runs A's completion, then shows B and makes it key if
    // it can be.
    if (state.key.lock() == ended.sheet) becomeKey();
    if (ended.completion) ended.completion(returnCode);
    if (shown) showNextSheet();
}

std::shared_ptr<Window> Window::attachedSheetWindow() const {
    return sheets_.empty() ? nullptr : sheets_.front().sheet;
}

void Window::sendEvent(const Event& event) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // A handler may close the window and drop its last reference, so it is held until the event is
    // done.
    auto self = shared_from_this();
    switch (event.type) {
        case EventType::KeyDown:
        case EventType::KeyUp: {
            std::shared_ptr<Responder> target = firstResponder();
            if (!target) target = self;
            if (event.type == EventType::KeyDown) target->keyDown(event);
            else target->keyUp(event);
            return;
        }
        case EventType::MouseMoved:
        case EventType::MouseEntered:
        case EventType::MouseExited:
            updateTracking(event);
            return;
        default: break;
    }
    // The content view's frame starts at (0, 0) of the window, so the window location serves as
    // the superview coordinates that hitTest expects.
    std::shared_ptr<View> hit = contentView_ ? contentView_->hitTest(event.locationInWindow) : nullptr;
    std::shared_ptr<Responder> target = hit ? std::shared_ptr<Responder>(hit) : std::shared_ptr<Responder>(self);
    switch (event.type) {
        case EventType::LeftMouseDown:
            // Focus moves before mouseDown, so the view handles the press with the first responder
            // already settled.
            if (hit && hit->acceptsFirstResponder()) (void)makeFirstResponder(hit);  // refusing keeps the old one
            target->mouseDown(event);
            break;
        // The hit test is made anew for each event, so an up or drag goes to the view under the
        // pointer at that moment, which may differ from the one pressed.
        case EventType::LeftMouseUp: target->mouseUp(event); break;
        case EventType::LeftMouseDragged: target->mouseDragged(event); break;
        case EventType::RightMouseDown: target->rightMouseDown(event); break;
        case EventType::ScrollWheel: target->scrollWheel(event); break;
        default: break;
    }
}

void Window::updateTracking(const Event& event) {
    // Every tracking area of the visible views, entered and exited by the pointer's move.
    std::vector<std::pair<std::shared_ptr<View>, TrackingArea>> areas;
    // The areas are copied out before any handler is called, since a handler may change the views
    // or areas being walked. A hidden view is left out together with its subviews.
    std::function<void(const std::shared_ptr<View>&)> collect = [&](const std::shared_ptr<View>& view) {
        if (!view || view->isHidden()) return;
        for (const auto& a : view->trackingAreas()) areas.emplace_back(view, a);
        for (const auto& sub : view->subviews()) collect(sub);
    };
    collect(contentView_);
    // Views are remembered weakly, so hovering does not keep a removed view alive.
    std::vector<std::pair<std::weak_ptr<View>, std::uint64_t>> inside;
    for (auto& [view, area] : areas) {
        Rect rect = (area.options & kTrackingInVisibleRect) ? view->bounds() : area.rect;
        // When the pointer leaves the window nothing counts as inside, whatever the location says,
        // so areas entered before get their exit.
        bool in = event.type != EventType::MouseExited && rect.contains(view->convertPointFromWindow(event.locationInWindow));
        // The view and the identifier are compared together, because two views may both have an
        // area numbered 1.
        bool was = std::any_of(hovered_.begin(), hovered_.end(), [&](const auto& h) {
            return h.first.lock() == view && h.second == area.identifier;
        });
        if (in) inside.emplace_back(view, area.identifier);
        // One event gives an area at most one call: an area that asks for both entering and moves
        // gets mouseEntered on the first event inside and mouseMoved on the following ones.
        if (in && !was && (area.options & kTrackingMouseEnteredAndExited)) view->mouseEntered(event);
        else if (!in && was && (area.options & kTrackingMouseEnteredAndExited)) view->mouseExited(event);
        else if (in && (area.options & kTrackingMouseMoved)) view->mouseMoved(event);
    }
    // Replaced only after the loop, because the comparisons above need the previous state
    // throughout.
    hovered_ = std::move(inside);
}

bool Window::performKeyEquivalent(const Event& event) {
    return contentView_ && contentView_->performKeyEquivalent(event);
}

std::string Window::describe() const {
    std::string out = "Window \"" + title_ + "\" " + formatRect(frame_);
    if (isKeyWindow()) out += " key";
    if (isMainWindow()) out += " main";
    // The level appears only when it is not the normal one, and the other words only when they
    // apply, so an ordinary window in the background shows just title and frame.
    if (level_ != kNormalWindowLevel) out += " level " + std::to_string(level_);
    if (isFullScreen()) out += " full-screen";
    if (isZoomed()) out += " zoomed";
    return out;
}

}  // namespace ui
