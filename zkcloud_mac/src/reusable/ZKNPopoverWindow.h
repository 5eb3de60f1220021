#pragma once

#include <memory>

#include "ui/PopoverWindow.h"

// A popover window that never becomes the key window.
class ZKNPopoverWindow : public ui::PopoverWindow {
public:
    static std::shared_ptr<ZKNPopoverWindow> make(ui::Rect frame = {}) {
        auto window = std::make_shared<ZKNPopoverWindow>(frame);
        window->registerWithApplication();
        return window;
    }
    using ui::PopoverWindow::PopoverWindow;
    bool canBecomeKeyWindow() const override { return false; }
};
