#include "sidelook/menubar/SidelookMenuController.h"

#include "base/SequenceChecker.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

SidelookMenuController::~SidelookMenuController() = default;

void SidelookMenuController::loadLayout(const std::string& nibName, std::shared_ptr<const base::Bundle> bundle) {
    ZK_DCHECK_MAIN_THREAD();
    nibName_ = nibName;
    bundle_ = std::move(bundle);
    menu_ = ui::Menu::make(nibName);
    buildLayout();
    awakeFromNib();
}

std::shared_ptr<ui::MenuItem> SidelookMenuController::addItem(const std::string& action) {
    ZK_DCHECK_MAIN_THREAD();
    auto item = menu_->addItem({}, action);
    item->setTarget(self());
    return item;
}

void SidelookMenuController::openMenu(const std::shared_ptr<ui::MenuItem>& item, ui::Point location,
                                      const std::shared_ptr<ui::View>& view) {
    ZK_DCHECK_MAIN_THREAD();
    rebuildMenus();
    menu_->popUpMenuPositioningItem(item, location, view);
}
