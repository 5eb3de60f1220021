#include "uiNavigation/ZKCloudAppDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "TavrikAuthorizationClient.h"
#include "base/Clock.h"
#include "base/Data.h"
#include "base/Error.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "net/URL.h"
#include "oauth/OAuthManager.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/QuitApplicationNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "zkcloud_mac/support/FakePreferencesWindow.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "update/ZKNAppUpdate.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

std::vector<std::string> gLog;

// A page that is in company setup or not.
class FakeContainer : public ZKWWebViewControllerInterface {
public:
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        if (message->msgType() == kIsInCompanySetup) message->setResponseCode(inSetup ? kResponseYES : kResponseNO);
        return message;
    }
    bool isZKWPageReady() const override { return true; }
    void hydrationFailed() override {}
    std::shared_ptr<web::WebView> webView() const override { return nullptr; }
    bool inSetup = false;
};

class FakeStatusItemController : public StatusItemControllerInterface {
public:
    void didLogOut() override {}
    bool isShowingStatusItem() const override { return showing; }
    void cleanup() override { gLog.push_back("statusItem cleanup"); }
    bool showing = true;
};

class ZKCloudAppDelegateTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        gLog.clear();
        base::Clock::installVirtual();
        ui::Application::reset();
        ui::User::shared().reset();
        security::Keychain::setDefaultStore(keychain);
        auto tracker = std::make_shared<zktest::NiceTracker>();
        tracker->onEvent = [](const zktest::TrackedEvent& e) { gLog.push_back("track " + e.name()); };
        ON_CALL(*tracker, setAppIsTerminating).WillByDefault([](bool terminating) {
            gLog.push_back(terminating ? "tracker terminating" : "?");
        });
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        ZKNCompanyControllerServices companyServices;
        companyServices.makeSignOnManager = [this] {
            gLog.push_back("signOnManager");
            signOn = std::make_shared<zktest::NiceSignOnManager>();
            ON_CALL(*signOn, activateLoginWindow).WillByDefault([] { gLog.push_back("activateLoginWindow"); });
            return signOn;
        };
        companyServices.makeWindowController = [this] {
            window = std::make_shared<zktest::NiceWindowController>();
            window->answer = kResponseYES;
            window->webViewController = container;
            ON_CALL(*window, setKeyWindowIsDisallowed).WillByDefault([](bool disallowed) {
                gLog.push_back(disallowed ? "key disallowed" : "key allowed");
            });
            return window;
        };
        ZKNCompanyControllerServices::install(std::move(companyServices));
        ZKCloudAppDelegateServices services;
        services.startSuccessorInstall = [](ZKNAppUpdate&) { gLog.push_back("successorInstall"); };
        services.installOnQuitScheduled = [this](const ZKNAppUpdate&) { return installOnQuit; };
        services.handleOptInFlow = [this] { return optIn; };
        services.makeStatusItemController = [this] { return statusItem; };
        ZKCloudAppDelegateServices::install(std::move(services));
        observation = base::NotificationCenter::defaultCenter().addObserver(
            kProcessTypeDidTransformNotification, nullptr, [](const base::Notification& n) {
                gLog.push_back("transformed " + std::to_string(n.objectAs<base::Value>()->integerValue()));
            });
        unsetenv("APP_SANDBOX_CONTAINER_ID");
        delegate = ZKCloudAppDelegate::make();
    }
    void TearDown() override {
        zktest::pumpPending();
        observation = {};
        ZKNCompaniesManager::sharedInstance()->terminate();
        ZKNCompaniesManager::cleanup();
        ZKPNavigationCommand::setStarter({});
        OAuthManager::cleanup();
        StatusItemControllerInterface::setSharedMenuBarController(nullptr);
        ZKCloudAppDelegateInterface::setShared(nullptr);
        ZKWAppShellInterface::setShared(nullptr);
        ZKCloudAppDelegateServices::install({});
        ZKNCompanyControllerServices::install({});
        ZKCloudAppDelegate::resetLaunchedByLauncher();
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        security::Keychain::setDefaultStore(nullptr);
        delegate.reset();
        ui::User::shared().reset();
        ui::Application::reset();
        base::Clock::uninstallVirtual();
        AppContextTest::TearDown();
    }

    // The front session, signed in, with one window.
    std::shared_ptr<ZKNCompanyController> signedInFront() {
        auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
        front->setLoggedIn(true);
        (void)front->createZKWWindowController();
        return front;
    }
    static base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    static void writeMarker(const std::string& text) {
        auto path = ZKCloudAppDelegate::launcherMarkerPath();
        ASSERT_TRUE(path);
        ASSERT_TRUE(base::Files::createDirectory(path->substr(0, path->rfind('/'))));
        ASSERT_TRUE(base::Files::writeAtomically(*path, base::Data::fromString(text)));
    }

    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<ZKCloudAppDelegate> delegate;
    std::shared_ptr<zktest::NiceSignOnManager> signOn;
    std::shared_ptr<zktest::NiceWindowController> window;
    std::shared_ptr<FakeContainer> container = std::make_shared<FakeContainer>();
    std::shared_ptr<FakeStatusItemController> statusItem = std::make_shared<FakeStatusItemController>();
    base::ObserverToken observation;
    bool installOnQuit = false;
    bool optIn = false;
};

