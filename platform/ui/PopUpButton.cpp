#include "ui/PopUpButton.h"

#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace ui {

std::shared_ptr<PopUpButton> PopUpButton::make(Rect frame, bool pullsDown) {
    auto button = std::make_shared<PopUpButton>(frame);
    button->pullsDown_ = pullsDown;
    return button;
}

std::shared_ptr<Menu> PopUpButton::menu() {
    if (!menu_) menu_ = Menu::make();
    return menu_;
}

void PopUpButton::setMenu(const std::shared_ptr<Menu>& menu) { menu_ = menu; }

std::vector<std::string> PopUpButton::itemTitles() const {
    std::vector<std::string> titles;
    if (menu_)
        for (const auto& item : menu_->items()) titles.push_back(item->title());
    return titles;
}

void PopUpButton::addItemWithTitle(std::string title) { menu()->addItem(std::move(title), {}); }

bool PopUpButton::chooseItemAtIndex(std::int64_t index) {
    if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
    auto self = shared_from_this();
    auto items = menu();
    if (index < 0 || static_cast<std::size_t>(index) >= items->numberOfItems()) return false;
    auto item = items->itemAtIndex(static_cast<std::size_t>(index));
    if (item->isHidden() || item->isSeparatorItem()) return false;
    if (items->isOpen()) items->closeMenu();
    selected_ = index;
    setNeedsDisplay();
    if (!item->action().empty()) return items->performActionForItemAtIndex(static_cast<std::size_t>(index));
    return sendAction();
}

void PopUpButton::performClick() {
    if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return;
    auto self = shared_from_this();
    auto items = menu();
    std::shared_ptr<MenuItem> placed;
    if (!pullsDown_ && selected_ >= 0 && static_cast<std::size_t>(selected_) < items->numberOfItems())
        placed = items->itemAtIndex(static_cast<std::size_t>(selected_));
    items->popUpMenuPositioningItem(placed, {bounds().x, bounds().y}, self);
}

}  // namespace ui
