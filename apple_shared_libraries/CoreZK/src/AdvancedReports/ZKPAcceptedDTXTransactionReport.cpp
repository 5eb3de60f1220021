/*
 * Obtains the accepted transactions of an account by asking the data manager for a refresh and
 * waiting for the notification that carries the same requester id. A report calculation files its
 * wait as an operation and publishes the result on the main queue; a direct fetch writes into the
 * caller's context instead. Both start observing before they ask, and both turn the answer into a
 * data source with the same function. An answer with an error or without a state for the account
 * gives an empty data source, not a null one.
 */
#include "AdvancedReports/ZKPAcceptedDTXTransactionReport.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "AdvancedReports/ZKPAcceptedDTXTransactionsDataSource.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsFetchContext.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsReportFilter.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsResult.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPDTXDataManager.h"
#include "data_provider/data_accessor/ZKPDTXDataManagerNotification.h"
#include "data_provider/data_accessor/ZKPNameEntityDA.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"
#include "utilities/ZKPUtilities.h"

using Report = ZKPAcceptedDTXTransactionReport;
using DataSource = ZKPAcceptedDTXTransactionsDataSource;

namespace {

// Observes the state-change notifications, on a queue of its own, for the one answering `requesterId`.
base::ObserverToken observeAnswer(std::string requesterId, std::shared_ptr<ZKPDTXAccount> account,
                                  std::function<void(std::shared_ptr<DataSource>)> answered) {
    return base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_DTX_RECONCILIATION_STATE_CHANGED, nullptr,
        base::OperationQueue::make("ZKPAcceptedDTXTransactionReport.observer"),
        [requesterId = std::move(requesterId), account = std::move(account),
         answered = std::move(answered)](const base::Notification& notification) {
            const auto object = notification.objectAs<ZKPDTXDataManagerNotification>();
            // Every request has its own id, so the answers to others pass by here. An absent id
            // compares unequal.
            if (!object || object->requestorId() != std::optional<std::string>(requesterId)) return;
            answered(Report::getAcceptedTransactionsFromReconciliationNotification(object, account));
        });
}

// One calculation's wait, filed as the key's operation so that a cancel reaches it. It is never run: the
// answer (or a cancel) ends it. The data source is stored before the done flag (release) and read after it
// (acquire).
class AcceptedTransactionsWait : public base::Operation {
public:
    AcceptedTransactionsWait(std::string key, std::weak_ptr<Report> report)
        : key_(std::move(key)), report_(std::move(report)) {}

    void observe(const std::string& requesterId, const std::shared_ptr<ZKPDTXAccount>& account) {
        // The observer block holds the wait weakly, so a registration does not keep an abandoned
        // wait alive.
        std::weak_ptr<AcceptedTransactionsWait> weak = self();
        auto token = observeAnswer(requesterId, account, [weak](std::shared_ptr<DataSource> dataSource) {
            if (const auto wait = weak.lock()) wait->answer(std::move(dataSource));
        });
        // An answer or a cancel can come between the registration and this lock. Its cleanup may
        // have run already, so a token stored now could stay registered. The lock is declared
        // after the token and is therefore released before the token is destroyed.
        std::lock_guard lock(mutex_);
        if (isCancelled() || done_.load(std::memory_order_acquire)) return;  // the token goes with this scope
        token_ = std::move(token);
    }

    // Keeps the first answer and finishes the key on the main queue.
    void answer(std::shared_ptr<DataSource> dataSource) {
        {
            std::lock_guard lock(mutex_);
            // A second answer, or one after a cancel, is dropped, so complete is queued at most
            // once.
            if (isCancelled() || done_.load(std::memory_order_acquire)) return;
            dataSource_ = std::move(dataSource);
            done_.store(true, std::memory_order_release);
        }
        // The block holds a strong reference, which keeps the wait alive until complete has run.
        base::DispatchQueue::main()->async([wait = self()] { wait->complete(); });
    }

    void cancel() override {
        // The flag has to be set before the token is taken. An observe running at the same time
        // then either has stored its token, which is removed here, or sees the flag and drops it.
        base::Operation::cancel();
        stopObserving();
    }

private:
    // Works only once a shared_ptr owns the object, so observing cannot start in the constructor.
    std::shared_ptr<AcceptedTransactionsWait> self() {
        return std::static_pointer_cast<AcceptedTransactionsWait>(shared_from_this());
    }

    void stopObserving() {
        base::ObserverToken token;
        {
            std::lock_guard lock(mutex_);
            // Moved out under the lock and released after it, because an observer block that is
            // still running may be waiting for the same mutex in answer.
            token = std::move(token_);
        }
        token.reset();
    }

    void complete() {
        stopObserving();
        const auto report = report_.lock();
        if (!report) return;
        // Reported for a cancelled wait too, before the check below, so that the finished
        // operation does not stay filed under its key.
        report->operationCompletedForKey(key_, shared_from_this());
        // A cancel can arrive while this call is queued; in that case no result is published.
        if (isCancelled() || !done_.load(std::memory_order_acquire)) return;
        std::shared_ptr<DataSource> dataSource;
        {
            std::lock_guard lock(mutex_);
            dataSource = dataSource_;
        }
        report->reportProcessingDidFinishForKey(
            key_, [dataSource](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
                const auto result = std::dynamic_pointer_cast<ZKPAcceptedDTXTransactionsResult>(value);
                if (!result) return;
                result->setGroupedArray(
                    dataSource ? TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource) : nullptr);
                // No value means there was no reconciliation state, for instance because no
                // account was chosen. That differs from a state whose list is empty.
                if (dataSource && dataSource->reconciliationState())
                    result->setAcceptedTransactions(
                        dataSource->reconciliationState()->acceptedTransactions());
                else
                    result->setAcceptedTransactions(std::nullopt);
            });
    }

    const std::string key_;
    // Weak, so that a pending wait does not keep the report alive; complete stops when the report
    // is gone.
    const std::weak_ptr<Report> report_;
    base::Mutex mutex_;
    base::ObserverToken token_;
    std::shared_ptr<DataSource> dataSource_;
    std::atomic<bool> done_{false};
};

}  // namespace

