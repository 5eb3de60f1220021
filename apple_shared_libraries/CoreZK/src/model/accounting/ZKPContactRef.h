#pragma once

#include "model/accounting/ZKPListEntityRef.h"

// A reference to a contact (v2 element "contactRef").
class ZKPContactRef : public ZKPListEntityRef {
public:
    static const base::Class& runtimeClass;
};
