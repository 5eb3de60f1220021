#include "dto/ZKPNvsCheckPayment.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsCheckPayment::runtimeClass =
    base::ClassBuilder<ZKPNvsCheckPayment>("ZKPNvsCheckPayment").property("checkNum", &ZKPNvsCheckPayment::checkNum_);
