#pragma once

#include <functional>
#include <string>

namespace ui {

// Lines that other models (open menus, popovers, the status bar) add to Screen::describe; each part
// answers its lines, ending in line breaks, or nothing.
void addScreenPart(std::function<std::string()> part);

}  // namespace ui
