#pragma once

#include "base/Class.h"
#include "base/Object.h"

// A credit-card payment of a v2 sales receipt; the card data never passes through this client.
class ZKPNvsCreditCardPayment : public base::Object {
public:
    ZKPNvsCreditCardPayment() = default;

    static const base::Class& runtimeClass;
};
