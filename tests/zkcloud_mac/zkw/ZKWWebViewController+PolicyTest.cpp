/*
 * Checks how the web container answers navigations, new windows, content types and failed
 * resources, and which side effects go with each answer. The fixture serves canned replies,
 * installs a configuration whose patterns steer the policy, and puts recorders in place of the
 * command factory, the sub windows and the workspace launcher. A test loads a page with loaded(),
 * then either lets a page model navigate or calls a policy method with a listener that catches the
 * answer. It then compares the recorders, the overlay and the tracker with what that answer should
 * have caused. The replaced services hold callbacks into the fixture, so the order of set-up and
 * teardown matters.
 */
#include <gtest/gtest.h>

#include "Stalwick/utilities/LogCapture.h"
#include "base/UserDefaults.h"
#include "net/HTTPURLResponse.h"
#include "sys/Workspace.h"
#include "ui/User.h"
#include "web/Download.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "zkcloud_mac/support/FakeSubWindow.h"
#include "web/commands/ZKNWebCommand.h"
#include "web/commands/ZKNWebCommandFactory.h"
#include "web/server/ZKNWebRequest.h"
#include "webContainerTestSupport.h"

namespace {

using zkwtest::RecordingFactory;
using zkwtest::WebContainerTest;
using zktest::TestService;
using zktest::WebPages;

class PolicyTest : public WebContainerTest {
protected:
    void SetUp() override {
        WebContainerTest::SetUp();
        installConfiguration({{"app", base::Value("/app/")}},
                             {{"ZKWWebViewController",
                               base::Value(base::Dictionary{
                                   {"app", base::Value("/app/")},
                                   {"ZKW_LOGIN_REDIRECT_URL_PATTERNS", zkwtest::textList({"/signin-redirect"})},
                                   {"OPEN_IN_WORKSPACE_URL_SCHEMES", zkwtest::textList({"mailto", "file"})},
                                   {"EXTERNAL_BROWSER_REQUIRED_DOMAINS", zkwtest::textList({"blocked-site"})},
                                   {"ZKW_LOGOUT_URL_PATTERNS", zkwtest::textList({"/logout"})},
                                   {"ZKW_DOWNLOADABLE_MIME_TYPES", zkwtest::textList({"^text/csv$"})},
                                   {"print", base::Value("print")},
                                   {"payroll_pdf", base::Value("payrollpdf")},
                                   {"404ViewControllerName", base::Value("notfound")},
                               })}});
        ZKWWebViewControllerServices services;
        // Hands out the fixture's own recorder, so the commands a container makes can be read from
        // factory afterwards.
        services.makeCommandFactory = [this] { return factory; };
        ZKWWebViewControllerServices::install(std::move(services));
        // Edits the installed company services in place, so just these two makers change and the
        // others keep their values.
        ZKNCompanyControllerServices::update([this](ZKNCompanyControllerServices& company) {
            company.makePDFWindowController = [this] { return pdfWindow; };
            company.makePopupWindowController = [this] { return popupWindow; };
        });
        // Nothing is started: the launcher notes the last argument, which the tests read as the
        // URL, and reports success. A launch without arguments is noted as an empty string, so it
        // still counts.
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            opened.push_back(launch.arguments.empty() ? std::string() : launch.arguments.back());
            return pid_t{0};
        });
        auto html = [](std::string body) { return TestService::Reply::text(std::move(body), 200, "text/html"); };
        service.reply("GET", "/app/bridge", html(WebPages::page("Bridge", "bridge-page")));
        // The outer page uses the model name "none", while the frame inside it comes from another
        // host and uses "bridge-page". The model added by loading this page therefore belongs to
        // the foreign frame.
        service.reply("GET", "/app/framed",
                      html(WebPages::page("Framed", "none",
                                          "<iframe name=\"ad\" src=\"https://www.foreign-site.example/ad\"></iframe>")));
        service.reply("GET", "/ad", html(WebPages::page("Ad", "bridge-page")));
        service.reply("GET", "/app/gone", TestService::Reply::text(WebPages::page("Gone", "none"), 403, "text/html"));
        service.reply("GET", "/app/invoice-print", TestService::Reply::text("%PDF-1.4 invoice", 200, "application/pdf"));
        // Runs once for each page that names "bridge-page", so models lists them in the order they
        // were made.
        bridgeModel = web::PageModel::registerNamed("bridge-page", [this] {
            auto page = std::make_shared<web::PageModel>();
            models.push_back(page);
            return page;
        });
    }
    void TearDown() override {
        // The launcher and the command factory maker capture this fixture, so both are replaced
        // before it goes away. The base class is torn down last, in the reverse order of SetUp.
        sys::Workspace::shared().reset();
        ZKWWebViewControllerServices::install({});
        models.clear();
        WebContainerTest::TearDown();
    }

    // Opens a new container, loads kBase plus path and returns when the load is over. The joined
    // text must parse as a URL.
    std::shared_ptr<ZKWWebViewController> loaded(const std::string& path) {
        auto container = openContainer();
        container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + path)));
        waitForLoad(*container);
        return container;
    }
    // The container's decision for a navigation that the frame's page starts in its own frame (the main
    // frame by default).
    static web::PolicyAction decide(ZKWWebViewController& container, const std::string& url, web::Frame* frame = nullptr) {
        web::PolicyAction decided{};
        // The count shows that the listener was answered exactly once. The value alone could not,
        // since an unanswered listener would leave the initial value, which may look like a real
        // action.
        int decisions = 0;
        auto listener = std::make_shared<web::PolicyDecisionListener>([&](web::PolicyAction action) {
            decided = action;
            ++decisions;
        });
        web::Frame& target = frame ? *frame : *container.webView()->mainFrame();
        container.decidePolicyForNavigationAction(*container.webView(), {}, net::URLRequest(*net::URL::parse(url)), target, &target, listener);
        EXPECT_EQ(decisions, 1) << url;
        return decided;
    }
    static web::PolicyAction decideNewWindow(ZKWWebViewController& container, const std::string& url) {
        web::PolicyAction decided{};
        auto listener = std::make_shared<web::PolicyDecisionListener>([&](web::PolicyAction action) { decided = action; });
        container.decidePolicyForNewWindowAction(*container.webView(), {}, net::URLRequest(*net::URL::parse(url)), "_blank", listener);
        // Guards against taking the initial value of decided for an answer.
        EXPECT_TRUE(listener->isDecided()) << url;
        return decided;
    }

    std::shared_ptr<RecordingFactory> factory = std::make_shared<RecordingFactory>();
    std::shared_ptr<zktest::NiceSubWindow> pdfWindow = std::make_shared<zktest::NiceSubWindow>("pdf", "PDF");
    std::shared_ptr<zktest::NiceSubWindow> popupWindow = std::make_shared<zktest::NiceSubWindow>();
    // One entry for each launch, in order.
    std::vector<std::string> opened;
    web::PageModel::Registration bridgeModel;
    std::vector<std::shared_ptr<web::PageModel>> models;
};

