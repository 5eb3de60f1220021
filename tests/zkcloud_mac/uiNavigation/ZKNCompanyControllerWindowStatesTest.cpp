/*
 * Checks how ZKNCompanyController saves its open web windows, reopens them in a later session and
 * routes menu tags to them. The fixture replaces the controller's services with fakes, while web
 * views load pages from a local test service, so the saved links come from URLs that were loaded.
 * Fake windows, the cache wipe and the command starter write to one shared log, and tests compare
 * it whole, so an extra or misplaced call fails. State passes between sessions through the data
 * stored per user and company, which a simulated relaunch leaves in place.
 */
#include "uiNavigation/ZKNCompanyController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/NotificationCenter.h"
#include "net/CookieStorage.h"
#include "net/TrustSettings.h"
#include "net/URL.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "zkcloud_mac/support/FakeSubWindow.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "web/WebView.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkcloud_mac/support/FakeAuthHandler.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// Shared by the fixture, the windows and lambdas that capture nothing, hence file scope. Tests
// clear it between phases, so that each comparison covers one step.
std::vector<std::string> gLog;

// A company window: a headless window with a web view, set up and restored as the controller asks.
class StateWindow : public zktest::FakeWindowController, public ZKWWebViewControllerInterface {
public:
    // Keeps a plain pointer to the service, which must outlive the window. The 800 by 600 frame at
    // the origin is what a restored window keeps when its stored frame can't be read.
    StateWindow(const std::string& name, const TestService* service)
        : FakeWindowController(name, ui::Window::make("", {0, 0, 800, 600})), service(service) {
        log = &gLog;
        // Logs which link the controller left in the restore settings. A deep link wins over a
        // smart link, and "-" means neither key was there: settings with the deep link "homepage"
        // on window w1 give "w1.restore homepage".
        ON_CALL(*this, restoreWindowContents).WillByDefault([this] {
            const base::Value* deep = restorableSettings.find("ZKWDeepLink");
            const base::Value* smart = restorableSettings.find("ZKWSmartLink");
            note("restore " + (deep ? deep->stringValue() : smart ? "smart:" + smart->stringValue() : "-"));
        });
    }

    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override { return message; }
    // Blocks until loading ends, so a save that follows sees the final URL. A failed ASSERT leaves
    // this function but not its caller; openWindow still returns the window.
    void load(const std::string& path) {
        view->loadRequest(net::URLRequest(*net::URL::parse(service->url(path))));
        ASSERT_TRUE(zktest::pumpUntil([&] { return !view->isLoading(); }));
    }
    void openCompanyMenuItemWithTag(std::int64_t tag) override { note("company " + std::to_string(tag)); }
    void trowserActionOfType(std::int64_t tag) override { note("form " + std::to_string(tag)); }
    bool isZKWPageReady() const override { return true; }
    void hydrationFailed() override {}
    std::shared_ptr<web::WebView> webView() const override { return view; }

    const TestService* service;
    std::shared_ptr<web::WebView> view = web::WebView::make();
};

