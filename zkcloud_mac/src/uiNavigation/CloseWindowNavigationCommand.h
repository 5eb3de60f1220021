#pragma once

#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKPNavigationCommand.h"

// Closes its window after asking whether the window may close and its page be left.
class CloseWindowNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "CloseWindowNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandCloseWindow; }
    std::vector<std::int64_t> navigateAwayMessageTypes() const override { return {kWindowCanClose, kViewCanClose}; }
    bool isEqual(const base::Object& other) const override { return this == &other; }
};
