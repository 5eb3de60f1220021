/*
 * Turns review requests into blocks on the processing helper's queue and drives the fetches that
 * feed that helper. A full refresh runs in stages: the local cache, then the account list, then
 * the unaccepted transactions, whose parsed objects go to the helper. A service answer is dropped
 * when the user is no longer signed into the realm noted just before the request, and errors are
 * passed to the helper on its queue too. The fetch time sits behind a mutex, while the refresh
 * flag and the waiter list have no lock and rely on being used from one thread.
 */
#include "data_provider/data_accessor/ZKPDTXDataManager.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/data_accessor/ZKPDTXDataProcessorHelper.h"
#include "data_transfer/ZKPDTXService.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "utilities/ZKPLogger.h"

using Manager = ZKPDTXDataManager;
using Helper = ZKPDTXDataProcessorHelper;

namespace {

// The lambda runs once during static initialisation. It returns true so that there is a constant
// to initialise, which is what makes the registration happen without a call from elsewhere.
const auto registration = [] {
    base::ClassBuilder<Manager>::lazy("ZKPDTXDataManager",
                                      [](auto& c) { c.protocol("ZKPDataManagerDelegate"); });
    return true;
}();

// The manager has to be owned by a shared_ptr, because the refresh and the staleness check call
// shared_from_this, which throws on an object that no shared_ptr owns.
base::SharedSlot<Manager> gShared([] { return std::make_shared<Manager>(); });

// The code given to requesters when the cache refresh fails without passing an error.
constexpr std::int64_t kGenericFailure = 8;

std::optional<std::string> currentRealm() {
    auto context = ZKPAppContext::sharedInstance();
    return context ? context->currentRealmId() : std::nullopt;
}

// A missing realm counts as signed out, so a request sent while no realm was current has its
// answer dropped. Callers note the realm before the request and test it here when the answer
// arrives.
bool stillSignedInto(const std::optional<std::string>& realm) {
    auto context = ZKPAppContext::sharedInstance();
    return realm && context && context->isLoggedIntoRealmWithId(*realm);
}

// Data that is not an array gives an empty list, and elements of another type are skipped. An
// array of three objects of which two are T gives two entries, in their original order.
template <class T>
std::vector<std::shared_ptr<T>> objectsOf(const base::Value& data) {
    std::vector<std::shared_ptr<T>> out;
    if (const base::Array* list = data.asArray())
        for (const auto& item : *list)
            if (auto object = item.asObjectOf<T>()) out.push_back(std::move(object));
    return out;
}

// The requestor is captured by copy since the reference may be gone when the block runs. The
// helper is looked up inside the block, so after a cleanup the error goes to the helper of that
// moment.
void queueError(std::shared_ptr<ZKPError> error, const std::optional<std::string>& requestor) {
    Helper::processingQueue()->async(
        [error = std::move(error), requestor] { Helper::sharedInstance()->dispatchError(error, requestor); });
}

}  // namespace

template <class F>
void ZKPDTXDataManager::queued(F call) {
    // The wrapper is mutable so that a call may move its own captures out, as the match search
    // does with its answer block.
    Helper::processingQueue()->async([call = std::move(call)]() mutable { call(*Helper::sharedInstance()); });
}

std::shared_ptr<ZKPDTXDataManager> ZKPDTXDataManager::sharedInstance() { return gShared.get(); }

void ZKPDTXDataManager::cleanup() {
    Helper::cleanup();
    // This drops just the slot's reference. A manager still held elsewhere lives on, and weak
    // pointers to it can still be locked.
    gShared.reset();
}

std::optional<base::Date> ZKPDTXDataManager::lastDataFetchTimestamp() const {
    // The staleness rule reads this on the processing queue while a service callback may be
    // writing it, so reads and writes both take the lock and work on a copy.
    std::lock_guard guard(timestampLock_);
    return lastDataFetchTimestamp_;
}

