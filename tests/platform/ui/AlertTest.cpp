/*
 * Runs alerts as modal dialogs and as window sheets, with a scripted user in place of a person.
 * Answers are queued before an alert appears, and each alert that appears takes the next one. The
 * alert's button press then comes back as the result of runModal or through the sheet's completion
 * handler. What was shown and answered is kept in the user's records, while anything the script
 * did not provide for goes to the unexpected handler, which the fixture collects in a list.
 */
#include "ui/Alert.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/Timer.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// The order of the buttons sets the responses: "Cancel", added first, returns 1000 and "Reset"
// returns 1001.
std::shared_ptr<Alert> resetAlert(bool inSandbox = false) {
    auto alert = Alert::make();
    alert->setStyle(AlertStyle::Critical);
    alert->setMessageText("You are about to reset Zelkara. Are you sure you want to continue?");
    if (!inSandbox) alert->setInformativeText("(The application is not running in a sandbox.)");
    alert->addButton("Cancel");
    alert->addButton("Reset");
    return alert;
}

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        // With a handler installed, a surprise is collected here and the run goes on; without one
        // it is thrown as an exception.
        User::shared().setUnexpectedHandler([this](const std::string& what) { unexpected.push_back(what); });
    }
    void TearDown() override {
        // An answer still queued means that an alert the test had planned for never appeared.
        EXPECT_EQ(User::shared().pendingAnswers(), 0u) << "answers nobody asked for";
        User::shared().reset();
        Application::reset();
    }
    std::vector<std::string> unexpected;
};

