/*
 * Builds a toolbar's item list from its delegate and keeps the items' enabled state current. The
 * default items load once, as soon as both a window and a delegate are present, through the same
 * insertion path that callers use. Validation asks the application whether an item's action would
 * be accepted, and a click goes to the item's control or sends that action.
 */
#include "ui/Toolbar.h"

#include <algorithm>

#include "base/Error.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<ToolbarItem> ToolbarItem::make(std::string itemIdentifier) {
    return std::make_shared<ToolbarItem>(std::move(itemIdentifier));
}

void ToolbarItem::validate() {
    // An item with a view keeps whatever enabled state it was given.
    if (view_) return;
    setEnabled(Application::shared().validateItem(*this, target()));
}

bool ToolbarItem::performClick() {
    ZK_DCHECK_MAIN_THREAD();
    // Keeps the item alive if its own action removes it from the toolbar.
    auto self = shared_from_this();
    // For a control its own enabled state decides, and enabled_ is not consulted. A view that is
    // not a control falls through to the item's action.
    if (auto control = std::dynamic_pointer_cast<Control>(view_)) {
        if (!control->isEnabled()) return false;
        control->performClick();
        return true;
    }
    if (!enabled_) return false;
    return Application::shared().sendAction(action_, target(), this);
}

std::string ToolbarItem::describe() const {
    if (identifier_ == kToolbarSpaceItemIdentifier) return "[space]";
    if (identifier_ == kToolbarFlexibleSpaceItemIdentifier) return "[flexible space]";
    std::string out = "[" + (label_.empty() ? identifier_ : label_) + "]";
    if (view_) out += " " + view_->describe();
    if (!enabled_) out += " (disabled)";
    return out;
}

std::shared_ptr<Toolbar> Toolbar::make(std::string identifier) { return std::make_shared<Toolbar>(std::move(identifier)); }

void Toolbar::setDelegate(const std::shared_ptr<ToolbarDelegate>& delegate) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    delegate_ = delegate;
    // Window and delegate may arrive in either order; the later of the two triggers the load.
    if (window()) loadDefaultItems();
}

void Toolbar::setWindow(const std::shared_ptr<Window>& window) {
    window_ = window;
    if (window) loadDefaultItems();
}

void Toolbar::loadDefaultItems() {
    auto delegate = this->delegate();
    if (loaded_ || !delegate) return;
    // Set before the delegate is called, so a nested call cannot load the defaults twice. It is
    // never cleared, so a later delegate adds no defaults.
    loaded_ = true;
    for (const auto& identifier : delegate->defaultItemIdentifiers(*this))
        (void)insertItemWithItemIdentifier(identifier, items_.size());  // one the delegate cannot make is left out
}

std::vector<std::shared_ptr<ToolbarItem>> Toolbar::visibleItems() const {
    return visible_ ? items_ : std::vector<std::shared_ptr<ToolbarItem>>{};
}

std::shared_ptr<ToolbarItem> Toolbar::itemWithIdentifier(std::string_view identifier) const {
    for (const auto& item : items_)
        if (item->itemIdentifier() == identifier) return item;
    return nullptr;
}

bool Toolbar::insertItemWithItemIdentifier(const std::string& identifier, std::size_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    auto delegate = this->delegate();
    std::shared_ptr<ToolbarItem> item;
    if (identifier == kToolbarSpaceItemIdentifier || identifier == kToolbarFlexibleSpaceItemIdentifier) {
        item = ToolbarItem::make(identifier);
    } else {
        // Without a delegate only the two spaces can be inserted.
        if (!delegate) return false;
        auto allowed = delegate->allowedItemIdentifiers(*this);
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), identifier) == allowed.end()) return false;
        item = delegate->itemForItemIdentifier(*this, identifier, true);
        // The item must carry the requested identifier, or itemWithIdentifier would not find it
        // under that name.
        if (!item || item->itemIdentifier() != identifier) return false;
    }
    item->setToolbar(self);
    if (auto shown = window(); shown && item->view()) item->view()->setWindowForHierarchy(shown);  // popovers point at them
    // The delegate hears of the item after its toolbar is set but before it is in items_.
    if (delegate) delegate->toolbarWillAddItem(*this, *item);
    // An index past the end appends: 9 with three items becomes 3.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    return true;
}

void Toolbar::removeItemAtIndex(std::size_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (index >= items_.size()) throw base::InternalInconsistency("Index out of bounds!");
    // This copy keeps the item alive after the erase, for the delegate call below.
    auto item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->setToolbar(nullptr);
    if (auto delegate = this->delegate()) delegate->toolbarDidRemoveItem(*this, *item);
}

void Toolbar::validateVisibleItems() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto self = shared_from_this();
    // visibleItems returns a copy, so a validation that inserts or removes items does not disturb
    // this loop.
    for (const auto& item : visibleItems())
        if (item->autovalidates() && item->itemIdentifier() != kToolbarSpaceItemIdentifier &&
            item->itemIdentifier() != kToolbarFlexibleSpaceItemIdentifier)
            item->validate();
}

std::string Toolbar::describe() const {
    std::string out = "Toolbar";
    for (const auto& item : items_) out += " " + item->describe();
    return out;
}

}  // namespace ui
