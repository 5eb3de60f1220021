#pragma once

#include <cstdint>
#include <memory>

#include "ui/Event.h"
#include "ui/View.h"

// The strip at the top of the companion window. A press runs its own event loop until the mouse goes up,
// taking up the drags; the window stays where it is. Main thread only.
class WindowDragBarView : public ui::View {
public:
    // Left-mouse-up, mouse-moved, left-mouse-dragged, mouse-entered and mouse-exited.
    static constexpr std::uint64_t kTrackingEventMask =
        ui::eventMaskFor(ui::EventType::LeftMouseUp) | ui::eventMaskFor(ui::EventType::MouseMoved) |
        ui::eventMaskFor(ui::EventType::LeftMouseDragged) | ui::eventMaskFor(ui::EventType::MouseEntered) |
        ui::eventMaskFor(ui::EventType::MouseExited);

    static std::shared_ptr<WindowDragBarView> make(ui::Rect frame = {});
    using ui::View::View;

    // A click acts even when the window is not key.
    bool acceptsFirstMouse(const ui::Event*) const { return true; }
    bool mouseDownCanMoveWindow() const { return true; }
    void mouseDown(const ui::Event& event) override;

    // Drag events read by the last press.
    std::uint64_t dragsRead() const { return dragsRead_; }

private:
    std::uint64_t dragsRead_ = 0;
};
