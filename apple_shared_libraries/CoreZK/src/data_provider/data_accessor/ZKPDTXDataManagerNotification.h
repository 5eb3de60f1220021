/*
 * Holds the record that carries a bank-feed event to its observers, and the name it is posted
 * under. The factories start a record from a list of states, a single state or an error, and the
 * setters add the rest before it is posted. An observer tells what happened from the fields that
 * are filled and the flags that are true, since one event may fill several. Pointers and lists are
 * stored as given, so a sender that goes on changing its objects has to pass copies.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "data_provider/data_accessor/ZKPDTXDataManagerNotificationProtocol.h"

// The one notification of bank-feed results, posted on the main thread with a ZKPDTXDataManagerNotification
// as its object and no user info.
inline constexpr std::string_view ZKPN_DTX_RECONCILIATION_STATE_CHANGED = "ZKPN_DTX_RECONCILIATION_STATE_CHANGED";

// A plain record of one bank-feed event: what happened and copies of what changed. A new one has every
// object field empty, every flag false and notificationState 0. The poster fills it and hands it over;
// nothing changes it afterwards, so observers may keep it and read it on any thread.
class ZKPDTXDataManagerNotification : public base::Object, public ZKPDTXDataManagerNotificationProtocol {
public:
    std::string className() const override { return "ZKPDTXDataManagerNotification"; }

    // The list is stored as present even when it is empty, so states() then gives an empty list
    // and not none.
    static std::shared_ptr<ZKPDTXDataManagerNotification> notificationWithStates(StateList states);
    // The state may be null: a lookup for an unknown account is answered with a record whose
    // state() is null.
    static std::shared_ptr<ZKPDTXDataManagerNotification> notificationWithState(StatePtr state);
    // Sets the error alone; state and states stay empty, so an observer has to look at the error
    // before it uses either.
    static std::shared_ptr<ZKPDTXDataManagerNotification> notificationWithError(std::shared_ptr<ZKPError> error);

    std::uint64_t notificationState() const override { return notificationState_; }
    void setNotificationState(std::uint64_t v) override { notificationState_ = v; }
    const std::optional<StateList>& states() const override { return states_; }
    // Moves the list in, but its elements are shared pointers, so the record and the sender see
    // the same states.
    void setStates(std::optional<StateList> v) override { states_ = std::move(v); }
    const std::optional<AccountList>& accounts() const override { return accounts_; }
    void setAccounts(std::optional<AccountList> v) override { accounts_ = std::move(v); }
    const StatePtr& state() const override { return state_; }
    void setState(StatePtr v) override { state_ = std::move(v); }
    const std::shared_ptr<ZKPError>& error() const override { return error_; }
    void setError(std::shared_ptr<ZKPError> v) override { error_ = std::move(v); }
    const std::optional<std::string>& requestorId() const override { return requestorId_; }
    void setRequestorId(std::optional<std::string> v) override { requestorId_ = std::move(v); }
    const std::shared_ptr<ZKPDTXTransactionGroup>& toggleExpandGroup() const override { return toggleExpandGroup_; }
    void setToggleExpandGroup(std::shared_ptr<ZKPDTXTransactionGroup> v) override { toggleExpandGroup_ = std::move(v); }
    bool filteringAndSortingPerformed() const override { return filteringAndSortingPerformed_; }
    void setFilteringAndSortingPerformed(bool v) override { filteringAndSortingPerformed_ = v; }
    const std::optional<TransactionList>& txnWhoseCategoriesChanged() const override { return txnWhoseCategoriesChanged_; }
    void setTxnWhoseCategoriesChanged(std::optional<TransactionList> v) override {
        txnWhoseCategoriesChanged_ = std::move(v);
    }
    const std::optional<TransactionList>& txnWhoseTransferAccountsChanged() const override {
        return txnWhoseTransferAccountsChanged_;
    }
    void setTxnWhoseTransferAccountsChanged(std::optional<TransactionList> v) override {
        txnWhoseTransferAccountsChanged_ = std::move(v);
    }
    bool payeeChanged() const override { return payeeChanged_; }
    void setPayeeChanged(bool v) override { payeeChanged_ = v; }
    // Present but empty after an action whose answer brought nothing back to review, and none for
    // events that are not answers to an action.
    const std::optional<IndexPathList>& indexPathsOfTransactionsMovedToUnaccepted() const override {
        return indexPathsOfTransactionsMovedToUnaccepted_;
    }
    void setIndexPathsOfTransactionsMovedToUnaccepted(std::optional<IndexPathList> v) override {
        indexPathsOfTransactionsMovedToUnaccepted_ = std::move(v);
    }
    // Rows counted within a group's own member list, with section 0, and not positions in the full
    // list.
    const std::optional<IndexPathList>& indexPathsOfSubgroupTransactionsMovedToUnaccepted() const override {
        return indexPathsOfSubgroupTransactionsMovedToUnaccepted_;
    }
    void setIndexPathsOfSubgroupTransactionsMovedToUnaccepted(std::optional<IndexPathList> v) override {
        indexPathsOfSubgroupTransactionsMovedToUnaccepted_ = std::move(v);
    }
    bool asyncServiceOperationInitiated() const override { return asyncServiceOperationInitiated_; }
    void setAsyncServiceOperationInitiated(bool v) override { asyncServiceOperationInitiated_ = v; }
    // True when the service's answer could be read as a response list, even if some transactions
    // in it failed; false after a network failure.
    bool asyncServiceOperationComplete() const override { return asyncServiceOperationComplete_; }
    void setAsyncServiceOperationComplete(bool v) override { asyncServiceOperationComplete_ = v; }

    static const base::Class& runtimeClass;

private:
    bool filteringAndSortingPerformed_ = false;
    bool payeeChanged_ = false;
    bool asyncServiceOperationInitiated_ = false;
    bool asyncServiceOperationComplete_ = false;
    std::optional<StateList> states_;
    StatePtr state_;
    std::optional<AccountList> accounts_;
    std::shared_ptr<ZKPError> error_;
    std::optional<std::string> requestorId_;
    std::shared_ptr<ZKPDTXTransactionGroup> toggleExpandGroup_;
    std::optional<TransactionList> txnWhoseCategoriesChanged_;
    std::optional<TransactionList> txnWhoseTransferAccountsChanged_;
    std::optional<IndexPathList> indexPathsOfTransactionsMovedToUnaccepted_;
    std::optional<IndexPathList> indexPathsOfSubgroupTransactionsMovedToUnaccepted_;
    // Default also marks answers to accept and exclude, so the value alone does not tell those
    // from an edit.
    std::uint64_t notificationState_ = ZKPDTXNotificationStateDefault;
};
