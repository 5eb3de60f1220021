#pragma once

#include "model/feed/ZKPFeedEntityBase.h"

// A flat feed record of a transaction: number, the customer's or vendor's display name and id, day and
// amount.
class ZKPTxnFeedEntity : public ZKPFeedEntityBase {
public:
    const OptionalString& txnNumber() const { return txnNumber_; }
    void setTxnNumber(OptionalString v) { txnNumber_ = std::move(v); }
    const OptionalString& name() const { return name_; }
    void setName(OptionalString v) { name_ = std::move(v); }
    const OptionalString& nameId() const { return nameId_; }
    void setNameId(OptionalString v) { nameId_ = std::move(v); }
    const OptionalDate& txnDate() const { return txnDate_; }
    void setTxnDate(OptionalDate v) { txnDate_ = std::move(v); }
    const OptionalDecimal& amount() const { return amount_; }
    void setAmount(OptionalDecimal v) { amount_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString txnNumber_;
    OptionalString name_;
    OptionalString nameId_;
    OptionalDate txnDate_;
    OptionalDecimal amount_;
};
