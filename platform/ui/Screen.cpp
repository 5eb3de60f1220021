#include "ui/Screen.h"

#include <cstdio>

#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace ui {
namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

std::string Screen::describe() {
    const Application& app = Application::shared();
    if (app.isHidden()) return "(application hidden)\n";
    std::string out;
    for (const auto& window : app.windows()) {
        const Rect& f = window->frame();
        out += "Window \"" + window->title() + "\" {" + number(f.x) + ", " + number(f.y) + ", " + number(f.width) +
               ", " + number(f.height) + "}";
        if (window->isKeyWindow()) out += " key";
        if (window->isMainWindow()) out += " main";
        out += "\n";
        if (auto sheet = window->attachedSheet(); sheet && sheet->isShown()) out += "  Sheet " + sheet->describe() + "\n";
    }
    for (const auto& alert : app.modalAlerts()) out += "Modal " + alert->describe() + "\n";
    if (out.empty()) out = "(nothing on screen)\n";
    return out;
}

}  // namespace ui
