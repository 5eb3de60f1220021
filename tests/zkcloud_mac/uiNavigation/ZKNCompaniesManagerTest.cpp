#include "uiNavigation/ZKNCompaniesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/NotificationCenter.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/QuitApplicationNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/SwitchCompanyNavigationCommand.h"
#include "uiNavigation/TransformToSidelookNavigationCommand.h"
#include "uiNavigation/OpenPreferencesNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

std::vector<std::string> gLog;

// A company window that logs its messages and calls; it answers "can close" with yes
// unless a test sets another answer.
std::shared_ptr<zktest::NiceWindowController> loggingWindow(const std::string& name) {
    auto made = std::make_shared<zktest::NiceWindowController>(name);
    made->answer = kResponseYES;
    made->log = &gLog;
    return made;
}

class RecordingDelegate : public ZKCloudAppDelegateInterface {
public:
    void transformAppToSidelook() override { gLog.push_back("delegate.toMenuBar"); }
    void openPreferencesWindow() override { gLog.push_back("delegate.preferences"); }
    void resetWindowNumbers() override { gLog.push_back("delegate.resetWindowNumbers"); }
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<base::Dictionary>&) override {
        gLog.push_back("track " + category + " " + action);
    }
};

// Records the saved-state calls.
class TestController : public ZKNCompanyController {
public:
    void saveWindowStates() override { gLog.push_back("saveWindowStates"); }
    void restoreWindowStatesForContext(const std::shared_ptr<ZKPUserCompanyContext>&) override {
        gLog.push_back("restoreWindowStates");
    }
};

class CompaniesManagerTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        gLog.clear();
        ui::Application::reset();
        ui::User::shared().reset();
        ZKNCompanyControllerServices services;
        services.makeSignOnManager = [this] {
            auto made = std::make_shared<zktest::NiceSignOnManager>();
            const std::string name = "sso" + std::to_string(++signOns);
            ON_CALL(*made, login).WillByDefault([name] { gLog.push_back(name + ".login"); });
            ON_CALL(*made, logout).WillByDefault([name] { gLog.push_back(name + ".logout"); });
            ON_CALL(*made, switchRealm).WillByDefault([name](const std::shared_ptr<OAuthRealmInfo>& realm) {
                gLog.push_back(name + ".switchRealm " + realm->id().value_or("?"));
            });
            ON_CALL(*made, cleanup).WillByDefault([name] { gLog.push_back(name + ".cleanup"); });
            return made;
        };
        services.makeWindowController = [this] {
            windows.push_back(loggingWindow("w" + std::to_string(windows.size() + 1)));
            return windows.back();
        };
        services.companyClosed = [](const std::shared_ptr<ZKNCompanyController>& controller) {
            ZKNCompaniesManager::sharedInstance()->companyClosed(controller);
        };
        services.quitAction = [] { gLog.push_back("delegate.quit"); };
        ZKNCompanyControllerServices::install(std::move(services));
        ZKCloudAppDelegateInterface::setShared(delegate);
        manager = ZKNCompaniesManager::sharedInstance();
    }
    void TearDown() override {
        zktest::pumpPending();
        manager->terminate();
        manager.reset();
        ZKNCompaniesManager::cleanup();
        windows.clear();
        ZKCloudAppDelegateInterface::setShared(nullptr);
        ZKNCompanyControllerServices::install({});
        ui::User::shared().reset();
        ui::Application::reset();
        AppContextTest::TearDown();
    }
    std::shared_ptr<ZKNCompanyController> addSession() {
        auto controller = CompanyController::make<TestController>();
        manager->addController(controller);
        return controller;
    }
    std::shared_ptr<ZKNMessage> sendCommand(std::shared_ptr<ZKPNavigationCommand> command) {
        return ZKCloudAppDelegateInterface::shared()->parentToChild(ZKNMessage::make(kNavigationCommand, command));
    }

    int signOns = 0;
    std::vector<std::shared_ptr<zktest::NiceWindowController>> windows;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ZKNCompaniesManager> manager;
};

