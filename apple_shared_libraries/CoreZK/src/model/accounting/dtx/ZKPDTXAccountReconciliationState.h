#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Copying.h"
#include "base/Object.h"

class TAVRGroupedArray;
class TAVRMutableGroupedArray;
class ZKPDTXAccount;
class ZKPDTXLinkedTransactionRef;
class ZKPDTXTransaction;
class ZKPDTXTransactionError;
class ZKPDTXTransactionGroup;

// The review state of one bank-feed account: its account, the review lists (for review, pending, accepted,
// excluded), the view of the for-review list a review screen shows (filtered, sorted, optionally grouped),
// and the bookkeeping of one review step (undo memory, taken and freed ledger matches, errors, the
// transaction to show next). Every move raises the version, so the newer of two copies is known. No locks:
// one thread at a time uses a state; other threads get copies, which share no changeable object with it.
class ZKPDTXAccountReconciliationState : public base::Object, public base::Copying {
public:
    using StatePtr = std::shared_ptr<ZKPDTXAccountReconciliationState>;
    using StateList = std::vector<StatePtr>;
    using AccountPtr = std::shared_ptr<ZKPDTXAccount>;
    using TransactionPtr = std::shared_ptr<ZKPDTXTransaction>;
    using TransactionList = std::vector<TransactionPtr>;
    using ErrorList = std::vector<std::shared_ptr<ZKPDTXTransactionError>>;

    static constexpr std::int64_t kFilterRecognized = 2;
    static constexpr std::int64_t kSortByDate = 1;
    static constexpr std::int64_t kSortByAmount = 2;
    static constexpr std::int64_t kSortByDescription = 3;
    static constexpr std::int64_t kSortBySpentReceived = 4;
    // The next-transaction index when there is none.
    static constexpr std::uint64_t kNoNextTransaction = std::numeric_limits<std::uint64_t>::max();
    // The client code of a match whose ledger transaction was accepted meanwhile.
    static constexpr std::int64_t kMatchAlreadyAcceptedErrorCode = 9560;

    // Version 1, filtering and sorting method 1, everything else empty.
    ZKPDTXAccountReconciliationState() = default;
    // The account and both lists as given (no recount, no dirty mark), version 1, methods 1.
    ZKPDTXAccountReconciliationState(AccountPtr account, TransactionList unacceptedTransactions,
                                     TransactionList acceptedTransactions);
    ~ZKPDTXAccountReconciliationState() override = default;

    std::string className() const override { return "ZKPDTXAccountReconciliationState"; }

    // ---- Class operations (through the installed review model; see ZKPDTXReviewModel)

    static StatePtr initWithAccount(AccountPtr account, TransactionList unacceptedTransactions = {},
                                    TransactionList acceptedTransactions = {});
    // The same state objects, each reset (resetCalculatedState) and one version newer.
    static StateList versionedMutableStatesFromExistingStates(const StateList& states);
    // The recognized transactions of the list, in list order.
    static TransactionList getRecognizedTransactionsFromTransactions(const TransactionList& transactions);
    // Same-key transactions (description and direction) without a best suggested match joined into groups,
    // each at the place of its first member.
    static TransactionList groupTransactionsFromArray(const TransactionList& transactions);
    // The four orders (a new array each): by date (descending, then entityId ascending); by amount (a stable
    // ascending sort of the date order); by description (case ignored, then the date order); spent/received
    // (money in under section 0, money out under 1). All but spent/received fill section 0.
    static std::shared_ptr<TAVRMutableGroupedArray> getTransactionsSortedByDate(
        const TransactionList& transactions, bool grouped);
    static std::shared_ptr<TAVRMutableGroupedArray> getTransactionsSortedByAmount(
        const TransactionList& transactions, bool grouped);
    static std::shared_ptr<TAVRMutableGroupedArray> getTransactionsSortedByDescription(
        const TransactionList& transactions, bool grouped);
    static std::shared_ptr<TAVRMutableGroupedArray> getTransactionsSortedBySpentReceived(
        const TransactionList& transactions, bool grouped);

    // ---- Versions

    virtual std::uint64_t version() const { return versionNumber_; }
    std::uint64_t versionNumber() const { return version(); }
    void incrementVersionNumber() { ++versionNumber_; }
    bool isStateNewerThanState(const ZKPDTXAccountReconciliationState& other) const {
        return version() > other.version();
    }
    // Drops the view (marking it dirty) and the errors.
    virtual void resetCalculatedState();

    // ---- Lists

    virtual const AccountPtr& account() const { return account_; }
    virtual void setAccount(AccountPtr account) { account_ = std::move(account); }
    // Another list than the one held is stored, recounted, marks the view dirty and becomes the account's
    // unmatched count.
    virtual const TransactionList& unacceptedTransactions() const { return unacceptedTransactions_; }
    virtual void setUnacceptedTransactions(TransactionList transactions);
    virtual const TransactionList& acceptedTransactions() const { return acceptedTransactions_; }
    virtual void setAcceptedTransactions(TransactionList transactions) {
        acceptedTransactions_ = std::move(transactions);
    }
    virtual const TransactionList& pendingTransactions() const { return pendingTransactions_; }
    virtual void setPendingTransactions(TransactionList transactions) {
        pendingTransactions_ = std::move(transactions);
    }
    const TransactionList& excludedTransactions() const { return excludedTransactions_; }
    void setExcludedTransactions(TransactionList transactions) {
        excludedTransactions_ = std::move(transactions);
    }
    std::uint64_t recognizedTransactionCount() const { return recognizedTransactionCount_; }
    void setRecognizedTransactionCount(std::uint64_t count) { recognizedTransactionCount_ = count; }
    // The recognized count under filtering method 2, else the size of the for-review list.
    std::uint64_t filteredUnacceptedTransactionCount() const;
    // The error records of the last review action; none until set.
    virtual const std::optional<ErrorList>& transactionErrors() const { return transactionErrors_; }
    virtual void setTransactionErrors(std::optional<ErrorList> errors) {
        transactionErrors_ = std::move(errors);
    }

