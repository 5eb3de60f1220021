#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "zkcloud_mac/support/FakePreferencesWindow.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/WebView.h"
#include "zkcloud_mac/support/FakeAuthHandler.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkcloud_mac/support/FakeSubWindow.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkcloud_mac/support/FakeWindowController.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkw/ZKWConfigurationManager.h"

namespace delegatetest {

using Event = zktest::TrackedEvent;
using Tracker = zktest::NiceTracker;

// A company window and its web container in one; the window side is the shared fake's.
class Window : public zktest::FakeWindowController, public ZKWWebViewControllerInterface {
public:
    Window() : FakeWindowController("window", ui::Window::make("Company", {0, 0, 800, 600})) {}
    void start() { FakeWindowController::start(nullptr, true); }
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        messages.push_back(message->msgType());
        if (message->msgType() == kIsInCompanySetup) message->setResponseCode(inSetup ? kResponseYES : kResponseNO);
        else message->setResponseCode(kResponseYES);
        return message;
    }
    bool isZKWPageReady() const override { return true; }
    void hydrationFailed() override {}
    std::shared_ptr<web::WebView> webView() const override { return view; }
    bool isClientCompany() const override { return clientCompany; }
    bool isPayrollEnabled() const override { return payroll; }
    bool canHandleAction(const std::string& action) const override { return handles.contains(action); }
    void globalActionOfType(std::int64_t type) override { actions.push_back("global " + std::to_string(type)); }
    void openCreateMenuItemWithTag(std::int64_t tag) override { actions.push_back("create " + std::to_string(tag)); }
    void trowserActionOfType(std::int64_t type) override { actions.push_back("trowser " + std::to_string(type)); }

    std::shared_ptr<web::WebView> view;
    bool inSetup = false;
    bool clientCompany = false;
    bool payroll = false;
    std::set<std::string> handles;
    std::vector<std::int64_t> messages;
    std::vector<std::string> actions;
};

class StatusItem : public StatusItemControllerInterface {
public:
    void didLogOut() override {}
    bool isShowingStatusItem() const override { return true; }
};

// The application delegate with one company session whose sign-on manager, hydration handler and windows
// are fakes; a reachable network, a configuration set by the test and recorded navigation commands.
class DelegateTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        base::Clock::installVirtual();
        ui::Application::reset();
        ui::User::shared().reset();
        security::Keychain::setDefaultStore(keychain);
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        base::UserDefaults::standard().registerDefaults(ZKCloudAppDelegate::registeredDefaults());
        base::UserDefaults::standard().setBool(true, "DoNotLoadRemoteConfig");  // the shipped document only
        installConfiguration({});
        script->setFlags(apptest::kInternetTarget, apptest::kReachable);
        ZKNCompanyControllerServices companyServices;
        companyServices.makeSignOnManager = [this] { return signOn = std::make_shared<zktest::NiceSignOnManager>(); };
        companyServices.makeAuthHandler = [this](const auto&, bool) { return auth = std::make_shared<zktest::NiceAuthHandler>(); };
        companyServices.makeWindowController = [this] {
            window = std::make_shared<testing::NiceMock<Window>>();
            window->start();
            return window;
        };
        ZKNCompanyControllerServices::install(std::move(companyServices));
        ZKCloudAppDelegateServices services;
        services.makeStatusItemController = [this] {
            ++statusItemsMade;
            return std::make_shared<StatusItem>();
        };
        services.makePreferencesWindowController = [this] { return preferences; };
        ZKCloudAppDelegateServices::install(std::move(services));
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) {
            started.push_back(command);
        });
        delegate = ZKCloudAppDelegate::make();
        front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    }
    void TearDown() override {
        zktest::pumpPending();
        ZKPNavigationCommand::setStarter({});
        front.reset();
        ZKNCompaniesManager::sharedInstance()->terminate();
        ZKNCompaniesManager::cleanup();
        StatusItemControllerInterface::setSharedMenuBarController(nullptr);
        ZKCloudAppDelegateInterface::setShared(nullptr);
        ZKWAppShellInterface::setShared(nullptr);
        ZKCloudAppDelegateServices::install({});
        ZKNCompanyControllerServices::install({});
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        delegate.reset();
        ZKWConfigurationManager::cleanup();
        zktest::pumpPending();
        security::Keychain::setDefaultStore(nullptr);
        ui::User::shared().reset();
        ui::Application::reset();
        base::Clock::uninstallVirtual();
        base::UserDefaults::resetStandardForTesting();
        AppContextTest::TearDown();
    }

    // The whole configuration document (sections by name; "default" is added when missing).
    static void installConfiguration(base::Dictionary sections) {
        if (!sections.find("default")) sections.set("default", base::Value(base::Dictionary()));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::move(sections));
    }
    // The front session with one window: signed in and hydrated.
    void openWindow() {
        (void)front->createZKWWindowController();
        front->setLoggedIn(true);
        if (auth) auth->hydrated = true;
    }
    // The last started command as T (none when of another type).
    template <class T>
    std::shared_ptr<T> lastStarted() const {
        return started.empty() ? nullptr : std::dynamic_pointer_cast<T>(started.back());
    }

public:
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    std::shared_ptr<zktest::NicePreferencesWindow> preferences = std::make_shared<zktest::NicePreferencesWindow>();
    std::shared_ptr<ZKCloudAppDelegate> delegate;
    std::shared_ptr<ZKNCompanyController> front;
    std::shared_ptr<zktest::FakeSignOnManager> signOn;
    std::shared_ptr<zktest::NiceAuthHandler> auth;
    std::shared_ptr<Window> window;
    std::vector<std::shared_ptr<ZKPNavigationCommand>> started;
    int statusItemsMade = 0;
};

}  // namespace delegatetest
