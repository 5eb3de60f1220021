/*
 * Drives a company controller through its whole life, from sign-in to close, with fakes in place
 * of its collaborators. The fixture installs factories that hand out these fakes and keeps
 * pointers to them, then makes the controller, which builds itself from them. Tests act on it by
 * direct calls, by messages through parentToChild, or by posted notifications. Commands the
 * controller begins come back to it through a starter function. The fakes append to one shared
 * log, so a single comparison checks both what happened and in which order. Much of the state is
 * process-wide, so it is reset before and after a test.
 */
#include "uiNavigation/ZKNCompanyController.h"
#include "zkcloud_mac/support/FakeAuthHandler.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkcloud_mac/support/FakeWindowController.h"
#include "zkw/ZKTContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "net/CookieStorage.h"
#include "net/TrustSettings.h"
#include "net/URL.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Window.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/CloseWindowNavigationCommand.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/QuitApplicationNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "zkcloud_mac/support/FakeSubWindow.h"
#include "uiNavigation/SwitchCompanyNavigationCommand.h"
#include "ui/User.h"
#include "ui/Alert.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "web/PageModel.h"
#include "base/Clock.h"
#include "error_handling/ZKPError.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/WebView.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// One log for every fake, so that orders across them can be read.
std::vector<std::string> gLog;

// A company window: a headless window whose web view loads the routes it is sent from the test service,
// answering the page and dirty checks as a test sets them. Every message and call it gets is logged with
// its name.
class FakeWindow : public zktest::FakeWindowController, public ZKWWebViewControllerInterface {
public:
    FakeWindow(const std::string& name, const TestService* service)
        : FakeWindowController(name, ui::Window::make(name, {0, 0, 800, 600})), service(service) {
        // The base class writes its lines through this pointer, so the lines of several windows
        // and of the other fakes end up in one sequence.
        log = &gLog;
    }
    // The view is a member of this class and does not exist yet while the base constructor runs,
    // so it is handed over afterwards. The window factory in SetUp makes this call before the
    // controller gets the window.
    void start() { FakeWindowController::start(view, true); }

    // Plays the page's part in the message chain. An answer is written into the message that came
    // in, and the same object goes back, so the sender's message changes too. Types without a
    // branch here are logged and returned with the response code they had.
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        (void)FakeWindowController::parentToChild(message);  // logs it
        if (message->msgType() == kIsZKWPageReady) {
            message->setResponseCode(pageReady ? kResponseYES : kResponseNO);
        } else if (message->msgType() == kIsInCompanySetup) {
            message->setResponseCode(inSetup ? kResponseYES : kResponseNO);
        } else if (message->msgType() == kWindowCanClose || message->msgType() == kViewCanClose) {
            // One flag answers both questions, so a test can't make the window clean and its view
            // dirty at once.
            message->setResponseCode(dirty ? kWebViewDirty : kResponseYES);
        } else if (message->msgType() == kNavigationCommand) {
            // The cast gives null for a missing object or one of another type. The next cast then
            // also gives null, and the close branch tests the pointer before using it.
            auto command = std::dynamic_pointer_cast<ZKPNavigationCommand>(message->messageObject());
            if (auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(command)) {
                // A deep link wins over a smart link. With neither, the route is empty and the
                // request goes to "/app/" itself, as in the third case of the window-counting
                // test.
                load(open->zkwDeepLink() ? *open->zkwDeepLink() : open->zkwSmartLink().value_or(""));
            } else if (command && command->commandType() == kNavCommandCloseWindow) {
                // Closing happens while the command is still being delivered, which is why a log
                // shows "w1.msg6" directly before "w1.close".
                close();
            }
        }
        return message;
    }
    // Turns a route into a finished page load. "invoice?txnId=42" is requested as
    // "/app/invoice?txnId=42", so its path is one of those SetUp prepared a reply for.
    void load(const std::string& route) {
        view->loadRequest(net::URLRequest(*net::URL::parse(service->url("/app/" + route))));
        // Waits for the load to end, so a test can read the frame's URL or run page scripts right
        // after the command. ASSERT_TRUE needs a function returning void, and its failure leaves
        // this function but not the test that called it.
        ASSERT_TRUE(zktest::pumpUntil([&] { return !view->isLoading(); }));
    }

    bool isZKWPageReady() const override { return pageReady; }
    void hydrationFailed() override { note("hydrationFailed"); }
    std::shared_ptr<web::WebView> webView() const override { return view; }

    // Not owned. The service belongs to the fixture, which declares it before its list of windows
    // and so destroys it after them.
    const TestService* service;
    std::shared_ptr<web::WebView> view = web::WebView::make();
    // This flag and the two below are read when a message or call arrives, so a test may change
    // them between two messages to the same window.
    bool dirty = false;
    bool pageReady = false;
    bool inSetup = false;
};

// The two answers differ on purpose of comparison: a controller that has read this record reports
// true for one and false for the other, while before the read it reports false.
class FakeEdition : public ZKPEditionRecordInterface {
public:
    bool isBrevonSKU() const override { return true; }
    bool isMarlectSKU() const override { return false; }
};

// A cache that opens without trouble and logs what is asked of it. Tests that don't install it
// leave the shared manager unset, and their logs then hold no "db." lines.
class FakeDB : public ZKPDBManagerInterface {
public:
    std::expected<void, std::shared_ptr<ZKPError>> openOrCreateDB() override {
        gLog.push_back("db.open");
        // An empty std::expected<void, ...> is the success value; FailingDB below returns the
        // other side.
        return {};
    }
    bool deleteDB() override {
        gLog.push_back("db.delete");
        return true;
    }
    std::expected<std::shared_ptr<ZKPEditionRecordInterface>, base::Error> getDetailById(const std::string& id) override {
        gLog.push_back("db.detail " + id);
        // The id is logged but not looked up, so whatever id the controller asks for yields an
        // edition.
        return std::make_shared<FakeEdition>();
    }
    // This name and the next are what a test puts in an updated-entities list to make a reload
    // count as one of the edition or of the company information. A string that differs here would
    // turn those reloads into unrelated ones.
    std::string editionEntityType() const override { return "CompanyEdition"; }
    std::string companyInfoEntityType() const override { return "CompanyInfo"; }
};

class FakeDataManager : public ZKPDataManagerInterface {
public:
    void closeLocalCache() override { gLog.push_back("data.closeLocalCache"); }
};

// A sub-window that logs its closing.
std::shared_ptr<zktest::NiceSubWindow> subWindow(const std::string& name) {
    auto made = std::make_shared<zktest::NiceSubWindow>(name);
    // ON_CALL sets behaviour without expecting a number of calls, so a sub-window that is not
    // closed fails nothing by itself. The name is captured by value because the mock outlives this
    // function's argument.
    ON_CALL(*made, close).WillByDefault([name] { gLog.push_back(name + ".close"); });
    return made;
}

// Fails at opening and inherits the rest, to show that sign-in doesn't depend on the cache.
class FailingDB : public FakeDB {
public:
    std::expected<void, std::shared_ptr<ZKPError>> openOrCreateDB() override {
        return std::unexpected(ZKPError::errorWithCode(3));
    }
};

class FakeCompanion : public StatusItemControllerInterface {
public:
    void didLogOut() override { gLog.push_back("companion.didLogOut"); }
};

// Records the saved-state calls the controller makes.
class TestController : public ZKNCompanyController {
public:
    // Neither override calls the base class, so no window state is really saved or restored. A log
    // line shows when the controller asks for it, not what would be stored.
    void saveWindowStates() override { gLog.push_back("saveWindowStates"); }
    void restoreWindowStatesForContext(const std::shared_ptr<ZKPUserCompanyContext>&) override {
        gLog.push_back("restoreWindowStates");
    }
};

