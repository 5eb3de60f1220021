/*
 * Drives navigation commands through their whole course and compares the order of events in one
 * shared log. beginNavigation posts a start notification, and on a later run loop turn the command
 * sends its check messages up to a scripted top of the chain. A refusal leads to an alert or to
 * the page's own dialog; consent leads to message 6, which performs the command, and to the finish
 * notifications. Commands waiting for the page's dialog are kept in a static live list. The
 * fixture installs the top, the observers and the scripted user before a test, and run() pumps the
 * loop so that the deferred steps happen.
 */
#include "uiNavigation/ZKPNavigationCommand.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "support/RunLoopPump.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/CloseWindowNavigationCommand.h"
#include "uiNavigation/OpenPreferencesNavigationCommand.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/QuitApplicationNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/SwitchCompanyNavigationCommand.h"
#include "uiNavigation/SwitchVOContextNavigationCommand.h"
#include "uiNavigation/TransformToSidelookNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNStringObject.h"
#include "uiNavigation/ZKWWebStatusRequest.h"

namespace {

// One reply of the chain.
struct Reply {
    // The defaults agree to a check, so a test scripts just the replies that differ.
    std::int64_t code = kResponseYES;
    std::int64_t state = kTargetStateNormal;
    bool fromWindow = false;  // names the dirty window as the responding controller
};

// A window that gets the page-dialog and edit messages when it is the responding controller.
class DirtyWindow : public ZKNCommandChain {
public:
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        log->push_back("window " + std::to_string(message->msgType()));
        if (message->msgType() == kShowDirtyDialog) {
            // The dialog message carries the command's link as a string object. The "?" stands for
            // a payload of another kind, which keeps it apart from an empty link.
            auto route = std::dynamic_pointer_cast<ZKNStringObject>(message->messageObject());
            dialogRoute = route ? route->string() : "?";
        }
        message->setResponseCode(kResponseYES);
        return message;
    }
    // Borrowed from the ScriptedTop, so that lines of the window and of the top share one
    // sequence. SetUp has to set it before the first message arrives.
    std::vector<std::string>* log = nullptr;
    std::string dialogRoute;
};

// The top of the chain: records each message and answers the checks as scripted (YES once the script
// of a type runs out).
class ScriptedTop : public ZKCloudAppDelegateInterface {
public:
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        std::string line = "top " + std::to_string(message->msgType());
        // The suffix appears when the message names a target that is still alive. An expected line
        // without it therefore also states that no target was set.
        if (message->targetController()) line += " target";
        log.push_back(line);
        // Looking up a type without a script creates an empty queue, which leaves the default YES.
        // Each scripted reply is taken off once used, so a check refused the first time is agreed
        // to when it is asked again.
        auto& script = replies[message->msgType()];
        Reply reply;
        if (!script.empty()) {
            reply = script.front();
            script.pop_front();
        }
        message->setResponseCode(reply.code);
        message->setTargetState(reply.state);
        // The message holds this controller weakly; the window member below keeps it alive until
        // the command talks to it.
        if (reply.fromWindow) message->setRespondingController(window);
        return message;
    }
    void transformToForegroundApplication() override { log.push_back("foreground"); }
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<base::Dictionary>&) override {
        log.push_back("track " + category + " " + action);
    }

    std::vector<std::string> log;
    // Keyed by message type, with the replies in the order they are to be given. Assigning a new
    // list replaces what an earlier step left unused.
    std::map<std::int64_t, std::deque<Reply>> replies;
    std::shared_ptr<DirtyWindow> window = std::make_shared<DirtyWindow>();
};

class NavigationCommandTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        ui::Application::reset();
        ui::User::shared().reset();
        // Both objects write to the log of the top, so this link has to exist before a command can
        // reach the window.
        top->window->log = &top->log;
        ZKCloudAppDelegateInterface::setShared(top);
        for (auto name : {kNavigationStartedNotification, kNavigationCommandFinishedNotification,
                          kNavigationFinishedNotification}) {
            // Notification names go into the same log as the messages, which lets a test check
            // their order against each other. The callbacks capture this, so their tokens must be
            // dropped before the fixture goes away.
            observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) { top->log.push_back(n.name); }));
        }
    }
    void TearDown() override {
        // The observers go first, so that turns still pending no longer record notifications. The
        // pump then drains those turns while the top is still installed, and after that the shared
        // objects are taken down.
        observers.clear();
        zktest::pumpPending();
        ZKCloudAppDelegateInterface::setShared(nullptr);
        ZKNCompaniesManager::cleanup();
        ui::User::shared().reset();
        ui::Application::reset();
        AppContextTest::TearDown();
    }
    void run(const std::shared_ptr<ZKPNavigationCommand>& command) {
        // This call by itself gets no further than the start notification; the checks and
        // everything after them wait for the pump.
        command->beginNavigation();
        zktest::pumpPending();
    }
    std::vector<std::string> alerts() const {
        std::vector<std::string> shown;
        for (const auto& record : ui::User::shared().records()) {
            // Flattens an alert into one line, "message / informative text -> answer", and leaves
            // out the slash part when there is no informative text.
            shown.push_back(record.messageText + (record.informativeText.empty() ? "" : " / " + record.informativeText) +
                            " -> " + record.answer);
        }
        return shown;
    }

    std::shared_ptr<ScriptedTop> top = std::make_shared<ScriptedTop>();
    std::vector<base::ObserverToken> observers;
};

const std::string kStarted(kNavigationStartedNotification);
const std::string kCommandFinished(kNavigationCommandFinishedNotification);
const std::string kFinished(kNavigationFinishedNotification);
// Ends just before the answer, so kLeave + "No" equals a full entry of alerts().
const std::string kLeave = "Do you want to leave without saving? -> ";

TEST_F(NavigationCommandTest, CommandsWithoutChecksGoStraightToBePerformed) {
    auto open = std::make_shared<OpenZKWWindowNavigationCommand>();
    auto back = std::make_shared<BackForwardNavigationCommand>();
    // The casts give both list elements the same pointer type, which a braced list in a range loop
    // needs.
    for (const std::shared_ptr<ZKPNavigationCommand>& command : {std::static_pointer_cast<ZKPNavigationCommand>(open),
                                                                 std::static_pointer_cast<ZKPNavigationCommand>(back)}) {
        top->log.clear();
        command->beginNavigation();
        EXPECT_EQ(top->log, std::vector<std::string>{kStarted});  // the checks run on a later turn
        zktest::pumpPending();
        // Neither "top 1" nor "top 2" shows up: these commands ask no window or view for leave,
        // and the first message sent is 6, which performs them.
        EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 6", kCommandFinished, kFinished}));
    }
    EXPECT_TRUE(ui::User::shared().records().empty());
}

TEST_F(NavigationCommandTest, BegunOnAnotherThreadTheCommandRunsOnTheMainThread) {
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory));
    auto open = std::make_shared<OpenZKWWindowNavigationCommand>();
    // Joining before the log is read means the other thread has finished with it. The main loop
    // has not run yet, so the start notification is the one entry so far.
    std::thread([open] { open->beginNavigation(); }).join();
    EXPECT_EQ(top->log, std::vector<std::string>{kStarted});
    zktest::pumpPending();
    // The move to the foreground waits for the main thread here and follows the start. Begun on
    // the main thread, the same kind of command comes forward before the start is posted.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "foreground", "top 6", kCommandFinished, kFinished}));
}

TEST_F(NavigationCommandTest, AnUnsavedEditBlocksOnNoAndIsLeftOnYes) {
    // "No" (Return): the window stays, nothing is performed, the page check is never asked.
    auto close = std::make_shared<CloseWindowNavigationCommand>();
    top->replies[kWindowCanClose] = {{kResponseNO}};
    ui::User::shared().willClick("No");
    run(close);
    // The log ends at the refused check: no "top 2", no "top 6" and no finish notification.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 1"}));
    EXPECT_EQ(alerts(), std::vector<std::string>{kLeave + "No"});

    // "Yes": the target's edits are discarded and every check runs again before the command is performed.
    top->log.clear();
    ui::User::shared().reset();
    top->replies[kWindowCanClose] = {{kResponseNO}};
    ui::User::shared().willClick("Yes");
    run(close);
    // The refusal of 1 brings up the alert, Yes sends 4 to discard the edits, and the checks then
    // start over from 1. The scripted NO is used up, so 1 and 2 now agree and 6 performs the
    // command. Asking again matters because another view may still hold edits.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 1", "top 4", "top 1", "top 2", "top 6",
                                                  kCommandFinished, kFinished}));
    EXPECT_EQ(alerts(), std::vector<std::string>{kLeave + "Yes"});
}

