/*
 * Keeps the review state of each bank-feed account in states_, which is read and changed on one
 * processing queue. An edit finds the live state, changes it and posts a copy to the main queue.
 * Fetched accounts and transactions are merged into a list that then replaces states_. Accept,
 * exclude and undo first move transactions to pending, then call the service; its answer comes
 * back to the processing queue, where processDTXAction sends each transaction on to its
 * destination or back to its origin. A quick undo of pending transactions is remembered and tried
 * after the next answer.
 */
#include "data_provider/data_accessor/ZKPDTXDataProcessorHelper.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "base/ClassBuilder.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/data_accessor/ZKPDTXDataManagerNotification.h"
#include "data_provider/data_accessor/ZKPNameEntityDA.h"
#include "data_provider/data_accessor/ZKPTransactionDA.h"
#include "app/ZKPAppContext.h"
#include "data_transfer/ZKPDTXService.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "data_transfer/ZKPDTXTransactionActionResponseList.h"
#include "data_transfer/ZKWV4Error.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXReviewModel.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionError.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"

using Helper = ZKPDTXDataProcessorHelper;
using StatePtr = Helper::StatePtr;
using TransactionList = Helper::TransactionList;
using TransactionPtr = Helper::TransactionPtr;

namespace {

// Runs during static initialisation for its side effect alone; the returned true only gives the
// constant a value.
const auto registration = [] {
    base::ClassBuilder<Helper>::lazy("ZKPDTXDataProcessorHelper",
                                     [](auto& c) { c.protocol("ZKPDataManagerDelegate"); });
    return true;
}();

// Owns the shared instance. Requests to the service hold it weakly, so once cleanup has reset the
// slot and no other owner is left, late answers are dropped.
base::SharedSlot<Helper> gShared([] { return std::make_shared<Helper>(); });

// The processing queue and the checker bound to it, made once for the process.
struct Processing {
    std::shared_ptr<base::DispatchQueue> queue;
    std::unique_ptr<base::SequenceChecker> checker;
};

// The function-local static is built once, on the first call, and C++ makes other threads wait
// until it is complete. Callers therefore see queue and checker as a finished pair.
const Processing& processing() {
    static const Processing made = [] {
        Processing p;
        p.queue = base::DispatchQueue::serial(std::string(Helper::kProcessingQueueLabel));
        p.checker = std::make_unique<base::SequenceChecker>(base::SequenceChecker::Bind::OnFirstUse);
        // Without a queue of its own the work runs on the main queue. The checker is then left
        // unbound and takes the sequence of its first assertion.
        if (!p.queue) {
            p.queue = base::DispatchQueue::main();
        } else {
            base::SequenceChecker* checker = p.checker.get();
            // The checker binds to whichever sequence uses it first, so its first use is made to
            // happen on the new queue. Waiting for it with sync closes the gap in which a caller
            // on another thread could bind it wrongly.
            p.queue->sync([checker] { (void)checker->isCurrent(); });
        }
        return p;
    }();
    return made;
}

// Notifications are read on the main thread while the live state goes on changing on the
// processing queue, so what is posted is a copy. Null stays null, which is how an unknown account
// reaches an observer.
StatePtr copyOf(const StatePtr& state) { return state ? state->copyState() : nullptr; }

TransactionList copiesOf(const TransactionList& transactions) {
    TransactionList copies;
    copies.reserve(transactions.size());
    for (const auto& transaction : transactions)
        if (transaction) copies.push_back(std::dynamic_pointer_cast<ZKPDTXTransaction>(transaction->copy()));
    return copies;
}

// Two absent ids do not match here, whereas comparing the optionals directly would call them equal
// and pair unrelated accounts that both lack an id.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a && b && *a == *b; }

// The state's for-review transactions whose entityId is that of a transaction of the expanded list.
TransactionList ownTransactionsListed(const ZKPDTXAccountReconciliationState& state, const TransactionList& listed) {
    // The list is expanded first, so a group counts as its members. The result holds the state's
    // own objects, in the state's order, because edits have to reach the live transactions and the
    // caller may hold copies. A listed group of a and b plus c, against a state holding c, a and
    // d, gives c and a.
    std::unordered_set<std::string> ids;
    for (const auto& transaction : expandTransactions(listed))
        if (transaction && transaction->entityId()) ids.insert(*transaction->entityId());
    TransactionList found;
    for (const auto& transaction : state.unacceptedTransactions())
        if (transaction && transaction->entityId() && ids.contains(*transaction->entityId())) found.push_back(transaction);
    return found;
}

// A transaction of the for-review list that looks like `given`: the same description, exactly, and the same
// direction of money.
bool looksAlike(const ZKPDTXTransaction& transaction, const ZKPDTXTransaction& given) {
    return transaction.txnDescription() == given.txnDescription() && transaction.isMoneyIn() == given.isMoneyIn();
}

}  // namespace

// ---- Infrastructure

std::shared_ptr<ZKPDTXDataProcessorHelper> ZKPDTXDataProcessorHelper::sharedInstance() { return gShared.get(); }

void ZKPDTXDataProcessorHelper::cleanup() { gShared.reset(); }

std::shared_ptr<base::DispatchQueue> ZKPDTXDataProcessorHelper::processingQueue() { return processing().queue; }

void ZKPDTXDataProcessorHelper::assertOnCorrectThread() { ZK_DCHECK_ON_SEQUENCE(*processing().checker); }

// Returns the live state and not a copy, so use the result on the processing queue only and post
// it through copyOf. An absent id, or a call before the first merge, gives null, and the first
// state with the id wins.
StatePtr ZKPDTXDataProcessorHelper::getInternalAccountWithId(const OptionalString& accountId) const {
    assertOnCorrectThread();
    if (!accountId || !states_) return nullptr;
    for (const auto& state : *states_) {
        if (!state || !state->account()) continue;
        if (sameText(state->account()->zkwAccountId(), accountId)) return state;
    }
    return nullptr;
}

// The level is checked before the message is formatted, so nothing is built when errors are not
// logged. The method argument names the caller for the log.
StatePtr ZKPDTXDataProcessorHelper::stateOrLog(const OptionalString& accountId, const char* method) const {
    auto state = getInternalAccountWithId(accountId);
    if (!state && ZKPLogger::isLogged(ZKPLogLevel::Error))
        ZKPLogError(base::format("Unable to find account with ID %@!", accountId), method);
    return state;
}

