#pragma once

#include "model/accounting/ZKPItem.h"

// A discount item: an item of type "Discount" from the start, so its prices are stored non-positive.
class ZKPDiscount : public ZKPItem {
public:
    ZKPDiscount();

    static const base::Class& runtimeClass;
};
