/*
 * Shows a popover beside a button and checks its place on screen, which events close it and what
 * its delegate hears. The fixture builds two windows, so a click can land in the popover, in the
 * window it points into, or elsewhere. Clicks go through the shared User, and the delegate writes
 * each call to a log that the tests compare in order. The application has to be active first,
 * because deactivating it is one of the events that close a transient popover.
 */
#include "ui/Popover.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// Records the delegate calls in the order they arrive. Setting allowClose to false refuses a close
// that asks first, and the refused request is still logged.
class Log : public PopoverDelegate {
public:
    std::vector<std::string> lines;
    bool allowClose = true;
    bool popoverShouldClose(Popover&) override {
        lines.push_back("should close");
        return allowClose;
    }
    void popoverWillShow(Popover&) override { lines.push_back("will show"); }
    void popoverDidShow(Popover&) override { lines.push_back("did show"); }
    void popoverWillClose(Popover&) override { lines.push_back("will close"); }
    void popoverDidClose(Popover&) override { lines.push_back("did close"); }
};

// The target, popover and log have initializers, so they exist before SetUp wires them to the
// button and the content view.
class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        window = Window::make("Company", {100, 100, 400, 300});
        window->setContentView(View::make({0, 0, 400, 300}));
        star = Button::make("Star", {50, 250, 40, 20});
        star->setTarget(target);
        star->setAction("star:");
        target->setActionHandler("star:", [this](UserInterfaceItem*) { ++starClicks; });
        window->contentView()->addSubview(star);
        other = Window::make("Other", {600, 100, 200, 200});
        other->setContentView(View::make({0, 0, 200, 200}));
        otherButton = Button::make("Elsewhere", {10, 10, 80, 20});
        other->contentView()->addSubview(otherButton);
        other->orderFront();
        // Ordered after the other window, so Company ends up key and in front, and the screen
        // description lists it directly below its popover.
        window->makeKeyAndOrderFront();
        Application::shared().activate();

        content = View::make({0, 0, 216, 80});
        inside = Button::make("Edit", {10, 10, 60, 20});
        content->addSubview(inside);
        popover->setContentView(content);
        popover->setDelegate(log);
    }
    void TearDown() override {
        popover->close();
        User::shared().reset();
        Application::reset();
    }
    // Clears the log after showing, so a test sees just the calls caused by what it does next. On
    // a popover that is already shown this only repositions it.
    void show(PopoverBehavior behavior) {
        popover->setBehavior(behavior);
        popover->showRelativeToRect(star->bounds(), star, RectEdge::MaxY);
        log->lines.clear();
    }

    std::shared_ptr<Window> window, other;
    std::shared_ptr<Button> star, otherButton, inside;
    std::shared_ptr<View> content;
    std::shared_ptr<ActionTarget> target = std::make_shared<ActionTarget>();
    std::shared_ptr<Popover> popover = Popover::make();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    int starClicks = 0;
};

TEST_F(PopoverTest, ShowsOnTheEdgeOfTheViewInAWindowOfItsOwn) {
    popover->setBehavior(PopoverBehavior::Transient);
    popover->showRelativeToRect(star->bounds(), star, RectEdge::MaxY);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"will show", "did show"}));
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->positioningView(), star);
    ASSERT_TRUE(popover->window());
    // The star is at {50, 250} in a window at {100, 100}, so on screen it is {150, 350, 40, 20}.
    // Its middle is x = 170 and its top y = 370; a popover 216 wide centred there starts at 170 -
    // 108 = 62.
    EXPECT_EQ(formatRect(popover->window()->frame()), "{62, 370, 216, 80}");
    EXPECT_EQ(content->window(), popover->window());
    std::string front = "Popover on \"Company\" at {62, 370, 216, 80} edge maxY transient\n  Button \"Edit\"\n"
                        "Window \"Company\" ";
    // Compares just the beginning of the description, which runs from front to back: the popover
    // with its content, then the window it points into.
    EXPECT_EQ(Screen::describe().substr(0, front.size()), front);

    popover->setContentSize({100, 40});
    // A new size keeps the popover centred on the star and resting on the same edge: 170 - 50 =
    // 120, still at y = 370.
    EXPECT_EQ(formatRect(popover->window()->frame()), "{120, 370, 100, 40}");
    popover->showRelativeToRect(star->bounds(), star, RectEdge::MinY);
    // On the lower edge the popover hangs below the star, so its own height comes off: 350 - 40 =
    // 310.
    EXPECT_EQ(formatRect(popover->window()->frame()), "{120, 310, 100, 40}");
    EXPECT_EQ(log->lines.size(), 2u) << "moving a shown popover shows nothing again";
    // A view that is in no window gives the popover nothing to point into, so showing it there
    // throws.
    EXPECT_THROW(popover->showRelativeToRect({}, View::make(), RectEdge::MaxY), base::InternalInconsistency);
}

TEST_F(PopoverTest, BehavioursDecideWhichClicksCloseIt) {
    struct Case {
        PopoverBehavior behavior;
        bool closedByClickInside, closedByClickInItsWindow, closedByClickElsewhere;
    } cases[] = {
        {PopoverBehavior::Transient, false, true, true},
        {PopoverBehavior::Semitransient, false, true, false},
        {PopoverBehavior::ApplicationDefined, false, false, false},
    };
    // Each click is preceded by show(), because the click before it may have closed the popover.
    // The star comes last so that its click count can be compared too.
    for (const auto& c : cases) {
        int behavior = static_cast<int>(c.behavior);
        show(c.behavior);
        User::shared().click(inside);
        EXPECT_EQ(!popover->isShown(), c.closedByClickInside) << behavior;
        show(c.behavior);
        User::shared().click(otherButton);
        EXPECT_EQ(!popover->isShown(), c.closedByClickElsewhere) << behavior;
        show(c.behavior);
        int clicks = starClicks;
        User::shared().click(star);
        EXPECT_EQ(!popover->isShown(), c.closedByClickInItsWindow) << behavior;
        EXPECT_EQ(starClicks, clicks + 1) << "the click that closes goes on to its button";
        // An application-defined popover is still open after the three clicks, so it is closed
        // here before the next behaviour is tried.
        popover->close();
    }
}

TEST_F(PopoverTest, TransientClosingAsksTheDelegateAndFollowsDeactivation) {
    show(PopoverBehavior::Transient);
    log->allowClose = false;
    // The click would close a transient popover, but the delegate refuses. "should close" is then
    // the whole log, with no "will close" after it.
    User::shared().click(star);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(log->lines, (std::vector<std::string>{"should close"}));

    log->allowClose = true;
    log->lines.clear();
    int closed = 0;
    // Observes this popover alone, so the count of 1 below means that one close posts one
    // notification.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kPopoverDidCloseNotification, popover, [&](const base::Notification&) { ++closed; });
    Application::shared().deactivate();
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(log->lines, (std::vector<std::string>{"should close", "will close", "did close"}));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popover->window());
    // Once the popover is closed, no local event monitor may remain with the application.
    EXPECT_EQ(Application::shared().localMonitorCount(), 0u);

    // Any popover goes when the window it points into closes.
    Application::shared().activate();
    // No click closes this behaviour, as the table above shows, and here too the popover goes
    // because its window does.
    show(PopoverBehavior::ApplicationDefined);
    window->close();
    EXPECT_FALSE(popover->isShown());
}

}  // namespace
