#include "AdvancedReports/ZKPCustomerHierarchyObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerHierarchyObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerHierarchyObject, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPCustomerHierarchyObject",
        [](base::ClassBuilder<ZKPCustomerHierarchyObject, ZKPAdvancedReportThinObjectBase>& c) {
            c.property("contactId", &ZKPCustomerHierarchyObject::contactId,
                       &ZKPCustomerHierarchyObject::setContactId)
                .property("name", &ZKPCustomerHierarchyObject::name, &ZKPCustomerHierarchyObject::setName)
                .property("parentId", &ZKPCustomerHierarchyObject::parentId,
                          &ZKPCustomerHierarchyObject::setParentId)
                .property("rootParentId", &ZKPCustomerHierarchyObject::rootParentId,
                          &ZKPCustomerHierarchyObject::setRootParentId)
                .property("depth", &ZKPCustomerHierarchyObject::depth, &ZKPCustomerHierarchyObject::setDepth)
                .protocol("ZKPAdvancedReportHierarchyElement");
        });

ZKPCustomerHierarchyObject::Children ZKPCustomerHierarchyObject::childrenLetter() const {
    std::lock_guard lock(mutex_);
    return childrenLetter_;
}

void ZKPCustomerHierarchyObject::setChildrenLetter(Children children) {
    std::lock_guard lock(mutex_);
    childrenLetter_ = std::move(children);
}

ZKPCustomerHierarchyObject::Children ZKPCustomerHierarchyObject::childrenNonLetter() const {
    std::lock_guard lock(mutex_);
    return childrenNonLetter_;
}

void ZKPCustomerHierarchyObject::setChildrenNonLetter(Children children) {
    std::lock_guard lock(mutex_);
    childrenNonLetter_ = std::move(children);
}

std::optional<std::string> ZKPCustomerHierarchyObject::rootParentId() const {
    std::lock_guard lock(mutex_);
    return rootParentId_;
}

void ZKPCustomerHierarchyObject::setRootParentId(std::optional<std::string> rootParentId) {
    std::lock_guard lock(mutex_);
    rootParentId_ = std::move(rootParentId);
}

std::vector<std::string> ZKPCustomerHierarchyObject::fieldNames() const { return {"contactId", "name", "parentId"}; }

std::shared_ptr<ZKPCustomerHierarchyObject> ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(
    ZKPCustomerHierarchyObject& customer, const ZKPHierarchy& hierarchy) {
    return std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(findRootParentOfHierarchyElement(customer, hierarchy));
}
