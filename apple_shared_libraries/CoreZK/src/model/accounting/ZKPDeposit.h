#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCashBack.h"
#include "model/accounting/ZKPDepositLineItem.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLink.h"

// A bank deposit: lines of money received (ZKPDepositLineItem) into depositToAccount, an optional cash
// back taken out of it, and the links to the payments and receipts it banks. The inherited total is the
// deposit amount. It validates by the base rules alone.
class ZKPDeposit : public ZKPTaxableTransaction {
public:
    using LinkList = std::vector<std::shared_ptr<ZKPTransactionLink>>;

    ZKPDeposit() = default;

    const std::shared_ptr<ZKPAccount>& depositToAccount() const { return depositToAccount_; }
    void setDepositToAccount(std::shared_ptr<ZKPAccount> v) { depositToAccount_ = std::move(v); }
    const std::shared_ptr<ZKPCashBack>& cashBack() const { return cashBack_; }
    void setCashBack(std::shared_ptr<ZKPCashBack> v) { cashBack_ = std::move(v); }
    const LinkList& linkedTransactions() const { return linkedTransactions_; }
    void setLinkedTransactions(LinkList v) { linkedTransactions_ = std::move(v); }

    std::string getType() const override { return "Deposit"; }
    // A cash back whose amount is not zero (either sign).
    bool hasNonZeroCashBack() const;

    // The base rules of every transaction (number, total, note, message, amount, class).
    [[nodiscard]] ZKPValidationResult validate() const override;
    // The base body of every transaction, then "DepositToAccountRef.value", "CashBack" (the cash back's
    // members, when it holds any) and "Line": each line's own body, then one line per linked transaction
    // holding only its "LinkedTxn".
    void toV3Map(base::Dictionary& body) const override;
    // A deposit's links belong to its lines: the body holds no "LinkedTxn" of its own.
    void addTxnLinksToMap(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::string describe(bool debug) const;

    std::shared_ptr<ZKPAccount> depositToAccount_;
    std::shared_ptr<ZKPCashBack> cashBack_;
    LinkList linkedTransactions_;
};
