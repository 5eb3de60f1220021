/*
 * Attaches the debug window to the web views of real company windows and checks what it logs, how
 * it runs scripts and whether it returns what it borrowed. Attaching by window title puts the
 * debug delegates in place of the view's own, which are saved, still called, and put back on
 * detaching. The debug window's delegates are shared between its instances, so a new one pushes
 * out the old. Pages come from a local service, and a page model answers scripts with predictable
 * text. Since windows are chosen by title and page loads change titles, the titles have to be
 * restored before a choice or a refresh.
 */
#include "debugTools/ZKWWebDebugWindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UserDefaults.h"
#include "debugTools/DebugWebPolicyDelegate.h"
#include "debugTools/DebugWebResourceLoadDelegate.h"
#include "debugTools/SimpleJavaScriptEditorView.h"
#include "net/HTTPCookie.h"
#include "ui/Button.h"
#include "ui/PopUpButton.h"
#include "ui/TabView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "zkcloud_mac/uiNavigation/CompanyWindowTestSupport.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// The factory takes characters and modifiers, so the key code is set afterwards. The editor's line
// commands are sent with no characters at all and so have to be recognized by the code.
ui::Event commandKey(std::uint16_t keyCode, std::string characters = {}) {
    auto event = ui::Event::keyDown(std::move(characters), ui::kEventModifierFlagCommand);
    event.keyCode = keyCode;
    return event;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Company windows of one signed-in session over the local test service, whose "debug-page" page answers
// every script with "answer to <script>" and records it; and the debug window of that session.
class ZKWWebDebugWindowControllerTest : public windowtest::CompanyWindowTest {
protected:
    void SetUp() override {
        CompanyWindowTest::SetUp();
        for (const char* title : {"Invoices", "Customers"})
            service.reply("GET", std::string("/app/") + title, TestService::Reply::text(WebPages::page(title, "debug-page"), 200, "text/html"));
        service.reply("GET", "/app/DebugPage", TestService::Reply::text(WebPages::page("Debug Page", "debug-page"), 200, "text/html"));
        // The handler records into scripts and captures the fixture, so the registration is held
        // in a member and ends with it.
        pageModel = web::PageModel::registerNamed("debug-page", [this] {
            auto page = std::make_shared<web::PageModel>();
            page->setScriptHandler([this](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
                scripts.emplace_back(script);
                // A string result gives the transcript its 'String' class, and the prefix shows
                // that the text came back from the page.
                return web::ScriptValue("answer to " + std::string(script));
            });
            return page;
        });
    }
    // The debug window closes first, while the company windows it may be attached to still exist
    // to take their delegates back. The shared state is then cleaned up, and pending work is
    // drained before the base fixture goes.
    void TearDown() override {
        if (debug) debug->close();
        debug.reset();
        ZKWWebDebugWindowController::cleanup();
        for (const auto& window : made) window->close();
        made.clear();
        zktest::pumpPending();
        CompanyWindowTest::TearDown();
    }

    std::shared_ptr<ZKWWindowController> openCompanyWindow(const std::string& title) {
        auto window = std::dynamic_pointer_cast<ZKWWindowController>(company->createZKWWindowController());
        window->loadMyWindowWithFrame({}, std::nullopt, true, true);
        auto container = window->webContainer();
        // The title goes into the path unescaped and the parse result is used unchecked, so a
        // title must be valid in a URL as it stands.
        container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/" + title)));
        waitForLoad(*container);
        zktest::pumpPending();
        made.push_back(window);
        // made and titles run in parallel: both are extended before retitle() pairs them by index.
        titles.push_back(title);
        retitle();
        return window;
    }
    // A company window titles itself after its page and route; the test's titles are put back before use.
    void retitle() {
        for (std::size_t i = 0; i < made.size(); ++i) made[i]->window()->setTitle(titles[i]);
    }
    // A page load may have renamed the windows since the last choice, and a renamed window would
    // not be found by its title.
    void choose(const std::string& title) {
        retitle();
        debug->selectWindowTitleAction(title);
    }
    // ASSERT leaves just the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void openDebugWindow() {
        debug = ZKWWebDebugWindowController::make(company);
        (void)debug->window();
        ASSERT_NO_FATAL_FAILURE(waitForView(*debug->defaultWebView()));
        // The default view carries the debug delegates too, so its first load can leave lines
        // behind; tests start from an empty transcript.
        debug->clearTranscriptAction();
    }
    static void waitForView(const web::WebView& view) {
        ASSERT_TRUE(zktest::pumpUntil([&] { return !view.isLoading(); }));
    }
    std::string transcript() const { return debug->delegateTranscriptTextField()->string(); }
    // The policy delegate alone serves as the sign of attachment; the frame-load and resource-load
    // delegates are not looked at.
    static bool carriesDebugDelegates(const web::WebView& view) {
        return view.policyDelegate() == std::static_pointer_cast<web::PolicyDelegate>(ZKWWebDebugWindowController::sharedPolicyDelegate());
    }
    // A snapshot of a view's three delegates. The defaulted comparison goes by pointer, so giving
    // them back means the very same objects, and the snapshot keeps them alive meanwhile.
    struct Delegates {
        std::shared_ptr<web::PolicyDelegate> policy;
        std::shared_ptr<web::FrameLoadDelegate> frameLoad;
        std::shared_ptr<web::ResourceLoadDelegate> resourceLoad;
        bool operator==(const Delegates&) const = default;
    };
    static Delegates delegatesOf(const web::WebView& view) {
        return {view.policyDelegate(), view.frameLoadDelegate(), view.resourceLoadDelegate()};
    }

    web::PageModel::Registration pageModel;
    std::vector<std::string> scripts;
    std::vector<std::shared_ptr<ZKWWindowController>> made;
    std::vector<std::string> titles;
    std::shared_ptr<ZKWWebDebugWindowController> debug;
};