    // ---- View

    std::int64_t unacceptedTransactionsFilteringMethod() const { return filteringMethod_; }
    std::int64_t unacceptedTransactionsSortingMethod() const { return sortingMethod_; }
    bool unacceptedTransactionsIsDirty() const { return dirty_; }
    // The view: one entry per row (a transaction or a group); none until built.
    virtual std::shared_ptr<TAVRGroupedArray> unacceptedGroupedTransactions() { return view_; }
    // Each stores the method(s) and rebuilds the view when one was unset or differs, or the view is dirty.
    virtual void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod);
    virtual void applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod);
    virtual void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                            std::int64_t sortingMethod);
    // A new view with the current methods; groups expanded in the old view stay expanded.
    void sortUnacceptedTransactions();
    std::shared_ptr<TAVRMutableGroupedArray> getUnacceptedTransactionsFilteredBy(std::int64_t filteringMethod,
                                                                                 std::int64_t sortingMethod);
    std::shared_ptr<TAVRMutableGroupedArray> getAcceptedTransactionsSortedBy(
        std::int64_t sortingMethod) const;
    // Flips the expanded flag of the view's group equal to the given one; nothing when there is none.
    virtual void toggleGroupIsExpanded(const std::shared_ptr<ZKPDTXTransactionGroup>& group);

    // ---- Moves; each raises the version, also when nothing moves. Transactions are matched by their own
    // equality; the records that move are the state's own.

    // For review to pending: origin Unaccepted, destination Accepted (true) or Excluded (false).
    virtual void moveTransactionsFromUnacceptedToPending(const TransactionList& transactions,
                                                         bool destinationIsAccepted);
    // Accepted (excluded) to pending: origin Accepted (Excluded), destination Unaccepted.
    virtual void moveTransactionsFromAcceptedToPending(const TransactionList& transactions);
    virtual void moveTransactionsFromExcludedToPending(const TransactionList& transactions);
    // Pending back to review; the view is rebuilt.
    virtual void moveTransactionsFromPendingToUnaccepted(const TransactionList& transactions);
    virtual void moveTransactionsFromPendingToAccepted(const TransactionList& transactions);
    virtual void moveTransactionsFromPendingToExcluded(const TransactionList& transactions);

    // After a single transaction left the for-review list: the one to show next, and its place in the
    // flattened view (kNoNextTransaction: none).
    const TransactionPtr& nextTransaction() const { return nextTransaction_; }
    std::uint64_t nextTransactionIndex() const { return nextTransactionIndex_; }

    // ---- Undo memory

    virtual void rememberTransactionsToUndo(const TransactionList& transactions) { toUndo_ = transactions; }
    virtual void clearTransactionsToUndo() { toUndo_.clear(); }
    virtual bool hasTransactionsPendingToUndo() const { return !toUndo_.empty(); }
    virtual const TransactionList& transactionsIntendedToBeUndone() const { return toUndo_; }
    // Any transaction of the list is pending.
    virtual bool transactionsArePending(const TransactionList& transactions) const;
    // Those of the transactions that are in the accepted list, in the given order.
    virtual TransactionList undoableTransactionsFromTransactions(const TransactionList& transactions) const;

    // ---- Suggested ledger matches (only match accepts take part)

    // The matches the accepted transactions take are no longer offered to the others.
    virtual void suggestedTransactionMatchesTaken(const TransactionList& transactions);
    // Every transaction of `within` outside `takenFrom` stops being offered the ledger transactions.
    static void suggestedZKTransactionMatches(
        const std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>& matches,
        const TransactionList& takenFrom, const TransactionList& within);
    // The matches of transactions whose accept failed are offered again (as already accepted for 9560).
    virtual void failedSuggestedTransactionMatchesAvailable(const TransactionList& transactions);
    // The matches of successful accepts are cleared from the others.
    virtual void successfulTransactionMatchesCleared(const TransactionList& transactions);

    // ---- Object

    // A state of the same version with copies of the account and the lists, its own copy of the view (each
    // copied record in it points to the copied group holding it), no excluded list and no next transaction.
    std::shared_ptr<base::Object> copy() const override;
    StatePtr copyState() const { return std::dynamic_pointer_cast<ZKPDTXAccountReconciliationState>(copy()); }
    std::string description() const override;
    std::string debugDescription() const;

protected:
    // Fills a fresh state (of this class or a subclass) as copy() describes.
    void copyInto(ZKPDTXAccountReconciliationState& made) const;

private:
    // The view's entries, groups included, in order.
    TransactionList viewEntries() const;
    // Sets the next transaction from the view before `moved` leaves it.
    void computeNextTransaction(const TransactionPtr& moved);
    void followUnmatchedCount();

    std::uint64_t versionNumber_ = 1;
    AccountPtr account_;
    TransactionList unacceptedTransactions_;
    std::shared_ptr<TAVRGroupedArray> view_;
    TransactionList acceptedTransactions_;
    TransactionList pendingTransactions_;
    TransactionList excludedTransactions_;
    std::uint64_t recognizedTransactionCount_ = 0;
    TransactionList toUndo_;
    std::optional<ErrorList> transactionErrors_;
    std::int64_t filteringMethod_ = 1;
    std::int64_t sortingMethod_ = 1;
    TransactionPtr nextTransaction_;
    std::uint64_t nextTransactionIndex_ = 0;
    bool dirty_ = false;
    // The view's single entries and group members are the for-review list's own records (not stale ones).
    bool viewHoldsListRecords_ = false;
};
