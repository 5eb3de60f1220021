#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AdvancedReports/UpstreamResultRequestInfo.h"
#include "AdvancedReports/ZKPAdvancedReportFilter.h"
#include "AdvancedReports/ZKPAdvancedReportFilterNotificationClient.h"
#include "AdvancedReports/ZKPAdvancedReportFilterNotificationClientWeakWrapper.h"
#include "AdvancedReports/ZKPAdvancedReportNotifierToken.h"
#include "AdvancedReports/ZKPAdvancedReportResultNotificationClient.h"
#include "AdvancedReports/ZKPAdvancedReportResultNotificationClientWeakWrapper.h"
#include "AdvancedReports/ZKPAdvancedReportUpstreamReportInfo.h"
#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "AdvancedReports/ZKPAdvancedReportResultCollection.h"
#include "AdvancedReports/ZKPAdvancedReportUpstreamReportClient.h"
#include "base/DispatchQueue.h"
#include "base/Class.h"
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
    using FilterNotificationBlock = ZKPAdvancedReportFilterNotificationClient::NotifierBlock;
    using ResultProgressBlock = ZKPAdvancedReportResultNotificationClient::ProgressBlock;
    using ResultStatusChangeBlock = ZKPAdvancedReportResultNotificationClient::StatusChangeBlock;
    using UpstreamCompletionBlock = UpstreamResultRequestInfo::CompletionBlock;

    // An uncached report, or one filed under `cacheKey` (none: uncached), after the shared initialisation.
    template <class T = ZKPAdvancedReport, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return makeWithCacheKey<T>(std::nullopt, std::forward<Args>(args)...);
    }
    template <class T = ZKPAdvancedReport, class... Args>
    static std::shared_ptr<T> makeWithCacheKey(std::optional<std::string> cacheKey, Args&&... args) {
        auto report = std::make_shared<T>(std::forward<Args>(args)...);
        initWithCacheKey(report, std::move(cacheKey));
        return report;
    }
    // Stores the cache key of a report made elsewhere (a class's factory) and runs the shared
    // initialisation; a report already initialised is left alone.
    static void initWithCacheKey(const std::shared_ptr<ZKPAdvancedReport>& report,
                                 std::optional<std::string> cacheKey);

    ZKPAdvancedReport();
    ~ZKPAdvancedReport() override;
    ZKPAdvancedReport(const ZKPAdvancedReport&) = delete;
    ZKPAdvancedReport& operator=(const ZKPAdvancedReport&) = delete;
    std::string className() const override { return "ZKPAdvancedReport"; }

    // The search text as a full-text query (convertToFTSSearchTerm of the SQL helpers).
    static std::string convertToFTSSearchTerm(std::string_view text);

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

    // ---- Change notifications (any thread). A registration answers its token at once; the client is
    // filed on the serial queue. Deliveries run on the client's queue (none: the main queue), never under an
    // engine lock.

    std::shared_ptr<ZKPAdvancedReportNotifierToken> registerForFilterChangeNotificationsOnQueue(
        std::shared_ptr<base::DispatchQueue> queue, ZKPAdvancedReportNotificationOptions options,
        FilterNotificationBlock block);
    // For `keys` (none: every key of allResultKeys). The progress closure is kept and never called.
    std::shared_ptr<ZKPAdvancedReportNotifierToken> registerForResultChangeNotificationsForKeys(
        std::optional<std::vector<std::string>> keys, std::shared_ptr<base::DispatchQueue> queue,
        ZKPAdvancedReportNotificationOptions options, ResultProgressBlock progressBlock,
        ResultStatusChangeBlock statusChangeBlock);
    // The token is invalid at once (no further delivery); the client goes when the serial queue gets there.
    void unregisterForAllNotificationsWithToken(const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token);
    // The number of the last token issued.
    std::int32_t currentNotifierToken() const { return currentNotifierToken_.load(); }
    // The registered clients (the token map); on the serial queue.
    std::size_t serializedNotificationClientCount() const;

    // ---- Upstream reports

    // Registers for a shared result key on the factory's shared report of it; an unknown key registers nothing.
    void registerForGlobalSharedUpstreamResultKey(const std::string& sharedKey);
    // Registers for `key` on the factory's report of that class and cache key, made when needed. The
    // context is not used.
    void registerForUpstreamReportResultKey(const std::string& key, const base::Class& reportClass,
                                            std::optional<std::string> cacheKey,
                                            std::shared_ptr<base::Object> context);
    void internalRegisterForUpstreamReportResultKey(const std::string& key, const base::Class& reportClass,
                                                    std::optional<std::string> cacheKey,
                                                    std::shared_ptr<base::Object> context);
    void internalRegisterForUpstreamReportResultKey(const std::string& key,
                                                    const std::shared_ptr<ZKPAdvancedReport>& report,
                                                    std::shared_ptr<base::Object> context);
    // The registration of the key; none when it is not registered.
    std::shared_ptr<ZKPAdvancedReportUpstreamReportInfo> upstreamReportInfoForKey(std::string_view key) const;
    // A copy of the upstream value (collection) of a registered key; none when the key is not registered.
    std::shared_ptr<ZKPAdvancedReportResult> upstreamResultForKey(std::string_view key,
                                                                  bool startCalculationIfNecessary);
    std::shared_ptr<ZKPAdvancedReportResultCollection> upstreamResultCollectionForKey(std::string_view key,
                                                                                      bool startCalculationIfNecessary);
    // Asks, for the downstream `key`, for the upstream values of `upstreamKeys`; `completionBlock` runs once
    // on the serial queue when all are Valid (at the same moment, with `requireSimultaneousValidity`). A
    // newer request of the same key replaces an open one. A request naming a key without registration is
    // refused: it is logged and the downstream key reported Canceled. Returns at once.
    void requestUpstreamResultsWithKeys(std::vector<std::string> upstreamKeys, std::string key,
                                        bool requireSimultaneousValidity, UpstreamCompletionBlock completionBlock);
    // Hands an upstream value to the open requests waiting for the key; answers whether one took it. On the
    // serial queue.
    bool serializedHandleResult(const std::shared_ptr<ZKPAdvancedReportResult>& value, const std::string& upstreamKey);
    void updateFilterOnUpstreamReportForKey(std::shared_ptr<ZKPAdvancedReportFilter> filter, std::string_view key);
    void updateFilterOnUpstreamReportsForKeys(std::shared_ptr<ZKPAdvancedReportFilter> filter,
                                              const std::vector<std::string>& keys);
    // A cache key for an upstream instance private to this report.
    std::string cacheKeyForPrivateUpstreamInstance() const;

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
    // Runs `work` on the database queue as the key's filed operation. When it ends uncancelled while the
    // report exists, the key is finished through `finish`, or cancelled when `work` answered false (a failed
    // read is no empty result). `holdReport` keeps the report alive until then.
    void calculateOnDatabaseQueue(const std::string& key, std::function<bool(base::Operation&)> work,
                                  ResultBlock finish, bool holdReport = false);
    // Takes the key's operation out of the table; none when there is none.
    std::shared_ptr<base::Operation> takeOperation(std::string_view key);
    // A completion: removes the key's entry when it is this operation; when the operation was not filed
    // yet, remembers it so that its store files nothing.
    void operationCompletedForKey(std::string_view key, const std::shared_ptr<base::Operation>& operation);
    // Cancels and removes every filed operation; answers their keys.
    std::vector<std::string> cancelAllOperations();
    // A snapshot of the table (tests, diagnostics).
    std::map<std::string, std::shared_ptr<base::Operation>, std::less<>> operationsTable() const;
    // Takes the key's filed operation out, reports the key cancelled and cancels the operation; without a
    // key, the same for every key of allResultKeys (`filedKeysOnly`: every key with a filed operation).
    void cancelFiledOperations(const std::optional<std::string>& key, bool filedKeysOnly);
    // Whether the current filter differs from `previous` (none and none do not).
    bool currentFilterDiffersFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) const;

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
    // Queues `value` (the engine's own value object, or a copy) for every live result client of its key,
    // under the result lock; on the serial queue.
    virtual void serializedSendChangeNotificationForResult(const std::shared_ptr<ZKPAdvancedReportResult>& value);
    // Queues a filter change for every live filter client; on the serial queue.
    virtual void serializedSendFilterChangeNotification(const std::shared_ptr<ZKPAdvancedReportFilter>& previous,
                                                        const std::shared_ptr<ZKPAdvancedReportFilter>& current);

