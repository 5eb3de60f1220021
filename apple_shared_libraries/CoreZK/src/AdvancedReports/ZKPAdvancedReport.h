#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFilter.h"
#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "AdvancedReports/ZKPAdvancedReportResultCollection.h"
#include "AdvancedReports/ZKPAdvancedReportUpstreamReportClient.h"
#include "base/DispatchQueue.h"
#include "base/Notification.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/Operation.h"
#include "base/RecursiveLock.h"
#include "base/SequenceChecker.h"

// The cache key of the shared upstream instances the factory makes.
inline constexpr std::string_view kCacheKey_SharedLookup = "_SHARED_lookup";
// The reverse-DNS prefix of the report queues' labels.
inline constexpr std::string_view kZKPAdvancedReportQueueLabelPrefix = "com.zelkara.corezk";

// What a report's result keys are made of: a factory of new, empty values (none: the key has no values).
using ZKPAdvancedReportResultKlass = std::function<std::shared_ptr<ZKPAdvancedReportResult>()>;

// Base of every advanced report. A report computes a fixed set of named results (its result keys) from the
// company cache, off the main thread and one key at a time. Each key has a result collection holding the
// current value and the one being calculated; readers get copies. Every operation whose name begins with
// "serialized" runs on the report's serial queue; collections and values are touched only under the
// result lock, which the queue and the readers take. Reports are made with `make` / `makeWithCacheKey`.
class ZKPAdvancedReport : public base::Object,
                          public ZKPAdvancedReportUpstreamReportClient,
                          public std::enable_shared_from_this<ZKPAdvancedReport> {
public:
    using ResultKeySet = std::set<std::string, std::less<>>;
    using ResultBlock = std::function<void(const std::shared_ptr<ZKPAdvancedReportResult>& value)>;

    // An uncached report, or one filed under `cacheKey` (none: uncached), after the shared initialisation.
    template <class T = ZKPAdvancedReport, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return makeWithCacheKey<T>(std::nullopt, std::forward<Args>(args)...);
    }
    template <class T = ZKPAdvancedReport, class... Args>
    static std::shared_ptr<T> makeWithCacheKey(std::optional<std::string> cacheKey, Args&&... args) {
        auto report = std::make_shared<T>(std::forward<Args>(args)...);
        report->cacheKey_ = std::move(cacheKey);
        report->sharedInit();
        return report;
    }

    ZKPAdvancedReport();
    ~ZKPAdvancedReport() override;
    ZKPAdvancedReport(const ZKPAdvancedReport&) = delete;
    ZKPAdvancedReport& operator=(const ZKPAdvancedReport&) = delete;
    std::string className() const override { return "ZKPAdvancedReport"; }

    // ---- Reading results (any thread)

    // A copy of the key's collection; with `startCalculationIfNeeded` a calculation is asked for first (it
    // starts later, on the serial queue, so the copy shows the state from before the start).
    std::shared_ptr<ZKPAdvancedReportResultCollection> resultCollectionForKey(std::string_view key,
                                                                              bool startCalculationIfNeeded);
    // A copy of the key's pending value, else of its current value.
    std::shared_ptr<ZKPAdvancedReportResult> resultForKey(std::string_view key, bool startCalculationIfNeeded);
    // As resultForKey, then sends that value to the key's result clients again, on the serial queue.
    void requestStatusForResultKey(std::string_view key, bool startCalculationIfNeeded);
    // The hook cancelCalculationForResultWithKey on the calling thread (none: every key).
    void cancelCalculationForKey(std::optional<std::string> key);

    std::shared_ptr<ZKPAdvancedReportFilter> currentFilter() const;
    const std::optional<std::string>& cacheKey() const { return cacheKey_; }
    const std::shared_ptr<base::DispatchQueue>& serialQueue() const { return serialQueue_; }
    // The result lock (recursive); readers and the serial queue take it.
    base::RecursiveLock& resultLock() const { return resultLock_; }

    // ---- Changing the filter (queued on the serial queue; returns at once)

    void updateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter);
    void updateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter, bool sendingNotifications);

    // ---- Calculation reports (any thread)

    void reportProcessingDidBeginForKey(std::string_view key);
    // A progress report; it changes nothing and notifies nobody.
    void reportProcessingCompletedFraction(double fraction, std::string_view key);
    // Promotes the pending value to Valid, fills it through `block` and notifies.
    void reportProcessingDidFinishForKey(std::string_view key, ResultBlock block);
    void reportProcessingCanceledForKey(std::optional<std::string> key);
    void reportResultExpiredForKey(std::optional<std::string> key);

    // ---- The work in progress per key (the families' queued operations), under a lock of its own

    // Files the key's operation, replacing an earlier one; an operation whose completion already ran
    // (operationCompletedForKey before the store) is not filed.
    void storeOperation(const std::string& key, std::shared_ptr<base::Operation> operation);
    // Takes the key's operation out of the table; none when there is none.
    std::shared_ptr<base::Operation> takeOperation(std::string_view key);
    // A completion: removes the key's entry when it is this operation; when the operation was not filed
    // yet, remembers it so that its store files nothing.
    void operationCompletedForKey(std::string_view key, const std::shared_ptr<base::Operation>& operation);
    // Cancels and removes every filed operation; answers their keys.
    std::vector<std::string> cancelAllOperations();
    // A snapshot of the table (tests, diagnostics).
    std::map<std::string, std::shared_ptr<base::Operation>, std::less<>> operationsTable() const;

    // ---- Hooks

    // Registers upstream results; called once, at the end of the shared initialisation, when the report has
    // a cache key other than "_SHARED_lookup".
    virtual void setupUpstreamReports() {}
    // The keys the report computes. [the empty set]
    virtual const ResultKeySet& allResultKeys() const;
    // The class of the values. [none]
    virtual ZKPAdvancedReportResultKlass reportResultKlass() const { return {}; }
    virtual ZKPAdvancedReportResultKlass reportResultKlassForKey(std::string_view key) const;
    // A new, empty value for the key; none for a key the report does not compute.
    virtual std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const;
    // Starts computing the key: on the serial queue, under the result lock, after the key's collection
    // went Calculating. Must hand the work to another queue and later finish or cancel the key. [nothing]
    virtual void beginCalculationForResultWithKey(const std::string& key) { (void)key; }
    // Stops the key's work (none: every key) and reports it. [reportProcessingCanceledForKey]
    virtual void cancelCalculationForResultWithKey(std::optional<std::string> key);
    // The filter was replaced (on the serial queue, currentFilter already the new one). [nothing]
    virtual void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) { (void)previous; }
    // The cache may have changed (on the posting thread). [cancel every key, then expire every key]
    virtual void memoryCacheMayBeStale(const base::Notification& notification);
    // An upstream result became valid, or was cancelled or expired, and no open request took it. [nothing]
    void upstreamResultReadyOnReport(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key,
                                     const std::shared_ptr<ZKPAdvancedReportResult>& result) override {
        (void)report;
        (void)key;
        (void)result;
    }
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                       const std::string& key) override {
        (void)report;
        (void)key;
    }