const ZKPAdvancedReport::ResultKeySet& Report::allResultKeys() const {
    static const ResultKeySet* const keys = new ResultKeySet{std::string(kAcceptedDTXTransactionsListKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass Report::reportResultKlass() const {
    return [] { return std::make_shared<ZKPAcceptedDTXTransactionsResult>(); };
}

std::shared_ptr<ZKPAdvancedReportResult> Report::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key || *key != kAcceptedDTXTransactionsListKey) return nullptr;
    return std::make_shared<ZKPAcceptedDTXTransactionsResult>();
}

void Report::beginCalculationForResultWithKey(const std::string& key) {
    if (key != kAcceptedDTXTransactionsListKey) return;
    reportProcessingDidBeginForKey(key);
    const std::string requesterId = ZKPUtilities::generateGuid();
    const auto filter = std::dynamic_pointer_cast<ZKPAcceptedDTXTransactionsReportFilter>(currentFilter());
    const auto account = filter ? filter->forAccount() : nullptr;
    auto wait =
        std::make_shared<AcceptedTransactionsWait>(key, std::static_pointer_cast<Report>(shared_from_this()));
    // Filed before anything can answer, so that a cancel reaches the wait from the start and its
    // completion finds it under the key.
    storeOperation(key, wait);
    // With no account there is nothing to refresh. The empty answer takes the normal route, so the
    // result still arrives later on the main queue.
    if (!account) {
        wait->answer(std::make_shared<DataSource>());
        return;
    }
    // Observing comes before the request; a quick answer could otherwise be posted before anyone
    // listens.
    wait->observe(requesterId, account);
    ZKPDTXDataManager::sharedInstance()->asyncRefreshDTXAcceptedTransactionsForAccount(account, requesterId);
}

void Report::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/true);
}

void Report::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    // The filters are not compared, so an equal new one expires the result as well. Going from no
    // filter to no filter changes nothing.
    if (previous || currentFilter()) reportResultExpiredForKey(std::nullopt);
}

void Report::memoryCacheMayBeStale(const base::Notification& notification) { (void)notification; }

std::shared_ptr<DataSource> Report::getAcceptedTransactionsFromReconciliationNotification(
    const std::shared_ptr<ZKPDTXDataManagerNotification>& notification,
    const std::shared_ptr<ZKPDTXAccount>& account) {
    auto dataSource = std::make_shared<DataSource>();
    // The caller gets an empty data source in each of these cases and needs no null check.
    if (!notification || notification->error() || !notification->states() || !account) return dataSource;
    for (const auto& state : *notification->states()) {
        // Accounts are matched by id, since the state may hold another object for the same
        // account. The first match ends the loop.
        if (!state || !state->account() || state->account()->zkwAccountId() != account->zkwAccountId())
            continue;
        // The references of all accepted transactions are gathered first, so one lookup covers
        // them.
        ZKPNameEntityDA::TxnRefList matched;
        for (const auto& accepted : state->acceptedTransactions())
            if (accepted)
                for (const auto& ref : accepted->matchedTransactions())
                    if (ref) matched.push_back(ref);
        // The background connection belongs to the database's queue: off the main thread the lookup runs
        // there.
        if (base::Thread::isMainThread()) {
            ZKPNameEntityDA::getNameEntitiesFromTransactions(matched);
        } else if (const auto db = ZKPDBManager::sharedInstance()) {
            (void)db->executeSyncOnBackgroundQueue([&matched](base::Operation&) {  // nothing to answer
                ZKPNameEntityDA::getNameEntitiesFromTransactions(matched);
                return base::Value();
            });
        }
        dataSource->setReconciliationState(state);
        break;
    }
    return dataSource;
}

void Report::fetchAcceptedDTXTransactions(
    const std::shared_ptr<ZKPDTXAccount>& account,
    const std::shared_ptr<ZKPAcceptedDTXTransactionsFetchContext>& context) {
    if (!context) return;
    const std::string requesterId = ZKPUtilities::generateGuid();
    // The new id goes in before observing starts, so a late answer to an earlier request of this
    // context no longer matches.
    context->setUniqueRequestorId(requesterId);
    context->setOperationDone(false);
    context->setDataSource(nullptr);
    // Done with a null data source tells this case apart from an answered request, which has a
    // data source even if it is empty.
    if (!account) {
        context->cancel();
        context->setOperationDone(true);
        return;
    }
    // The context keeps the observer, so a strong capture would form a cycle and keep both alive.
    std::weak_ptr<ZKPAcceptedDTXTransactionsFetchContext> weak = context;
    context->setDtxNotificationsObserver(
        observeAnswer(requesterId, account, [weak, requesterId](std::shared_ptr<DataSource> dataSource) {
            const auto owner = weak.lock();
            // A later request of the same context has its own id.
            if (!owner || !owner->isObserving() || owner->uniqueRequestorId() != requesterId) return;
            // Stored before the done flag, so that whoever sees the flag set finds the data source
            // in place.
            owner->setDataSource(std::move(dataSource));
            owner->setOperationDone(true);
            owner->cancel();
        }));
    ZKPDTXDataManager::sharedInstance()->asyncRefreshDTXAcceptedTransactionsForAccount(account, requesterId);
}
