#pragma once

#include <string>
#include <vector>

#include "ui/Rect.h"

namespace ui {

// The screens and what the person sees on them, as text.
class Screen {
public:
    // One line per visible window, front first ("Window "title" {x, y, w, h} key main"), its sheet and
    // content views on the next lines, indented, then the application-modal alerts ("Modal " and the
    // alert's line), the menus and popovers that are open, the status bar's items, the Dock badge and the
    // about panel. A hidden application shows "(application hidden)" before the windows that stay;
    // nothing open shows "(nothing on screen)".
    static std::string describe();

    // The screens' frames, the main screen first (1440 x 900 unless set).
    static std::vector<Rect> frames();
    static void setFrames(std::vector<Rect> frames);
    static Rect mainFrame();
    // The main screen less the menu bar (the status bar's thickness) at its top.
    static Rect mainVisibleFrame();
};

}  // namespace ui
