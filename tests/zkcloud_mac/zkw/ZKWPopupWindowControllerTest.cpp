/*
 * Tests the popup window controller from the moment a page opens it until it is released. Popups
 * are made through the company services, which the fixture wraps to keep weak pointers, so
 * lifetime checks are not upset by the fixture itself. Policy questions are put straight to the
 * popup with a recording listener, while bridge calls, dialogs and notifications go through a page
 * or the main queue. Links handed to the operating system land in a vector in place of being
 * launched. The front window's page must be loaded before the company window is created, because
 * new-window decisions compare links with it.
 */
#include "zkw/ZKWPopupWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/DispatchQueue.h"
#include "web/DataSource.h"
#include "Stalwick/utilities/LogCapture.h"
#include "support/RunLoopPump.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/ProgressIndicator.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "web/PolicyDecisionListener.h"
#include "web/WebView.h"
#include "web/Download.h"
#include "webDelegatesTestSupport.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebResourceLoadDelegate.h"
#include "zkw/ZKWWebScriptingDelegate.h"
#include "zkw/ZKWWebUIDelegate.h"

namespace zkwtest {
namespace {

// Popups of a company session whose front window shows the maker's "/app/page": the popups the client
// makes, over pages of the local test service. The popup section holds the print and payroll PDF
// markers and one hidden-popup pattern; attachments are under "/attachments/", and the foreign site's
// pages need the browser.
class ZKWPopupWindowControllerTest : public WebDelegatesTest {
protected:
    void SetUp() override {
        WebDelegatesTest::SetUp();
        // The hidden pattern and the payroll marker are written in mixed case while the test URLs
        // are not, so matching has to ignore case.
        installConfiguration(
            {{"app", base::Value("/app/")}},
            {{"ZKWWebViewController", base::Value(base::Dictionary{{"app", base::Value("/app/")},
                                                                   {"ZKW_ECOSYSTEM_DOMAINS", textList({"zelkara-online.example"})},
                                                                   {"ZKW_ATTACHMENTS_URL_PATTERNS", textList({"/attachments/"})},
                                                                   {"EXTERNAL_BROWSER_REQUIRED_DOMAINS", textList({"foreign-site"})}})},
             {"ZKWPopupWindowController", base::Value(base::Dictionary{{"print", base::Value("print")},
                                                                       {"payroll_pdf", base::Value("Payroll/PDF")},
                                                                       {"ZKW_INAPP_HIDDEN_POPUP_PATTERNS", textList({"/App/Hidden"})}})}});
        using zktest::TestService;
        using zktest::WebPages;
        auto html = [](std::string body) { return TestService::Reply::text(std::move(body), 200, "text/html"); };
        for (const char* path : {"/app/popup", "/app/hidden-report", "/app/integration/auth/start", "/app/integration/auth/next"})
            service.reply("GET", path, html(WebPages::page(path, kModel)));
        // Each popup is handed to its caller as usual and remembered weakly. A strong pointer here
        // would keep closed popups alive and defeat the release checks.
        ZKNCompanyControllerServices::update([this](ZKNCompanyControllerServices& company) {
            company.makePopupWindowController = [this] {
                auto popup = ZKWPopupWindowController::make();
                made.push_back(popup);
                return std::static_pointer_cast<ZKNSubWindowControllerInterface>(popup);
            };
        });
        // The last launch argument is the URL being opened. Answering with a process id makes the
        // launch look successful although nothing is started.
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            opened.push_back(launch.arguments.empty() ? std::string() : launch.arguments.back());
            return pid_t{0};
        });
        // Loading comes first because it adds the window that the factory below takes from the
        // back of the list.
        main = loaded("/app/page");
        // The container's window is the company's front web window.
        ZKNCompanyControllerServices::update([this](ZKNCompanyControllerServices& company) {
            company.makeWindowController = [this] {
                return std::static_pointer_cast<ZKWWindowControllerInterface>(windows.back());
            };
        });
        ASSERT_TRUE(this->company->createZKWWindowController());
    }
    void TearDown() override {
        // Popups still alive are closed while the company and its services exist; those already
        // released are skipped.
        for (const auto& weak : made)
            if (auto popup = weak.lock()) popup->close();
        made.clear();
        // The launcher captures this fixture and must not outlive it.
        sys::Workspace::shared().reset();
        ui::User::shared().reset();
        WebDelegatesTest::TearDown();
    }

