#include "sidelook/menubar/SidelookMenuController.h"

#include "ui/Menu.h"
#include "ui/MenuItem.h"

SidelookMenuController::~SidelookMenuController() = default;

void SidelookMenuController::loadLayout(const std::string& nibName, std::shared_ptr<const base::Bundle> bundle) {
    nibName_ = nibName;
    bundle_ = std::move(bundle);
    menu_ = ui::Menu::make(nibName);
    buildLayout();
    awakeFromNib();
}

std::shared_ptr<ui::MenuItem> SidelookMenuController::addItem(const std::string& action) {
    auto item = menu_->addItem({}, action);
    item->setTarget(self());
    return item;
}

void SidelookMenuController::openMenu(const std::shared_ptr<ui::MenuItem>& item, ui::Point location,
                                      const std::shared_ptr<ui::View>& view) {
    rebuildMenus();
    menu_->popUpMenuPositioningItem(item, location, view);
}
