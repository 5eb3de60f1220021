/*
 * Describes an item in the item hierarchy: its registered properties, its distance from the root
 * and a text form for logs. The level is counted through the parent links on each call, while
 * depth is a stored property that this count neither reads nor updates.
 */
#include "AdvancedReports/ZKPItemHierarchyObject.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/NumberFormatter.h"
#include "utilities/ZKPFormatterFactory.h"

const base::Class& ZKPItemHierarchyObject::runtimeClass =
    base::ClassBuilder<ZKPItemHierarchyObject, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPItemHierarchyObject",
        [](base::ClassBuilder<ZKPItemHierarchyObject, ZKPAdvancedReportThinObjectBase>& c) {
            c.property("itemId", &ZKPItemHierarchyObject::itemId, &ZKPItemHierarchyObject::setItemId)
                .property("name", &ZKPItemHierarchyObject::name, &ZKPItemHierarchyObject::setName)
                .property("parentId", &ZKPItemHierarchyObject::parentId, &ZKPItemHierarchyObject::setParentId)
                .property("rootParentId", &ZKPItemHierarchyObject::rootParentId,
                          &ZKPItemHierarchyObject::setRootParentId)
                .property("descriptionText", &ZKPItemHierarchyObject::descriptionText,
                          &ZKPItemHierarchyObject::setDescriptionText)
                .property("unitPrice", &ZKPItemHierarchyObject::unitPrice,
                          &ZKPItemHierarchyObject::setUnitPrice)
                .property("depth", &ZKPItemHierarchyObject::depth, &ZKPItemHierarchyObject::setDepth)
                .property("isParentItem", &ZKPItemHierarchyObject::isParentItem,
                          &ZKPItemHierarchyObject::setIsParentItem)
                .protocol("ZKPAdvancedReportHierarchyElement");
        });

// Counts the parents above the item: 0 for a root, 2 for an item with a parent and a grandparent.
// Looping links end the walk at 1 << 20, so 1048576 is returned instead of the call hanging.
std::int64_t ZKPItemHierarchyObject::level() const {
    // Parent links made from stored data may loop; a chain longer than this many steps is one.
    constexpr std::int64_t kLongestChain = 1 << 20;
    std::int64_t level = 0;
    for (auto parent = parentItemObject(); parent && level < kLongestChain; parent = parent->parentItemObject())
        ++level;
    return level;
}

// Names five of the eight registered properties; rootParentId, depth and isParentItem are left
// out.
std::vector<std::string> ZKPItemHierarchyObject::fieldNames() const {
    return {"itemId", "name", "parentId", "descriptionText", "unitPrice"};
}

std::string ZKPItemHierarchyObject::description() const {
    // A missing price prints as "-", which keeps it distinct from a price of zero; without a
    // formatter the decimal's own text is used.
    std::string price = "-";
    if (unitPrice_) {
        const auto formatter = ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithSevenFractionDigits();
        price = formatter ? formatter->stringFromDecimal(*unitPrice_) : unitPrice_->toString();
    }
    // The cast makes the depth argument match %ld.
    return base::format("[ZKPItemHierarchyObject] itemId: %@ name: %@ parentId: %@ depth: %ld unitPrice: %@", itemId_,
                        name_, parentId_.value_or(""), static_cast<long>(depth_), price);
}
