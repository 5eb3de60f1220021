#include "dto/zkw/v3/V3InvoiceDTO.h"

#include "base/ClassBuilder.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3InvoiceDTO::runtimeClass = base::ClassBuilder<V3InvoiceDTO, V3SalesTransactionDTO>::lazy(
    "V3InvoiceDTO", [](base::ClassBuilder<V3InvoiceDTO, V3SalesTransactionDTO>& c) {
        c.property("deposit", &V3InvoiceDTO::deposit);
    });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3InvoiceDTO", "Invoice",
    [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("Deposit", "deposit"); });
}  // namespace
