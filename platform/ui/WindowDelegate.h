#pragma once

namespace ui {

class Window;

// A window's delegate; every operation is optional.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual bool windowShouldClose(Window&) { return true; }
    virtual void windowWillClose(Window&) {}
};

}  // namespace ui
