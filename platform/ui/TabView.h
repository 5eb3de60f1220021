#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class TabView;

// One tab: an identifier, the label on its tab and the view it shows.
class TabViewItem {
public:
    static std::shared_ptr<TabViewItem> make(std::string identifier, std::string label = {});
    explicit TabViewItem(std::string identifier, std::string label = {})
        : identifier_(std::move(identifier)), label_(std::move(label)) {}

    const std::string& identifier() const { return identifier_; }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    std::shared_ptr<View> view() const { return view_; }
    // Replaces the shown view when the item is selected.
    void setView(std::shared_ptr<View> view);
    std::shared_ptr<TabView> tabView() const { return tabView_.lock(); }

private:
    friend class TabView;
    std::string identifier_;
    std::string label_;
    std::shared_ptr<View> view_;
    std::weak_ptr<TabView> tabView_;
};

class TabViewDelegate {
public:
    virtual ~TabViewDelegate() = default;
    virtual void didSelectTabViewItem(TabView&, TabViewItem&) {}
};

// Tabs of which one shows its view, filling the tab view. Main thread only.
class TabView : public View {
public:
    static std::shared_ptr<TabView> make(Rect frame = {});
    using View::View;

    void addTabViewItem(const std::shared_ptr<TabViewItem>& item);
    const std::vector<std::shared_ptr<TabViewItem>>& tabViewItems() const { return items_; }
    std::int64_t numberOfTabViewItems() const { return static_cast<std::int64_t>(items_.size()); }
    // -1 when the item is not a tab of this view.
    std::int64_t indexOfTabViewItem(const TabViewItem& item) const;
    std::shared_ptr<TabViewItem> tabViewItemAtIndex(std::int64_t index) const;
    std::shared_ptr<TabViewItem> selectedTabViewItem() const { return selected_.lock(); }

    // Shows the item's view; the delegate hears of it when the selection changed. An item of another view
    // is ignored.
    void selectTabViewItem(const std::shared_ptr<TabViewItem>& item);
    void selectTabViewItemAtIndex(std::int64_t index) { selectTabViewItem(tabViewItemAtIndex(index)); }
    void selectFirstTabViewItem() { selectTabViewItemAtIndex(0); }

    void setDelegate(const std::shared_ptr<TabViewDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<TabViewDelegate> delegate() const { return delegate_.lock(); }

    std::string describe() const override;

private:
    friend class TabViewItem;
    void showViewOf(TabViewItem& item);

    std::vector<std::shared_ptr<TabViewItem>> items_;
    std::weak_ptr<TabViewItem> selected_;
    std::shared_ptr<View> shown_;
    std::weak_ptr<TabViewDelegate> delegate_;
};

}  // namespace ui
