/*
 * Builds a controller's window on first request and links the two, strongly towards the window and
 * weakly back.
 */
#include "ui/WindowController.h"

#include "ui/Window.h"

namespace ui {

WindowController::~WindowController() = default;

std::shared_ptr<Window> WindowController::window() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // While loading_ is set, a loadWindow override that calls window() gets the current pointer,
    // perhaps null, instead of recursing.
    if (!window_ && !loading_) {
        loading_ = true;
        loadWindow();
        loading_ = false;
        if (window_) windowDidLoad();
    }
    // A window given at construction learns its controller on first use.
    if (window_ && !window_->windowController()) window_->setWindowController(weak_from_this());
    return window_;
}

void WindowController::setWindow(std::shared_ptr<Window> window) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    window_ = std::move(window);
    if (window_) window_->setWindowController(weak_from_this());
}

void WindowController::showWindow() {
    if (auto w = window()) w->makeKeyAndOrderFront();
}

void WindowController::close() {
    // Reads window_ directly, since window() would load one just to close it.
    if (window_) window_->close();
}

}  // namespace ui
