#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "web/HistoryItem.h"

namespace web {

// The pages a web view went through, with a current position. Adding an item drops everything ahead of
// the current one and makes the new item current; the oldest items go once the capacity is reached. A
// capacity of 0 keeps nothing. Main thread only.
class BackForwardList {
public:
    static constexpr std::size_t kDefaultCapacity = 100;

    void addItem(std::shared_ptr<HistoryItem> item);
    void removeAllItems();
    void goBack();
    void goForward();
    // Makes the item current when it is in the list.
    void goToItem(const std::shared_ptr<HistoryItem>& item);

    std::shared_ptr<HistoryItem> backItem() const { return itemAtIndex(-1); }
    std::shared_ptr<HistoryItem> currentItem() const { return itemAtIndex(0); }
    std::shared_ptr<HistoryItem> forwardItem() const { return itemAtIndex(1); }
    // Relative to the current item: -1 is the back item, 1 the forward item.
    std::shared_ptr<HistoryItem> itemAtIndex(int index) const;
    bool containsItem(const std::shared_ptr<HistoryItem>& item) const;

    int backListCount() const;
    int forwardListCount() const;
    std::size_t capacity() const { return capacity_; }
    void setCapacity(std::size_t capacity);
    const std::vector<std::shared_ptr<HistoryItem>>& items() const { return items_; }

private:
    void trim();

    std::vector<std::shared_ptr<HistoryItem>> items_;
    std::optional<std::size_t> current_;
    std::size_t capacity_ = kDefaultCapacity;
};

}  // namespace web
