/*
 * Keeps a list of values and the index of the chosen one, with -1 for none; choosing an item also
 * copies its text into the control's string value.
 */
#include "ui/ComboBox.h"

namespace ui {

std::shared_ptr<ComboBox> ComboBox::make(Rect frame) { return std::make_shared<ComboBox>(frame); }

void ComboBox::addItemWithObjectValue(base::Value object) { items_.push_back(std::move(object)); }

void ComboBox::addItemsWithObjectValues(const std::vector<base::Value>& objects) {
    items_.insert(items_.end(), objects.begin(), objects.end());
}

void ComboBox::removeAllItems() {
    items_.clear();
    selected_ = -1;
}

void ComboBox::selectItemAtIndex(std::int64_t index) {
    if (index < 0 || index >= numberOfItems()) {
        // An index outside the list clears the choice but leaves the text as it was.
        selected_ = -1;
        return;
    }
    selected_ = index;
    setStringValue(items_[static_cast<std::size_t>(index)].stringValue());
}

void ComboBox::deselectItemAtIndex(std::int64_t index) {
    if (index == selected_) selected_ = -1;
}

}  // namespace ui
