#pragma once

#include <optional>

#include "base/Decimal.h"
#include "dto/zkw/v3/V3SalesTransactionDTO.h"

// An invoice: a sales transaction with a deposit.
class V3InvoiceDTO : public V3SalesTransactionDTO {
public:
    std::optional<base::Decimal> deposit;

    static const base::Class& runtimeClass;
};
