#include "dto/ZKPNvsEstimateModOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsEstimateModOperation::runtimeClass = base::ClassBuilder<ZKPNvsEstimateModOperation>("ZKPNvsEstimateModOperation");
