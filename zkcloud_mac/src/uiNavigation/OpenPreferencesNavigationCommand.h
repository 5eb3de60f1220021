/*
 * Carries the tab to select to the code that opens the preferences window; it is 0 unless set.
 */
#pragma once

#include <cstdint>

#include "uiNavigation/ZKPNavigationCommand.h"

// Opens the preferences window.
class OpenPreferencesNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "OpenPreferencesNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandOpenPreferences; }

    std::int64_t tabToSelect() const { return tabToSelect_; }
    void setTabToSelect(std::int64_t tab) { tabToSelect_ = tab; }

protected:
    bool isOfMyClass(const ZKPNavigationCommand& candidate) const override {
        // The cast also accepts a class derived from this one, so a subclass counts as the same
        // kind of command.
        return dynamic_cast<const OpenPreferencesNavigationCommand*>(&candidate) != nullptr;
    }

private:
    std::int64_t tabToSelect_ = 0;
};
