/*
 * Drives a report: results are filed by key, calculated on request, and their state changes, the
 * filter and notifications are put in order on one serial queue. A request queues a start, the
 * subclass hook begins the work, and the reported outcome returns to the serial queue, moves the
 * key's collection to a new state and queues notifications on the clients' own queues. A report
 * can itself be a client of upstream reports and hold back a key until their results are valid.
 * Locks are taken in the order own upstream lock, an upstream report's result lock, then
 * collection or pending-list locks.
 */
#include "AdvancedReports/ZKPAdvancedReport.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "AdvancedReports/ARUtilities.h"
#include "AdvancedReports/ZKPAdvancedReportAtomicCollections.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPAdvancedReportNotificationInfo.h"
#include "base/BlockOperation.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "utilities/ZKPLogger.h"

#if ZK_DCHECK_IS_ON
// The queue expression is stringised into the failure message, so a failed check names the queue
// that was expected as well as the place.
#define ZK_DCHECK_ON_QUEUE(queue) \
    ((queue)->isCurrent() ? (void)0 : ::base::detail::checkFailed("called off " #queue, __FILE__, __LINE__))
#else
// The argument disappears from this build without being evaluated, so it must not have side
// effects that the code relies on.
#define ZK_DCHECK_ON_QUEUE(queue) ((void)0)
#endif

namespace {
// The reports whose result lock the calling thread holds through lockResults (lock-order checks).
thread_local std::vector<const ZKPAdvancedReport*> resultLocksHeld;
}  // namespace

// Scoped ownership of a report's result lock. Besides locking, it records the report in a
// thread-local list, from which UpstreamLockGuard and takeDeliverable learn which result locks the
// thread holds. Copying is deleted because a second destructor would unlock and pop twice;
// lockResults can still return one by value, as the object is built directly in the caller's
// variable.
class ZKPAdvancedReport::ResultLockGuard {
public:
    explicit ResultLockGuard(const ZKPAdvancedReport& report) : report_(report) {
#if ZK_DCHECK_IS_ON
        // Only the first acquisition by a thread is checked. Locking again while already holding
        // the lock cannot wait for another thread, so methods here freely call one another with
        // the lock held, as resultForKey does with internalResultCollectionForKey.
        if (!report_.resultLock_.isHeldByCurrentThread()) {
            if (ZKPAdvancedReportResultCollection::threadHoldsACollectionLock())
                base::detail::checkFailed("the result lock is taken after a collection's lock", __FILE__, __LINE__);
            if (ZKPAdvancedReportLockedArray::threadHoldsAListLock())
                base::detail::checkFailed("the result lock is taken after a pending-list lock", __FILE__, __LINE__);
        }
#endif
        // The report is recorded only once the lock is really held, and once per guard, so two
        // nested guards leave two entries. The destructor removes the last entry, which is the
        // right one as long as guards end in the reverse order of their creation, as local
        // variables do.
        report_.resultLock_.lock();
        resultLocksHeld.push_back(&report_);
    }
    ~ResultLockGuard() {
        resultLocksHeld.pop_back();
        report_.resultLock_.unlock();
    }
    ResultLockGuard(const ResultLockGuard&) = delete;
    ResultLockGuard& operator=(const ResultLockGuard&) = delete;

private:
    const ZKPAdvancedReport& report_;
};

// Scoped ownership of the lock over the upstream registrations. upstreamResultForKey holds this
// lock while it enters the upstream report and takes that report's result lock. A thread that went
// the other way round could therefore deadlock with it, and the checks stop such an order in
// checked builds.
class ZKPAdvancedReport::UpstreamLockGuard {
public:
    explicit UpstreamLockGuard(const ZKPAdvancedReport& report) : lock_(report.upstreamLock_) {
#if ZK_DCHECK_IS_ON
        if (!lock_.isHeldByCurrentThread()) {
            // The report's own result lock may be held already, as when a hook called under it
            // asks for an upstream result. Only the result lock of another report breaks the
            // order.
            for (const auto* held : resultLocksHeld)
                if (held != &report)
                    base::detail::checkFailed("the upstream lock is taken after an upstream report's result lock",
                                              __FILE__, __LINE__);
            if (ZKPAdvancedReportResultCollection::threadHoldsACollectionLock() ||
                ZKPAdvancedReportLockedArray::threadHoldsAListLock())
                base::detail::checkFailed("the upstream lock is taken after a collection's or pending list's lock",
                                          __FILE__, __LINE__);
        }
#endif
        lock_.lock();
    }
    ~UpstreamLockGuard() { lock_.unlock(); }
    UpstreamLockGuard(const UpstreamLockGuard&) = delete;
    UpstreamLockGuard& operator=(const UpstreamLockGuard&) = delete;

private:
    base::RecursiveLock& lock_;
};

ZKPAdvancedReport::ZKPAdvancedReport() = default;

// Nobody else can hold a strong reference at this point, so the registrations are read without the
// upstream lock. The closures given to upstream reports and to the notification center hold weak
// references, so one that still arrives finds no report and does nothing.
ZKPAdvancedReport::~ZKPAdvancedReport() {
    // Withdraw from every upstream report; the queued withdrawal keeps the upstream report alive until it ran.
    for (const auto& [key, info] : upstreamReports_)
        if (info->report() && info->token()) info->report()->unregisterForAllNotificationsWithToken(info->token());
    staleCacheToken_.reset();
}

// Second phase of construction, to be run once a shared pointer owns the report: weak_from_this
// gives nothing usable inside a constructor, and the virtual setupUpstreamReports would not reach
// the subclass there. A null report is ignored, and a repeated call leaves the first cache key in
// place.
void ZKPAdvancedReport::initWithCacheKey(const std::shared_ptr<ZKPAdvancedReport>& report,
                                         std::optional<std::string> cacheKey) {
    if (!report || report->initialized_) return;
    report->cacheKey_ = std::move(cacheKey);
    report->sharedInit();
}

void ZKPAdvancedReport::sharedInit() {
    if (initialized_) return;
    initialized_ = true;
    // The queue has to exist before setupUpstreamReports runs, because each upstream registration
    // hands it over as its delivery queue. The object's address in the label tells apart reports
    // that share a cache key or have none.
    serialQueue_ = base::DispatchQueue::serial(
        base::format("%@.ZKPReport.0x%@.%@", std::string(kZKPAdvancedReportQueueLabelPrefix),
                     base::format("%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this))),
                     cacheKey_.value_or("uncached")));
    // A strong reference here would let the notification center keep the report alive for as long
    // as the observer is registered.
    std::weak_ptr<ZKPAdvancedReport> weakSelf = weak_from_this();
    staleCacheToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr, [weakSelf](const base::Notification& notification) {
            if (auto self = weakSelf.lock()) self->memoryCacheMayBeStale(notification);
        });
    // A report without a cache key, or with the shared-lookup key, gets no upstream registrations
    // here. Upstream requests on such a report are refused unless the keys are registered in some
    // other way.
    if (cacheKey_ && *cacheKey_ != kCacheKey_SharedLookup) setupUpstreamReports();
}

ZKPAdvancedReport::ResultLockGuard ZKPAdvancedReport::lockResults() const { return ResultLockGuard(*this); }

ZKPAdvancedReport::UpstreamLockGuard ZKPAdvancedReport::lockUpstream() const { return UpstreamLockGuard(*this); }

// The leading colons select the free function; without them the method would call itself without
// end.
std::string ZKPAdvancedReport::convertToFTSSearchTerm(std::string_view text) { return ::convertToFTSSearchTerm(text); }

// ---- Hooks

const ZKPAdvancedReport::ResultKeySet& ZKPAdvancedReport::allResultKeys() const {
    // The empty set is allocated once and never destroyed, so the returned reference stays valid
    // even while static objects are being torn down at exit.
    static const ResultKeySet* const none = new ResultKeySet();
    return *none;
}

ZKPAdvancedReportResultKlass ZKPAdvancedReport::reportResultKlassForKey(std::string_view) const {
    return reportResultKlass();
}

// Gives null for a missing key, for a key that allResultKeys does not list, and for a key without
// a result class. Callers treat null as a key without a value.
std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key) return nullptr;
    const auto& keys = allResultKeys();
    if (keys.find(*key) == keys.end()) return nullptr;
    auto klass = reportResultKlassForKey(*key);
    return klass ? klass() : nullptr;
}