void ZKPDTXDataProcessorHelper::performAsyncDispatch(NotificationPtr notification) {
    base::DispatchQueue::main()->async([notification = std::move(notification)] {
        ZKPNotificationHelper::post(ZKPN_DTX_RECONCILIATION_STATE_CHANGED, notification);
    });
}

// Waits until the main queue has run the block, where performAsyncDispatch returns at once and
// lets observers run later.
void ZKPDTXDataProcessorHelper::performSyncDispatch(NotificationPtr notification) {
    base::DispatchQueue::main()->sync([notification = std::move(notification)] {
        ZKPNotificationHelper::post(ZKPN_DTX_RECONCILIATION_STATE_CHANGED, notification);
    });
}

void ZKPDTXDataProcessorHelper::dispatchError(std::shared_ptr<ZKPError> error, const OptionalString& uniqueId) {
    auto notification = ZKPDTXDataManagerNotification::notificationWithError(std::move(error));
    if (uniqueId) notification->setRequestorId(uniqueId);
    performAsyncDispatch(std::move(notification));
}

// The block owns a strong reference, so the helper lives until the main queue has handed it over
// as the refresh delegate. Calling shared_from_this needs an instance that a shared pointer
// already owns.
void ZKPDTXDataProcessorHelper::refreshLocalCache() {
    std::shared_ptr<ZKPDataManagerDelegate> self = shared_from_this();
    base::DispatchQueue::main()->async([self] { ZKPDataManager::sharedInstance()->refreshLocalCache(self); });
}

// ---- Reads

std::uint64_t ZKPDTXDataProcessorHelper::getNumDTXAccounts() const {
    // Zero stands both for no merge yet and for a merge that found no accounts; states() tells the
    // two apart.
    assertOnCorrectThread();
    return states_ ? states_->size() : 0;
}

// A reference to the live list: the next merge replaces its contents, so keep no iterator or
// element reference across one.
const std::optional<ZKPDTXDataProcessorHelper::StateList>& ZKPDTXDataProcessorHelper::states() const {
    assertOnCorrectThread();
    return states_;
}

// The answer comes as a notification and not a return value. Its account list is set even when
// empty, so observers can tell an answer without accounts from an event that is not about
// accounts.
void ZKPDTXDataProcessorHelper::getAllDTXAccounts() const {
    assertOnCorrectThread();
    AccountList accounts;
    if (states_)
        for (const auto& state : *states_)
            if (state && state->account())
                accounts.push_back(std::dynamic_pointer_cast<ZKPDTXAccount>(state->account()->copy()));
    auto notification = std::make_shared<ZKPDTXDataManagerNotification>();
    notification->setAccounts(std::move(accounts));
    performAsyncDispatch(std::move(notification));
}

// Unlike the edits, this posts even for an unknown account, with a null state, so whoever asked
// still gets an answer.
void ZKPDTXDataProcessorHelper::getReconcilationStateForAccountWithId(const OptionalString& accountId) const {
    assertOnCorrectThread();
    performAsyncDispatch(ZKPDTXDataManagerNotification::notificationWithState(copyOf(getInternalAccountWithId(accountId))));
}

StatePtr ZKPDTXDataProcessorHelper::syncGetReconcilationStateForAccountWithId(const OptionalString& accountId) const {
    assertOnCorrectThread();
    return copyOf(getInternalAccountWithId(accountId));
}

// ---- Edits

void ZKPDTXDataProcessorHelper::toggleGroupIsExpanded(const GroupPtr& group, const OptionalString& accountId) {
    // The pattern of the edits below: the form taking an id finds the live state and passes it to
    // the form taking a state. An unknown id is logged and nothing is posted.
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__)) toggleGroupIsExpanded(group, state);
}

// The live state is changed before it is copied, so the copy already shows the new expansion. The
// group in the notification is the caller's own object, not a copy.
void ZKPDTXDataProcessorHelper::toggleGroupIsExpanded(const GroupPtr& group, const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    internalState->toggleGroupIsExpanded(group);
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(internalState));
    notification->setToggleExpandGroup(group);
    performAsyncDispatch(std::move(notification));
}

void ZKPDTXDataProcessorHelper::applyCategoryToTransactionsWithSameDescriptionAsTransaction(
    const std::shared_ptr<ZKPAccount>& category, const TransactionPtr& transaction, const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__))
        applyCategoryToTransactionsWithSameDescriptionAsTransaction(category, transaction, state);
}

void ZKPDTXDataProcessorHelper::applyCategoryToTransactionsWithSameDescriptionAsTransaction(
    const std::shared_ptr<ZKPAccount>& category, const TransactionPtr& transaction, const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    const auto model = ZKPDTXReviewModel::shared();
    TransactionList changed;
    if (transaction) {
        for (const auto& candidate : internalState->unacceptedTransactions()) {
            if (!candidate) continue;
            const bool same = candidate->isEqual(*transaction);
            // The given transaction itself takes the category whatever set it before; the others
            // must look alike and not have a category that came from a rule. Given A, with
            // look-alikes B and C of which C is set by a rule, A and B change and C keeps its
            // category.
            if (same || (looksAlike(*candidate, *transaction) && !model->isCategorySourceRule(*candidate))) {
                model->setCategory(*candidate, category);
                changed.push_back(candidate);
            }
        }
    }
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(internalState));
    // Copied only now, after the loop, so the copies carry the new category. With no change the
    // field stays none.
    if (!changed.empty()) notification->setTxnWhoseCategoriesChanged(copiesOf(changed));
    performAsyncDispatch(std::move(notification));
}

void ZKPDTXDataProcessorHelper::applyCategoryToTransactions(const std::shared_ptr<ZKPAccount>& category,
                                                             const TransactionList& transactions,
                                                             const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__)) applyCategoryToTransactions(category, transactions, state);
}

// Changes just the listed transactions that are still for review, without looking at descriptions
// or rules; listed ones that have moved elsewhere are passed over.
void ZKPDTXDataProcessorHelper::applyCategoryToTransactions(const std::shared_ptr<ZKPAccount>& category,
                                                             const TransactionList& transactions,
                                                             const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    const TransactionList changed = ownTransactionsListed(*internalState, transactions);
    const auto model = ZKPDTXReviewModel::shared();
    for (const auto& transaction : changed) model->setCategory(*transaction, category);
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(internalState));
    // Depends on the request and not on the matches: a non-empty request that matched nothing
    // gives an empty list, an empty request gives none.
    if (!transactions.empty()) notification->setTxnWhoseCategoriesChanged(copiesOf(changed));
    performAsyncDispatch(std::move(notification));
}

