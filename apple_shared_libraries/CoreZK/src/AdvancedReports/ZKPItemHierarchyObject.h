#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPHierarchyNodeObject.h"
#include "base/Decimal.h"

// An active item (product or service) as a node of the item hierarchy. The lists are shared by their
// readers: the cached root id and the child lists are read and written under the object's lock; the
// other fields are set while the list is built.
class ZKPItemHierarchyObject : public ZKPHierarchyNodeObject<ZKPItemHierarchyObject> {
public:
    std::string className() const override { return "ZKPItemHierarchyObject"; }

    const std::string& itemId() const { return itemId_; }
    void setItemId(std::string id) { itemId_ = std::move(id); }
    const std::optional<std::string>& descriptionText() const { return descriptionText_; }
    void setDescriptionText(std::optional<std::string> text) { descriptionText_ = std::move(text); }
    const std::optional<base::Decimal>& unitPrice() const { return unitPrice_; }
    void setUnitPrice(std::optional<base::Decimal> price) { unitPrice_ = std::move(price); }
    // The item has sub-items.
    bool isParentItem() const { return isParentItem_; }
    void setIsParentItem(bool parent) { isParentItem_ = parent; }
    std::shared_ptr<ZKPItemHierarchyObject> parentItemObject() const { return parentItemObject_.lock(); }
    void setParentItemObject(const std::shared_ptr<ZKPItemHierarchyObject>& parent) { parentItemObject_ = parent; }

    // 0 without a parent object, else the parent's level plus 1.
    std::int64_t level() const;

    // ---- ZKPAdvancedReportHierarchyElement: the id is itemId.
    std::string elementId() const override { return itemId_; }

    // "itemId", "name", "parentId", "descriptionText", "unitPrice".
    std::vector<std::string> fieldNames() const override;
    // For logs: the fields, the unit price in the company's currency with up to seven fraction digits.
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::string itemId_;
    std::optional<std::string> descriptionText_;
    std::optional<base::Decimal> unitPrice_;
    bool isParentItem_ = false;
    std::weak_ptr<ZKPItemHierarchyObject> parentItemObject_;
};
