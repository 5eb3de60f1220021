/*
 * Checks menus from validation to the action they send: who decides whether an item is enabled,
 * which key reaches which item, and which notifications follow. The fixture puts a focused field
 * inside a content view and sets an application delegate, so an action without a target is looked
 * up in the field, then the content view, and last the delegate. These responders log into one
 * shared vector, which shows who was asked and who ran.
 */
#include "ui/Menu.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/Screen.h"
#include "ui/PopUpButton.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// A responder that answers some actions and logs every validation it is asked for.
class Validating : public View {
public:
    // Registers a handler for each action this view is to answer. The handler keeps its own copy
    // of the action name, because it runs long after the loop. The answer serves both validation
    // methods, and an empty one means no opinion.
    Validating(std::string name, std::vector<std::string>& log, std::vector<std::string> actions,
               std::optional<bool> answer = std::nullopt, bool viaMenuItem = false)
        : name_(std::move(name)), log_(log), answer_(answer), viaMenuItem_(viaMenuItem) {
        for (auto& a : actions) setActionHandler(a, [this, a](UserInterfaceItem*) { log_.push_back(name_ + " ran " + a); });
    }
    bool acceptsFirstResponder() const override { return true; }
    // Gives no opinion and logs nothing unless the view was built for it, so the question goes on
    // to validateUserInterfaceItem().
    std::optional<bool> validateMenuItem(MenuItem& item) override {
        if (!viaMenuItem_) return std::nullopt;
        log_.push_back(name_ + " validates menu item " + item.title());
        return answer_;
    }
    std::optional<bool> validateUserInterfaceItem(const UserInterfaceItem& item) override {
        log_.push_back(name_ + " validates " + item.action());
        return answer_;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    std::optional<bool> answer_;
    bool viaMenuItem_;
};

class AppDelegate : public ApplicationDelegate {
public:
    explicit AppDelegate(std::vector<std::string>& log) : log_(log) {
        setActionHandler("tarskQuitAction:", [this](UserInterfaceItem*) { log_.push_back("delegate ran quit"); });
        setActionHandler("newWindow:", [this](UserInterfaceItem*) { log_.push_back("delegate ran new window"); });
    }
    std::optional<bool> validateUserInterfaceItem(const UserInterfaceItem& item) override {
        log_.push_back("delegate validates " + item.action());
        // Refuses by tag, so a test can turn one item from accepted to refused: the fixture gives
        // New Window the tag 12, and changing it to 13 disables the item.
        return item.tag() != 13;
    }

private:
    std::vector<std::string>& log_;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        // Complaints of the scripted user are collected, so a test can compare their text.
        User::shared().setUnexpectedHandler([this](const std::string& what) { unexpected.push_back(what); });
        // The fixture member keeps the delegate alive, since the application holds it weakly.
        delegate = std::make_shared<AppDelegate>(log);
        Application::shared().setDelegate(delegate);
        window = Window::make("Company");
        // The content view answers both actions and has no opinion on them, while the field
        // answers only copy: and refuses it. So paste: has to pass over the field to reach the
        // content view, and copy: stops at the field.
        content = std::make_shared<Validating>("content", log, std::vector<std::string>{"copy:", "paste:"});
        field = std::make_shared<Validating>("field", log, std::vector<std::string>{"copy:"}, false);
        window->setContentView(content);
        content->addSubview(field);
        window->makeKeyAndOrderFront();
        // The search for a responder starts at the first responder, so the expected logs depend on
        // the field having the focus.
        ASSERT_TRUE(window->makeFirstResponder(field));

