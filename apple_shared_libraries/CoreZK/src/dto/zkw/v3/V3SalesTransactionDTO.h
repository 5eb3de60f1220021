#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"

class V3PhysicalAddressDTO;
class V3ReferenceTypeDTO;
class V3TxnIdDTO;

// The sales part of a transaction: customer, addresses, terms, dates, totals and linked transactions.
// It carries no id, number, date or lines of its own.
class V3SalesTransactionDTO : public base::Object {
public:
    std::shared_ptr<V3ReferenceTypeDTO> customerOrJobRef;
    std::optional<std::string> memo;
    std::shared_ptr<V3PhysicalAddressDTO> billingAddress;
    std::shared_ptr<V3PhysicalAddressDTO> shippingAddress;
    std::shared_ptr<V3ReferenceTypeDTO> remitToRef;
    std::shared_ptr<V3ReferenceTypeDTO> classRef;
    std::shared_ptr<V3ReferenceTypeDTO> taxCodeRef;
    std::shared_ptr<V3ReferenceTypeDTO> salesTermRef;
    std::optional<base::Date> dueDate;
    std::optional<base::Date> shipDate;
    std::optional<base::Decimal> subTotal;
    std::optional<base::Decimal> total;
    std::optional<base::Decimal> homeCurrencyTotal;
    std::optional<base::Decimal> balance;
    bool applyTaxAfterDiscount = false;
    std::shared_ptr<V3ReferenceTypeDTO> templateRef;
    std::optional<std::string> printStatus;
    std::optional<std::string> emailStatus;
    std::shared_ptr<V3ReferenceTypeDTO> arAccountRef;
    bool isFinanceCharge = false;
    std::vector<std::shared_ptr<V3TxnIdDTO>> linkedTxnIDs;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
