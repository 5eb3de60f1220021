#pragma once

#include "uiNavigation/ZKPNavigationCommand.h"

// Turns the application into the menu-bar companion, after saving the front company's window states.
class TransformToSidelookNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "TransformToSidelookNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandTransformToSidelook; }
    bool isEqual(const base::Object& other) const override { return this == &other; }
};