TEST_F(ZKWWebDebugWindowControllerTest, WindowHasItsTabsAndListsTheAttachableWindows) {
    auto a = openCompanyWindow("Invoices");
    auto b = openCompanyWindow("Customers");
    auto c = openCompanyWindow("Invoices");
    for (const auto& window : {a, b, c}) window->window()->orderFront();  // front first: c, b, a
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    // Titles are put back before the refresh, because the list is built from them.
    retitle();
    debug->refreshWindowPopUp();
    const auto& tabs = debug->topTabView()->tabViewItems();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->label(), "Web View");
    EXPECT_EQ(tabs[1]->label(), "Debug");
    // A title listed already moves to the end; the debug window itself is no company window.
    EXPECT_EQ(debug->selectWindowPopUp()->itemTitles(), (std::vector<std::string>{"Refresh", "-", "Customers", "Invoices"}));
    EXPECT_FALSE(debug->evaluateWebScriptButton()->isEnabled());
    EXPECT_TRUE(carriesDebugDelegates(*debug->defaultWebView()));
    // The agent shown is the one for the address in the bar, so the bar has to hold a valid URL
    // from the start.
    EXPECT_EQ(debug->userAgentTextField()->stringValue(), debug->defaultWebView()->userAgentForURL(*net::URL::parse(debug->addressBar()->stringValue())));
}

