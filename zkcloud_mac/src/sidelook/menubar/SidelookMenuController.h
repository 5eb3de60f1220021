#pragma once

#include <memory>
#include <string>

#include "ui/ActionTarget.h"
#include "ui/Rect.h"

namespace base {
class Bundle;
}
namespace ui {
class Menu;
class MenuItem;
class View;
}  // namespace ui
class StatusItemWindowController;

// The base of the companion window's pop-up menus: the layout builds the menu with this controller as
// the items' target, and the window that owns the menu is kept weakly. Main thread only.
class SidelookMenuController : public ui::ActionTarget, public std::enable_shared_from_this<SidelookMenuController> {
public:
    // initWithNibName:bundle:parentController: the layout is loaded (its awakeFromNib runs), then the
    // window controller is linked.
    template <class T>
    static std::shared_ptr<T> make(const std::string& nibName, std::shared_ptr<const base::Bundle> bundle,
                                   const std::weak_ptr<StatusItemWindowController>& parentController) {
        auto controller = std::make_shared<T>();
        controller->loadLayout(nibName, std::move(bundle));
        controller->statusItemWindowController_ = parentController;
        return controller;
    }
    ~SidelookMenuController() override;

    const std::string& nibName() const { return nibName_; }
    std::shared_ptr<StatusItemWindowController> statusItemWindowController() const { return statusItemWindowController_.lock(); }
    const std::shared_ptr<ui::Menu>& menu() const { return menu_; }
    void setMenu(std::shared_ptr<ui::Menu> menu) { menu_ = std::move(menu); }

    // Brings the items up to date before the menu opens; the base does nothing.
    virtual void rebuildMenus() {}
    // rebuildMenus, then the menu pops up at location in view's coordinates, with item there when given.
    void openMenu(const std::shared_ptr<ui::MenuItem>& item, ui::Point location, const std::shared_ptr<ui::View>& view);

protected:
    SidelookMenuController() = default;
    // The layout: builds the menu and its items, then awakeFromNib.
    virtual void buildLayout() = 0;
    virtual void awakeFromNib() {}
    // An item of the layout: title, action to this controller.
    std::shared_ptr<ui::MenuItem> addItem(const std::string& action);
    std::shared_ptr<ui::ActionTarget> self() { return shared_from_this(); }

private:
    void loadLayout(const std::string& nibName, std::shared_ptr<const base::Bundle> bundle);

    std::string nibName_;
    std::shared_ptr<const base::Bundle> bundle_;
    std::weak_ptr<StatusItemWindowController> statusItemWindowController_;
    std::shared_ptr<ui::Menu> menu_;
};