// The default only reports the state. A subclass whose calculations file operations has to stop
// them as well, for which cancelFiledOperations does both.
void ZKPAdvancedReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    reportProcessingCanceledForKey(std::move(key));
}

// Runs the work as a database operation and turns its outcome into a state of the key: true leads
// to Valid, with the finish block filling in the value, and false to Canceled. With holdReport the
// completion keeps the report alive until it has run; without it, a report released in the
// meantime lets the outcome drop.
void ZKPAdvancedReport::calculateOnDatabaseQueue(const std::string& key,
                                                 std::function<bool(base::Operation&)> work,
                                                 ResultBlock finish, bool holdReport) {
    auto self = shared_from_this();
    // The work's answer, handed from the database queue to the completion, which runs after it.
    auto succeeded = std::make_shared<bool>(false);
    auto operation = ZKPDBManager::sharedInstance()->executeAsync(
        [work = std::move(work), succeeded](base::Operation& running) -> base::Value {
            *succeeded = work(running);
            return {};
        },
        [weakSelf = std::weak_ptr(self), held = holdReport ? self : nullptr, key, succeeded,
         finish = std::move(finish)](const std::shared_ptr<base::Operation>& done, const base::Value&) {
            auto report = weakSelf.lock();
            if (!report) return;
            // The operation leaves the table whatever its outcome, and before any state is
            // reported, so a later cancel of the key does not find a finished operation.
            report->operationCompletedForKey(key, done);
            // A cancelled operation reports nothing from here. Whoever cancelled it answers for
            // the state, as cancelFiledOperations does; a report at this point could reach the key
            // after a new calculation had begun.
            if (!done || done->isCancelled()) return;
            // Without this report a failed query would leave the key in Calculating, and
            // serializedStartCalculationForKey starts nothing in that state.
            if (!*succeeded) {
                report->reportProcessingCanceledForKey(key);
                return;
            }
            report->reportProcessingDidFinishForKey(key, finish);
        });
    // The operation can complete before it is filed here. operationCompletedForKey then leaves a
    // mark, and storeOperation uses it to avoid filing an operation that is already done.
    storeOperation(key, operation);
}

// Takes the key's operation out of the table, reports the key Canceled and cancels the operation.
// Without a key it does so for a list of keys: those with a filed operation when filedKeysOnly is
// set, otherwise every declared key, which then reports Canceled even if nothing was running for
// it.
void ZKPAdvancedReport::cancelFiledOperations(const std::optional<std::string>& key, bool filedKeysOnly) {
    if (!key) {
        std::vector<std::string> keys;
        if (filedKeysOnly) {
            // The keys are gathered from a copy of the table before the first cancel, since each
            // cancel removes its entry from the table itself.
            for (const auto& [each, operation] : operationsTable()) keys.push_back(each);
        } else {
            keys.assign(allResultKeys().begin(), allResultKeys().end());
        }
        for (const auto& each : keys) cancelFiledOperations(each, filedKeysOnly);
        return;
    }
    // Taking the operation first makes this call its only canceller: a second call for the key
    // gets null and merely reports the state.
    auto operation = takeOperation(*key);
    reportProcessingCanceledForKey(key);
    if (operation) operation->cancel();
}

// Two missing filters count as equal and one missing filter as a difference; two present ones are
// compared by content. A new filter object with equal content therefore need not expire anything.
bool ZKPAdvancedReport::currentFilterDiffersFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) const {
    const auto current = currentFilter();
    if (!previous && !current) return false;
    return !(previous && current && current->isEqual(*previous));
}

void ZKPAdvancedReport::memoryCacheMayBeStale(const base::Notification&) {
    // Cancel comes before expire, so that with the default hook the queued Canceled change is
    // applied first and the keys end as Expired, a state from which they can be started again.
    cancelCalculationForKey(std::nullopt);
    reportResultExpiredForKey(std::nullopt);
}

// ---- Collections and values

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::internalNewResultValueForKey(std::string_view key) {
    // Builds a value and ties it to its key and, weakly, to this report. The caller still has to
    // link it to its collection. A value whose class sets no state of its own becomes
    // NotApplicable, one of the states in which serializedStartCalculationForKey does nothing.
    auto value = newResultValueForKey(key);
    if (!value) return nullptr;
    value->setKey(std::string(key));
    value->setReport(weak_from_this());
    if (value->state() == ZKPAdvancedReportResultStateIndeterminate)
        value->setState(ZKPAdvancedReportResultStateNotApplicable);
    return value;
}

// Finds the key's collection or creates it, so that from the first use on a key keeps the same
// collection object. A key without a result class gets a collection with no value, and the lookups
// then answer with a null value.
std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReport::internalResultCollectionForKey(
    std::string_view key) {
    auto lock = lockResults();
    if (auto found = mapKeysToResults_.find(key); found != mapKeysToResults_.end()) return found->second;
    auto collection = std::make_shared<ZKPAdvancedReportResultCollection>(std::string(key));
    // The collection works under this report's result lock, so changes to it are made with that
    // lock held, as the queued state changes below do.
    collection->setGuardLock(&resultLock_);
    if (auto value = internalNewResultValueForKey(key)) {
        value->setCollection(collection);
        collection->setCurrentValue(std::move(value));
    }
    mapKeysToResults_.emplace(std::string(key), collection);
    return collection;
}

