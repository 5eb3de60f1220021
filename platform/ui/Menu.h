#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/SequenceChecker.h"
#include "ui/Event.h"
#include "ui/MenuDelegate.h"
#include "ui/Rect.h"

namespace ui {

class MenuItem;
class View;

// Sender: the menu that starts tracking (opened from the menu bar or popped up).
inline constexpr std::string_view kMenuDidBeginTrackingNotification = "MenuDidBeginTrackingNotification";
inline constexpr std::string_view kMenuWillSendActionNotification = "MenuWillSendActionNotification";
// Posted with the menu as sender and the item under "MenuItem" after an item's action was sent.
inline constexpr std::string_view kMenuDidSendActionNotification = "MenuDidSendActionNotification";
inline constexpr std::string_view kMenuItemKey = "MenuItem";

// A menu of items. With automatic enabling (the default) every item is validated through the responder
// chain (Application::validateItem) before the menu shows and before one of its key equivalents fires.
// Main thread only.
class Menu : public std::enable_shared_from_this<Menu> {
public:
    static std::shared_ptr<Menu> make(std::string title = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
    std::size_t numberOfItems() const { return items_.size(); }
    std::shared_ptr<MenuItem> itemAtIndex(std::size_t index) const;
    void addItem(const std::shared_ptr<MenuItem>& item);
    std::shared_ptr<MenuItem> addItem(std::string title, std::string action, std::string keyEquivalent = {});
    void insertItem(const std::shared_ptr<MenuItem>& item, std::size_t index);
    void removeItemAtIndex(std::size_t index);
    void removeItem(const std::shared_ptr<MenuItem>& item);
    void removeAllItems();
    // The first item with the tag or title; none when there is none. Only this menu's own items.
    std::shared_ptr<MenuItem> itemWithTag(std::int64_t tag) const;
    std::shared_ptr<MenuItem> itemWithTitle(std::string_view title) const;
    // -1 when absent.
    std::ptrdiff_t indexOfItem(const MenuItem& item) const;
    std::ptrdiff_t indexOfItemWithTag(std::int64_t tag) const;
    std::ptrdiff_t indexOfItemWithTitle(std::string_view title) const;
    std::shared_ptr<Menu> supermenu() const { return supermenu_.lock(); }

    bool autoenablesItems() const { return autoenables_; }
    void setAutoenablesItems(bool autoenables) { autoenables_ = autoenables; }
    void setDelegate(const std::shared_ptr<MenuDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<MenuDelegate> delegate() const { return delegate_.lock(); }

    // The delegate's menuNeedsUpdate, then validation of every item (with automatic enabling).
    void update();
    // Validates and opens the menu (the delegate's will-open); closeMenu ends it. A menu that opens on its
    // own (not as the submenu of an open menu) begins tracking: kMenuDidBeginTrackingNotification.
    void openMenu();
    void closeMenu();
    bool isOpen() const { return open_; }

    // Opens the menu as a pop-up at location in view's coordinates (screen coordinates without a view),
    // with item (when given) placed there. It stays open until an item is chosen or it is closed.
    void popUpMenuPositioningItem(const std::shared_ptr<MenuItem>& item, Point location,
                                  const std::shared_ptr<View>& view);
    // The pop-up menu that is open; none when none is.
    static std::shared_ptr<Menu> openPopUpMenu();
    // Where the last pop-up of this menu was placed, and the view and item it was placed by.
    struct PopUpPlacement {
        Point location;
        std::weak_ptr<View> view;
        std::weak_ptr<MenuItem> item;
    };
    const std::optional<PopUpPlacement>& popUpPlacement() const { return popUp_; }

    // Finds the item (this menu first, then the submenus, each validated first) whose key equivalent
    // event is, and performs it when enabled. Answers whether an item fired.
    bool performKeyEquivalent(const Event& event);
    // Sends the item's action (will-send, the action, did-send). Answers whether someone ran it.
    bool performActionForItemAtIndex(std::size_t index);

    // A deep copy.
    std::shared_ptr<Menu> copy() const;
    // The items, one a line, submenus indented.
    std::string describe(int indent = 0) const;

private:
    friend class MenuItem;
    base::SequenceChecker sequence_;  // main thread only
    std::string title_;
    std::vector<std::shared_ptr<MenuItem>> items_;
    std::weak_ptr<Menu> supermenu_;
    std::weak_ptr<MenuDelegate> delegate_;
    bool autoenables_ = true;
    bool open_ = false;
    std::optional<PopUpPlacement> popUp_;
};

}  // namespace ui
