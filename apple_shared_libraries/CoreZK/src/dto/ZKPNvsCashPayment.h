#pragma once

#include "base/Class.h"
#include "base/Object.h"

// A cash payment of a v2 sales receipt; it carries nothing of its own.
class ZKPNvsCashPayment : public base::Object {
public:
    ZKPNvsCashPayment() = default;

    static const base::Class& runtimeClass;
};
