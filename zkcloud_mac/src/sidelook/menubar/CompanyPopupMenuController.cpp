#include "sidelook/menubar/CompanyPopupMenuController.h"

#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "sidelook/SidelookText.h"
#include "sidelook/SmartLinks.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "zkw/ZKWCommon.h"

const std::vector<CompanyPopupMenuController::ItemSpec>& CompanyPopupMenuController::itemSpecs() {
    using C = CompanyPopupMenuController;
    static const std::vector<ItemSpec> specs = {
        {&C::homeMenuItem_, "SIDELOOK.MENUITEM.LABEL.HOME", "Home", "gotoHomeAction:", sidelook::kSmartLinkHome},
        {&C::customersMenuItem_, "SIDELOOK.MENUITEM.LABEL.CUSTOMERS", "Customers", "gotoCustomersAction:",
         sidelook::kSmartLinkCustomers},
        {&C::vendorsMenuItem_, "SIDELOOK.MENUITEM.LABEL.VENDORS", "Vendors", "gotoVendorsAction:", sidelook::kSmartLinkVendors},
        {&C::employeesMenuItem_, "SIDELOOK.MENUITEM.LABEL.EMPLOYEES", "Employees", "gotoEmployeesAction:",
         sidelook::kSmartLinkEmployees},
        {&C::bankingMenuItem_, "SIDELOOK.MENUITEM.LABEL.BANKINGTXNS", "Banking Transactions", "gotoBankingAction:",
         sidelook::kSmartLinkBanking},
        {&C::salesMenuItem_, "SIDELOOK.MENUITEM.LABEL.SALESTXNS", "Sales Transactions", "gotoSalesAction:",
         sidelook::kSmartLinkSales},
        {&C::expensesMenuItem_, "SIDELOOK.MENUITEM.LABEL.EXPENSETXNS", "Expense Transactions", "gotoExpensesAction:",
         sidelook::kSmartLinkExpenses},
        {&C::registersMenuItem_, "SIDELOOK.MENUITEM.LABEL.REGISTERS", "Registers", "gotoRegistersAction:",
         sidelook::kSmartLinkRegisters},
        {&C::printChecksMenuItem_, "SIDELOOK.MENUITEM.LABEL.PRINTCHECKS", "Print Checks", "gotoPrintChecksAction:",
         sidelook::kSmartLinkPrintChecks},
        {&C::reportsMenuItem_, "SIDELOOK.MENUITEM.LABEL.REPORTS", "Reports", "gotoReportsAction:", sidelook::kSmartLinkReports},
        {&C::taxesMenuItem_, "SIDELOOK.MENUITEM.LABEL.TAXES", "Taxes", "gotoTaxesAction:", sidelook::kSmartLinkTaxes},
        {&C::appsMenuItem_, "SIDELOOK.MENUITEM.LABEL.APPCENTER", "App Center", "gotoApps:", sidelook::kSmartLinkAppCenter},
    };
    return specs;
}

void CompanyPopupMenuController::buildLayout() {
    ZK_DCHECK_MAIN_THREAD();
    // Enabling follows the sign-in state (rebuildMenus), not validation.
    menu()->setAutoenablesItems(false);
    std::weak_ptr<SidelookMenuController> weak = weak_from_this();
    for (const auto& spec : itemSpecs()) {
        if (spec.outlet == &CompanyPopupMenuController::customersMenuItem_ ||
            spec.outlet == &CompanyPopupMenuController::bankingMenuItem_ ||
            spec.outlet == &CompanyPopupMenuController::reportsMenuItem_)
            menu()->addItem(ui::MenuItem::separatorItem());
        this->*spec.outlet = addItem(spec.action);
        const std::string link(spec.smartLink);
        setActionHandler(spec.action, [weak, link](ui::UserInterfaceItem*) {
            auto self = weak.lock();
            if (!self) return;
            if (auto window = self->statusItemWindowController()) window->goToSmartLink(link);
        });
    }
}

void CompanyPopupMenuController::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    setMenuItemTitles();
    rebuildMenus();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<CompanyPopupMenuController> weak =
        std::static_pointer_cast<CompanyPopupMenuController>(shared_from_this());
    observations_.push_back(center.addObserver(kZKW_TOKEN_DATA_DID_UPDATE, nullptr, [weak](const base::Notification& n) {
        if (auto self = weak.lock()) self->tokenDidUpdate(n);
    }));
    observations_.push_back(center.addObserver(ZKP_COMPANY_COUNTRY_CHANGED, nullptr, [weak](const base::Notification& n) {
        if (auto self = weak.lock()) self->rebuildMenuItemsOnCountryChanged(n);
    }));
}

void CompanyPopupMenuController::setMenuItemTitles() {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& spec : itemSpecs())
        if (const auto& item = this->*spec.outlet) item->setTitle(sidelook::localized(spec.titleKey, spec.title));
}

void CompanyPopupMenuController::rebuildMenus() {
    ZK_DCHECK_MAIN_THREAD();
    auto companion = StatusItemController::sharedMenuBarController();
    const bool signedIn = companion && companion->isLoggedIn();
    for (const auto& spec : itemSpecs())
        if (const auto& item = this->*spec.outlet) item->setEnabled(signedIn);
    if (appsMenuItem_) appsMenuItem_->setHidden(ZKWCommon::isAppStoreDistributionChannel());
}

void CompanyPopupMenuController::tokenDidUpdate(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto labels = notification.objectAs<base::Value>();
    if (!labels) return;
    if (const base::Dictionary* tokens = labels->asDictionary()) {
        auto retitle = [&](const char* key, const std::shared_ptr<ui::MenuItem>& item) {
            const base::Value* title = tokens->find(key);
            if (item && title && title->isString()) item->setTitle(*title->asString());
        };
        retitle("Customers", customersMenuItem_);
        retitle("Expenses", expensesMenuItem_);
    }
    rebuildMenus();
}

void CompanyPopupMenuController::rebuildMenuItemsOnCountryChanged(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    setMenuItemTitles();
    rebuildMenus();
}
