/*
 * Creates a window and registers it with the application before returning it.
 */
#include "reusable/ZKNWindow.h"

std::shared_ptr<ZKNWindow> ZKNWindow::make(std::string title, ui::Rect frame, std::uint64_t styleMask) {
    auto window = std::make_shared<ZKNWindow>(std::move(title), frame, styleMask);
    window->registerWithApplication();
    return window;
}
