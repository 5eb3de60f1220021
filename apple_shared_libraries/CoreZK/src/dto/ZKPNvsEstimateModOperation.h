#pragma once

#include "base/Class.h"
#include "base/Object.h"

// The v2 operation that adds or modifies an estimate; made empty, the v2 client fills and sends it.
class ZKPNvsEstimateModOperation : public base::Object {
public:
    ZKPNvsEstimateModOperation() = default;

    static const base::Class& runtimeClass;
};
