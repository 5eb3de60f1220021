#include "ui/Screen.h"

#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/ScreenParts.h"
#include "ui/Toolbar.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

std::vector<Rect>& screenFrames() {
    static std::vector<Rect> frames{{0, 0, 1440, 900}};
    return frames;
}

std::vector<std::function<std::string()>>& parts() {
    static std::vector<std::function<std::string()>> all;
    return all;
}

}  // namespace

void addScreenPart(std::function<std::string()> part) { parts().push_back(std::move(part)); }

std::string Screen::describe() {
    Application& app = Application::shared();
    std::string out;
    if (app.isHidden()) out += "(application hidden)\n";
    for (const auto& window : app.windows()) {
        if (app.isHidden() && window->canHide()) continue;
        out += window->describe() + "\n";
        if (auto toolbar = window->toolbar(); toolbar && toolbar->isVisible()) out += "  " + toolbar->describe() + "\n";
        if (auto sheet = window->attachedSheet(); sheet && sheet->isShown()) out += "  Sheet " + sheet->describe() + "\n";
        if (auto sheet = window->attachedSheetWindow()) out += "  Sheet " + sheet->describe() + "\n";
        if (auto content = window->contentView(); content && !content->subviews().empty())
            for (const auto& sub : content->subviews()) out += sub->describeTree(2);
    }
    if (app.isHidden()) return out;
    for (const auto& alert : app.modalAlerts()) out += "Modal " + alert->describe() + "\n";
    for (const auto& part : parts()) out += part();
    if (const auto& about = app.aboutPanel()) {
        out += "About panel";
        for (const auto& [key, value] : *about) out += " " + key + "=\"" + value + "\"";
        out += "\n";
    }
    if (!app.dockTile().badgeLabel().empty()) out += "Dock badge \"" + app.dockTile().badgeLabel() + "\"\n";
    if (out.empty()) out = "(nothing on screen)\n";
    return out;
}

std::vector<Rect> Screen::frames() { return screenFrames(); }
void Screen::setFrames(std::vector<Rect> frames) { screenFrames() = std::move(frames); }
Rect Screen::mainFrame() { return screenFrames().empty() ? Rect{} : screenFrames().front(); }

std::vector<Rect> Screen::visibleFrames() {
    std::vector<Rect> out = frames();
    if (!out.empty()) out.front() = mainVisibleFrame();
    return out;
}

Rect Screen::mainVisibleFrame() {
    Rect r = mainFrame();
    r.height -= 22;  // the menu bar
    return r;
}

}  // namespace ui
