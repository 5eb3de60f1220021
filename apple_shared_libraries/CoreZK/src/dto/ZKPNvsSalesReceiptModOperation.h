#pragma once

#include "base/Class.h"
#include "base/Object.h"

// The v2 operation that adds or modifies a sales receipt; made empty, the v2 client fills and sends it.
class ZKPNvsSalesReceiptModOperation : public base::Object {
public:
    ZKPNvsSalesReceiptModOperation() = default;

    static const base::Class& runtimeClass;
};
