#pragma once

#include "base/Class.h"
#include "base/Object.h"

// The v2 operation that reads a sales receipt; made empty, the v2 client fills and sends it.
class ZKPNvsSalesReceiptReadOperation : public base::Object {
public:
    ZKPNvsSalesReceiptReadOperation() = default;

    static const base::Class& runtimeClass;
};
