/*
 * Exercises windows through the shared Application, whose window list, key window, modal state and
 * event queue are what the tests read back. The fixture resets that application and the scripted
 * user before and after each test, because both are process-wide and a window left in the list
 * would show up in the next test. The tests drive windows through ordering, full screen, sheets,
 * modal sessions or fades, then compare titles, frames or a log of delegate calls. Logs are mostly
 * compared as whole vectors, so a callback that is repeated or out of order fails them. The fade
 * runs on a virtual clock that the test advances by hand.
 */
#include "ui/Window.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "support/RunLoopPump.h"
#include "ui/AnimationContext.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/WindowController.h"
#include "ui/User.h"
#include "ui/View.h"

namespace {

using namespace ui;

// Keeps the order of the application's own list, which runs from front to back: after A, B and C
// are ordered front in turn, it gives C, B, A. Windows that are ordered out or miniaturized are
// absent.
std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const auto& w : Application::shared().windows()) out.push_back(w->title());
    return out;
}

// Turns callbacks into strings so that one comparison checks both their order and their number.
// Key changes carry the title because two windows share a delegate in that test; the other entries
// don't say which window they came from.
class Log : public WindowDelegate {
public:
    // The vector is held by reference and must outlive this object, so the tests declare the log
    // before the delegate.
    explicit Log(std::vector<std::string>& log) : log_(log) {}
    void windowDidBecomeKey(Window& w) override { log_.push_back(w.title() + " did become key"); }
    void windowDidResignKey(Window& w) override { log_.push_back(w.title() + " did resign key"); }
    void windowWillEnterFullScreen(Window&) override { log_.push_back("will enter"); }
    void windowDidEnterFullScreen(Window&) override { log_.push_back("did enter"); }
    void windowWillExitFullScreen(Window&) override { log_.push_back("will exit"); }
    void windowDidExitFullScreen(Window&) override { log_.push_back("did exit"); }
    void windowDidMiniaturize(Window&) override { log_.push_back("did miniaturize"); }
    void windowDidResize(Window&) override { log_.push_back("did resize"); }

private:
    std::vector<std::string>& log_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
    }
    // Runs after a failed ASSERT too, so a test that stops early still hands a reset application
    // to the next one.
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
};

TEST_F(WindowTest, OrderingRelativeToAnotherWindow) {
    auto a = Window::make("A"), b = Window::make("B"), c = Window::make("C");
    a->orderFront();
    b->orderFront();
    c->orderFront();
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "B", "A"}));
    // Above means directly in front of B, not in front of everything: C, B, A becomes C, A, B.
    a->orderWindow(WindowOrderingMode::Above, b);
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "A", "B"}));
    c->orderWindow(WindowOrderingMode::Below, b);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C"}));
    // Relative to a window that is not shown: front (above) or back (below).
    auto hidden = Window::make("hidden");
    b->orderWindow(WindowOrderingMode::Below, hidden);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C", "B"}));
    // A floating window stays in front of normal ones, whatever it is ordered against.
    auto floating = Window::make("F");
    floating->setLevel(kFloatingWindowLevel);
    // The level outranks the request: F is asked to go below B, the last window, and still lands
    // first.
    floating->orderWindow(WindowOrderingMode::Below, b);
    EXPECT_EQ(titles(), (std::vector<std::string>{"F", "A", "C", "B"}));
    // orderFront reaches only the front of the window's own level, so B passes A and C but stays
    // behind F.
    b->orderFront();
    EXPECT_EQ(titles(), (std::vector<std::string>{"F", "B", "A", "C"}));
    a->orderWindow(WindowOrderingMode::Out, nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"F", "B", "C"}));
    EXPECT_FALSE(a->isVisible());
}

TEST_F(WindowTest, KeyWindowFollowsOrderAndCanBecomeKey) {
    std::vector<std::string> log;
    auto delegate = std::make_shared<Log>(log);
    auto a = Window::make("A"), b = Window::make("B");
    auto borderless = Window::make("panel", {}, kWindowStyleBorderless);
    a->setDelegate(delegate);
    b->setDelegate(delegate);
    a->makeKeyAndOrderFront();
    b->makeKeyAndOrderFront();
    borderless->makeKeyAndOrderFront();  // cannot become key: B stays key
    EXPECT_EQ(Application::shared().keyWindow(), b);
    EXPECT_EQ(titles(), (std::vector<std::string>{"panel", "B", "A"}));
    // Key status goes to the frontmost window that can take it. The panel stands in front of A but
    // is passed over, so A becomes key and main.
    b->close();
    EXPECT_EQ(Application::shared().keyWindow(), a);
    EXPECT_EQ(Application::shared().mainWindow(), a);
    // The old key window resigns before the new one becomes key. Nothing stands between B becoming
    // key and B closing, so the panel's attempt never made B resign.
    EXPECT_EQ(log, (std::vector<std::string>{"A did become key", "A did resign key", "B did become key",
                                             "B did resign key", "A did become key"}));
}