// ---- Launch ------------------------------------------------------------------------------------------

TEST_F(ZKCloudAppDelegateTest, LaunchRunsInOrder) {
    auto& app = ui::Application::shared();
    (void)app.setActivationPolicy(ui::ActivationPolicy::Accessory);  // how the process starts
    // A client registered and signed in by an earlier run.
    const std::string token = "qkvmebsolHwttXpRLuGJzaD7FNjK4BnPTmmCWCBo";
    auto client = TavrikAuthorizationClient::make(net::URL::parse("https://127.0.0.1:9/"), token, std::nullopt);
    ASSERT_TRUE(client);
    security::KeychainItem record;
    record.service = "Tavrik ID (" + token + "-0)";
    record.account = "127.0.0.1-" + token + "-0";
    record.data = base::Data::fromString("stored");
    ASSERT_TRUE(security::Keychain::defaultKeychain().add(record));
    OAuthManager::sharedInstance()->setAuthClient(client);

    delegate->applicationWillFinishLaunching();
    EXPECT_EQ(defaults().objectForKey("SidelookAppState"), base::Value(std::int64_t{0}));
    EXPECT_TRUE(defaults().boolForKey("staySignedIn"));
    EXPECT_EQ(ZKCloudAppDelegate::registeredDefaults().size(), 34u);
    EXPECT_EQ(app.activationPolicy(), ui::ActivationPolicy::Regular);
    EXPECT_FALSE(app.isActive());  // the activation follows 0.1 s later

    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->getServer(), ZKPServerEnvironmentProduction);
    EXPECT_EQ(OAuthManager::sharedInstance()->urlFetchDelegate(), URLDataFetchManager::sharedInstance());
    security::KeychainQuery query;
    query.service = record.service;
    EXPECT_FALSE(security::Keychain::defaultKeychain().findAttributes(query));
    ASSERT_TRUE(delegate->zknappupdate());

    base::Clock::advance(0.09);
    EXPECT_FALSE(app.isActive());
    base::Clock::advance(0.01);
    EXPECT_TRUE(app.isActive());
    EXPECT_EQ(gLog, (std::vector<std::string>{"transformed 1", "successorInstall", "signOnManager"}));
    EXPECT_EQ(ZKNCompaniesManager::sharedInstance()->count(), 1u);
}

TEST_F(ZKCloudAppDelegateTest, ModeAtLaunch) {
    struct Case {
        const char* name;
        bool show, background, atLogin, debug;
        std::optional<std::string> marker;
        bool menuBarOnly;
        bool markerLeft;
    };
    const std::vector<Case> cases = {
        {"launcher", true, true, true, false, "1", true, false},
        {"empty marker", true, true, true, false, "", false, false},
        {"no marker", true, true, true, false, std::nullopt, false, false},
        {"debug switch", true, true, true, true, std::nullopt, true, false},
        {"companion hidden", false, true, true, true, "1", false, true},
        {"not at login", true, true, false, false, "1", false, true},
    };
    for (const auto& c : cases) {
        ui::Application::reset();
        ZKCloudAppDelegate::resetLaunchedByLauncher();
        (void)ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory);
        if (auto path = ZKCloudAppDelegate::launcherMarkerPath()) (void)base::Files::remove(*path);
        if (c.marker) writeMarker(*c.marker);
        defaults().setBool(c.show, "ShowSidelookInMenuBar");
        defaults().setBool(c.background, "SidelookRunInBackground");
        defaults().setBool(c.atLogin, "openSidelookOnOSXLogin");
        defaults().setBool(c.debug, "debugLaunchInSidelookMode");
        delegate->applicationWillFinishLaunching();
        EXPECT_EQ(ui::Application::shared().activationPolicy(),
                  c.menuBarOnly ? ui::ActivationPolicy::Accessory : ui::ActivationPolicy::Regular)
            << c.name;
        EXPECT_EQ(base::Files::exists(*ZKCloudAppDelegate::launcherMarkerPath()), c.markerLeft) << c.name;
        base::Clock::advance(0.1);
    }
}

