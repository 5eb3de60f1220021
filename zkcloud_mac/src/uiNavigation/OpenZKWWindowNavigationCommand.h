#pragma once

#include "uiNavigation/OpenZKWNavigationCommand.h"

// Opens a route in a new window, without asking about unsaved edits.
class OpenZKWWindowNavigationCommand : public OpenZKWNavigationCommand {
public:
    OpenZKWWindowNavigationCommand() {
        setMakeWindowKey(true);
        setOpenInNewWindow(true);
        setSkipDirtyCheck(true);
        setOkToOpenExisting(false);
    }
    std::string className() const override { return "OpenZKWWindowNavigationCommand"; }
    std::vector<std::int64_t> navigateAwayMessageTypes() const override { return {}; }
};
