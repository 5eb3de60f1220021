#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

namespace ui {
class ProgressIndicator;
class Window;
}  // namespace ui

// The download progress window: one progress bar from 0 to 100.
class ZKNAppUpdateWindowController : public base::Object {
public:
    std::string className() const override { return "ZKNAppUpdateWindowController"; }
    std::string windowNibName() const { return "ZKNAppUpdateWindow"; }

    // Made on first use.
    std::shared_ptr<ui::Window> window();
    std::shared_ptr<ui::ProgressIndicator> updateProgress() const { return updateProgress_.lock(); }
    void showWindow();
    void close();
    void setProgressPercent(double percent);

private:
    void windowDidLoad();
    std::shared_ptr<ui::Window> window_;
    std::weak_ptr<ui::ProgressIndicator> updateProgress_;
};
