#pragma once

#include <memory>

#include "base/Class.h"
#include "base/Object.h"

// A credit-card payment of a v2 sales receipt; element "CreditCard" without fields, so it writes nothing
// (the card data never passes through this client).
class ZKPNvsCreditCardPayment : public base::Object {
public:
    ZKPNvsCreditCardPayment() = default;

    std::shared_ptr<ZKPNvsCreditCardPayment> copy() const {
        return std::make_shared<ZKPNvsCreditCardPayment>();
    }

    static const base::Class& runtimeClass;
};
