#include "dto/ZKPNvsInvoiceModOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsInvoiceModOperation::runtimeClass = base::ClassBuilder<ZKPNvsInvoiceModOperation>("ZKPNvsInvoiceModOperation");
