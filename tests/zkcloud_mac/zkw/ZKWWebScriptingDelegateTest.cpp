/*
 * Checks the object that page scripts reach as ZKWMacApp. The tests load a page, use the object as
 * a script would, and read the effect on the application delegate's recorded actions, the
 * termination counter or the navigation commands gathered in `begun`. The last two tests look at
 * the object itself: which names a script can see, and which frames get it at all. `pages`
 * collects the pages that were loaded, so a test that loads more than one clears it before asking
 * page() for the new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/SwitchVOContextNavigationCommand.h"
#include "web/ExportedObject.h"
#include "web/WebView.h"
#include "webDelegatesTestSupport.h"
#include "zkw/ZKWLocalStorage.h"
#include "zkw/ZKWWebScriptingDelegate.h"

namespace zkwtest {
namespace {

// The application delegate's sign-out and quit actions, recorded.
class RecordingAppDelegate : public ui::ApplicationDelegate {
public:
    RecordingAppDelegate() {
        // The captured pointer is to a string literal, which lives as long as the program, so the
        // handler can use it after the loop has ended.
        for (const char* action : {"signOut:", "tarskQuitAction:"})
            setActionHandler(action, [this, action](ui::UserInterfaceItem*) { actions.emplace_back(action); });
    }
    std::vector<std::string> actions;
};

class ZKWWebScriptingDelegateTest : public WebDelegatesTest {
protected:
    void SetUp() override {
        WebDelegatesTest::SetUp();
        ui::Application::shared().setDelegate(appDelegate);
        // Counts terminations apart from the recorded actions, so a test can tell a direct
        // termination from one asked for through the quit action.
        ui::Application::shared().setTerminationHandler([this] { ++terminations; });
    }
    // Null when the container's scripting delegate is of another class.
    static std::shared_ptr<ZKWWebScriptingDelegate> scripting(const ZKWWebViewController& container) {
        return std::dynamic_pointer_cast<ZKWWebScriptingDelegate>(container.delegates().scripting);
    }
    static std::shared_ptr<web::ScriptObject> object(std::initializer_list<std::pair<const char*, web::ScriptValue>> members) {
        auto made = web::ScriptObject::make();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        for (const auto& [key, value] : members) EXPECT_TRUE(made->setValue(key, value));
        return made;
    }

    std::shared_ptr<RecordingAppDelegate> appDelegate = std::make_shared<RecordingAppDelegate>();
    int terminations = 0;
};

TEST_F(ZKWWebScriptingDelegateTest, QuitWithTrueTerminatesDirectlyOtherwiseTakesTheQuitAction) {
    // Held in a local so that the container stays alive while its page is being called.
    auto container = loaded("/app/page");
    auto home = page();
    ASSERT_TRUE(home);
    // No argument, false, 0 and null are four ways of not passing true. Each must take the quit
    // action, which gives the four entries compared below, and none may terminate directly.
    for (const auto& arguments : std::vector<web::ScriptArguments>{{}, {false}, {0}, {web::ScriptValue::null()}}) {
        (void)call(*home, "quit", arguments);
    }
    EXPECT_EQ(appDelegate->actions, std::vector<std::string>(4, "tarskQuitAction:"));
    EXPECT_EQ(terminations, 0);
    (void)call(*home, "quit", {true});
    // Only this last call, with true, reaches the termination handler. The list of actions stays
    // at four, so the two ways of quitting never run together.
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(appDelegate->actions.size(), 4u);  // never the menu-bar switch
}

TEST_F(ZKWWebScriptingDelegateTest, SignOutGoesToTheApplicationDelegatesAction) {
    auto container = loaded("/app/page");
    (void)call(*page(), "signOut");
    EXPECT_EQ(appDelegate->actions, std::vector<std::string>{"signOut:"});
}

TEST_F(ZKWWebScriptingDelegateTest, WindowQuestionsInCompanyWindowsAndPopups) {
    auto container = loaded("/app/page");
    // The content type is what makes isWindowReport answer true here; the popup below has none and
    // answers false.
    container->setContentType("report");
    auto home = page();
    EXPECT_EQ(call(*home, "isWindowDetached"), web::ScriptValue(false));
    EXPECT_EQ(call(*home, "supportsNewWindow"), web::ScriptValue(true));
    EXPECT_EQ(call(*home, "isWindowReport"), web::ScriptValue(true));

    // A popup window's object has no container.
    auto popupScripting = std::make_shared<ZKWWebScriptingDelegate>();
    // The view is wired by hand: the scripting delegate becomes its frame load delegate, which is
    // how it gets to put its object into the page.
    auto popupView = web::WebView::make();
    popupView->setFrameLoadDelegate(popupScripting);
    // Without this page() could still find the container's page, and the popup's answers would not
    // be tested.
    pages.clear();
    popupView->mainFrame()->loadRequest(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/page")));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !popupView->isLoading(); }));
    auto popup = page();
    ASSERT_TRUE(popup);
    EXPECT_EQ(call(*popup, "isWindowDetached"), web::ScriptValue(false));
    EXPECT_EQ(call(*popup, "supportsNewWindow"), web::ScriptValue(true));
    EXPECT_EQ(call(*popup, "isWindowReport"), web::ScriptValue(false));
    // The view was made in this test and belongs to no container, so the test closes it.
    popupView->close();
}

TEST_F(ZKWWebScriptingDelegateTest, OpenNewWindowMayReuseAWindowOnlyForATransaction) {
    auto container = loaded("/app/page");
    struct Case {
        const char* path;
        bool reuse;
    };
    // The first two paths differ only in the query, so it is txnId=12 and not the word invoice
    // that permits reuse. A path without it has to open a window of its own.
    for (const Case& c : {Case{"invoice?txnId=12", true}, Case{"invoice", false}, Case{"clients", false}}) {
        begun.clear();
        // The initiator sits inside the nested params object, not beside the path.
        auto params = object({{"initiator", "PageLink"}});
        (void)call(*page(), "openNewWindow", {web::ScriptValue(object({{"path", c.path}, {"params", params}}))});
        // Checked before front() is used, since front() on an empty list is undefined.
        ASSERT_EQ(begun.size(), 1u) << c.path;
        auto command = std::dynamic_pointer_cast<OpenZKWWindowNavigationCommand>(begun.front());
        ASSERT_TRUE(command) << c.path;
        EXPECT_EQ(command->okToOpenExisting(), c.reuse) << c.path;
        EXPECT_EQ(command->zkwDeepLink(), std::optional<std::string>(c.path));
        EXPECT_EQ(command->windowInitiator(), std::optional<std::string>("PageLink"));
    }
    // Without members: a command with no path and no initiator.
    begun.clear();
    (void)call(*page(), "openNewWindow", {web::ScriptValue(object({}))});
    // An empty object is still a request for a window: a command is begun, with its optional
    // members left empty.
    ASSERT_EQ(begun.size(), 1u);
    auto bare = std::dynamic_pointer_cast<OpenZKWWindowNavigationCommand>(begun.front());
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->zkwDeepLink());
    EXPECT_FALSE(bare->windowInitiator());
    EXPECT_FALSE(bare->okToOpenExisting());
}

TEST_F(ZKWWebScriptingDelegateTest, SwitchVOContextHandsThePagesObjectOn) {
    auto container = loaded("/app/page");
    auto data = object({{"realmId", "4711"}});
    (void)call(*page(), "switchVOContext", {web::ScriptValue(data)});
    ASSERT_EQ(begun.size(), 1u);
    auto command = std::dynamic_pointer_cast<SwitchVOContextNavigationCommand>(begun.front());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->commandType(), 10);
    // Shared pointers compare by address, so this shows that the command holds the page's own
    // object and not a copy. The cast only brings both sides to the same type.
    EXPECT_EQ(command->switchCompanyData(), std::static_pointer_cast<base::Object>(data));
}

TEST_F(ZKWWebScriptingDelegateTest, OnlyTheEightOperationsAndLocalStorageAreVisible) {
    auto container = loaded("/app/page");
    auto home = page();
    auto value = home->valueAtKeyPath("ZKWMacApp");
    ASSERT_TRUE(value);
    auto native = value->nativeObject();
    ASSERT_TRUE(native);
    auto names = native->scriptNames();
    // Sorted because the order in which the names are listed is not part of what is tested. Eight
    // operations and localStorage make nine names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"canHandleViewRequest", "isWindowDetached", "isWindowReport", "localStorage",
                                               "openNewWindow", "quit", "signOut", "supportsNewWindow", "switchVOContext"}));
    // These names must be out of reach in both ways. Reading one gives undefined, as for a name
    // that does not exist, and calling one gives no result. A newly exposed member would also
    // break the exact list above.
    for (const char* hidden : {"handleViewRequest", "parentWebViewController", "didClearWindowObject", "quit_", "webView"}) {
        auto member = home->valueAtKeyPath(std::string("ZKWMacApp.") + hidden);
        EXPECT_TRUE(member && member->isUndefined()) << hidden;
        EXPECT_FALSE(home->callMethod("ZKWMacApp", hidden)) << hidden;
    }
    auto storage = home->valueAtKeyPath("ZKWMacApp.localStorage");
    ASSERT_TRUE(storage && storage->nativeObject());
    auto storageNames = storage->nativeObject()->scriptNames();
    // The storage object is held to an exact list too, so another name appearing on it fails here.
    std::sort(storageNames.begin(), storageNames.end());
    EXPECT_EQ(storageNames, (std::vector<std::string>{"allKeys", "clear", "debugDescription", "getItem", "key", "length",
                                                      "removeItem", "setItem"}));
}

TEST_F(ZKWWebScriptingDelegateTest, InstalledOnlyInFramesOfTheMakerOverHttps) {
    struct Case {
        const char* path;
        const char* frame;
        bool installed;
    };
    // The top page gets the object in all three rounds; only the child frame changes. It is
    // refused once for a foreign page and once for a page over plain http.
    for (const Case& c : {Case{"/app/framed-own", "own", true}, Case{"/app/framed-foreign", "ad", false},
                          Case{"/app/framed-http", "plain", false}}) {
        // Each round loads a new container, so the pages of the round before are dropped and both
        // lookups find the current ones.
        pages.clear();
        auto container = loaded(c.path);
        auto top = page();
        auto child = page(c.frame);
        ASSERT_TRUE(top && child) << c.path;
        EXPECT_EQ(top->valueAtKeyPath("ZKWMacApp")->typeOf(), "object") << c.path;
        EXPECT_EQ(child->valueAtKeyPath("ZKWMacApp")->typeOf(), c.installed ? "object" : "undefined") << c.path;
        // The storage object is that of the last frame that got the object.
        auto storage = scripting(*container)->localStorage();
        ASSERT_TRUE(storage);
        EXPECT_EQ(storage->frame(), c.installed ? child->frame() : top->frame()) << c.path;
    }
}

}  // namespace
}  // namespace zkwtest