    // A popup the page of the front window opens, loaded.
    std::shared_ptr<ZKWPopupWindowController> openedPopup(const std::string& path) {
        // Comparing the count before and after proves that opening the page made exactly one
        // popup. On failure the function returns null, so callers assert on the result before
        // using it.
        const auto before = made.size();
        page()->openWindow(std::string(kBase) + path);
        EXPECT_EQ(made.size(), before + 1);
        if (made.size() != before + 1) return nullptr;
        auto popup = made.back().lock();
        EXPECT_TRUE(popup);
        if (popup) {
            // Loading finishes on the run loop, so the popup is handed out only once its page has
            // settled and the window's state can be checked.
            EXPECT_TRUE(zktest::pumpUntil([&] { return !popup->webView()->isLoading(); }));
        }
        return popup;
    }
    // What a policy question of the popup answered.
    struct Answer {
        // Stays empty if the listener is not answered, which keeps silence distinct from a
        // decision to ignore.
        std::optional<web::PolicyAction> action;
        std::shared_ptr<web::PolicyDecisionListener> listener;
    };
    static std::shared_ptr<Answer> answer() {
        auto recorded = std::make_shared<Answer>();
        // The record owns the listener, so the callback holds the record weakly; a strong capture
        // would make a cycle that frees neither.
        std::weak_ptr<Answer> weak = recorded;
        recorded->listener = std::make_shared<web::PolicyDecisionListener>([weak](web::PolicyAction action) {
            if (auto a = weak.lock()) a->action = action;
        });
        return recorded;
    }
    // The parse result is used unchecked, so a test must pass text that forms a URL.
    static net::URLRequest request(const std::string& url) { return net::URLRequest(*net::URL::parse(url)); }
    // A navigation that the frame's page starts in its own frame (the main frame by default).
    std::optional<web::PolicyAction> navigation(ZKWPopupWindowController& popup, const std::string& url, web::Frame* frame = nullptr) {
        // The action is read as soon as the call returns, so these helpers expect the popup to
        // decide on the spot. A decision made later would show up as an empty result.
        auto a = answer();
        // One frame serves as both the asking frame and the target, which is a page navigating
        // itself. Passing a child frame therefore tests what that child's page may do.
        web::Frame& target = frame ? *frame : *popup.webView()->mainFrame();
        popup.decidePolicyForNavigationAction(*popup.webView(), {}, request(url), target, &target, a->listener);
        return a->action;
    }
    std::optional<web::PolicyAction> newWindow(ZKWPopupWindowController& popup, const std::string& url) {
        auto a = answer();
        popup.decidePolicyForNewWindowAction(*popup.webView(), {}, request(url), "_blank", a->listener);
        return a->action;
    }
    std::optional<web::PolicyAction> contentType(ZKWPopupWindowController& popup, const std::string& url) {
        auto a = answer();
        popup.decidePolicyForMIMEType(*popup.webView(), "text/html", request(url), *popup.webView()->mainFrame(), a->listener);
        return a->action;
    }
    // The page model of the popup's main frame.
    std::shared_ptr<web::PageModel> popupPage(const ZKWPopupWindowController& popup) const {
        // Pages of the front window and of child frames are in the same list, so both the view and
        // the main-frame flag are needed to find the right one.
        for (const auto& candidate : pages) {
            auto frame = candidate->frame();
            if (frame && frame->isMainFrame() && frame->webView() == popup.webView()) return candidate;
        }
        return nullptr;
    }

    std::shared_ptr<ZKWWebViewController> main;
    std::vector<std::weak_ptr<ZKWPopupWindowController>> made;
    std::vector<std::string> opened;
    // The capture lasts for the whole test and its text accumulates. A test that must tie a line
    // to one step needs a capture of its own.
    zktest::LogCapture log;
};

