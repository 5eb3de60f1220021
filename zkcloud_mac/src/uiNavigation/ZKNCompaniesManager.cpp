/*
 * Holds the process-wide company controllers in its base class's list, to which the constructor
 * adds the first. The front company and its user context are looked up on each call instead of
 * being kept, so they follow changes of the list.
 */
#include "uiNavigation/ZKNCompaniesManager.h"

#include "app/CompanyController.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"

std::shared_ptr<ZKNCompaniesManager> ZKNCompaniesManager::sharedInstance() {
    return sharedInstanceOf<ZKNCompaniesManager>();
}

void ZKNCompaniesManager::cleanup() { cleanupOf<ZKNCompaniesManager>(); }

ZKNCompaniesManager::ZKNCompaniesManager() { addController(CompanyController::make<ZKNCompanyController>()); }

std::shared_ptr<ZKNCompanyController> ZKNCompaniesManager::frontCompanyController() const {
    const auto controllers = companyControllers();
    if (controllers.empty()) return nullptr;
    // The list holds the general controller type; the cast gives null if the first entry is of
    // another class.
    return std::dynamic_pointer_cast<ZKNCompanyController>(controllers.front());
}

std::shared_ptr<ZKPUserCompanyContext> ZKNCompaniesManager::frontUserCompanyContext() const {
    const auto front = frontCompanyController();
    // Null when there is no front controller, so callers must test the result.
    return front ? front->userCompanyContext() : nullptr;
}

void ZKNCompaniesManager::removeController(const std::shared_ptr<ZKNCompanyController>& controller) {
    CompaniesManager::removeController(controller);
}

void ZKNCompaniesManager::companyClosed(const std::shared_ptr<ZKNCompanyController>& controller) {
    (void)controller;
}

std::shared_ptr<ZKNMessage> ZKNCompaniesManager::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    return message;
}

void ZKNCompaniesManager::performNavigationCommand(const std::shared_ptr<ZKNMessage>& message) { (void)message; }

void ZKNCompaniesManager::switchCompanies(const std::shared_ptr<ui::MenuItem>& item) { (void)item; }

void ZKNCompaniesManager::terminate() { isTerminating_ = true; }
