#pragma once

#include <memory>

#include "model/accounting/ZKPPaymentInfo.h"

class ZKPInvoice;

// A line of a received payment: the amount applied to one invoice and what the invoice still owes after it.
// The balance is loaded from the invoice's balance when first read and kept from then on (a line without an
// invoice answers none). The open amount is balance + amount; setAmount keeps the amount within it.
class ZKPReceivePaymentInfo : public ZKPPaymentInfo {
public:
    ZKPReceivePaymentInfo() = default;
    // A line of the invoice: its id as txnId and amount 0, stored as it is (no balance loaded yet).
    explicit ZKPReceivePaymentInfo(const std::shared_ptr<ZKPInvoice>& invoice);

    // The amount capped at the open amount, the balance the open amount less it; without a balance (no
    // invoice) the amount is stored as it is.
    void setAmount(OptionalDecimal v) override;
    const OptionalDecimal& balance() const;
    void setBalance(OptionalDecimal v) { balance_ = std::move(v); }
    // The line's saved amount was added back to its invoice's balance (once per line).
    bool invoiceBalanceAdjusted() const { return invoiceBalanceAdjusted_; }
    void setInvoiceBalanceAdjusted(bool v) { invoiceBalanceAdjusted_ = v; }

    // The line's copy with the adjusted flag; the balance is not copied (the copy loads it when read).
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    bool invoiceBalanceAdjusted_ = false;
    mutable OptionalDecimal balance_;
};
