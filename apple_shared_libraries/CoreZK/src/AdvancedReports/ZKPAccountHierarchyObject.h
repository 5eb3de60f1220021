#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// An active account as a node of the shared account hierarchy. The hierarchy is read on several threads:
// the cached root id is read and written under the object's lock; the other fields are set once, while
// the hierarchy is built.
class ZKPAccountHierarchyObject : public ZKPAdvancedReportThinObjectBase, public ZKPAdvancedReportHierarchyElement {
public:
    std::string className() const override { return "ZKPAccountHierarchyObject"; }

    const std::string& accountId() const { return accountId_; }
    void setAccountId(std::string id) { accountId_ = std::move(id); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Absent or empty for a top-level account.
    std::optional<std::string> parentId() const override { return parentId_; }
    void setParentId(std::optional<std::string> id) { parentId_ = std::move(id); }

    // ---- ZKPAdvancedReportHierarchyElement: the id is accountId.
    std::string elementId() const override { return accountId_; }
    std::optional<std::string> rootParentId() const override;
    void setRootParentId(std::optional<std::string> rootParentId) override;

    // "accountId", "name", "parentId".
    std::vector<std::string> fieldNames() const override;

    // The top-level ancestor of the account (findRootParentOfHierarchyElement); null for a top-level
    // account and for one whose parent is not in the hierarchy.
    static std::shared_ptr<ZKPAccountHierarchyObject> findRootParentOfSubAccount(ZKPAccountHierarchyObject& account,
                                                                                 const ZKPHierarchy& hierarchy);

    static const base::Class& runtimeClass;

private:
    std::string accountId_;
    std::string name_;
    std::optional<std::string> parentId_;
    mutable std::mutex mutex_;  // the root id
    std::optional<std::string> rootParentId_;
};