TEST_F(NavigationCommandTest, TheGenericAlertOffersYesAndNo) {
    // The base class can be run by itself; its check is message 2, the view check.
    auto command = std::make_shared<ZKPNavigationCommand>();
    top->replies[kViewCanClose] = {{kResponseNO}};
    ui::User::shared().willClick("No");
    run(command);
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    // The order of the buttons is part of the check, not just their titles.
    EXPECT_EQ(ui::User::shared().records()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(NavigationCommandTest, ReloginAndSpinnerDiscardEveryWindow) {
    struct Case {
        std::int64_t code;
        std::string alert;
    } cases[] = {
        {kInRelogin, kLeave + "Yes"},
        {kShowingSpinner,
         "Do you want to leave without saving? / The application is busy, so you can not save changes right now. -> Yes"},
    };
    for (const auto& c : cases) {
        top->log.clear();
        ui::User::shared().reset();
        auto command = std::make_shared<ZKPNavigationCommand>();
        top->replies[kViewCanClose] = {{c.code}};
        ui::User::shared().willClick("Yes");
        run(command);
        // The discard-all message carries no target: every window of the front company discards.
        EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 2", "top 5", "top 2", "top 6", kCommandFinished,
                                                      kFinished}));
        EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    }
}

TEST_F(NavigationCommandTest, UnknownRepliesAreLoggedAndTheNextTypeAsked) {
    auto close = std::make_shared<CloseWindowNavigationCommand>();
    // This response code has no meaning as an answer to a check. The command neither stops nor
    // discards, but goes on to type 2.
    top->replies[kWindowCanClose] = {{kZKWVersionUpdate}};
    run(close);
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 1", "top 2", "top 6", kCommandFinished, kFinished}));
    // A dirty reply in a state other than normal or can't-save stops without a word.
    top->log.clear();
    // State 7 is neither of the two named states. The command stops after the check, with no
    // dialog and no alert.
    top->replies[kViewCanClose] = {{kWebViewDirty, 7}};
    run(std::make_shared<ZKPNavigationCommand>());
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 2"}));
    EXPECT_TRUE(ui::User::shared().records().empty());
}

