#pragma once

#include "model/accounting/ZKPCustomerComparator.h"

// Orders a job against customers and jobs: a customer on either side as the customer comparator; two jobs
// by their parent names from the top down (through the financial data provider), then the job with fewer
// parents first, then the name order of the jobs' names.
class ZKPJobComparator : public ZKPCustomerComparator {
public:
    int compareTo(const ZKPCustomer& first, const ZKPCustomer& second) const override;
    // The order of compareTo, without the comparator object.
    static int jobOrder(const ZKPCustomer& first, const ZKPCustomer& second);

    static const base::Class& runtimeClass;
};