        auto main = Menu::make("Main");
        auto app = main->addItem("Zelkara", "");
        app->setSubmenu(Menu::make("Zelkara"));
        quit = app->submenu()->addItem("Quit", "tarskQuitAction:", "q");
        auto edit = main->addItem("Edit", "");
        edit->setSubmenu(Menu::make("Edit"));
        copy = edit->submenu()->addItem("Copy", "copy:", "c");
        paste = edit->submenu()->addItem("Paste", "paste:", "v");
        // The capital letter asks for Shift by itself: the mask set below names only Command and
        // Option, yet the key test presses this one with Shift as well.
        pasteStyle = edit->submenu()->addItem("Paste and Match Style", "paste:", "V");
        pasteStyle->setKeyEquivalentModifierMask(kEventModifierFlagCommand | kEventModifierFlagOption);
        // Has the same letter as New Window but without Shift. No responder has a handler for its
        // action, so validation disables it.
        nobody = edit->submenu()->addItem("Nobody", "nobodyAnswers:", "n");
        auto file = main->addItem("File", "");
        file->setSubmenu(Menu::make("File"));
        newWindow = file->submenu()->addItem("New Window", "newWindow:", "n");
        // Here Shift is part of the mask and the letter is lower case, the other way to ask for
        // it.
        newWindow->setKeyEquivalentModifierMask(kEventModifierFlagCommand | kEventModifierFlagShift);
        newWindow->setTag(12);
        Application::shared().setMainMenu(main);
    }
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
    std::vector<std::string> log, unexpected;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<Window> window;
    std::shared_ptr<Validating> content, field;
    std::shared_ptr<MenuItem> quit, copy, paste, pasteStyle, nobody, newWindow;
};

TEST_F(MenuTest, ValidationAsksTheFirstInTheChainThatAnswersTheAction) {
    auto edit = Application::shared().mainMenu()->itemWithTitle("Edit")->submenu();
    edit->update();
    // copy: the field answers it and refuses; paste: the field does not answer it, its superview does and
    // does not validate (enabled); nobody answers "nobodyAnswers:" (disabled).
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_FALSE(nobody->isEnabled());
    // The content view is asked twice because two items send paste:, Paste and Paste and Match
    // Style. The action nobody answers leaves no entry, as there is no one to ask.
    EXPECT_EQ(log, (std::vector<std::string>{"field validates copy:", "content validates paste:", "content validates paste:"}));

    log.clear();
    auto file = Application::shared().mainMenu()->itemWithTitle("File")->submenu();
    // The tag has to change before update(), because the delegate reads it during validation.
    newWindow->setTag(13);
    file->update();
    EXPECT_FALSE(newWindow->isEnabled()) << "the application delegate, last in the chain, refused it";
    // The field and the content view have no handler for newWindow:, so they are passed over
    // without being asked.
    EXPECT_EQ(log, (std::vector<std::string>{"delegate validates newWindow:"}));

    // An explicit target is asked alone; validateMenuItem goes before validateUserInterfaceItem.
    log.clear();
    auto target = std::make_shared<Validating>("target", log, std::vector<std::string>{"copy:"}, true, true);
    copy->setTarget(target);
    edit->update();
    // The focused field would have refused copy:, so an enabled item shows that the explicit
    // target's answer counted.
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(log.front(), "target validates menu item Copy");
}

// Presses keys through the scripted user and compares the action that ran, or the beep when none
// did. The same letter leads to different items depending on its modifiers: "n" with Shift opens a
// new window, without it the key finds a disabled item.
TEST_F(MenuTest, KeyEquivalentsWithModifiersReachTheRightItem) {
    struct Case {
        const char* key;
        std::uint64_t flags;
        const char* ran;  // empty: nothing ran and the key ended in a beep
    };
    const Case cases[] = {
        {"v", kEventModifierFlagCommand, "content ran paste:"},
        {"V", kEventModifierFlagCommand | kEventModifierFlagShift | kEventModifierFlagOption, "content ran paste:"},
        {"n", kEventModifierFlagCommand | kEventModifierFlagShift, "delegate ran new window"},
        {"q", kEventModifierFlagCommand, "delegate ran quit"},
        {"q", kEventModifierFlagCommand | kEventModifierFlagOption, ""},  // no item has it
        {"n", kEventModifierFlagCommand, ""},                              // "Nobody": nobody answers, disabled
        {"c", kEventModifierFlagCommand, ""},                              // refused by the field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.flags));
        log.clear();
        // The count runs on from case to case, so each one compares with the value just before its
        // own key.
        std::size_t beeps = Application::shared().beepCount();
        User::shared().pressKey(c.key, c.flags);
        std::vector<std::string> ran;
        // The log also holds the validations that came before the action; only lines of actions
        // that ran are kept.
        for (const auto& line : log)
            if (line.find(" ran ") != std::string::npos) ran.push_back(line);
        // Looks at the first character, which is the terminator when no action is expected.
        if (*c.ran) {
            EXPECT_EQ(ran, std::vector<std::string>{c.ran});
            EXPECT_EQ(Application::shared().beepCount(), beeps);
        } else {
            EXPECT_TRUE(ran.empty());
            EXPECT_EQ(Application::shared().beepCount(), beeps + 1);
        }
    }
    // The menu was validated before the key fired: the refusal came from the field.
    log.clear();
    User::shared().pressKey("c", kEventModifierFlagCommand);
    EXPECT_EQ(log.front(), "field validates copy:");
}