// Returns a copy that later state changes do not touch. The start is only queued, and it needs the
// result lock held here, so the copy shows the collection as it was before the calculation began.
std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReport::resultCollectionForKey(
    std::string_view key, bool startCalculationIfNeeded) {
    auto lock = lockResults();
    auto collection = internalResultCollectionForKey(key);
    if (startCalculationIfNeeded) internalStartCalculationForKey(key);
    return collection->copyCollection();
}

// Like resultCollectionForKey, but for the single value that matters now, the pending one before
// the current one. Asked to start an expired key, it still returns the state from before the
// start; the progress arrives through notifications.
std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::resultForKey(std::string_view key,
                                                                        bool startCalculationIfNeeded) {
    auto lock = lockResults();
    auto collection = internalResultCollectionForKey(key);
    if (startCalculationIfNeeded) internalStartCalculationForKey(key);
    auto value = collection->pendingOrCurrentValue();
    return value ? value->copyResult() : nullptr;
}

// Sends the key's present value to its registered clients even though nothing changed. The value
// is a copy made before a requested start takes effect, so it carries the earlier state.
void ZKPAdvancedReport::requestStatusForResultKey(std::string_view key, bool startCalculationIfNeeded) {
    auto value = resultForKey(key, startCalculationIfNeeded);
    serialQueue_->async([self = shared_from_this(), value] { self->serializedSendChangeNotificationForResult(value); });
}

void ZKPAdvancedReport::cancelCalculationForKey(std::optional<std::string> key) {
    cancelCalculationForResultWithKey(std::move(key));
}

// ---- Starting

void ZKPAdvancedReport::internalStartCalculationForKey(std::string_view key) {
    // The start is queued even when the caller is already on the serial queue, so the calculation
    // hook does not run inside the caller's own work.
    serialQueue_->async(
        [self = shared_from_this(), key = std::string(key)] { self->serializedStartCalculationForKey(key); });
}

void ZKPAdvancedReport::serializedStartCalculationForKey(const std::string& key) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    auto lock = lockResults();
    auto collection = internalResultCollectionForKey(key);
    const auto state = collection->state();
    // This check is what makes repeated requests harmless. If two starts are queued for an expired
    // key, the first moves it to Calculating and the second returns here. An Expired or Canceled
    // key passes on and is calculated again.
    if (state == ZKPAdvancedReportResultStateNotApplicable || state == ZKPAdvancedReportResultStateCalculating ||
        state == ZKPAdvancedReportResultStateValid)
        return;
    auto value = internalNewResultValueForKey(key);
    if (value) value->setCollection(collection);
    (void)collection->transitionToState(ZKPAdvancedReportResultStateCalculating, value);  // always accepted
    // The hook runs on the serial queue with the result lock held. It should hand long work to
    // another queue and must not wait for a thread that needs this report's lock.
    beginCalculationForResultWithKey(key);
}

// ---- Calculation reports

void ZKPAdvancedReport::reportProcessingDidBeginForKey(std::string_view key) {
    internalReportProcessingCompletedFraction(kZKPAdvancedReportResultProgressNotSpecified,
                                              ZKPAdvancedReportResultStateCalculating, true, std::string(key), {});
}

void ZKPAdvancedReport::reportProcessingCompletedFraction(double fraction, std::string_view key) {
    internalReportProcessingCompletedFraction(fraction, ZKPAdvancedReportResultStateIndeterminate, false,
                                              std::string(key), {});
}

// The block runs on the serial queue under the result lock, after the change of state and before
// clients are notified. That makes it the place to fill the value in, since clients do not see a
// Valid result without its content. It must accept null, which it gets when the key has no value.
void ZKPAdvancedReport::reportProcessingDidFinishForKey(std::string_view key, ResultBlock block) {
    internalReportProcessingCompletedFraction(kZKPAdvancedReportResultProgressNotSpecified,
                                              ZKPAdvancedReportResultStateValid, true, std::string(key),
                                              std::move(block));
}

void ZKPAdvancedReport::reportProcessingCanceledForKey(std::optional<std::string> key) {
    internalReportProcessingCompletedFraction(kZKPAdvancedReportResultProgressNotSpecified,
                                              ZKPAdvancedReportResultStateCanceled, true, std::move(key), {});
}

void ZKPAdvancedReport::reportResultExpiredForKey(std::optional<std::string> key) {
    internalReportProcessingCompletedFraction(kZKPAdvancedReportResultProgressNotSpecified,
                                              ZKPAdvancedReportResultStateExpired, true, std::move(key), {});
}

// Every state report passes through here in two steps. The caller's thread looks up the collection
// and, for an expiry, cancels running work; the serial queue then changes the state, runs the
// block and notifies. Because the second step is queued, reports for a key take effect in the
// order in which they were made.
void ZKPAdvancedReport::internalReportProcessingCompletedFraction(double fraction, ZKPAdvancedReportResultState state,
                                                                  bool sendingNotification,
                                                                  std::optional<std::string> key, ResultBlock block) {
    auto lock = lockResults();
    // No key means every declared key: each gets its own queued change and its own call of the
    // block.
    if (!key) {
        for (const auto& each : allResultKeys())
            internalReportProcessingCompletedFraction(fraction, state, sendingNotification, each, block);
        return;
    }
    auto collection = internalResultCollectionForKey(*key);
    auto remembered = collection->pendingOrCurrentValue();
    // A progress report changes no state, stores no fraction and notifies nobody.
    if (state == ZKPAdvancedReportResultStateIndeterminate) return;
    // The cancel comes first so that, with the default hook, its Canceled change is queued ahead
    // of this Expired one. The key passes through Canceled and ends as Expired.
    if (state == ZKPAdvancedReportResultStateExpired && collection->isCalculating()) cancelCalculationForKey(*key);
    // The strong reference keeps the report, and with it the lock that guards the collection,
    // alive until the change has been applied.
    serialQueue_->async([self = shared_from_this(), collection, remembered, fraction, state, sendingNotification,
                         key = *key, block = std::move(block)] {
        std::shared_ptr<ZKPAdvancedReportResult> value;
        {
            auto lock = self->lockResults();
            std::shared_ptr<ZKPAdvancedReportResult> offered;
            // Only a beginning calculation brings a new value. The other states are applied to
            // what the collection already holds, so for them nothing is offered.
            if (state == ZKPAdvancedReportResultStateCalculating) {
                offered = self->internalNewResultValueForKey(key);
                if (offered) offered->setCollection(collection);
            }
            (void)collection->transitionToState(state, offered);  // a refused change still notifies
            // The value is read again after the change, as the change may have altered which value
            // is pending or current. Clients are sent this one, not the value seen when the report
            // was made.
            value = collection->pendingOrCurrentValue();
            if (block) block(value);
        }
        if (fraction != kZKPAdvancedReportResultProgressNotSpecified && remembered) {
            auto lock = self->lockResults();
            remembered->setCalculationProgressFraction(fraction);
        }
        if (sendingNotification) self->serializedSendChangeNotificationForResult(value);
    });
}

