#pragma once

#include "base/Class.h"
#include "base/Object.h"

// The v2 operation that reads an estimate; made empty, the v2 client fills and sends it.
class ZKPNvsEstimateReadOperation : public base::Object {
public:
    ZKPNvsEstimateReadOperation() = default;

    static const base::Class& runtimeClass;
};