class CompanyControllerTest : public apptest::AppContextTest {
protected:
    // Prepares everything the controller may reach for before making it on the last line. The
    // services table has to be installed by then, because the sign-on manager and the auth handler
    // are created along with the controller.
    void SetUp() override {
        AppContextTest::SetUp();
        // The log is a namespace variable and outlives a test, so lines left by the previous one
        // would break the exact comparisons.
        gLog.clear();
        ui::Application::reset();
        ui::User::shared().reset();
        ZKPRealmManager::cleanup();
        service.install(pages);
        // Adds the test service's CA file for the length of the test; TearDown takes it out again.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.reply("GET", "/app/homepage", TestService::Reply::text(WebPages::page("Home", "home"), 200, "text/html"));
        // The reply above names the model "home", which ties the page to this factory. The factory
        // runs when a page is created, not here, so a test must set homeSetup before it opens the
        // homepage.
        homeModel = web::PageModel::registerNamed("home", [this] {
            auto page = std::make_shared<web::PageModel>();
            // Most tests leave homeSetup empty, and calling an empty std::function would throw.
            if (homeSetup) homeSetup(*page);
            return page;
        });
        // These pages name no registered model, so a test that needs script answers has to use the
        // homepage.
        for (const char* path : {"/app/clients", "/app/invoice", "/app/expenses"}) {
            service.reply("GET", path, TestService::Reply::text(WebPages::page(path, "none"), 200, "text/html"));
        }
        ZKNCompanyControllerServices fakes;
        // The factories capture the fixture itself. That holds because TearDown replaces the table
        // with an empty one while the fixture is still alive.
        fakes.makeSignOnManager = [this] {
            sso = std::make_shared<zktest::NiceSignOnManager>();
            ON_CALL(*sso, login).WillByDefault([this](const std::shared_ptr<ZKPSignOnDelegate>& delegate) {
                gLog.push_back("sso.login");
                // Kept in a weak pointer, so the fixture can check who the delegate is without
                // prolonging the controller's life.
                ssoDelegate = delegate;
                // Marks the sign-in as running. A second login() then finds it and activates the
                // sign-in window instead of starting again.
                sso->signingIn = true;
            });
            ON_CALL(*sso, logout).WillByDefault([] { gLog.push_back("sso.logout"); });
            ON_CALL(*sso, activateLoginWindow).WillByDefault([] { gLog.push_back("sso.activateLoginWindow"); });
            ON_CALL(*sso, refreshRealms).WillByDefault([] { gLog.push_back("sso.refreshRealms"); });
            ON_CALL(*sso, cleanup).WillByDefault([] { gLog.push_back("sso.cleanup"); });
            return sso;
        };
        fakes.makeFavoritesController = [] { return std::make_shared<base::Object>(); };
        fakes.makeAuthHandler = [this](const auto&, bool) { auth = std::make_shared<zktest::NiceAuthHandler>();
            ON_CALL(*auth, signOut).WillByDefault([] { gLog.push_back("auth.signOut"); });
            return auth;
        };
        fakes.makeWindowController = [this] {
            // Names follow creation: the first window is "w1", the next "w2". Closed windows stay
            // in the list during a test, so a name is not given out twice.
            auto window = std::make_shared<testing::NiceMock<FakeWindow>>("w" + std::to_string(windows.size() + 1), &service);
            window->start();
            // The fixture keeps its own reference, so a test can still look at a window after the
            // controller has closed it and dropped it from the registry.
            windows.push_back(window);
            return window;
        };
        fakes.makePopupWindowController = [] { return subWindow("popup"); };
        fakes.makePDFWindowController = [] { return subWindow("pdf"); };
        // Stands in for the manager above the controller and records who reported closing and at
        // what point in the log.
        fakes.companyClosed = [this](const auto& controller) {
            gLog.push_back("manager.companyClosed");
            closedController = controller;
        };
        fakes.quitAction = [] { gLog.push_back("delegate.quit"); };
        // Builds the same address as FakeWindow::load, so a route and the page a window loaded
        // from it can compare equal.
        fakes.linkEquivalentURL = [this](const std::string& route) { return service.url("/app/" + route); };
        ZKNCompanyControllerServices::install(std::move(fakes));
        // The chain's top hands every command to the front company controller, as the manager does.
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) {
            // Logged before delivery, so "begin ..." comes ahead of whatever the command causes.
            // It also tells commands the controller begins itself from those a test sends straight
            // to parentToChild, which leave no such line.
            gLog.push_back("begin " + command->className());
            // The member is still null while the controller is being made and after TearDown
            // resets it; a command begun then is logged and goes no further.
            if (controller) (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, command));
        });
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        // Comes last because construction already uses the services, the starter and the tracker
        // installed above.
        controller = CompanyController::make<TestController>();
    }
    // Undoes SetUp. The starter goes first, so closing windows can't send a command back into a
    // controller that is being taken down. The services table is emptied after the controller is
    // released but before the fixture its factories point to is gone.
    void TearDown() override {
        ZKPNavigationCommand::setStarter({});
        if (controller) controller->closeWindowsExceptFor(nullptr);
        controller.reset();
        // Covers windows the controller has already dropped as well, since this list still holds
        // them.
        for (auto& window : windows) window->view->close();
        windows.clear();
        ZKNCompanyControllerServices::install({});
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        ZKPDBManagerInterface::setShared(nullptr);
        ZKPDataManagerInterface::setShared(nullptr);
        StatusItemControllerInterface::setSharedMenuBarController(nullptr);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        (void)net::CookieStorage::shared().removeAllCookies();
        ui::User::shared().reset();
        ui::Application::reset();
        ZKPRealmManager::cleanup();
        AppContextTest::TearDown();
    }

    // Windows opened on routes, as open commands would.
    std::shared_ptr<FakeWindow> open(const std::string& route) {
        // A new window is asked for explicitly; a command without that flag goes into the front
        // window when there is one.
        auto command = std::make_shared<OpenZKWNavigationCommand>();
        command->setZkwSmartLink(route);
        command->setOpenInNewWindow(true);
        (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, command));
        // The factory appends to the list during the call above, and the fake window loads its
        // page before that call returns. The last entry is therefore the new window, with its page
        // loaded.
        return windows.back();
    }
    // Finds the registry key by comparing pointers. An empty string means the window is not
    // registered.
    std::string keyOf(const std::shared_ptr<FakeWindow>& window) const {
        for (const auto& [key, registered] : controller->zkwWindowControllers()) {
            if (registered == window) return key;
        }
        return {};
    }
    // Speaks for the page: the controller hears a status through the notification center, not
    // through a call. Tests read the log straight after posting, so they count on the notification
    // being delivered before post returns.
    void postStatus(const std::string& message, base::Dictionary properties = {}) {
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification,
                                                       std::make_shared<ZKWWebStatusRequest>(message, properties));
    }

    TestService service;
    WebPages pages;
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    web::PageModel::Registration homeModel;
    std::function<void(web::PageModel&)> homeSetup;
    std::shared_ptr<zktest::NiceSignOnManager> sso;
    std::weak_ptr<ZKPSignOnDelegate> ssoDelegate;
    std::shared_ptr<zktest::NiceAuthHandler> auth;
    std::vector<std::shared_ptr<FakeWindow>> windows;
    std::shared_ptr<ZKNCompanyController> controller;
    std::shared_ptr<ZKNCompanyController> closedController;
};

