/*
 * Describes an account node to the runtime class system and supplies its root lookup. The
 * properties, the protocol name and the field names are all registered by string, so a renamed
 * member needs its string kept in step. Only the cached root id is locked here.
 */
#include "AdvancedReports/ZKPAccountHierarchyObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPAccountHierarchyObject::runtimeClass =
    base::ClassBuilder<ZKPAccountHierarchyObject, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPAccountHierarchyObject",
        [](base::ClassBuilder<ZKPAccountHierarchyObject, ZKPAdvancedReportThinObjectBase>& c) {
            c.property("accountId", &ZKPAccountHierarchyObject::accountId,
                       &ZKPAccountHierarchyObject::setAccountId)
                .property("name", &ZKPAccountHierarchyObject::name, &ZKPAccountHierarchyObject::setName)
                .property("parentId", &ZKPAccountHierarchyObject::parentId,
                          &ZKPAccountHierarchyObject::setParentId)
                .property("rootParentId", &ZKPAccountHierarchyObject::rootParentId,
                          &ZKPAccountHierarchyObject::setRootParentId)
                .protocol("ZKPAdvancedReportHierarchyElement");
        });

std::optional<std::string> ZKPAccountHierarchyObject::rootParentId() const {
    std::lock_guard lock(mutex_);
    return rootParentId_;
}

void ZKPAccountHierarchyObject::setRootParentId(std::optional<std::string> rootParentId) {
    std::lock_guard lock(mutex_);
    rootParentId_ = std::move(rootParentId);
}

// The root id is left out: it is worked out from the hierarchy and is not a column that the
// hierarchy query reads.
std::vector<std::string> ZKPAccountHierarchyObject::fieldNames() const { return {"accountId", "name", "parentId"}; }

std::shared_ptr<ZKPAccountHierarchyObject> ZKPAccountHierarchyObject::findRootParentOfSubAccount(
    ZKPAccountHierarchyObject& account, const ZKPHierarchy& hierarchy) {
    // The shared search returns a general hierarchy element; the cast gives null when there is
    // none or when it is no account node.
    return std::dynamic_pointer_cast<ZKPAccountHierarchyObject>(findRootParentOfHierarchyElement(account, hierarchy));
}