// ---- Filter

std::shared_ptr<ZKPAdvancedReportFilter> ZKPAdvancedReport::currentFilter() const {
    // The filter has a mutex of its own, so a calculation on another queue can read it without
    // waiting for the serial queue or the result lock.
    std::lock_guard lock(filterMutex_);
    return currentFilter_;
}

void ZKPAdvancedReport::updateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter) {
    updateFilter(std::move(filter), true);
}

// The change is queued behind earlier starts and state changes. Until it has run, currentFilter
// still returns the old filter, even to the caller of this method.
void ZKPAdvancedReport::updateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter, bool sendingNotifications) {
    serialQueue_->async([self = shared_from_this(), filter = std::move(filter), sendingNotifications]() mutable {
        self->serializedUpdateFilter(std::move(filter), sendingNotifications);
    });
}

void ZKPAdvancedReport::serializedUpdateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter,
                                               bool sendingNotifications) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    std::shared_ptr<ZKPAdvancedReportFilter> previous;
    {
        std::lock_guard lock(filterMutex_);
        previous = std::exchange(currentFilter_, filter);
    }
    // The hook is called after the mutex is released, because it may read the filter again, as
    // currentFilterDiffersFrom does through currentFilter. It runs before the filter clients are
    // told, so expiries it reports are queued by then.
    filterChangedFrom(previous);
    if (sendingNotifications) serializedSendFilterChangeNotification(previous, filter);
}

// ---- Operations table

void ZKPAdvancedReport::storeOperation(const std::string& key, std::shared_ptr<base::Operation> operation) {
    // Files the operation so that a cancel by key can find it. An operation already filed under
    // the key is replaced but not cancelled here; its late completion does not disturb the new
    // entry, since operationCompletedForKey compares the operations themselves.
    if (!operation) return;
    std::lock_guard lock(operationsMutex_);
    std::erase_if(completedBeforeStored_, [](const auto& done) { return done.expired(); });
    auto done = std::find_if(completedBeforeStored_.begin(), completedBeforeStored_.end(),
                             [&](const auto& each) { return each.lock() == operation; });
    // The completion ran before this call, so the mark is used up and nothing is filed. Otherwise
    // the finished operation would stay in the table, as no further completion would come to
    // remove it.
    if (done != completedBeforeStored_.end()) {
        completedBeforeStored_.erase(done);
        return;
    }
    operationsTable_.insert_or_assign(key, std::move(operation));
}

// Ownership passes to the caller and the entry goes, so of two concurrent takers only one gets the
// operation.
std::shared_ptr<base::Operation> ZKPAdvancedReport::takeOperation(std::string_view key) {
    std::lock_guard lock(operationsMutex_);
    auto found = operationsTable_.find(key);
    if (found == operationsTable_.end()) return nullptr;
    auto operation = std::move(found->second);
    operationsTable_.erase(found);
    return operation;
}

void ZKPAdvancedReport::operationCompletedForKey(std::string_view key,
                                                 const std::shared_ptr<base::Operation>& operation) {
    if (!operation) return;
    std::lock_guard lock(operationsMutex_);
    auto found = operationsTable_.find(key);
    // The key alone is not enough. If operation A was replaced by B under the same key, A's
    // completion must leave B filed, or B could no longer be cancelled.
    if (found != operationsTable_.end() && found->second == operation) {
        operationsTable_.erase(found);
        return;
    }
    const bool filedElsewhere = std::any_of(operationsTable_.begin(), operationsTable_.end(),
                                            [&](const auto& entry) { return entry.second == operation; });
    // Not filed (yet, or any more): its store, should it come, files nothing. The mark goes with the
    // operation.
    std::erase_if(completedBeforeStored_, [](const auto& done) { return done.expired(); });
    // The mark is a weak reference: it does not keep the operation alive, and an unused one is
    // cleared by a later store or completion once the operation is gone.
    if (!filedElsewhere) completedBeforeStored_.push_back(operation);
}

// Cancels whatever is filed and returns the keys concerned, in key order. It reports no state, so
// the caller has to settle the keys it gets back.
std::vector<std::string> ZKPAdvancedReport::cancelAllOperations() {
    std::map<std::string, std::shared_ptr<base::Operation>, std::less<>> taken;
    {
        std::lock_guard lock(operationsMutex_);
        // The table is emptied under the mutex but the operations are cancelled after its release,
        // so a completion set off by a cancel can enter operationCompletedForKey without meeting a
        // held lock.
        taken.swap(operationsTable_);
    }
    std::vector<std::string> keys;
    for (auto& [key, operation] : taken) {
        operation->cancel();
        keys.push_back(key);
    }
    return keys;
}

std::map<std::string, std::shared_ptr<base::Operation>, std::less<>> ZKPAdvancedReport::operationsTable() const {
    std::lock_guard lock(operationsMutex_);
    return operationsTable_;
}

// ---- Change notifications: tokens and registration

std::int32_t ZKPAdvancedReport::internalNextNotificationTokenInt() { return ++currentNotifierToken_; }

std::shared_ptr<ZKPAdvancedReportNotifierToken> ZKPAdvancedReport::internalNextNotificationToken() {
    return std::make_shared<ZKPAdvancedReportNotifierToken>(internalNextNotificationTokenInt());
}

// The token is returned at once while the registration itself is queued. An unregistration made
// right afterwards is queued behind it on the same queue, so it still finds the client to remove.
std::shared_ptr<ZKPAdvancedReportNotifierToken> ZKPAdvancedReport::registerForFilterChangeNotificationsOnQueue(
    std::shared_ptr<base::DispatchQueue> queue, ZKPAdvancedReportNotificationOptions options,
    FilterNotificationBlock block) {
    auto token = internalNextNotificationToken();
    serialQueue_->async([self = shared_from_this(), token, queue = std::move(queue), options,
                         block = std::move(block)]() mutable {
        self->serializedRegisterFilterChangeNotificationToken(token, std::move(queue), nullptr, options,
                                                              std::move(block));
    });
    return token;
}