// Walks through one whole session. The fake sign-on manager only records that it was started, so
// the test itself makes the calls that would follow a finished sign-in.
TEST_F(CompanyControllerTest, SessionFromCreationThroughSignInToItsFirstWindowAndClose) {
    ASSERT_TRUE(sso && controller->zktContext() && auth && controller->favoritesController());
    EXPECT_EQ(sso->userCompanyContext(), controller->userCompanyContext());
    // The same manager must be visible through the app context, and line by line below it must
    // disappear from there again once the company closes.
    EXPECT_EQ(ZKPAppContext::sharedInstance()->signOnManager(), sso);
    EXPECT_TRUE(controller->zkwWindowControllers().empty());

    controller->openCompany();
    controller->openCompany();  // once per controller
    EXPECT_EQ(gLog, std::vector<std::string>{"sso.login"});
    EXPECT_EQ(ssoDelegate.lock(), controller);

    // The sign-on manager finishes: the company is current, the user signed in, the company shown.
    controller->initializeCurrentRealm("9130", "Larkspur Ltd");
    ASSERT_TRUE(controller->userCompanyContext()->currentRealm());
    EXPECT_EQ(controller->userCompanyContext()->currentRealm()->name(), "Larkspur Ltd");
    // The fake's login set this flag, so the test ends the sign-in by hand before reporting
    // success.
    sso->signingIn = false;
    controller->loginSuccessful();
    EXPECT_TRUE(controller->isLoggedIn());
    controller->showCompany();

    ASSERT_EQ(windows.size(), 1u);
    auto first = windows[0];
    EXPECT_EQ(controller->frontZKWWindowController(), first);
    EXPECT_EQ(first->companyController(), controller);
    EXPECT_EQ(ZKNCompanyController::companyControllerForView(*first->view), controller);
    // Checked with ASSERT because the next line dereferences it.
    ASSERT_TRUE(first->view->mainFrameURL());
    EXPECT_EQ(first->view->mainFrameURL()->path(), "/app/homepage");
    EXPECT_EQ(service.lastRequest("/app/homepage").has_value(), true);

    // A second showCompany brings the window forward and opens nothing.
    controller->showCompany();
    EXPECT_EQ(windows.size(), 1u);

    controller->closeCompany();
    EXPECT_TRUE(first->closed);
    EXPECT_TRUE(controller->zkwWindowControllers().empty());
    // The controller and the app context both let go of the manager. The fixture's own pointer
    // doesn't matter to these checks, since they ask the two owners.
    EXPECT_FALSE(controller->signOnManager());
    EXPECT_FALSE(controller->zkwAuthHandler());
    EXPECT_FALSE(ZKPAppContext::sharedInstance()->signOnManager());
    EXPECT_EQ(closedController, controller);
    // Two openCompany calls leave one "sso.login", and the second showCompany leaves no line at
    // all. At the end the window closes before the sign-on manager is cleaned up, and the manager
    // above hears of it last, when nothing is left to release.
    EXPECT_EQ(gLog, (std::vector<std::string>{"sso.login", "restoreWindowStates", "begin OpenZKWWindowNavigationCommand",
                                              "w1.msg6", "w1.close", "sso.cleanup", "manager.companyClosed"}));
}

// The result tells whether the user is signed in already, not whether a sign-in was started. Three
// calls leave two log lines: the first starts it, the second brings it forward, the third returns
// true and touches nothing.
TEST_F(CompanyControllerTest, LoginAnswersAndBringsARunningSignInForward) {
    EXPECT_FALSE(controller->login());
    EXPECT_FALSE(controller->login());
    controller->setLoggedIn(true);
    EXPECT_TRUE(controller->login());
    EXPECT_EQ(gLog, (std::vector<std::string>{"sso.login", "sso.activateLoginWindow"}));
}

TEST_F(CompanyControllerTest, AnAccountantWithoutAWindowGetsTheClientsRoute) {
    // Without this, showCompany would turn to signing in instead of opening a window.
    controller->setLoggedIn(true);
    // Status 1 changes two things at once: the start route becomes the clients page instead of the
    // homepage, and the new window is told to hide its switch.
    controller->zktContext()->setAccountantStatus(1);
    controller->showCompany();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->view->mainFrameURL()->path(), "/app/clients");
    EXPECT_TRUE(windows[0]->hidesSwitch);
}

TEST_F(CompanyControllerTest, ShowCompanyDuringAnUpdateOrAHydrationErrorDoesLittle) {
    ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& services) {
        services.isUpdateInProgress = [] { return true; };
    });
    controller->showCompany();
    // The user is not signed in, so without the update check there would be an "sso.login" line
    // here. The empty log shows the call ended before that.
    EXPECT_TRUE(gLog.empty());
    // The update is lifted first, so that the second half tests the hydration error alone.
    ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& services) { services.isUpdateInProgress = {}; });
    controller->setPresentingHydrationError(true);
    controller->showCompany();  // not logged in, but no sign-in is started
    EXPECT_TRUE(gLog.empty());
}

TEST_F(CompanyControllerTest, RoutesFindTheWindowAlreadyShowingThem) {
    // The three windows are w1, w2 and w3 in this order; the log check at the end relies on the
    // invoice being w2.
    auto home = open("homepage");
    auto invoice = open("invoice?txnId=42&mode=edit");
    auto expenses = open("expenses?txnId=7");
    struct Case {
        std::optional<std::string> route;
        std::shared_ptr<FakeWindow> found;
    } cases[] = {
        {"homepage", home},
        {"HomePage", home},
        {"invoice?TXNID=42", invoice},       // the id and the last path component, whatever else
        {"sales/invoice?txnid=42&x=1", invoice},
        {"invoice?txnId=4", nullptr},         // the whole value: not the window of 42
        {"invoice?txnId=7", nullptr},          // the id of another type
        {"expenses?txnId=7", expenses},
        {"homepage?tab=1", nullptr},         // without txnid the whole URL must match
        {"", nullptr},
        {std::nullopt, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.route.value_or("(none)"));
        // "HomePage" finds "homepage", so case is ignored. With an id, the rest of the query is
        // left out of account: w2 was opened with "mode=edit", yet a route without it still finds
        // w2.
        EXPECT_EQ(controller->zkwWindowControllerForRoute(k.route), k.found);
    }

    // An open command that may reuse a window does so and opens nothing.
    auto reuse = std::make_shared<OpenZKWNavigationCommand>();
    reuse->setZkwSmartLink("invoice?txnId=42");
    reuse->setOkToOpenExisting(true);
    // Both flags are set, and reuse wins because a window with id 42 exists. The window still
    // receives the command, so the link is loaded into it again.
    reuse->setOpenInNewWindow(true);
    gLog.clear();
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, reuse));
    EXPECT_EQ(windows.size(), 3u);
    EXPECT_EQ(gLog, std::vector<std::string>{"w2.msg6"});
}

TEST_F(CompanyControllerTest, FrontWindowIsTheFrontmostRegisteredOne) {
    EXPECT_FALSE(controller->frontZKWWindowController());
    auto a = open("homepage");
    // Takes the window off the screen but leaves it registered.
    a->window()->orderOut();
    EXPECT_EQ(controller->frontZKWWindowController(), a);  // the only one, even hidden
    auto b = open("clients");
    auto unrelated = ui::Window::make("Other", {0, 0, 100, 100});
    unrelated->makeKeyAndOrderFront();
    // The other window is in front on screen but not in the registry, so it is passed over and the
    // next registered one is taken.
    EXPECT_EQ(controller->frontZKWWindowController(), b);
    a->window()->makeKeyAndOrderFront();
    unrelated->makeKeyAndOrderFront();
    // The registry has not changed since the answer was b. Only the screen order has, so neither
    // the order of opening nor the key decides.
    EXPECT_EQ(controller->frontZKWWindowController(), a);
}