TEST_F(ZKWPopupWindowControllerTest, APageOpensARegisteredPopupWithItsOwnBridgeAndDelegates) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->className(), "ZKWPopupWindowController");
    EXPECT_EQ(popup->companyController(), company);
    EXPECT_FALSE(popup->modalPopup());
    bool registered = false;
    // The key's ending is not known in advance, so the test looks for the prefix and for this very
    // popup as the value.
    for (const auto& [key, window] : company->subWindowControllers())
        registered |= key.starts_with("GenericPopup+") && window == std::static_pointer_cast<ZKNSubWindowControllerInterface>(popup);
    EXPECT_TRUE(registered);
    auto& view = *popup->webView();
    EXPECT_EQ(view.mainFrameURL()->absoluteString(), std::string(kBase) + "/app/popup");
    // The popup answers policy questions and window events itself, while UI and resource loading
    // go to separate delegate objects that it holds.
    EXPECT_EQ(view.policyDelegate(), std::static_pointer_cast<web::PolicyDelegate>(popup));
    EXPECT_EQ(view.uiDelegate(), popup->webUIDelegate());
    EXPECT_EQ(popup->webUIDelegate()->webViewController(), std::static_pointer_cast<ZKWWebUIDelegateParent>(popup));
    EXPECT_EQ(view.resourceLoadDelegate(), popup->webResourceLoadDelegate());
    EXPECT_EQ(popup->window()->delegate(), std::static_pointer_cast<ui::WindowDelegate>(popup));
    EXPECT_TRUE(view.customUserAgent());
    EXPECT_TRUE(popup->server());
    // A popup has no web view controller above it, unlike the delegate's other use, so this link
    // has to stay empty.
    EXPECT_FALSE(popup->webScriptingDelegate()->parentWebViewController());
    // The page loaded: the spinner is gone and the popup is in front.
    EXPECT_TRUE(popup->activityIndicator()->isHidden());
    EXPECT_FALSE(popup->activityIndicator()->isAnimating());
    EXPECT_TRUE(popup->window()->isVisible());
    // The page's scripting object, answering what the scripting delegate answers.
    auto inPopup = popupPage(*popup);
    ASSERT_TRUE(inPopup);
    EXPECT_TRUE(inPopup->valueAtKeyPath("ZKWMacApp").has_value());
    // The popup's answers are compared with its scripting delegate's, not with fixed values,
    // because forwarding is what matters here.
    EXPECT_EQ(popup->webScriptNameForSelector("canHandleViewRequest:"),
              popup->webScriptingDelegate()->webScriptNameForSelector("canHandleViewRequest:"));
    EXPECT_EQ(popup->isSelectorExcludedFromWebScript("dealloc"), popup->webScriptingDelegate()->isSelectorExcludedFromWebScript("dealloc"));
}

