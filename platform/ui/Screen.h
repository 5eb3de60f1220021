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
    // alert's line), the menus that are open, the Dock badge and the about panel. Popovers, panels and
    // status items show as the windows they are in (popovers and status items at their levels, panels as
    // sheets of their windows). A hidden application shows "(application hidden)" before the windows that stay;
    // nothing open shows "(nothing on screen)".
    static std::string describe();

    // The screens' frames, the main screen first (1440 x 900 unless set).
    static std::vector<Rect> frames();
    static void setFrames(std::vector<Rect> frames);
    static Rect mainFrame();
    // The main screen less the menu bar (the status bar's thickness) at its top.
    static Rect mainVisibleFrame();
    // The visible frames of all screens in the order of frames(): the main one less the menu bar.
    static std::vector<Rect> visibleFrames();
};

}  // namespace ui