void ZKPDTXDataManager::setLastDataFetchTimestamp(std::optional<base::Date> date) {
    std::lock_guard guard(timestampLock_);
    lastDataFetchTimestamp_ = date;
}

// Goes through the setter and takes no lock of its own: the mutex is not recursive, so locking it
// here as well would deadlock.
void ZKPDTXDataManager::updateLastFetchTimestamp() { setLastDataFetchTimestamp(base::Clock::now()); }

// ---- Staleness

void ZKPDTXDataManager::asyncIsDataRefreshNecessary(std::function<void(bool)> block) {
    // An empty function has to be turned away here, because calling it later on the main queue
    // would throw.
    if (!block) return;
    std::weak_ptr<Manager> weak = shared_from_this();
    Helper::processingQueue()->async([weak, block = std::move(block)] {
        const auto manager = weak.lock();
        // If the manager is gone by now, the caller still gets an answer, and it is false.
        const bool stale = manager && manager->isFetchedDataStale();
        base::DispatchQueue::main()->async([block, stale] { block(stale); });
    });
}

bool ZKPDTXDataManager::isFetchedDataStale() const {
    Helper::assertOnCorrectThread();
    const auto last = lastDataFetchTimestamp();
    if (!last) return false;
    // With a fetch time but no accounts in the helper, the data is stale whatever its age. Without
    // a fetch time, the line above has already answered false.
    if (Helper::sharedInstance()->getNumDTXAccounts() == 0) return true;
    // The limit itself counts as stale: data requested at second 1000 is fresh at 1299 and stale
    // at 1300. If the clock is set back, the difference turns negative and the data counts as
    // fresh.
    return base::Clock::now().timeIntervalSince1970() - last->timeIntervalSince1970() >= kStaleAfter;
}

// ---- Queued helper operations

void ZKPDTXDataManager::asyncGetAllDTXAccounts() {
    queued([](Helper& helper) { helper.getAllDTXAccounts(); });
}

void ZKPDTXDataManager::asyncGetReconcilationStateForAccountWithId(const OptionalString& accountId) {
    // The id is copied into the block because the caller's string may be gone when the block runs.
    // The other queued operations capture their arguments the same way.
    queued([accountId](Helper& helper) { helper.getReconcilationStateForAccountWithId(accountId); });
}

ZKPDTXDataManager::StatePtr ZKPDTXDataManager::syncGetReconcilationStateForAccountWithId(const OptionalString& accountId) {
    StatePtr state;
    // Capturing by reference works here because sync returns after the block has run. The same
    // captures in an async block would dangle.
    Helper::processingQueue()->sync(
        [&] { state = Helper::sharedInstance()->syncGetReconcilationStateForAccountWithId(accountId); });
    return state;
}

void ZKPDTXDataManager::asyncToggleGroupIsExpanded(const std::shared_ptr<ZKPDTXTransactionGroup>& group,
                                                   const OptionalString& accountId) {
    queued([group, accountId](Helper& helper) { helper.toggleGroupIsExpanded(group, accountId); });
}

void ZKPDTXDataManager::asyncApplyCategoryToTransactionsWithSameDescriptionAsTransaction(
    const std::shared_ptr<ZKPAccount>& category, const TransactionPtr& transaction, const OptionalString& accountId) {
    queued([category, transaction, accountId](Helper& helper) {
        helper.applyCategoryToTransactionsWithSameDescriptionAsTransaction(category, transaction, accountId);
    });
}

void ZKPDTXDataManager::asyncApplyCategoryToTransactions(const std::shared_ptr<ZKPAccount>& category,
                                                         const TransactionList& transactions,
                                                         const OptionalString& accountId) {
    // Copying the list copies shared pointers, not transactions. The helper therefore works on the
    // caller's own objects, including changes made to them before the block runs.
    queued([category, transactions, accountId](Helper& helper) {
        helper.applyCategoryToTransactions(category, transactions, accountId);
    });
}

