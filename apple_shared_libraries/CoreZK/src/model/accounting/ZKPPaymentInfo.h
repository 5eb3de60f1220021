#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Decimal.h"
#include "base/Object.h"

class ZKPBillableTransaction;

// One line of a payment: the transaction it pays (an invoice or a bill), by type name and id, the amount of
// the payment applied to it, and the id of the saved payment that holds it (none for a line added since the
// payment was read: a line with a payment id counts as saved). The paid transaction is shared, never copied.
// A line has no equality of its own: two lines are the same only when they are the same object.
class ZKPPaymentInfo : public base::Object, public base::Coding, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;

    ZKPPaymentInfo() = default;
    // A line with only the paid transaction set.
    explicit ZKPPaymentInfo(std::shared_ptr<ZKPBillableTransaction> transaction);

    const OptionalString& txnType() const { return txnType_; }
    void setTxnType(OptionalString v) { txnType_ = std::move(v); }
    const OptionalString& txnId() const { return txnId_; }
    void setTxnId(OptionalString v) { txnId_ = std::move(v); }
    const OptionalString& paymentId() const { return paymentId_; }
    void setPaymentId(OptionalString v) { paymentId_ = std::move(v); }
    const OptionalDecimal& amount() const { return amount_; }
    // Plain here; a received payment's line keeps the amount within the invoice's open amount.
    virtual void setAmount(OptionalDecimal v) { amount_ = std::move(v); }
    const std::shared_ptr<ZKPBillableTransaction>& transaction() const { return transaction_; }
    void setTransaction(std::shared_ptr<ZKPBillableTransaction> v) { transaction_ = std::move(v); }

    // A new line of the receiver's class, filled through its own setters in the order type, id, amount,
    // payment id, transaction (the transaction shared).
    std::shared_ptr<base::Object> copy() const override;

    std::string description() const override;
    virtual std::string debugDescription() const;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

protected:
    // The stored amount, without the subclass's rule.
    void setRawAmount(OptionalDecimal v) { amount_ = std::move(v); }

private:
    OptionalString txnType_;
    OptionalString txnId_;
    OptionalString paymentId_;
    OptionalDecimal amount_;
    std::shared_ptr<ZKPBillableTransaction> transaction_;
};
