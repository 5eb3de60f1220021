#pragma once

#include <memory>
#include <string>

#include "ui/Window.h"

// The window class of the company windows: it can refuse to become key (while a modal lock holds it).
class ZKNWindow : public ui::Window {
public:
    static std::shared_ptr<ZKNWindow> make(std::string title, ui::Rect frame,
                                           std::uint64_t styleMask = ui::kWindowStyleStandard);
    using ui::Window::Window;

    bool keyWindowIsDisallowed() const { return keyWindowIsDisallowed_; }
    void setKeyWindowIsDisallowed(bool disallowed) { keyWindowIsDisallowed_ = disallowed; }
    bool canBecomeKeyWindow() const override { return !keyWindowIsDisallowed_ && ui::Window::canBecomeKeyWindow(); }

private:
    bool keyWindowIsDisallowed_ = false;
};
