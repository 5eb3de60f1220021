#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Copying.h"
#include "base/Object.h"

class TAVRGroupedArray;
class ZKPDTXAccount;
class ZKPDTXTransaction;
class ZKPDTXTransactionError;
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
    using ErrorList = std::vector<std::shared_ptr<ZKPDTXTransactionError>>;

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

    // The for-review list sorted and grouped for display: one element per row, a transaction or a group.
    virtual std::shared_ptr<TAVRGroupedArray> unacceptedGroupedTransactions() = 0;
    // The error records of the last review action; none until set.
    virtual const std::optional<ErrorList>& transactionErrors() const = 0;
    virtual void setTransactionErrors(std::optional<ErrorList> errors) = 0;

    // ---- Moves between the lists; each raises the version. The transactions are matched by id.

    // For-review to pending: origin Unaccepted, destination Accepted (true) or Excluded (false).
    virtual void moveTransactionsFromUnacceptedToPending(const TransactionList& transactions,
                                                         bool destinationIsAccepted) = 0;
    virtual void moveTransactionsFromPendingToAccepted(const TransactionList& transactions) = 0;
    virtual void moveTransactionsFromPendingToExcluded(const TransactionList& transactions) = 0;
    // Pending back to review; the for-review list is sorted and grouped again and the counts updated.
    virtual void moveTransactionsFromPendingToUnaccepted(const TransactionList& transactions) = 0;
    // Accepted to pending: origin Accepted, destination Unaccepted.
    virtual void moveTransactionsFromAcceptedToPending(const TransactionList& transactions) = 0;
    // The list is not empty and its first transaction is pending.
    virtual bool transactionsArePending(const TransactionList& transactions) const = 0;
    // Those of the transactions that are in the accepted list.
    virtual TransactionList undoableTransactionsFromTransactions(const TransactionList& transactions) const = 0;

    // ---- Suggested ledger matches

    // The matches the accepted transactions take are no longer offered to the others.
    virtual void suggestedTransactionMatchesTaken(const TransactionList& transactions) = 0;
    // The matches the accepted transactions used are cleared from the other transactions.
    virtual void successfulTransactionMatchesCleared(const TransactionList& transactions) = 0;
    // The matches of transactions whose accept failed are offered again.
    virtual void failedSuggestedTransactionMatchesAvailable(const TransactionList& transactions) = 0;

    // ---- The remembered undo list (set replaces, clear, non-empty test, read)

    virtual void rememberTransactionsToUndo(const TransactionList& transactions) = 0;
    virtual void clearTransactionsToUndo() = 0;
    virtual bool hasTransactionsPendingToUndo() const = 0;
    virtual const TransactionList& transactionsIntendedToBeUndone() const = 0;
};