TEST_F(ZKWPopupWindowControllerTest, NavigationRulesInOrder) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    using web::PolicyAction;
    struct Case {
        const char* url;
        PolicyAction action;
        const char* openedWith;  // what went to the operating system
    };
    // An attachment is downloaded although its host belongs to the application, so that rule comes
    // before the general one. Schemes are matched without case, and a mailto link reaches the
    // system spelled as the page wrote it. The foreign site may load when the popup itself
    // navigates there; it is requests for a new window that send it to the browser.
    const Case cases[] = {
        {"https://app.zelkara-online.example/attachments/receipt.png", PolicyAction::Download, nullptr},
        {"itmss://store.example/app/1", PolicyAction::Ignore, nullptr},
        {"ITMSS://store.example/app/1", PolicyAction::Ignore, nullptr},
        {"TavrikNative://status?x=1", PolicyAction::Ignore, nullptr},
        {"mailto:help@zelkara-online.example", PolicyAction::Ignore, "mailto:help@zelkara-online.example"},
        {"MAILTO:help@zelkara-online.example", PolicyAction::Ignore, "MAILTO:help@zelkara-online.example"},
        {"https://ad.AdServing.example/track", PolicyAction::Ignore, nullptr},
        {"https://www.foreign-site.example/page", PolicyAction::Use, nullptr},
        {"https://app.zelkara-online.example/app/other", PolicyAction::Use, nullptr},
        {"about:blank", PolicyAction::Use, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each row, so a launch from an earlier one cannot satisfy or spoil this one.
        opened.clear();
        EXPECT_EQ(navigation(*popup, c.url), c.action);
        if (c.openedWith) {
            EXPECT_EQ(opened, std::vector<std::string>{c.openedWith});
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    // An attachment is downloaded with the popup out of sight.
    popup->window()->makeKeyAndOrderFront();
    // The window was just brought to the front, so finding it hidden afterwards is the work of
    // this decision.
    EXPECT_EQ(navigation(*popup, std::string(kBase) + "/attachments/statement.pdf"), PolicyAction::Download);
    EXPECT_FALSE(popup->window()->isVisible());
    EXPECT_NE(log.text().find("Not opening itmss://store.example/app/1 outside the client"), std::string::npos);
}

TEST_F(ZKWPopupWindowControllerTest, BridgeURLsAreTakenOnlyFromTheMakersHttpsPages) {
    // The factory is kept by the test as well as by the services, so the names of the commands
    // that were dispatched can be read from it.
    auto factory = std::make_shared<RecordingFactory>();
    ZKWWebViewControllerServices services;
    // The standard delegates are supplied again so that popups opened from here on behave normally
    // and differ only in where commands go. The services must be in place before the popup opens.
    services.makeDelegates = &ZKWWebViewControllerServices::standardDelegates;
    services.makeCommandFactory = [factory] { return factory; };
    ZKWWebViewControllerServices::install(std::move(services));
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    // From a frame of a foreign page nothing happens but a log line; from the maker's https page the
    // dispatcher takes it.
    auto foreign = openedPopup("/app/framed-foreign");
    ASSERT_TRUE(foreign);
    // Waiting for the end of loading is not enough: the child frame has to exist before it can be
    // taken from the list.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !foreign->webView()->mainFrame()->childFrames().empty() && !foreign->webView()->isLoading(); }));
    auto adFrame = foreign->webView()->mainFrame()->childFrames().front();
    EXPECT_EQ(navigation(*foreign, "TavrikNative://status?x=1", adFrame.get()), web::PolicyAction::Ignore);
    EXPECT_NE(log.text().find("Ignored a bridge call from a page that is not the service's: https://www.foreign-site.example/ad"),
              std::string::npos);
    // The scripting object is on the maker's https frame only.
    auto inAd = page("ad");
    ASSERT_TRUE(inAd);
    // Two outcomes are accepted, no value at all or a value that is not an object; either way the
    // foreign page has nothing to call.
    EXPECT_FALSE(inAd->valueAtKeyPath("ZKWMacApp").has_value() && inAd->valueAtKeyPath("ZKWMacApp")->isObject());
    EXPECT_EQ(navigation(*popup, "TavrikNative://status?x=1"), web::PolicyAction::Ignore);
    // The popup's own page made the same call, so a refusal naming its address would mean that the
    // sender was judged wrongly.
    EXPECT_EQ(log.text().find("Ignored a bridge call from a page that is not the service's: " + std::string(kBase)), std::string::npos);

    // The foreign frame's page asks, navigating its own frame or the maker's page around it: refused.
    const std::string framedURL = foreign->webView()->mainFrameURL()->absoluteString();
    // The calls above may have left names behind; from here on the list must reflect only the
    // foreign page's attempts.
    factory->commands.clear();
    // The empty target is the foreign frame itself, while "_top" and "_parent" aim at the framing
    // page. Judging by the target would let those two through, so the decision must rest on the
    // page that asks.
    for (const char* target : {"", "_top", "_parent"}) {
        SCOPED_TRACE(target);
        // The fixture's log already holds this refusal from the direct call above, so each pass
        // needs a fresh capture to prove that it was refused itself.
        zktest::LogCapture refused;
        inAd->navigate("TavrikNative://?cmd=signOut&v=1", web::NavigationType::LinkClicked, target);
        zktest::pumpPending();
        EXPECT_TRUE(factory->commands.empty()) << ::testing::PrintToString(factory->commands);
        EXPECT_NE(refused.text().find("Ignored a bridge call from a page that is not the service's: https://www.foreign-site.example/ad"),
                  std::string::npos);
        // A refused call must not move the framing page either, even when the link was aimed at
        // it.
        EXPECT_EQ(foreign->webView()->mainFrameURL()->absoluteString(), framedURL);
    }
    // The maker's pages themselves are heard, the framing one too.
    auto framing = popupPage(*foreign);
    ASSERT_TRUE(framing);
    framing->navigate("TavrikNative://?cmd=status&v=1");
    popupPage(*popup)->navigate("TavrikNative://?cmd=ping&v=1");
    zktest::pumpPending();
    // Each name comes from the cmd parameter, and the order is that of the two calls. This also
    // shows that the empty list seen earlier was not due to a factory that records nothing.
    EXPECT_EQ(factory->commands, (std::vector<std::string>{"status", "ping"}));
}

TEST_F(ZKWPopupWindowControllerTest, AHiddenPopupComesToTheFrontWhenItsContentArrives) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    // Hidden by hand, because opening it on an ordinary page had already shown it.
    popup->window()->orderOut();
    // Allowing the navigation does not show the window: "/app/hidden-report" matches the hidden
    // pattern, so it stays out of sight until the content is judged.
    EXPECT_EQ(navigation(*popup, std::string(kBase) + "/app/hidden-report?id=4"), web::PolicyAction::Use);
    EXPECT_FALSE(popup->window()->isVisible());  // the pattern is compared without case
    EXPECT_FALSE(popup->shouldWindowBeVisibleForURL(*net::URL::parse(std::string(kBase) + "/APP/HIDDEN-report")));
    // This later step, asked with the same URL, is the one that brings the window to the front and
    // makes it key.
    EXPECT_EQ(contentType(*popup, std::string(kBase) + "/app/hidden-report?id=4"), web::PolicyAction::Use);
    EXPECT_TRUE(popup->window()->isVisible());
    EXPECT_TRUE(popup->window()->isKeyWindow());
    // An attachment's content is downloaded, not shown.
    popup->window()->orderOut();
    // The content step shows a window only for content it lets through; a download leaves it
    // hidden.
    EXPECT_EQ(contentType(*popup, std::string(kBase) + "/attachments/1.pdf"), web::PolicyAction::Download);
    EXPECT_FALSE(popup->window()->isVisible());

    // A popup opened on such a page shows once its page arrives.
    auto hidden = openedPopup("/app/hidden-report");
    ASSERT_TRUE(hidden);
    // Opening on the hidden path runs both steps in turn, so by the time loading has ended the
    // window is visible.
    EXPECT_TRUE(hidden->window()->isVisible());
}

TEST_F(ZKWPopupWindowControllerTest, NewWindowsGoToTheBrowserADownloadOrNowhere) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    // In-application links are judged against the page of the front company window.
    ASSERT_EQ(ZKWPopupWindowController::mainViewController(), main);
    // The link rules need this page's host to tell the application's own links from foreign ones,
    // so the test makes sure it is there before relying on the table.
    ASSERT_TRUE(main->pageURL());
    EXPECT_EQ(main->pageURL()->host(), std::optional<std::string>("app.zelkara-online.example"));
    using web::PolicyAction;
    struct Case {
        const char* url;
        PolicyAction action;
        bool toBrowser;
    };
    // Links to the foreign site leave for the browser, and links within the application are
    // downloaded unless a marker matches. The print marker is looked for in the last path
    // component: "invoice-print" is ignored, but "print/other" ends in "other" and is downloaded.
    // The payroll marker spans two components, so it is compared with more of the path, without
    // case.
    const Case cases[] = {
        {"https://www.foreign-site.example/help", PolicyAction::Ignore, true},
        {"https://app.zelkara-online.example/app/report.csv", PolicyAction::Download, false},
        {"https://app.zelkara-online.example/app/invoice-print", PolicyAction::Ignore, false},
        {"https://app.zelkara-online.example/app/payroll/pdf/stub?id=3", PolicyAction::Ignore, false},
        {"https://app.zelkara-online.example/app/PAYROLL/PDF/stub", PolicyAction::Ignore, false},
        {"https://app.zelkara-online.example/app/print/other", PolicyAction::Download, false},  // only the last component counts
        // Local files are refused, with or without a host.
        {"file:///etc/passwd", PolicyAction::Ignore, false},
        {"FILE:///home/user/.ssh/id_rsa", PolicyAction::Ignore, false},
        {"file://app.zelkara-online.example/etc/passwd", PolicyAction::Ignore, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(newWindow(*popup, c.url), c.action);
        // The exact count also catches a link that is opened twice.
        EXPECT_EQ(opened.size(), c.toBrowser ? 1u : 0u);
    }
    EXPECT_NE(log.text().find("Refused a window for file:///etc/passwd: a page does not open local files"), std::string::npos);
    // Only http, https and mailto leave the client.
    opened.clear();
    // The host is the same foreign site that went to the browser above; the scheme alone keeps
    // this link inside.
    EXPECT_EQ(newWindow(*popup, "ftp://files.foreign-site.example/a"), PolicyAction::Ignore);
    EXPECT_TRUE(opened.empty());
    // Without the print marker everything in the application is downloaded.
    installConfiguration({{"app", base::Value("/app/")}}, {});
    // The same address was ignored in the table above; with the marker gone from the configuration
    // it counts as an ordinary application link.
    EXPECT_EQ(newWindow(*popup, "https://app.zelkara-online.example/app/invoice-print"), PolicyAction::Download);
}

TEST_F(ZKWPopupWindowControllerTest, TheScrollingFixAppliesOnlyOnTheFirstQualifyingNavigation) {
    auto first = openedPopup("/app/integration/auth/start");
    ASSERT_TRUE(first);
    // It was applied when the page was asked for; later auth pages do not reconsider it.
    EXPECT_TRUE(first->needsSetScroll());
    // Scrolling is switched off by hand to act as a probe: if the rule were applied again, the
    // next auth page would switch it back on.
    first->webView()->mainFrame()->setAllowsScrolling(false);
    EXPECT_EQ(navigation(*first, std::string(kBase) + "/app/integration/auth/next"), web::PolicyAction::Use);
    EXPECT_FALSE(first->webView()->mainFrame()->allowsScrolling());

    // A popup whose first in-application page is another page never gets it.
    auto other = openedPopup("/app/popup");
    ASSERT_TRUE(other);
    // The flag is true here as well, though this popup did not start on an auth page. It records
    // that the first application page has been considered, not that scrolling was turned on.
    EXPECT_TRUE(other->needsSetScroll());
    other->webView()->mainFrame()->setAllowsScrolling(false);
    EXPECT_EQ(navigation(*other, std::string(kBase) + "/app/integration/auth/start"), web::PolicyAction::Use);
    EXPECT_FALSE(other->webView()->mainFrame()->allowsScrolling());

    // A fresh popup that starts on the auth page with a frame that does not scroll gets scrolling.
    auto fresh = ZKWPopupWindowController::make();
    (void)fresh->window();
    fresh->webView()->mainFrame()->setAllowsScrolling(false);
    // Nothing has been navigated yet, so the decision is still open and the next navigation makes
    // it.
    EXPECT_FALSE(fresh->needsSetScroll());
    // The path differs in case from the one used above and still qualifies.
    EXPECT_EQ(navigation(*fresh, std::string(kBase) + "/App/Integration/Auth/start"), web::PolicyAction::Use);
    EXPECT_TRUE(fresh->webView()->mainFrame()->allowsScrolling());
    // This popup was made directly and is not in the fixture's list, so TearDown would not close
    // it.
    fresh->close();
}

TEST_F(ZKWPopupWindowControllerTest, EscapeClosesAModalPopupAndEndsItsLoop) {
    // The dialog call does not return until its loop ends, so the queued block copies what it sees
    // into these variables, to be checked afterwards. The popup is kept weakly so that the test
    // does not prolong its life.
    std::weak_ptr<ZKWPopupWindowController> modal;
    bool wasModal = false;
    bool loopRan = false;
    // While the loop runs the user presses Escape in the dialog.
    base::DispatchQueue::main()->async([&] {
        // The block is queued before the dialog opens and runs inside its loop, when the popup
        // already exists. An ASSERT here leaves only the block, not the test; the flags would then
        // still be false and fail the checks below.
        ASSERT_FALSE(made.empty());
        auto popup = made.back().lock();
        ASSERT_TRUE(popup);
        modal = popup;
        wasModal = popup->modalPopup();
        loopRan = popup->modalSession().has_value();
        // The key press goes to the key window, so the dialog has to be that window first.
        popup->window()->makeKeyAndOrderFront();
        ui::User::shared().pressKey("\x1b");
    });
    const auto tableBefore = company->subWindowControllers().size();
    // Control comes back only after the Escape press has closed the popup and ended the loop; if
    // Escape did not end it, the test would hang here.
    auto dialogView = page()->showModalDialog(std::string(kBase) + "/app/popup");
    EXPECT_TRUE(dialogView);
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(loopRan);
    // The returned view is let go and pending work is run before the expiry check, so that neither
    // can be what keeps the popup alive.
    dialogView.reset();
    zktest::pumpPending();
    // The loop ended, the window closed, the table was not touched and nothing of the popup is left.
    EXPECT_EQ(company->subWindowControllers().size(), tableBefore);
    EXPECT_TRUE(modal.expired());
}

TEST_F(ZKWPopupWindowControllerTest, EscapeInAnOrdinaryPopupGoesOn) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->window()->isKeyWindow());
    // The same key that closes a modal popup must leave this one open and must not ask any loop to
    // end.
    ui::User::shared().pressKey("\x1b");
    EXPECT_TRUE(popup->window()->isVisible());
    EXPECT_FALSE(popup->terminateLoop());
    // A modal popup takes other keys the ordinary way too.
    popup->setModalPopup(true);
    // The event is given straight to the handler, so the modal flag is the only thing that differs
    // from the ordinary case.
    popup->keyDown(ui::Event::keyDown("a"));
    EXPECT_TRUE(popup->window()->isVisible());
    // The flag is put back because this popup is in the company's table, and closing a modal popup
    // leaves that table alone.
    popup->setModalPopup(false);
}

