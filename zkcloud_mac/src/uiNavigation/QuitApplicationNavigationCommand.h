#pragma once

#include "uiNavigation/ZKPNavigationCommand.h"

// Quits after asking every window about unsaved edits.
class QuitApplicationNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "QuitApplicationNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandQuit; }
    bool isEqual(const base::Object& other) const override { return this == &other; }
};