TEST_F(ZKWWebDebugWindowControllerTest, LogBoxOffSilencesDelegateLinesButNotScriptResults) {
    auto window = openCompanyWindow("Invoices");
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    choose(std::string("Invoices"));
    ASSERT_EQ(debug->selectedWebView(), window->webContainer()->webView());
    // The cookie's domain matches the host of the page, and its value is what the session field
    // must show after the dump.
    ASSERT_TRUE(net::LoadingContext::shared()->cookieStorage().setCookie(
        *net::HTTPCookie::make({.name = "JSESSIONID", .value = "s3cr3t", .domain = "app.zelkara-online.example"})));
    debug->addressBar()->setStringValue(std::string(kBase) + "/app/");

    // On: the reload writes its policy and frame-load lines, the dump its cookies.
    window->webContainer()->webView()->reload();
    waitForLoad(*window->webContainer());
    debug->dumpCookiesAction();
    EXPECT_TRUE(contains(transcript(), "WebPolicyDelegate: decidePolicyForNavigationAction: "));
    EXPECT_TRUE(contains(transcript(), "WebFrameLoadDelegate: didFinishLoadForFrame: "));
    EXPECT_TRUE(contains(transcript(), "\n\nCookies for URL: " + std::string(kBase) + "/app/"));
    EXPECT_EQ(debug->sessionIDTextField()->stringValue(), "s3cr3t");

    // The same reload and dump are repeated with the box off. An empty transcript shows that both
    // the delegate lines and the cookie dump obey it.
    debug->clearTranscriptAction();
    debug->logDelegateCallsButton()->setState(ui::ControlState::Off);
    window->webContainer()->webView()->reload();
    waitForLoad(*window->webContainer());
    debug->dumpCookiesAction();
    EXPECT_EQ(transcript(), "");
    debug->javaScriptEditor()->setString("document.title");
    // Length 14 covers "document.title" completely, so the selected text and the whole text are
    // the same here.
    debug->javaScriptEditor()->setSelectedRange({0, 14});
    debug->webViewStringByEvaluatingJavaScriptFromString();
    EXPECT_EQ(transcript(), "\n\nscript result (result class = 'String'):\nanswer to document.title");
}

TEST_F(ZKWWebDebugWindowControllerTest, RefreshDetachesAndDisablesTheScriptButtons) {
    auto window = openCompanyWindow("Invoices");
    // Taken before a debug window exists, so the snapshot cannot contain debug delegates.
    const auto own = delegatesOf(*window->webContainer()->webView());
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    choose(std::string("Invoices"));
    EXPECT_TRUE(carriesDebugDelegates(*window->webContainer()->webView()));
    EXPECT_TRUE(debug->callWebFunctionButton()->isEnabled());
    // Opened after the pop-up was filled, so it can appear in the list through the refresh alone.
    openCompanyWindow("Customers");

    auto popUp = debug->selectWindowPopUp();
    // Item 0 is "Refresh". Choosing it detaches the current view as well as rebuilding the list.
    popUp->selectItemAtIndex(0);
    retitle();
    debug->selectWindowTitleAction(*popUp);
    EXPECT_EQ(delegatesOf(*window->webContainer()->webView()), own);
    EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{"Refresh", "-", "Customers", "Invoices"}));
    for (const auto& button : {debug->stringByEvaluatingJavaScriptStringButton(), debug->evaluateWebScriptButton(),
                               debug->callWebFunctionButton()})
        EXPECT_FALSE(button->isEnabled());
}

TEST_F(ZKWWebDebugWindowControllerTest, ChoosingAnotherWindowGivesTheFirstItsDelegatesBackFirst) {
    auto first = openCompanyWindow("Invoices");
    auto second = openCompanyWindow("Customers");
    const auto firstOwn = delegatesOf(*first->webContainer()->webView());
    const auto secondOwn = delegatesOf(*second->webContainer()->webView());
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    choose(std::string("Invoices"));
    // Two views are attached in turn. If the second view's delegates were saved before the first
    // view's had been returned, the first view's would be overwritten and lost.
    choose(std::string("Customers"));
    EXPECT_EQ(delegatesOf(*first->webContainer()->webView()), firstOwn);
    EXPECT_TRUE(carriesDebugDelegates(*second->webContainer()->webView()));
    // The saved delegates are the second view's own, not the debug ones.
    EXPECT_EQ(debug->savedPolicyDelegate(), secondOwn.policy);
    EXPECT_EQ(debug->savedFrameLoadDelegate(), secondOwn.frameLoad);
    // "-" only detaches.
    choose(std::string("-"));
    EXPECT_EQ(delegatesOf(*second->webContainer()->webView()), secondOwn);
}

TEST_F(ZKWWebDebugWindowControllerTest, CallsAreHandedOnToTheAttachedViewsOwnDelegates) {
    auto window = openCompanyWindow("Invoices");
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    choose(std::string("Invoices"));
    window->webContainer()->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/DebugPage")));
    waitForLoad(*window->webContainer());
    zktest::pumpPending();
    // The full line is matched, with the empty frame name and the main mark, so the log is checked
    // for the right frame and URL.
    EXPECT_TRUE(contains(transcript(), "WebFrameLoadDelegate: didCommitLoadForFrame: <WebFrame name=\"\" URL=\"" + std::string(kBase) + "/app/DebugPage\" main>"));
    // The company window's own delegates still ran: its container saw the page finish loading.
    EXPECT_EQ(window->webContainer()->webView()->mainFrameTitle(), "Debug Page");
    EXPECT_FALSE(window->webContainer()->isLoading());
}