class WindowStatesTest : public apptest::AppContextTest {
protected:
    // The controller is made last, once the fake services, the trusted certificate file and the
    // base URL of the web application are in place.
    void SetUp() override {
        AppContextTest::SetUp();
        gLog.clear();
        ui::Application::reset();
        ui::User::shared().reset();
        service.install(pages);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        for (const char* path : {"/app/homepage", "/app/invoice", "/app/expenses", "/elsewhere"}) {
            service.reply("GET", path, TestService::Reply::text(WebPages::page(path, "none"), 200, "text/html"));
        }
        ZKNCompanyControllerServices fakes;
        // Keeps the latest handler in auth, so that a test can switch hydrated off and on after
        // the controller has received it. Sessions start out hydrated.
        fakes.makeAuthHandler = [this](const auto&, bool) { auth = std::make_shared<zktest::NiceAuthHandler>();
            auth->hydrated = true;
            return auth;
        };
        // The name comes from the count before the window is added: the first is w1, the next w2.
        // Since relaunch empties the list, numbering starts at w1 again in the new session. The
        // list shares ownership, so tests can inspect windows the controller created itself.
        fakes.makeWindowController = [this] {
            auto window = std::make_shared<testing::NiceMock<StateWindow>>("w" + std::to_string(windows.size() + 1), &service);
            window->start();
            windows.push_back(window);
            return window;
        };
        fakes.wipeOutZKWCurrentCacheFolder = [] { gLog.push_back("wipeCache"); };
        ZKNCompanyControllerServices::install(std::move(fakes));
        // The web application lives below "/app/" of the test service.
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"ZKNCompanyController",
             base::Dictionary{{"app", base::Value(service.url("/app/"))},
                              {"DONT_SAVE_WINDOW_URLS", base::Array{base::Value("mode=secret")}}}}});
        controller = makeSession();
    }
    // The windows and the controller go first, then pending run loop work is drained while the
    // shared objects still exist. The empty services replace lambdas that capture this fixture and
    // would dangle after it.
    void TearDown() override {
        if (controller) controller->closeWindowsExceptFor(nullptr);
        controller.reset();
        for (auto& window : windows) window->view->close();
        windows.clear();
        zktest::pumpPending();
        ZKNCompaniesManager::cleanup();
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::nullopt);
        ZKWConfigurationManager::cleanup();
        ZKCloudAppDelegateInterface::setShared(nullptr);
        ZKNCompanyControllerServices::install({});
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        (void)net::CookieStorage::shared().removeAllCookies();
        ui::User::shared().reset();
        ui::Application::reset();
        AppContextTest::TearDown();
    }
    // The ids are the same on every call, so a second session reads what the first one stored.
    std::shared_ptr<ZKNCompanyController> makeSession() {
        auto made = CompanyController::make<ZKNCompanyController>();
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId("9130");
        made->userCompanyContext()->setCurrentAuthId("4411");
        made->userCompanyContext()->setCurrentRealm(realm);
        return made;
    }
    // The downcast holds because the factory installed in SetUp makes nothing but StateWindow
    // objects. Each new window is brought to the front, so windows opened later lie above earlier
    // ones.
    std::shared_ptr<StateWindow> openWindow(const std::string& path, const std::string& title, ui::Rect frame) {
        auto window = std::static_pointer_cast<StateWindow>(controller->createZKWWindowController());
        window->window()->setTitle(title);
        window->window()->setFrame(frame);
        window->window()->makeKeyAndOrderFront();
        window->load(path);
        return window;
    }
    // The stored states; none when nothing (or no array) is stored.
    std::optional<base::Array> saved() const {
        // Keeps "nothing stored" apart from "an empty array stored". Callers that dereference the
        // result directly need an array to be there.
        const base::Value value = controller->userCompanyContext()->readUserCompanyData(kSavedWindowStatesKey);
        return value.asArray() ? std::optional<base::Array>(*value.asArray()) : std::nullopt;
    }
    // The process ends and a new session of the same user and company starts.
    void relaunch() {
        // Any save must come before this, since the windows are closed here. The stored data isn't
        // touched.
        controller->closeWindowsExceptFor(nullptr);
        for (auto& window : windows) window->view->close();
        windows.clear();
        gLog.clear();  // the closing, in no fixed order
        // The new controller is built before the assignment releases the old one, so both exist
        // for a moment.
        controller = makeSession();
    }
    // Leaves out windows that aren't visible; one without a title appears as an empty string.
    std::vector<std::string> frontToBack() const {
        std::vector<std::string> titles;
        for (const auto& window : ui::Application::shared().orderedWindows())
            if (window->isVisible()) titles.push_back(window->title());
        return titles;
    }

    // Declared before windows, and so destroyed after them: each window holds a pointer to it.
    TestService service;
    WebPages pages;
    std::shared_ptr<zktest::NiceAuthHandler> auth;
    std::vector<std::shared_ptr<StateWindow>> windows;
    std::shared_ptr<ZKNCompanyController> controller;
};

