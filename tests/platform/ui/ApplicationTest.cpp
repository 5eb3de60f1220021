/*
 * Drives the shared Application through termination, activation, hiding, URL opening, window
 * closing and event dispatch, and checks the order in which its delegate and the notification
 * observers hear of it. The fixture and the delegates write into one string vector, so a single
 * comparison proves both which calls came and how they interleave. The application, the user and
 * the notification center are shared by the process, which is why the fixture starts from a reset
 * application and leaves a reset one behind.
 */
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "support/RunLoopPump.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// Writes every delegate call and application notification into one log, in order.
class Recorder : public ApplicationDelegate {
public:
    // The log is held by reference and must outlive the recorder. The reply is fixed here and
    // given to every termination question.
    explicit Recorder(std::vector<std::string>& log, TerminateReply reply = TerminateReply::Now)
        : log_(log), reply_(reply) {}
    TerminateReply applicationShouldTerminate(Application&) override {
        log_.push_back("should terminate");
        return reply_;
    }
    void applicationWillTerminate(Application&) override { log_.push_back("delegate will terminate"); }
    void applicationDidBecomeActive(Application&) override { log_.push_back("delegate did become active"); }
    void applicationDidResignActive(Application&) override { log_.push_back("delegate did resign active"); }
    void applicationDidHide(Application&) override { log_.push_back("delegate did hide"); }
    void applicationDidUnhide(Application&) override { log_.push_back("delegate did unhide"); }

private:
    std::vector<std::string>& log_;
    TerminateReply reply_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that the handler and the observers below belong to the state
        // the test runs on.
        Application::reset();
        User::shared().reset();
        // Termination ends in this handler, which only writes to the log, so a test can go on and
        // look at the application afterwards.
        Application::shared().setTerminationHandler([this] { log.push_back("ended"); });
        // The registration names no sender, so the callback itself checks that the shared
        // application is the one posting. Logging the notification name beside the delegate's
        // strings shows which of the two was told first.
        for (auto name : {kApplicationDidBecomeActiveNotification, kApplicationDidResignActiveNotification,
                          kApplicationDidHideNotification, kApplicationDidUnhideNotification,
                          kApplicationWillTerminateNotification}) {
            observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) {
                    EXPECT_EQ(n.object.get(), &Application::shared());
                    log.push_back(n.name);
                }));
        }
    }
    void TearDown() override { Application::reset(); }

    std::vector<std::string> log;
    // Declared after log and therefore destroyed before it, since the callbacks write to log.
    std::vector<base::ObserverToken> observers;
};

