/*
 * Holds the component items of an item group and registers the group's entity type and XML form.
 * The component list is kept in insertion order and is shared by the add and remove methods, the
 * XML array and the description.
 */
#include "model/accounting/ZKPGroupItem.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPGroupItem::runtimeClass = base::ClassBuilder<ZKPGroupItem, ZKPItem>::lazy(
    "ZKPGroupItem",
    [](base::ClassBuilder<ZKPGroupItem, ZKPItem>& c) { c.property("items", &ZKPGroupItem::items_); });

namespace {

[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPGroupItem", {.entityType = "item_group_component"});

// The key "items" matches the property name registered above; the two belong together when either
// is renamed.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPGroupItem",
    {.getXMLElementName = [](const base::Class&) { return std::string("itemGroup"); },
     .fillXMLMetaData =
         [](XMLComplexElementMetaData& node) { node.addArrayWithName("items", {&ZKPItem::runtimeClass}); }});

}  // namespace

// Duplicates are kept, so adding the same item twice gives two components.
void ZKPGroupItem::addItem(std::shared_ptr<ZKPItem> item) {
    if (item) items_.push_back(std::move(item));
}

void ZKPGroupItem::removeItem(const std::shared_ptr<ZKPItem>& item) {
    if (!item) return;
    // Equality is asked in both directions, because subclasses may override isEqual differently
    // and one side may accept what the other refuses. Null components are never matched and stay.
    std::erase_if(items_, [&](const std::shared_ptr<ZKPItem>& component) {
        return component && (component->isEqual(*item) || item->isEqual(*component));
    });
}

std::string ZKPGroupItem::description() const {
    base::Array components;
    for (const auto& component : items_)
        components.emplace_back(std::static_pointer_cast<base::Object>(component));
    return base::format("<#ZKPGroupItem %@; items=%@>", ZKPItem::description(),
                        base::format("<#item_group_component items=%@>", base::Value(std::move(components))));
}