protected:
    // Sends `value` to the key's result clients; on the serial queue. [nothing: no clients are kept here]
    virtual void serializedSendChangeNotificationForResult(const std::shared_ptr<ZKPAdvancedReportResult>& value) {
        (void)value;
    }
    // Tells the filter clients of a change; on the serial queue. [nothing: no clients are kept here]
    virtual void serializedSendFilterChangeNotification(const std::shared_ptr<ZKPAdvancedReportFilter>& previous,
                                                        const std::shared_ptr<ZKPAdvancedReportFilter>& current) {
        (void)previous;
        (void)current;
    }

private:
    void sharedInit();
    std::shared_ptr<ZKPAdvancedReportResultCollection> internalResultCollectionForKey(std::string_view key);
    std::shared_ptr<ZKPAdvancedReportResult> internalNewResultValueForKey(std::string_view key);
    void internalStartCalculationForKey(std::string_view key);
    void serializedStartCalculationForKey(const std::string& key);
    void internalReportProcessingCompletedFraction(double fraction, ZKPAdvancedReportResultState state,
                                                   bool sendingNotification, std::optional<std::string> key,
                                                   ResultBlock block);
    void serializedUpdateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter, bool sendingNotifications);
    // Takes the result lock, checking in debug builds that no collection lock is held by this thread.
    [[nodiscard]] std::unique_lock<base::RecursiveLock> lockResults() const;

    bool initialized_ = false;
    std::optional<std::string> cacheKey_;
    mutable base::RecursiveLock resultLock_{"RESULTSYNCTOKEN"};
    std::shared_ptr<base::DispatchQueue> serialQueue_;
    std::map<std::string, std::shared_ptr<ZKPAdvancedReportResultCollection>, std::less<>> mapKeysToResults_;
    mutable base::Mutex filterMutex_;
    std::shared_ptr<ZKPAdvancedReportFilter> currentFilter_;
    mutable base::Mutex operationsMutex_;
    std::map<std::string, std::shared_ptr<base::Operation>, std::less<>> operationsTable_;
    std::vector<std::weak_ptr<base::Operation>> completedBeforeStored_;  // completions that came before their store
    base::ObserverToken staleCacheToken_;
};
