/*
 * Carries the chosen menu item to the code that switches the company; the item is null until set.
 */
#pragma once

#include <memory>

#include "ui/MenuItem.h"
#include "uiNavigation/ZKPNavigationCommand.h"

// Moves the session to the company of the chosen switch-company menu item.
class SwitchCompanyNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "SwitchCompanyNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandSwitchCompany; }
    // Two commands for the same item are still different commands.
    bool isEqual(const base::Object& other) const override { return this == &other; }

    const std::shared_ptr<ui::MenuItem>& item() const { return item_; }
    void setItem(std::shared_ptr<ui::MenuItem> item) { item_ = std::move(item); }

private:
    // Held strongly, so the item outlives a rebuild of its menu.
    std::shared_ptr<ui::MenuItem> item_;
};