// No key list means every declared key, whereas an empty list registers for none. As with filter
// registrations, the token is valid before the client has been filed.
std::shared_ptr<ZKPAdvancedReportNotifierToken> ZKPAdvancedReport::registerForResultChangeNotificationsForKeys(
    std::optional<std::vector<std::string>> keys, std::shared_ptr<base::DispatchQueue> queue,
    ZKPAdvancedReportNotificationOptions options, ResultProgressBlock progressBlock,
    ResultStatusChangeBlock statusChangeBlock) {
    auto token = internalNextNotificationToken();
    serialQueue_->async([self = shared_from_this(), token, keys = std::move(keys), queue = std::move(queue), options,
                         progressBlock = std::move(progressBlock),
                         statusChangeBlock = std::move(statusChangeBlock)]() mutable {
        self->serializedRegisterResultChangeToken(token, std::move(keys), std::move(queue), nullptr, options,
                                                  std::move(progressBlock), std::move(statusChangeBlock));
    });
    return token;
}

void ZKPAdvancedReport::unregisterForAllNotificationsWithToken(
    const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token) {
    if (!token) return;
    token->setValid(false);  // deliveries stop now; the bookkeeping follows on the serial queue
    serialQueue_->async(
        [self = shared_from_this(), token] { self->serializedUnregisterForAllNotificationsWithToken(token); });
}

// Counts filter clients and result clients together, since both are filed in the same map.
std::size_t ZKPAdvancedReport::serializedNotificationClientCount() const {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    return notificationMapTokensToClients_.size();
}

void ZKPAdvancedReport::serializedRegisterFilterChangeNotificationToken(
    const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token, std::shared_ptr<base::DispatchQueue> queue,
    std::shared_ptr<base::Object> context, ZKPAdvancedReportNotificationOptions options,
    FilterNotificationBlock block) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    auto client = std::make_shared<FilterClient>(options, token, std::move(queue), std::move(context), std::move(block));
    // This map owns the client; the filter list and the per-key lists hold weak references.
    // Removing the map entry is therefore enough to end a registration, and the expired references
    // are swept out when another client registers.
    notificationMapTokensToClients_.insert_or_assign(token, client);
    std::erase_if(filterNotificationClients_, [](const auto& each) { return each.expired(); });
    filterNotificationClients_.push_back(client);
    // A new client that asks for the present state gets a first notification with no old filter
    // and the current one as the new filter.
    if (options & kZKPAdvancedReportNotificationSendPresentState)
        serializedEnqueueFilterChangeNotificationForClient(client, nullptr, currentFilter());
}

void ZKPAdvancedReport::serializedRegisterResultChangeToken(
    const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token, std::optional<std::vector<std::string>> keys,
    std::shared_ptr<base::DispatchQueue> queue, std::shared_ptr<base::Object> context,
    ZKPAdvancedReportNotificationOptions options, ResultProgressBlock progressBlock,
    ResultStatusChangeBlock statusChangeBlock) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    // A set, so that a key named twice files the client once and does not bring it each
    // notification twice.
    std::set<std::string, std::less<>> keySet;
    if (keys)
        keySet.insert(keys->begin(), keys->end());
    else
        keySet.insert(allResultKeys().begin(), allResultKeys().end());
    auto client = std::make_shared<ResultClient>(keySet, options, token, std::move(queue), std::move(context),
                                                 std::move(progressBlock), std::move(statusChangeBlock));
    notificationMapTokensToClients_.insert_or_assign(token, client);
    for (const auto& key : keySet) {
        auto& clients = resultNotificationClientsByKey_[key];
        std::erase_if(clients, [](const auto& each) { return each.expired(); });
        clients.push_back(client);
    }
    if (options & kZKPAdvancedReportNotificationSendPresentState) {
        // Queueing a result notification requires the result lock. Holding it across the loop also
        // gives the client one consistent picture of its keys, as no state can change between the
        // first and the last. The values are copies, and nothing is started for them.
        auto lock = lockResults();
        for (const auto& key : keySet) serializedEnqueueResultChangeNotificationForClient(client, key, resultForKey(key, false));
    }
}

void ZKPAdvancedReport::serializedUnregisterForAllNotificationsWithToken(
    const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    token->setValid(false);
    auto found = notificationMapTokensToClients_.find(token);
    // Repeated unregistration, or a token that was filed with another report, ends here without
    // effect.
    if (found == notificationMapTokensToClients_.end()) return;
    auto client = found->second;
    client->setValid(false);
    // Emptying the pending list means that deliveries already waiting on the client's queue find
    // nothing to hand out.
    if (auto filterClient = std::dynamic_pointer_cast<FilterClient>(client))
        serializedCancelAllFilterChangeNotificationsForClient(filterClient);
    else if (auto resultClient = std::dynamic_pointer_cast<ResultClient>(client))
        serializedCancelAllResultChangeNotificationsForClient(resultClient);
    notificationMapTokensToClients_.erase(found);  // lets the client go; the weak sets forget it
}

void ZKPAdvancedReport::serializedCancelAllFilterChangeNotificationsForClient(const std::shared_ptr<FilterClient>& client) {
    (void)atomicEmptyMutableArray(client->pendingNotifications());  // the count is of no use here
}

void ZKPAdvancedReport::serializedCancelAllResultChangeNotificationsForClient(const std::shared_ptr<ResultClient>& client) {
    (void)atomicEmptyMutableArray(client->pendingNotifications());  // the count is of no use here
}

// ---- Change notifications: queueing

void ZKPAdvancedReport::serializedEnqueueFilterChangeNotificationForClient(
    const std::shared_ptr<FilterClient>& client, const std::shared_ptr<ZKPAdvancedReportFilter>& oldFilter,
    const std::shared_ptr<ZKPAdvancedReportFilter>& newFilter) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    std::weak_ptr<ZKPAdvancedReport> weakSelf = weak_from_this();
    auto info = std::make_shared<ZKPAdvancedReportNotificationInfo>(
        std::nullopt, nullptr,
        [weakSelf, block = client->notifierBlock(), context = client->context(), oldFilter, newFilter] {
            auto self = weakSelf.lock();
            if (self && block) block(self, oldFilter, newFilter, context);
        });
    // By default only the latest change counts: older entries are blanked, not removed, because
    // each has its own delivery queued below. With three changes before the client's queue runs,
    // the first two deliveries meet blanks and the third calls the block. With the keep option,
    // all three are delivered.
    if (client->options() & kZKPAdvancedReportNotificationKeepPendingFilterChanges)
        (void)atomicPushObject(info, client->pendingNotifications());  // the count is of no use here
    else
        (void)atomicReplaceAllObjectsInArrayWithNSNull(client->pendingNotifications(), info, nullptr, nullptr);
    // One delivery is queued for each entry added, and each delivery takes one entry. The wrapper
    // holds the client weakly, so a waiting delivery does not prolong a registration.
    client->deliveryQueue()->async([wrapper = ZKPAdvancedReportFilterNotificationClientWeakWrapper::wrapClient(client)] {
        internalSendFilterChangeNotificationToClient(wrapper);
    });
}