TEST_F(AlertTest, ModalAnswersThroughTheUser) {
    struct Case {
        const char* name;
        User::Answer answer;
        std::int64_t response;
        std::string pressed;
        std::size_t reports;
    };
    // Indexes count from zero, so with two buttons 2 is already out of range. An answer that fits
    // no button presses the first one and is reported once. Typed text without a field is reported
    // too, but the named button is still pressed.
    const Case cases[] = {
        {"by title", User::Answer::click("Reset"), kAlertSecondButtonReturn, "Reset", 0},
        {"by index", User::Answer::clickAt(0), kAlertFirstButtonReturn, "Cancel", 0},
        {"a button that is not there", User::Answer::click("Quit"), kAlertFirstButtonReturn, "Cancel", 1},
        {"an index that is not there", User::Answer::clickAt(2), kAlertFirstButtonReturn, "Cancel", 1},
        {"typing without a field", User::Answer::click("Reset", "text"), kAlertSecondButtonReturn, "Reset", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty records, so records()[0] belongs to the alert just run; the
        // handler is installed again after the reset.
        User::shared().reset();
        User::shared().setUnexpectedHandler([this](const std::string& what) { unexpected.push_back(what); });
        unexpected.clear();
        User::shared().willAnswer(c.answer);
        auto alert = resetAlert();
        EXPECT_EQ(alert->runModal(), c.response);
        EXPECT_FALSE(alert->isShown());
        EXPECT_TRUE(Application::shared().modalAlerts().empty());
        EXPECT_EQ(unexpected.size(), c.reports);
        ASSERT_EQ(User::shared().records().size(), 1u);
        const auto& record = User::shared().records()[0];
        EXPECT_EQ(record.kind, "alert");
        EXPECT_EQ(record.messageText, "You are about to reset Zelkara. Are you sure you want to continue?");
        EXPECT_EQ(record.informativeText, "(The application is not running in a sandbox.)");
        EXPECT_EQ(record.buttons, (std::vector<std::string>{"Cancel", "Reset"}));
        EXPECT_EQ(record.answer, c.pressed);
    }
}

TEST_F(AlertTest, NobodyExpectedTheAlert) {
    auto alert = resetAlert();
    // With no answer queued the alert does not hang: it is reported once and its first button is
    // pressed.
    EXPECT_EQ(alert->runModal(), kAlertFirstButtonReturn);
    ASSERT_EQ(unexpected.size(), 1u);
    EXPECT_EQ(unexpected[0],
              "Alert [critical] \"You are about to reset Zelkara. Are you sure you want to continue?\" \"(The "
              "application is not running in a sandbox.)\" buttons: [Cancel] [Reset]");

    // Without a handler the report is an exception that fails the test, and the alert goes away.
    User::shared().setUnexpectedHandler(nullptr);
    auto again = resetAlert();
    try {
        again->runModal();
        // Reached only if runModal returns normally.
        ADD_FAILURE() << "no exception";
    } catch (const base::InternalInconsistency& e) {
        // rfind with position 0 can match only at the start, so this checks the prefix alone.
        EXPECT_EQ(std::string(e.what()).rfind("Unexpected: Alert [critical]", 0), 0u);
    }
    // The exception leaves through runModal, which still has to take the alert off the screen and
    // off the modal stack.
    EXPECT_FALSE(again->isShown());
    EXPECT_TRUE(Application::shared().modalAlerts().empty());
}

TEST_F(AlertTest, ModalRunIsANestedRunOfTheMainLoop) {
    std::vector<std::string> order;
    base::RunLoop& loop = base::RunLoop::main();
    // Without a mode the task joins the common modes, which the modal run serves. The default-mode
    // task below has to wait until the alert has closed.
    loop.perform([&] { order.push_back("common-mode task"); });
    loop.perform([&] { order.push_back("default-mode task"); }, base::kDefaultRunLoopMode);
    User::shared().willClick("OK");
    auto alert = Alert::make();
    alert->setMessageText("Saved.");
    // The argument is evaluated first, so whatever the modal run executes is in the list before
    // "1000" is added.
    order.push_back(std::to_string(alert->runModal()));  // no button added: "OK"
    EXPECT_EQ(alert->buttons().size(), 1u);
    // Back outside the modal run, the loop serves the default mode again and the last task gets
    // its turn.
    zktest::pumpPending();
    EXPECT_EQ(order, (std::vector<std::string>{"common-mode task", "1000", "default-mode task"}));
}

TEST_F(AlertTest, ModalRunNeitherMovesNorWaitsForTheVirtualClock) {
    base::Clock::VirtualScope clock;
    const base::Date start = base::Clock::now();
    bool fired = false;
    auto timer = base::Timer::make(5.0, false, [&](base::Timer&) { fired = true; });
    // In the common modes the timer could fire during the modal run. That it does not shows that
    // the clock stood still, not that the timer was out of reach.
    base::RunLoop::main().addTimer(timer, base::kCommonRunLoopModes);
    User::shared().willClick("Reset");
    EXPECT_EQ(resetAlert()->runModal(), kAlertSecondButtonReturn);
    EXPECT_EQ(base::Clock::now(), start);
    EXPECT_FALSE(fired);
    // The main loop outlives this test and the callback refers to a local variable, so the timer
    // must not stay active.
    timer->invalidate();
}

TEST_F(AlertTest, TextFieldAndKeyEquivalents) {
    auto alert = Alert::make();
    alert->setMessageText("Name the report");
    alert->addButton("Save");
    alert->addButton("Cancel");
    alert->addButton("Don't Save");
    // Button indexes count from zero: 2 is "Don't Save", and 3, tried below, is one past the end
    // and throws.
    alert->setKeyEquivalent(2, "d");
    alert->setAccessoryTextField("Untitled");
    // Return and Escape are in place without having been set; only "d" was asked for.
    EXPECT_EQ(alert->buttons()[0].keyEquivalent, "\r");
    EXPECT_EQ(alert->buttons()[1].keyEquivalent, "\x1b");
    EXPECT_EQ(alert->buttons()[2].keyEquivalent, "d");
    EXPECT_THROW(alert->setKeyEquivalent(3, "x"), base::InternalInconsistency);

    User::shared().willClick("Save", "Quarterly sales");
    EXPECT_EQ(alert->runModal(), kAlertFirstButtonReturn);
    EXPECT_EQ(alert->accessoryText(), "Quarterly sales");
    EXPECT_EQ(User::shared().records()[0].typed, "Quarterly sales");
}

TEST_F(AlertTest, SheetOnAWindowCompletesOnTheMainLoop) {
    auto window = Window::make("Zelkara - Company", {0, 0, 1024, 768});
    window->makeKeyAndOrderFront();
    auto alert = resetAlert();
    // Stays empty until the handler has run, which tells "not answered yet" apart from any
    // response.
    std::optional<std::int64_t> answer;
    User::shared().willClick("Reset");
    // Returns at once, unlike runModal. The queued click is not applied inside this call, which
    // gives the test time to look at the sheet on its window.
    alert->beginSheetModalForWindow(window, [&](std::int64_t response) { answer = response; });

    // Shown until the person's click arrives with the loop's next turn.
    EXPECT_FALSE(answer);
    EXPECT_EQ(window->attachedSheet(), alert);
    EXPECT_EQ(Screen::describe(),
              "Window \"Zelkara - Company\" {0, 0, 1024, 768} key main\n"
              "  Sheet Alert [critical] \"You are about to reset Zelkara. Are you sure you want to continue?\" "
              "\"(The application is not running in a sandbox.)\" buttons: [Cancel] [Reset]\n");
    ASSERT_TRUE(zktest::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, kAlertSecondButtonReturn);
    // By the time the handler has been called and the loop pumped, the window has let go of its
    // sheet.
    EXPECT_FALSE(window->attachedSheet());
    const auto& record = User::shared().records().at(0);
    EXPECT_EQ(record.kind, "sheet");
    EXPECT_EQ(record.windowTitle, "Zelkara - Company");
    EXPECT_EQ(record.answer, "Reset");
    EXPECT_EQ(Screen::describe(), "Window \"Zelkara - Company\" {0, 0, 1024, 768} key main\n");
}

TEST_F(AlertTest, SheetStaysUpWhenTheCallerLetsGo) {
    auto window = Window::make("Zelkara - Company");
    window->makeKeyAndOrderFront();
    std::optional<std::int64_t> answer;
    User::shared().willClick("Reset");
    // The test's only reference to the alert ends with this statement, so the sheet has to be kept
    // alive elsewhere until it is answered.
    resetAlert()->beginSheetModalForWindow(window, [&](std::int64_t response) { answer = response; });
    EXPECT_TRUE(window->attachedSheet());
    ASSERT_TRUE(zktest::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, kAlertSecondButtonReturn);
    EXPECT_EQ(User::shared().records().at(0).answer, "Reset");
}

TEST_F(AlertTest, NestedModalAlertIsAnsweredBeforeTheOneBelow) {
    auto outer = resetAlert();
    auto inner = Alert::make();
    inner->setMessageText("Zelkara has been reset. The application will now quit.");
    inner->addButton("Quit");
    std::vector<std::string> order;
    std::size_t modalDuringInner = 0;
    bool outerShownDuringInner = false;
    // Queued before the outer alert appears: runs inside its modal run and opens a second one on top.
    base::RunLoop::main().perform([&] {
        // Queued for the modal-panel mode from inside the outer alert's run, just before the inner
        // one starts. It therefore runs while both alerts are up and counts 2.
        base::RunLoop::main().perform(
            [&] {
                modalDuringInner = Application::shared().modalAlerts().size();
                outerShownDuringInner = outer->isShown();
            },
            base::kModalPanelRunLoopMode);
        order.push_back("inner " + std::to_string(inner->runModal()));
    });
    // Answers go to alerts in the order they appear, so the outer alert takes "Reset" and the
    // inner one "Quit".
    User::shared().willClick("Reset");
    User::shared().willClick("Quit");
    order.push_back("outer " + std::to_string(outer->runModal()));
    // The inner run has to return before the outer one can, so it finishes first. The records
    // below follow the order of appearance instead and start with the outer alert's "Reset".
    EXPECT_EQ(order, (std::vector<std::string>{"inner 1000", "outer 1001"}));
    EXPECT_EQ(modalDuringInner, 2u);
    EXPECT_TRUE(outerShownDuringInner);
    ASSERT_EQ(User::shared().records().size(), 2u);
    EXPECT_EQ(User::shared().records()[0].answer, "Reset");
    EXPECT_EQ(User::shared().records()[1].answer, "Quit");
    EXPECT_TRUE(Application::shared().modalAlerts().empty());
}

TEST_F(AlertTest, SheetWaitsForTheModalAlertInFront) {
    auto window = Window::make("Zelkara - Company");
    window->makeKeyAndOrderFront();
    auto sheet = resetAlert();
    std::vector<std::string> order;
    // Queued first and meant for the sheet, which opens first; "OK" is for the modal alert that
    // follows.
    User::shared().willClick("Cancel");
    sheet->beginSheetModalForWindow(window,
                                    [&](std::int64_t response) { order.push_back("sheet " + std::to_string(response)); });
    User::shared().willClick("OK");
    auto modal = Alert::make();
    modal->setMessageText("Saved.");
    order.push_back("modal " + std::to_string(modal->runModal()));
    ASSERT_TRUE(zktest::pumpUntil([&] { return order.size() == 2; }));
    // The sheet was opened and given its answer earlier, yet its handler runs only after the modal
    // alert in front has closed. Both responses are 1000, the first button of each alert.
    EXPECT_EQ(order, (std::vector<std::string>{"modal 1000", "sheet 1000"}));
}

TEST_F(AlertTest, ScreenShowsModalAlertsAndHiddenState) {
    EXPECT_EQ(Screen::describe(), "(nothing on screen)\n");
    auto back = Window::make("Preferences", {5, 6, 400.5, 300});
    // Ordered to the front without being made key, so the description below carries no "key main".
    back->orderFront();
    std::string seen;
    // Runs only while an alert is modal, which is the one moment when the screen shows both the
    // window and the alert.
    base::RunLoop::main().perform([&] { seen = Screen::describe(); }, base::kModalPanelRunLoopMode);
    User::shared().willClick("Quit");
    auto alert = Alert::make();
    alert->setMessageText("Zelkara has been reset. The application will now quit.");
    alert->addButton("Quit");
    alert->runModal();
    EXPECT_EQ(seen,
              "Window \"Preferences\" {5, 6, 400.5, 300}\n"
              "Modal Alert [warning] \"Zelkara has been reset. The application will now quit.\" buttons: [Quit]\n");
    // Hiding replaces the whole description, although the window is still ordered in.
    Application::shared().hide();
    EXPECT_EQ(Screen::describe(), "(application hidden)\n");
}

}  // namespace
