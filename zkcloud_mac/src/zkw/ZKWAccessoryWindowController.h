#pragma once

#include <memory>

#include "base/Object.h"
#include "ui/WindowController.h"
#include "ui/WindowDelegate.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"

namespace ui {
class ProgressIndicator;
}

// An accessory window of a company session (a popup or a PDF window): the company controller that
// registered it keeps it in its sub-window table and is told when it closes. It is its window's delegate.
// Main thread.
class ZKWAccessoryWindowController : public ui::WindowController,
                                     public ZKNSubWindowControllerInterface,
                                     public ui::WindowDelegate,
                                     public base::Object {
public:
    std::string className() const override { return "ZKWAccessoryWindowController"; }

    std::shared_ptr<ui::Window> window() const override;
    void close() override { ui::WindowController::close(); }
    void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) override { companyController_ = controller; }
    std::shared_ptr<ZKNCompanyController> registeredCompanyController() const { return companyController_.lock(); }
    const std::shared_ptr<ui::ProgressIndicator>& activityIndicator() const { return activityIndicator_; }

    // Releases what the window holds; nothing here.
    virtual void terminate() {}
    // Terminates, then leaves the company's sub-window table.
    void windowWillClose(ui::Window& window) override;

protected:
    void leaveCompany();
    std::shared_ptr<ZKWAccessoryWindowController> selfAccessory() {
        return std::static_pointer_cast<ZKWAccessoryWindowController>(shared_from_this());
    }

    std::shared_ptr<ui::ProgressIndicator> activityIndicator_;

private:
    std::weak_ptr<ZKNCompanyController> companyController_;
};
