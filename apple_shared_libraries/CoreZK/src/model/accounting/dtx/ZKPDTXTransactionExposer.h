#pragma once

#include <memory>

#include "model/accounting/dtx/ZKPDTXTransaction.h"

// A record whose ledger account can be replaced: the rules that read the ledger account see
// `fakeZkwAccount` when it is set.
class ZKPDTXTransactionExposer : public ZKPDTXTransaction {
public:
    const std::shared_ptr<ZKPAccount>& fakeZkwAccount() const { return fakeZkwAccount_; }
    void setFakeZkwAccount(std::shared_ptr<ZKPAccount> v) { fakeZkwAccount_ = std::move(v); }
    std::shared_ptr<ZKPAccount> zkwAccount() const override {
        return fakeZkwAccount_ ? fakeZkwAccount_ : ZKPDTXTransaction::zkwAccount();
    }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPAccount> fakeZkwAccount_;
};
