// The popover container, the abstract popover and the validation, coming-soon and modal popups.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Timer.h"
#include "reusable/ZKNComingSoonPopoverController.h"
#include "reusable/ZKNModalPopupWindowController.h"
#include "reusable/ZKNPopoverWindow.h"
#include "reusable/ZKNValidationErrorPopoverController.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/TextMeasurer.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeTracker.h"

namespace {

// Counts mouse-downs, to show whether a click still arrives after something else has seen it.
class MouseView : public ui::View {
public:
    using ui::View::View;
    void mouseDown(const ui::Event&) override { ++downs; }
    int downs = 0;
};

// Gives each test an active application and a window at (100, 100) on the screen, with a target
// inside a scroll view. Points inside the window differ from screen points by that offset, which
// the frame checks depend on.
class PopoverControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application is shared by all tests in the process, so windows and monitors left by
        // an earlier one are dropped before anything is built.
        ui::Application::reset();
        ui::Application::shared().activate();
        window = ui::Window::make("Company", {100, 100, 800, 600});
        window->setContentView(ui::View::make({0, 0, 800, 600}));
        scroll = ui::ScrollView::make({50, 50, 400, 300});
        auto document = ui::View::make({0, 0, 400, 1000});
        scroll->setDocumentView(document);
        window->contentView()->addSubview(scroll);
        // The middle of the right edge is x = 50 + 20 + 200 = 270 and y = 50 + 100 + 24 / 2 = 162,
        // the scroll view's origin plus the target's place in it.
        target = ui::View::make({20, 100, 200, 24});  // right edge middle in the window: (270, 162)
        document->addSubview(target);
        window->makeKeyAndOrderFront();
    }
    void TearDown() override { ui::Application::reset(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::View> target;
};

TEST_F(PopoverControllersTest, ValidationPopoverPointsAtTheRightEdgeOfItsTarget) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->openPopover(target, std::optional<std::string>("Required"));
    ASSERT_TRUE(popover->isPopoverVisible());
    auto container = popover->containerWindowController();
    EXPECT_FALSE(container->animates());
    EXPECT_EQ(container->targetView(), target);
    EXPECT_EQ(container->popoverPoint(), (ui::Point{270, 162}));

    ui::TextAttributes attributes;
    attributes.font = ui::Font::user(12);
    // The text height depends on the fonts at hand, so it's measured here with the font and width
    // the popover uses instead of being written as a number.
    double h = ui::TextMeasurer::heightForWidth(ui::AttributedString("Required", attributes), 320);
    auto balloon = std::dynamic_pointer_cast<ui::PopoverWindow>(popover->window());
    // The window's offset turns the point (270, 162) into (370, 262) on the screen. The balloon
    // starts there, with its arrow on the left, and is centred on y = 262. It's 48 wider and 32
    // taller than its text: 320 + 48 = 368.
    EXPECT_EQ(balloon->frame(), (ui::Rect{370, 262 - (h + 32) / 2, 368, h + 32}));
    EXPECT_EQ(balloon->arrowSide(), ui::PopoverArrowSide::Left);
    EXPECT_EQ(balloon->arrowSize(), (ui::Size{h + 32, 8}));
    EXPECT_EQ(balloon->cornerRadius(), 0);
    EXPECT_EQ(balloon->viewMargin(), 0);
    EXPECT_EQ(balloon->popoverBackgroundColor(), ui::Color::rgb(136, 28, 13, 0.9));
    EXPECT_EQ(balloon->borderColor(), ui::Color::rgb(136, 28, 13, 0.9));
    // The popover must not take the keyboard away from the field it points at.
    EXPECT_FALSE(balloon->isKeyWindow());
    auto text = popover->errorTextView();
    EXPECT_EQ(text->string(), "Required");
    EXPECT_EQ(text->textStorage().runs().at(0).attributes.foreground, ui::Color::white());
    EXPECT_EQ(text->frame(), (ui::Rect{0, 0, 320, h}));
    EXPECT_FALSE(text->isEditable());
    EXPECT_FALSE(text->isSelectable());
    EXPECT_EQ(text->backgroundColor(), ui::Color::rgb(136, 28, 13, 0));

    // Opening again while it shows does nothing, also with another text.
    popover->openPopover(target, std::optional<std::string>("Too long"));
    EXPECT_EQ(text->string(), "Required");
    popover->hidePopover(nullptr);
    EXPECT_FALSE(popover->isPopoverVisible());
    // Neither a missing nor an empty text opens the popover, as there would be nothing to show.
    popover->openPopover(target, std::optional<std::string>());
    popover->openPopover(target, std::optional<std::string>(""));
    EXPECT_FALSE(popover->isPopoverVisible());
}

