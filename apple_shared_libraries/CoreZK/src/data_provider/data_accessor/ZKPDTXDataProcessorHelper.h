#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "base/IndexPath.h"
#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_transfer/ZKPServiceProxy.h"

namespace base {
class DispatchQueue;
}

class TAVRGroupedArray;

class ZKPAccount;
class ZKPContact;
class ZKPDTXAccount;
class ZKPDTXAccountReconciliationState;
class ZKPDTXDataManagerNotification;
class ZKPDTXLinkedTransactionRef;
class ZKPDTXTransaction;
class ZKPDTXTransactionActionResponse;
class ZKPDTXTransactionActionResponseList;
class ZKPDTXTransactionError;
class ZKPDTXTransactionGroup;
class ZKPError;

// The review decisions sent to the bank-feed service.
enum ZKPDTXAction : std::uint64_t {
    ZKPDTXActionAccept = 0,
    ZKPDTXActionUndo = 1,
    ZKPDTXActionQuickUndo = 2,
    ZKPDTXActionExclude = 3,
};

// Keeps the bank-feed review state of the signed-in company in memory, one state per bank-feed account
// whose ledger account the local books hold, and owns the serial processing queue on which all work on
// these states runs: the reads, the user's edits, the merge of fetched accounts and transactions. Every
// change is reported as ZKPN_DTX_RECONCILIATION_STATE_CHANGED on the main queue, with a notification
// object that carries copies, never the states the queue goes on changing.
//
// Unless noted an operation runs on the processing queue (asserted). The edits come in two forms: the one
// taking an account id looks the state up and, without one, logs "Unable to find account with ID %@!" and
// posts nothing; the other takes the state itself.
class ZKPDTXDataProcessorHelper : public base::Object,
                                  public ZKPDataManagerDelegate,
                                  public std::enable_shared_from_this<ZKPDTXDataProcessorHelper> {
public:
    using OptionalString = std::optional<std::string>;
    using StatePtr = std::shared_ptr<ZKPDTXAccountReconciliationState>;
    using StateList = std::vector<StatePtr>;
    using AccountPtr = std::shared_ptr<ZKPDTXAccount>;
    using AccountList = std::vector<AccountPtr>;
    using TransactionPtr = std::shared_ptr<ZKPDTXTransaction>;
    using TransactionList = std::vector<TransactionPtr>;
    using GroupPtr = std::shared_ptr<ZKPDTXTransactionGroup>;
    using TxnRefList = std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>;
    using NotificationPtr = std::shared_ptr<ZKPDTXDataManagerNotification>;
    using ErrorList = std::vector<std::shared_ptr<ZKPDTXTransactionError>>;
    using IndexPathSet = std::unordered_set<base::IndexPath>;
    using IndexPathList = std::vector<base::IndexPath>;
    using ResponseList = std::vector<std::shared_ptr<ZKPDTXTransactionActionResponse>>;
    // Transaction id and its error, in order; a later entry of an id replaces the earlier one in place.
    using ErrorMap = std::vector<std::pair<std::string, std::shared_ptr<ZKPError>>>;
    // Called on the main queue with the service's answer.
    using AnswerBlock = std::function<void(ZKPServiceResult)>;

    // Transaction states of a merge.
    static constexpr std::uint64_t kTransactionStateUnaccepted = 0;
    static constexpr std::uint64_t kTransactionStateAccepted = 1;

    static constexpr std::string_view kProcessingQueueLabel = "com.zelkara.corezk.ZKPDTXDataManager.processing";

    std::string className() const override { return "ZKPDTXDataProcessorHelper"; }

    // ---- Infrastructure

    // Made on first use; any thread.
    static std::shared_ptr<ZKPDTXDataProcessorHelper> sharedInstance();
    // Forgets the shared helper and with it every state; any thread. The next use makes a new, empty one.
    static void cleanup();
    // One serial queue for the process, made on the first call and kept (it survives cleanup); the main
    // queue when it cannot be made. Any thread.
    static std::shared_ptr<base::DispatchQueue> processingQueue();
    // Fails a debug build when not called on the processing queue.
    static void assertOnCorrectThread();

    // The helper's own state of the account (by exact zkwAccountId), or none.
    StatePtr getInternalAccountWithId(const OptionalString& accountId) const;
    // Posts the notification on the main queue without waiting; any thread.
    static void performAsyncDispatch(NotificationPtr notification);
    // Posts it on the main queue and waits; never from the main thread.
    static void performSyncDispatch(NotificationPtr notification);
    // A notification with the error, and the requestor id when one is given.
    void dispatchError(std::shared_ptr<ZKPError> error, const OptionalString& uniqueId);
    // Asks the data manager, on the main queue, to refresh the local cache with the helper as its client.
    void refreshLocalCache();
    void logDTXErrorAnalytics(const TransactionPtr& transaction) { (void)transaction; }

    // ZKPDataManagerDelegate
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>& data) override { (void)data; }
    void dataTransferComplete() override {}
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override {
        (void)error;
        (void)wasCancelled;
    }

    // ---- Reads

    // The number of states; 0 before the first merge.
    std::uint64_t getNumDTXAccounts() const;
    // Posts copies of the accounts of all states, in order.
    void getAllDTXAccounts() const;
    // Posts a copy of the account's state; a notification without a state when the account is unknown.
    void getReconcilationStateForAccountWithId(const OptionalString& accountId) const;
    // A copy of the account's state, or none; posts nothing.
    StatePtr syncGetReconcilationStateForAccountWithId(const OptionalString& accountId) const;
    // None until the first merge.
    const std::optional<StateList>& states() const;

    // ---- Edits

    void toggleGroupIsExpanded(const GroupPtr& group, const OptionalString& accountId);
    void toggleGroupIsExpanded(const GroupPtr& group, const StatePtr& internalState);
    // The category for the transaction and for the for-review transactions of the same description and
    // direction whose category no rule set.
    void applyCategoryToTransactionsWithSameDescriptionAsTransaction(const std::shared_ptr<ZKPAccount>& category,
                                                                     const TransactionPtr& transaction,
                                                                     const OptionalString& accountId);
    void applyCategoryToTransactionsWithSameDescriptionAsTransaction(const std::shared_ptr<ZKPAccount>& category,
                                                                     const TransactionPtr& transaction,
                                                                     const StatePtr& internalState);
    // The category for the state's own for-review transactions of the listed ids (groups stand for their
    // members).
    void applyCategoryToTransactions(const std::shared_ptr<ZKPAccount>& category, const TransactionList& transactions,
                                     const OptionalString& accountId);
    void applyCategoryToTransactions(const std::shared_ptr<ZKPAccount>& category, const TransactionList& transactions,
                                     const StatePtr& internalState);
    // The payee for every for-review transaction of the same description and direction.
    void applyPayeeToTransactionsWithSameDescriptionAsTransaction(const std::shared_ptr<ZKPContact>& payee,
                                                                  const TransactionPtr& transaction,
                                                                  const OptionalString& accountId);
    void applyPayeeToTransactionsWithSameDescriptionAsTransaction(const std::shared_ptr<ZKPContact>& payee,
                                                                  const TransactionPtr& transaction,
                                                                  const StatePtr& internalState);
    void applyPayeeToTransactions(const std::shared_ptr<ZKPContact>& payee, const TransactionList& transactions,
                                  const OptionalString& accountId);
    void applyPayeeToTransactions(const std::shared_ptr<ZKPContact>& payee, const TransactionList& transactions,
                                  const StatePtr& internalState);
    void applyAccountToTransferTransactions(const std::shared_ptr<ZKPAccount>& account,
                                            const TransactionList& transactions, const OptionalString& accountId);
    void applyAccountToTransferTransactions(const std::shared_ptr<ZKPAccount>& account,
                                            const TransactionList& transactions, const StatePtr& internalState);
    // The state applies the method(s); a notification follows whether or not anything changed.
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod, const OptionalString& accountId);
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod, const StatePtr& internalState);
    void applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod, const OptionalString& accountId);
    void applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod, const StatePtr& internalState);
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod, std::int64_t sortingMethod,
                                                    const OptionalString& accountId);
    void applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod, std::int64_t sortingMethod,
                                                    const StatePtr& internalState);

    // ---- Merging fetched data

    void processFetchAllUnacceptedDTXTransactionsForAccounts(const AccountList& accounts,
                                                             const TransactionList& transactions,
                                                             const OptionalString& requestor);
    void processFetchAllAcceptedDTXTransactionsForAccounts(const AccountList& accounts,
                                                           const TransactionList& transactions,
                                                           const OptionalString& requestor);
    // Accounts without a ledger account in the books (looked up on the database queue) are logged and left
    // out with their transactions; every existing state is versioned; each valid account's state gets its
    // account and its list of the given kind (accepted references completed from the cache on the database
    // queue); states keep their places, new ones are appended. Posts copies of all states with
    // notificationState 3.
    void internalProcessFetchAllDTXTransactionsForAccounts(const AccountList& accounts,
                                                           const TransactionList& transactions,
                                                           std::uint64_t transactionState,
                                                           const OptionalString& requestor);

    // ---- Review actions (bank-feed service requests)
    //
    // Each moves the transactions into the state's pending list and posts the state (initiated); the
    // service answers on the main queue; the answer is applied on the processing queue, posted, and a
    // remembered quick undo is sent after it. Answers that come after a sign-out, a company switch or the
    // helper's clean-up are dropped.

    void acceptDTXTransactions(const TransactionList& transactions, const OptionalString& accountId);
    void excludeDTXTransactions(const TransactionList& transactions, const OptionalString& accountId);
    void undoDTXTransactions(const TransactionList& transactions, const OptionalString& accountId);
    // Pending transactions are remembered and undone once their action is answered.
    void quickUndoDTXTransactions(const TransactionList& transactions, const OptionalString& accountId);
    void internalUndoDTXTransactions(const TransactionList& transactions, const OptionalString& accountId,
                                     bool isQuickUndo);
    // Touches no state and posts nothing; the block (when given) gets the answer on the main queue.
    void findMatchesForDTXTransaction(const TransactionPtr& transaction, const std::optional<base::Date>& lowDate,
                                      const std::optional<base::Date>& highDate, bool excludeAR, AnswerBlock block);

    void processDTXAction(std::uint64_t action, const ZKPServiceResult& results, const TransactionList& transactions,
                          const OptionalString& accountId);
    void processDTXSuccessResults(const ZKPDTXTransactionActionResponseList& results, const StatePtr& state,
                                  IndexPathSet* txnsMovedToUnaccepted, IndexPathSet* txnGroupsMovedToUnaccepted);
    ErrorList processDTXFailureResults(const ResponseList& failures, const StatePtr& state,
                                       IndexPathSet* txnsMovedToUnaccepted, IndexPathSet* txnGroupsMovedToUnaccepted);
    static ErrorMap transactionErrorsMapFromFailureResponses(const ResponseList& failures);
    ErrorList processDTXErrors(const ErrorMap& errors, const StatePtr& state, IndexPathSet* txnsMovedToUnaccepted,
                               IndexPathSet* txnGroupsMovedToUnaccepted);
    ErrorList processDTXNetworkOperationError(const std::shared_ptr<ZKPError>& error, const TransactionList& transactions,
                                              const StatePtr& state, IndexPathSet* txnsMovedToUnaccepted,
                                              IndexPathSet* txnGroupsMovedToUnaccepted);
    // The first transaction whose entityId is exactly the id.
    static TransactionPtr findDTXTxnInList(const TransactionList& list, const OptionalString& transactionId);
    // Per id, the position of the first row that is the transaction or a group holding it; ids found
    // nowhere add nothing.
    static IndexPathSet indexPathsOfTransactionsWithIds(const std::vector<std::string>& ids,
                                                        const TAVRGroupedArray& groupedArray);
    // The member rows (section 0) of the moved transactions when the paths all name one group and every
    // moved transaction is a member of it; none otherwise, and for no path.
    static std::optional<IndexPathSet> indexPathsOfSubgroupTransactionsFromIndexPaths(
        const IndexPathSet& indexPaths, const std::vector<std::string>& movedTransactionIds,
        const TAVRGroupedArray& groupedArray);

    // ---- Utilities

    // The source list without the transactions found in both lists, and the target list (a new one when
    // there is none) with them appended, in no defined order; both unchanged for no transactions.
    static std::pair<TransactionList, TransactionList> moveTransactions(const TransactionList& transactions,
                                                                        const TransactionList& fromArray,
                                                                        const std::optional<TransactionList>& toArray);
    // "ADD", "MATCH", "TRANSFER"; "" for any other value.
    static std::string stringFromAcceptAction(std::uint64_t action);

