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

// A review state that records what was asked of it, and otherwise behaves as a review state does.
class FakeState : public ZKPDTXAccountReconciliationState {
public:
    using ZKPDTXAccountReconciliationState::ZKPDTXAccountReconciliationState;

    // The flag tells that the setter was called, even with an empty list. Lists given to the
    // constructor do not set it, because virtual calls made while the base is being constructed do
    // not reach this override.
    void setUnacceptedTransactions(TransactionList v) override {
        hasUnaccepted = true;
        ZKPDTXAccountReconciliationState::setUnacceptedTransactions(std::move(v));
    }
    void setAcceptedTransactions(TransactionList v) override {
        hasAccepted = true;
        ZKPDTXAccountReconciliationState::setAcceptedTransactions(std::move(v));
    }
    void toggleGroupIsExpanded(const std::shared_ptr<ZKPDTXTransactionGroup>& group) override {
        // The group is noted before the base acts on it, and toggling it twice gives two entries.
        toggled.push_back(group);
        ZKPDTXAccountReconciliationState::toggleGroupIsExpanded(group);
    }
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t f) override {
        counted([&] { ZKPDTXAccountReconciliationState::applyUnacceptedTransactionsFilteringMethod(f); });
    }
    void applyUnacceptedTransactionsSortingMethod(std::int64_t s) override {
        counted([&] { ZKPDTXAccountReconciliationState::applyUnacceptedTransactionsSortingMethod(s); });
    }
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t f, std::int64_t s) override {
        counted([&] { ZKPDTXAccountReconciliationState::applyUnacceptedTransactionsFilteringMethod(f, s); });
    }
    void resetCalculatedState() override {
        ++resets;
        ZKPDTXAccountReconciliationState::resetCalculatedState();
    }
    // The line is written before the base runs, so matchCalls keeps the order in which calls
    // arrived and the ids as they were on entry.
    void suggestedTransactionMatchesTaken(const TransactionList& list) override {
        note("taken", list);
        ZKPDTXAccountReconciliationState::suggestedTransactionMatchesTaken(list);
    }
    void successfulTransactionMatchesCleared(const TransactionList& list) override {
        note("cleared", list);
        ZKPDTXAccountReconciliationState::successfulTransactionMatchesCleared(list);
    }
    void failedSuggestedTransactionMatchesAvailable(const TransactionList& list) override {
        note("available", list);
        ZKPDTXAccountReconciliationState::failedSuggestedTransactionMatchesAvailable(list);
    }

    // Building a FakeState here, rather than the base class, lets the copy go on recording. isCopy
    // is set on the new object alone, so a test can tell it from its source.
    std::shared_ptr<base::Object> copy() const override {
        auto made = std::make_shared<FakeState>();
        copyInto(*made);
        made->isCopy = true;
        return made;
    }

    // Views built by the apply operations.
    int regroupings = 0;
    int resets = 0;
    // Nothing in this class sets these flags back to false, so they cover the whole life of the
    // state.
    bool hasUnaccepted = false;
    bool hasAccepted = false;
    bool isCopy = false;
    std::vector<std::shared_ptr<ZKPDTXTransactionGroup>> toggled;
    // "taken a,b" and the like, in order.
    std::vector<std::string> matchCalls;

private:
    template <class F>
    void counted(F apply) {
        // Plain auto takes a copy of what the getter returns, so the comparison has the earlier
        // view to work with. A call that leaves the view equal does not raise the count.
        const auto before = unacceptedGroupedTransactions();
        apply();
        if (unacceptedGroupedTransactions() != before) ++regroupings;
    }
    // Ids follow the word after a space and are then parted by commas, so entries a and b give
    // "taken a,b". A transaction without an id shows as "?", and an empty list leaves the bare
    // word.
    void note(const char* what, const TransactionList& list) {
        std::string line = what;
        for (std::size_t i = 0; i < list.size(); ++i)
            line += (i ? "," : " ") + list[i]->entityId().value_or("?");
        matchCalls.push_back(line);
    }
};

// Makes FakeStates and records the review edits of transactions.
class FakeReviewModel : public ZKPDTXReviewModel {
public:
    StatePtr initWithAccount(std::shared_ptr<ZKPDTXAccount> account, TransactionList unaccepted,
                             TransactionList accepted) override {
        return std::make_shared<FakeState>(std::move(account), std::move(unaccepted), std::move(accepted));
    }
    // The response is ignored. Accepting t1 just adds "accept t1", in the same list as the undo
    // entries, so the order of both kinds can be checked.
    void updateTransactionBasedOnAcceptResponse(ZKPDTXTransaction& t, const ZKPDTXTransactionActionResponse&) override {
        updates.push_back("accept " + t.entityId().value_or("?"));
    }
    void updateTransactionBasedOnUndoResponse(ZKPDTXTransaction& t, const ZKPDTXTransactionActionResponse&) override {
        updates.push_back("undo " + t.entityId().value_or("?"));
    }
    std::vector<std::string> updates;
};

}  // namespace dtxfake