void ZKPDTXDataProcessorHelper::applyPayeeToTransactionsWithSameDescriptionAsTransaction(
    const std::shared_ptr<ZKPContact>& payee, const TransactionPtr& transaction, const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__))
        applyPayeeToTransactionsWithSameDescriptionAsTransaction(payee, transaction, state);
}

// Looks alone decide here: there is no exception for rules, and the given transaction gets no
// separate test. The flag tells observers whether at least one candidate was changed.
void ZKPDTXDataProcessorHelper::applyPayeeToTransactionsWithSameDescriptionAsTransaction(
    const std::shared_ptr<ZKPContact>& payee, const TransactionPtr& transaction, const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    const auto model = ZKPDTXReviewModel::shared();
    bool changed = false;
    if (transaction) {
        for (const auto& candidate : internalState->unacceptedTransactions()) {
            if (!candidate || !looksAlike(*candidate, *transaction)) continue;
            model->setPayee(*candidate, payee);
            changed = true;
        }
    }
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(internalState));
    notification->setPayeeChanged(changed);
    performAsyncDispatch(std::move(notification));
}

void ZKPDTXDataProcessorHelper::applyPayeeToTransactions(const std::shared_ptr<ZKPContact>& payee,
                                                          const TransactionList& transactions,
                                                          const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__)) applyPayeeToTransactions(payee, transactions, state);
}

void ZKPDTXDataProcessorHelper::applyPayeeToTransactions(const std::shared_ptr<ZKPContact>& payee,
                                                          const TransactionList& transactions,
                                                          const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    const auto model = ZKPDTXReviewModel::shared();
    for (const auto& transaction : ownTransactionsListed(*internalState, transactions)) model->setPayee(*transaction, payee);
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(internalState));
    notification->setPayeeChanged(!transactions.empty());
    performAsyncDispatch(std::move(notification));
}

void ZKPDTXDataProcessorHelper::applyAccountToTransferTransactions(const std::shared_ptr<ZKPAccount>& account,
                                                                    const TransactionList& transactions,
                                                                    const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__))
        applyAccountToTransferTransactions(account, transactions, state);
}

// The account is set on the live transaction itself and not through the review model that
// categories and payees go through.
void ZKPDTXDataProcessorHelper::applyAccountToTransferTransactions(const std::shared_ptr<ZKPAccount>& account,
                                                                    const TransactionList& transactions,
                                                                    const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    const TransactionList changed = ownTransactionsListed(*internalState, transactions);
    for (const auto& transaction : changed) transaction->setTransferAccount(account);
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(internalState));
    if (!transactions.empty()) notification->setTxnWhoseTransferAccountsChanged(copiesOf(changed));
    performAsyncDispatch(std::move(notification));
}

namespace {
// Call after the state has been filtered or sorted: the copy is taken here, so a change made later
// would be missing from the notification.
void postFilteringAndSorting(const StatePtr& state) {
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(state));
    notification->setFilteringAndSortingPerformed(true);
    ZKPDTXDataProcessorHelper::performAsyncDispatch(std::move(notification));
}
}  // namespace

void ZKPDTXDataProcessorHelper::applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                                            const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__))
        applyUnacceptedTransactionsFilteringMethod(filteringMethod, state);
}

void ZKPDTXDataProcessorHelper::applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                                            const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    internalState->applyUnacceptedTransactionsFilteringMethod(filteringMethod);
    postFilteringAndSorting(internalState);
}

void ZKPDTXDataProcessorHelper::applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod,
                                                                          const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__))
        applyUnacceptedTransactionsSortingMethod(sortingMethod, state);
}

void ZKPDTXDataProcessorHelper::applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod,
                                                                          const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    internalState->applyUnacceptedTransactionsSortingMethod(sortingMethod);
    postFilteringAndSorting(internalState);
}

void ZKPDTXDataProcessorHelper::applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                                            std::int64_t sortingMethod,
                                                                            const OptionalString& accountId) {
    assertOnCorrectThread();
    if (auto state = stateOrLog(accountId, __PRETTY_FUNCTION__))
        applyUnacceptedTransactionsFilteringMethod(filteringMethod, sortingMethod, state);
}

// Setting both together posts one notification, where a call for each would post two and show
// observers a step in between.
void ZKPDTXDataProcessorHelper::applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                                            std::int64_t sortingMethod,
                                                                            const StatePtr& internalState) {
    assertOnCorrectThread();
    if (!internalState) return;
    internalState->applyUnacceptedTransactionsFilteringMethod(filteringMethod, sortingMethod);
    postFilteringAndSorting(internalState);
}

// ---- Merging fetched data

void ZKPDTXDataProcessorHelper::processFetchAllUnacceptedDTXTransactionsForAccounts(const AccountList& accounts,
                                                                                     const TransactionList& transactions,
                                                                                     const OptionalString& requestor) {
    internalProcessFetchAllDTXTransactionsForAccounts(accounts, transactions, kTransactionStateUnaccepted, requestor);
}

void ZKPDTXDataProcessorHelper::processFetchAllAcceptedDTXTransactionsForAccounts(const AccountList& accounts,
                                                                                   const TransactionList& transactions,
                                                                                   const OptionalString& requestor) {
    internalProcessFetchAllDTXTransactionsForAccounts(accounts, transactions, kTransactionStateAccepted, requestor);
}