private:
    StatePtr stateOrLog(const OptionalString& accountId, const char* method) const;
    // Sends an accept or exclude and queues its answer.
    void sendAction(std::uint64_t action, const TransactionList& transactions, const OptionalString& accountId);
    // What an undo did: sent, nothing (still pending), or posted that there was nothing to undo.
    enum class UndoOutcome { Sent, StillPending, NothingToUndo };
    UndoOutcome runUndo(const TransactionList& transactions, const OptionalString& accountId, bool isQuickUndo);
    // Adds the rows (and subgroup rows) of the ids in the state's grouped for-review list.
    static void collectIndexPaths(const std::vector<std::string>& ids, const StatePtr& state, IndexPathSet* rows,
                                  IndexPathSet* subgroupRows);

    std::optional<StateList> states_;
};

// Groups replaced by their member transactions, in order; an empty group adds nothing. Any thread.
ZKPDTXDataProcessorHelper::TransactionList expandTransactions(const ZKPDTXDataProcessorHelper::TransactionList& transactions);
// Every linked book-transaction reference of the transactions, in order.
ZKPDTXDataProcessorHelper::TxnRefList gatherTxnRefsFromDTXTransactions(
    const ZKPDTXDataProcessorHelper::TransactionList& transactions);
// Sets refNumber of the references from the transaction accessor of their type, one request per type; a
// type without an accessor, or an answer of another count, leaves its references alone. On the database's
// background queue.
void fillDocNumbersWithinDTXLinkedTxnRefs(const ZKPDTXDataProcessorHelper::TxnRefList& references);
