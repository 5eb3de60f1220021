#pragma once

#include <memory>
#include <string>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPTransaction.h"

// Money moved between two of the company's accounts; the inherited total is the amount moved. It validates
// by the base rules (a missing or negative amount fails with 1010).
class ZKPTransfer : public ZKPTransaction {
public:
    ZKPTransfer() = default;

    const std::shared_ptr<ZKPAccount>& fromAccount() const { return fromAccount_; }
    void setFromAccount(std::shared_ptr<ZKPAccount> v) { fromAccount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& toAccount() const { return toAccount_; }
    void setToAccount(std::shared_ptr<ZKPAccount> v) { toAccount_ = std::move(v); }

    std::string getType() const override { return "Transfer"; }
    // The base body, then "FromAccountRef.value", "ToAccountRef.value" and "Amount" (each left out without
    // a value).
    void toV3Map(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPAccount> fromAccount_;
    std::shared_ptr<ZKPAccount> toAccount_;
};
