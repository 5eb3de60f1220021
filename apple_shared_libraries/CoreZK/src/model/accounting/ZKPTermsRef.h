#pragma once

#include "model/accounting/ZKPListEntityRef.h"

// A reference to payment terms (v2 element "terms"); its copy is the plain reference copy.
class ZKPTermsRef : public ZKPListEntityRef {
public:
    static const base::Class& runtimeClass;
};
