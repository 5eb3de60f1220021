#pragma once

#include "base/Class.h"
#include "base/Object.h"

// The v2 operation that adds or modifies an invoice; made empty, the v2 client fills and sends it.
class ZKPNvsInvoiceModOperation : public base::Object {
public:
    ZKPNvsInvoiceModOperation() = default;

    static const base::Class& runtimeClass;
};
