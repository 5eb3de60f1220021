#pragma once

#include <string>

namespace ui {

// The application's Dock tile: its badge label (empty: no badge).
class DockTile {
public:
    const std::string& badgeLabel() const { return badgeLabel_; }
    void setBadgeLabel(std::string label) { badgeLabel_ = std::move(label); }

private:
    std::string badgeLabel_;
};

}  // namespace ui
