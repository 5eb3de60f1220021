#include "dto/ZKPNvsEstimateReadOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsEstimateReadOperation::runtimeClass = base::ClassBuilder<ZKPNvsEstimateReadOperation>("ZKPNvsEstimateReadOperation");
