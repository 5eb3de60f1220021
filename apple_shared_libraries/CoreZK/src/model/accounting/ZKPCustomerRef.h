#pragma once

#include "model/accounting/ZKPContactRef.h"

// A reference to a customer, such as a job's top-level customer (v2 element "customer").
class ZKPCustomerRef : public ZKPContactRef {
public:
    static const base::Class& runtimeClass;
};