TEST_F(NavigationCommandTest, ThePageShowsItsOwnDialogThroughTheDirtyWindow) {
    auto post = [](const std::string& status) {
        // Stands in for the page, which reports the user's choice in its dialog through a status
        // notification.
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification,
                                                       std::make_shared<ZKWWebStatusRequest>(status));
    };
    auto open = std::make_shared<OpenZKWNavigationCommand>();
    open->setZkwSmartLink("invoice?txnId=4");
    // The third field makes the reply name the dirty window, the receiver of the dialog message
    // that follows.
    top->replies[kViewCanClose] = {{kWebViewDirty, kTargetStateNormal, true}};
    run(open);
    // Message 8 goes straight to the window, with no "top 8" line. The command then rests, neither
    // performed nor finished, until the page reports back.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 2", "window 8"}));
    EXPECT_EQ(top->window->dialogRoute, "invoice?txnId=4");
    EXPECT_EQ(open->dirtyWindowController(), top->window);
    ASSERT_EQ(ZKPNavigationCommand::retainedNavigationCommands().size(), 1u);

    // Other statuses are ignored; the cancel in any letter case ends the command.
    top->log.clear();
    post("page-ready");
    post("Show-Dirty-CANCELLED");
    // The cancel before it has already ended the command, so a continue that comes late must not
    // revive it.
    post("show-dirty-continued");  // no longer listened to
    zktest::pumpPending();
    // Cancelling is silent: it sends no message and posts no finish notification.
    EXPECT_TRUE(top->log.empty());
    EXPECT_TRUE(ZKPNavigationCommand::retainedNavigationCommands().empty());

    // Asked again, the page continues: the dirty window discards, the checks run again, it is performed
    // and retired from the live list.
    top->replies[kViewCanClose] = {{kWebViewDirty, kTargetStateNormal, true}};
    // A cancelled command can be begun again; it posts a new start and joins the live list once
    // more.
    run(open);
    EXPECT_EQ(ZKPNavigationCommand::retainedNavigationCommands().size(), 1u);
    post("show-dirty-continued");
    zktest::pumpPending();
    // After the dialog (8) comes the continue: the dirty window discards (4), check 2 runs again
    // and now agrees, and 6 performs the command.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 2", "window 8", "window 4", "top 2",
                                                  "top 6", kCommandFinished, kFinished}));
    EXPECT_TRUE(ZKPNavigationCommand::retainedNavigationCommands().empty());
    EXPECT_TRUE(ui::User::shared().records().empty());

    // Nobody but the live list holds a command while the page's dialog is up.
    top->log.clear();
    top->replies[kViewCanClose] = {{kWebViewDirty, kTargetStateNormal, true}};
    // The temporary pointer is gone when run() returns. Without the live list the command would be
    // destroyed here and the continue below would reach nobody.
    run(std::make_shared<QuitApplicationNavigationCommand>());
    post("show-dirty-continued");
    zktest::pumpPending();
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 2", "window 8", "window 4", "top 2", "top 6",
                                                  kCommandFinished, kFinished}));
    // A command without a link sends an empty string object, so the result is "" and not "?".
    EXPECT_EQ(top->window->dialogRoute, "");
}

TEST_F(NavigationCommandTest, TheLiveListKeepsAndFinishesEachCommandApart) {
    auto live = [] {
        std::vector<std::string> names;
        for (const auto& command : ZKPNavigationCommand::retainedNavigationCommands()) names.push_back(command->className());
        return names;
    };
    auto generic = std::make_shared<ZKPNavigationCommand>();
    auto close = std::make_shared<CloseWindowNavigationCommand>();
    // Both commands must stop at a dirty page. The generic one runs first and uses up the reply
    // for type 2; the close asks type 1 first and stops there.
    top->replies[kWindowCanClose] = {{kWebViewDirty, kTargetStateNormal, true}};
    top->replies[kViewCanClose] = {{kWebViewDirty, kTargetStateNormal, true}};
    run(generic);
    run(close);
    // The live list keeps the order in which the commands were begun.
    EXPECT_EQ(live(), (std::vector<std::string>{"ZKPNavigationCommand", "CloseWindowNavigationCommand"}));

    // The close goes on and is performed: it leaves the list, the generic command stays on it.
    top->log.clear();
    // Calls the command directly instead of posting a status, so that one of the two waiting
    // commands goes on and the other is left alone.
    close->discardAndContinueNavigation();
    zktest::pumpPending();
    // The window discards (4), then both checks of the close run again from the start. The earlier
    // dirty replies are used up, so 1 and 2 agree.
    EXPECT_EQ(top->log, (std::vector<std::string>{"window 4", "top 1", "top 2", "top 6", kCommandFinished, kFinished}));
    EXPECT_EQ(live(), std::vector<std::string>{"ZKPNavigationCommand"});
    generic->cancelNavigation();
    EXPECT_TRUE(live().empty());
}

TEST_F(NavigationCommandTest, ACantSaveDirtyPageGetsTheGenericAlert) {
    // The can't-save state turns a dirty reply away from the page's own dialog: no "window 8"
    // appears, and the alert asks the user instead.
    top->replies[kViewCanClose] = {{kWebViewDirty, kTargetStateCantSave}};
    ui::User::shared().willClick("No");
    run(std::make_shared<QuitApplicationNavigationCommand>());
    EXPECT_EQ(alerts(), std::vector<std::string>{kLeave + "No"});
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "top 2"}));
}

