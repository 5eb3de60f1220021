#pragma once

#include <cstdint>
#include <string>

#include "model/accounting/ZKPSalesTransaction.h"

// Money paid back to a customer from a deposit account.
class ZKPRefundReceipt : public ZKPSalesTransaction {
public:
    static constexpr std::int64_t kErrorNoDepositAccount = 3301;

    ZKPRefundReceipt() = default;

    const OptionalString& receiptNumber() const { return receiptNumber_; }
    void setReceiptNumber(OptionalString v) { receiptNumber_ = std::move(v); }
    OptionalString txnNumber() const override { return receiptNumber_; }
    void setTxnNumber(OptionalString v) override { receiptNumber_ = std::move(v); }

    // 3301 without a deposit account, before any other check; then the sales validation.
    [[nodiscard]] ZKPValidationResult validate() const override;

    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString receiptNumber_;
};
