#pragma once

#include <memory>
#include <mutex>

#include "base/SequenceChecker.h"
#include "uiNavigation/ZKPNavigationCommand.h"

// Switches the accountant's client in the front window, after closing the other windows.
class SwitchVOContextNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "SwitchVOContextNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandSwitchVOContext; }
    bool isEqual(const base::Object& other) const override { return this == &other; }

    // The page's data for the switch.
    std::shared_ptr<base::Object> switchCompanyData() const {
        std::lock_guard lock(lock_);
        return switchCompanyData_;
    }
    void setSwitchCompanyData(std::shared_ptr<base::Object> data) {
        std::lock_guard lock(lock_);
        switchCompanyData_ = std::move(data);
    }

private:
    mutable base::Mutex lock_;
    std::shared_ptr<base::Object> switchCompanyData_;
};
