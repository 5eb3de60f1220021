#pragma once

#include <memory>
#include <optional>
#include <string>

class ZKPCustomerHierarchyObject;

// A row of a sales-transaction list: the customer id it was read with, and the customer and its top-level
// parent taken from the calculation's customer hierarchy.
class ZKPSalesTransactionThinObject {
public:
    virtual ~ZKPSalesTransactionThinObject() = default;

    virtual const std::optional<std::string>& customerId() const = 0;
    virtual void setCustomerId(std::optional<std::string> id) = 0;
    virtual const std::shared_ptr<ZKPCustomerHierarchyObject>& customer() const = 0;
    virtual void setCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) = 0;
    virtual const std::shared_ptr<ZKPCustomerHierarchyObject>& rootParentCustomer() const = 0;
    virtual void setRootParentCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) = 0;
};