TEST_F(PopoverControllersTest, ScrolledOutOfTheSynchronizedViewMovesOutOfSightAndBack) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->setSynchronizedScrollView(scroll);
    popover->openPopover(target, std::optional<std::string>("Required"));
    auto container = popover->containerWindowController();
    EXPECT_EQ(container->popoverPoint(), (ui::Point{270, 162}));
    // The target moves down by 200 to y -50 in the window, below the scroll view, which starts at
    // y 50. The popover is parked away from view and not closed, so it still counts as visible and
    // can come back.
    scroll->contentView()->scrollToPoint({0, 200});
    EXPECT_EQ(container->popoverPoint(), ZKNAbstractPopoverWindowController::kOutOfSight);
    EXPECT_TRUE(popover->isPopoverVisible());
    scroll->contentView()->scrollToPoint({0, 50});
    // Scrolled by 50 the target is back inside the scroll view, and the point is 162 - 50 = 112.
    EXPECT_EQ(container->popoverPoint(), (ui::Point{270, 112}));
}

TEST_F(PopoverControllersTest, OpenedOutOfSightOfTheSynchronizedView) {
    // The scrolling is done before the popover exists, so the place must be tested on opening as
    // well, not just when the scroll view moves.
    scroll->contentView()->scrollToPoint({0, 200});
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->setSynchronizedScrollView(scroll);
    popover->openPopover(target, std::optional<std::string>("Required"));
    EXPECT_EQ(popover->containerWindowController()->popoverPoint(), ZKNAbstractPopoverWindowController::kOutOfSight);
}

TEST_F(PopoverControllersTest, CloseOnScrollClosesForGood) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->enableCloseOnScroll(scroll);
    popover->openPopover(target, std::optional<std::string>("Required"));
    scroll->contentView()->scrollToPoint({0, 200});
    EXPECT_FALSE(popover->isPopoverVisible());
    // Closing also lets go of the scroll view, which is why scrolling back to the start can't
    // bring the popover back.
    EXPECT_FALSE(popover->containerWindowController()->synchronizedScrollView());
    scroll->contentView()->scrollToPoint({0, 0});
    EXPECT_FALSE(popover->isPopoverVisible());
}

TEST_F(PopoverControllersTest, DeactivationClosesAndReactivationReopensAtTheTargetsPlace) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->openPopover(target, std::optional<std::string>("Required"));
    // The modal popup is shown beside the validation popover as the counterpart that stays open
    // while the application is inactive.
    auto modalWindow = ZKNPopoverWindow::make({0, 0, 200, 100});
    auto modal = std::make_shared<ZKNModalPopupWindowController>(nullptr, modalWindow);
    modal->containerWindowController();  // not loaded yet
    // Asking for the window is what loads it, so this has to come before the container is given a
    // target and shown.
    ASSERT_TRUE(modal->window());
    modal->containerWindowController()->setTargetView(target);
    modal->containerWindowController()->displayPopoverInWindow(window, modal->positionForTarget(target));
    ASSERT_TRUE(modal->isPopoverVisible());

    ui::Application::shared().deactivate();
    EXPECT_FALSE(popover->isPopoverVisible());
    // This flag marks a popover closed by the deactivation, and it's what separates one to reopen
    // from one that was closed by a call.
    EXPECT_TRUE(popover->containerWindowController()->popoverWasClosed());
    EXPECT_TRUE(modal->isPopoverVisible());
    // The target moves while the popover is closed. Reopening must work out the point anew: 50 +
    // 40 + 200 = 290, not the old 270.
    target->setFrameOrigin({40, 100});
    ui::Application::shared().activate();
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->containerWindowController()->popoverPoint(), (ui::Point{290, 162}));
    EXPECT_TRUE(modal->isPopoverVisible());

    // A popover closed by a call stays closed.
    popover->hidePopover(nullptr);
    ui::Application::shared().deactivate();
    ui::Application::shared().activate();
    EXPECT_FALSE(popover->isPopoverVisible());
}

