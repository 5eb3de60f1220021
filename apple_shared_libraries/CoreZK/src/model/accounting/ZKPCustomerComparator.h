#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

class ZKPCustomer;

// Orders customers and jobs in lists; answers -1 (ascending), 0 (the same) or 1 (descending). Both orders
// are strict weak orders, so that they can sort.
class ZKPCustomerComparator : public base::Object {
public:
    // A customer first: against a job (or a job subclass), the name order of the customer's name and the
    // job's top customer's name, the customer first when they are the same; against exactly a customer,
    // the name order of the names; against anything else, descending.
    virtual int compareTo(const ZKPCustomer& first, const ZKPCustomer& second) const;
    // The order of compareTo, without the comparator object.
    static int customerOrder(const ZKPCustomer& first, const ZKPCustomer& second);

    // Absent or empty names come first (two of them are the same); then a name that begins with a letter
    // (its first UTF-16 unit) before one that does not; otherwise the localized comparison ignoring case.
    static int compareCustomerNameToCustomerName(const std::optional<std::string>& first,
                                                 const std::optional<std::string>& second);
    static int compareCustomerNameToCustomerName(std::string_view first, std::string_view second);

    static const base::Class& runtimeClass;
};
