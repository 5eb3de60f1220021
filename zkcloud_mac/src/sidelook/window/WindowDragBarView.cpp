#include "sidelook/window/WindowDragBarView.h"

#include "base/Date.h"
#include "base/SequenceChecker.h"
#include "ui/Application.h"

std::shared_ptr<WindowDragBarView> WindowDragBarView::make(ui::Rect frame) {
    return std::make_shared<WindowDragBarView>(frame);
}

void WindowDragBarView::mouseDown(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    auto self = shared_from_this();
    dragsRead_ = 0;
    auto& app = ui::Application::shared();
    for (;;) {
        // Without time limit; none when no event can come any more (nothing waits and nothing runs).
        auto event = app.nextEventMatchingMask(kTrackingEventMask, base::Date::distantFuture(),
                                               ui::kEventTrackingRunLoopMode, true);
        if (!event || event->type == ui::EventType::LeftMouseUp) break;
        if (event->type != ui::EventType::LeftMouseDragged) continue;
        // A drag in a window is taken up; nothing moves.
        if (window()) ++dragsRead_;
    }
}