void ZKPDTXDataManager::asyncApplyPayeeToTransactionsWithSameDescriptionAsTransaction(
    const std::shared_ptr<ZKPContact>& payee, const TransactionPtr& transaction, const OptionalString& accountId) {
    queued([payee, transaction, accountId](Helper& helper) {
        helper.applyPayeeToTransactionsWithSameDescriptionAsTransaction(payee, transaction, accountId);
    });
}

void ZKPDTXDataManager::asyncApplyPayeeToTransactions(const std::shared_ptr<ZKPContact>& payee,
                                                      const TransactionList& transactions,
                                                      const OptionalString& accountId) {
    queued([payee, transactions, accountId](Helper& helper) { helper.applyPayeeToTransactions(payee, transactions, accountId); });
}

void ZKPDTXDataManager::asyncApplyAccountToTransferTransactions(const std::shared_ptr<ZKPAccount>& account,
                                                                const TransactionList& transactions,
                                                                const OptionalString& accountId) {
    queued([account, transactions, accountId](Helper& helper) {
        helper.applyAccountToTransferTransactions(account, transactions, accountId);
    });
}

void ZKPDTXDataManager::asyncApplyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                                        const OptionalString& accountId) {
    queued([filteringMethod, accountId](Helper& helper) {
        helper.applyUnacceptedTransactionsFilteringMethod(filteringMethod, accountId);
    });
}

void ZKPDTXDataManager::asyncApplyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod,
                                                                      const OptionalString& accountId) {
    queued([sortingMethod, accountId](Helper& helper) {
        helper.applyUnacceptedTransactionsSortingMethod(sortingMethod, accountId);
    });
}

void ZKPDTXDataManager::asyncApplyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                                        std::int64_t sortingMethod,
                                                                        const OptionalString& accountId) {
    // Both settings reach the helper in one call, whereas two separate requests would queue two
    // blocks. Both are plain integers, so swapping them compiles: the filter comes first, then the
    // sort.
    queued([filteringMethod, sortingMethod, accountId](Helper& helper) {
        helper.applyUnacceptedTransactionsFilteringMethod(filteringMethod, sortingMethod, accountId);
    });
}

// ---- Fetches

void ZKPDTXDataManager::asyncRefreshAllDTXAccountsAndUnacceptedTransactions(const OptionalString& requestorId) {
    // The completion is stored in the manager's own waiter list, so a strong pointer here would
    // form a cycle that keeps the manager alive while the request waits.
    std::weak_ptr<Manager> weak = shared_from_this();
    CompletionBlock completion = [weak, requestorId] {
        // The realm is read when the cache refresh has ended, not when the caller asked, so the
        // check below covers the account request alone.
        const auto realm = currentRealm();
        ZKPDTXService::getDTXAccountsUsingBlock([weak, realm, requestorId](ZKPServiceResult result) {
            if (!stillSignedInto(realm)) return;
            if (result.error) return queueError(result.error, requestorId);
            if (const auto manager = weak.lock())
                manager->internalFetchAllUnacceptedDTXTransactionsForAccounts(objectsOf<ZKPDTXAccount>(result.data),
                                                                              requestorId);
        });
    };
    // Needs no manager, so a requester gets its error even if the manager is gone. An error
    // without a value becomes code 8.
    FailureBlock failure = [requestorId](const std::optional<base::Error>& error) {
        queueError(ZKPError::errorWithCode(error ? error->code() : kGenericFailure), requestorId);
    };
    // A refresh already running is joined: this requester is answered when it ends.
    waiters_.emplace_back(std::move(completion), std::move(failure));
    // The request is already in the list at this point, so it is answered whether it joins the
    // running refresh or starts one.
    if (isRefreshingV3Data_) return;
    // Set before the refresh starts, because the delegate methods ignore a call that arrives while
    // the flag is false, and the end could be reported during the call below.
    isRefreshingV3Data_ = true;
    ZKPDataManager::sharedInstance()->refreshLocalCache(shared_from_this());
}