TEST_F(PopoverControllersTest, FullScreenChangesCloseAndReopen) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->openPopover(target, std::optional<std::string>("Required"));
    int boundsPosts = 0;
    popover->setSynchronizedScrollView(scroll);
    // Watches the scroll view's content view, so that a bounds change posted during the switch can
    // be counted.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ui::kViewBoundsDidChangeNotification, std::shared_ptr<void>(scroll->contentView()),
        [&](const base::Notification&) { ++boundsPosts; });
    window->toggleFullScreen();
    // The checks run when the whole switch is over, so they see its end state: the popover is
    // showing and isn't marked as closed. One bounds change was posted on the way.
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_FALSE(popover->containerWindowController()->popoverWasClosed());
    EXPECT_EQ(boundsPosts, 1);
}

TEST_F(PopoverControllersTest, ClosingTheTargetsWindowReleasesThePopover) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->openPopover(target, std::optional<std::string>("Required"));
    // Closing a window that doesn't hold the target must leave the popover alone.
    auto other = ui::Window::make("Other", {0, 0, 100, 100});
    other->close();
    EXPECT_TRUE(popover->isPopoverVisible());
    window->close();
    EXPECT_FALSE(popover->isPopoverVisible());
    // After the target's window closes, the container is dropped too and not just hidden.
    EXPECT_FALSE(popover->containerWindowController());
}

TEST_F(PopoverControllersTest, TargetMovesAndResizes) {
    auto popover = std::make_shared<ZKNValidationErrorPopoverController>();
    popover->openPopover(target, std::optional<std::string>("Required"));
    auto container = popover->containerWindowController();
    target->setFrameOrigin({60, 100});
    // Works out the point again from the target's present frame: 50 + 60 + 200 = 310.
    popover->targetsWindowDidResize();
    EXPECT_EQ(container->popoverPoint(), (ui::Point{310, 162}));
    auto hidden = ui::View::make({0, 0, 10, 10});
    window->contentView()->addSubview(hidden);
    hidden->setHidden(true);
    // Lies from x -300 to -290, wholly left of the window's content.
    auto offside = ui::View::make({-300, 10, 10, 10});
    window->contentView()->addSubview(offside);
    popover->targetDidMove(offside);  // nothing of it shows
    EXPECT_EQ(container->popoverPoint(), ZKNAbstractPopoverWindowController::kOutOfSight);
    // The new target is taken over even though it can't be seen and the popover is parked.
    EXPECT_EQ(popover->target(), offside);
}