// Merges one fetch into the states. Accounts not found in the books are dropped, transactions are
// sorted into buckets by account, each bucket is set as the accepted or the for-review list of its
// state, and copies of the whole result are posted. transactionState picks which of the two lists
// is set; the other is not set here.
void ZKPDTXDataProcessorHelper::internalProcessFetchAllDTXTransactionsForAccounts(const AccountList& accounts,
                                                                                   const TransactionList& transactions,
                                                                                   std::uint64_t transactionState,
                                                                                   const OptionalString& requestor) {
    assertOnCorrectThread();
    // The ledger accounts are looked up in the cache on the database's queue, which owns the background
    // connection; the processing queue never uses a connection itself.
    std::vector<char> inBooks(accounts.size(), 0);
    (void)ZKPDBManager::sharedInstance()->executeSyncOnBackgroundQueue([&](base::Operation&) {  // result unused
        // One flag per input account, matched by position in the loop below. A null account gives
        // 0 here and is skipped there without a log line. The references to locals hold because
        // the call waits for the block.
        for (std::size_t i = 0; i < accounts.size(); ++i) inBooks[i] = accounts[i] && accounts[i]->zkpAccount();
        return base::Value();
    });
    AccountList valid;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const auto& account = accounts[i];
        if (!account) continue;
        if (inBooks[i]) {
            valid.push_back(account);
        } else {
            ZKP_LOG_ERROR(base::format("DTX : Could not find account %@ (%@) - perhaps it's been deleted?",
                                       account->zkwAccountId(), account->name()));
        }
    }

    // Only accounts found in the books get a bucket, so transactions of other accounts fall out.
    // With accounts A and B and transactions a1, c1 and a2, A gets a1 and a2, c1 is dropped, and B
    // keeps an empty bucket, which is then set as B's list too.
    std::unordered_map<std::string, TransactionList> buckets;
    for (const auto& account : valid) buckets.try_emplace(account->zkwAccountId().value_or(""));
    for (const auto& transaction : transactions) {
        if (!transaction || !transaction->zkwAccountId()) continue;
        const auto bucket = buckets.find(*transaction->zkwAccountId());
        if (bucket != buckets.end()) bucket->second.push_back(transaction);
    }

    // The merge works on a separate list, and states_ is replaced in one step after the loop. The
    // loop does not touch states whose account is not in this fetch.
    StateList merged = states_ ? ZKPDTXAccountReconciliationState::versionedMutableStatesFromExistingStates(*states_)
                               : StateList();
    for (const auto& account : valid) {
        // Searched anew for each account, since the push_back at the end of the loop body can
        // invalidate iterators. It also means an account id listed twice finds the state its first
        // entry added.
        const auto existing = std::find_if(merged.begin(), merged.end(), [&](const StatePtr& state) {
            return state && state->account() && sameText(state->account()->zkwAccountId(), account->zkwAccountId());
        });
        StatePtr state;
        if (existing != merged.end()) {
            state = *existing;
            state->setAccount(account);
        } else {
            state = ZKPDTXAccountReconciliationState::initWithAccount(account);
            if (!state) continue;
        }
        const TransactionList& bucket = buckets[account->zkwAccountId().value_or("")];
        if (transactionState == kTransactionStateAccepted) {
            state->setAcceptedTransactions(bucket);
            const TxnRefList references = gatherTxnRefsFromDTXTransactions(bucket);
            // Names and document numbers come from the database, so they are filled in on its
            // queue. The call waits, so this is finished before the states are copied for the
            // notification; without the wait observers could get blanks.
            if (!references.empty()) {
                (void)ZKPDBManager::sharedInstance()->executeSyncOnBackgroundQueue(
                    [&references](base::Operation&) {  // the block's result is not used
                        ZKPNameEntityDA::getNameEntitiesFromTransactions(references);
                        fillDocNumbersWithinDTXLinkedTxnRefs(references);
                        return base::Value();
                    });
            }
        } else if (transactionState == kTransactionStateUnaccepted) {
            state->setUnacceptedTransactions(bucket);
        }
        if (existing == merged.end()) merged.push_back(std::move(state));
    }
    states_ = std::move(merged);

    StateList copies;
    copies.reserve(states_->size());
    for (const auto& state : *states_) copies.push_back(copyOf(state));
    auto notification = ZKPDTXDataManagerNotification::notificationWithStates(std::move(copies));
    notification->setRequestorId(requestor);
    notification->setNotificationState(ZKPDTXNotificationStateTransactionsFetched);
    performAsyncDispatch(std::move(notification));
}

// ---- Review actions

namespace {

// Used when the answer is no response list at all, and for a failed transaction whose response
// brings no error of its own.
constexpr std::int64_t kGenericFailure = 8;

// The realm a request was made for; none when no company is open.
std::optional<std::string> currentRealm() {
    auto context = ZKPAppContext::sharedInstance();
    return context ? context->currentRealmId() : std::nullopt;
}

// False when no realm was known at the time of the request, so such a request never has its answer
// handled. Otherwise it keeps an answer that arrives after a change of company from touching the
// new company's data.
bool stillSignedInto(const std::optional<std::string>& realm) {
    auto context = ZKPAppContext::sharedInstance();
    return realm && context && context->isLoggedIntoRealmWithId(*realm);
}

bool hasAny(const std::optional<std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>>& refs) {
    return refs && !refs->empty();
}

std::uint64_t notificationStateFor(std::uint64_t action) {
    switch (action) {
        case ZKPDTXActionUndo: return ZKPDTXNotificationStateUndoProcessed;
        case ZKPDTXActionQuickUndo: return ZKPDTXNotificationStateQuickUndoProcessed;
        default: return ZKPDTXNotificationStateDefault;
    }
}

// The pending transactions listed by id whose origin (or destination) is the given place.
TransactionList pendingWith(const ZKPDTXAccountReconciliationState& state, const std::vector<std::string>& ids,
                            bool byOrigin, std::uint64_t place) {
    // Reads the pending list as it is now, so it must be called before the move it feeds.
    // Successes select by destination, failures by origin. With a and b both pending, a going to
    // Accepted and b to Excluded, asking by destination for Accepted gives a alone.
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    TransactionList found;
    for (const auto& transaction : state.pendingTransactions()) {
        if (!transaction || !transaction->entityId() || !wanted.contains(*transaction->entityId())) continue;
        if ((byOrigin ? transaction->originState() : transaction->destinationState()) == place)
            found.push_back(transaction);
    }
    return found;
}

// Posted after the move to pending, so the copy already shows the transactions as being worked on.
void postInitiated(const StatePtr& state) {
    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(state));
    notification->setAsyncServiceOperationInitiated(true);
    Helper::performAsyncDispatch(std::move(notification));
}

Helper::IndexPathList listOf(const Helper::IndexPathSet& set) { return Helper::IndexPathList(set.begin(), set.end()); }

}  // namespace

void ZKPDTXDataProcessorHelper::acceptDTXTransactions(const TransactionList& transactions,
                                                       const OptionalString& accountId) {
    assertOnCorrectThread();
    sendAction(ZKPDTXActionAccept, transactions, accountId);
}

void ZKPDTXDataProcessorHelper::excludeDTXTransactions(const TransactionList& transactions,
                                                        const OptionalString& accountId) {
    assertOnCorrectThread();
    sendAction(ZKPDTXActionExclude, transactions, accountId);
}

