#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"

namespace ui {

class Menu;

// A button that opens a menu of items and shows the chosen one. A pull-down button takes its first item
// as its title and offers the others.
class PopUpButton : public Button {
public:
    using Button::Button;
    static std::shared_ptr<PopUpButton> make(Rect frame = {}, bool pullsDown = false);

    // The items' menu, made on first use.
    std::shared_ptr<Menu> menu();
    void setMenu(const std::shared_ptr<Menu>& menu);
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool pullsDown) { pullsDown_ = pullsDown; }

    std::vector<std::string> itemTitles() const;
    void addItemWithTitle(std::string title);
    std::int64_t indexOfSelectedItem() const { return selected_; }
    void selectItemAtIndex(std::int64_t index) { selected_ = index; }
    // A person's choice of the item at index in the button's menu: selects it, then sends the item's own
    // action through the menu when it has one, else the button's action. Nothing when the button is
    // disabled or hidden, or the item is absent, hidden or a separator. Answers whether someone ran it.
    bool chooseItemAtIndex(std::int64_t index);
    bool acceptsFirstResponder() const override { return true; }

    // Pops the menu up at the button (when enabled and shown).
    void performClick() override;

private:
    std::shared_ptr<Menu> menu_;
    bool pullsDown_ = false;
    std::int64_t selected_ = -1;
};

}  // namespace ui
