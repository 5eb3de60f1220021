#pragma once

#include <memory>
#include <vector>

#include "model/accounting/ZKPItem.h"

// An item group: its component items (each an item or a discount marked as a group member with its
// quantity). Copies and archives hold no components.
class ZKPGroupItem : public ZKPItem {
public:
    using ItemList = std::vector<std::shared_ptr<ZKPItem>>;

    ZKPGroupItem() = default;

    const ItemList& items() const { return items_; }
    void setItems(ItemList items) { items_ = std::move(items); }
    // Null is ignored.
    void addItem(std::shared_ptr<ZKPItem> item);
    // Removes every component equal to the item (same class family and id); null is ignored.
    void removeItem(const std::shared_ptr<ZKPItem>& item);

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    ItemList items_;
};
