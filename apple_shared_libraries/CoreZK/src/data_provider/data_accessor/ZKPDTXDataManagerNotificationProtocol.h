/*
 * Describes what a bank-feed event can carry, as paired getters and setters without storage, so
 * senders and observers can depend on this interface and not on the class that holds the data. The
 * event kind says little by itself; the states, changed lists, flags and error beside it give the
 * details. Getters of objects and lists return references into the implementing object, which has
 * to outlive them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/IndexPath.h"

// Forward declarations are enough because the interface only holds shared pointers to these types;
// code that looks inside one needs its own header.
class ZKPDTXAccount;
class ZKPDTXAccountReconciliationState;
class ZKPDTXTransaction;
class ZKPDTXTransactionGroup;
class ZKPError;

// Kinds of bank-feed event a notification answers.
enum ZKPDTXNotificationState : std::uint64_t {
    // Used for whatever has no kind of its own, such as edits, filtering and the answers to accept
    // and exclude; the flags and lists then tell them apart.
    ZKPDTXNotificationStateDefault = 0,
    // A quick undo has been answered, or there was nothing to quick-undo.
    ZKPDTXNotificationStateQuickUndoProcessed = 1,
    // An undo has been answered, or there was nothing to undo.
    ZKPDTXNotificationStateUndoProcessed = 2,
    // Fetched accounts and transactions have been merged into the review states.
    ZKPDTXNotificationStateTransactionsFetched = 3,
};

// What a bank-feed state-change notification carries. Lists are none until set, kept apart from empty ones.
class ZKPDTXDataManagerNotificationProtocol {
public:
    using StatePtr = std::shared_ptr<ZKPDTXAccountReconciliationState>;
    using StateList = std::vector<StatePtr>;
    using AccountList = std::vector<std::shared_ptr<ZKPDTXAccount>>;
    using TransactionList = std::vector<std::shared_ptr<ZKPDTXTransaction>>;
    using IndexPathList = std::vector<base::IndexPath>;

    virtual ~ZKPDTXDataManagerNotificationProtocol() = default;

    // Returned as a plain integer, so comparing it with the enumerators is left to the reader.
    virtual std::uint64_t notificationState() const = 0;
    virtual void setNotificationState(std::uint64_t v) = 0;
    virtual const std::optional<StateList>& states() const = 0;
    virtual void setStates(std::optional<StateList> v) = 0;
    virtual const std::optional<AccountList>& accounts() const = 0;
    virtual void setAccounts(std::optional<AccountList> v) = 0;
    virtual const StatePtr& state() const = 0;
    virtual void setState(StatePtr v) = 0;
    virtual const std::shared_ptr<ZKPError>& error() const = 0;
    virtual void setError(std::shared_ptr<ZKPError> v) = 0;
    // Lets the one who asked for a fetch recognise its own answer; none when no requestor was
    // named.
    virtual const std::optional<std::string>& requestorId() const = 0;
    virtual void setRequestorId(std::optional<std::string> v) = 0;
    virtual const std::shared_ptr<ZKPDTXTransactionGroup>& toggleExpandGroup() const = 0;
    virtual void setToggleExpandGroup(std::shared_ptr<ZKPDTXTransactionGroup> v) = 0;
    virtual bool filteringAndSortingPerformed() const = 0;
    virtual void setFilteringAndSortingPerformed(bool v) = 0;
    virtual const std::optional<TransactionList>& txnWhoseCategoriesChanged() const = 0;
    virtual void setTxnWhoseCategoriesChanged(std::optional<TransactionList> v) = 0;
    virtual const std::optional<TransactionList>& txnWhoseTransferAccountsChanged() const = 0;
    virtual void setTxnWhoseTransferAccountsChanged(std::optional<TransactionList> v) = 0;
    virtual bool payeeChanged() const = 0;
    virtual void setPayeeChanged(bool v) = 0;
    virtual const std::optional<IndexPathList>& indexPathsOfTransactionsMovedToUnaccepted() const = 0;
    virtual void setIndexPathsOfTransactionsMovedToUnaccepted(std::optional<IndexPathList> v) = 0;
    virtual const std::optional<IndexPathList>& indexPathsOfSubgroupTransactionsMovedToUnaccepted() const = 0;
    virtual void setIndexPathsOfSubgroupTransactionsMovedToUnaccepted(std::optional<IndexPathList> v) = 0;
    virtual bool asyncServiceOperationInitiated() const = 0;
    virtual void setAsyncServiceOperationInitiated(bool v) = 0;
    virtual bool asyncServiceOperationComplete() const = 0;
    virtual void setAsyncServiceOperationComplete(bool v) = 0;
};