TEST_F(PolicyTest, BridgeURLsReachTheDispatcherOnlyFromTheMakersPages) {
    auto container = loaded("/app/bridge");
    ASSERT_EQ(models.size(), 1u);
    // Kept to show that the bridge navigation leaves the page where it was.
    const std::string shown = mainURL(*container);
    models[0]->navigate("tavriknative://?cmd=status&v=1");
    zktest::pumpPending();
    // The cmd parameter names the command, so cmd=status is recorded as "status".
    EXPECT_EQ(factory->commands, std::vector<std::string>{"status"});
    EXPECT_EQ(mainURL(*container), shown);  // never reached the web view
    EXPECT_FALSE(container->webView()->isLoading());

    // A foreign frame of a maker page is refused, whichever frame it navigates: its own, or the maker's
    // page around it.
    auto framed = loaded("/app/framed");
    ASSERT_EQ(models.size(), 2u);
    ASSERT_EQ(framed->webView()->mainFrame()->childFrames().size(), 1u);
    const std::string framedURL = mainURL(*framed);
    // An empty target is the frame itself. With one level of nesting, "_top" and "_parent" both
    // mean the surrounding page.
    for (const char* target : {"", "_top", "_parent"}) {
        SCOPED_TRACE(target);
        zktest::LogCapture log;
        // The scheme has capitals here and none in the first call, and both spellings are
        // recognised as bridge calls.
        models[1]->navigate("TavrikNative://?cmd=signOut&v=1", web::NavigationType::LinkClicked, target);
        zktest::pumpPending();
        // The one command is still "status" from the first page; an accepted signOut would make it
        // two.
        EXPECT_EQ(factory->commands.size(), 1u);
        // The log names the page that started the navigation, not the frame it aimed at, so the
        // ad's URL appears for all three targets.
        EXPECT_NE(log.text().find("Ignored a bridge call from a page that is not the service's: https://www.foreign-site.example/ad"),
                  std::string::npos);
        EXPECT_EQ(mainURL(*framed), framedURL);
    }
    // A navigation no page started (the application's own) is no bridge call either.
    {
        zktest::LogCapture log;
        // A load started by the application has no source page, which is why the log shows (null)
        // in place of a URL.
        framed->webView()->mainFrame()->loadRequest(net::URLRequest(*net::URL::parse("TavrikNative://?cmd=signOut&v=1")));
        zktest::pumpPending();
        EXPECT_EQ(factory->commands.size(), 1u);
        EXPECT_NE(log.text().find("Ignored a bridge call from a page that is not the service's: (null)"), std::string::npos);
    }

    // The dispatcher's other scheme is not the policy's bridge: it falls through to the other rules.
    EXPECT_EQ(decide(*container, "zkapple://?cmd=status"), web::PolicyAction::Use);
    EXPECT_EQ(factory->commands.size(), 1u);
}