// Both actions move the transactions to pending and post that before the service is asked, so
// observers see it without waiting for the network. The answer is handled later by
// processDTXAction.
void ZKPDTXDataProcessorHelper::sendAction(std::uint64_t action, const TransactionList& transactions,
                                            const OptionalString& accountId) {
    const auto state = stateOrLog(accountId, action == ZKPDTXActionAccept
                                                 ? "void ZKPDTXDataProcessorHelper::acceptDTXTransactions"
                                                 : "void ZKPDTXDataProcessorHelper::excludeDTXTransactions");
    if (!state) return;
    const bool accept = action == ZKPDTXActionAccept;
    // Only accept reports suggested matches as taken, and it does so before the move;
    // processDTXSuccessResults and processDTXErrors later tell the state how the attempt ended.
    if (accept) state->suggestedTransactionMatchesTaken(transactions);
    state->moveTransactionsFromUnacceptedToPending(transactions, accept);
    postInitiated(state);

    const auto realm = currentRealm();
    // Weak, so a request on its way does not keep the helper alive. The realm is remembered so the
    // answer can be checked against the company open when it arrives.
    std::weak_ptr<Helper> weak = shared_from_this();
    auto answer = [weak, realm, action, transactions, accountId](ZKPServiceResult result) {
        const auto helper = weak.lock();
        if (!helper || !stillSignedInto(realm)) return;
        if (action == ZKPDTXActionAccept && !result.error) helper->refreshLocalCache();
        // The callback's thread is not assumed: processDTXAction asserts the processing queue, so
        // the work is moved there. The strong pointer keeps the helper alive until it has run.
        processingQueue()->async([helper, action, result = std::move(result), transactions, accountId] {
            helper->processDTXAction(action, result, transactions, accountId);
        });
    };
    if (accept)
        ZKPDTXService::acceptZKTransactionWithDTXTransactions(transactions, std::move(answer));
    else
        ZKPDTXService::excludeDTXTransactions(transactions, std::move(answer));
}

void ZKPDTXDataProcessorHelper::undoDTXTransactions(const TransactionList& transactions,
                                                     const OptionalString& accountId) {
    assertOnCorrectThread();
    internalUndoDTXTransactions(transactions, accountId, false);
}

void ZKPDTXDataProcessorHelper::quickUndoDTXTransactions(const TransactionList& transactions,
                                                          const OptionalString& accountId) {
    assertOnCorrectThread();
    const auto state = stateOrLog(accountId, __PRETTY_FUNCTION__);
    if (!state) return;
    // Transactions still waiting for an earlier answer cannot be undone yet. They are noted in the
    // state, and processDTXAction tries the undo after an answer has been handled; nothing is
    // posted now.
    if (state->transactionsArePending(transactions)) {
        state->rememberTransactionsToUndo(transactions);
        return;
    }
    (void)runUndo(transactions, accountId, true);  // whatever it did has been posted or sent
}

void ZKPDTXDataProcessorHelper::internalUndoDTXTransactions(const TransactionList& transactions,
                                                             const OptionalString& accountId, bool isQuickUndo) {
    assertOnCorrectThread();
    (void)runUndo(transactions, accountId, isQuickUndo);  // whatever it did has been posted or sent
}

// StillPending covers an unknown account as well as transactions in flight, and nothing is posted
// for either. NothingToUndo has been posted as processed, so observers still get an answer. Sent
// means the undo is with the service and its answer is handled later.
ZKPDTXDataProcessorHelper::UndoOutcome ZKPDTXDataProcessorHelper::runUndo(const TransactionList& transactions,
                                                                           const OptionalString& accountId,
                                                                           bool isQuickUndo) {
    const auto state = stateOrLog(accountId, "void ZKPDTXDataProcessorHelper::internalUndoDTXTransactions");
    if (!state) return UndoOutcome::StillPending;
    const TransactionList undoable = state->undoableTransactionsFromTransactions(transactions);
    if (undoable.empty()) {
        if (state->transactionsArePending(transactions)) return UndoOutcome::StillPending;
        auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(state));
        notification->setNotificationState(isQuickUndo ? ZKPDTXNotificationStateQuickUndoProcessed
                                                       : ZKPDTXNotificationStateUndoProcessed);
        performAsyncDispatch(std::move(notification));
        return UndoOutcome::NothingToUndo;
    }
    state->moveTransactionsFromAcceptedToPending(undoable);
    postInitiated(state);

    const auto realm = currentRealm();
    std::weak_ptr<Helper> weak = shared_from_this();
    const std::uint64_t action = isQuickUndo ? ZKPDTXActionQuickUndo : ZKPDTXActionUndo;
    // The service gets only the undoable ones, while the answer is handled with the full request.
    // On a network failure the surplus has no effect, since processDTXErrors passes over ids that
    // are not pending.
    ZKPDTXService::undoDTXTransactions(undoable, [weak, realm, state, action, transactions,
                                                  accountId](ZKPServiceResult result) {
        const auto helper = weak.lock();
        if (!helper || !stillSignedInto(realm)) return;
        // Unlike accept, undo refreshes the cache even when the answer carries an error.
        helper->refreshLocalCache();
        processingQueue()->async([helper, state, action, result = std::move(result), transactions, accountId] {
            // Cleared before the answer is handled, because processDTXAction ends by starting a
            // remembered undo; left in place, the undo just answered would be tried again.
            state->clearTransactionsToUndo();
            helper->processDTXAction(action, result, transactions, accountId);
        });
    });
    return UndoOutcome::Sent;
}

// Searches without touching states_, so it has no queue check, and block runs on whichever thread
// the service answers on. If the helper is gone or the company has changed, block is never called,
// so a caller must not depend on hearing back.
void ZKPDTXDataProcessorHelper::findMatchesForDTXTransaction(const TransactionPtr& transaction,
                                                              const std::optional<base::Date>& lowDate,
                                                              const std::optional<base::Date>& highDate,
                                                              bool excludeAR, AnswerBlock block) {
    const auto realm = currentRealm();
    std::weak_ptr<Helper> weak = shared_from_this();
    ZKPDTXService::findMatchesForDTXTransaction(
        transaction, lowDate, highDate, excludeAR, [weak, realm, block = std::move(block)](ZKPServiceResult result) {
            const auto helper = weak.lock();
            if (!helper || !stillSignedInto(realm)) return;
            helper->refreshLocalCache();
            if (block) block(std::move(result));
        });
}

