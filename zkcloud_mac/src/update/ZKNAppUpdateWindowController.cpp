#include "update/ZKNAppUpdateWindowController.h"

#include "ui/ProgressIndicator.h"
#include "ui/View.h"
#include "ui/Window.h"

std::shared_ptr<ui::Window> ZKNAppUpdateWindowController::window() {
    if (!window_) windowDidLoad();
    return window_;
}

void ZKNAppUpdateWindowController::windowDidLoad() {
    window_ = ui::Window::make("Zelkara", {0, 0, 420, 110}, ui::kWindowStyleTitled);
    auto content = ui::View::make({0, 0, 420, 110});
    auto progress = ui::ProgressIndicator::make({20, 40, 380, 20});
    progress->setIndeterminate(false);
    progress->setMinValue(0);
    progress->setMaxValue(100);
    content->addSubview(progress);
    window_->setContentView(content);
    updateProgress_ = progress;
}

void ZKNAppUpdateWindowController::showWindow() { window()->makeKeyAndOrderFront(); }

void ZKNAppUpdateWindowController::close() {
    if (window_) window_->close();
}

void ZKNAppUpdateWindowController::setProgressPercent(double percent) {
    if (auto progress = updateProgress()) progress->setDoubleValue(percent);
}
