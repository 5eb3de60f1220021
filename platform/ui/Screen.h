#pragma once

#include <string>

namespace ui {

// What the person sees, as text.
class Screen {
public:
    // One line per visible window, front first ("Window "title" {x, y, w, h} key main"), its sheet on the
    // next line, indented, then the application-modal alerts ("Modal " and the alert's line). A hidden
    // application shows "(application hidden)"; nothing open shows "(nothing on screen)".
    static std::string describe();
};

}  // namespace ui