// Handles one answer in a fixed order: move the transactions, store the errors, post a copy, then
// look at a remembered undo. The copy has to come after the first two, or observers would see
// transactions still pending and miss the new errors.
void ZKPDTXDataProcessorHelper::processDTXAction(std::uint64_t action, const ZKPServiceResult& results,
                                                  const TransactionList& transactions, const OptionalString& accountId) {
    assertOnCorrectThread();
    const auto state = stateOrLog(accountId, __PRETTY_FUNCTION__);
    if (!state) return;
    IndexPathSet rows;
    IndexPathSet subgroupRows;
    ErrorList errors;
    bool completed = false;
    // The type of the data decides, not the result's error: without a response list the whole
    // request counts as failed. With one, successes and failures may both be present, and the row
    // sets collect from both.
    const auto list = std::dynamic_pointer_cast<ZKPDTXTransactionActionResponseList>(results.data.asObject());
    if (list) {
        processDTXSuccessResults(*list, state, &rows, &subgroupRows);
        errors = processDTXFailureResults(list->failures().value_or(ResponseList()), state, &rows, &subgroupRows);
        completed = true;
    } else {
        ZKP_LOG_WARNING("DTX operation resulted in a network/communication error");
        // Null row sets, so the transactions go back to where they came from but both row lists in
        // the notification are empty.
        errors = processDTXNetworkOperationError(ZKPError::errorWithCode(kGenericFailure), transactions, state, nullptr,
                                                 nullptr);
    }
    state->setTransactionErrors(errors);

    auto notification = ZKPDTXDataManagerNotification::notificationWithState(copyOf(state));
    notification->setIndexPathsOfTransactionsMovedToUnaccepted(listOf(rows));
    notification->setIndexPathsOfSubgroupTransactionsMovedToUnaccepted(listOf(subgroupRows));
    notification->setNotificationState(notificationStateFor(action));
    notification->setAsyncServiceOperationComplete(completed);
    performAsyncDispatch(std::move(notification));

    // Looked at after posting, so observers get this answer before they hear of the undo.
    // StillPending leaves the list in place for the next answer to try again.
    if (state->hasTransactionsPendingToUndo()) {
        const TransactionList remembered = state->transactionsIntendedToBeUndone();
        const OptionalString ownAccount = state->account() ? state->account()->zkwAccountId() : std::nullopt;
        // A remembered undo whose transactions came back to review has nothing left to undo: once that has
        // been posted the list is forgotten, so later answers do not post it again.
        if (runUndo(remembered, ownAccount, true) == UndoOutcome::NothingToUndo) state->clearTransactionsToUndo();
    }
}

// Sorts the answered transactions into three id lists first and moves them afterwards, batch by
// batch, so the pending list being searched does not change under the loop.
void ZKPDTXDataProcessorHelper::processDTXSuccessResults(const ZKPDTXTransactionActionResponseList& results,
                                                          const StatePtr& state, IndexPathSet* txnsMovedToUnaccepted,
                                                          IndexPathSet* txnGroupsMovedToUnaccepted) {
    assertOnCorrectThread();
    std::vector<std::string> toAccept;
    std::vector<std::string> toExclude;
    std::vector<std::string> returned;
    const auto model = ZKPDTXReviewModel::shared();
    for (const auto& response : results.successes().value_or(ResponseList())) {
        if (!response) continue;
        const auto transaction = findDTXTxnInList(state->pendingTransactions(), response->vavTxnId());
        if (!transaction) {
            ZKP_LOG_ERROR(base::format("Received an action success for a transaction we don't know about:  %@",
                                       response->vavTxnId()));
            continue;
        }
        // The id can be read without a check: findDTXTxnInList only returns a transaction whose id
        // is present and equal to the one asked for.
        const std::string id = *transaction->entityId();
        const auto destination = transaction->destinationState();
        // The destination alone is not enough: an accept must bring added or matched transactions,
        // an undo deleted or unmatched ones. An exclude needs neither. A success that fits none of
        // these is logged and moved nowhere.
        if (destination == ZKPDTXTransaction::Accepted && (hasAny(response->addedZkTxns()) || hasAny(response->matchedZkTxns()))) {
            model->updateTransactionBasedOnAcceptResponse(*transaction, *response);
            toAccept.push_back(id);
        } else if (destination == ZKPDTXTransaction::Unaccepted &&
                   (hasAny(response->deletedZkTxns()) || hasAny(response->unmatchedZkTxns()))) {
            model->updateTransactionBasedOnUndoResponse(*transaction, *response);
            returned.push_back(id);
        } else if (destination == ZKPDTXTransaction::Excluded) {
            toExclude.push_back(id);
        } else {
            ZKP_LOG_ERROR(base::format("Received an action success with no impact:  %@", response->vavTxnId()));
        }
        transaction->clearError();
    }
    if (!toAccept.empty()) {
        const auto accepted = pendingWith(*state, toAccept, false, ZKPDTXTransaction::Accepted);
        state->successfulTransactionMatchesCleared(accepted);
        state->moveTransactionsFromPendingToAccepted(accepted);
    }
    if (!toExclude.empty())
        state->moveTransactionsFromPendingToExcluded(pendingWith(*state, toExclude, false, ZKPDTXTransaction::Excluded));
    if (!returned.empty()) {
        // The answer can bring newer versions of transactions. They are swapped into a copy of the
        // pending list, which is stored again only if something was replaced, before the move
        // reads that list.
        if (const auto& updated = results.updatedUnacceptedTransactions()) {
            TransactionList pending = state->pendingTransactions();
            bool replaced = false;
            for (auto& transaction : pending) {
                if (!transaction) continue;
                if (auto fresh = findDTXTxnInList(*updated, transaction->entityId())) {
                    transaction = fresh;
                    replaced = true;
                }
            }
            if (replaced) state->setPendingTransactions(std::move(pending));
        }
        state->moveTransactionsFromPendingToUnaccepted(pendingWith(*state, returned, false, ZKPDTXTransaction::Unaccepted));
        // Rows are positions in the for-review list, so they can be found only once the
        // transactions have been moved there.
        collectIndexPaths(returned, state, txnsMovedToUnaccepted, txnGroupsMovedToUnaccepted);
    }
}

Helper::ErrorList ZKPDTXDataProcessorHelper::processDTXFailureResults(const ResponseList& failures,
                                                                       const StatePtr& state,
                                                                       IndexPathSet* txnsMovedToUnaccepted,
                                                                       IndexPathSet* txnGroupsMovedToUnaccepted) {
    return processDTXErrors(transactionErrorsMapFromFailureResponses(failures), state, txnsMovedToUnaccepted,
                            txnGroupsMovedToUnaccepted);
}