TEST_F(ZKCloudAppDelegateTest, LauncherAnswerIsReadOnce) {
    writeMarker("1");
    EXPECT_TRUE(ZKCloudAppDelegate::launchedByLauncher());
    writeMarker("1");  // a later marker is not read again in this process
    EXPECT_TRUE(ZKCloudAppDelegate::launchedByLauncher());
    EXPECT_TRUE(base::Files::exists(*ZKCloudAppDelegate::launcherMarkerPath()));
}

TEST_F(ZKCloudAppDelegateTest, SandboxEndsTheLaunch) {
    setenv("APP_SANDBOX_CONTAINER_ID", "container", 1);
    EXPECT_TRUE(ZKCloudAppDelegate::isRunningInSandbox());
    delegate->applicationWillFinishLaunching();
    unsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_TRUE(ui::Application::shared().isTerminated());
}

TEST_F(ZKCloudAppDelegateTest, ActivationBringsARelogin) {
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    ASSERT_TRUE(signOn);
    signOn->relogging = true;
    gLog.clear();
    delegate->applicationDidBecomeActive(ui::Application::shared());
    EXPECT_EQ(gLog, std::vector<std::string>{"activateLoginWindow"});
}

TEST_F(ZKCloudAppDelegateTest, DockClickWhileInTheMenuBarComesBackToTheDock) {
    signedInFront();
    (void)ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory);
    gLog.clear();
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(false));
    base::Clock::advance(0.1);
    EXPECT_EQ(ui::Application::shared().activationPolicy(), ui::ActivationPolicy::Regular);
    EXPECT_TRUE(ui::Application::shared().isActive());
    EXPECT_EQ(gLog, (std::vector<std::string>{"key allowed", "transformed 1", "track AppStart/AppStartedDock"}));
}

// ---- Quit --------------------------------------------------------------------------------------------

