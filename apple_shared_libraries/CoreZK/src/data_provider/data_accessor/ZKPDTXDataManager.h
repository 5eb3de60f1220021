#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_transfer/ZKPServiceProxy.h"

class ZKPAccount;
class ZKPContact;
class ZKPDTXAccount;
class ZKPDTXAccountReconciliationState;
class ZKPDTXTransaction;
class ZKPDTXTransactionGroup;

// The entry point to the bank-feed review state. Nearly every operation queues one block on the
// processing helper's queue that calls the helper's operation of the same name when it runs (with the
// helper of that moment); answers come as ZKPN_DTX_RECONCILIATION_STATE_CHANGED on the main queue. Of its
// own the manager keeps the refresh road (local cache first, then the accounts and their transactions),
// the staleness rule, the optimistic change of the caller's review state and the match window's days.
//
// The operations are called on the main thread unless noted.
class ZKPDTXDataManager : public base::Object,
                          public ZKPDataManagerDelegate,
                          public std::enable_shared_from_this<ZKPDTXDataManager> {
public:
    using OptionalString = std::optional<std::string>;
    using StatePtr = std::shared_ptr<ZKPDTXAccountReconciliationState>;
    using AccountPtr = std::shared_ptr<ZKPDTXAccount>;
    using AccountList = std::vector<AccountPtr>;
    using TransactionPtr = std::shared_ptr<ZKPDTXTransaction>;
    using TransactionList = std::vector<TransactionPtr>;
    using CompletionBlock = std::function<void()>;
    using FailureBlock = std::function<void(const std::optional<base::Error>&)>;
    using AnswerBlock = std::function<void(ZKPServiceResult)>;

    // Data older than this (seconds) is stale.
    static constexpr double kStaleAfter = 300;

    std::string className() const override { return "ZKPDTXDataManager"; }

    // Made on first use; after cleanup the next call makes a new one. Any thread.
    static std::shared_ptr<ZKPDTXDataManager> sharedInstance();
    // The helper forgets every state, then the shared manager is forgotten. Any thread.
    static void cleanup();

    // When the for-review transactions were last requested; none before the first request. Any thread.
    std::optional<base::Date> lastDataFetchTimestamp() const;
    void setLastDataFetchTimestamp(std::optional<base::Date> date);
    void updateLastFetchTimestamp();
    bool isRefreshingV3Data() const { return isRefreshingV3Data_; }
    // The requesters waiting for the running cache refresh.
    std::size_t refreshWaiterCount() const { return waiters_.size(); }

    // ---- Staleness
    // Nil block: nothing. Otherwise the rule is evaluated on the processing queue and the block gets the
    // answer on the main queue.
    void asyncIsDataRefreshNecessary(std::function<void(bool)> block);
    // Never fetched: no; no review state: yes; else whether kStaleAfter has passed. On the processing queue.
    bool isFetchedDataStale() const;

    // ---- Queued helper operations
    void asyncGetAllDTXAccounts();
    void asyncGetReconcilationStateForAccountWithId(const OptionalString& accountId);
    // Waits for the processing queue: never call it there, nor on the main thread when that queue is main.
    StatePtr syncGetReconcilationStateForAccountWithId(const OptionalString& accountId);
    void asyncToggleGroupIsExpanded(const std::shared_ptr<ZKPDTXTransactionGroup>& group, const OptionalString& accountId);
    void asyncApplyCategoryToTransactionsWithSameDescriptionAsTransaction(const std::shared_ptr<ZKPAccount>& category,
                                                                          const TransactionPtr& transaction,
                                                                          const OptionalString& accountId);
    void asyncApplyCategoryToTransactions(const std::shared_ptr<ZKPAccount>& category, const TransactionList& transactions,
                                          const OptionalString& accountId);
    void asyncApplyPayeeToTransactionsWithSameDescriptionAsTransaction(const std::shared_ptr<ZKPContact>& payee,
                                                                       const TransactionPtr& transaction,
                                                                       const OptionalString& accountId);
    void asyncApplyPayeeToTransactions(const std::shared_ptr<ZKPContact>& payee, const TransactionList& transactions,
                                       const OptionalString& accountId);
    void asyncApplyAccountToTransferTransactions(const std::shared_ptr<ZKPAccount>& account,
                                                 const TransactionList& transactions, const OptionalString& accountId);
    void asyncApplyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod, const OptionalString& accountId);
    void asyncApplyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod, const OptionalString& accountId);
    void asyncApplyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod, std::int64_t sortingMethod,
                                                         const OptionalString& accountId);

    // ---- Fetches
    // Refreshes the local cache, then fetches the accounts and their for-review transactions. A request made
    // while a refresh runs joins it: every requester is answered when it ends.
    void asyncRefreshAllDTXAccountsAndUnacceptedTransactions(const OptionalString& requestorId);
    void internalFetchAllUnacceptedDTXTransactionsForAccounts(const AccountList& accounts,
                                                              const OptionalString& requestorId);
    void asyncRefreshDTXAcceptedTransactionsForAccount(const AccountPtr& account, const OptionalString& requesterId);

    // ---- Review decisions
    // Groups are expanded to their members; the caller's uiState (never a helper's state) shows the result at
    // once and is returned; then the helper's operation is queued.
    StatePtr asyncAcceptDTXTransaction(const TransactionPtr& transaction, const OptionalString& accountId,
                                       const StatePtr& uiState);
    StatePtr asyncAcceptDTXTransactions(const TransactionList& transactions, const OptionalString& accountId,
                                        const StatePtr& uiState);
    StatePtr asyncExcludeDTXTransactions(const TransactionList& transactions, const OptionalString& accountId,
                                         const StatePtr& uiState);
    StatePtr asyncUndoDTXTransactions(const TransactionList& transactions, const OptionalString& accountId,
                                      const StatePtr& uiState);
    void asyncQuickUndoDTXTransactions(const TransactionList& transactions, const OptionalString& accountId);
    // The moments become days (each once); a low day after the high day is logged and swapped.
    void asyncFindMatchesForDTXTransaction(const TransactionPtr& transaction, const std::optional<base::Date>& lowDate,
                                           const std::optional<base::Date>& highDate, bool excludeAR, AnswerBlock block);
    // The day of a local moment, as a held day (12:00 UTC of its local date); none stays none.
    static std::optional<base::Date> adjustDateToMidnight(const std::optional<base::Date>& date);

    // ---- ZKPDataManagerDelegate: the end of the cache refresh
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>& data) override { (void)data; }
    void dataTransferComplete() override;
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

private:
    // Queues a block that calls `call` with the helper of the moment it runs.
    template <class F>
    static void queued(F call);

    mutable std::mutex timestampLock_;
    std::optional<base::Date> lastDataFetchTimestamp_;
    bool isRefreshingV3Data_ = false;
    std::vector<std::pair<CompletionBlock, FailureBlock>> waiters_;
};
