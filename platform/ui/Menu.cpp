/*
 * Holds an ordered list of items, validates them, opens and closes the menu, and turns key presses
 * into actions. Menus own their items and items own their submenus, while the links upward are
 * weak and are kept in step by insertItem and MenuItem::setSubmenu. Delegates, validation and
 * actions run outside code that may change or release the menu, so the methods calling them hold a
 * pointer to the menu and loop over copies. One weak slot shared by all menus remembers the
 * current pop-up.
 */
#include "ui/Menu.h"

#include <algorithm>

#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/ScreenParts.h"

namespace ui {

std::shared_ptr<Menu> Menu::make(std::string title) {
    auto menu = std::make_shared<Menu>();
    menu->title_ = std::move(title);
    return menu;
}

std::shared_ptr<MenuItem> Menu::itemAtIndex(std::size_t index) const {
    // This check also guards removal and performing by index, which both come through here.
    if (index >= items_.size()) throw base::InternalInconsistency("Index out of bounds!");
    return items_[index];
}

void Menu::addItem(const std::shared_ptr<MenuItem>& item) { insertItem(item, items_.size()); }

std::shared_ptr<MenuItem> Menu::addItem(std::string title, std::string action, std::string keyEquivalent) {
    auto item = MenuItem::make(std::move(title), std::move(action), std::move(keyEquivalent));
    addItem(item);
    return item;
}

void Menu::insertItem(const std::shared_ptr<MenuItem>& item, std::size_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!item) return;
    // An item has one owner at a time; it must be removed from its old menu before it can join
    // another.
    if (auto owner = item->menu(); owner && owner.get() != this)
        throw base::InternalInconsistency("The menu item is already in another menu.");
    // Inserting an item already here moves it, and the index counts in the list without it: in A,
    // B, C, inserting A at 2 gives B, C, A.
    std::erase(items_, item);
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    item->menu_ = weak_from_this();
    // The submenu may have been attached while the item was in no menu, so its upward link is set
    // now.
    if (item->submenu_) item->submenu_->supermenu_ = weak_from_this();
    MenuItem::noteShownChange();
}

void Menu::removeItemAtIndex(std::size_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Throws before anything changes, and keeps the item alive through the erase below.
    auto item = itemAtIndex(index);
    item->menu_.reset();
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    MenuItem::noteShownChange();
}

void Menu::removeItem(const std::shared_ptr<MenuItem>& item) {
    // An item that is not here, or null, is quietly ignored.
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) removeItemAtIndex(static_cast<std::size_t>(it - items_.begin()));
}

void Menu::removeAllItems() {
    // Items can outlive the menu's list, and a stale link would stop them from joining another
    // menu.
    for (auto& item : items_) item->menu_.reset();
    items_.clear();
    MenuItem::noteShownChange();
}

std::shared_ptr<MenuItem> Menu::itemWithTag(std::int64_t tag) const {
    for (const auto& item : items_)
        if (item->tag() == tag) return item;
    return nullptr;
}

std::shared_ptr<MenuItem> Menu::itemWithTitle(std::string_view title) const {
    for (const auto& item : items_)
        if (item->title() == title) return item;
    return nullptr;
}

std::ptrdiff_t Menu::indexOfItem(const MenuItem& item) const {
    // Compares identity, not title or tag, so two items that look alike are told apart.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

std::ptrdiff_t Menu::indexOfItemWithTag(std::int64_t tag) const {
    auto item = itemWithTag(tag);
    return item ? indexOfItem(*item) : -1;
}

std::ptrdiff_t Menu::indexOfItemWithTitle(std::string_view title) const {
    auto item = itemWithTitle(title);
    return item ? indexOfItem(*item) : -1;
}

void Menu::update() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    // Comes before validation because the delegate may rebuild the items, and runs even when
    // automatic enabling is off.
    if (auto d = delegate()) d->menuNeedsUpdate(*this);
    if (!autoenables_) return;
    Application& app = Application::shared();
    // A copy, since validation may call code that changes the list.
    for (const auto& item : std::vector(items_)) {
        // Separators keep the disabled state they were made with.
        if (item->isSeparatorItem()) continue;
        // An item that opens a submenu and sends nothing stays enabled.
        if (item->action().empty() && item->hasSubmenu()) {
            item->setEnabled(true);
            continue;
        }
        item->setEnabled(app.validateItem(*item, item->target()));
    }
}

namespace {
std::weak_ptr<Menu>& popUpSlot() {
    // Weak, so being the last pop-up does not keep a menu alive.
    static std::weak_ptr<Menu> menu;
    return menu;
}
}  // namespace