TEST_F(PopoverControllersTest, ComingSoonClosesOnAnyClickThatStillReachesItsView) {
    // The button lies outside the scroll view and away from the target, so the click lands on
    // neither the popover nor the thing it points at.
    auto button = std::make_shared<MouseView>(ui::Rect{600, 500, 100, 40});
    window->contentView()->addSubview(button);
    auto popover = std::make_shared<ZKNComingSoonPopoverController>();
    popover->openPopover(target, std::optional<std::string>("Soon"));
    ASSERT_TRUE(popover->isPopoverVisible());
    auto balloon = std::dynamic_pointer_cast<ui::PopoverWindow>(popover->window());
    EXPECT_EQ(balloon->popoverBackgroundColor(), ui::Color::rgb(235, 220, 137, 0.9));
    EXPECT_EQ(popover->errorTextView()->textStorage().runs().at(0).attributes.foreground, ui::Color::black());
    EXPECT_EQ(popover->errorTextView()->textStorage().runs().at(0).attributes.font, ui::Font::user(14));
    // The popover notices clicks anywhere in the application through this one event monitor, which
    // must be gone again once it closes.
    EXPECT_EQ(ui::Application::shared().localMonitorCount(), 1u);

    // The event goes through the application and not straight to the window, because monitors are
    // asked at that stage. The monitor closes the popover and passes the event on, so the button
    // still counts it.
    ui::Application::shared().dispatchEvent(
        ui::Event::mouse(ui::EventType::LeftMouseDown, button->centerInWindow(), window));
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(button->downs, 1);
    EXPECT_FALSE(popover->containerWindowController());  // released once closed
    EXPECT_EQ(ui::Application::shared().localMonitorCount(), 0u);
}

// Adds a modal popup, a tracker that records reported exceptions and a virtual clock. The session
// tests can then measure run loop time exactly and without waiting for it.
class ModalPopupTest : public PopoverControllersTest {
protected:
    void SetUp() override {
        PopoverControllersTest::SetUp();
        tracker = std::make_shared<zktest::NiceTracker>();
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        // The window is 200 by 100 but its content view just 120 by 50, so a test can tell which
        // of the two sizes the popup goes by.
        popupWindow = ZKNPopoverWindow::make({0, 0, 200, 100});
        popupWindow->setContentView(ui::View::make({0, 0, 120, 50}));
        popup = std::make_shared<ZKNModalPopupWindowController>(nullptr, popupWindow);
        // Reading the window loads the popup. The settings test depends on this, as they are
        // applied on loading.
        ASSERT_EQ(popup->window(), popupWindow);
    }
    void TearDown() override {
        // The tracker is shared by the process, so it's taken out before the base fixture cleans
        // up and doesn't reach the next test.
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        PopoverControllersTest::TearDown();
    }
    // Ends the session after seconds.
    std::shared_ptr<base::Timer> closeAfter(double seconds) {
        auto timer = base::Timer::make(seconds, false, [this](base::Timer&) { popup->closeModalPopover(nullptr); });
        base::RunLoop::main().addTimer(timer, base::kCommonRunLoopModes);
        return timer;
    }

    base::Clock::VirtualScope clock;
    std::shared_ptr<zktest::NiceTracker> tracker;
    std::shared_ptr<ZKNPopoverWindow> popupWindow;
    std::shared_ptr<ZKNModalPopupWindowController> popup;
};

TEST_F(ModalPopupTest, SettingsAfterLoadAndItsPosition) {
    EXPECT_FALSE(popupWindow->hasArrow());
    EXPECT_EQ(popupWindow->arrowSize().height, 0);
    EXPECT_EQ(popupWindow->viewMargin(), 0);
    EXPECT_EQ(popupWindow->cornerRadius(), 0);
    EXPECT_EQ(popupWindow->borderWidth(), 0);
    EXPECT_EQ(popupWindow->arrowSide(), ui::PopoverArrowSide::Bottom);
    EXPECT_FALSE(popup->containerWindowController()->closeOnApplicationDidBecomeInactive());
    auto odd = ui::View::make({10, 20, 101, 30});
    window->contentView()->addSubview(odd);
    // The position is the middle of the target's top edge: x = 10 + 101 / 2 = 60.5, which comes
    // out as the whole number 60, and y = 20 + 30 = 50.
    EXPECT_EQ(popup->positionForTarget(odd), (ui::Point{60, 50}));

    popup->sizeContentView({10, 10, 301, 200});
    EXPECT_EQ(popupWindow->frame(), (ui::Rect{10, 10, 301, 200}));
    // The content is centred and its origin includes the frame's own: 10 + (301 - 200) / 2 = 60.5,
    // again given as 60, and 10 + (200 - 100) / 2 = 60.
    EXPECT_EQ(popupWindow->contentView()->frame(), (ui::Rect{60, 60, 200, 100}));  // kept 200 x 100

    popup->containerWindowController()->setTargetView(target);
    popup->containerWindowController()->displayPopoverInWindow(window, popup->positionForTarget(target));
    popupWindow->toggleFullScreen();
    EXPECT_TRUE(popup->containerWindowController()->animates());
    // Animation is off just between the start and the end of leaving full screen, so the two calls
    // have to come as a pair.
    popup->applicationWillExitFullScreen();
    EXPECT_FALSE(popup->containerWindowController()->animates());
    popup->applicationDidExitFullScreen();
    EXPECT_TRUE(popup->containerWindowController()->animates());
}

