#include "uiNavigation/ZKNToolbarItem.h"

#include "ui/SegmentedControl.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"

void ZKNToolbarItem::validate() {
    auto company = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    const bool enabled = !(company && company->isUiLocked());
    if (auto segments = std::dynamic_pointer_cast<ui::SegmentedControl>(view())) {
        segments->setEnabled(enabled, 0);
        segments->setEnabled(enabled, 1);
    }
    setEnabled(enabled);
}
