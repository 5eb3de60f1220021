#include "ui/WindowController.h"

#include "ui/Window.h"

namespace ui {

WindowController::~WindowController() = default;

std::shared_ptr<Window> WindowController::window() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!window_ && !loading_) {
        loading_ = true;
        loadWindow();
        loading_ = false;
        if (window_) windowDidLoad();
    }
    return window_;
}

void WindowController::setWindow(std::shared_ptr<Window> window) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    window_ = std::move(window);
}

void WindowController::showWindow() {
    if (auto w = window()) w->makeKeyAndOrderFront();
}

void WindowController::close() {
    if (window_) window_->close();
}

}  // namespace ui