TEST_F(CompanyControllerTest, CloseKeepsTheExceptedWindowUnderItsKey) {
    auto a = open("homepage");
    auto b = open("clients");
    auto c = open("invoice");
    // Read before the closing, so the check below can tell an entry that stayed in place from one
    // that was removed and stored again under a new key.
    const std::string key = keyOf(b);
    ASSERT_FALSE(key.empty());

    controller->closeWindowsExceptFor(b);
    EXPECT_TRUE(a->closed);
    EXPECT_FALSE(b->closed);
    EXPECT_TRUE(c->closed);
    ASSERT_EQ(controller->zkwWindowControllers().size(), 1u);
    EXPECT_EQ(controller->zkwWindowControllers().begin()->first, key);
    EXPECT_EQ(controller->exceptedWindowController(), b);

    // Hydration: the kept window is told only when its page is not ready; the exception then ends.
    b->pageReady = true;
    gLog.clear();
    controller->notifyWindowsHydrationSuccessful();
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(controller->exceptedWindowController());
    // The same window with the same ready page is told this time, because the first call ended the
    // exception and an ordinary window is told whether its page is ready or not.
    controller->notifyWindowsHydrationSuccessful();
    EXPECT_EQ(gLog, std::vector<std::string>{"w2.hydrated"});

    controller->closeWindowsExceptFor(nullptr);
    EXPECT_TRUE(controller->zkwWindowControllers().empty());
    EXPECT_TRUE(b->closed);
}

// Separates three kinds of message: those sent to all windows, those meant for one target, and
// those the controller returns untouched.
TEST_F(CompanyControllerTest, ChainMessagesReachEveryWindowInRegistryOrder) {
    // Dirty checks with no window answer YES at once.
    for (std::int64_t type : {kWindowCanClose, kViewCanClose}) {
        auto reply = controller->parentToChild(ZKNMessage::make(type));
        EXPECT_EQ(reply->responseCode(), kResponseYES);
    }
    open("homepage");
    open("clients");
    open("invoice");
    // The order is read from the registry instead of assumed, since the keys decide it and not the
    // order in which the windows were opened.
    std::vector<std::string> order;
    for (const auto& [key, window] : controller->zkwWindowControllers()) {
        order.push_back(std::static_pointer_cast<FakeWindow>(window)->name);
    }

    // Builds the expected log for one message type. With order {"w1", "w2", "w3"} and type 3 it
    // gives "w1.msg3", "w2.msg3", "w3.msg3".
    const auto asked = [&](std::int64_t type) {
        std::vector<std::string> lines;
        for (const auto& name : order) lines.push_back(name + ".msg" + std::to_string(type));
        return lines;
    };
    for (std::int64_t type : {kViewCanClose, kDiscardAllEditing, kZKWVersionDidChange}) {
        SCOPED_TRACE(type);
        gLog.clear();
        auto reply = controller->parentToChild(ZKNMessage::make(type));
        EXPECT_EQ(gLog, asked(type));
        EXPECT_EQ(reply->responseCode(), kResponseYES);
    }

    // The second window is dirty: the check stops there; during a relogin the reply says so.
    for (const auto& [key, window] : controller->zkwWindowControllers()) {
        // Picks the second window in registry order, which need not be w2. One window is asked
        // before it and one would follow, so the log can show where the check stops.
        if (std::static_pointer_cast<FakeWindow>(window)->name == order[1]) {
            std::static_pointer_cast<FakeWindow>(window)->dirty = true;
        }
    }
    gLog.clear();
    EXPECT_EQ(controller->parentToChild(ZKNMessage::make(kViewCanClose))->responseCode(), kWebViewDirty);
    EXPECT_EQ(gLog, (std::vector<std::string>{asked(kViewCanClose)[0], asked(kViewCanClose)[1]}));
    // Nothing else changes: the same window is still dirty, and the running relogin alone turns
    // the reply into another code.
    sso->relogging = true;
    EXPECT_EQ(controller->parentToChild(ZKNMessage::make(kViewCanClose))->responseCode(), kInRelogin);

    // Targeted types go to the target alone, or answer YES without one; unhandled ones come back as sent.
    gLog.clear();
    auto targeted = ZKNMessage::make(kSaveEditing);
    // The third window opened, wherever it stands in the registry, so a message sent in registry
    // order would show up as extra lines.
    targeted->setTargetController(std::static_pointer_cast<ZKWWindowControllerInterface>(windows[2]));
    (void)controller->parentToChild(targeted);
    EXPECT_EQ(gLog, std::vector<std::string>{"w3.msg3"});
    for (std::int64_t type : {kSaveEditing, kDiscardEditing, kShowDirtyDialog, kCanGoForward}) {
        EXPECT_EQ(controller->parentToChild(ZKNMessage::make(type))->responseCode(), kResponseYES);
    }
    // Asking to go back without a target gives no message at all, unlike the four types above, so
    // a caller must test for null before reading the response code.
    EXPECT_EQ(controller->parentToChild(ZKNMessage::make(kCanGoBack)), nullptr);
    for (std::int64_t type : std::vector<std::int64_t>{kNullMessage, kPresentError, kIsZKWPageReady, kZKWPageURLChanged, 99}) {
        auto message = ZKNMessage::make(type);
        // A code set beforehand works as a marker: had the controller answered one of these types,
        // it would have been overwritten. The type 99 shows that an unlisted number is treated the
        // same way.
        message->setResponseCode(kZKWVersionUpdate);
        auto reply = controller->parentToChild(message);
        EXPECT_EQ(reply, message);
        EXPECT_EQ(reply->responseCode(), kZKWVersionUpdate);
    }
    EXPECT_EQ(controller->parentToChild(nullptr), nullptr);
}

TEST_F(CompanyControllerTest, CommandsAreCarriedOutByType) {
    auto a = open("homepage");
    auto b = open("clients");

    // Close: the window closes itself and leaves the registry; an unregistered one does nothing.
    auto close = std::make_shared<CloseWindowNavigationCommand>();
    // The window to close is named by the command, not by the message's target.
    close->setZkwWindowController(a);
    gLog.clear();
    auto reply = controller->parentToChild(ZKNMessage::make(kNavigationCommand, close));
    EXPECT_EQ(reply->responseCode(), kResponseYES);
    // The controller passes the command on and the window closes itself; afterwards just w2 is
    // left in the registry.
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.msg6", "w1.close"}));
    EXPECT_EQ(controller->zkwWindowControllers().size(), 1u);
    gLog.clear();
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, close));
    EXPECT_TRUE(gLog.empty());

    // Back with an unregistered window: nothing.
    auto back = std::make_shared<BackForwardNavigationCommand>();
    // Uses the window closed above, which the test can still reach but the controller no longer
    // knows.
    back->setNavWindowController(a);
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, back));
    EXPECT_TRUE(gLog.empty());

    // No command: NO.
    EXPECT_EQ(controller->parentToChild(ZKNMessage::make(kNavigationCommand))->responseCode(), kResponseNO);

    // A quit that skips saving still tells every window and quits.
    auto quit = std::make_shared<QuitApplicationNavigationCommand>();
    quit->setSkipSaveWindowStates(true);
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, quit));
    // No "saveWindowStates" line, because of the flag. The sign-out below has no such flag and
    // logs the save first.
    EXPECT_EQ(gLog, (std::vector<std::string>{"w2.msg6", "delegate.quit"}));

    // A sign-out saves, signs every window out, then the user.
    gLog.clear();
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, std::make_shared<SignOutNavigationCommand>()));
    // Saving comes first, while the windows are still there to be saved, and the user's own
    // sign-out comes last. The command was sent directly, so there is no "begin" line.
    EXPECT_EQ(gLog, (std::vector<std::string>{"saveWindowStates", "w2.msg6", "w2.doSignOut", "sso.logout"}));
    EXPECT_EQ(controller->pendingNav(), kNavCommandSignOut);

    // Only quit and sign-out reach the wrap-up.
    try {
        controller->navigateAfterWrapUp(std::make_shared<CloseWindowNavigationCommand>());
        // EXPECT_THROW would check the type alone; this form also compares the text. FAIL is
        // reached when the call returns without throwing.
        FAIL() << "no exception";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "Unexpected value 1 for self.pendingNav");
    }
}