TEST_F(WindowStatesTest, WindowsReopenInTheirSavedOrderAfterARelaunch) {
    openWindow("/app/expenses", "Expenses", {300, 300, 700, 500});
    openWindow("/app/invoice?txnId=4", "", {200, 200, 900, 700});
    auto hidden = openWindow("/app/homepage", "Hidden", {0, 0, 500, 400});
    hidden->window()->orderOut();
    openWindow("/elsewhere", "Outside", {0, 0, 400, 300});            // not the web application
    openWindow("/app/invoice?mode=secret", "Secret", {0, 0, 400, 300});  // never reopened
    openWindow("/app/homepage", "Home", {100, 100, 1000, 800});
    controller->saveWindowStates();
    EXPECT_EQ(gLog, std::vector<std::string>{"wipeCache"});
    gLog.clear();

    // From the front the windows are Home, Secret, Outside, the untitled invoice and Expenses,
    // with Hidden ordered out. Dropping the excluded URL and the one outside the application
    // leaves Home, invoice, Expenses.
    const auto states = saved();
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 3u);  // front first, the hidden window left out
    const auto& front = *(*states)[0].asDictionary();
    // The link is the URL without the configured base: "/app/homepage" becomes "homepage". A query
    // stays, as "invoice?txnId=4" shows after the relaunch.
    EXPECT_EQ(front.find("ZKWDeepLink")->stringValue(), "homepage");
    EXPECT_EQ(front.find("WindowFrame")->stringValue(), "{{100, 100}, {1000, 800}}");
    EXPECT_EQ(front.find("WindowTitle")->stringValue(), "Home");
    EXPECT_FALSE((*states)[1].asDictionary()->find("WindowTitle"));  // no title, no key
    EXPECT_EQ((*states)[2].asDictionary()->find("WindowTitle")->stringValue(), "Expenses");

    relaunch();
    controller->restoreWindowStatesForContext(nullptr);
    ASSERT_EQ(windows.size(), 3u);
    // Windows are created in stored order, front first, and set up while neither visible nor key.
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.setUp key=0 visible=0", "w2.setUp key=0 visible=0",
                                              "w3.setUp key=0 visible=0"}));
    EXPECT_EQ(windows[0]->window()->frame(), (ui::Rect{100, 100, 1000, 800}));
    gLog.clear();
    zktest::pumpPending();  // the ordering step runs on a later turn
    EXPECT_EQ(frontToBack(), (std::vector<std::string>{"Home", "", "Expenses"}));
    // Home was created first yet ends up in front with the keyboard focus, so creation order alone
    // doesn't decide the stacking.
    EXPECT_TRUE(windows[0]->window()->isKeyWindow());
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.hydrated", "w2.hydrated", "w3.hydrated"}));

    gLog.clear();
    controller->restoreWindowContents();
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.restore homepage", "w2.restore invoice?txnId=4",
                                              "w3.restore expenses"}));
    // The list of windows waiting for their content is empty once the contents have been handed
    // out.
    EXPECT_TRUE(controller->restoredZKWWindowControllers().empty());

    // A restore while a web window is open does nothing.
    gLog.clear();
    controller->restoreWindowStatesForContext(nullptr);
    EXPECT_EQ(windows.size(), 3u);
}

TEST_F(WindowStatesTest, SavingNeedsADockApplicationAndAHydratedSession) {
    // An empty array is stored up front so that saved() has a value to dereference even if a save
    // writes nothing.
    ASSERT_TRUE(controller->userCompanyContext()->writeUserCompanyData(base::Value(base::Array{}), kSavedWindowStatesKey));
    openWindow("/app/homepage", "Home", {0, 0, 800, 600});
    auth->hydrated = false;
    controller->saveWindowStates();
    EXPECT_TRUE(saved()->empty());
    auth->hydrated = true;
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory));
    controller->saveWindowStates();
    EXPECT_TRUE(saved()->empty());
    // With both conditions met, the same window is saved, which ties the empty results above to
    // the conditions and not to the window.
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular));
    controller->saveWindowStates();
    EXPECT_EQ(saved()->size(), 1u);

    // An accountant in the accountant view saves nothing, with windows open.
    controller->zktContext()->setAccountantStatus(1);
    // The stored count falls from 1 to 0, so the earlier state is replaced and doesn't linger for
    // the next session.
    controller->saveWindowStates();
    EXPECT_TRUE(saved()->empty());
}