// One entry for each id, in order of first appearance, with the last error given for it. Failures
// x with e1, y with e2 and x with e3 give x with e3, then y with e2. Responses without an id are
// skipped.
Helper::ErrorMap ZKPDTXDataProcessorHelper::transactionErrorsMapFromFailureResponses(const ResponseList& failures) {
    ErrorMap map;
    const auto generic = ZKPError::errorWithCode(kGenericFailure);
    for (const auto& response : failures) {
        if (!response || !response->vavTxnId()) continue;
        const auto& v4 = response->error();
        auto error = v4 ? ZKPError::errorWithCode(v4->getClientErrorCode(), v4->code()) : generic;
        const auto existing = std::find_if(map.begin(), map.end(),
                                           [&](const auto& entry) { return entry.first == *response->vavTxnId(); });
        if (existing != map.end())
            existing->second = std::move(error);
        else
            map.emplace_back(*response->vavTxnId(), std::move(error));
    }
    return map;
}

// Puts failed transactions back where they came from and returns the error records made for them.
// Ids not in the pending list are skipped without a record, so naming a transaction that was never
// sent has no effect.
Helper::ErrorList ZKPDTXDataProcessorHelper::processDTXErrors(const ErrorMap& errors, const StatePtr& state,
                                                               IndexPathSet* txnsMovedToUnaccepted,
                                                               IndexPathSet* txnGroupsMovedToUnaccepted) {
    assertOnCorrectThread();
    std::vector<std::string> fromUnaccepted;
    std::vector<std::string> fromAccepted;
    std::vector<std::string> fromExcluded;
    ErrorList records;
    for (const auto& [id, error] : errors) {
        const auto transaction = findDTXTxnInList(state->pendingTransactions(), id);
        if (!transaction) continue;
        transaction->setClientError(error);
        if (auto record = ZKPDTXTransactionError::transactionErrorWithTxn(*transaction, error))
            records.push_back(std::move(record));
        // Origins are only collected here; moving inside the loop would change the pending list
        // that the next id is looked up in.
        switch (transaction->originState()) {
            case ZKPDTXTransaction::Unaccepted: fromUnaccepted.push_back(id); break;
            case ZKPDTXTransaction::Accepted: fromAccepted.push_back(id); break;
            case ZKPDTXTransaction::Excluded: fromExcluded.push_back(id); break;
            default: ZKP_LOG_ERROR(base::format("Received an action failure with no impact:  %@", id));
        }
        logDTXErrorAnalytics(transaction);
    }
    if (!fromUnaccepted.empty()) {
        const auto back = pendingWith(*state, fromUnaccepted, true, ZKPDTXTransaction::Unaccepted);
        state->failedSuggestedTransactionMatchesAvailable(back);
        state->moveTransactionsFromPendingToUnaccepted(back);
        collectIndexPaths(fromUnaccepted, state, txnsMovedToUnaccepted, txnGroupsMovedToUnaccepted);
    }
    // No rows are collected for these two, since the row sets describe only the for-review list.
    if (!fromAccepted.empty())
        state->moveTransactionsFromPendingToAccepted(pendingWith(*state, fromAccepted, true, ZKPDTXTransaction::Accepted));
    if (!fromExcluded.empty())
        state->moveTransactionsFromPendingToExcluded(pendingWith(*state, fromExcluded, true, ZKPDTXTransaction::Excluded));
    return records;
}

Helper::ErrorList ZKPDTXDataProcessorHelper::processDTXNetworkOperationError(const std::shared_ptr<ZKPError>& error,
                                                                              const TransactionList& transactions,
                                                                              const StatePtr& state,
                                                                              IndexPathSet* txnsMovedToUnaccepted,
                                                                              IndexPathSet* txnGroupsMovedToUnaccepted) {
    // Gives the one error to each id once, and from there a failed request follows the same path
    // as single failures. A transaction listed twice is entered once, so it gets no second record.
    ErrorMap map;
    for (const auto& transaction : transactions) {
        if (!transaction || !transaction->entityId()) continue;
        const auto existing = std::find_if(map.begin(), map.end(),
                                           [&](const auto& entry) { return entry.first == *transaction->entityId(); });
        if (existing == map.end()) map.emplace_back(*transaction->entityId(), error);
    }
    return processDTXErrors(map, state, txnsMovedToUnaccepted, txnGroupsMovedToUnaccepted);
}

void ZKPDTXDataProcessorHelper::collectIndexPaths(const std::vector<std::string>& ids, const StatePtr& state,
                                                   IndexPathSet* rows, IndexPathSet* subgroupRows) {
    if (!rows && !subgroupRows) return;
    const auto grouped = state->unacceptedGroupedTransactions();
    if (!grouped) return;
    const IndexPathSet found = indexPathsOfTransactionsWithIds(ids, *grouped);
    // Added to what the sets already hold, because one answer can call this for its successes and
    // again for its failures.
    if (rows) rows->insert(found.begin(), found.end());
    if (!subgroupRows) return;
    if (const auto members = indexPathsOfSubgroupTransactionsFromIndexPaths(found, ids, *grouped))
        subgroupRows->insert(members->begin(), members->end());
}

TransactionPtr ZKPDTXDataProcessorHelper::findDTXTxnInList(const TransactionList& list,
                                                            const OptionalString& transactionId) {
    // Without this check an absent id would match the first transaction that also lacks one, since
    // two empty optionals compare equal.
    if (!transactionId) return nullptr;
    for (const auto& transaction : list)
        if (transaction && transaction->entityId() == transactionId) return transaction;
    return nullptr;
}

// Each id is looked for from the start and stops at its first hit. A transaction inside a group
// yields the path of the group's row, so several ids can share one path: for rows t1, a group of a
// and b, and t2, the ids a, b and t2 give two paths.
Helper::IndexPathSet ZKPDTXDataProcessorHelper::indexPathsOfTransactionsWithIds(const std::vector<std::string>& ids,
                                                                                 const TAVRGroupedArray& groupedArray) {
    IndexPathSet found;
    found.reserve(ids.size());
    for (const auto& id : ids) {
        groupedArray.enumerateObjectsUsingBlock([&](const base::Value& object, const base::IndexPath& path, bool& stop) {
            const auto element = object.asObjectOf<ZKPDTXTransaction>();
            if (!element) return;
            bool hit = false;
            // A group is itself a ZKPDTXTransaction, so it has to be tested for first; otherwise
            // the group's own id would be compared and its members never looked at.
            if (const auto group = std::dynamic_pointer_cast<ZKPDTXTransactionGroup>(element))
                hit = findDTXTxnInList(group->transactions(), id) != nullptr;
            else
                hit = element->entityId() == std::optional<std::string>(id);
            if (hit) {
                found.insert(path);
                stop = true;
            }
        });
    }
    return found;
}

