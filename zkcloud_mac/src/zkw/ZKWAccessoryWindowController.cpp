#include "zkw/ZKWAccessoryWindowController.h"

#include "base/SequenceChecker.h"
#include "uiNavigation/ZKNCompanyController.h"

std::shared_ptr<ui::Window> ZKWAccessoryWindowController::window() const {
    ZK_DCHECK_MAIN_THREAD();
    // Loading the window on first use is not a change a caller sees.
    return const_cast<ZKWAccessoryWindowController*>(this)->ui::WindowController::window();
}

void ZKWAccessoryWindowController::windowWillClose(ui::Window&) {
    ZK_DCHECK_MAIN_THREAD();
    terminate();
    leaveCompany();
}

void ZKWAccessoryWindowController::leaveCompany() {
    ZK_DCHECK_MAIN_THREAD();
    auto company = registeredCompanyController();
    if (!company) return;
    auto self = selfAccessory();  // the table may hold the last reference
    company->subWindowWillClose(std::static_pointer_cast<ZKNSubWindowControllerInterface>(self));
}
