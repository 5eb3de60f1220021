#pragma once

#include "uiNavigation/ZKPNavigationCommand.h"

// Closes its window after asking about unsaved edits.
class CloseWindowNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "CloseWindowNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandCloseWindow; }
};