TEST_F(ZKWPopupWindowControllerTest, ClosingLeavesTheTableAndReleasesThePopup) {
    std::weak_ptr<ZKWPopupWindowController> weak;
    std::weak_ptr<ZKWWebResourceLoadDelegate> delegate;
    std::weak_ptr<web::WebView> view;
    {
        auto popup = openedPopup("/app/popup");
        ASSERT_TRUE(popup);
        // Only weak pointers leave this scope; the strong one ends with it, so the checks after it
        // show whether something else still holds the popup.
        weak = popup;
        delegate = popup->webResourceLoadDelegate();
        view = popup->webView();
        EXPECT_EQ(company->subWindowControllers().size(), 1u);
        // This closes the window the way a user does, not through the controller's own close, and
        // has to lead to the same clean-up.
        EXPECT_TRUE(popup->window()->performClose());
        EXPECT_TRUE(company->subWindowControllers().empty());
        // The popup object is still held here, yet its view is already gone: closing gives it up
        // without waiting for the popup to be destroyed.
        EXPECT_FALSE(popup->webView());
        EXPECT_FALSE(popup->terminateLoop());
    }
    // Work still queued may hold the popup, so the queue is run before its release is checked.
    zktest::pumpPending();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(delegate.expired());

    // A modal popup whose loop has not begun goes when it closes, without touching the table.
    auto registered = openedPopup("/app/popup");
    ASSERT_TRUE(registered);
    std::weak_ptr<ZKWPopupWindowController> modal;
    {
        auto popup = ZKWPopupWindowController::make();
        modal = popup;
        popup->setModalPopup(true);
        (void)popup->window();
    }
    ASSERT_FALSE(modal.expired());  // nobody's, yet alive until it closes
    // The pointer from lock lives until the end of this statement, so the popup survives its own
    // close call and is released right after it.
    modal.lock()->close();
    EXPECT_TRUE(modal.expired());
    // The one entry left is the registered popup's; the modal one was never in the table, and
    // closing it must not remove another.
    EXPECT_EQ(company->subWindowControllers().size(), 1u);
}