TEST_F(CompanyControllerTest, PageStatusSavesStatesAndTheFirstInitializationLoadsTheCompany) {
    auto window = open("homepage");
    gLog.clear();
    // A ready page is no reason to save, however the status is spelled. The expired session below
    // is one.
    for (const char* message : {"page-ready", "PAGE-READY", "Page-Ready"}) postStatus(message);
    EXPECT_TRUE(gLog.empty());
    postStatus("session_expired");
    EXPECT_EQ(gLog, std::vector<std::string>{"saveWindowStates"});

    // The first initialization: no "isVO" means accountant status 0; nothing saved.
    gLog.clear();
    postStatus("embedded-controller-did-initialize");
    EXPECT_TRUE(gLog.empty());
    // Status 0 is a result here, taken from a page that says nothing about "isVO".
    EXPECT_EQ(controller->zktContext()->accountantStatus(), 0);
    EXPECT_TRUE(controller->isCompanyLoaded());
    EXPECT_FALSE(window->hidesSwitch);
    // A repeated one saves.
    postStatus("Embedded-Controller-Did-Initialize", base::Dictionary{{"isVO", base::Value(true)}});
    EXPECT_EQ(gLog, std::vector<std::string>{"saveWindowStates"});
    // This message says "isVO" is true, yet the status stays 0: once the company counts as loaded,
    // a further initialization saves the states and its properties are not applied.
    EXPECT_EQ(controller->zktContext()->accountantStatus(), 0);

    // Makes the next initialization count as the first again, so now "isVO" is applied and the
    // open window hides its switch.
    controller->resetCompanyLoadedState();
    postStatus("embedded-controller-did-initialize", base::Dictionary{{"isVO", base::Value(true)}});
    EXPECT_EQ(controller->zktContext()->accountantStatus(), 1);
    EXPECT_TRUE(window->hidesSwitch);
}

TEST_F(CompanyControllerTest, HydrationResultsForAnotherCompanyAreNotHeard) {
    auto window = open("homepage");
    // A failed hydration ends the signed-in state when it is heard, so starting signed in makes a
    // wrongly accepted notice visible.
    controller->setLoggedIn(true);
    // The object posted with the notice says whose result it is. This context is not the
    // controller's, so both notices below must be ignored.
    auto other = std::make_shared<ZKPUserCompanyContext>();
    gLog.clear();
    base::NotificationCenter::defaultCenter().post(kZKW_HYDRATION_SUCCESSFUL, other);
    base::NotificationCenter::defaultCenter().post(kZKW_HYDRATION_FAILED, other);
    EXPECT_TRUE(gLog.empty());
    EXPECT_TRUE(controller->isLoggedIn());
}

TEST_F(CompanyControllerTest, RefusedRehydrationSignsOut) {
    // Makes the auth handler refuse. The controller then signs out through the command chain, so
    // the log starts with "begin"; no window is open, so no window line follows.
    auth->rehydrateAnswer = false;
    controller->rehydrate();
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin SignOutNavigationCommand", "saveWindowStates", "sso.logout"}));
}

TEST_F(CompanyControllerTest, LocaleSetsOrClearsTheCountry) {
    ZKPAppConfig::sharedInstance()->setConfigurationWithPath(ZKPPlatformConfigurationPath::pathWithDatasource("zkw"));
    struct Case {
        std::optional<std::string> locale;
        std::optional<std::string> country;
    } cases[] = {{"en-gb", "GB"}, {"en", std::nullopt}, {"fr-CA", "CA"}, {"zh-Hant-TW", std::nullopt}, {std::nullopt, std::nullopt}};
    // All cases work on one configuration path, one after the other. "en" runs after "en-gb" has
    // set "GB", so it shows that the country is removed and not just left unset.
    for (const auto& k : cases) {
        controller->setupPlatformConfigurationPathWithLocale(k.locale);
        // Only a locale of exactly two parts gives a country, in capitals: "en-gb" gives "GB",
        // while "zh-Hant-TW" has three parts and gives none.
        EXPECT_EQ(ZKPAppConfig::sharedInstance()->configurationPath()->country(), k.country) << k.locale.value_or("-");
    }
}

// The path the open makes reads the shipped files: the US one for a company in the United States, the
// global one for any other country the web application reports.
TEST_F(CompanyControllerTest, TheOpenCompanysPathReadsTheShippedUSOrGlobalConfiguration) {
    ZKPDBManagerInterface::setShared(std::make_shared<FakeDB>());
    controller->loginSuccessful();
    const struct {
        const char* locale;
        const char* file;
        const char* scheme;
    } cases[] = {{"en-US", "us.PlatformConfiguration.plist", "ZKWSalesTaxScheme"},
                 {"en-GB", "gb.global.PlatformConfiguration.plist", "ZKWUTMScheme"},
                 {"fr-CA", "ca.global.PlatformConfiguration.plist", "ZKWUTMScheme"}};
    for (const auto& c : cases) {
        controller->setupPlatformConfigurationPathWithLocale(std::string(c.locale));
        // The country goes into the name in small letters: "en-GB" leads to "gb.global...", while
        // "en-US" leads to "us." without the global part.
        EXPECT_EQ(ZKPAppConfig::sharedInstance()->configurationPath()->filename(), c.file) << c.locale;
        // The name alone would not show that a file was found and read, so a value from it is
        // compared too. The US file and the global one differ in this key.
        EXPECT_EQ(ZKPAppConfig::configuration()->objectForKey("salesTaxScheme").stringValue(), c.scheme) << c.locale;
    }
}

TEST_F(CompanyControllerTest, SwitchCompanyMenuListsMoreThanOneCompanySortedByName) {
    auto mainMenu = ui::Menu::make();
    auto companyMenu = ui::Menu::make("Company");
    auto switchItem = ui::MenuItem::make("Switch Company");
    // The controller finds its place in the menu bar by tags, here and on the top item below, so
    // titles alone would not be enough.
    switchItem->setTag(kSwitchCompanyMenuItemTag);
    // Starts enabled, so that the check after the set-up can see the change.
    switchItem->setEnabled(true);
    companyMenu->addItem(switchItem);
    auto top = ui::MenuItem::make("Company");
    top->setTag(kCompanyMenuTag);
    top->setSubmenu(companyMenu);
    mainMenu->addItem(top);
    ui::Application::shared().setMainMenu(mainMenu);

    auto user = std::make_shared<OAuthZKWUser>();
    user->setRealms(OAuthZKWUser::Realms{apptest::makeRealm("1", "zephyr Co"), apptest::makeRealm("2", "Acme")});
    // The menu is filled from the realm manager's list, not from the controller's context; the
    // context only decides which entry gets the check mark.
    ZKPRealmManager::sharedInstance()->realmsListFetched(user);
    controller->userCompanyContext()->setCurrentRealm(apptest::makeRealm("1", "zephyr Co"));

    controller->setUpAppSwitchCompanyMenu();
    ASSERT_TRUE(switchItem->submenu());
    EXPECT_FALSE(switchItem->isEnabled());
    const auto& items = switchItem->submenu()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->title(), "Acme");
    EXPECT_EQ(items[0]->state(), ui::ControlState::Off);
    EXPECT_EQ(items[1]->title(), "zephyr Co");
    EXPECT_EQ(items[1]->state(), ui::ControlState::On);
    EXPECT_EQ(items[1]->action(), "prepareForSwitchCompany:");

    // Choosing the current company does nothing; another begins a switch, performed by the controller.
    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    controller->prepareForSwitchCompany(items[1]);
    EXPECT_TRUE(gLog.empty());
    controller->prepareForSwitchCompany(items[0]);
    // The item's choice only begins a command. It comes back through the starter, and the
    // controller then saves the states and has the auth handler sign out.
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin SwitchCompanyNavigationCommand", "saveWindowStates", "auth.signOut"}));
    EXPECT_TRUE(controller->isUiLocked());

    controller->clearAppSwitchCompanyMenu();
    EXPECT_FALSE(switchItem->submenu());

    // With one company the item stays without a submenu.
    auto single = std::make_shared<OAuthZKWUser>();
    single->setRealms(OAuthZKWUser::Realms{apptest::makeRealm("3", "Solo")});
    // Drops the earlier list of two companies, so the set-up sees one company and nothing else.
    ZKPRealmManager::cleanup();
    ZKPRealmManager::sharedInstance()->realmsListFetched(single);
    controller->setUpAppSwitchCompanyMenu();
    EXPECT_FALSE(switchItem->submenu());
}