TEST_F(ZKWWebDebugWindowControllerTest, TavrikNativeNavigationOfTheDefaultViewIsLoggedAndIgnored) {
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    auto view = debug->defaultWebView();
    // Remembered for the last check: an ignored navigation must leave the page where it was.
    const auto before = view->mainFrameURL();
    view->mainFrame()->loadRequest(net::URLRequest(*net::URL::parse("TavrikNative://openNavItem?route=invoices")));
    zktest::pumpPending();
    EXPECT_TRUE(contains(transcript(), "\n\nWebPolicyDelegate: decidePolicyForNavigationAction: "));
    EXPECT_TRUE(contains(transcript(), " request: <URLRequest TavrikNative://openNavItem?route=invoices>"));
    // The decision falls before loading begins, so an ignored request leaves a policy line but no
    // line for a provisional load.
    EXPECT_FALSE(contains(transcript(), "didStartProvisionalLoadForFrame"));
    EXPECT_EQ(view->mainFrameURL(), before);
}

TEST_F(ZKWWebDebugWindowControllerTest, ClosingTheWindowOrANewDebugWindowGivesTheDelegatesBack) {
    auto window = openCompanyWindow("Invoices");
    const auto own = delegatesOf(*window->webContainer()->webView());
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    choose(std::string("Invoices"));
    // Closing detaches without making the controller unusable: the same one is attached again
    // right below.
    debug->close();
    EXPECT_EQ(delegatesOf(*window->webContainer()->webView()), own);

    choose(std::string("Invoices"));
    ASSERT_TRUE(carriesDebugDelegates(*window->webContainer()->webView()));
    std::weak_ptr<ZKWWebDebugWindowController> old = debug;
    // This drops the test's own reference while the view stays attached, so the delegate slots are
    // what still hold the controller.
    debug.reset();
    // Making the new controller is enough; the view has its delegates back before the new window
    // is even asked for.
    auto newer = ZKWWebDebugWindowController::make(company);
    EXPECT_EQ(delegatesOf(*window->webContainer()->webView()), own);
    // The old controller lived only through the slots it lost.
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(ZKWWebDebugWindowController::sharedPolicyDelegate()->debugWindowController(), newer);
}

TEST_F(ZKWWebDebugWindowControllerTest, ScriptsRunThreeWaysAndCommandKeysOfTheEditor) {
    openCompanyWindow("Invoices");
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    choose(std::string("Invoices"));
    auto editor = debug->javaScriptEditor();

    // Cmd-Return in an empty editor evaluates "bogus script" through the window object.
    editor->setString("");
    // Emptied so that the exact comparison below counts the key press alone, and shows that the
    // script runs once.
    scripts.clear();
    editor->keyDown(commandKey(ZKWWebDebugWindowController::kKeyCodeReturn, "\r"));
    EXPECT_EQ(scripts, (std::vector<std::string>{"bogus script"}));
    EXPECT_EQ(transcript(), "\n\nscript result (result class = 'String'):\nanswer to bogus script");

    // Keypad Enter writes the script text first.
    debug->clearTranscriptAction();
    editor->setString("1 + 1\n");
    editor->setSelectedRange({0, 0});
    editor->keyDown(commandKey(ZKWWebDebugWindowController::kKeyCodeKeypadEnter, "\x03"));
    // With nothing selected the whole text runs, final newline included. That newline ends the
    // scriptText part before the usual two line breaks, and it comes back at the end of the
    // answer.
    EXPECT_EQ(transcript(), "\n\nscriptText: \n1 + 1\n\n\nscript result (result class = 'String'):\nanswer to 1 + 1\n");

    // A missing result and no view attached write "nil".
    debug->clearTranscriptAction();
    editor->setString("noSuchFunction");
    editor->setSelectedRange({0, 0});
    debug->windowScriptObjectCallWebScriptMethod();
    EXPECT_TRUE(contains(transcript(), "script result (result class = '"));
    debug->clearTranscriptAction();
    // Neither "-" nor an unknown title clears selectedWebView. The debug window's own title,
    // chosen further down, does.
    choose(std::string("-"));
    choose(std::string("No such window"));
    EXPECT_TRUE(debug->selectedWebView());  // detaching leaves the reference
    debug->selectWindowTitleAction(debug->window()->title());
    EXPECT_FALSE(debug->selectedWebView());
    // With no view to run in, the result is written as class 'nil' with an empty text.
    debug->windowScriptObjectEvaluateWebScript();
    EXPECT_EQ(transcript(), "\n\nscript result (result class = 'nil'):\n");
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("savedZKWWebDebugJavaScript"), "noSuchFunction");
}