std::optional<Helper::IndexPathSet> ZKPDTXDataProcessorHelper::indexPathsOfSubgroupTransactionsFromIndexPaths(
    const IndexPathSet& indexPaths, const std::vector<std::string>& movedTransactionIds,
    const TAVRGroupedArray& groupedArray) {
    // Also guards the code below: with at least one path, the loop either returns or leaves group
    // set.
    if (indexPaths.empty()) return std::nullopt;
    std::shared_ptr<ZKPDTXTransactionGroup> group;
    for (const auto& path : indexPaths) {
        const auto element =
            std::dynamic_pointer_cast<ZKPDTXTransactionGroup>(groupedArray.objectAtIndexPath(path).asObject());
        // Every path must name a group, and the same one: distinct rows are distinct groups.
        if (!element || (group && element != group)) return std::nullopt;
        group = element;
    }
    IndexPathSet rows;
    const auto& members = group->transactions();
    for (const auto& id : movedTransactionIds) {
        const auto member = std::find_if(members.begin(), members.end(), [&](const TransactionPtr& transaction) {
            return transaction && transaction->entityId() == std::optional<std::string>(id);
        });
        // All or nothing: one moved id outside the group makes the result none, not a partial
        // list.
        if (member == members.end()) return std::nullopt;
        // The row is the position among the group's members, in section 0. For members a, b and c
        // and moved ids c and a, the rows are 2 and 0.
        rows.insert(base::IndexPath::indexPathForRowInSection(static_cast<std::uint64_t>(member - members.begin()), 0));
    }
    return rows;
}

// ---- Utilities

std::pair<TransactionList, TransactionList> ZKPDTXDataProcessorHelper::moveTransactions(
    const TransactionList& transactions, const TransactionList& fromArray, const std::optional<TransactionList>& toArray) {
    // Works on copies and returns the new source and target, leaving the arguments unchanged; no
    // target counts as an empty one. Moving b, b and x from a, b, c into d gives a, c and d, b:
    // the repeated b moves once, and x, not being in the source, is ignored.
    TransactionList target = toArray.value_or(TransactionList());
    if (transactions.empty()) return {fromArray, target};
    auto contains = [](const TransactionList& list, const TransactionPtr& wanted) {
        return std::any_of(list.begin(), list.end(),
                           [&](const TransactionPtr& t) { return t && wanted && t->isEqual(*wanted); });
    };
    TransactionList moved;
    for (const auto& transaction : transactions)
        if (transaction && contains(fromArray, transaction) && !contains(moved, transaction)) moved.push_back(transaction);
    TransactionList source;
    for (const auto& transaction : fromArray)
        if (!contains(moved, transaction)) source.push_back(transaction);
    target.insert(target.end(), moved.begin(), moved.end());
    return {std::move(source), std::move(target)};
}

std::string ZKPDTXDataProcessorHelper::stringFromAcceptAction(std::uint64_t action) {
    switch (action) {
        case ZKPDTXTransaction::Add: return std::string(ZKP_NG_DTX_ACCEPT_TYPE_ADD);
        case ZKPDTXTransaction::Match: return std::string(ZKP_NG_DTX_ACCEPT_TYPE_MATCH);
        case ZKPDTXTransaction::Transfer: return std::string(ZKP_NG_DTX_ACCEPT_TYPE_TRANSFER);
        default: return "";
    }
}

// ---- Free functions

TransactionList expandTransactions(const TransactionList& transactions) {
    // Opens one level only: a group inside a group would stay as it is. Null entries pass through,
    // because a null is no group, so callers check each element. A group of a and b followed by c
    // gives a, b, c.
    TransactionList expanded;
    expanded.reserve(transactions.size());
    for (const auto& transaction : transactions) {
        if (const auto group = std::dynamic_pointer_cast<ZKPDTXTransactionGroup>(transaction)) {
            const auto& members = group->transactions();
            expanded.insert(expanded.end(), members.begin(), members.end());
        } else {
            expanded.push_back(transaction);
        }
    }
    return expanded;
}

Helper::TxnRefList gatherTxnRefsFromDTXTransactions(const TransactionList& transactions) {
    Helper::TxnRefList references;
    for (const auto& transaction : transactions) {
        if (!transaction) continue;
        const auto& matched = transaction->matchedTransactions();
        references.insert(references.end(), matched.begin(), matched.end());
    }
    return references;
}

// Reads the database, so run it on the database's queue, as the merge does. References are grouped
// by type name so that each type is asked for once with all its ids: for types X, Y and X there
// are at most two queries, and the first covers both X references. Those without a type are left
// as they are.
void fillDocNumbersWithinDTXLinkedTxnRefs(const Helper::TxnRefList& references) {
    std::map<std::string, Helper::TxnRefList> partitions;
    for (const auto& reference : references)
        if (reference && reference->transactionFDMName()) partitions[*reference->transactionFDMName()].push_back(reference);
    for (const auto& [type, partition] : partitions) {
        // A type whose accessor is missing or is not one for transactions is skipped, and its
        // references keep the numbers they had.
        const auto accessor = std::dynamic_pointer_cast<ZKPTransactionDA>(ZKPDataAccessor::accessorForV3EntityType(type));
        if (!accessor || partition.empty()) continue;
        std::vector<std::string> ids;
        ids.reserve(partition.size());
        // A missing id becomes an empty string and is not left out, so that ids[i] still belongs
        // to partition[i].
        for (const auto& reference : partition) ids.push_back(reference->entityId().value_or(""));
        const auto numbers = accessor->getTransactionReferenceNumbersFromTxnIds(ids);
        // Numbers are paired with references by position alone. If the counts differ the pairing
        // cannot be known, so the whole type is left unfilled and no number lands on the wrong
        // reference.
        if (numbers.size() != partition.size()) continue;
        for (std::size_t i = 0; i < partition.size(); ++i) partition[i]->setRefNumber(numbers[i]);
    }
}