TEST_F(ZKWPopupWindowControllerTest, AlertsDownloadFailuresAndAdvertisingResources) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    ui::User::shared().willClick("OK");
    popup->handleJavaScriptAlert("Saved.");
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].kind, "sheet");
    EXPECT_EQ(ui::User::shared().records()[0].messageText, "Saved.");
    EXPECT_EQ(ui::User::shared().records()[0].buttons, std::vector<std::string>{"OK"});
    // The advertising network's page and its first request go nowhere; other resources go on.
    web::DataSource ad(popup->webView()->mainFrame(), request("https://ad.adserving.example/pixel"));
    // The data source stands for the page at "/pixel". A request for that same address is turned
    // down, while "/other" on the same host goes on, so the host alone does not decide.
    EXPECT_FALSE(popup->handleResource({}, request("https://ad.adserving.example/pixel"), nullptr, ad));
    EXPECT_TRUE(popup->handleResource({}, request("https://ad.adserving.example/other"), nullptr, ad));
    web::DataSource own(popup->webView()->mainFrame(), request(std::string(kBase) + "/app/popup"));
    // Here too the request equals the data source's own address, which shows that this match alone
    // does not refuse a resource either.
    EXPECT_TRUE(popup->handleResource({}, request(std::string(kBase) + "/app/popup"), nullptr, own));

    // A failed download is shown on the popup and tracked.
    tracker->events.clear();
    // Records add up over the test: the alert above is the first, so the failure is expected as
    // the second.
    ui::User::shared().willClick("OK");
    web::Download download(request(std::string(kBase) + "/app/report.csv"), {});
    // The text shown to the user is taken from the error's localized description, "Timed out", not
    // from its domain or code.
    popup->handleDownload(download, base::Error("NSURLErrorDomain", -1001, {{"NSLocalizedDescription", base::Value("Timed out")}}));
    ASSERT_EQ(ui::User::shared().records().size(), 2u);
    EXPECT_EQ(ui::User::shared().records()[1].kind, "sheet");
    EXPECT_EQ(ui::User::shared().records()[1].messageText, "Timed out");
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"ZKWWeb/DownloadFailed"});
    EXPECT_FALSE(tracker->segments().back().empty());
}

