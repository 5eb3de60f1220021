#pragma once

#include "base/Class.h"
#include "base/Object.h"

// The v2 operation that reads an invoice; made empty, the v2 client fills and sends it.
class ZKPNvsInvoiceReadOperation : public base::Object {
public:
    ZKPNvsInvoiceReadOperation() = default;

    static const base::Class& runtimeClass;
};
