#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXReviewModel.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"

namespace dtxfake {

using TransactionList = ZKPDTXAccountReconciliationState::TransactionList;

inline TransactionList copies(const TransactionList& list) {
    TransactionList out;
    for (const auto& t : list) out.push_back(t ? std::dynamic_pointer_cast<ZKPDTXTransaction>(t->copy()) : nullptr);
    return out;
}

// A review state that records what was asked of it.
class FakeState : public ZKPDTXAccountReconciliationState {
public:
    std::uint64_t version() const override { return version_; }
    const AccountPtr& account() const override { return account_; }
    void setAccount(AccountPtr v) override { account_ = std::move(v); }
    const TransactionList& unacceptedTransactions() const override { return unaccepted_; }
    void setUnacceptedTransactions(TransactionList v) override {
        unaccepted_ = std::move(v);
        hasUnaccepted = true;
    }
    const TransactionList& acceptedTransactions() const override { return accepted_; }
    void setAcceptedTransactions(TransactionList v) override {
        accepted_ = std::move(v);
        hasAccepted = true;
    }
    const TransactionList& pendingTransactions() const override { return pending_; }
    void setPendingTransactions(TransactionList v) override { pending_ = std::move(v); }
    void toggleGroupIsExpanded(const std::shared_ptr<ZKPDTXTransactionGroup>& group) override {
        toggled.push_back(group);
    }
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t f) override { apply(f, sorting); }
    void applyUnacceptedTransactionsSortingMethod(std::int64_t s) override { apply(filtering, s); }
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t f, std::int64_t s) override { apply(f, s); }

    std::shared_ptr<base::Object> copy() const override {
        auto made = std::make_shared<FakeState>(*this);
        made->account_ = account_ ? std::dynamic_pointer_cast<ZKPDTXAccount>(account_->copy()) : nullptr;
        made->unaccepted_ = copies(unaccepted_);
        made->accepted_ = copies(accepted_);
        made->pending_ = copies(pending_);
        made->isCopy = true;
        return made;
    }

    void raise() { ++version_; }
    void reset() { ++resets; }

    std::int64_t filtering = 1;
    std::int64_t sorting = 1;
    int regroupings = 0;
    int resets = 0;
    bool hasUnaccepted = false;
    bool hasAccepted = false;
    bool isCopy = false;
    std::vector<std::shared_ptr<ZKPDTXTransactionGroup>> toggled;

private:
    void apply(std::int64_t f, std::int64_t s) {
        if (f != filtering || s != sorting) {
            filtering = f;
            sorting = s;
            ++regroupings;
            raise();
        }
    }
    std::uint64_t version_ = 1;
    AccountPtr account_;
    TransactionList unaccepted_;
    TransactionList accepted_;
    TransactionList pending_;
};

// Makes FakeStates.
class FakeReviewModel : public ZKPDTXReviewModel {
public:
    StatePtr initWithAccount(std::shared_ptr<ZKPDTXAccount> account, TransactionList unaccepted,
                             TransactionList accepted) override {
        auto state = std::make_shared<FakeState>();
        state->setAccount(std::move(account));
        if (!unaccepted.empty()) state->setUnacceptedTransactions(std::move(unaccepted));
        if (!accepted.empty()) state->setAcceptedTransactions(std::move(accepted));
        return state;
    }
    StateList versionedMutableStatesFromExistingStates(const StateList& states) override {
        for (const auto& state : states) {
            auto fake = std::dynamic_pointer_cast<FakeState>(state);
            fake->reset();
            fake->raise();
        }
        return states;
    }
};

}  // namespace dtxfake
