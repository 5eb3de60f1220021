#include "AdvancedReports/ZKPAdvancedReport.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"

#if ZK_DCHECK_IS_ON
#define ZK_DCHECK_ON_QUEUE(queue) \
    ((queue)->isCurrent() ? (void)0 : ::base::detail::checkFailed("called off " #queue, __FILE__, __LINE__))
#else
#define ZK_DCHECK_ON_QUEUE(queue) ((void)0)
#endif

ZKPAdvancedReport::ZKPAdvancedReport() = default;

ZKPAdvancedReport::~ZKPAdvancedReport() { staleCacheToken_.reset(); }

void ZKPAdvancedReport::sharedInit() {
    if (initialized_) return;
    initialized_ = true;
    serialQueue_ = base::DispatchQueue::serial(
        base::format("%@.ZKPReport.0x%@.%@", std::string(kZKPAdvancedReportQueueLabelPrefix),
                     base::format("%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this))),
                     cacheKey_.value_or("uncached")));
    std::weak_ptr<ZKPAdvancedReport> weakSelf = weak_from_this();
    staleCacheToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr, [weakSelf](const base::Notification& notification) {
            if (auto self = weakSelf.lock()) self->memoryCacheMayBeStale(notification);
        });
    if (cacheKey_ && *cacheKey_ != kCacheKey_SharedLookup) setupUpstreamReports();
}

std::unique_lock<base::RecursiveLock> ZKPAdvancedReport::lockResults() const {
#if ZK_DCHECK_IS_ON
    if (!resultLock_.isHeldByCurrentThread() && ZKPAdvancedReportResultCollection::threadHoldsACollectionLock())
        base::detail::checkFailed("the result lock is taken after a collection's lock", __FILE__, __LINE__);
#endif
    return std::unique_lock<base::RecursiveLock>(resultLock_);
}

// ---- Hooks

const ZKPAdvancedReport::ResultKeySet& ZKPAdvancedReport::allResultKeys() const {
    static const ResultKeySet* const none = new ResultKeySet();
    return *none;
}

ZKPAdvancedReportResultKlass ZKPAdvancedReport::reportResultKlassForKey(std::string_view) const {
    return reportResultKlass();
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key) return nullptr;
    const auto& keys = allResultKeys();
    if (keys.find(*key) == keys.end()) return nullptr;
    auto klass = reportResultKlassForKey(*key);
    return klass ? klass() : nullptr;
}

void ZKPAdvancedReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    reportProcessingCanceledForKey(std::move(key));
}

void ZKPAdvancedReport::memoryCacheMayBeStale(const base::Notification&) {
    cancelCalculationForKey(std::nullopt);
    reportResultExpiredForKey(std::nullopt);
}

// ---- Collections and values

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::internalNewResultValueForKey(std::string_view key) {
    auto value = newResultValueForKey(key);
    if (!value) return nullptr;
    value->setKey(std::string(key));
    value->setReport(weak_from_this());
    if (value->state() == ZKPAdvancedReportResultStateIndeterminate)
        value->setState(ZKPAdvancedReportResultStateNotApplicable);
    return value;
}

std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReport::internalResultCollectionForKey(
    std::string_view key) {
    auto lock = lockResults();
    if (auto found = mapKeysToResults_.find(key); found != mapKeysToResults_.end()) return found->second;
    auto collection = std::make_shared<ZKPAdvancedReportResultCollection>(std::string(key));
    collection->setGuardLock(&resultLock_);
    if (auto value = internalNewResultValueForKey(key)) {
        value->setCollection(collection);
        collection->setCurrentValue(std::move(value));
    }
    mapKeysToResults_.emplace(std::string(key), collection);
    return collection;
}