TEST_F(ZKWPopupWindowControllerTest, CachedDataChangesRefreshThePageUnlessItHasEdits) {
    auto popup = openedPopup("/app/popup");
    ASSERT_TRUE(popup);
    auto inPopup = popupPage(*popup);
    ASSERT_TRUE(inPopup);
    bool dirty = false;
    int refreshed = 0;
    // The functions below replace the page's own on this object, so the test decides whether the
    // page has edits and counts the refreshes.
    auto embedded = inPopup->objectAtKeyPath("zkw.embeddedController");
    embedded->defineFunction("isActiveViewDirty", [&](const auto&, const web::ScriptArguments&) -> web::ScriptResult {
        return web::ScriptValue(dirty);
    });
    // Reporting that nothing is loading leaves the edits as the only reason not to refresh.
    embedded->defineFunction("isLoading", [](const auto&, const web::ScriptArguments&) -> web::ScriptResult { return web::ScriptValue(false); });
    embedded->defineFunction("resetActiveView", [&](const auto&, const web::ScriptArguments&) -> web::ScriptResult {
        ++refreshed;
        return web::ScriptValue(true);
    });
    // The pass without edits takes the count from 0 to 1, and the pass with edits leaves it at 1,
    // which is also the figure expected at the end.
    for (bool edits : {false, true}) {
        SCOPED_TRACE(edits);
        dirty = edits;
        const int before = refreshed;
        base::NotificationCenter::defaultCenter().post(CachedDataChangedNotification);
        EXPECT_EQ(refreshed, before);  // on the main queue, later
        zktest::pumpPending();
        // The page with edits is left alone so that the user's unsaved input is not lost to a
        // refresh.
        EXPECT_EQ(refreshed, before + (edits ? 0 : 1));
    }
    // A closed popup hears nothing.
    popup->close();
    base::NotificationCenter::defaultCenter().post(CachedDataChangedNotification);
    zktest::pumpPending();
    // The count still stands at 1 although the last pass left the page marked as edited; the popup
    // is closed by now and the page is not reset.
    EXPECT_EQ(refreshed, 1);
}

}  // namespace
}  // namespace zkwtest