private:
    using FilterClient = ZKPAdvancedReportFilterNotificationClient;
    using ResultClient = ZKPAdvancedReportResultNotificationClient;
    class ResultLockGuard;
    class UpstreamLockGuard;

    void sharedInit();
    std::shared_ptr<ZKPAdvancedReportNotifierToken> internalNextNotificationToken();
    std::int32_t internalNextNotificationTokenInt();
    void serializedRegisterFilterChangeNotificationToken(const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token,
                                                         std::shared_ptr<base::DispatchQueue> queue,
                                                         std::shared_ptr<base::Object> context,
                                                         ZKPAdvancedReportNotificationOptions options,
                                                         FilterNotificationBlock block);
    void serializedRegisterResultChangeToken(const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token,
                                             std::optional<std::vector<std::string>> keys,
                                             std::shared_ptr<base::DispatchQueue> queue,
                                             std::shared_ptr<base::Object> context,
                                             ZKPAdvancedReportNotificationOptions options,
                                             ResultProgressBlock progressBlock, ResultStatusChangeBlock statusChangeBlock);
    void serializedUnregisterForAllNotificationsWithToken(const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token);
    void serializedCancelAllFilterChangeNotificationsForClient(const std::shared_ptr<FilterClient>& client);
    void serializedCancelAllResultChangeNotificationsForClient(const std::shared_ptr<ResultClient>& client);
    void serializedEnqueueFilterChangeNotificationForClient(const std::shared_ptr<FilterClient>& client,
                                                            const std::shared_ptr<ZKPAdvancedReportFilter>& oldFilter,
                                                            const std::shared_ptr<ZKPAdvancedReportFilter>& newFilter);
    void serializedEnqueueResultChangeNotificationForClient(const std::shared_ptr<ResultClient>& client,
                                                            const std::optional<std::string>& key,
                                                            const std::shared_ptr<ZKPAdvancedReportResult>& result);
    std::vector<std::shared_ptr<ResultClient>> serializedGetResultClientsForKey(std::string_view key);
    static void internalSendFilterChangeNotificationToClient(
        const ZKPAdvancedReportFilterNotificationClientWeakWrapper& wrapper);
    static void internalSendResultChangeNotificationToClient(
        const ZKPAdvancedReportResultNotificationClientWeakWrapper& wrapper);
    void serializedRequestUpstreamResultsWithKeys(std::vector<std::string> upstreamKeys, const std::string& key,
                                                  bool requireSimultaneousValidity,
                                                  UpstreamCompletionBlock completionBlock);
    bool serializedHandleResultInState(const std::shared_ptr<ZKPAdvancedReportResult>& value,
                                       ZKPAdvancedReportResultState state, const std::string& upstreamKey);
    void serializedUpstreamStatusChanged(const std::shared_ptr<ZKPAdvancedReport>& upstream, const std::string& key,
                                         ZKPAdvancedReportResultState state,
                                         const std::shared_ptr<ZKPAdvancedReportResult>& value);
    // Takes the upstream lock, checking in debug builds that no other report's result lock, no collection
    // lock and no pending-list lock is held by this thread.
    [[nodiscard]] UpstreamLockGuard lockUpstream() const;
    std::shared_ptr<ZKPAdvancedReportResultCollection> internalResultCollectionForKey(std::string_view key);
    std::shared_ptr<ZKPAdvancedReportResult> internalNewResultValueForKey(std::string_view key);
    void internalStartCalculationForKey(std::string_view key);
    void serializedStartCalculationForKey(const std::string& key);
    void internalReportProcessingCompletedFraction(double fraction, ZKPAdvancedReportResultState state,
                                                   bool sendingNotification, std::optional<std::string> key,
                                                   ResultBlock block);
    void serializedUpdateFilter(std::shared_ptr<ZKPAdvancedReportFilter> filter, bool sendingNotifications);
    // Takes the result lock, checking in debug builds that no collection lock and no pending-list lock is
    // held by this thread.
    [[nodiscard]] ResultLockGuard lockResults() const;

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

    // Notification clients; touched on the serial queue only. The token map keeps the clients alive.
    std::atomic<std::int32_t> currentNotifierToken_{0};
    std::unordered_map<std::shared_ptr<ZKPAdvancedReportNotifierToken>,
                       std::shared_ptr<ZKPAdvancedReportNotificationClient>>
        notificationMapTokensToClients_;
    std::vector<std::weak_ptr<FilterClient>> filterNotificationClients_;
    std::map<std::string, std::vector<std::weak_ptr<ResultClient>>, std::less<>> resultNotificationClientsByKey_;

    // Upstream registrations, under the upstream lock; requests on the serial queue only.
    mutable base::RecursiveLock upstreamLock_{"upstreamReports"};
    std::map<std::string, std::shared_ptr<ZKPAdvancedReportUpstreamReportInfo>, std::less<>> upstreamReports_;
    std::map<std::string, std::shared_ptr<UpstreamResultRequestInfo>, std::less<>>
        upstreamResultRequestsByDownstreamKey_;
    std::map<std::string, std::vector<std::weak_ptr<UpstreamResultRequestInfo>>, std::less<>>
        upstreamResultRequestsByUpstreamKey_;
};
