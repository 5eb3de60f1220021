#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// A customer or job as a node of the customer hierarchy. The hierarchy is shared by every downstream
// report and read on several threads: the cached root id and the child lists are read and written under
// the object's lock; the other fields are set once, while the hierarchy is built.
class ZKPCustomerHierarchyObject : public ZKPAdvancedReportThinObjectBase, public ZKPAdvancedReportHierarchyElement {
public:
    using Children = std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>>;

    ZKPCustomerHierarchyObject() = default;
    ZKPCustomerHierarchyObject(std::string contactId, std::string name, std::optional<std::string> parentId)
        : contactId_(std::move(contactId)), name_(std::move(name)), parentId_(std::move(parentId)) {}

    std::string className() const override { return "ZKPCustomerHierarchyObject"; }

    const std::string& contactId() const { return contactId_; }
    void setContactId(std::string id) { contactId_ = std::move(id); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Absent or empty for a top-level customer.
    std::optional<std::string> parentId() const override { return parentId_; }
    void setParentId(std::optional<std::string> id) { parentId_ = std::move(id); }
    // The parent id without a copy.
    const std::optional<std::string>& storedParentId() const { return parentId_; }
    // The nesting level in the flat list (0 for the top level).
    std::int64_t depth() const { return depth_; }
    void setDepth(std::int64_t depth) { depth_ = depth; }
    Children childrenLetter() const;
    void setChildrenLetter(Children children);
    Children childrenNonLetter() const;
    void setChildrenNonLetter(Children children);

    // ---- ZKPAdvancedReportHierarchyElement: the id is contactId.
    std::string elementId() const override { return contactId_; }
    std::optional<std::string> rootParentId() const override;
    void setRootParentId(std::optional<std::string> rootParentId) override;

    // "contactId", "name", "parentId".
    std::vector<std::string> fieldNames() const override;

    // The top-level ancestor of the customer (findRootParentOfHierarchyElement); null for a top-level
    // customer and for one whose parent is not in the hierarchy.
    static std::shared_ptr<ZKPCustomerHierarchyObject> findRootParentOfSubCustomer(ZKPCustomerHierarchyObject& customer,
                                                                                   const ZKPHierarchy& hierarchy);

    static const base::Class& runtimeClass;

private:
    std::string contactId_;
    std::string name_;
    std::optional<std::string> parentId_;
    std::int64_t depth_ = 0;
    mutable std::mutex mutex_;  // the root id and the child lists
    std::optional<std::string> rootParentId_;
    Children childrenLetter_;
    Children childrenNonLetter_;
};