// Adds a result notification to the client's pending list and queues one delivery for it. The
// options decide which older entries for the same key it displaces; entries for other keys are
// left alone. Without a key there is nothing to notify.
void ZKPAdvancedReport::serializedEnqueueResultChangeNotificationForClient(
    const std::shared_ptr<ResultClient>& client, const std::optional<std::string>& key,
    const std::shared_ptr<ZKPAdvancedReportResult>& result) {
    ZK_DCHECK_HELD(resultLock_);
    if (!key) return;
    std::weak_ptr<ZKPAdvancedReport> weakSelf = weak_from_this();
    auto info = std::make_shared<ZKPAdvancedReportNotificationInfo>(
        key, result, [weakSelf, block = client->notifierBlock(), key = *key, result] {
            auto self = weakSelf.lock();
            if (!self || !block) return;
            // The state is read when the notification is delivered, not when it is queued. If the
            // result was Calculating at queueing and has become Valid since, the block is told
            // Valid. Without a result it is told Indeterminate.
            ZKPAdvancedReportResultState state = ZKPAdvancedReportResultStateIndeterminate;
            if (result) {
                auto lock = self->lockResults();  // the state as it is now, read under the lock, called outside it
                state = result->state();
            }
            block(self, key, state, result);
        });
    const bool valid = result && result->isValid();
    const auto options = client->options();
    if ((!valid && (options & kZKPAdvancedReportNotificationKeepPendingOnNonValid)) ||
        (valid && (options & kZKPAdvancedReportNotificationKeepPendingOnValid))) {
        (void)atomicPushObject(info, client->pendingNotifications());  // the count is of no use here
    } else {
        // The mask selects by state which older entries for the key are blanked. A valid result
        // uses 32 and a non-valid one 31, which share no bit, so by default neither displaces the
        // other kind. Either option widens its mask to 63, since 31 | 32 = 63, and then older
        // entries for the key go whatever their state.
        ZKPAdvancedReportResultState mask;
        if (valid)
            mask = (options & kZKPAdvancedReportNotificationValidBlanksEveryState) ? 63 : 32;
        else
            mask = 31 | ((options & kZKPAdvancedReportNotificationNonValidBlanksValid) ? 32 : 0);
        (void)atomicMakeNullAllResultsInNotificationInfoArray(client->pendingNotifications(), mask, *key, nullptr);
        (void)atomicPushObject(info, client->pendingNotifications());  // the count is of no use here
    }
    client->deliveryQueue()->async([wrapper = ZKPAdvancedReportResultNotificationClientWeakWrapper::wrapClient(client)] {
        internalSendResultChangeNotificationToClient(wrapper);
    });
}

// Returns strong references, so the clients found stay alive while the caller walks the list, and
// skips those already unregistered.
std::vector<std::shared_ptr<ZKPAdvancedReport::ResultClient>> ZKPAdvancedReport::serializedGetResultClientsForKey(
    std::string_view key) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    std::vector<std::shared_ptr<ResultClient>> clients;
    auto found = resultNotificationClientsByKey_.find(key);
    if (found == resultNotificationClientsByKey_.end()) return clients;
    for (const auto& weak : found->second)
        if (auto client = weak.lock()) clients.push_back(std::move(client));
    return clients;
}

void ZKPAdvancedReport::serializedSendChangeNotificationForResult(const std::shared_ptr<ZKPAdvancedReportResult>& value) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    if (!value) return;
    // Taken once around the loop because queueing requires it; it also ensures that the clients
    // are judged by the same state of the value.
    auto lock = lockResults();
    for (const auto& client : serializedGetResultClientsForKey(value->key()))
        serializedEnqueueResultChangeNotificationForClient(client, value->key(), value);
}

void ZKPAdvancedReport::serializedSendFilterChangeNotification(const std::shared_ptr<ZKPAdvancedReportFilter>& previous,
                                                               const std::shared_ptr<ZKPAdvancedReportFilter>& current) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    std::vector<std::shared_ptr<FilterClient>> clients;
    for (const auto& weak : filterNotificationClients_)
        if (auto client = weak.lock()) clients.push_back(std::move(client));
    for (const auto& client : clients) serializedEnqueueFilterChangeNotificationForClient(client, previous, current);
}

// ---- Change notifications: delivery, on the client's queue, under no engine lock

namespace {
// The oldest pending entry of a client that is still registered; none for a blank or a withdrawn client.
std::shared_ptr<ZKPAdvancedReportNotificationInfo> takeDeliverable(
    const std::shared_ptr<ZKPAdvancedReportNotificationClient>& client) {
    // The token is checked besides the client because unregistering clears the token at once, on
    // the caller's thread, while the client's own flag follows later on the serial queue. A
    // delivery between the two moments is stopped by the token.
    if (!client || !client->isValid()) return nullptr;
    auto token = client->token();
    if (!token || !token->isValid()) return nullptr;
    // Exactly one entry is taken per delivery, blank or not, which keeps the entries and the
    // queued deliveries in step.
    auto entry = atomicPopObjectFromArray(client->pendingNotifications(), nullptr);
#if ZK_DCHECK_IS_ON
    // The client's block may call back into this or another report and take its locks, so it has
    // to start with none of them held.
    if (!resultLocksHeld.empty() || ZKPAdvancedReportLockedArray::threadHoldsAListLock() ||
        ZKPAdvancedReportResultCollection::threadHoldsACollectionLock())
        base::detail::checkFailed("a client's closure would run under an engine lock", __FILE__, __LINE__);
#endif
    // A blank is not a notification info, so the cast turns it into null and the delivery does
    // nothing.
    return std::dynamic_pointer_cast<ZKPAdvancedReportNotificationInfo>(entry);
}
}  // namespace

void ZKPAdvancedReport::internalSendFilterChangeNotificationToClient(
    const ZKPAdvancedReportFilterNotificationClientWeakWrapper& wrapper) {
    auto info = takeDeliverable(wrapper.client());
    if (info && info->notificationBlock()) info->notificationBlock()();
}

void ZKPAdvancedReport::internalSendResultChangeNotificationToClient(
    const ZKPAdvancedReportResultNotificationClientWeakWrapper& wrapper) {
    auto info = takeDeliverable(wrapper.client());
    if (info && info->notificationBlock()) info->notificationBlock()();
}

// ---- Upstream reports: registrations

