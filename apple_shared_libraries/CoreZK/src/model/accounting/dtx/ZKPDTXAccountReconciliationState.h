#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Copying.h"
#include "base/Object.h"

class ZKPDTXAccount;
class ZKPDTXTransaction;
class ZKPDTXTransactionGroup;

// The review state of one bank-feed account: its account, the transactions for review (with their display
// grouping and the filtering and sorting methods behind it) and the accepted ones, and a version number that
// every change raises. This is the interface the processing helper works against; the review model supplies
// the implementation.
class ZKPDTXAccountReconciliationState : public base::Object, public base::Copying {
public:
    using StatePtr = std::shared_ptr<ZKPDTXAccountReconciliationState>;
    using StateList = std::vector<StatePtr>;
    using AccountPtr = std::shared_ptr<ZKPDTXAccount>;
    using TransactionList = std::vector<std::shared_ptr<ZKPDTXTransaction>>;

    std::string className() const override { return "ZKPDTXAccountReconciliationState"; }

    // ---- Class operations (the installed review model's; see ZKPDTXReviewModel)

    // A new state with version 1, the account and lists given, filtering and sorting methods 1; none while
    // no review model is installed.
    static StatePtr initWithAccount(AccountPtr account, TransactionList unacceptedTransactions = {},
                                    TransactionList acceptedTransactions = {});
    // The same state objects, each with its calculated data reset (grouping dropped, for-review list dirty,
    // transaction errors cleared) and its version raised by one.
    static StateList versionedMutableStatesFromExistingStates(const StateList& states);

    // ---- Instance operations

    // A new state with the same version, a copy of the account, item-by-item copies of the lists and the
    // same methods (base::Copying); copyState answers it typed.
    StatePtr copyState() const { return std::dynamic_pointer_cast<ZKPDTXAccountReconciliationState>(copy()); }
    virtual std::uint64_t version() const = 0;
    bool isStateNewerThanState(const ZKPDTXAccountReconciliationState& other) const {
        return version() > other.version();
    }

    virtual const AccountPtr& account() const = 0;
    virtual void setAccount(AccountPtr account) = 0;
    // Setting it recounts the recognised transactions, marks the list dirty and sets the account's unmatched
    // count to the list's length.
    virtual const TransactionList& unacceptedTransactions() const = 0;
    virtual void setUnacceptedTransactions(TransactionList transactions) = 0;
    virtual const TransactionList& acceptedTransactions() const = 0;
    virtual void setAcceptedTransactions(TransactionList transactions) = 0;
    virtual const TransactionList& pendingTransactions() const = 0;
    virtual void setPendingTransactions(TransactionList transactions) = 0;

    // When the group is in the grouped for-review list, flips its expanded flag.
    virtual void toggleGroupIsExpanded(const std::shared_ptr<ZKPDTXTransactionGroup>& group) = 0;
    // Store the methods and, when one changed, was unset or the list is dirty, sort and group the for-review
    // list again.
    virtual void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod) = 0;
    virtual void applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod) = 0;
    virtual void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                            std::int64_t sortingMethod) = 0;
};
