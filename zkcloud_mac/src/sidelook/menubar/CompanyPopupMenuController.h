#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "sidelook/menubar/SidelookMenuController.h"

namespace base {
struct Notification;
}

// The companion window's go-to menu: twelve items that open company pages by smart link, enabled only
// while signed in, titled from the localization or the company's terminology. Main thread only.
class CompanyPopupMenuController : public SidelookMenuController {
public:
    static constexpr std::string_view kNibName = "CompanyPopupMenu";

    struct ItemSpec {
        std::shared_ptr<ui::MenuItem> CompanyPopupMenuController::* outlet;
        const char* titleKey;
        const char* title;
        const char* action;
        std::string_view smartLink;
    };
    // The items in menu order.
    static const std::vector<ItemSpec>& itemSpecs();

    CompanyPopupMenuController() = default;

    void rebuildMenus() override;
    void setMenuItemTitles();
    void tokenDidUpdate(const base::Notification& notification);
    void rebuildMenuItemsOnCountryChanged(const base::Notification& notification);

    const std::shared_ptr<ui::MenuItem>& homeMenuItem() const { return homeMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& customersMenuItem() const { return customersMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& vendorsMenuItem() const { return vendorsMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& employeesMenuItem() const { return employeesMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& bankingMenuItem() const { return bankingMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& salesMenuItem() const { return salesMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& expensesMenuItem() const { return expensesMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& registersMenuItem() const { return registersMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& printChecksMenuItem() const { return printChecksMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& reportsMenuItem() const { return reportsMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& taxesMenuItem() const { return taxesMenuItem_; }
    const std::shared_ptr<ui::MenuItem>& appsMenuItem() const { return appsMenuItem_; }

protected:
    void buildLayout() override;
    void awakeFromNib() override;

private:
    std::shared_ptr<ui::MenuItem> homeMenuItem_;
    std::shared_ptr<ui::MenuItem> customersMenuItem_;
    std::shared_ptr<ui::MenuItem> vendorsMenuItem_;
    std::shared_ptr<ui::MenuItem> employeesMenuItem_;
    std::shared_ptr<ui::MenuItem> bankingMenuItem_;
    std::shared_ptr<ui::MenuItem> salesMenuItem_;
    std::shared_ptr<ui::MenuItem> expensesMenuItem_;
    std::shared_ptr<ui::MenuItem> registersMenuItem_;
    std::shared_ptr<ui::MenuItem> printChecksMenuItem_;
    std::shared_ptr<ui::MenuItem> reportsMenuItem_;
    std::shared_ptr<ui::MenuItem> taxesMenuItem_;
    std::shared_ptr<ui::MenuItem> appsMenuItem_;
    std::vector<base::ObserverToken> observations_;
};