TEST_F(CompanyControllerTest, NewWindowsAreCountedWithTheirInitiatorAndFeature) {
    struct Case {
        std::optional<std::string> smart;
        std::optional<std::string> deep;
        std::optional<std::string> initiator;
        std::optional<std::string> feature;
    } cases[] = {
        {"invoice?txnId=1", std::nullopt, "Menu", "invoice"},
        {std::nullopt, "expenses?x=1", std::nullopt, "expenses"},
        {std::nullopt, std::nullopt, "Toolbar", std::nullopt},  // no link: no feature
    };
    // The feature is the link up to its question mark, from whichever link is present:
    // "invoice?txnId=1" is counted as "invoice".
    for (const auto& k : cases) {
        auto command = std::make_shared<OpenZKWNavigationCommand>();
        command->setZkwSmartLink(k.smart);
        command->setZkwDeepLink(k.deep);
        command->setWindowInitiator(k.initiator);
        command->setOpenInNewWindow(true);
        (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, command));
        ASSERT_FALSE(tracker->events.empty());
        const auto event = tracker->events.back();
        const auto segments = tracker->segments().back();
        EXPECT_EQ(event.category, "NewWindow");
        EXPECT_EQ(event.action, "LoadPage");
        const base::Value* feature = segments.find("feature");
        // Keeps a missing segment apart from an empty text, so the case without a link proves that
        // the segment is left out.
        EXPECT_EQ(feature ? std::optional<std::string>(feature->stringValue()) : std::nullopt, k.feature);
        EXPECT_EQ(segments.contains("initiator"), k.initiator.has_value());
    }
    // Into the front window: no new window, no event.
    tracker->events.clear();
    auto same = std::make_shared<OpenZKWNavigationCommand>();
    same->setZkwSmartLink("homepage");
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, same));
    EXPECT_EQ(windows.size(), 3u);
    EXPECT_TRUE(tracker->events.empty());

    controller->dataTransferFailed(base::Error("d", 42), false);
    controller->dataTransferFailed(std::nullopt, true);
    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->events[0].action, "DataTransferError");
    // The error's code is sent as text, "42". Without an error the event is still counted, with no
    // segments.
    EXPECT_EQ(tracker->segments()[0].find("DataTransferError")->stringValue(), "42");
    EXPECT_TRUE(tracker->segments()[1].empty());
}

TEST_F(CompanyControllerTest, OnlyTheLastGoOnlineTimerIsKeptAndSignOutStopsIt) {
    // Time moves only when the test advances it, so the timers below need no real waiting and
    // can't fire early.
    base::Clock::VirtualScope clock;
    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    std::vector<std::string> online;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_APP_IS_ONLINE, nullptr, [&](const base::Notification&) { online.push_back("online"); });
    controller->goOnline();
    auto first = controller->goOnlineTimer();
    controller->goOnline();
    EXPECT_NE(controller->goOnlineTimer(), first);
    base::Clock::advance(1.0);
    // Two calls lead to two notices, although the controller holds just the second timer by then:
    // replacing the stored timer doesn't keep the first from firing.
    ASSERT_TRUE(zktest::pumpUntil([&] { return online.size() == 2; }));
    EXPECT_TRUE(controller->isOnline());

    controller->goOnline();
    controller->signOut();
    EXPECT_FALSE(controller->goOnlineTimer());
    base::Clock::advance(2.0);
    // Runs whatever is already waiting, so that a notice from the stopped timer would have been
    // counted before the check.
    zktest::pumpPending();
    EXPECT_EQ(online.size(), 2u);
}

TEST_F(CompanyControllerTest, CompanyOpenedIsPostedOncePerLoad) {
    auto realm = apptest::makeRealm("77", "Harbour");
    // A current realm and a login status are set in advance, so the one thing still lacking in the
    // first check is a loaded company.
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
    ZKPAppContext::sharedInstance()->setLoginStatus(1);
    int posted = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kCompanyOpenedNotification, nullptr, [&](const base::Notification&) { ++posted; });
    open("homepage");
    controller->postCompanyOpenedIfReady();
    EXPECT_EQ(posted, 0);  // not loaded yet
    postStatus("embedded-controller-did-initialize");
    EXPECT_EQ(posted, 1);
    controller->postCompanyOpenedIfReady();
    // A data reload is another moment at which the notice could go out. The count stays at 1
    // because this load has already been announced.
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_RELOAD_REQUIRED, std::make_shared<ZKPUpdatedEntitiesList>());
    EXPECT_EQ(posted, 1);
    // Starts a new load as far as the controller knows, so the next initialization may announce
    // the company once more.
    controller->resetCompanyLoadedState();
    postStatus("embedded-controller-did-initialize");
    EXPECT_EQ(posted, 2);
}

TEST_F(CompanyControllerTest, CacheOpenedAtSignInReadAfterAReloadAndClosedWithTheCompany) {
    ZKPDBManagerInterface::setShared(std::make_shared<FakeDB>());
    ZKPDataManagerInterface::setShared(std::make_shared<FakeDataManager>());
    StatusItemControllerInterface::setSharedMenuBarController(std::make_shared<FakeCompanion>());
    controller->loginSuccessful();
    // The cache is opened before the windows are restored.
    EXPECT_EQ(gLog, (std::vector<std::string>{"db.open", "restoreWindowStates"}));

    EXPECT_FALSE(controller->isBrevonCompany());
    auto other = std::make_shared<ZKPUpdatedEntitiesList>();
    // A reload without the edition type must not make the controller read the edition; the answer
    // stays false until the list names "CompanyEdition".
    other->addEntityType("Customer");
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_RELOAD_REQUIRED, other);
    EXPECT_FALSE(controller->isBrevonCompany());
    auto edition = std::make_shared<ZKPUpdatedEntitiesList>();
    edition->addEntityType("CompanyEdition");
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_RELOAD_REQUIRED, edition);
    EXPECT_TRUE(controller->isBrevonCompany());
    EXPECT_FALSE(controller->isMarlectCompany());

    // Signing out of the demo deletes its cache and tells the companion.
    gLog.clear();
    // The demo flag is what brings in the deletion of the cache during the sign-out.
    controller->userCompanyContext()->setIsRunningDemo(true);
    controller->loggedOut();
    EXPECT_FALSE(controller->isLoggedIn());
    EXPECT_EQ(gLog, (std::vector<std::string>{"db.delete", "companion.didLogOut"}));

    gLog.clear();
    controller->closeCompany();
    // The local cache closes first and the manager is told last. No windows were opened, so no
    // window lines appear.
    EXPECT_EQ(gLog, (std::vector<std::string>{"data.closeLocalCache", "sso.cleanup", "manager.companyClosed"}));
}