TEST_F(PolicyTest, ALostSessionDropsTheNavigationOnlyWhileTheOverlayIsHidden) {
    auto container = loaded("/app/plain");
    auth->hydrated = false;
    // The visible overlay, not its code, is what lets the navigation through here although the
    // session is not hydrated.
    container->statusViewController()->showStatusView(true, false, false, 3);
    EXPECT_EQ(decide(*container, std::string(kBase) + "/app/clients"), web::PolicyAction::Use);
    EXPECT_EQ(auth->rehydrations, 0);

    container->statusViewController()->showStatusView(false, false, true);
    // The same URL is now dropped, and the drop itself starts the rehydration, brings up code 8
    // and sets the loading timer.
    EXPECT_EQ(decide(*container, std::string(kBase) + "/app/clients"), web::PolicyAction::Ignore);
    EXPECT_EQ(auth->rehydrations, 1);
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 8);
    EXPECT_NE(container->loadingStatusTimer(), nullptr);
    EXPECT_FALSE(container->isZKWPageReady());
}

TEST_F(PolicyTest, ForeignHostsAndWorkspaceSchemes) {
    auto container = loaded("/app/plain");
    // Another host the configuration does not name stays in the view; a listed one is refused there.
    EXPECT_EQ(decide(*container, "https://elsewhere.example/page"), web::PolicyAction::Use);
    EXPECT_EQ(decide(*container, "https://www.blocked-site.example/page"), web::PolicyAction::Ignore);
    // Refusing a listed host inside the view does not launch it; that happens for new windows.
    EXPECT_TRUE(opened.empty());
    // For a new window the listed host goes to the operating system.
    EXPECT_EQ(decideNewWindow(*container, "https://www.blocked-site.example/page"), web::PolicyAction::Ignore);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.blocked-site.example/page"});

    // Workspace schemes: only http, https and mailto leave the client.
    zktest::LogCapture log;
    EXPECT_EQ(decide(*container, "mailto:help@example.com"), web::PolicyAction::Ignore);
    EXPECT_EQ(decide(*container, "file:///etc/passwd"), web::PolicyAction::Ignore);
    // Two launches so far: the blocked host from the new window and the mail address. The file URL
    // adds none, although its scheme is configured.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back(), "mailto:help@example.com");
    EXPECT_TRUE(log.text().find("Not opening file:///etc/passwd outside the client") != std::string::npos);
}

TEST_F(PolicyTest, NewWindowsWithThePrintValueOpenAPDFWindowAndPrint) {
    auto container = loaded("/app/plain");
    EXPECT_EQ(decideNewWindow(*container, std::string(kBase) + "/app/invoice-print"), web::PolicyAction::Ignore);
    // The container fetches the document itself after refusing the window, so the calls arrive
    // later. The document must come first, as printing needs it.
    ASSERT_TRUE(zktest::pumpUntil([&] { return pdfWindow->calls.size() >= 2; }));
    EXPECT_EQ(pdfWindow->calls, (std::vector<std::string>{"document %PDF-1.4 invoice", "print"}));
    // The window is registered with the company under the full URL it was opened for.
    EXPECT_EQ(company->subWindowControllers().count(std::string(kBase) + "/app/invoice-print"), 1u);
    EXPECT_EQ(company->requestedFrameName(), std::nullopt);

    // A URL holding the payroll value alone is a PDF only while a "print" value is configured.
    service.reply("GET", "/app/payrollpdf/1", TestService::Reply::text("%PDF-1.4 payroll", 200, "application/pdf"));
    EXPECT_EQ(decideNewWindow(*container, std::string(kBase) + "/app/payrollpdf/1"), web::PolicyAction::Ignore);
    // The list keeps growing: entries 0 and 1 belong to the invoice, 2 and 3 to the payroll
    // document.
    ASSERT_TRUE(zktest::pumpUntil([&] { return pdfWindow->calls.size() >= 4; }));
    EXPECT_EQ(pdfWindow->calls[2], "document %PDF-1.4 payroll");
    // This configuration keeps the payroll value but has no "print" value, so neither URL below is
    // treated as a PDF.
    installConfiguration({}, {{"ZKWWebViewController", base::Value(base::Dictionary{{"payroll_pdf", base::Value("payrollpdf")}})}});
    auto unprinted = openContainer();
    pdfWindow->calls.clear();
    EXPECT_EQ(decideNewWindow(*unprinted, std::string(kBase) + "/app/payrollpdf/1"), web::PolicyAction::Use);
    EXPECT_EQ(decideNewWindow(*unprinted, std::string(kBase) + "/app/invoice-print"), web::PolicyAction::Use);
    // Gives a wrongly started fetch the chance to arrive, so that the empty list means something.
    zktest::pumpPending();
    EXPECT_TRUE(pdfWindow->calls.empty()) << ::testing::PrintToString(pdfWindow->calls);
}

