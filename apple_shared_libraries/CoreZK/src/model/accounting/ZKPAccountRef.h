#pragma once

#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "model/accounting/ZKPEntityBaseProtocol.h"

// An account as the bank-feed service names it: its id and the balance the service reported.
class ZKPAccountRef : public base::Object, public base::Copying, public ZKPEntityBaseProtocol {
public:
    const std::optional<std::string>& entityId() const override { return entityId_; }
    void setEntityId(std::optional<std::string> id) override { entityId_ = std::move(id); }
    const std::optional<base::Decimal>& currentBalance() const { return currentBalance_; }
    void setCurrentBalance(std::optional<base::Decimal> balance) { currentBalance_ = std::move(balance); }

    // "accountId" and "accountBalance" of the map; a member that is absent (or of no fitting kind) gives none.
    void entityFromNextGenMap(const base::Dictionary& map) override;

    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> entityId_;
    std::optional<base::Decimal> currentBalance_;
};
