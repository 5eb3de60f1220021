#pragma once

#include <optional>
#include <string>

#include "base/Decimal.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

// A candidate ledger transaction of a find-matches reply: the linked reference with its currency,
// exchange rate, home-currency amount and whether it is paid or deposited.
class ZKPDTXServiceFindMatchTransactionRef : public ZKPDTXLinkedTransactionRef {
public:
    const std::optional<std::string>& currency() const { return currency_; }
    void setCurrency(std::optional<std::string> v) { currency_ = std::move(v); }
    const std::optional<base::Decimal>& exchangeRate() const { return exchangeRate_; }
    void setExchangeRate(std::optional<base::Decimal> v) { exchangeRate_ = std::move(v); }
    const std::optional<base::Decimal>& homeAmount() const { return homeAmount_; }
    void setHomeAmount(std::optional<base::Decimal> v) { homeAmount_ = std::move(v); }
    bool isARPaid() const { return isARPaid_; }
    void setIsARPaid(bool v) { isARPaid_ = v; }
    bool isAPPaid() const { return isAPPaid_; }
    void setIsAPPaid(bool v) { isAPPaid_ = v; }
    bool isDeposited() const { return isDeposited_; }
    void setIsDeposited(bool v) { isDeposited_ = v; }

    // The reference's fields, then "currencyType"."isoCode", "exchangeRate", "homeAmount" (JSON numbers,
    // 7 places) and the three flags (absent is false).
    void entityFromNextGenMap(const base::Dictionary& map) override;

    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> currency_;
    std::optional<base::Decimal> exchangeRate_;
    std::optional<base::Decimal> homeAmount_;
    bool isARPaid_ = false;
    bool isAPPaid_ = false;
    bool isDeposited_ = false;
};