TEST_F(MenuTest, ChoosingAnItemPostsDidSendActionWithTheItem) {
    std::vector<std::string> seen;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kMenuDidSendActionNotification, nullptr, [&](const base::Notification& n) {
            // The chosen item travels in the user info; "?" would mark a notification that carries
            // none.
            auto item = n.userInfo[kMenuItemKey].asObjectOf<MenuItem>();
            seen.push_back(item ? item->title() : "?");
        });
    EXPECT_TRUE(User::shared().chooseMenuItem({"Edit", "Paste"}));
    EXPECT_FALSE(User::shared().chooseMenuItem({"Edit", "Copy"})) << "disabled";
    EXPECT_FALSE(User::shared().chooseMenuItem({"Edit", "Cut"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Paste"}));
    // A choice that fails returns false, posts nothing, and gives the unexpected handler a message
    // with the path. A disabled item and a missing one are told apart.
    EXPECT_EQ(unexpected, (std::vector<std::string>{"a disabled menu item in Edit > Copy", "no menu item in Edit > Cut"}));
}

TEST_F(MenuTest, LookupCopyAndDescription) {
    auto menu = Menu::make("Companies");
    auto a = menu->addItem("Alpha", "switchCompanies:");
    a->setTag(80);
    a->setRepresentedObject(base::Value("realm-1"));
    a->setState(ControlState::On);
    menu->addItem(MenuItem::separatorItem());
    menu->addItem("Beta", "switchCompanies:")->setTag(71);
    EXPECT_EQ(menu->itemWithTag(71)->title(), "Beta");
    // The separator counts as an item: Alpha is 0, the separator 1 and Beta 2.
    EXPECT_EQ(menu->indexOfItemWithTitle("Beta"), 2);
    EXPECT_EQ(menu->itemWithTag(5), nullptr);
    // The copy has items of its own: renaming its first one leaves "Alpha" as it was, while the
    // represented object is carried over.
    auto copied = menu->copy();
    copied->itemAtIndex(0)->setTitle("changed");
    EXPECT_EQ(a->title(), "Alpha");
    EXPECT_EQ(copied->itemAtIndex(0)->representedObject().stringValue(), "realm-1");
    // The brackets hold an x when the state is on. The key equivalent follows in upper case, with
    // Shift written before Cmd.
    EXPECT_EQ(quit->describe(), "[ ] Quit Cmd-Q");
    EXPECT_EQ(newWindow->describe(), "[ ] New Window Shift-Cmd-N");
    EXPECT_EQ(menu->describe(), "[x] Alpha\n-----\n[ ] Beta\n");
    auto other = Menu::make();
    // An item belongs to one menu at a time, and this one is still in the first menu.
    EXPECT_THROW(other->addItem(a), base::InternalInconsistency);
}

// The count lets a menu bar find out whether it must be drawn anew, so it has to move with each
// visible change and stay put for the others.
TEST_F(MenuTest, TheShownChangeCountMovesWithWhatAMenuBarShows) {
    auto menu = Menu::make("File");
    auto item = menu->addItem("Open", "open:", "o");
    auto other = MenuItem::make("Close", "close:");
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool shown;
    };
    // The cases run in order on the same objects and build on each other: moving and removing need
    // the item that "item added" put in. After "all removed" the first item is in no menu, but the
    // local pointer keeps it alive for the last three cases.
    const Case cases[] = {
        {"title", [&] { item->setTitle("Open…"); }, true},
        {"state", [&] { item->setState(ControlState::On); }, true},
        {"hidden", [&] { item->setHidden(true); }, true},
        {"key equivalent", [&] { item->setKeyEquivalent("O"); }, true},
        {"modifiers", [&] { item->setKeyEquivalentModifierMask(kEventModifierFlagOption); }, true},
        {"submenu", [&] { item->setSubmenu(Menu::make("Recent")); }, true},
        {"item added", [&] { menu->addItem(other); }, true},
        {"item moved", [&] { menu->insertItem(other, 0); }, true},
        {"item removed", [&] { menu->removeItem(other); }, true},
        {"all removed", [&] { menu->removeAllItems(); }, true},
        {"enabled", [&] { item->setEnabled(false); }, false},
        {"tag", [&] { item->setTag(4); }, false},
        {"tool tip", [&] { item->setToolTip("Opens a file"); }, false},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = MenuItem::shownChangeCount();
        c.apply();
        // Only a difference is asked for, not how far the count moved.
        EXPECT_EQ(MenuItem::shownChangeCount() != before, c.shown) << c.change;
    }
}

TEST_F(MenuTest, LocalMonitorsSeeAndDropEvents) {
    std::vector<std::string> seen;
    // The mask takes every event type except mouse moves, so pointer movement cannot disturb the
    // expected list.
    auto token = Application::shared().addLocalMonitorForEvents(
        kEventMaskAny & ~eventMaskFor(EventType::MouseMoved), [&](const Event& e) -> std::optional<Event> {
            seen.push_back(e.characters + (e.type == EventType::KeyDown ? " down" : " up"));
            // An empty result drops the event and a returned one lets it go on. The monitor sees
            // "x" but passes nothing on, while "v" still reaches the Paste item.
            if (e.characters == "x") return std::nullopt;
            return e;
        });
    User::shared().pressKey("x", kEventModifierFlagCommand);
    User::shared().pressKey("v", kEventModifierFlagCommand);
    // Each pressKey() sends a key down and a key up, and the monitor sees both even for the
    // dropped key.
    EXPECT_EQ(seen, (std::vector<std::string>{"x down", "x up", "v down", "v up"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "content ran paste:"), log.end());
    // The monitor refers to the local vector, so it is removed before the test returns.
    Application::shared().removeMonitor(token);
    EXPECT_EQ(Application::shared().localMonitorCount(), 0u);
}

TEST_F(MenuTest, TrackingBeginsWhenAMenuOpensOnItsOwnOrPopsUp) {
    std::vector<std::string> tracked;
    // The sender of this notification is the menu that began tracking, which is why the object is
    // cast to read the title.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kMenuDidBeginTrackingNotification, nullptr,
        [&](const base::Notification& n) { tracked.push_back(static_cast<const Menu*>(n.object.get())->title()); });
    EXPECT_TRUE(User::shared().chooseMenuItem({"File", "New Window"}));
    EXPECT_EQ(tracked, (std::vector<std::string>{"Main"})) << "its submenus track within the main menu";

    auto popUp = Menu::make("Go to");
    popUp->addItem("Home", "newWindow:");
    auto button = PopUpButton::make({10, 10, 20, 20}, true);
    content->addSubview(button);
    button->setMenu(popUp);
    // The click opens the menu and returns while it is still open, so its placement and its place
    // on the screen can be checked before an item is chosen.
    button->performClick();
    EXPECT_EQ(Menu::openPopUpMenu(), popUp);
    // Asserted, because the next check reads through the placement, whose view is held weakly and
    // has to be locked.
    ASSERT_TRUE(popUp->popUpPlacement());
    EXPECT_EQ(popUp->popUpPlacement()->view.lock(), button);
    EXPECT_NE(Screen::describe().find("Pop-up menu \"Go to\"\n  [ ] Home"), std::string::npos) << Screen::describe();
    // With the pop-up passed as the menu to search, the path starts at its own items instead of
    // those of the main menu.
    EXPECT_TRUE(User::shared().chooseMenuItem({"Home"}, popUp));
    EXPECT_EQ(tracked, (std::vector<std::string>{"Main", "Go to"})) << "choosing in an open pop-up tracks on";
    // Choosing closes the pop-up, but the button keeps the menu and its items.
    EXPECT_FALSE(Menu::openPopUpMenu());
    EXPECT_EQ(button->itemTitles(), (std::vector<std::string>{"Home"}));

    button->setHidden(true);  // a hidden button pops nothing up
    button->performClick();
    EXPECT_FALSE(Menu::openPopUpMenu());
}

}  // namespace
