#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXReviewModel.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionError.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace dtxfake {

using TransactionList = ZKPDTXAccountReconciliationState::TransactionList;

inline TransactionList copies(const TransactionList& list) {
    TransactionList out;
    for (const auto& t : list) out.push_back(t ? std::dynamic_pointer_cast<ZKPDTXTransaction>(t->copy()) : nullptr);
    return out;
}

inline bool listed(const TransactionList& list, const std::shared_ptr<ZKPDTXTransaction>& t) {
    return t && std::any_of(list.begin(), list.end(), [&](const auto& x) { return x && x->entityId() == t->entityId(); });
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

    // The for-review list in one section; the transactions whose ids share an entry of `groups` stand
    // together as one group at the place of the first of them.
    std::shared_ptr<TAVRGroupedArray> unacceptedGroupedTransactions() override {
        base::Array rows;
        std::set<std::size_t> placed;
        for (const auto& t : unaccepted_) {
            std::optional<std::size_t> group;
            for (std::size_t g = 0; g < groups.size(); ++g)
                if (t->entityId() && groups[g].contains(*t->entityId())) group = g;
            if (!group) {
                rows.push_back(base::Value(std::static_pointer_cast<base::Object>(t)));
                continue;
            }
            if (!placed.insert(*group).second) continue;
            TransactionList members;
            for (const auto& m : unaccepted_)
                if (m->entityId() && groups[*group].contains(*m->entityId())) members.push_back(m);
            rows.push_back(base::Value(std::static_pointer_cast<base::Object>(ZKPDTXTransactionGroup::initWithTransactions(members))));
        }
        return TAVRGroupedArray::groupedArrayWithArray(rows);
    }
    const std::optional<ErrorList>& transactionErrors() const override { return errors_; }
    void setTransactionErrors(std::optional<ErrorList> v) override { errors_ = std::move(v); }

    void moveTransactionsFromUnacceptedToPending(const TransactionList& list, bool toAccepted) override {
        move(list, unaccepted_, pending_, ZKPDTXTransaction::Unaccepted,
             toAccepted ? ZKPDTXTransaction::Accepted : ZKPDTXTransaction::Excluded);
    }
    void moveTransactionsFromPendingToAccepted(const TransactionList& list) override { move(list, pending_, accepted_); }
    void moveTransactionsFromPendingToExcluded(const TransactionList& list) override { move(list, pending_, excluded); }
    void moveTransactionsFromPendingToUnaccepted(const TransactionList& list) override {
        move(list, pending_, unaccepted_);
    }
    void moveTransactionsFromAcceptedToPending(const TransactionList& list) override {
        move(list, accepted_, pending_, ZKPDTXTransaction::Accepted, ZKPDTXTransaction::Unaccepted);
    }
    bool transactionsArePending(const TransactionList& list) const override {
        return !list.empty() && listed(pending_, list.front());
    }
    TransactionList undoableTransactionsFromTransactions(const TransactionList& list) const override {
        TransactionList out;
        for (const auto& t : list)
            if (listed(accepted_, t)) out.push_back(t);
        return out;
    }
    void suggestedTransactionMatchesTaken(const TransactionList& list) override { note("taken", list); }
    void successfulTransactionMatchesCleared(const TransactionList& list) override { note("cleared", list); }
    void failedSuggestedTransactionMatchesAvailable(const TransactionList& list) override { note("available", list); }
    void rememberTransactionsToUndo(const TransactionList& list) override { toUndo_ = list; }
    void clearTransactionsToUndo() override { toUndo_.clear(); }
    bool hasTransactionsPendingToUndo() const override { return !toUndo_.empty(); }
    const TransactionList& transactionsIntendedToBeUndone() const override { return toUndo_; }

    std::shared_ptr<base::Object> copy() const override {
        auto made = std::make_shared<FakeState>(*this);
        made->account_ = account_ ? std::dynamic_pointer_cast<ZKPDTXAccount>(account_->copy()) : nullptr;
        made->unaccepted_ = copies(unaccepted_);
        made->accepted_ = copies(accepted_);
        made->pending_ = copies(pending_);
        made->toUndo_ = copies(toUndo_);
        made->excluded.clear();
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
    std::vector<std::set<std::string>> groups;
    TransactionList excluded;
    // "taken a,b" and the like, in order.
    std::vector<std::string> matchCalls;

private:
    void note(const char* what, const TransactionList& list) {
        std::string line = what;
        for (std::size_t i = 0; i < list.size(); ++i)
            line += (i ? "," : " ") + list[i]->entityId().value_or("?");
        matchCalls.push_back(line);
    }
    // Moves the listed transactions (by id) from one list to the end of the other, setting their places
    // when asked.
    void move(const TransactionList& list, TransactionList& from, TransactionList& to,
              std::optional<std::uint64_t> origin = std::nullopt, std::optional<std::uint64_t> destination = std::nullopt) {
        TransactionList kept;
        for (const auto& t : from) {
            if (!listed(list, t)) {
                kept.push_back(t);
                continue;
            }
            if (origin) t->setOriginState(*origin);
            if (destination) t->setDestinationState(*destination);
            to.push_back(t);
        }
        from = std::move(kept);
        raise();
    }
    std::optional<ErrorList> errors_;
    TransactionList toUndo_;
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
    void updateTransactionBasedOnAcceptResponse(ZKPDTXTransaction& t, const ZKPDTXTransactionActionResponse&) override {
        updates.push_back("accept " + t.entityId().value_or("?"));
    }
    void updateTransactionBasedOnUndoResponse(ZKPDTXTransaction& t, const ZKPDTXTransactionActionResponse&) override {
        updates.push_back("undo " + t.entityId().value_or("?"));
    }
    std::vector<std::string> updates;
};

}  // namespace dtxfake
