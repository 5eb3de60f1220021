#include "uiNavigation/ZKNCompaniesManager.h"

#include <algorithm>

#include "app/CompanyController.h"
#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "oauth/OAuthRealmInfo.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "uiNavigation/SwitchCompanyNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKPNavigationCommand.h"

std::shared_ptr<ZKNCompaniesManager> ZKNCompaniesManager::sharedInstance() {
    return sharedInstanceOf<ZKNCompaniesManager>();
}

void ZKNCompaniesManager::cleanup() { cleanupOf<ZKNCompaniesManager>(); }

ZKNCompaniesManager::ZKNCompaniesManager() {
    std::lock_guard lock(listLock_);
    addController(CompanyController::make<ZKNCompanyController>());
    isTerminating_ = false;
}

std::shared_ptr<ZKNCompanyController> ZKNCompaniesManager::frontCompanyController() const {
    const auto controllers = companyControllers();
    if (controllers.empty()) return nullptr;
    return std::dynamic_pointer_cast<ZKNCompanyController>(controllers.front());
}

std::shared_ptr<ZKPUserCompanyContext> ZKNCompaniesManager::frontUserCompanyContext() const {
    const auto front = frontCompanyController();
    return front ? front->userCompanyContext() : nullptr;
}

void ZKNCompaniesManager::removeController(const std::shared_ptr<ZKNCompanyController>& controller) {
    const auto controllers = companyControllers();
    if (std::ranges::find(controllers, controller) == controllers.end()) return;
    std::lock_guard lock(listLock_);
    // Never empty: the replacement joins before the old one leaves.
    if (controllers.size() == 1) addController(CompanyController::make<ZKNCompanyController>());
    CompaniesManager::removeController(controller);
}

void ZKNCompaniesManager::companyClosed(const std::shared_ptr<ZKNCompanyController>& controller) {
    auto delegate = ZKCloudAppDelegateInterface::shared();
    if (controller && controller->isLoggedIn()) delegate->trackEvent("General", "AppSignOut", std::nullopt);
    delegate->resetWindowNumbers();
    if (isTerminating_) return;
    removeController(controller);
    if (auto front = frontCompanyController()) front->openCompany();
}

std::shared_ptr<ZKNMessage> ZKNCompaniesManager::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    if (!message) return nullptr;
    if (message->msgType() == kNavigationCommand) {
        performNavigationCommand(message);
    } else if (auto front = frontCompanyController()) {
        (void)front->parentToChild(message);  // answers in the message
    }
    return message;
}

void ZKNCompaniesManager::performNavigationCommand(const std::shared_ptr<ZKNMessage>& message) {
    auto command = std::dynamic_pointer_cast<ZKPNavigationCommand>(message->messageObject());
    if (!command) {
        message->setResponseCode(kResponseNO);
        return;
    }
    message->setResponseCode(kResponseYES);
    auto front = frontCompanyController();
    if (front) (void)front->parentToChild(message);
    switch (command->commandType()) {
    case kNavCommandSwitchCompany:
        if (auto switchCommand = std::dynamic_pointer_cast<SwitchCompanyNavigationCommand>(command)) {
            switchCompanies(switchCommand->item());
        }
        break;
    case kNavCommandSignOut:
        if (front) {
            // After the message has passed the controller and every window.
            base::DispatchQueue::main()->async([front] { front->closeCompany(); });
        }
        break;
    default:
        break;
    }
}

void ZKNCompaniesManager::switchCompanies(const std::shared_ptr<ui::MenuItem>& item) {
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        base::NotificationCenter::defaultCenter().post(kOfflineNavigationFailedNotification, shared_from_this());
        return;
    }
    auto realm = item ? item->representedObject().asObjectOf<OAuthRealmInfo>() : nullptr;
    if (auto mainMenu = ui::Application::shared().mainMenu()) {
        auto company = mainMenu->itemWithTag(kCompanyMenuTag);
        auto companyMenu = company ? company->submenu() : nullptr;
        auto switchItem = companyMenu ? companyMenu->itemWithTag(kSwitchCompanyMenuItemTag) : nullptr;
        if (auto list = switchItem ? switchItem->submenu() : nullptr) {
            for (const auto& entry : list->items()) {
                auto entryRealm = entry->representedObject().asObjectOf<OAuthRealmInfo>();
                const bool chosen = realm && entryRealm && entryRealm->id() == realm->id();
                entry->setState(chosen ? ui::ControlState::On : ui::ControlState::Off);
            }
        }
    }
    auto front = frontCompanyController();
    if (!front) return;
    if (auto signOn = front->signOnManager()) {
        signOn->switchRealm(realm);
        front->restoreWindowStatesForContext(signOn->userCompanyContext());
    }
}

void ZKNCompaniesManager::terminate() {
    isTerminating_ = true;
    for (const auto& controller : companyControllers()) controller->closeCompany();
}
