#pragma once

#include <string>
#include <vector>

#include "ui/Button.h"

namespace ui {

// A button that opens a menu of items and shows the chosen one.
class PopUpButton : public Button {
public:
    using Button::Button;
    const std::vector<std::string>& itemTitles() const { return items_; }
    void addItemWithTitle(std::string title) { items_.push_back(std::move(title)); }
    std::int64_t indexOfSelectedItem() const { return selected_; }
    void selectItemAtIndex(std::int64_t index) { selected_ = index; }
    bool acceptsFirstResponder() const override { return true; }

private:
    std::vector<std::string> items_;
    std::int64_t selected_ = -1;
};

}  // namespace ui