TEST_F(PolicyTest, ContentTypes) {
    auto container = openContainer();
    // The PDF type carries blanks and a newline to show that they do not matter. CSV is downloaded
    // through the configured pattern, and zip is downloaded although that pattern does not match
    // it.
    struct Case {
        const char* type;
        web::PolicyAction expected;
    } cases[] = {{" application/pdf \n", web::PolicyAction::Use},
                 {"text/html", web::PolicyAction::Use},
                 {"text/csv", web::PolicyAction::Download},
                 {"application/zip", web::PolicyAction::Download}};
    for (const auto& c : cases) {
        web::PolicyAction decided{};
        auto listener = std::make_shared<web::PolicyDecisionListener>([&](web::PolicyAction action) { decided = action; });
        container->decidePolicyForMIMEType(*container->webView(), c.type, net::URLRequest(*net::URL::parse(kBase)),
                                           *container->webView()->mainFrame(), listener);
        EXPECT_EQ(decided, c.expected) << c.type;
    }
}

TEST_F(PolicyTest, AForbiddenResourceSignsOutOrRehydrates) {
    auto container = loaded("/app/gone");
    auto& source = *container->webView()->mainFrame()->dataSource();
    ASSERT_EQ(std::dynamic_pointer_cast<net::HTTPURLResponse>(source.response())->statusCode(), 403);
    // Called by hand with the loaded page's data source, whose 403 status decides what follows.
    container->handleResourceDidFinishLoading({}, source);
    ASSERT_EQ(begun.size(), 1u);
    auto signOut = std::dynamic_pointer_cast<SignOutNavigationCommand>(begun[0]);
    ASSERT_NE(signOut, nullptr);
    // The session is already refused by the server, so the command marks the token invalid and
    // skips saving the window states.
    EXPECT_TRUE(signOut->skipSaveWindowStates());
    EXPECT_TRUE(signOut->zkwSessionTokenInvalid());

    // With this default set, the same 403 starts a rehydration and shows code 8; the count of
    // begun commands stays at one.
    base::UserDefaults::standard().setBool(true, "staySignedIn");
    container->handleResourceDidFinishLoading({}, source);
    EXPECT_EQ(begun.size(), 1u);
    EXPECT_EQ(auth->rehydrations, 1);
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 8);
    EXPECT_FALSE(container->statusViewController()->isViewHidden());
}

TEST_F(PolicyTest, TheNotFoundViewGoesBackOrShowsTheServerError) {
    auto container = loaded("/app/plain");
    auto& source = *container->webView()->mainFrame()->dataSource();
    auto request = net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/notfound"));
    // The request comes back with its URL unchanged; the reaction lies in the side effects checked
    // below.
    EXPECT_EQ(container->handleResource({}, request, nullptr, source)->url(), request.url());
    EXPECT_TRUE(container->ignoreNextPageReady());
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 3);  // every container hears the server error
    EXPECT_EQ(tracker->names().back(), "ZKWWeb/ServerResourceNotFound");
}

TEST_F(PolicyTest, ALogoutURLSignsOut) {
    auto container = loaded("/app/plain");
    EXPECT_EQ(decide(*container, std::string(kBase) + "/app/logout"), web::PolicyAction::Ignore);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<SignOutNavigationCommand>(begun[0]), nullptr);
    // While quitting, even an ordinary application page is refused.
    container->setIsQuitting(true);
    EXPECT_EQ(decide(*container, std::string(kBase) + "/app/clients"), web::PolicyAction::Ignore);
}

TEST_F(PolicyTest, AFailedDownloadIsShownOnTheWindowAndTrackedWithoutTheOverlay) {
    auto container = loaded("/app/plain");
    ui::User::shared().reset();
    ui::User::shared().willClick("OK");
    auto download = std::make_shared<web::Download>(net::URLRequest(*net::URL::parse(std::string(kBase) + "/web/download")),
                                                    std::weak_ptr<web::DownloadDelegate>());
    container->handleDownload(*download, base::Error("NSURLErrorDomain", -1001, {}));
    zktest::pumpPending();
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].kind, "sheet");
    // The failure is tracked under its own name first, and the general server error comes last.
    EXPECT_TRUE(tracker->segmentsOf("ZKWWeb/DownloadFailed"));
    EXPECT_EQ(tracker->names().back(), "ZKWWeb/ServerError");
    EXPECT_TRUE(container->statusViewController()->isViewHidden());
    ui::User::shared().reset();
}

}  // namespace
