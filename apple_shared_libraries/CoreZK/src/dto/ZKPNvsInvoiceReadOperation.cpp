#include "dto/ZKPNvsInvoiceReadOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsInvoiceReadOperation::runtimeClass = base::ClassBuilder<ZKPNvsInvoiceReadOperation>("ZKPNvsInvoiceReadOperation");
