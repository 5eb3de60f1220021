/*
 * Drives web view containers with page status messages such as page-ready, trowser-data-changed
 * and dialog-will-show, then checks container state, tracked events and the scripts their pages
 * receive. The fixture loads pages from a local test service and answers their scripts from one
 * shared controller member, so a test changes how the page behaves by editing that member between
 * calls. The usual order is to configure, open a container, post page-ready and then act, because
 * facade calls are refused until the container is ready. Configuration has to come before the
 * container is made, and the auth handler's hydrated flag decides whether page-ready is tracked
 * and ends the start animation.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/ProcessInfo.h"
#include "base/Strings.h"
#include "net/CookieStorage.h"
#include "net/TrustSettings.h"
#include "net/URLRequest.h"
#include "reusable/ColorView.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "utilities/URL+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/PageModel.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"
#include "zkcloud_mac/support/FakeAuthHandler.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWStatusViewController.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebStatusCommand.h"
#include "zkw/ZKWWebStatusRequest.h"
#include "zkw/ZKWWebViewController.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// The text a single- or double-quoted script string literal stands for; none when it is malformed.
std::optional<std::string> decodeLiteral(std::string_view literal) {
    // The size test comes first because front and back must not be read on an empty view. It also
    // rejects a lone quote, which would otherwise pass as its own opening and closing mark.
    if (literal.size() < 2 || (literal.front() != '\'' && literal.front() != '"') || literal.back() != literal.front())
        return std::nullopt;
    const char quote = literal.front();
    // Raw line terminators of older engines would end the literal.
    if (literal.find("\u2028") != std::string_view::npos || literal.find("\u2029") != std::string_view::npos)
        return std::nullopt;
    std::string out;
    // Visits just the characters between the quotes: for 'ab', of size 4, i takes the values 1 and
    // 2.
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        // An unescaped quote of the same kind would end the literal early and leave the rest to
        // run as script. The other kind is allowed, so 'say "hi"' decodes.
        if (c == quote || c == '\n' || c == '\r') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash, so the loop's own increment then moves
        // past the whole escape.
        const char e = literal[++i];
        switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                // Here i stands on the u and the four hex digits follow it. The digits 2028 are
                // read as 0x2028 and appended as that character's UTF-8 bytes; moving i on by 4
                // leaves it on the last digit.
                base::appendUtf8(out, static_cast<char32_t>(std::stoul(std::string(literal.substr(i + 1, 4)), nullptr, 16)));
                i += 4;
                break;
            // Covers the escaped backslash and both escaped quotes, which stand for themselves.
            default: out += e;
        }
    }
    return out;
}

// The page of the web application with an embedded controller: "typeof" answers for the controller and
// the functions in `functions`, the results in `answers`; every other script is only recorded.
struct EmbeddedController {
    // When false, the typeof probe for the controller itself answers "undefined", as on a page
    // that has none.
    bool present = true;
    // Bare names such as showSpinner; the script handler cuts off the "typeof
    // zkw.embeddedController." prefix before it looks here.
    std::set<std::string> functions;
    // Keyed by the whole trimmed script, so a closing semicolon is part of the key:
    // "isShowingSpinner();" and "isShowingSpinner()" would be two different entries.
    std::map<std::string, std::string> answers;
};

// Web containers on pages of the local test service, in a front company session whose web session is
// hydrated as a test says. The page status notification reaches each container as the container's
// notification set-up would hand it on.
class PageStatusTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        ui::Application::reset();
        ui::User::shared().reset();
        ZKNCompanyControllerServices services;
        services.makeSignOnManager = [] { return std::make_shared<zktest::NiceSignOnManager>(); };
        // Hands out the same handler for each request, so a test that sets auth->hydrated later
        // still reaches a session that already exists.
        services.makeAuthHandler = [this](const auto&, bool) { return auth; };
        ZKNCompanyControllerServices::install(std::move(services));
        manager = ZKNCompaniesManager::sharedInstance();
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        // Gives a test that sets no options of its own an empty section to start from.
        configure({});

        service.install(pages);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // The name "ec" ties the page to the model registered under it below, and the title is
        // what tests later expect as the tracked feature.
        service.reply("GET", "/app/homepage", TestService::Reply::text(WebPages::page("Home", "ec"), 200, "text/html"));
        service.reply("GET", "/app/invoice", TestService::Reply::text(WebPages::page("Invoice 12", "ec"), 200, "text/html"));
        // Each page gets a model of its own, but the handlers all read the one controller member,
        // so a change to it affects every open page at once.
        model = web::PageModel::registerNamed("ec", [this] {
            auto page = std::make_shared<web::PageModel>();
            page->setScriptHandler([this](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
                const std::string text(base::trimWhiteSpaceAndNewlines(script));
                if (text == "typeof zkw.embeddedController") return web::ScriptValue(controller.present ? "object" : "undefined");
                if (text.starts_with("typeof zkw.embeddedController.")) {
                    const std::string name = text.substr(std::string("typeof zkw.embeddedController.").size());
                    return web::ScriptValue(controller.functions.contains(name) ? "function" : "undefined");
                }
                if (auto found = controller.answers.find(text); found != controller.answers.end())
                    return web::ScriptValue(found->second);
                // A script without an entry still gets a value, an empty one. The facade then
                // reports success with an empty result, which the facade test relies on.
                return web::ScriptValue();
            });
            models.push_back(page);
            return page;
        });
    }
    void TearDown() override {
        base::ProcessInfo::shared().setArguments(std::nullopt);
        // Web operations are stopped before the containers are released, and the run loop is
        // pumped afterwards so that pending work finishes while the manager still exists.
        for (const auto& container : containers) container->terminateWebOperations();
        containers.clear();
        zktest::pumpPending();
        manager->terminate();
        manager.reset();
        ZKNCompaniesManager::cleanup();
        // The installed factories capture this fixture, so they are replaced before it goes away.
        ZKNCompanyControllerServices::install({});
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        ZKWWebCachingManager::cleanup();
        ZKWConfigurationManager::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        (void)net::CookieStorage::shared().removeAllCookies();
        ui::User::shared().reset();
        ui::Application::reset();
        AppContextTest::TearDown();
    }

    // The container's configuration section; read when a container is made.
    static void configure(base::Dictionary section) {
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"default", base::Value(base::Dictionary())}, {"ZKWWebViewController", base::Value(std::move(section))}});
    }
    // A container showing the page at the path, not yet reported ready.
    std::shared_ptr<ZKWWebViewController> open(const std::string& path = "/app/homepage") {
        auto container = ZKWWebViewController::make();
        (void)container->view();
        container->setContentId("main");
        // Taken before the load, so that a second container waits for its own page and not for the
        // one an earlier container left in the list.
        const std::size_t before = models.size();
        container->loadWebpage(net::URLRequest(*net::URL::parse(service.url(path))));
        // Both conditions are needed: a web view that has not started yet is not loading either,
        // and the new model shows that the page was really created. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(zktest::pumpUntil([&] { return models.size() > before && !container->webView()->isLoading(); }));
        containers.push_back(container);
        return container;
    }
    std::shared_ptr<web::PageModel> pageOf(const std::shared_ptr<ZKWWebViewController>& container) const {
        for (const auto& page : models)
            if (page->webView() == container->webView()) return page;
        // No page for this web view; scriptsOf turns this into an empty list.
        return nullptr;
    }
    // Returns a copy taken at the moment of the call, so a test has to ask again after each action
    // it wants to see.
    std::vector<std::string> scriptsOf(const std::shared_ptr<ZKWWebViewController>& container) const {
        auto page = pageOf(container);
        return page ? page->evaluatedScripts() : std::vector<std::string>();
    }
    // The status call as the bridge posts it: from the container's web view, naming the container.
    void post(const std::shared_ptr<ZKWWebViewController>& from, const std::string& message,
              const base::Dictionary& properties = {}, bool withSourceURL = true) {
        auto request = std::make_shared<ZKWWebStatusRequest>(message, properties);
        request->setSourceView(from->webView());
        // Tests can withhold the address, because the tracked page feature depends on it.
        if (withSourceURL) request->setSourceURL(from->webView()->mainFrameURL());
        base::NotificationCenter::defaultCenter().post(
            kZKWStatusNotification, request,
            base::Dictionary{{"controller", base::Value(std::static_pointer_cast<base::Object>(from))},
                             {"contentId", base::Value(from->contentId())}});
    }
    void makeReady(const std::shared_ptr<ZKWWebViewController>& container) {
        post(container, "page-ready");
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(container->isZKWPageReady());
    }

    // Tests move time themselves with Clock::advance, so delays of 2 or 10 seconds cost no real
    // waiting.
    base::Clock::VirtualScope clock;
    std::shared_ptr<zktest::NiceAuthHandler> auth = std::make_shared<zktest::NiceAuthHandler>();
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    std::shared_ptr<ZKNCompaniesManager> manager;
    TestService service;
    WebPages pages;
    web::PageModel::Registration model;
    EmbeddedController controller;
    std::vector<std::shared_ptr<web::PageModel>> models;
    std::vector<std::shared_ptr<ZKWWebViewController>> containers;
};

TEST_F(PageStatusTest, PageReadyOfAHydratedSessionEndsTheStartAndTracksThePage) {
    auth->hydrated = true;
    // The set-up route is named after the page being opened, so the path matches and the host
    // alone keeps this container out of the company set-up.
    configure(base::Dictionary{{"setup", base::Value("invoice")}, {"app", base::Value("/app/")}});
    auto container = open("/app/invoice");
    container->setIgnoreNextPageReady(false);
    post(container, "page-ready");
    EXPECT_TRUE(container->isZKWPageReady());
    EXPECT_EQ(container->pageLoadRetryCount(), 0);
    EXPECT_EQ(container->pageLoadTimeoutInterval(), 40);
    EXPECT_EQ(container->loadingStatusTimer(), nullptr);
    ASSERT_TRUE(container->currentNavCommand());
    // The path /app/invoice without the configured prefix /app/ leaves "invoice".
    EXPECT_EQ(container->currentNavCommand()->zkwSmartLink(), "invoice");
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"ZKWWeb/PageReady"});
    ASSERT_TRUE(tracker->events[0].segments);
    // The feature is the page's title, not its path.
    EXPECT_EQ(tracker->events[0].segments->get("feature").stringValue(), "Invoice 12");
    // The test service's host is no host of the maker: not the company set-up.
    EXPECT_FALSE(container->isInCompanySetup());
}

TEST_F(PageStatusTest, CompanySetupIsTheMakersSetupRoute) {
    // Lists the bare domain; the cases below use its app subdomain, which has to count as the
    // maker's too.
    zktest::TestBundle bundle({{std::string(kTavrikDomainsKey), base::Value(base::Array{base::Value("zelkara-online.example")})}});
    configure(base::Dictionary{{"setup", base::Value("setup")}});
    auto container = ZKWWebViewController::make();
    const std::pair<const char*, bool> cases[] = {
        {"https://app.zelkara-online.example/app/setup", true},
        {"https://app.zelkara-online.example/app/setup/", true},
        {"https://app.zelkara-online.example/app/setup?step=2", true},
        {"https://app.zelkara-online.example/app/homepage", false},
        {"https://www.foreign-site.example/app/setup", false},
    };
    // A trailing slash and a query do not change the outcome, while another path on the same host,
    // or the same path on a foreign host, is refused.
    for (const auto& [url, setup] : cases) EXPECT_EQ(container->isCompanySetupURL(net::URL::parse(url)), setup) << url;
    EXPECT_FALSE(container->isCompanySetupURL(std::nullopt));
    // Configuration is read when a container is made, so the next check needs a new one. Without a
    // configured route, even the maker's root address must not count as the set-up.
    configure({});
    EXPECT_FALSE(ZKWWebViewController::make()->isCompanySetupURL(net::URL::parse("https://app.zelkara-online.example/")));
}

TEST_F(PageStatusTest, IgnoredPageReadyOnlyMarksThePageReadyAndTheNudgeStillRuns) {
    auth->hydrated = true;
    configure(base::Dictionary{{"USE_VIEW_NUDGE", base::Value(true)}});
    auto container = open();
    const ui::Rect frame = container->containerView()->frame();
    // Turns the performance log on, so that the missing line below shows the message was ignored
    // and not that logging was off.
    base::ProcessInfo::shared().setArguments(std::vector<std::string>{"Zelkara", "-logPerformanceTiming"});
    zktest::LogCapture log;
    container->setIgnoreNextPageReady(true);
    post(container, "page-ready");
    EXPECT_TRUE(container->isZKWPageReady());
    // The flag is used up by one page-ready, which is why the second one below counts.
    EXPECT_FALSE(container->ignoreNextPageReady());
    EXPECT_TRUE(tracker->names().empty());
    EXPECT_EQ(log.text().find("ZKWPerfStartupLog"), std::string::npos) << log.text();

    // The nudge, 2 s later on the main queue: the view one point wider, the container view as it was.
    zktest::pumpPending();
    // Pumping without moving the clock shows that the nudge is really delayed and not merely
    // queued: the width is still 800.
    EXPECT_EQ(container->view()->frame().width, 800);
    base::Clock::advance(2.0);
    ASSERT_TRUE(zktest::pumpUntil([&] { return container->view()->frame().width == frame.width + 1; }));
    EXPECT_EQ(container->containerView()->frame(), frame);

    // The next one counts.
    post(container, "page-ready");
    // Two page-ready messages were posted, but one event is recorded, the second message's.
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"ZKWWeb/PageReady"});
    EXPECT_NE(log.text().find("ZKWPerfStartupLog, " + service.url("/app/homepage") + " Loaded"), std::string::npos)
        << log.text();
}

TEST_F(PageStatusTest, PageReadyBeforeHydrationLeavesTheLogoAnimationRunning) {
    auto container = open();
    container->statusViewController()->showStatusView(true, true, true, 8);
    ASSERT_TRUE(ZKWStatusViewController::isLogoAnimationRunning());
    // Upper case on purpose: messages are matched without regard to case.
    post(container, "PAGE-READY");
    EXPECT_TRUE(container->isZKWPageReady());
    EXPECT_TRUE(tracker->names().empty());
    base::Clock::advance(2.0);
    zktest::pumpPending();
    EXPECT_TRUE(ZKWStatusViewController::isLogoAnimationRunning());

    // Once hydrated, the next page-ready finishes it.
    auth->hydrated = true;
    // The container is already marked ready, yet a repeated page-ready still has to do the work
    // that was held back before hydration.
    post(container, "page-ready");
    base::Clock::advance(10.0);
    ASSERT_TRUE(zktest::pumpUntil([] { return !ZKWStatusViewController::isLogoAnimationRunning(); }));
}

TEST_F(PageStatusTest, MessagesOfAnotherWebViewAreIgnoredExceptTheTwoForEveryWindow) {
    auth->hydrated = true;
    auto a = open();
    auto b = open();
    makeReady(a);
    makeReady(b);
    a->setIsInCompanySetup(true);
    b->setIsInCompanySetup(true);
    // Making the two containers ready in a hydrated session tracked events of its own; they are
    // dropped so that the checks below see new ones.
    tracker->events.clear();
    controller.functions = {"resetActiveView"};
    controller.answers = {{"zkw.embeddedController.resetActiveView()", "true"}};
    // Baseline for showing that the refresh meant for B runs no script in A's page.
    const std::size_t scriptsOfA = scriptsOf(a).size();

    // A's data changed: A tracks it with its page as feature, B refreshes its data.
    post(a, "trowser-data-changed");
    // Both containers receive the notification, but a single event is expected, so B must not
    // track A's change as well.
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"Transaction/DataChanged"});
    ASSERT_TRUE(tracker->events[0].segments);
    EXPECT_EQ(tracker->events[0].segments->get("feature").stringValue(), "Home");
    const auto bScripts = scriptsOf(b);
    EXPECT_NE(std::find(bScripts.begin(), bScripts.end(), "zkw.embeddedController.resetActiveView()"), bScripts.end());
    EXPECT_EQ(scriptsOf(a).size(), scriptsOfA);
    EXPECT_NE(b->stopSpinnerTimer(), nullptr);

    // Without a source URL the event has no segments.
    post(a, "trowser-data-changed", {}, false);
    // Stops the test before index 1 is read if the second event is missing.
    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->events[1].segments, std::nullopt);

    // The set-up's end: every container leaves it, and the company's current cache folder is emptied.
    ZKPAppContext::sharedInstance()->setCurrentAuthId(std::string("agent-1"));
    ZKPAppContext::sharedInstance()->setCurrentRealm(apptest::makeRealm("111", "Company"));
    ZKWWebCachingManager::setupBrowserCachePathForCurrentUserRealm();
    const std::string cached = *ZKPAppContext::supportDirectoryForCurrentUserRealm() + "/ZKWCache/page";
    // Plants a file in the cache folder, so that its absence after the message proves the folder
    // was emptied.
    ASSERT_TRUE(base::Files::writeAtomically(cached, base::Data::fromString("p")));
    // Posted from B's web view, yet A has to leave the set-up too.
    post(b, "zkw-setup-steps-complete");
    EXPECT_FALSE(a->isInCompanySetup());
    EXPECT_FALSE(b->isInCompanySetup());
    EXPECT_FALSE(base::Files::exists(cached));

    // Only A's own web view makes A hide its links.
    post(b, "dialog-will-show");
    const auto aAfter = scriptsOf(a);
    EXPECT_EQ(std::count_if(aAfter.begin(), aAfter.end(), [](const auto& s) { return s.find("missingPdf") != std::string::npos; }), 0);
    post(a, "Dialog-Will-Show");
    const auto aLast = scriptsOf(a);
    ASSERT_FALSE(aLast.empty());
    EXPECT_NE(aLast.back().find("getElementsByClassName('missingPdf')"), std::string::npos);
    EXPECT_NE(aLast.back().find("display = 'none'"), std::string::npos);

    // A nil message does nothing.
    tracker->events.clear();
    // The empty string plays the part of the nil message.
    post(a, "");
    EXPECT_TRUE(tracker->names().empty());
}

TEST_F(PageStatusTest, TrowserDidShowHidesTheOverlayWithoutItsLogo) {
    auto container = open();
    container->statusViewController()->showStatusView(true, true, true, 7);
    // Makes sure the overlay is visible first; otherwise the check after the message would pass
    // without the message doing anything.
    ASSERT_FALSE(container->statusViewController()->isViewHidden());
    post(container, "trowser-did-show");
    EXPECT_TRUE(container->statusViewController()->isViewHidden());
}

TEST_F(PageStatusTest, QueriesReadThePagesAnswers) {
    auto container = open();
    // The queries go through the facade, which would refuse them all on a container that is not
    // ready.
    makeReady(container);
    struct Case {
        const char* answer;
        bool action;
        bool client;
    } const cases[] = {
        {"true", true, true}, {"True", true, false}, {"TRUE", true, false},
        {"false", false, false}, {"", false, false}, {"1", false, false},
    };
    // canHandleAction accepts "true" in any case, whereas the other three queries want exactly
    // "true". So "True" gives true for the action and false for the rest, and "1" is false for all
    // four.
    for (const Case& c : cases) {
        // The keys repeat the exact scripts, with a semicolon on the first and none on the others.
        // A query that sent a different text would get the empty answer and read as false.
        controller.answers = {{R"(zkw.embeddedController.canHandleAction("trowser");)", c.answer},
                              {"zkw.embeddedController.isClientCompany()", c.answer},
                              {"zkw.embeddedController.isPayrollEnabled()", c.answer},
                              {"zkw.embeddedController.useRedesignedReports()", c.answer}};
        EXPECT_EQ(container->canHandleAction("trowser"), c.action) << c.answer;
        EXPECT_EQ(container->isClientCompany(), c.client) << c.answer;
        EXPECT_EQ(container->isPayrollEnabled(), c.client) << c.answer;
        EXPECT_EQ(container->shouldUseRedesignedReports(), c.client) << c.answer;
    }

    // The spinner needs its functions.
    controller.answers = {{"zkw.embeddedController.isShowingSpinner();", "TRUE"}};
    // The page would answer "TRUE", but typeof does not report the function yet, so the answer
    // must not be asked for or believed.
    EXPECT_FALSE(container->isShowingSpinner());
    container->showSpinner(true, false);
    controller.functions = {"isShowingSpinner", "showSpinner"};
    EXPECT_TRUE(container->isShowingSpinner());
    container->showSpinner(true, false);
    const auto scripts = scriptsOf(container);
    // showSpinner was called twice and one script is expected, because the first call came before
    // the page had the function.
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), "zkw.embeddedController.showSpinner(true, false);"), 1);
}

TEST_F(PageStatusTest, TheFacadeRefusesWhileQuittingBeforePageReadyAndWithoutTheController) {
    auto container = open();
    const auto count = [&] { return scriptsOf(container).size(); };
    std::size_t before = count();
    EXPECT_FALSE(container->callZKWFacade("zkw.embeddedController.openWhiteBox('zkw_create_customer');"));
    EXPECT_EQ(count(), before);  // not ready: nothing evaluated

    makeReady(container);
    container->setIsQuitting(true);
    before = count();
    container->openWhiteBox("zkw_create_customer");
    EXPECT_FALSE(container->canHandleAction("trowser"));
    // The unchanged count shows that quitting stops the calls before any script runs, even the
    // typeof probe.
    EXPECT_EQ(count(), before);

    container->setIsQuitting(false);
    controller.present = false;
    before = count();
    EXPECT_FALSE(container->callZKWFacade("zkw.embeddedController.globalAction('zkw_global_help');"));
    EXPECT_EQ(scriptsOf(container).back(), "typeof zkw.embeddedController");
    // Exactly one script was added, the probe; the action itself never reached the page.
    EXPECT_EQ(count(), before + 1);

    controller.present = true;
    // A starting value no answer gives, so the check below can tell a result that was written from
    // one left alone.
    std::string result = "unset";
    controller.answers = {{"zkw.embeddedController.contentTitle()", "Invoice"}};
    EXPECT_TRUE(container->callZKWFacade("zkw.embeddedController.contentTitle()", &result));
    EXPECT_EQ(result, "Invoice");
    EXPECT_TRUE(container->callZKWFacade("zkw.embeddedController.globalAction('zkw_global_help');", &result));
    // The earlier "Invoice" must be overwritten, so that a caller does not take an old answer for
    // the new one.
    EXPECT_EQ(result, "");
}

TEST_F(PageStatusTest, StringArgumentsReachThePageIntact) {
    auto container = open();
    // Brings together what can break a script literal: both kinds of quote, a newline, the two
    // Unicode line separators, a backslash, a tab and a control character.
    const std::string text = "Bob's \"Tools\"\nline\u2028sep\u2029end\\ \t\x01";
    EXPECT_FALSE(container->openNavItem(text));  // not ready
    makeReady(container);
    EXPECT_TRUE(container->openNavItem(text));
    container->openWhiteBox(text);
    container->globalAction(text);
    container->trowserAction(text);
    container->showDirtyDialog(text);
    (void)container->canHandleAction(text);
    container->setDirtyEnabled(false);
    // Pairs each call with the quote its literal uses; canHandleAction alone uses double quotes,
    // so both kinds of escaping are covered.
    const std::vector<std::pair<std::string, char>> calls = {
        {"zkw.embeddedController.openNavItem(", '\''},
        {"zkw.embeddedController.openWhiteBox(", '\''}, {"zkw.embeddedController.globalAction(", '\''},
        {"zkw.embeddedController.trowserAction(", '\''}, {"zkw.embeddedController.showDirtyDialog(", '\''},
        {"zkw.embeddedController.canHandleAction(", '"'},
    };
    const auto scripts = scriptsOf(container);
    for (const auto& [prefix, quote] : calls) {
        // The typeof probes start with "typeof" and so cannot match a prefix. The openNavItem call
        // made before page-ready left no script that could be found here instead.
        auto found = std::find_if(scripts.begin(), scripts.end(), [&](const auto& s) { return s.starts_with(prefix); });
        ASSERT_NE(found, scripts.end()) << prefix;
        ASSERT_TRUE(found->ends_with(");")) << *found;
        // Cuts off the prefix and the closing ");" but keeps the quotes. For f('a'); with the
        // prefix f( that is 7 - 2 - 2 = 3 characters, 'a'.
        const std::string literal = found->substr(prefix.size(), found->size() - prefix.size() - 2);
        EXPECT_EQ(literal.front(), quote) << *found;
        // A malformed literal decodes to none, which is unequal to the text, so bad escaping fails
        // here as well as a changed character.
        EXPECT_EQ(decodeLiteral(literal), text) << *found;
    }
    // The boolean goes in as a bare word, not as a quoted string, which the page would treat as
    // true.
    EXPECT_EQ(scripts.back(), "zkw.embeddedController.setDirtyEnabled(false);");
    // Plain arguments keep the calls' own texts.
    container->openWhiteBox("zkw_create_customer");
    EXPECT_EQ(scriptsOf(container).back(), "zkw.embeddedController.openWhiteBox('zkw_create_customer');");
    EXPECT_TRUE(container->openNavItem("invoice?txnId=12"));
    EXPECT_EQ(scriptsOf(container).back(), "zkw.embeddedController.openNavItem('invoice?txnId=12');");
}

TEST_F(PageStatusTest, ClientSwitchGoesToThePagesOwnObjectWhenItHasTheFunction) {
    auto container = open();
    auto window = container->webView()->windowScriptObject();
    ASSERT_TRUE(window);
    auto data = web::ScriptObject::make();
    (void)data->setValue("realmId", web::ScriptValue("77"));

    container->switchVOContext(data);  // no embedded controller object yet: skipped
    std::vector<std::string> received;
    auto embedded = pageOf(container)->objectAtKeyPath("zkw.embeddedController");
    container->switchVOContext(data);  // no function: skipped
    embedded->defineFunction("switchVOContext", [&](const std::shared_ptr<web::ScriptObject>&, const web::ScriptArguments& arguments)
                                                    -> web::ScriptResult {
        // Compares object identity, so "data" is recorded when the very object passed in arrives
        // as the single argument, not a copy or a text form of it.
        if (arguments.size() == 1 && arguments[0].isObject() && arguments[0].object() == data) received.push_back("data");
        return web::ScriptValue();
    });
    // Neither null nor an object that is not a script object may reach the page's function,
    // although it is defined by now.
    container->switchVOContext(nullptr);
    container->switchVOContext(std::make_shared<base::Object>());
    EXPECT_TRUE(received.empty());
    container->switchVOContext(data);
    EXPECT_EQ(received, std::vector<std::string>{"data"});
}

}  // namespace