void ZKPDTXDataManager::internalFetchAllUnacceptedDTXTransactionsForAccounts(const AccountList& accounts,
                                                                             const OptionalString& requestorId) {
    // The time is taken when the request is made, not when the answer comes, so the 300 seconds
    // start here whatever the outcome.
    updateLastFetchTimestamp();
    // Read afresh for this second request, which has its own answer to check.
    const auto realm = currentRealm();
    ZKPDTXService::getUnacceptedDTXTransactionsUsingBlock([realm, accounts, requestorId](ZKPServiceResult result) {
        if (!stillSignedInto(realm)) return;
        // Missing data is what marks a failure here, unlike the account request, which tests the
        // error. The callback holds no manager, since queued and queueError are both static.
        if (result.data.isNull()) return queueError(result.error, requestorId);
        queued([accounts, transactions = objectsOf<ZKPDTXTransaction>(result.data), requestorId](Helper& helper) {
            helper.processFetchAllUnacceptedDTXTransactionsForAccounts(accounts, transactions, requestorId);
        });
    });
}

void ZKPDTXDataManager::asyncRefreshDTXAcceptedTransactionsForAccount(const AccountPtr& account,
                                                                      const OptionalString& requesterId) {
    // The account is dereferenced for the request below. A null one ends the call with no request
    // and no answer.
    if (!account) return;
    const auto realm = currentRealm();
    ZKPDTXService::getAcceptedDTXTransactionsForAccount(*account, [realm, account, requesterId](ZKPServiceResult result) {
        if (!stillSignedInto(realm)) return;
        if (result.data.isNull()) return queueError(result.error, requesterId);
        queued([account, transactions = objectsOf<ZKPDTXTransaction>(result.data), requesterId](Helper& helper) {
            // The helper's operation takes a list, so the single account is wrapped in one. The
            // fetch time is left alone: the staleness rule follows the unaccepted transactions,
            // not this fetch.
            helper.processFetchAllAcceptedDTXTransactionsForAccounts({account}, transactions, requesterId);
        });
    });
}

void ZKPDTXDataManager::dataTransferComplete() {
    if (!isRefreshingV3Data_) {
        ZKP_LOG_WARNING("Unexpected dataTransferComplete call");
        return;
    }
    // The flag is cleared and the list emptied before any completion runs. A completion that asks
    // for another refresh then starts a new one, and its entry goes into the emptied list instead
    // of the one being looped over.
    isRefreshingV3Data_ = false;
    auto waiters = std::move(waiters_);
    // A moved-from vector is valid but its contents are unspecified, so clear makes certain that
    // it is empty.
    waiters_.clear();
    for (const auto& [completion, failure] : waiters)
        if (completion) completion();
}

void ZKPDTXDataManager::dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) {
    (void)wasCancelled;
    if (!isRefreshingV3Data_) {
        ZKP_LOG_WARNING("Unexpected dataTransferFailed call");
        return;
    }
    // Same order as in dataTransferComplete, for the same reason. Three requests that joined one
    // refresh get three failure calls with the same error, each passing on its own requestor id. A
    // cancelled refresh is answered in this way too.
    isRefreshingV3Data_ = false;
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (const auto& [completion, failure] : waiters)
        if (failure) failure(error);
}

// ---- Review decisions

ZKPDTXDataManager::StatePtr ZKPDTXDataManager::asyncAcceptDTXTransaction(const TransactionPtr& transaction,
                                                                         const OptionalString& accountId,
                                                                         const StatePtr& uiState) {
    return asyncAcceptDTXTransactions(TransactionList{transaction}, accountId, uiState);
}

