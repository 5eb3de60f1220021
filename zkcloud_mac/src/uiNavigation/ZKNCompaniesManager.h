#pragma once

#include <memory>
#include <string>

#include "app/CompaniesManager.h"
#include "uiNavigation/ZKNCommandChain.h"

namespace ui {
class MenuItem;
}
class ZKNCompanyController;
class ZKNMessage;
class ZKPUserCompanyContext;

// The open company sessions of the process, the front one first. It always holds at least one company
// controller: closing the last one makes a fresh one first. Below the application delegate in the
// controller chain; every message it does not handle itself goes to the front company controller. Main
// thread; the list itself is guarded by the base class.
class ZKNCompaniesManager : public CompaniesManager,
                            public ZKNCommandChain,
                            public std::enable_shared_from_this<ZKNCompaniesManager> {
public:
    std::string className() const override { return "ZKNCompaniesManager"; }

    // Made, with its first company controller, on first use.
    static std::shared_ptr<ZKNCompaniesManager> sharedInstance();
    // Forgets the shared instance; the next sharedInstance() makes a new manager.
    static void cleanup();

    ZKNCompaniesManager();

    std::shared_ptr<ZKNCompanyController> frontCompanyController() const;
    std::shared_ptr<ZKPUserCompanyContext> frontUserCompanyContext() const;

    // Removes the controller; the last one is first replaced by a new controller.
    void removeController(const std::shared_ptr<ZKNCompanyController>& controller);
    // Called by a company controller whose company closed.
    void companyClosed(const std::shared_ptr<ZKNCompanyController>& controller);

    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;
    void performNavigationCommand(const std::shared_ptr<ZKNMessage>& message);
    // The item's represented object is the chosen realm.
    void switchCompanies(const std::shared_ptr<ui::MenuItem>& item);
    // Closes every company without replacing them.
    void terminate();

    bool isTerminating() const { return isTerminating_; }
    void setIsTerminating(bool terminating) { isTerminating_ = terminating; }

private:
    bool isTerminating_ = false;
};
