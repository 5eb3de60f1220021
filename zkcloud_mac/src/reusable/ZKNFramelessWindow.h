#pragma once

#include <cstdint>
#include <memory>

#include "ui/Window.h"

// A borderless, shadowed, transparent window that a person moves by dragging its background; its top
// never goes above the visible area of the screen under the pointer. It can become key. Main thread only.
class ZKNFramelessWindow : public ui::Window {
public:
    // The given style is ignored: borderless, not opaque, with shadow, clear background.
    static std::shared_ptr<ZKNFramelessWindow> make(ui::Rect contentRect, std::uint64_t styleMask = ui::kWindowStyleBorderless);
    ZKNFramelessWindow(ui::Rect contentRect, std::uint64_t styleMask);

    const ui::Point& initialLocation() const { return initialLocation_; }
    bool hasShadow() const { return hasShadow_; }
    bool canBecomeKeyWindow() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }

    // Left presses and drags go to the window's own handlers first (when movable), then as usual.
    void sendEvent(const ui::Event& event) override;
    void mouseDown(const ui::Event& event) override;
    void mouseDragged(const ui::Event& event) override;

private:
    ui::Point initialLocation_;
    bool hasShadow_ = true;
};
