#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPHierarchyNodeObject.h"

// A customer or job as a node of the customer hierarchy. The hierarchy is shared by every downstream
// report and read on several threads: the cached root id and the child lists are read and written under
// the object's lock; the other fields are set once, while the hierarchy is built.
class ZKPCustomerHierarchyObject : public ZKPHierarchyNodeObject<ZKPCustomerHierarchyObject> {
public:
    ZKPCustomerHierarchyObject() = default;
    ZKPCustomerHierarchyObject(std::string contactId, std::string name, std::optional<std::string> parentId)
        : ZKPHierarchyNodeObject(std::move(name), std::move(parentId)), contactId_(std::move(contactId)) {}

    std::string className() const override { return "ZKPCustomerHierarchyObject"; }

    const std::string& contactId() const { return contactId_; }
    void setContactId(std::string id) { contactId_ = std::move(id); }
    // The parent id without a copy.
    const std::optional<std::string>& storedParentId() const { return parentId_; }

    // ---- ZKPAdvancedReportHierarchyElement: the id is contactId.
    std::string elementId() const override { return contactId_; }

    // "contactId", "name", "parentId".
    std::vector<std::string> fieldNames() const override;

    // The top-level ancestor of the customer (findRootParentOfHierarchyElement); null for a top-level
    // customer and for one whose parent is not in the hierarchy.
    static std::shared_ptr<ZKPCustomerHierarchyObject> findRootParentOfSubCustomer(ZKPCustomerHierarchyObject& customer,
                                                                                   const ZKPHierarchy& hierarchy);

    static const base::Class& runtimeClass;

private:
    std::string contactId_;
};
