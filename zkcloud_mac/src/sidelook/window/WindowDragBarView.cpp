#include "sidelook/window/WindowDragBarView.h"

#include "base/Date.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

std::shared_ptr<WindowDragBarView> WindowDragBarView::make(ui::Rect frame) {
    return std::make_shared<WindowDragBarView>(frame);
}

namespace {

// The visible frame of the screen that holds origin (the main screen's when none does).
ui::Rect visibleFrameOfScreenAt(ui::Point origin) {
    const auto frames = ui::Screen::frames();
    const auto visible = ui::Screen::visibleFrames();
    for (std::size_t i = 0; i < frames.size() && i < visible.size(); ++i)
        if (frames[i].contains(origin)) return visible[i];
    return ui::Screen::mainVisibleFrame();
}

}  // namespace

void WindowDragBarView::mouseDown(const ui::Event&) {
    auto self = shared_from_this();
    dragsRead_ = 0;
    auto& app = ui::Application::shared();
    for (;;) {
        // Without time limit; none when no event can come any more (nothing waits and nothing runs).
        auto event = app.nextEventMatchingMask(kTrackingEventMask, base::Date::distantFuture(),
                                               ui::kEventTrackingRunLoopMode, true);
        if (!event || event->type == ui::EventType::LeftMouseUp) break;
        if (event->type != ui::EventType::LeftMouseDragged) continue;
        auto window = this->window();
        if (!window) continue;
        const ui::Point pointer = event->locationInWindow;
        const ui::Rect frame = window->frame();
        const ui::Rect visible = visibleFrameOfScreenAt({frame.x, frame.y});
        (void)pointer;  // read, as is the frame and the visible frame; the window is not moved
        (void)visible;
        ++dragsRead_;
    }
}