// Each case compares the whole log, so an extra or a missing call fails just as a wrong order
// does.
TEST_F(ApplicationTest, TerminationFlow) {
    struct Case {
        const char* name;
        TerminateReply reply;
        // Empty when the delegate's first reply settles the matter, otherwise the answer given
        // afterwards through replyToApplicationShouldTerminate().
        std::optional<bool> laterAnswer;
        std::vector<std::string> log;
        bool terminated;
    };
    // The full sequence of a termination that goes through: question, delegate, notification,
    // handler. It is the same whether the consent comes at once or later.
    const std::vector<std::string> ended = {"should terminate", "delegate will terminate",
                                            std::string(kApplicationWillTerminateNotification), "ended"};
    // In the last case terminate() logs "should terminate" and waits; the answer false then ends
    // the wait, nothing more is logged and isTerminated() stays false.
    const Case cases[] = {
        {"now", TerminateReply::Now, std::nullopt, ended, true},
        {"cancel", TerminateReply::Cancel, std::nullopt, {"should terminate"}, false},
        {"later, then yes", TerminateReply::Later, true, ended, true},
        {"later, then no", TerminateReply::Later, false, {"should terminate"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the application terminated, so each case needs a reset, and with
        // it the handler set again.
        Application::reset();
        Application::shared().setTerminationHandler([this] { log.push_back("ended"); });
        log.clear();
        // Held in a local for the length of the case, because the application does not keep its
        // delegate alive.
        auto delegate = std::make_shared<Recorder>(log, c.reply);
        Application& app = Application::shared();
        app.setDelegate(delegate);
        app.terminate();
        if (c.laterAnswer) {
            EXPECT_TRUE(app.isAwaitingTerminateReply());
            EXPECT_FALSE(app.isTerminated());
            app.terminate();  // asked again while waiting: ignored
            app.replyToApplicationShouldTerminate(*c.laterAnswer);
        }
        EXPECT_FALSE(app.isAwaitingTerminateReply());
        // After the second terminate() above, an equal log also proves that the delegate was asked
        // only once.
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(app.isTerminated(), c.terminated);
        app.replyToApplicationShouldTerminate(true);  // no question pending: nothing happens
        EXPECT_EQ(app.isTerminated(), c.terminated);
    }

    // Without a delegate the application terminates at once.
    Application::reset();
    Application::shared().setTerminationHandler([this] { log.push_back("ended"); });
    log.clear();
    Application::shared().terminate();
    EXPECT_EQ(log, (std::vector<std::string>{std::string(kApplicationWillTerminateNotification), "ended"}));
}

// The observer calls terminate() while the first call is still posting its notification. The
// expected log holds each step once, so the nested call neither asks the delegate again nor runs
// the handler a second time.
TEST_F(ApplicationTest, TerminateAskedForDuringWillTerminateIsTheSameOne) {
    auto delegate = std::make_shared<Recorder>(log);
    Application& app = Application::shared();
    app.setDelegate(delegate);
    auto again = base::NotificationCenter::defaultCenter().addObserver(
        kApplicationWillTerminateNotification, nullptr, [&](const base::Notification&) { app.terminate(); });
    app.terminate();
    EXPECT_EQ(log, (std::vector<std::string>{"should terminate", "delegate will terminate",
                                             std::string(kApplicationWillTerminateNotification), "ended"}));
    EXPECT_TRUE(app.isTerminated());
}

// Requests that change nothing are silent: the second activate() and the final deactivate() leave
// no entry in the log.
TEST_F(ApplicationTest, ActiveAndHiddenStates) {
    auto delegate = std::make_shared<Recorder>(log);
    Application& app = Application::shared();
    app.setDelegate(delegate);
    EXPECT_FALSE(app.isActive());
    app.activate();
    app.activate();
    EXPECT_TRUE(app.isActive());
    // Hiding an active application also takes away its active state. The log has the hiding before
    // the resigning, each told to the delegate first and then posted.
    app.hide();
    EXPECT_TRUE(app.isHidden());
    EXPECT_FALSE(app.isActive());
    // The application comes back inactive: no second "did become active" is logged.
    app.unhide();
    app.deactivate();  // already inactive
    EXPECT_EQ(log, (std::vector<std::string>{
                       "delegate did become active", std::string(kApplicationDidBecomeActiveNotification),
                       "delegate did hide", std::string(kApplicationDidHideNotification),
                       "delegate did resign active", std::string(kApplicationDidResignActiveNotification),
                       "delegate did unhide", std::string(kApplicationDidUnhideNotification)}));

    // The delegate is held weakly.
    delegate.reset();
    EXPECT_FALSE(app.delegate());
}

TEST_F(ApplicationTest, PolicyUrlsAndBeep) {
    Application& app = Application::shared();
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::Regular);
    EXPECT_TRUE(app.setActivationPolicy(ActivationPolicy::Accessory));
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::Accessory);

    std::vector<std::string> opened;
    // The opener's return value becomes the result of openURL(), and the string reaches it
    // unchanged, with its spaces and semicolon.
    app.setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return url.starts_with("https:");
    });
    EXPECT_TRUE(app.openURL("https://h.example/a b;rm -rf"));
    EXPECT_FALSE(app.openURL("mailto:x"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://h.example/a b;rm -rf", "mailto:x"}));
    // The list holds refused URLs too: "mailto:x" is in it although its call returned false.
    EXPECT_EQ(app.openedURLs(), opened);

    app.beep();
    app.beep();
    EXPECT_EQ(app.beepCount(), 2u);
}

// Answers the close question from the public allow flag, so a test can refuse first and agree
// later with the same delegate. The flag starts false, which refuses every close until the test
// changes it.
class ClosingDelegate : public WindowDelegate {
public:
    explicit ClosingDelegate(std::vector<std::string>& log) : log_(log) {}
    bool windowShouldClose(Window& w) override {
        log_.push_back("should close " + w.title());
        return allow;
    }
    void windowWillClose(Window& w) override { log_.push_back("will close " + w.title()); }
    bool allow = false;

private:
    std::vector<std::string>& log_;
};

TEST_F(ApplicationTest, WindowsKeyMainAndClosing) {
    Application& app = Application::shared();
    auto a = Window::make("A", {0, 0, 800, 600});
    auto b = Window::make("B", {10, 20, 300.5, 200});
    EXPECT_FALSE(a->isVisible());
    a->makeKeyAndOrderFront();
    // Raises b without making it key, so a keeps that status until b asks for it.
    b->orderFront();
    // The list runs from front to back: b was raised last and comes before a.
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{b, a}));
    EXPECT_TRUE(a->isKeyWindow());
    EXPECT_TRUE(a->isMainWindow());
    EXPECT_FALSE(b->isKeyWindow());
    b->makeKeyAndOrderFront();
    EXPECT_EQ(app.keyWindow(), b);

    auto delegate = std::make_shared<ClosingDelegate>(log);
    b->setDelegate(delegate);
    auto closing = base::NotificationCenter::defaultCenter().addObserver(
        kWindowWillCloseNotification, b, [this](const base::Notification&) { log.push_back("notification"); });
    // The first attempt stops at the delegate's refusal and logs only "should close B". The second
    // asks again, and after the consent tells the delegate and then the observer.
    EXPECT_FALSE(b->performClose());
    EXPECT_TRUE(b->isVisible());
    delegate->allow = true;
    EXPECT_TRUE(b->performClose());
    EXPECT_EQ(log, (std::vector<std::string>{"should close B", "should close B", "will close B", "notification"}));
    EXPECT_FALSE(b->isVisible());
    // The frontmost remaining window takes over.
    EXPECT_EQ(app.keyWindow(), a);
    EXPECT_EQ(app.mainWindow(), a);
    // Ordering out is enough to take a window off the list; no closing is involved.
    a->orderOut();
    EXPECT_TRUE(app.windows().empty());
    EXPECT_FALSE(app.keyWindow());
}

