/*
 * Keeps the open company controllers and their contexts in two lists that match index for index,
 * both guarded by one mutex. Adding appends to both lists and removing takes from both, while the
 * two setters replace one list each, so a caller that replaces one must replace the other to keep
 * them matched. Lookups answer null when nothing fits, and the list getters hand out copies.
 */
#include "app/CompaniesManager.h"

#include <algorithm>

#include "app/CompanyController.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Error.h"

std::size_t CompaniesManager::count() const {
    std::lock_guard lock(mutex_);
    return companyControllers_.size();
}

std::shared_ptr<CompanyController> CompaniesManager::objectAtIndex(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= companyControllers_.size()) throw base::InternalInconsistency("Index out of bounds!");
    return companyControllers_[index];
}

void CompaniesManager::addController(const std::shared_ptr<CompanyController>& controller) {
    std::lock_guard lock(mutex_);
    companyControllers_.push_back(controller);
    // A null controller still adds a null context, so that the indexes of the two lists stay
    // equal.
    userCompanyContexts_.push_back(controller ? controller->userCompanyContext() : nullptr);
}

void CompaniesManager::removeController(const std::shared_ptr<CompanyController>& controller) {
    std::lock_guard lock(mutex_);
    auto found = std::find(companyControllers_.begin(), companyControllers_.end(), controller);
    if (found == companyControllers_.end()) return;
    const auto context = controller ? controller->userCompanyContext() : nullptr;
    // Only the context list changes here, so the iterator found above is still valid for the erase
    // that follows.
    std::erase(userCompanyContexts_, context);
    companyControllers_.erase(found);
}

std::shared_ptr<CompanyController> CompaniesManager::companyControllerForContext(
    const std::shared_ptr<ZKPUserCompanyContext>& context) const {
    std::lock_guard lock(mutex_);
    for (const auto& controller : companyControllers_)
        if (controller && controller->userCompanyContext() == context) return controller;
    return nullptr;
}

std::shared_ptr<ZKPUserCompanyContext> CompaniesManager::userCompanyContextForAuthId(
    const std::optional<std::string>& authId, const std::optional<std::string>& realmId) const {
    const std::string wanted = ZKPUserCompanyContext::stringIdForAuthId(authId, realmId);
    // Walks a copy of the list, so the manager's lock is not held while stringId() runs.
    for (const auto& context : userCompanyContexts())
        if (context && context->stringId() == wanted) return context;
    return nullptr;
}

CompaniesManager::Controllers CompaniesManager::companyControllers() const {
    std::lock_guard lock(mutex_);
    return companyControllers_;
}

void CompaniesManager::setCompanyControllers(Controllers controllers) {
    std::lock_guard lock(mutex_);
    companyControllers_ = std::move(controllers);
}

CompaniesManager::Contexts CompaniesManager::userCompanyContexts() const {
    std::lock_guard lock(mutex_);
    return userCompanyContexts_;
}

void CompaniesManager::setUserCompanyContexts(Contexts contexts) {
    std::lock_guard lock(mutex_);
    userCompanyContexts_ = std::move(contexts);
}