TEST_F(ZKCloudAppDelegateTest, ShouldTerminateChecks) {
    struct Case {
        const char* name;
        bool turnedAway;
        std::int64_t windowAnswer;
        bool inSetup;
        bool optIn;
        ui::TerminateReply reply;
        bool quitCommand;
    };
    const std::vector<Case> cases = {
        {"clean", false, kResponseYES, false, false, ui::TerminateReply::Now, false},
        {"unsaved edits", false, kWebViewDirty, false, false, ui::TerminateReply::Cancel, true},
        {"in company setup", false, kWebViewDirty, true, true, ui::TerminateReply::Now, false},
        {"companion opt-in", false, kResponseYES, false, true, ui::TerminateReply::Cancel, false},
        {"turned away", true, kWebViewDirty, false, true, ui::TerminateReply::Now, false},
    };
    signedInFront();
    std::vector<std::string> started;
    ZKPNavigationCommand::setStarter([&](const std::shared_ptr<ZKPNavigationCommand>& command) {
        started.push_back(command->className());
    });
    for (const auto& c : cases) {
        started.clear();
        window->answer = c.windowAnswer;
        container->inSetup = c.inSetup;
        optIn = c.optIn;
        delegate->setAppTurnedAwayProperties(c.turnedAway ? std::optional<base::Dictionary>(base::Dictionary{
                                                                 {"IS_TURN_AWAY_ON", base::Value(true)}})
                                                          : std::nullopt);
        EXPECT_EQ(delegate->applicationShouldTerminate(ui::Application::shared()), c.reply) << c.name;
        EXPECT_EQ(started, c.quitCommand ? std::vector<std::string>{"QuitApplicationNavigationCommand"}
                                         : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(ZKCloudAppDelegateTest, WillTerminateInOrder) {
    delegate->createStatusItemController();
    ASSERT_EQ(delegate->statusItemController(), statusItem);
    auto front = signedInFront();
    gLog.clear();
    delegate->applicationWillTerminate(ui::Application::shared());
    EXPECT_FALSE(defaults().boolForKey("FirstTimeLaunch"));
    EXPECT_EQ(defaults().integerForKey("AppLaunchQuitState"), 2);
    EXPECT_FALSE(delegate->statusItemController());
    EXPECT_TRUE(ZKNCompaniesManager::sharedInstance()->isTerminating());
    EXPECT_EQ(gLog, (std::vector<std::string>{"tracker terminating", "statusItem cleanup", "track General/AppSignOut",
                                              "track General/AppClosed"}));
}

// ---- Menu-bar mode -----------------------------------------------------------------------------------

TEST_F(ZKCloudAppDelegateTest, QuitTerminatesUnlessTheCompanionStays) {
    struct Case {
        const char* name;
        std::int64_t appState;
        bool installOnQuit;
        bool showing;
        bool staysInMenuBar;
    };
    const std::vector<Case> cases = {
        {"companion never shown", 0, false, true, false},
        {"install on quit", 1, true, true, false},
        {"no status item", 2, false, false, false},
        {"companion stays", 1, false, true, true},
    };
    for (const auto& c : cases) {
        ui::Application::reset();
        ui::Application::shared().setDelegate(delegate);
        (void)ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular);
        ZKNCompaniesManager::sharedInstance()->terminate();
        ZKNCompaniesManager::cleanup();
        auto front = signedInFront();
        StatusItemControllerInterface::setSharedMenuBarController(statusItem);
        statusItem->showing = c.showing;
        installOnQuit = c.installOnQuit;
        delegate->setZknappupdate(std::make_shared<ZKNAppUpdate>());
        auto preferences = std::make_shared<zktest::NicePreferencesWindow>();
        preferences->loaded = true;
        ON_CALL(*preferences, close).WillByDefault([] { gLog.push_back("preferences close"); });
        delegate->setPreferencesWindowController(preferences);
        defaults().setInteger(c.appState, "SidelookAppState");
        defaults().setBool(true, "ShowSidelookInMenuBar");
        defaults().setBool(true, "staySignedIn");
        defaults().setBool(true, "SidelookRunInBackground");
        gLog.clear();

        delegate->tarskQuitAction(nullptr);
        zktest::pumpPending();
        EXPECT_EQ(ui::Application::shared().isTerminated(), !c.staysInMenuBar) << c.name;
        if (c.staysInMenuBar) {
            EXPECT_EQ(ui::Application::shared().activationPolicy(), ui::ActivationPolicy::Accessory) << c.name;
            EXPECT_EQ(gLog, (std::vector<std::string>{"preferences close", "transformed 4",
                                                      "track General/XformedToSidelook"}))
                << c.name;
        }
    }
}

// ---- Threads -----------------------------------------------------------------------------------------

TEST_F(ZKCloudAppDelegateTest, UploaderCallbacksMayComeOnAnyThread) {
    std::thread([this] {
        delegate->uploaderFailed(nullptr, base::Error("test", 1));
        delegate->uploaderFinished(nullptr);
    }).join();
    zktest::pumpPending();
    EXPECT_EQ(delegate->uploader(), nullptr);
}

#if ZK_DCHECK_IS_ON
using ZKCloudAppDelegateDeathTest = ZKCloudAppDelegateTest;

TEST_F(ZKCloudAppDelegateDeathTest, MainThreadOperationsFailOffTheMainThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto item = ui::MenuItem::make("Preferences…", "openPreferencesWindow:");
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"applicationDidFinishLaunching", [this] { delegate->applicationDidFinishLaunching(); }},
        {"applicationShouldTerminate", [this] { (void)delegate->applicationShouldTerminate(ui::Application::shared()); }},
        {"tarskQuitAction", [this] { delegate->tarskQuitAction(nullptr); }},
        {"openPreferencesWindow", [this] { delegate->openPreferencesWindow(); }},
        {"validateMenuItem", [&] { (void)delegate->validateMenuItem(*item); }},
        {"registerForNotifications", [this] { delegate->registerForNotifications(); }},
        {"uploadZKLog", [this] { delegate->uploadZKLog(); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_DEATH(std::thread(operation).join(), "called off the main thread") << name;
}
#endif

}  // namespace