void Menu::openMenu() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    const bool wasOpen = open_;
    auto parent = supermenu();
    // A submenu opened under an open menu belongs to tracking already under way, and opening an
    // open menu again starts none.
    const bool beginsTracking = !wasOpen && !(parent && parent->isOpen());
    if (beginsTracking) base::NotificationCenter::defaultCenter().post(kMenuDidBeginTrackingNotification, self);
    // Runs before the menu counts as open, so the delegate can fill it before menuWillOpen.
    update();
    open_ = true;
    if (auto d = delegate()) d->menuWillOpen(*this);
}

void Menu::closeMenu() {
    if (!open_) return;
    // Cleared before the delegate is told, so a delegate that closes the menu again returns at
    // once.
    open_ = false;
    // Another menu may hold the slot, for example when a submenu closes.
    if (popUpSlot().lock().get() == this) popUpSlot().reset();
    if (auto d = delegate()) d->menuDidClose(*this);
}

void Menu::popUpMenuPositioningItem(const std::shared_ptr<MenuItem>& item, Point location,
                                    const std::shared_ptr<View>& view) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    // Only one pop-up is open at a time; popping up the same menu again just moves its placement.
    if (auto other = popUpSlot().lock(); other && other != self) other->closeMenu();
    // The static initialiser registers the description once, at the first pop-up; it looks up the
    // open menu on each call.
    static const bool described = [] {
        addScreenPart([] {
            auto open = openPopUpMenu();
            return open ? "Pop-up menu \"" + open->title() + "\"\n" + open->describe(2) : std::string();
        });
        return true;
    }();
    (void)described;
    // Placement and slot are set before opening, so the delegate can already read the placement.
    // Closing leaves the placement in place.
    popUp_ = PopUpPlacement{location, view, item};
    popUpSlot() = self;
    openMenu();
}

std::shared_ptr<Menu> Menu::openPopUpMenu() {
    auto menu = popUpSlot().lock();
    // The slot is filled slightly before the menu opens, hence the second test.
    return menu && menu->isOpen() ? menu : nullptr;
}

bool Menu::performKeyEquivalent(const Event& event) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    auto matching = [&]() -> std::shared_ptr<MenuItem> {
        for (const auto& item : items_)
            if (!item->isHidden() && !item->isSeparatorItem() && item->matchesKeyEquivalent(event)) return item;
        return nullptr;
    };
    // A first look without updating, so menus with no matching item skip validation.
    if (matching()) {
        update();  // the delegate may rebuild the items: look again
        auto item = matching();
        // A disabled match ends the search in this menu; its submenus are not tried.
        if (!item || !item->isEnabled()) return false;
        return performActionForItemAtIndex(static_cast<std::size_t>(indexOfItem(*item)));
    }
    // Hidden items shut off their whole submenu. Each submenu does its own matching and updating
    // in the recursive call.
    for (const auto& item : std::vector(items_))
        if (auto sub = item->submenu(); sub && !item->isHidden() && sub->performKeyEquivalent(event)) return true;
    return false;
}

bool Menu::performActionForItemAtIndex(std::size_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    // Held here so both notifications carry the same item even if the action removes it. The
    // enabled flag is not checked; performKeyEquivalent does that beforehand.
    auto item = itemAtIndex(index);
    auto& centre = base::NotificationCenter::defaultCenter();
    base::Dictionary info;
    info.set(std::string(kMenuItemKey), base::Value(std::static_pointer_cast<base::Object>(item)));
    centre.post(kMenuWillSendActionNotification, self, info);
    bool sent = Application::shared().sendAction(item->action(), item->target(), item.get());
    // Posted even when nobody ran the action; only the return value tells.
    centre.post(kMenuDidSendActionNotification, self, info);
    return sent;
}

std::shared_ptr<Menu> Menu::copy() const {
    auto menu = make(title_);
    menu->autoenables_ = autoenables_;
    // The copy shares the delegate but starts closed, without a placement or supermenu.
    menu->delegate_ = delegate_;
    // Going through addItem links each copied item, and its copied submenu, to the new menu.
    for (const auto& item : items_) menu->addItem(item->copy());
    return menu;
}

std::string Menu::describe(int indent) const {
    std::string out;
    for (const auto& item : items_) {
        if (item->isHidden()) continue;
        out += std::string(static_cast<std::size_t>(indent), ' ') + item->describe() + "\n";
        // Nesting adds two spaces a level, and a hidden item's submenu is left out with it.
        if (auto sub = item->submenu()) out += sub->describe(indent + 2);
    }
    return out;
}

}  // namespace ui