void ZKPAdvancedReport::registerForGlobalSharedUpstreamResultKey(const std::string& sharedKey) {
    auto upstream = ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(sharedKey);
    if (upstream) internalRegisterForUpstreamReportResultKey(sharedKey, upstream, nullptr);
}

void ZKPAdvancedReport::registerForUpstreamReportResultKey(const std::string& key, const base::Class& reportClass,
                                                           std::optional<std::string> cacheKey,
                                                           std::shared_ptr<base::Object> context) {
    internalRegisterForUpstreamReportResultKey(key, reportClass, std::move(cacheKey), std::move(context));
}

void ZKPAdvancedReport::internalRegisterForUpstreamReportResultKey(const std::string& key,
                                                                   const base::Class& reportClass,
                                                                   std::optional<std::string> cacheKey,
                                                                   std::shared_ptr<base::Object> context) {
    // If the factory gives no report, the key stays unregistered, and a later request that names
    // it is refused and reported Canceled.
    auto upstream = ZKPAdvancedReportFactory::sharedInstance()->reportOfClass(reportClass, std::move(cacheKey), true);
    if (upstream) internalRegisterForUpstreamReportResultKey(key, upstream, std::move(context));
}

// Registers this report as an ordinary client of the upstream report for one key. Passing the own
// serial queue as the delivery queue is what brings upstream changes to
// serializedUpstreamStatusChanged in order with this report's other work. The options are 0, so
// the present state is not sent; a request reads it for itself.
void ZKPAdvancedReport::internalRegisterForUpstreamReportResultKey(const std::string& key,
                                                                   const std::shared_ptr<ZKPAdvancedReport>& report,
                                                                   std::shared_ptr<base::Object>) {
    if (!report) return;
    auto info = std::make_shared<ZKPAdvancedReportUpstreamReportInfo>(report, std::set<std::string, std::less<>>{key});
    std::weak_ptr<ZKPAdvancedReport> weakSelf = weak_from_this();
    info->setToken(report->registerForResultChangeNotificationsForKeys(
        std::vector<std::string>{key}, serialQueue_, 0, {},
        [weakSelf](const std::shared_ptr<ZKPAdvancedReport>& upstream, const std::string& upstreamKey,
                   ZKPAdvancedReportResultState state, const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto self = weakSelf.lock()) self->serializedUpstreamStatusChanged(upstream, upstreamKey, state, value);
        }));
    std::shared_ptr<ZKPAdvancedReportUpstreamReportInfo> replaced;
    {
        // The lock covers only the exchange in the map. The replaced registration is withdrawn
        // afterwards, so a key registered twice ends with one live registration and each change
        // arrives once.
        auto lock = lockUpstream();
        if (auto found = upstreamReports_.find(key); found != upstreamReports_.end()) replaced = found->second;
        upstreamReports_.insert_or_assign(key, info);
    }
    // A registration that was replaced withdraws from its upstream report.
    if (replaced && replaced->report() && replaced->token())
        replaced->report()->unregisterForAllNotificationsWithToken(replaced->token());
}

// The shared pointer keeps the registration usable after the lock is released, even if it is
// replaced meanwhile.
std::shared_ptr<ZKPAdvancedReportUpstreamReportInfo> ZKPAdvancedReport::upstreamReportInfoForKey(
    std::string_view key) const {
    auto lock = lockUpstream();
    auto found = upstreamReports_.find(key);
    return found == upstreamReports_.end() ? nullptr : found->second;
}

// Returns the upstream report's copy of the result, or null without a registration. The upstream
// lock stays held while the other report takes its result lock, so a caller must not already hold
// that report's result lock.
std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::upstreamResultForKey(std::string_view key,
                                                                                bool startCalculationIfNecessary) {
    auto lock = lockUpstream();
    auto found = upstreamReports_.find(key);
    if (found == upstreamReports_.end() || !found->second->report()) return nullptr;
    return found->second->report()->resultForKey(key, startCalculationIfNecessary);
}

std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReport::upstreamResultCollectionForKey(
    std::string_view key, bool startCalculationIfNecessary) {
    auto lock = lockUpstream();
    auto found = upstreamReports_.find(key);
    if (found == upstreamReports_.end() || !found->second->report()) return nullptr;
    return found->second->report()->resultCollectionForKey(key, startCalculationIfNecessary);
}

void ZKPAdvancedReport::updateFilterOnUpstreamReportForKey(std::shared_ptr<ZKPAdvancedReportFilter> filter,
                                                           std::string_view key) {
    if (auto info = upstreamReportInfoForKey(key); info && info->report()) info->report()->updateFilter(std::move(filter));
}

void ZKPAdvancedReport::updateFilterOnUpstreamReportsForKeys(std::shared_ptr<ZKPAdvancedReportFilter> filter,
                                                             const std::vector<std::string>& keys) {
    // Held over the whole loop so that the keys are looked up in one unchanged set of
    // registrations. The lookup for each key takes the same lock again, which its recursive type
    // allows.
    auto lock = lockUpstream();
    for (const auto& key : keys) updateFilterOnUpstreamReportForKey(filter, key);
}

// Joins the own cache key and this object's address in hexadecimal: cache key "A" at address 0x1f
// gives "A_Upstream_1f". Two live reports with the same cache key thus get different private
// upstream instances.
std::string ZKPAdvancedReport::cacheKeyForPrivateUpstreamInstance() const {
    return cacheKey_.value_or("") + "_Upstream_" +
           base::format("%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
}

void ZKPAdvancedReport::serializedUpstreamStatusChanged(const std::shared_ptr<ZKPAdvancedReport>& upstream,
                                                        const std::string& key, ZKPAdvancedReportResultState state,
                                                        const std::shared_ptr<ZKPAdvancedReportResult>& value) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    // Waiting requests come first. Only a change that no open request took reaches the hooks,
    // where Canceled is treated like Expired, since either way the upstream result can no longer
    // be relied on. Other states, such as Calculating, are dropped.
    if (serializedHandleResultInState(value, state, key)) return;
    if (state == ZKPAdvancedReportResultStateCanceled || state == ZKPAdvancedReportResultStateExpired)
        upstreamResultExpiredOnReport(upstream, key);
    else if (state == ZKPAdvancedReportResultStateValid)
        upstreamResultReadyOnReport(upstream, key, value);
}

// ---- Upstream reports: requests, on the serial queue

void ZKPAdvancedReport::requestUpstreamResultsWithKeys(std::vector<std::string> upstreamKeys, std::string key,
                                                       bool requireSimultaneousValidity,
                                                       UpstreamCompletionBlock completionBlock) {
    serialQueue_->async([self = shared_from_this(), upstreamKeys = std::move(upstreamKeys), key = std::move(key),
                         requireSimultaneousValidity, completionBlock = std::move(completionBlock)]() mutable {
        self->serializedRequestUpstreamResultsWithKeys(std::move(upstreamKeys), key, requireSimultaneousValidity,
                                                       std::move(completionBlock));
    });
}

