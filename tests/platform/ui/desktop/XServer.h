#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/graphics/Image.h"

namespace zktest {

// The test's own connection to the X server, playing the window manager and the person: focus, real key
// and pointer events through XTEST, close requests, and what the server shows. Apart from the tests because
// Xlib's macros clash with the toolkit's names.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool isOpen() const { return display_ != nullptr; }

    void focus(std::uint64_t window);
    // The colour at (x, y) of window (opaque).
    ui::RGBA pixel(std::uint64_t window, int x, int y);
    ui::Image screenshot(std::uint64_t window);
    // Presses key (a keysym name: "r", "Return") while holding the others ("Control_L").
    void pressKey(const std::string& key, std::initializer_list<const char*> held = {});
    // Moves the pointer to (x, y) of window and clicks the first button.
    void click(std::uint64_t window, int x, int y);
    // The window's title (_NET_WM_NAME) and the window holding the keyboard focus.
    std::string title(std::uint64_t window);
    std::uint64_t focused();
    // Resizes window as a window manager does when the person drags its edge; the window's size.
    void resize(std::uint64_t window, int width, int height);
    std::pair<int, int> size(std::uint64_t window);
    // The mapped windows at the top of the screen, bottom first.
    std::vector<std::uint64_t> mappedTopLevels();
    // WM_DELETE_WINDOW, as a window manager sends it when the person closes the window from its frame.
    void sendDeleteWindow(std::uint64_t window);

private:
    void* display_ = nullptr;  // Display*
};

}  // namespace zktest