TEST_F(WindowTest, FrameAutosaveRestoresByName) {
    auto w = Window::make("Company", {10, 20, 800, 600});
    // Once the name is claimed, later frame changes are stored under it, which is why setFrame
    // needs no separate save.
    ASSERT_TRUE(w->setFrameAutosaveName("company-1"));
    w->setFrame({50, 60, 900, 700});
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("Window Frame company-1"), "50 60 900 700");
    auto other = Window::make("Another");
    EXPECT_FALSE(other->setFrameAutosaveName("company-1")) << "a name belongs to one window";
    auto again = Window::make("Company");
    // Restoring by name doesn't claim the name, so this works while the first window still owns
    // it.
    EXPECT_TRUE(again->setFrameUsingName("company-1"));
    EXPECT_EQ(again->frame(), (Rect{50, 60, 900, 700}));
    EXPECT_FALSE(again->setFrameUsingName("never-saved"));
    // Text that can't be read as a frame is refused, and the window keeps the frame of its last
    // successful restore.
    base::UserDefaults::standard().setString("garbage", "Window Frame bad");
    EXPECT_FALSE(again->setFrameUsingName("bad"));
    EXPECT_EQ(again->frame(), (Rect{50, 60, 900, 700}));
}

TEST_F(WindowTest, ContentSizeKeepsTheOriginAndCentringUsesTheVisibleFrame) {
    auto w = Window::make("Sign Up", {10, 20, 400, 300});
    w->setContentView(View::make({0, 0, 400, 300}));
    // The model's frame counts no title bar, so a content size of 1100 by 900 gives a frame of
    // just that size.
    w->setContentSize({1100, 900});
    EXPECT_EQ(w->frame(), (Rect{10, 20, 1100, 900}));
    EXPECT_EQ(w->contentView()->frame().size(), (Size{1100, 900}));
    w->center();
    // The free space is halved on each axis and added to the visible frame's origin: a visible
    // width of 1500 would put the window 200 from its left edge.
    const Rect screen = Screen::mainVisibleFrame();
    EXPECT_EQ(w->frame(), (Rect{screen.x + (screen.width - 1100) / 2, screen.y + (screen.height - 900) / 2, 1100, 900}));
}

TEST_F(WindowTest, FullScreenZoomAndMiniaturizeTellTheDelegate) {
    std::vector<std::string> log;
    auto delegate = std::make_shared<Log>(log);
    auto w = Window::make("W", {100, 100, 400, 300});
    w->setDelegate(delegate);
    w->makeKeyAndOrderFront();
    // Drops the entry logged when the window became key, so the comparison below starts with full
    // screen.
    log.clear();
    std::vector<std::string> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kWindowDidEnterFullScreenNotification, w, [&](const base::Notification& n) { posted.push_back(n.name); });
    w->toggleFullScreen();
    EXPECT_TRUE(w->isFullScreen());
    EXPECT_EQ(w->frame(), Screen::mainFrame());
    // The second toggle brings back the frame from before the first. In both directions the frame
    // changes between the will and did calls, which is why "did resize" stands in the middle.
    w->toggleFullScreen();
    EXPECT_EQ(w->frame(), (Rect{100, 100, 400, 300}));
    EXPECT_EQ(log, (std::vector<std::string>{"will enter", "did resize", "did enter", "will exit", "did resize", "did exit"}));
    EXPECT_EQ(posted, (std::vector<std::string>{std::string(kWindowDidEnterFullScreenNotification)}));

    // Zoom fills the visible frame, while full screen takes the whole one; a second zoom also
    // returns to the earlier frame.
    w->zoom();
    EXPECT_TRUE(w->isZoomed());
    EXPECT_EQ(w->frame(), Screen::mainVisibleFrame());
    w->zoom();
    EXPECT_EQ(w->frame(), (Rect{100, 100, 400, 300}));

    log.clear();
    w->miniaturize();
    EXPECT_TRUE(w->isMiniaturized());
    EXPECT_TRUE(Application::shared().windows().empty());
    EXPECT_EQ(log.back(), "did miniaturize");
    w->deminiaturize();
    EXPECT_EQ(Application::shared().keyWindow(), w);
}

TEST_F(WindowTest, SheetsQueueAndEndWithTheirCode) {
    auto w = Window::make("Doc");
    w->makeKeyAndOrderFront();
    auto first = Window::make("first"), second = Window::make("second");
    std::vector<std::string> log;
    // Only one sheet is attached at a time, so the second request waits in a queue until the first
    // sheet ends.
    w->beginSheet(first, [&](std::int64_t code) { log.push_back("first " + std::to_string(code)); });
    w->beginSheet(second, [&](std::int64_t code) { log.push_back("second " + std::to_string(code)); });
    EXPECT_EQ(w->attachedSheetWindow(), first);
    EXPECT_EQ(Application::shared().keyWindow(), first);
    w->endSheet(first, 1);
    EXPECT_EQ(w->attachedSheetWindow(), second);
    // Without a code the handler gets the default, -1000. Both handlers have run by the time
    // endSheet returns, since nothing here turns the run loop.
    w->endSheet(second);
    EXPECT_EQ(w->attachedSheetWindow(), nullptr);
    EXPECT_EQ(Application::shared().keyWindow(), w);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second -1000"}));
}

