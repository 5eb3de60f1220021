#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"
#include "ui/Responder.h"

namespace ui {

class Window;

// Manages one window: given at creation, or made the first time it is asked for by loadWindow (what the
// interface file named windowNibName would hold), after which windowDidLoad runs. Main thread only.
class WindowController : public Responder, public std::enable_shared_from_this<WindowController> {
public:
    WindowController() = default;
    explicit WindowController(std::shared_ptr<Window> window) : window_(std::move(window)) {}
    explicit WindowController(std::string windowNibName) : nibName_(std::move(windowNibName)) {}
    ~WindowController() override;

    const std::optional<std::string>& windowNibName() const { return nibName_; }
    // Loads the window when it is not loaded yet.
    std::shared_ptr<Window> window();
    void setWindow(std::shared_ptr<Window> window);
    bool isWindowLoaded() const { return window_ != nullptr; }
    // Brings the window to the front and makes it key.
    virtual void showWindow();
    // Closes the window (when loaded).
    virtual void close();

protected:
    // Builds the window and sets it with setWindow; by default none.
    virtual void loadWindow() {}
    virtual void windowDidLoad() {}
    base::SequenceChecker sequence_;

private:
    std::optional<std::string> nibName_;
    std::shared_ptr<Window> window_;
    bool loading_ = false;
};

}  // namespace ui
