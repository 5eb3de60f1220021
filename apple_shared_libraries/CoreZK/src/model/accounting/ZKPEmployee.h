#pragma once

#include "model/accounting/ZKPContact.h"

// A contact the company pays; purchases use it as a payee kind. Its body is the contact body.
class ZKPEmployee : public ZKPContact {
public:
    ZKPEmployee() = default;

    static const base::Class& runtimeClass;
};