std::shared_ptr<ZKPAdvancedReportResultCollection> ZKPAdvancedReport::resultCollectionForKey(
    std::string_view key, bool startCalculationIfNeeded) {
    auto lock = lockResults();
    auto collection = internalResultCollectionForKey(key);
    if (startCalculationIfNeeded) internalStartCalculationForKey(key);
    return collection->copyCollection();
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReport::resultForKey(std::string_view key,
                                                                        bool startCalculationIfNeeded) {
    auto lock = lockResults();
    auto collection = internalResultCollectionForKey(key);
    if (startCalculationIfNeeded) internalStartCalculationForKey(key);
    auto value = collection->pendingOrCurrentValue();
    return value ? value->copyResult() : nullptr;
}

void ZKPAdvancedReport::requestStatusForResultKey(std::string_view key, bool startCalculationIfNeeded) {
    auto value = resultForKey(key, startCalculationIfNeeded);
    serialQueue_->async([self = shared_from_this(), value] { self->serializedSendChangeNotificationForResult(value); });
}

void ZKPAdvancedReport::cancelCalculationForKey(std::optional<std::string> key) {
    cancelCalculationForResultWithKey(std::move(key));
}

// ---- Starting

void ZKPAdvancedReport::internalStartCalculationForKey(std::string_view key) {
    serialQueue_->async(
        [self = shared_from_this(), key = std::string(key)] { self->serializedStartCalculationForKey(key); });
}

void ZKPAdvancedReport::serializedStartCalculationForKey(const std::string& key) {
    ZK_DCHECK_ON_QUEUE(serialQueue_);
    auto lock = lockResults();
    auto collection = internalResultCollectionForKey(key);
    const auto state = collection->state();
    if (state == ZKPAdvancedReportResultStateNotApplicable || state == ZKPAdvancedReportResultStateCalculating ||
        state == ZKPAdvancedReportResultStateValid)
        return;
    auto value = internalNewResultValueForKey(key);
    if (value) value->setCollection(collection);
    (void)collection->transitionToState(ZKPAdvancedReportResultStateCalculating, value);  // always accepted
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

void ZKPAdvancedReport::internalReportProcessingCompletedFraction(double fraction, ZKPAdvancedReportResultState state,
                                                                  bool sendingNotification,
                                                                  std::optional<std::string> key, ResultBlock block) {
    auto lock = lockResults();
    if (!key) {
        for (const auto& each : allResultKeys())
            internalReportProcessingCompletedFraction(fraction, state, sendingNotification, each, block);
        return;
    }
    auto collection = internalResultCollectionForKey(*key);
    auto remembered = collection->pendingOrCurrentValue();
    // A progress report changes no state, stores no fraction and notifies nobody.
    if (state == ZKPAdvancedReportResultStateIndeterminate) return;
    if (state == ZKPAdvancedReportResultStateExpired && collection->isCalculating()) cancelCalculationForKey(*key);
    serialQueue_->async([self = shared_from_this(), collection, remembered, fraction, state, sendingNotification,
                         key = *key, block = std::move(block)] {
        std::shared_ptr<ZKPAdvancedReportResult> value;
        {
            auto lock = self->lockResults();
            std::shared_ptr<ZKPAdvancedReportResult> offered;
            if (state == ZKPAdvancedReportResultStateCalculating) {
                offered = self->internalNewResultValueForKey(key);
                if (offered) offered->setCollection(collection);
            }
            (void)collection->transitionToState(state, offered);  // a refused change still notifies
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
    std::lock_guard lock(filterMutex_);
    return currentFilter_;
}

void ZKPAdvancedReport::updateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter) {
    updateFilter(std::move(filter), true);
}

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
    filterChangedFrom(previous);
    if (sendingNotifications) serializedSendFilterChangeNotification(previous, filter);
}

// ---- Operations table

void ZKPAdvancedReport::storeOperation(const std::string& key, std::shared_ptr<base::Operation> operation) {
    if (!operation) return;
    std::lock_guard lock(operationsMutex_);
    std::erase_if(completedBeforeStored_, [](const auto& done) { return done.expired(); });
    auto done = std::find_if(completedBeforeStored_.begin(), completedBeforeStored_.end(),
                             [&](const auto& each) { return each.lock() == operation; });
    if (done != completedBeforeStored_.end()) {
        completedBeforeStored_.erase(done);
        return;
    }
    operationsTable_.insert_or_assign(key, std::move(operation));
}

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
    if (found != operationsTable_.end() && found->second == operation) {
        operationsTable_.erase(found);
        return;
    }
    const bool filedElsewhere = std::any_of(operationsTable_.begin(), operationsTable_.end(),
                                            [&](const auto& entry) { return entry.second == operation; });
    // Not filed (yet, or any more): its store, should it come, files nothing. The mark goes with the
    // operation.
    std::erase_if(completedBeforeStored_, [](const auto& done) { return done.expired(); });
    if (!filedElsewhere) completedBeforeStored_.push_back(operation);
}

std::vector<std::string> ZKPAdvancedReport::cancelAllOperations() {
    std::map<std::string, std::shared_ptr<base::Operation>, std::less<>> taken;
    {
        std::lock_guard lock(operationsMutex_);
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
