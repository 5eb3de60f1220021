/*
 * Turns left presses and drags anywhere in a movable window into window moves. sendEvent passes
 * them to mouseDown, which records where the window was grabbed, and then to mouseDragged, which
 * places the window so that this point stays under the pointer.
 */
#include "reusable/ZKNFramelessWindow.h"

#include "base/SequenceChecker.h"
#include "ui/Application.h"
#include "ui/Screen.h"

std::shared_ptr<ZKNFramelessWindow> ZKNFramelessWindow::make(ui::Rect contentRect, std::uint64_t styleMask) {
    auto window = std::make_shared<ZKNFramelessWindow>(contentRect, styleMask);
    window->registerWithApplication();
    return window;
}

ZKNFramelessWindow::ZKNFramelessWindow(ui::Rect contentRect, std::uint64_t /*styleMask*/)
    : ui::Window(std::string(), contentRect, ui::kWindowStyleBorderless) {
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
}

void ZKNFramelessWindow::sendEvent(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (isMovable()) {
        if (event.type == ui::EventType::LeftMouseDown) mouseDown(event);
        else if (event.type == ui::EventType::LeftMouseDragged) mouseDragged(event);
    }
    ui::Window::sendEvent(event);
}

void ZKNFramelessWindow::mouseDown(const ui::Event& event) { initialLocation_ = event.locationInWindow; }

void ZKNFramelessWindow::mouseDragged(const ui::Event&) {
    ZK_DCHECK_MAIN_THREAD();
    if (!isMovable()) return;
    const ui::Point mouse = ui::Application::shared().mouseLocation();
    ui::Rect visible;
    // Stops at the screen holding the pointer; when none does, the last screen in the list
    // supplies the limit.
    for (const ui::Rect& screen : ui::Screen::visibleFrames()) {
        visible = screen;
        if (screen.contains(mouse)) break;
    }
    const ui::Point current{mouse.x - frame().x, mouse.y - frame().y};
    // This comes down to mouse minus initialLocation_: a pointer at (500, 400) and a grab point of
    // (20, 10) put the origin at (480, 390).
    ui::Point origin{frame().x + current.x - initialLocation_.x, frame().y + current.y - initialLocation_.y};
    // The origin is the bottom edge, so the top is origin.y plus the height. With a visible top of
    // 800 and a height of 300, origin.y stops at 500; the other three sides are not limited.
    if (origin.y + frame().height > visible.maxY()) origin.y = visible.maxY() - frame().height;
    setFrameOrigin(origin);
}
