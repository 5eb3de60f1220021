#include "dto/ZKPNvsSalesReceiptModOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsSalesReceiptModOperation::runtimeClass = base::ClassBuilder<ZKPNvsSalesReceiptModOperation>("ZKPNvsSalesReceiptModOperation");
