/*
 * Keeps the visited pages in one vector, oldest first, with an index for the current one. Going
 * back or forward only moves the index; adding and trimming change the vector and adjust the index
 * with it. The index is set exactly when the vector is not empty and stays below its size, and the
 * other methods count on that.
 */
#include "web/BackForwardList.h"

#include <algorithm>

#include "base/SequenceChecker.h"

namespace web {

void BackForwardList::addItem(std::shared_ptr<HistoryItem> item) {
    ZK_DCHECK_MAIN_THREAD();
    if (!item || capacity_ == 0) return;
    // With A, B, C and B current, adding D leaves A, B, D.
    if (current_) items_.resize(*current_ + 1);
    else items_.clear();
    items_.push_back(std::move(item));
    current_ = items_.size() - 1;
    trim();
}

void BackForwardList::removeAllItems() {
    items_.clear();
    current_.reset();
}

void BackForwardList::goBack() {
    if (current_ && *current_ > 0) --*current_;
}

void BackForwardList::goForward() {
    if (current_ && *current_ + 1 < items_.size()) ++*current_;
}

// Compares pointers, not contents, and takes the oldest match if an item was added twice. An item
// that isn't found leaves the position alone.
void BackForwardList::goToItem(const std::shared_ptr<HistoryItem>& item) {
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found != items_.end()) current_ = static_cast<std::size_t>(found - items_.begin());
}

std::shared_ptr<HistoryItem> BackForwardList::itemAtIndex(int index) const {
    if (!current_) return nullptr;
    // Worked out in signed arithmetic, so stepping before the first item gives a negative number
    // and not a huge index.
    auto position = static_cast<long>(*current_) + index;
    if (position < 0 || position >= static_cast<long>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(position)];
}

bool BackForwardList::containsItem(const std::shared_ptr<HistoryItem>& item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
}

int BackForwardList::backListCount() const { return current_ ? static_cast<int>(*current_) : 0; }

int BackForwardList::forwardListCount() const {
    return current_ ? static_cast<int>(items_.size() - *current_ - 1) : 0;
}

void BackForwardList::setCapacity(std::size_t capacity) {
    capacity_ = capacity;
    trim();
}

void BackForwardList::trim() {
    if (capacity_ == 0) {
        removeAllItems();
        return;
    }
    while (items_.size() > capacity_) {
        items_.erase(items_.begin());
        // Each removal at the front shifts the rest down, so the index follows: 5 items with index
        // 3 and capacity 3 end with index 1, the same item.
        if (current_ && *current_ > 0) --*current_;
    }
}

}  // namespace web