struct LineCase {
    const char* name;
    const char* text;
    // Location and length, not start and end: {2, 5} on "    a\n    b\n" covers offsets 2 to 6,
    // from inside the first indent to the first character of line two.
    base::TextRange selection;
    std::uint16_t keyCode;
    const char* expected;
};

// Takes the debug window fixture and adds the parameter; the tests written for the base fixture
// are not run again for the cases.
class EditorLinesTest : public ZKWWebDebugWindowControllerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EditorLinesTest, CommandKeysChangeTheSelectedLines) {
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    auto editor = debug->javaScriptEditor();
    editor->setString(c.text);
    editor->setSelectedRange(c.selection);
    editor->keyDown(commandKey(c.keyCode));
    EXPECT_EQ(editor->string(), c.expected);
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("savedZKWWebDebugJavaScript"), c.expected);
    // The changed lines stay selected.
    EXPECT_EQ(editor->selectedRange(), SimpleJavaScriptEditorView::lineRangeForRange(editor->string(), editor->selectedRange()));
}

// One indent step is four spaces, and a line with three is left alone. Slash uncomments if the
// selected lines are all commented and otherwise adds "//" to each, so "//x" becomes "////x" and a
// second press would restore the mix. The caret at offset 2 of "a\nb\nc" stands on "b", and the
// other lines stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorLinesTest,
    ::testing::Values(LineCase{"IndentTwoLines", "a\nb", {0, 3}, SimpleJavaScriptEditorView::kKeyCodeRightBracket, "    a\n    b"},
                      LineCase{"OutdentTwoLines", "    a\n    b\n", {2, 5}, SimpleJavaScriptEditorView::kKeyCodeLeftBracket, "a\nb\n"},
                      LineCase{"OutdentLeavesThreeSpaces", "   ", {0, 3}, SimpleJavaScriptEditorView::kKeyCodeLeftBracket, "   "},
                      LineCase{"UncommentAll", "//x\n//y", {0, 7}, SimpleJavaScriptEditorView::kKeyCodeSlash, "x\ny"},
                      LineCase{"CommentWhenNotAllAre", "//x\ny", {0, 5}, SimpleJavaScriptEditorView::kKeyCodeSlash, "////x\n//y"},
                      LineCase{"OnlyTheCaretsLine", "a\nb\nc", {2, 0}, SimpleJavaScriptEditorView::kKeyCodeSlash, "a\n//b\nc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZKWWebDebugWindowControllerTest, EditorShowsTheDefaultScriptThenTheSavedOne) {
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    EXPECT_EQ(debug->javaScriptEditor()->string(), ZKWWebDebugWindowController::defaultJavaScriptText());
    // Substituted typographic quotes would make string literals in a script invalid.
    EXPECT_FALSE(debug->javaScriptEditor()->isAutomaticQuoteSubstitutionEnabled());
    // No script is run and no key pressed before the window closes, so the text has to be saved
    // without either.
    debug->javaScriptEditor()->setString("zkw.embeddedController.contentTitle()");
    debug->close();
    debug.reset();
    ASSERT_NO_FATAL_FAILURE(openDebugWindow());
    EXPECT_EQ(debug->javaScriptEditor()->string(), "zkw.embeddedController.contentTitle()");
}

}  // namespace