ZKPDTXDataManager::StatePtr ZKPDTXDataManager::asyncAcceptDTXTransactions(const TransactionList& transactions,
                                                                          const OptionalString& accountId,
                                                                          const StatePtr& uiState) {
    const TransactionList expanded = expandTransactions(transactions);
    // The caller's state has to pass through pending, because each move names the list it takes
    // from. Both moves run back to back, so the caller sees the transactions as accepted on
    // return. Without a uiState, just the helper's operation is queued and null is returned.
    if (uiState) {
        uiState->suggestedTransactionMatchesTaken(expanded);
        uiState->moveTransactionsFromUnacceptedToPending(expanded, true);
        uiState->moveTransactionsFromPendingToAccepted(expanded);
    }
    queued([expanded, accountId](Helper& helper) { helper.acceptDTXTransactions(expanded, accountId); });
    return uiState;
}

ZKPDTXDataManager::StatePtr ZKPDTXDataManager::asyncExcludeDTXTransactions(const TransactionList& transactions,
                                                                           const OptionalString& accountId,
                                                                           const StatePtr& uiState) {
    const TransactionList expanded = expandTransactions(transactions);
    if (uiState) {
        // Passes false where accepting passes true, and the second move leads to the excluded
        // list.
        uiState->moveTransactionsFromUnacceptedToPending(expanded, false);
        uiState->moveTransactionsFromPendingToExcluded(expanded);
    }
    queued([expanded, accountId](Helper& helper) { helper.excludeDTXTransactions(expanded, accountId); });
    return uiState;
}

ZKPDTXDataManager::StatePtr ZKPDTXDataManager::asyncUndoDTXTransactions(const TransactionList& transactions,
                                                                        const OptionalString& accountId,
                                                                        const StatePtr& uiState) {
    const TransactionList expanded = expandTransactions(transactions);
    if (uiState) {
        // The accept moves in reverse: accepted to pending, then pending to unaccepted.
        uiState->moveTransactionsFromAcceptedToPending(expanded);
        uiState->moveTransactionsFromPendingToUnaccepted(expanded);
    }
    queued([expanded, accountId](Helper& helper) { helper.undoDTXTransactions(expanded, accountId); });
    return uiState;
}

void ZKPDTXDataManager::asyncQuickUndoDTXTransactions(const TransactionList& transactions,
                                                      const OptionalString& accountId) {
    // The expansion happens in the capture, so it runs on the caller's thread before the block is
    // queued. There is no uiState here, so nothing changes on the caller's side.
    queued([expanded = expandTransactions(transactions), accountId](Helper& helper) {
        helper.quickUndoDTXTransactions(expanded, accountId);
    });
}

void ZKPDTXDataManager::asyncFindMatchesForDTXTransaction(const TransactionPtr& transaction,
                                                          const std::optional<base::Date>& lowDate,
                                                          const std::optional<base::Date>& highDate, bool excludeAR,
                                                          AnswerBlock block) {
    auto low = adjustDateToMidnight(lowDate);
    auto high = adjustDateToMidnight(highDate);
    // Days are compared, not the original moments, so two times on the same day in the wrong order
    // are equal and stay as they are. A low of 10 March with a high of 3 March becomes 3 to 10
    // March. With one bound missing there is nothing to compare.
    if (low && high && low->timeIntervalSince1970() > high->timeIntervalSince1970()) {
        ZKP_LOG_WARNING(base::format("%@: lowDate is greater than highDate ... swapping", std::string(__PRETTY_FUNCTION__)));
        std::swap(low, high);
    }
    queued([transaction, low, high, excludeAR, block = std::move(block)](Helper& helper) mutable {
        helper.findMatchesForDTXTransaction(transaction, low, high, excludeAR, std::move(block));
    });
}

std::optional<base::Date> ZKPDTXDataManager::adjustDateToMidnight(const std::optional<base::Date>& date) {
    if (!date) return std::nullopt;
    // At UTC-5, 23:30 on 5 March is already 6 March in UTC, yet it becomes 12:00 UTC on 5 March.
    // Converting a result again can shift the day: at UTC+13 that noon is 01:00 on 6 March.
    return sameDayNoonUTC(*date);
}