TEST_F(NavigationCommandTest, WithoutACompanyTheCommandOnlyFinishes) {
    ZKNCompaniesManager::sharedInstance()->setCompanyControllers({});
    run(std::make_shared<QuitApplicationNavigationCommand>());
    // Without a company nothing goes through the chain. The command's own finish is still posted,
    // while the finish of the navigation, kFinished, is not.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, kCommandFinished}));
}

TEST_F(NavigationCommandTest, ExpiredSessionSignOutTellsTheUserAndAsksNothing) {
    struct Case {
        bool staySignedIn;
        std::string alert;
    } cases[] = {
        {false, "The session expired. It may have timed out because of inactivity. / To avoid session timeout, you can "
                "click Stay Signed In when you enter your user ID and password. -> OK"},
        {true, "The session expired. It may have timed out because of inactivity. -> OK"},
    };
    for (const auto& c : cases) {
        top->log.clear();
        ui::User::shared().reset();
        // The hint about staying signed in is of use just to a user who has not chosen that, so
        // this setting decides whether the alert has its second part.
        base::UserDefaults::standard().setBool(c.staySignedIn, "staySignedIn");
        auto signOut = std::make_shared<SignOutNavigationCommand>();
        signOut->setZkwSessionTokenInvalid(true);
        signOut->setSkipSaveWindowStates(true);
        // A scripted refusal would show up as "top 2" and block the sign-out, so the log below
        // shows that the check was skipped.
        top->replies[kViewCanClose] = {{kResponseNO}};  // never asked
        ui::User::shared().willClick("OK");
        run(signOut);
        EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "track General ZKWSessionInvalidAlertShown", "top 6",
                                                      kCommandFinished, kFinished}));
        // The flag that marks the alert as showing has to be cleared once the user has answered.
        EXPECT_FALSE(SignOutNavigationCommand::alertIsShowing());
        top->replies.clear();
    }
}

TEST_F(NavigationCommandTest, VersionUpdateSignOutDiscardsEveryEditFirst) {
    auto signOut = std::make_shared<SignOutNavigationCommand>();
    signOut->setZkwVersionUpdate(true);
    ui::User::shared().willClick("Sign Out");
    run(signOut);
    // Message 5 discards the edits of all windows and must come before 6. The view check, 2, is
    // left out, since a refusal has no say in this sign-out.
    EXPECT_EQ(top->log, (std::vector<std::string>{kStarted, "track General ZKWVersionChangeAlertShown", "top 5", "top 6",
                                                  kCommandFinished, kFinished}));
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].informativeText,
              "If you\u2019re currently filling out a form, you may need to enter your data again.");
}

TEST_F(NavigationCommandTest, AnOpenCommandBringsAMenuBarAccessoryForward) {
    auto& app = ui::Application::shared();
    ASSERT_TRUE(app.setActivationPolicy(ui::ActivationPolicy::Accessory));
    // The loop is not pumped in this test, so the log shows what happens within beginNavigation
    // itself. The deferred steps are left to the pump in TearDown.
    std::make_shared<OpenZKWWindowNavigationCommand>()->beginNavigation();
    EXPECT_EQ(top->log.front(), "foreground");
    top->log.clear();
    ASSERT_TRUE(app.setActivationPolicy(ui::ActivationPolicy::Regular));
    std::make_shared<OpenZKWWindowNavigationCommand>()->beginNavigation();
    // A regular application needs no change to the foreground, so the start notification is the
    // first entry. It is made active all the same, but without pushing other applications aside.
    EXPECT_EQ(top->log.front(), kStarted);
    EXPECT_TRUE(app.isActive());
    EXPECT_FALSE(app.lastActivationIgnoredOtherApps());
}

