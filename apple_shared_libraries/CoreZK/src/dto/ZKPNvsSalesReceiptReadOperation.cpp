#include "dto/ZKPNvsSalesReceiptReadOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsSalesReceiptReadOperation::runtimeClass = base::ClassBuilder<ZKPNvsSalesReceiptReadOperation>("ZKPNvsSalesReceiptReadOperation");
