#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "ui/TextField.h"

namespace ui {

// A text field with a list of items to choose from; the chosen item's index is -1 while none is chosen.
// Main thread only.
class ComboBox : public TextField {
public:
    using TextField::TextField;
    static std::shared_ptr<ComboBox> make(Rect frame = {});

    const std::vector<base::Value>& objectValues() const { return items_; }
    std::int64_t numberOfItems() const { return static_cast<std::int64_t>(items_.size()); }
    void addItemWithObjectValue(base::Value object);
    void addItemsWithObjectValues(const std::vector<base::Value>& objects);
    void removeAllItems();
    std::int64_t indexOfSelectedItem() const { return selected_; }
    // Also shows the item's text; an index outside the list chooses none.
    void selectItemAtIndex(std::int64_t index);
    void deselectItemAtIndex(std::int64_t index);

private:
    std::vector<base::Value> items_;
    std::int64_t selected_ = -1;
};

}  // namespace ui