TEST_F(CompanyControllerTest, HydrationSuccessTellsTheWindowsAndFailureEachWebView) {
    ZKPAppContext::sharedInstance();
    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    // The notification is empty, so the controller has to take the connection state from the flags
    // set above and not from what it is passed.
    controller->reachabilityChanged(base::Notification{});
    ASSERT_TRUE(controller->isOnline());
    auto a = open("homepage");
    auto b = open("clients");
    controller->setLoggedIn(true);
    gLog.clear();
    base::NotificationCenter::defaultCenter().post(kZKW_HYDRATION_SUCCESSFUL, controller->userCompanyContext());
    // The windows are told first, the later one before the earlier, and the list of companies is
    // refreshed after both.
    EXPECT_EQ(gLog, (std::vector<std::string>{"w2.hydrated", "w1.hydrated", "sso.refreshRealms"}));
    gLog.clear();
    base::NotificationCenter::defaultCenter().post(kZKW_HYDRATION_FAILED, controller->userCompanyContext());
    // A failure goes to the web view controllers by a direct call, which is why there are no "msg"
    // lines. The signed-in state ends without a sign-out command being begun.
    EXPECT_EQ(gLog, (std::vector<std::string>{"w2.hydrationFailed", "w1.hydrationFailed"}));
    EXPECT_FALSE(controller->isLoggedIn());
}

TEST_F(CompanyControllerTest, FirstInitializationTakesTheLocaleAndTheMenuTitlesFromThePage) {
    homeSetup = [](web::PageModel& page) {
        // The typeof answers let the controller find out that an object or function exists before
        // it reads or calls it.
        page.answer("typeof zkw.companyL10nAttribs", web::ScriptValue("object"));
        page.answer("zkw.companyL10nAttribs.locale", web::ScriptValue("en-au"));
        page.answer("typeof zkw.embeddedController.getZkwGlobalToken", web::ScriptValue("function"));
        page.answer("zkw.embeddedController.getZkwGlobalToken();",
                    web::ScriptValue(R"({"companyToken":"Larkspur Books","other":"x"})"));
    };
    ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& services) {
        // Joins menu tags to token names. Tag 501 leads to "companyToken", which the page
        // supplies; 502 leads to a token the page lacks; 503 is left out altogether.
        services.getZKWTokenLookupDictionary = [] {
            return base::Dictionary{{"501", base::Value("companyToken")}, {"502", base::Value("missingToken")}};
        };
    });
    auto mainMenu = ui::Menu::make();
    auto sub = ui::Menu::make("File");
    for (auto [tag, title] : {std::pair{501, "Company"}, {502, "Keeps Its Title"}, {503, "No Key"}}) {
        sub->addItem(title, "noop:")->setTag(tag);
    }
    mainMenu->addItem("File", "")->setSubmenu(sub);
    ui::Application::shared().setMainMenu(mainMenu);
    ZKPAppConfig::sharedInstance()->setConfigurationWithPath(ZKPPlatformConfigurationPath::pathWithDatasource("zkw"));
    std::shared_ptr<void> tokens;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kZKW_TOKEN_DATA_DID_UPDATE, nullptr, [&](const base::Notification& n) { tokens = n.object; });

    // The window must be open before the status is posted, because the locale and the tokens are
    // read from its page.
    open("homepage");
    postStatus("embedded-controller-did-initialize");
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->configurationPath()->country(), "AU");
    EXPECT_EQ(sub->itemWithTag(501)->title(), "Larkspur Books");
    // A tag whose token is missing keeps its old title instead of becoming blank.
    EXPECT_EQ(sub->itemWithTag(502)->title(), "Keeps Its Title");
    EXPECT_EQ(sub->itemWithTag(503)->title(), "No Key");
    ASSERT_TRUE(tokens);
    // The notice carries the whole parsed object, including "other", which no menu item uses. The
    // pointer has no type of its own, so the cast depends on a base::Value having been posted.
    EXPECT_EQ(std::static_pointer_cast<base::Value>(tokens)->asDictionary()->find("other")->stringValue(), "x");
}

TEST_F(CompanyControllerTest, PageScriptsThatAreMissingOrNotJSONGiveNothing) {
    struct Case {
        const char* typeOfToken;
        const char* token;
    } cases[] = {{"undefined", "{}"}, {"function", ""}, {"function", "not json"}};
    // The first case offers valid JSON behind an undefined function, so the typeof check alone
    // must stop it. The other two pass that check and fail when the text is parsed.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.token);
        homeSetup = [k](web::PageModel& page) {
            page.answer("typeof zkw.embeddedController.getZkwGlobalToken", web::ScriptValue(k.typeOfToken));
            page.answer("zkw.embeddedController.getZkwGlobalToken();", web::ScriptValue(k.token));
        };
        auto window = open("homepage");
        EXPECT_FALSE(controller->getZKWGlobalTokenData());
        EXPECT_FALSE(controller->getZKWCompanyLocale());
        // Closes the window so that the next round opens a fresh page, which picks up the new
        // answers.
        controller->closeWindowsExceptFor(nullptr);
    }
}

TEST_F(CompanyControllerTest, QuestionsAboutThePageGoToTheFrontWindowsContainer) {
    EXPECT_FALSE(controller->mainIsZKWPageReady());  // no window
    EXPECT_FALSE(controller->isInCompanySetup());
    auto window = open("homepage");
    EXPECT_FALSE(controller->mainIsZKWPageReady());
    window->pageReady = true;
    window->inSetup = true;
    EXPECT_TRUE(controller->mainIsZKWPageReady());
    EXPECT_TRUE(controller->isInCompanySetup());
    // Going back is refused while the company is set up, whatever the target says.
    auto back = ZKNMessage::make(kCanGoBack);
    back->setTargetController(std::static_pointer_cast<ZKWWindowControllerInterface>(window));
    // Set to YES in advance, so the NO below has to come from the company's set-up state
    // overriding it.
    back->setResponseCode(kResponseYES);
    EXPECT_EQ(controller->parentToChild(back)->responseCode(), kResponseNO);

    gLog.clear();
    controller->presentRehydrationError(base::Error("Hydration", 56));
    EXPECT_TRUE(controller->presentingHydrationError());
    // The error is handed to the front window as a message; the controller itself only remembers
    // that one is being shown.
    EXPECT_EQ(gLog, std::vector<std::string>{"w1.msg11"});

    // The click is arranged before the alert appears, since the alert is answered during the call.
    ui::User::shared().willClick("OK");
    controller->presentInfoAlert("Saved", "Your work was saved.");
    ASSERT_FALSE(ui::User::shared().records().empty());
    const auto& shown = ui::User::shared().records().back();
    EXPECT_EQ(shown.kind, "sheet");
    EXPECT_EQ(shown.messageText, "Saved");
    EXPECT_EQ(shown.informativeText, "Your work was saved.");
    EXPECT_EQ(shown.buttons, std::vector<std::string>{"OK"});
    // The alert hangs on the front window as a sheet, so it carries that window's name.
    EXPECT_EQ(shown.windowTitle, "w1");
}

TEST_F(CompanyControllerTest, ClientSwitchKeepsOnlyTheFrontWindowAndItsEndUnlocks) {
    auto a = open("homepage");
    auto b = open("clients");
    b->window()->makeKeyAndOrderFront();
    std::vector<std::string> switches;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_COMPANY_WILL_SWITCH, nullptr, [&](const base::Notification&) { switches.push_back("switch"); });
    // A command that has nothing but its type, which shows that the controller picks this action
    // by commandType() and not by class.
    struct SwitchVO : ZKPNavigationCommand {
        std::int64_t commandType() const override { return kNavCommandSwitchVOContext; }
    };
    gLog.clear();
    (void)controller->parentToChild(ZKNMessage::make(kNavigationCommand, std::make_shared<SwitchVO>()));
    // The window behind is closed directly and gets no message, while the front one stays open and
    // receives the command.
    EXPECT_EQ(gLog, (std::vector<std::string>{"saveWindowStates", "w1.close", "w2.msg6"}));
    EXPECT_TRUE(controller->isUiLocked());
    ASSERT_EQ(controller->zkwWindowControllers().size(), 1u);
    EXPECT_EQ(controller->frontZKWWindowController(), b);

    // Loads the company while the switch is under way, so that the check after
    // finishZKTSwitchRealm() can see the loaded state being reset.
    postStatus("embedded-controller-did-initialize");
    EXPECT_TRUE(controller->isCompanyLoaded());
    gLog.clear();
    controller->finishZKTSwitchRealm();
    EXPECT_FALSE(controller->isUiLocked());
    EXPECT_FALSE(controller->isCompanyLoaded());
    EXPECT_EQ(switches.size(), 1u);
    EXPECT_EQ(gLog, std::vector<std::string>{"restoreWindowStates"});
}

