/*
 * Keeps a list of tabs and has the view of the selected one as a subview. Selecting an item, or
 * giving the selected item another view, leads to showViewOf, which swaps the view held in shown_.
 * The tab view owns its items, while the links back to it, to the selected item and to the
 * delegate are weak.
 */
#include "base/SequenceChecker.h"
#include "ui/TabView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TabViewItem> TabViewItem::make(std::string identifier, std::string label) {
    return std::make_shared<TabViewItem>(std::move(identifier), std::move(label));
}

void TabViewItem::setView(std::shared_ptr<View> view) {
    view_ = std::move(view);
    auto owner = tabView();
    if (owner && owner->selectedTabViewItem().get() == this) owner->showViewOf(*this);
}

std::shared_ptr<TabView> TabView::make(Rect frame) { return std::make_shared<TabView>(frame); }

void TabView::addTabViewItem(const std::shared_ptr<TabViewItem>& item) {
    ZK_DCHECK_MAIN_THREAD();
    // Null and items already here are ignored. Adding does not select, so no view shows until a
    // select call.
    if (!item || indexOfTabViewItem(*item) >= 0) return;
    item->tabView_ = std::static_pointer_cast<TabView>(shared_from_this());
    items_.push_back(item);
}

std::int64_t TabView::indexOfTabViewItem(const TabViewItem& item) const {
    ZK_DCHECK_MAIN_THREAD();
    // Items are matched by address, so two tabs may share an identifier.
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == &item; });
    return it == items_.end() ? -1 : static_cast<std::int64_t>(it - items_.begin());
}

std::shared_ptr<TabViewItem> TabView::tabViewItemAtIndex(std::int64_t index) const {
    ZK_DCHECK_MAIN_THREAD();
    // Null for an index out of range, which selectTabViewItem ignores; selecting the first of no
    // tabs is therefore harmless.
    if (index < 0 || index >= numberOfTabViewItems()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void TabView::showViewOf(TabViewItem& item) {
    ZK_DCHECK_MAIN_THREAD();
    if (shown_ && shown_ != item.view()) shown_->removeFromSuperview();
    shown_ = item.view();
    // A view that is already in place is neither added again nor resized. An item without a view
    // leaves the tab view empty.
    if (shown_ && shown_->superview().get() != this) {
        shown_->setFrame({0, 0, frame().width, frame().height});
        addSubview(shown_);
    }
}

void TabView::selectTabViewItem(const std::shared_ptr<TabViewItem>& item) {
    ZK_DCHECK_MAIN_THREAD();
    if (!item || indexOfTabViewItem(*item) < 0) return;
    const bool changed = selected_.lock() != item;
    selected_ = item;
    // The view is swapped before the delegate hears, and also when the item was already selected,
    // though then the delegate is not told.
    showViewOf(*item);
    if (!changed) return;
    if (auto delegate = delegate_.lock()) delegate->didSelectTabViewItem(*this, *item);
}

std::string TabView::describe() const {
    ZK_DCHECK_MAIN_THREAD();
    std::string out = "Tabs";
    auto selected = selected_.lock();
    for (const auto& item : items_) out += item == selected ? " [*" + item->label() + "]" : " [" + item->label() + "]";
    return out;
}

}  // namespace ui