// Opens a request that calls the block once the upstream results are there. Each upstream key is
// read, and started if necessary, right away; if the results are already valid, the block runs
// before this method returns. Otherwise later notifications complete the request.
void ZKPAdvancedReport::serializedRequestUpstreamResultsWithKeys(std::vector<std::string> upstreamKeys,
                                                                 const std::string& key,
                                                                 bool requireSimultaneousValidity,
                                                                 UpstreamCompletionBlock completionBlock) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    std::string unregistered;
    // The keys are checked before anything is recorded, so a refused request leaves no waiting
    // entry behind.
    for (const auto& upstreamKey : upstreamKeys)
        if (!upstreamReportInfoForKey(upstreamKey)) unregistered += (unregistered.empty() ? "" : ", ") + upstreamKey;
    if (!unregistered.empty()) {
        // Such a request would wait for ever: it is refused and its key reported Canceled.
        ZKP_LOG_ERROR(base::format("%@: the upstream request of key %@ names keys without registration (%@); refused",
                                   className(), key, unregistered));
        // An earlier request still open for the same key is dropped too, so it cannot finish a key
        // that has just been reported Canceled.
        upstreamResultRequestsByDownstreamKey_.erase(key);
        reportProcessingCanceledForKey(key);
        return;
    }
    auto request = std::make_shared<UpstreamResultRequestInfo>(upstreamKeys, key, requireSimultaneousValidity,
                                                               std::move(completionBlock));
    // This map is what keeps an open request alive; the lists by upstream key refer to it weakly.
    // A new request for the same downstream key therefore replaces the old one, whose block is no
    // longer called once its last reference is gone.
    upstreamResultRequestsByDownstreamKey_.insert_or_assign(key, request);
    for (const auto& upstreamKey : upstreamKeys) {
        auto& waiting = upstreamResultRequestsByUpstreamKey_[upstreamKey];
        std::erase_if(waiting, [](const auto& each) { return each.expired(); });
        waiting.push_back(request);
        (void)serializedHandleResult(upstreamResultForKey(upstreamKey, true), upstreamKey);  // taken or not, alike
    }
}

// Finds the value's state and offers it to the waiting requests. A missing value counts as
// Indeterminate, so it does not satisfy a request.
bool ZKPAdvancedReport::serializedHandleResult(const std::shared_ptr<ZKPAdvancedReportResult>& value,
                                               const std::string& upstreamKey) {
    ZKPAdvancedReportResultState state = ZKPAdvancedReportResultStateIndeterminate;
    if (value) {
        // A value from a notification is the upstream report's own: its state is read under that report's lock.
        auto owner = value->report();
        if (owner && owner.get() != this) {
            auto lock = owner->lockResults();
            state = value->state();
        } else {
            state = value->state();
        }
    }
    return serializedHandleResultInState(value, state, upstreamKey);
}

// Offers one upstream result to the requests waiting for its key and completes those that lack
// nothing more. Returns whether an open request took it, which keeps
// serializedUpstreamStatusChanged from also calling its hooks.
bool ZKPAdvancedReport::serializedHandleResultInState(const std::shared_ptr<ZKPAdvancedReportResult>& value,
                                                      ZKPAdvancedReportResultState state,
                                                      const std::string& upstreamKey) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    auto found = upstreamResultRequestsByUpstreamKey_.find(upstreamKey);
    if (found == upstreamResultRequestsByUpstreamKey_.end()) return false;
    std::vector<std::shared_ptr<UpstreamResultRequestInfo>> requests;  // a completion may change the maps
    for (const auto& weak : found->second)
        if (auto request = weak.lock()) requests.push_back(std::move(request));
    bool took = false;
    for (const auto& request : requests) {
        // A satisfied request can still be referenced for a while. Skipping it keeps its block
        // from running twice and leaves the change free for the hooks.
        if (request->fullySatisfied()) continue;
        // Set even when the result is not valid: an open request also absorbs an expiry, which
        // then does not reach upstreamResultExpiredOnReport.
        took = true;
        auto& results = request->resultsByUpstreamKey();
        auto& remaining = request->remainingUpstreamKeys();
        // A valid result is kept and its key ticked off. A request that does not need simultaneous
        // validity ignores other states, so a result it has already collected stays, even if the
        // upstream report expires it later.
        if (value && state == ZKPAdvancedReportResultStateValid) {
            results.insert_or_assign(upstreamKey, value);
            remaining.erase(upstreamKey);
        } else if (request->requireSimultaneous()) {
            // With simultaneous validity a non-valid change may undo progress. The upstream report
            // is asked for its result as it is now, and for a new calculation if needed. If that
            // is not valid, the collected result is discarded and the key is awaited again.
            auto again = upstreamResultForKey(upstreamKey, true);
            if (again && again->isValid()) {
                results.insert_or_assign(upstreamKey, again);
                remaining.erase(upstreamKey);
            } else {
                results.erase(upstreamKey);
                remaining.insert(upstreamKey);
            }
        }
        if (!remaining.empty()) continue;
        // Once the last key is in, the earlier ones are checked again. Say A was collected, then
        // expired while B was calculated: A's present value is not valid and newer than the stored
        // one, so A is put back and the request goes on waiting. Asking with a start also sets A's
        // new calculation going.
        if (request->requireSimultaneous()) {
            bool putBack = false;
            for (const auto& key : request->upstreamKeys()) {
                auto stored = results.find(key);
                if (stored == results.end() || !stored->second) continue;
                auto owner = stored->second->report();
                if (!owner) continue;
                auto now = owner->resultForKey(key, true);
                // All three conditions are needed: a value that is still valid, or one no newer
                // than the stored result, gives no reason to discard what was collected.
                if (now && !now->isValid() && now->isNewerThanResult(*stored->second)) {
                    results.erase(stored);
                    remaining.insert(key);
                    putBack = true;
                }
            }
            if (putBack) continue;
        }
        // Marked before the block is called, so that if the block leads back into this method the
        // request is skipped.
        request->setFullySatisfied(true);
        // The entry is removed only if it is still this request; a newer one filed under the same
        // downstream key must stay open. The local list keeps the request alive for the call
        // below.
        if (auto open = upstreamResultRequestsByDownstreamKey_.find(request->downstreamKey());
            open != upstreamResultRequestsByDownstreamKey_.end() && open->second == request)
            upstreamResultRequestsByDownstreamKey_.erase(open);
        if (request->completionBlock()) request->completionBlock()(request->downstreamKey(), results);
    }
    return took;
}