TEST_F(WindowStatesTest, NothingSavedOpensOneWindowOnTheDefaultRoute) {
    controller->restoreWindowStatesForContext(nullptr);
    ASSERT_EQ(windows.size(), 1u);
    zktest::pumpPending();
    gLog.clear();
    // The window gets a smart link instead of a deep link, as the "smart:" mark in the log shows.
    controller->restoreWindowContents();
    EXPECT_EQ(gLog, std::vector<std::string>{"w1.restore smart:"});
}

TEST_F(WindowStatesTest, AMenuBarAccessoryRestoresOnceItBecomesADockApplication) {
    ASSERT_TRUE(controller->userCompanyContext()->writeUserCompanyData(
        base::Value(base::Array{base::Value(base::Dictionary{{"ZKWDeepLink", base::Value("clients")},
                                                             {"WindowFrame", base::Value("garbage")}})}),
        kSavedWindowStatesKey));
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory));
    controller->restoreWindowStatesForContext(nullptr);
    EXPECT_TRUE(windows.empty());
    // With no window opened, the controller keeps an observer and waits for the change of process
    // type.
    EXPECT_TRUE(controller->nsNotificationObserver());
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular));
    base::NotificationCenter::defaultCenter().post(kProcessTypeDidTransformNotification);
    // Checked without pumping: the restore runs inside the post call. The observer is released by
    // the time the pending turn has run.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->window()->frame(), (ui::Rect{0, 0, 800, 600}));  // unreadable frame: the default
    zktest::pumpPending();
    EXPECT_FALSE(controller->nsNotificationObserver());
}

TEST_F(WindowStatesTest, MenuRoutesGoToTheFrontWindowOrOpenANewOne) {
    // Logs commands instead of starting them. No expected log below contains a "begin" entry, so a
    // command started by mistake fails the test. The cast requires every command to be an
    // OpenZKWNavigationCommand.
    ZKPNavigationCommand::setStarter([](const std::shared_ptr<ZKPNavigationCommand>& command) {
        auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(command);
        gLog.push_back("begin " + open->zkwSmartLink().value_or("-") + " " + open->windowInitiator().value_or("-"));
    });
    // No window: create beeps, reports do nothing, the others need a mapped route.
    controller->openCreateMenuItemWithTag(5);
    EXPECT_EQ(ui::Application::shared().beepCount(), 1u);
    controller->openReportsMenuItemWithTag(5);
    controller->openCompanyMenuItemWithTag(123456);  // no mapping: nothing
    EXPECT_TRUE(gLog.empty());

    auto window = openWindow("/app/homepage", "Home", {0, 0, 800, 600});
    // With a window open, the tags reach it unchanged.
    controller->openCompanyMenuItemWithTag(7);
    controller->trowserActionOfType(12);
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.company 7", "w1.form 12"}));

    // A popup prints on the print action only.
    gLog.clear();
    auto popup = std::make_shared<zktest::NiceSubWindow>();
    // WillOnce without a count allows exactly one call, and the expectation has to be set before
    // the popup is used. The two tags below yield one print between them, and neither reaches w1
    // as a form action.
    EXPECT_CALL(*popup, printForFormAction).WillOnce([] { gLog.push_back("popup.print"); });
    popup->start();
    controller->trowserActionOfType(29);
    controller->trowserActionOfType(30);
    EXPECT_EQ(gLog, std::vector<std::string>{"popup.print"});
    // TearDown doesn't reset the starter, so the test does. Its body uses EXPECT checks alone, so
    // a failed one still lets this line run.
    ZKPNavigationCommand::setStarter({});
}

}  // namespace