TEST_F(CompaniesManagerTest, OneSharedManagerWithItsFirstSession) {
    EXPECT_EQ(ZKNCompaniesManager::sharedInstance(), manager);
    ASSERT_EQ(manager->count(), 1u);
    auto front = manager->frontCompanyController();
    ASSERT_TRUE(front);
    EXPECT_EQ(manager->frontUserCompanyContext(), front->userCompanyContext());
    EXPECT_FALSE(manager->isTerminating());

    // After cleanup the next use makes a new manager with a new session.
    ZKNCompaniesManager::cleanup();
    auto next = ZKNCompaniesManager::sharedInstance();
    EXPECT_NE(next, manager);
    EXPECT_NE(next->frontCompanyController(), front);
    next->terminate();
}

TEST_F(CompaniesManagerTest, ClosingTheOnlySessionLeavesANewOneThatOpensItsCompany) {
    auto only = manager->frontCompanyController();
    only->setLoggedIn(true);
    gLog.clear();
    only->closeCompany();
    ASSERT_EQ(manager->count(), 1u);
    auto fresh = manager->frontCompanyController();
    EXPECT_NE(fresh, only);
    EXPECT_EQ(gLog, (std::vector<std::string>{"sso1.cleanup", "track General AppSignOut", "delegate.resetWindowNumbers",
                                              "sso2.login"}));
    // Removing a controller that is not in the list changes nothing.
    manager->removeController(only);
    EXPECT_EQ(manager->frontCompanyController(), fresh);
}

TEST_F(CompaniesManagerTest, ClosingOneOfTwoSessionsOpensTheRemainingFront) {
    auto first = manager->frontCompanyController();
    auto second = addSession();
    gLog.clear();
    first->closeCompany();
    ASSERT_EQ(manager->count(), 1u);
    EXPECT_EQ(manager->frontCompanyController(), second);
    EXPECT_EQ(gLog, (std::vector<std::string>{"sso1.cleanup", "delegate.resetWindowNumbers", "sso2.login"}));
}

TEST_F(CompaniesManagerTest, TerminateClosesEverySessionAndKeepsTheList) {
    auto first = manager->frontCompanyController();
    auto second = addSession();
    gLog.clear();
    manager->terminate();
    EXPECT_TRUE(manager->isTerminating());
    EXPECT_EQ(gLog, (std::vector<std::string>{"sso1.cleanup", "delegate.resetWindowNumbers", "sso2.cleanup",
                                              "delegate.resetWindowNumbers"}));
    ASSERT_EQ(manager->count(), 2u);
    EXPECT_EQ(manager->objectAtIndex(0), first);
    EXPECT_EQ(manager->objectAtIndex(1), second);
}

TEST_F(CompaniesManagerTest, SignOutClosesTheFrontCompanyOnTheNextTurn) {
    auto front = manager->frontCompanyController();
    front->createZKWWindowController();
    gLog.clear();
    auto reply = sendCommand(std::make_shared<SignOutNavigationCommand>());
    EXPECT_EQ(reply->responseCode(), kResponseYES);
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.msg6", "w1.doSignOut", "sso1.logout"}));
    EXPECT_EQ(manager->frontCompanyController(), front);
    gLog.clear();
    zktest::pumpPending();
    EXPECT_NE(manager->frontCompanyController(), front);
    EXPECT_EQ(gLog, (std::vector<std::string>{"w1.close", "sso1.cleanup", "delegate.resetWindowNumbers", "sso2.login"}));
}

