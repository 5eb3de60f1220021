#pragma once

#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

// One split of an older-interface customer payment: the amount applied to one transaction. A plain
// record of the XML mapping (element "txn").
class ZKPPaymentSplit : public base::Object {
public:
    ZKPPaymentSplit() = default;

    const std::optional<base::Decimal>& amount() const { return amount_; }
    void setAmount(std::optional<base::Decimal> v) { amount_ = std::move(v); }
    const std::optional<std::string>& txnId() const { return txnId_; }
    void setTxnId(std::optional<std::string> v) { txnId_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::optional<base::Decimal> amount_;
    std::optional<std::string> txnId_;
};