TEST_F(NavigationCommandTest, EqualityIsTheCommandsOwn) {
    // Sets both links and returns the command in its own type, so that the table below can mix
    // commands of different classes.
    auto link = [](auto command, std::optional<std::string> smart, std::optional<std::string> deep) {
        command->setZkwSmartLink(std::move(smart));
        command->setZkwDeepLink(std::move(deep));
        return command;
    };
    auto openA = link(std::make_shared<OpenZKWNavigationCommand>(), "homepage", std::nullopt);
    auto openB = link(std::make_shared<OpenZKWNavigationCommand>(), "homepage", std::nullopt);
    auto windowA = link(std::make_shared<OpenZKWWindowNavigationCommand>(), "homepage", std::nullopt);
    auto deep = link(std::make_shared<OpenZKWNavigationCommand>(), "homepage", "invoice");
    auto none = link(std::make_shared<OpenZKWNavigationCommand>(), std::nullopt, std::nullopt);
    auto signOut1 = std::make_shared<SignOutNavigationCommand>();
    auto signOut2 = std::make_shared<SignOutNavigationCommand>();
    auto generic = std::make_shared<ZKPNavigationCommand>();
    auto preferences = std::make_shared<OpenPreferencesNavigationCommand>();
    auto close1 = std::make_shared<CloseWindowNavigationCommand>();
    auto close2 = std::make_shared<CloseWindowNavigationCommand>();
    // The side matters, as the left command decides. A sign-out equals a generic command, but the
    // generic one does not equal the sign-out. Commands that open a link compare both links, even
    // across the two classes, and two missing links count as equal. A close command equals just
    // itself.
    struct Case {
        std::shared_ptr<ZKPNavigationCommand> a, b;
        bool equal;
    } cases[] = {
        {openA, openB, true},         {openA, windowA, true},      {windowA, openA, true},
        {openA, deep, false},         {none, openA, false},        {none, link(std::make_shared<OpenZKWNavigationCommand>(), std::nullopt, std::nullopt), true},
        {openA, generic, false},      {signOut1, signOut2, true},  {signOut1, generic, true},
        {generic, signOut1, false},   {preferences, generic, true}, {generic, preferences, false},
        {signOut1, preferences, false}, {close1, close2, false},   {close1, close1, true},
        {close1, generic, false},     {std::make_shared<QuitApplicationNavigationCommand>(), generic, false},
        {std::make_shared<SwitchCompanyNavigationCommand>(), std::make_shared<SwitchCompanyNavigationCommand>(), false},
        {std::make_shared<TransformToSidelookNavigationCommand>(), generic, false},
        {std::make_shared<SwitchVOContextNavigationCommand>(), generic, false},
        {std::make_shared<BackForwardNavigationCommand>(), generic, false},
        // A generic command is of no other command's class.
        {generic, std::make_shared<ZKPNavigationCommand>(), true}, {generic, close1, false},
        {generic, std::make_shared<QuitApplicationNavigationCommand>(), false}, {generic, openA, false},
        {generic, windowA, false}, {signOut1, close1, false}, {preferences, openA, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a->isEqual(*c.b), c.equal) << c.a->className() << " vs " << c.b->className();
    }
}

TEST_F(NavigationCommandTest, TypesChecksAndDescription) {
    auto back = std::make_shared<BackForwardNavigationCommand>();
    EXPECT_EQ(back->commandType(), kNavCommandBack);
    // One class serves both directions; the flag picks the command type, and back is the default.
    back->setBack(false);
    EXPECT_EQ(back->commandType(), kNavCommandForward);
    // The order is the order of asking: the window first, then its view. A sign-out has no single
    // window to ask and starts with the view check.
    EXPECT_EQ(CloseWindowNavigationCommand().navigateAwayMessageTypes(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(SignOutNavigationCommand().navigateAwayMessageTypes(), std::vector<std::int64_t>{2});
    EXPECT_TRUE(OpenZKWWindowNavigationCommand().skipDirtyCheck());

    OpenZKWNavigationCommand open;
    open.setZkwSmartLink("clients");
    EXPECT_EQ(open.effectiveLink(), "clients");
    open.setZkwDeepLink("invoice?txnId=3");
    // The deep link wins as soon as it is set, and the smart link remains as the fallback.
    EXPECT_EQ(open.effectiveLink(), "invoice?txnId=3");
    const std::string text = open.description();
    // Searches for this part alone and leaves the text before it open. Both links are printed as
    // they were set, not just the one in effect.
    EXPECT_NE(text.find(" (zkwSmartLink = 'clients', zkwDeepLink = 'invoice?txnId=3', makeWindowKey = YES, "
                        "okToOpenExisting = NO, openInNewWindow = NO)"),
              std::string::npos)
        << text;
}

}  // namespace