TEST_F(ModalPopupTest, RunsInTenthSecondStepsUntilClosed) {
    popup->containerWindowController()->setTargetView(target);
    popup->containerWindowController()->displayPopoverInWindow(window, popup->positionForTarget(target));
    // Raised on purpose, so that the normal level checked at the end shows that closing resets it.
    popupWindow->setLevel(ui::kFloatingWindowLevel);
    auto timer = closeAfter(0.35);
    base::Date start = base::Clock::now();
    popup->runAsModalSession();
    double took = base::Clock::now().timeIntervalSince1970() - start.timeIntervalSince1970();
    // The loop looks at the session once for each step of 0.1 seconds. The timer at 0.35 fires
    // between 0.3 and 0.4, and the end is 0.5; the tolerance covers the rounding of added tenths.
    EXPECT_NEAR(took, 0.5, 1e-6);  // closed during the fourth step, seen at the fifth
    EXPECT_FALSE(popupWindow->isVisible());
    EXPECT_EQ(popupWindow->level(), ui::kNormalWindowLevel);
    EXPECT_FALSE(ui::Application::shared().modalWindow());
    EXPECT_FALSE(popup->containerWindowController());
    EXPECT_TRUE(tracker->exceptions.empty());
}

TEST_F(ModalPopupTest, InternalInconsistencyIsTrackedAndTheSessionGoesOn) {
    // Queued for the modal panel mode, so the block runs, and throws, inside the session and not
    // before it.
    base::RunLoop::main().perform([] { throw base::InternalInconsistency("Index out of bounds!"); },
                                  base::kModalPanelRunLoopMode);
    auto timer = closeAfter(0.25);
    popup->runAsModalSession();
    // The tracked text is the exception's message followed by the class and method that caught it.
    EXPECT_EQ(tracker->exceptionTexts(),
              std::vector<std::string>{"Index out of bounds! ZKNModalPopupWindowController runAsModalSession"});
    // The session must last until the timer closes it at 0.25 seconds; less would mean that the
    // exception had ended it. The virtual clock starts at a fixed time, so no start needs to be
    // noted.
    EXPECT_GE(base::Clock::now().timeIntervalSince1970() - base::Clock::kDefaultVirtualStart, 0.25);
    EXPECT_FALSE(ui::Application::shared().modalWindow());
}

TEST_F(ModalPopupTest, OtherExceptionsLeaveTheSession) {
    base::RunLoop::main().perform([] { throw std::runtime_error("disk gone"); }, base::kModalPanelRunLoopMode);
    // Set far later than the exception, so the session's end can't be the timer's doing.
    auto timer = closeAfter(5);
    EXPECT_THROW(popup->runAsModalSession(), std::runtime_error);
    // This exception is tracked as well before it's passed on to the caller, and the modal window
    // is cleared on the way out.
    EXPECT_EQ(tracker->exceptionTexts(), std::vector<std::string>{"disk gone ZKNModalPopupWindowController runAsModalSession"});
    EXPECT_FALSE(ui::Application::shared().modalWindow());
    // The timer hasn't fired yet and its block uses this fixture, while the main run loop lives on
    // after the test, so it has to be stopped here.
    timer->invalidate();
}

}  // namespace