TEST_F(CompanyControllerTest, EnvironmentChangeClosesEveryWindowAndSignsOut) {
    auto a = open("homepage");
    controller->newPopupWindowController();
    gLog.clear();
    base::NotificationCenter::defaultCenter().post(kZKW_ENVIRONMENT_CHANGED);
    // Sub-windows go before the company windows and the user is signed out last. Nothing is saved,
    // and no command is begun.
    EXPECT_EQ(gLog, (std::vector<std::string>{"popup.close", "w1.close", "sso.logout"}));
    EXPECT_TRUE(controller->zkwWindowControllers().empty());
    EXPECT_TRUE(controller->subWindowControllers().empty());
}

TEST_F(CompanyControllerTest, SubWindowsAreKeptByIdUntilTheyClose) {
    auto popup = controller->newPopupWindowControllerForId("Help");
    ASSERT_TRUE(popup);
    // An id stands for one window while it is open; asking again returns it instead of making
    // another. The id also serves as the name under which the window's frame is kept.
    EXPECT_EQ(controller->newPopupWindowControllerForId("Help"), popup);
    EXPECT_EQ(controller->subWindowControllerForId("Help"), popup);
    EXPECT_EQ(popup->window()->frameAutosaveName(), "Help");
    EXPECT_EQ(std::static_pointer_cast<zktest::NiceSubWindow>(popup)->company.lock(), controller);
    auto pdf = controller->newPDFWindowControllerForId("Statement");
    EXPECT_EQ(std::static_pointer_cast<zktest::NiceSubWindow>(pdf)->name, "pdf");
    auto generic = controller->newPopupWindowController();
    EXPECT_EQ(controller->subWindowControllers().size(), 3u);
    bool genericKey = false;
    for (const auto& [key, window] : controller->subWindowControllers()) {
        // The prefix "GenericPopup+" is 13 characters long, so 36 more must follow. That generated
        // part lets several popups without an id stand side by side.
        if (window == generic) genericKey = key.starts_with("GenericPopup+") && key.size() == 13 + 36;
    }
    EXPECT_TRUE(genericKey);

    // Removes the entry of the window that closes, while the PDF window and the generic popup
    // remain, so two are left.
    controller->subWindowWillClose(popup);
    EXPECT_FALSE(controller->subWindowControllerForId("Help"));
    EXPECT_EQ(controller->subWindowControllers().size(), 2u);
}

TEST_F(CompanyControllerTest, CacheThatCannotOpenShowsItsAlertAndSignInGoesOn) {
    ZKPDBManagerInterface::setShared(std::make_shared<FailingDB>());
    auto window = open("homepage");
    window->window()->makeKeyAndOrderFront();
    // Queues a click on the first button before the sign-in, so the alert finds its answer
    // waiting.
    ui::User::shared().willAnswer(ui::User::Answer::clickAt(0));
    controller->loginSuccessful();
    EXPECT_TRUE(controller->isLoggedIn());
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].kind, "sheet");
    // The window hears of the sign-in after the alert, so the failed cache delays nothing but
    // itself.
    EXPECT_EQ(gLog.back(), "w1.loginSuccessful");
}

TEST_F(CompanyControllerTest, ACompanyInformationReloadStoresTheRecentCompaniesAgain) {
    ZKPDBManagerInterface::setShared(std::make_shared<FakeDB>());
    base::Array stored;
    int saves = 0;
    // Starts with a value, so the last check can only pass if the controller handed over an empty
    // item.
    std::optional<base::Dictionary> newItem = base::Dictionary{};
    ZKNCompanyControllerServices::update([&](ZKNCompanyControllerServices& services) {
        services.createMRUList = [] {
            return base::Array{
                base::Value(base::Dictionary{{"AuthID", base::Value("a")}, {"RealmID", base::Value("1")}})};
        };
        services.saveMRUList = [&](const base::Array& list, const std::optional<base::Dictionary>& item) {
            stored = list;
            newItem = item;
            ++saves;
        };
    });
    auto edition = std::make_shared<ZKPUpdatedEntitiesList>();
    edition->addEntityType("CompanyEdition");
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_RELOAD_REQUIRED, edition);
    // An edition reload leaves the list alone; the company information is what causes a save. No
    // new company is added then, the existing entries are just stored again.
    EXPECT_EQ(saves, 0);
    auto info = std::make_shared<ZKPUpdatedEntitiesList>();
    info->addEntityType("CompanyInfo");
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_RELOAD_REQUIRED, info);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_FALSE(newItem);
}

TEST_F(CompanyControllerTest, ChoosingAnotherCompanyInTheMenuBeginsTheSwitch) {
    auto mainMenu = ui::Menu::make();
    auto companyMenu = ui::Menu::make("Company");
    companyMenu->addItem("Switch Company", "")->setTag(kSwitchCompanyMenuItemTag);
    auto top = mainMenu->addItem("Company", "");
    top->setTag(kCompanyMenuTag);
    top->setSubmenu(companyMenu);
    ui::Application::shared().setMainMenu(mainMenu);
    auto user = std::make_shared<OAuthZKWUser>();
    // A plain byte comparison would put "Beta" before "alpha", since capitals have lower codes.
    // The check for "alpha" in first place therefore shows that sorting ignores case.
    user->setRealms(OAuthZKWUser::Realms{apptest::makeRealm("1", "Beta"), apptest::makeRealm("2", "alpha")});
    ZKPRealmManager::sharedInstance()->realmsListFetched(user);
    controller->userCompanyContext()->setCurrentRealm(apptest::makeRealm("1", "Beta"));
    controller->setUpAppSwitchCompanyMenu();
    auto list = companyMenu->itemWithTag(kSwitchCompanyMenuItemTag)->submenu();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->itemAtIndex(0)->title(), "alpha");
    ASSERT_TRUE(list->itemAtIndex(0)->attributedTitle());
    EXPECT_EQ(list->itemAtIndex(0)->attributedTitle()->runs()[0].attributes.lineBreakMode, ui::LineBreakMode::TruncatingMiddle);

    // Offline: only the notice.
    std::vector<std::string> offline;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kOfflineNavigationFailedNotification, nullptr, [&](const base::Notification&) { offline.push_back("offline"); });
    // True means that the item's action ran, not that a switch began; offline it ends in the
    // notice.
    EXPECT_TRUE(list->performActionForItemAtIndex(0));
    EXPECT_EQ(offline.size(), 1u);
    EXPECT_TRUE(gLog.empty());

    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    EXPECT_TRUE(list->performActionForItemAtIndex(0));
    // One event after two choices, so the attempt made offline was not counted.
    ASSERT_EQ(tracker->events.size(), 1u);
    const auto event = tracker->events[0];
    const auto segments = tracker->segments()[0];
    EXPECT_EQ(event.category, "Toolbar");
    EXPECT_EQ(event.action, "ChangeCompany");
    // Name and id of the company chosen, joined by a colon, not those of the current one.
    EXPECT_EQ(segments.find("realmInfo")->stringValue(), "alpha:2");
    EXPECT_EQ(segments.find("companyCount")->stringValue(), "2");
    EXPECT_FALSE(segments.contains("feature"));
    EXPECT_EQ(gLog.front(), "begin SwitchCompanyNavigationCommand");
}

}  // namespace
