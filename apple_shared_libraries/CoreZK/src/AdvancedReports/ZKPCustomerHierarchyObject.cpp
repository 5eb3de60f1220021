/*
 * Registers the customer node's properties and narrows the generic root search to customers.
 * Queries fill only the fields named by fieldNames; the root id and depth are registered as well
 * but are not among them.
 */
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerHierarchyObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerHierarchyObject, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPCustomerHierarchyObject",
        [](base::ClassBuilder<ZKPCustomerHierarchyObject, ZKPAdvancedReportThinObjectBase>& c) {
            // name, parentId, rootParentId and depth come from the template base and are
            // registered here, on the concrete class, since the registered parent is
            // ZKPAdvancedReportThinObjectBase.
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

std::vector<std::string> ZKPCustomerHierarchyObject::fieldNames() const { return {"contactId", "name", "parentId"}; }

std::shared_ptr<ZKPCustomerHierarchyObject> ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(
    ZKPCustomerHierarchyObject& customer, const ZKPHierarchy& hierarchy) {
    // The search answers with a general hierarchy element; the cast keeps a null answer null, and
    // also gives null for an element that is not a customer node.
    return std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(findRootParentOfHierarchyElement(customer, hierarchy));
}
