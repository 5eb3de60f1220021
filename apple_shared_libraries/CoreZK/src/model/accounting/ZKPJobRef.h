#pragma once

#include "model/accounting/ZKPCustomerRef.h"

// A reference to a job's parent (v2 element "parentJob").
class ZKPJobRef : public ZKPCustomerRef {
public:
    static const base::Class& runtimeClass;
};
