#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPTransaction.h"

// Cash taken back out of a deposit: the inherited total is its amount, the inherited note its memo. It is
// sent only as its deposit's "CashBack" member.
class ZKPCashBack : public ZKPTransaction {
public:
    ZKPCashBack() = default;

    const std::shared_ptr<ZKPAccount>& cashBackAccount() const { return cashBackAccount_; }
    void setCashBackAccount(std::shared_ptr<ZKPAccount> v) { cashBackAccount_ = std::move(v); }
    const OptionalString& transactionId() const { return transactionId_; }
    void setTransactionId(OptionalString v) { transactionId_ = std::move(v); }

    std::string getType() const override { return "CashBack"; }
    // An account, a memo or an amount is held.
    bool hasContent() const;
    // Always YES: a cash back is checked as part of its deposit.
    [[nodiscard]] ZKPValidationResult validate() const override { return {}; }
    // The members of the deposit's "CashBack" object: "AccountRef.value", "Memo", "Amount"; a member
    // without a value is left out.
    void toV3Map(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPAccount> cashBackAccount_;
    OptionalString transactionId_;
};