TEST_F(WindowTest, ModalSessionsStopWithTheirCode) {
    auto panel = Window::make("Modal");
    // Queued beforehand because the next call blocks. The block is tied to the modal panel mode,
    // so it runs once the modal loop is turning and ends it with 7.
    base::RunLoop::main().perform([] { Application::shared().stopModalWithCode(7); },
                                  base::kModalPanelRunLoopMode);
    EXPECT_EQ(Application::shared().runModalForWindow(panel), 7);
    EXPECT_EQ(Application::shared().modalWindow(), nullptr);

    // A session is the stepwise form: runModalSession returns after each step, with Continue until
    // a stop is asked for. The caller that began the session also ends it.
    auto session = Application::shared().beginModalSessionForWindow(panel);
    EXPECT_EQ(Application::shared().runModalSession(session), kModalResponseContinue);
    Application::shared().stopModal();
    EXPECT_EQ(Application::shared().runModalSession(session), kModalResponseStop);
    Application::shared().endModalSession(session);
}

TEST_F(WindowTest, AlphaFadesInAnAnimationGroupAndControlLoopsReadQueuedEvents) {
    base::Clock::VirtualScope clock;
    auto window = Window::make("Panel", {0, 0, 100, 100});
    window->setAlphaValue(0);
    int completions = 0;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0.1);
            window->animator().setAlphaValue(1);
        },
        [&] { ++completions; });
    EXPECT_EQ(window->alphaValue(), 1) << "the model value is set at once";
    // Half of the 0.1 seconds has passed, so the alpha on show is half way from 0 to 1, although
    // the model value is already 1.
    base::Clock::advance(0.05);
    EXPECT_NEAR(window->presentationAlphaValue(), 0.5, 1e-4);
    base::Clock::advance(0.05);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(window->isAnimating());
    window->animator().setAlphaValue(0);  // alone: the default duration
    window->setAlphaValue(0.3);           // a direct change ends the fade
    EXPECT_FALSE(window->isAnimating());
    EXPECT_DOUBLE_EQ(window->presentationAlphaValue(), 0.3);

    Application& app = Application::shared();
    app.postEvent(Event::mouse(EventType::LeftMouseDragged, {1, 1}, window));
    app.postEvent(Event::keyDown("a"));
    app.postEvent(Event::mouse(EventType::LeftMouseUp, {1, 1}, window));
    // The mask leaves out key events, so the calls below must step over the "a" queued between the
    // drag and the mouse-up.
    const auto mask = eventMaskFor(EventType::LeftMouseUp) | eventMaskFor(EventType::LeftMouseDragged);
    // The last argument says whether the event is taken off the queue. With false the drag stays,
    // and the next call removes it.
    auto first = app.nextEventMatchingMask(mask, base::Date::distantFuture(), kEventTrackingRunLoopMode, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, EventType::LeftMouseDragged);
    EXPECT_EQ(app.pendingEventCount(), 3u) << "a peek leaves it waiting";
    (void)app.nextEventMatchingMask(mask, base::Date::distantFuture(), kEventTrackingRunLoopMode, true);
    auto up = app.nextEventMatchingMask(mask, base::Date::distantFuture(), kEventTrackingRunLoopMode, true);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, EventType::LeftMouseUp);
    EXPECT_EQ(app.pendingEventCount(), 1u) << "the key event was not asked for";
    EXPECT_FALSE(app.nextEventMatchingMask(mask, base::Date::distantFuture(), kEventTrackingRunLoopMode, true))
        << "nothing can come: none, without waiting";
    (void)app.nextEventMatchingMask(kEventMaskAny, base::Date::distantFuture(), kEventTrackingRunLoopMode, true);  // the key event
}

TEST_F(WindowTest, AWindowKnowsItsController) {
    auto loose = ui::Window::make("Loose");
    EXPECT_FALSE(loose->windowController());
    auto controller = std::make_shared<ui::WindowController>();
    controller->setWindow(loose);
    EXPECT_EQ(loose->windowController(), controller);
    // A window given at construction learns its controller on first use.
    auto given = ui::Window::make("Given");
    auto owner = std::make_shared<ui::WindowController>(given);
    EXPECT_EQ(owner->window()->windowController(), owner);
    // The window doesn't keep its controller alive: once the last owner lets go, it reports none.
    owner.reset();
    EXPECT_FALSE(given->windowController());
}

}  // namespace
