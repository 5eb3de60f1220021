#pragma once

namespace ui {

class Menu;

// A menu's delegate; every operation is optional.
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    // Before the menu is validated for display or for a key equivalent.
    virtual void menuNeedsUpdate(Menu&) {}
    virtual void menuWillOpen(Menu&) {}
    virtual void menuDidClose(Menu&) {}
};

}  // namespace ui