// A focused view whose keys raise.
class RaisingView : public View {
public:
    bool acceptsFirstResponder() const override { return true; }
    // The characters go into the message, so each report can be matched to the key that caused it.
    void keyDown(const Event& event) override { throw std::runtime_error("no handler for " + event.characters); }
};

// The dispatch has to catch what a view throws. Otherwise the first exception would leave the test
// body and the second event would never be sent.
TEST_F(ApplicationTest, AnExceptionOfTheDispatchIsReportedAndTheNextEventStillArrives) {
    auto window = Window::make("Raising", {0, 0, 200, 100});
    auto view = std::make_shared<RaisingView>();
    window->setContentView(view);
    window->makeKeyAndOrderFront();
    // Without the focus the view would get no key and throw nothing, and the checks below would
    // have no report to find.
    ASSERT_TRUE(window->makeFirstResponder(view));
    // The monitor hands each event on unchanged and only counts. A count of two shows that the
    // second event came through after the first had thrown.
    std::size_t passed = 0;
    auto token = Application::shared().addLocalMonitorForEvents(kEventMaskAny, [&](const Event& event) -> std::optional<Event> {
        ++passed;
        return event;
    });
    testing::internal::CaptureStderr();
    Application::shared().dispatchEvent(Event::keyDown("x", 0, window));
    Application::shared().dispatchEvent(Event::keyDown("y", 0, window));
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("no handler for x"), std::string::npos) << reported;
    EXPECT_NE(reported.find("no handler for y"), std::string::npos) << reported;
    EXPECT_EQ(passed, 2u);
    // The current event is cleared even when its dispatch ended in an exception.
    EXPECT_FALSE(Application::shared().currentEvent());
    // The monitor refers to the local counter, so it must be gone before the test returns.
    Application::shared().removeMonitor(token);
    window->close();
}

}  // namespace
