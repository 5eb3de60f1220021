#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/SequenceChecker.h"
#include "ui/Rect.h"
#include "ui/WindowDelegate.h"

namespace ui {

class Alert;

inline constexpr std::string_view kWindowWillCloseNotification = "WindowWillCloseNotification";

// A window as a person would see it: title, frame, visibility, key and main state, an attached sheet.
// Main thread only.
class Window : public std::enable_shared_from_this<Window> {
public:
    static std::shared_ptr<Window> make(std::string title = {}, Rect frame = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }
    void setDelegate(const std::shared_ptr<WindowDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<WindowDelegate> delegate() const { return delegate_.lock(); }

    bool isVisible() const { return visible_; }
    bool isKeyWindow() const;
    bool isMainWindow() const;
    // Shows the window in front of the others.
    void orderFront();
    // Shows it in front and makes it the key and main window.
    void makeKeyAndOrderFront();
    // Hides it; the frontmost remaining window becomes key and main.
    void orderOut();
    // As the close button: asks the delegate, then closes. Answers whether it closed.
    bool performClose();
    // Closes without asking: the delegate's will-close, "will close", then hidden.
    void close();

    // The window keeps its sheet until the sheet goes away.
    std::shared_ptr<Alert> attachedSheet() const { return sheet_; }
    void setAttachedSheet(const std::shared_ptr<Alert>& sheet) { sheet_ = sheet; }

private:
    base::SequenceChecker sequence_;  // main thread only
    Window() = default;
    std::string title_;
    Rect frame_;
    bool visible_ = false;
    std::weak_ptr<WindowDelegate> delegate_;
    std::shared_ptr<Alert> sheet_;
};

}  // namespace ui
