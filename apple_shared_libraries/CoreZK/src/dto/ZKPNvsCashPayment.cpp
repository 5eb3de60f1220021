#include "dto/ZKPNvsCashPayment.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsCashPayment::runtimeClass = base::ClassBuilder<ZKPNvsCashPayment>("ZKPNvsCashPayment");