TEST_F(CompaniesManagerTest, MessagesAtTheTopReachTheFrontCompanyAndItsWindows) {
    auto front = manager->frontCompanyController();
    auto w1 = std::static_pointer_cast<zktest::NiceWindowController>(front->createZKWWindowController());
    auto w2 = std::static_pointer_cast<zktest::NiceWindowController>(front->createZKWWindowController());
    w2->answer = kWebViewDirty;
    gLog.clear();
    auto reply = ZKCloudAppDelegateInterface::shared()->parentToChild(ZKNMessage::make(kWindowCanClose));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->responseCode(), kWebViewDirty);

    // A quit asks every window once, then each is told and the application quits.
    w2->answer = kResponseYES;
    gLog.clear();
    auto quit = std::make_shared<QuitApplicationNavigationCommand>();
    quit->setSkipSaveWindowStates(true);
    quit->beginNavigation();
    zktest::pumpPending();
    std::vector<std::string> sorted = gLog;
    ASSERT_EQ(sorted.size(), 5u);
    std::sort(sorted.begin(), sorted.begin() + 2);
    std::sort(sorted.begin() + 2, sorted.begin() + 4);
    EXPECT_EQ(sorted, (std::vector<std::string>{"w1.msg2", "w2.msg2", "w1.msg6", "w2.msg6", "delegate.quit"}));

    EXPECT_EQ(ZKCloudAppDelegateInterface::shared()->parentToChild(nullptr), nullptr);
    auto empty = ZKCloudAppDelegateInterface::shared()->parentToChild(ZKNMessage::make(kNavigationCommand));
    EXPECT_EQ(empty->responseCode(), kResponseNO);
}

TEST_F(CompaniesManagerTest, TheDelegatePerformsTheMenuBarAndPreferencesCommands) {
    auto front = CompanyController::make<TestController>();
    manager->setCompanyControllers({front});
    gLog.clear();
    sendCommand(std::make_shared<TransformToSidelookNavigationCommand>());
    sendCommand(std::make_shared<OpenPreferencesNavigationCommand>());
    EXPECT_EQ(gLog, (std::vector<std::string>{"saveWindowStates", "delegate.toMenuBar", "delegate.preferences"}));
}

TEST_F(CompaniesManagerTest, SwitchingCompaniesMarksTheChosenRealmOnly) {
    auto front = CompanyController::make<TestController>();
    manager->setCompanyControllers({front});
    auto list = ui::Menu::make();
    std::vector<std::shared_ptr<ui::MenuItem>> entries;
    for (const char* id : {"11", "22", "33"}) {
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId(id);
        auto entry = ui::MenuItem::make(id, "prepareForSwitchCompany:", "");
        entry->setRepresentedObject(base::Value(std::static_pointer_cast<base::Object>(realm)));
        entry->setState(std::string(id) == "11" ? ui::ControlState::On : ui::ControlState::Off);
        list->addItem(entry);
        entries.push_back(entry);
    }
    auto switchItem = ui::MenuItem::make("Switch Company", "", "");
    switchItem->setTag(kSwitchCompanyMenuItemTag);
    switchItem->setSubmenu(list);
    auto companyMenu = ui::Menu::make();
    companyMenu->addItem(switchItem);
    auto company = ui::MenuItem::make("Company", "", "");
    company->setTag(kCompanyMenuTag);
    company->setSubmenu(companyMenu);
    auto mainMenu = ui::Menu::make();
    mainMenu->addItem(company);
    ui::Application::shared().setMainMenu(mainMenu);

    // Offline: only the notification.
    int offline = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kOfflineNavigationFailedNotification, nullptr, [&](const base::Notification&) { ++offline; });
    script->setFlags(apptest::kInternetTarget, 0);
    gLog.clear();
    manager->switchCompanies(entries[1]);
    EXPECT_EQ(offline, 1);
    EXPECT_EQ(entries[0]->state(), ui::ControlState::On);
    EXPECT_TRUE(gLog.empty());

    script->setFlags(apptest::kInternetTarget, apptest::kReachable);
    auto command = std::make_shared<SwitchCompanyNavigationCommand>();
    command->setItem(entries[1]);
    sendCommand(command);
    EXPECT_EQ(entries[0]->state(), ui::ControlState::Off);
    EXPECT_EQ(entries[1]->state(), ui::ControlState::On);
    EXPECT_EQ(entries[2]->state(), ui::ControlState::Off);
    ASSERT_GE(gLog.size(), 2u);
    EXPECT_EQ(gLog[gLog.size() - 2], front->signOnManager() ? "sso" + std::to_string(signOns) + ".switchRealm 22" : "");
    EXPECT_EQ(gLog.back(), "restoreWindowStates");
}

}  // namespace
