/*
 * Drives an advanced report through its states with a probe subclass whose calculations start but
 * do not end by themselves, so the tests decide when a key finishes, is cancelled or expires. The
 * probe's overrides record what the report calls, and the tests read those records once the serial
 * queue has run its blocks. A state is checked in the collection a key answers and in the order of
 * the notifications sent. Further tests cover the stale-cache observer, filters, object lifetime,
 * cache keys and the table of operations, and a death test covers the lock rule.
 */
#include "AdvancedReports/ZKPAdvancedReport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "base/BlockOperation.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"

namespace {

using State = ZKPAdvancedReportResultState;

// Keys "a" and "b" have values made Idle by their class; "na" has values of no state (so Not
// Applicable); other keys have none. Calculations only start: the test finishes or cancels them.
class ProbeReport : public ZKPAdvancedReport {
public:
    std::string className() const override { return "ProbeReport"; }
    const ResultKeySet& allResultKeys() const override {
        // Static because the set is returned by reference and has to outlive the call; all probes
        // share it.
        static const ResultKeySet keys{"a", "b", "na"};
        return keys;
    }
    // Picks a factory by key alone. Anything but "na" gets the plain one, even a key outside
    // allResultKeys, so this method does not tell known keys from unknown ones.
    ZKPAdvancedReportResultKlass reportResultKlassForKey(std::string_view key) const override {
        if (key == "na")
            return [] {
                auto value = std::make_shared<ZKPAdvancedReportResult>();
                value->setState(ZKPAdvancedReportResultStateIndeterminate);
                return value;
            };
        return [] { return std::make_shared<ZKPAdvancedReportResult>(); };
    }
    // Counted without the mutex: the test reads it as soon as the report is made, with no drain,
    // so the call has to happen during creation.
    void setupUpstreamReports() override { ++setupCalls; }
    // Records the start and returns with no result, which leaves the key Calculating until a test
    // reports a finish, a cancel or an expiry.
    void beginCalculationForResultWithKey(const std::string& key) override {
        std::lock_guard lock(mutex);
        begun.push_back(key);
    }
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override {
        {
            // The inner scope lets go of the mutex before the base call. std::mutex is not
            // recursive, so a base call that reached another locking override on this thread would
            // deadlock.
            std::lock_guard lock(mutex);
            cancelled.push_back(key.value_or("<all>"));
        }
        // value_or copied the text above, so the key is still whole when it is moved on.
        ZKPAdvancedReport::cancelCalculationForResultWithKey(std::move(key));
    }
    // Pairs the previous filter with whatever currentFilter() answers at this moment, which shows
    // whether the new filter is already in place when the hook runs.
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override {
        std::lock_guard lock(mutex);
        filterChanges.emplace_back(previous, currentFilter());
    }

    // Runs what the serial queue holds, and what that queued in turn.
    void drain() {
        // The first sync waits for blocks already queued, the second for blocks those added behind
        // it. A third generation may still be pending. The queue must not be suspended here, or
        // the wait does not end until someone resumes it.
        serialQueue()->sync([] {});
        serialQueue()->sync([] {});
    }
    // Drains before it locks: beginCalculationForResultWithKey takes the same mutex on the serial
    // queue, so waiting for the queue with the mutex held would deadlock. The answer is a copy,
    // usable after the lock is gone.
    std::vector<std::string> begunKeys() {
        drain();
        std::lock_guard lock(mutex);
        return begun;
    }
    std::vector<std::pair<std::string, State>> sent() {
        drain();
        std::lock_guard lock(mutex);
        return notifications;
    }
    // Passes false so that looking at a state does not start a calculation and disturb the count
    // of starts.
    State stateOf(std::string_view key) {
        drain();
        return resultCollectionForKey(key, false)->state();
    }

    int setupCalls = 0;
    std::mutex mutex;
    std::vector<std::string> begun;
    std::vector<std::string> cancelled;
    // Each state is read at the moment of sending and belongs to the value sent, which can differ
    // from the state the key's collection answers.
    std::vector<std::pair<std::string, State>> notifications;
    std::vector<std::pair<std::shared_ptr<ZKPAdvancedReportFilter>, std::shared_ptr<ZKPAdvancedReportFilter>>>
        filterChanges;
    int filterNotifications = 0;

protected:
    void serializedSendChangeNotificationForResult(const std::shared_ptr<ZKPAdvancedReportResult>& value) override {
        // A failed ASSERT returns from the method, so a notification sent off the serial queue is
        // reported and also missing from the list.
        ASSERT_TRUE(serialQueue()->isCurrent());
        std::lock_guard lock(mutex);
        notifications.emplace_back(value->key(), value->state());
    }
    void serializedSendFilterChangeNotification(const std::shared_ptr<ZKPAdvancedReportFilter>&,
                                                const std::shared_ptr<ZKPAdvancedReportFilter>&) override {
        std::lock_guard lock(mutex);
        ++filterNotifications;
    }
};

std::shared_ptr<ProbeReport> makeProbe() { return ZKPAdvancedReport::make<ProbeReport>(); }

// Finishes with an empty block, so nothing is filled in, then drains so that the new state and its
// notification are there for the next step. The key should be Calculating already.
void finish(ProbeReport& report, const std::string& key) {
    report.reportProcessingDidFinishForKey(key, {});
    report.drain();
}

TEST(ZKPAdvancedReportTest, AReadThatStartsOnANewKeyAnswersACopyInIdleAndStartsOnTheSerialQueue) {
    auto report = makeProbe();
    // Holding the queue makes the Idle state observable; with the queue running, the start could
    // win the race against the checks below.
    report->serialQueue()->suspend();
    auto value = report->resultForKey("a", true);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->state(), ZKPAdvancedReportResultStateIdle);
    EXPECT_TRUE(value->timestamp());
    EXPECT_EQ(value->key(), "a");
    EXPECT_EQ(value->report(), report);
    // Read directly because begunKeys() would drain a suspended queue and not return. No lock is
    // needed while nothing can run there.
    EXPECT_TRUE(report->begun.empty());  // the start waits for the serial queue
    report->serialQueue()->resume();
    EXPECT_EQ(report->begunKeys(), std::vector<std::string>{"a"});
    EXPECT_EQ(report->stateOf("a"), ZKPAdvancedReportResultStateCalculating);
    // Readers get copies: the earlier copy has not moved on.
    EXPECT_EQ(value->state(), ZKPAdvancedReportResultStateIdle);
}

TEST(ZKPAdvancedReportTest, AStartIsIgnoredInCalculatingValidAndNotApplicableAndObeyedOtherwise) {
    // Each row brings a fresh report into the state named by before; starts tells whether one more
    // read with true begins another calculation.
    const struct {
        const char* name;
        const char* key;
        std::function<void(ProbeReport&, const std::string&)> prepare;
        State before;
        bool starts;
    } cases[] = {
        {"idle", "a", [](ProbeReport&, const std::string&) {}, ZKPAdvancedReportResultStateIdle, true},
        {"calculating", "a", [](ProbeReport& r, const std::string& k) { (void)r.resultForKey(k, true); },
         ZKPAdvancedReportResultStateCalculating, false},
        {"valid", "a",
         [](ProbeReport& r, const std::string& k) {
             (void)r.resultForKey(k, true);
             // The start is only queued at this point. Without the drain the finish could arrive
             // while the value is still Idle.
             r.drain();
             finish(r, k);
         },
         ZKPAdvancedReportResultStateValid, false},
        {"not applicable", "na", [](ProbeReport&, const std::string&) {}, ZKPAdvancedReportResultStateNotApplicable,
         false},
        {"canceled", "a",
         [](ProbeReport& r, const std::string& k) {
             (void)r.resultForKey(k, true);
             r.drain();
             r.cancelCalculationForKey(k);
         },
         ZKPAdvancedReportResultStateCanceled, true},
        {"expired", "a",
         [](ProbeReport& r, const std::string& k) {
             (void)r.resultForKey(k, true);
             r.drain();
             finish(r, k);
             r.reportResultExpiredForKey(k);
         },
         ZKPAdvancedReportResultStateExpired, true},
        {"indeterminate", "unknown", [](ProbeReport&, const std::string&) {},
         ZKPAdvancedReportResultStateIndeterminate, true},
    };
    for (const auto& c : cases) {
        auto report = makeProbe();
        c.prepare(*report, c.key);
        ASSERT_EQ(report->stateOf(c.key), c.before) << c.name;
        // Counted after the preparation, which may have started the key itself. For "expired" the
        // count is 1 here and 2 after the read; for "valid" it is 1 and stays 1.
        const auto begunBefore = report->begunKeys().size();
        (void)report->resultForKey(c.key, true);
        EXPECT_EQ(report->begunKeys().size(), begunBefore + (c.starts ? 1 : 0)) << c.name;
        // "unknown" does begin a calculation but has no value that could become Calculating, so
        // its state is left out of this check.
        if (c.starts && c.before != ZKPAdvancedReportResultStateIndeterminate) {
            EXPECT_EQ(report->stateOf(c.key), ZKPAdvancedReportResultStateCalculating) << c.name;
        }
    }
}

TEST(ZKPAdvancedReportTest, AFinishPromotesFillsAndNotifiesAndALateFinishFillsTheCancelledValue) {
    auto report = makeProbe();
    (void)report->resultForKey("a", true);
    report->drain();
    // The start has already made the value Calculating, so this repeated begin adds no second
    // Calculating entry to the list checked below.
    report->reportProcessingDidBeginForKey("a");
    std::shared_ptr<ZKPAdvancedReportResult> filled;
    // The block runs with the result lock held, so it should stay short and avoid taking locks
    // that other code takes before that one.
    report->reportProcessingDidFinishForKey("a", [&](const auto& value) {
        filled = value;
        EXPECT_TRUE(report->resultLock().isHeldByCurrentThread());
    });
    // stateOf() drains the queue, which is why filled can be read right after it.
    EXPECT_EQ(report->stateOf("a"), ZKPAdvancedReportResultStateValid);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->state(), ZKPAdvancedReportResultStateValid);
    EXPECT_EQ((report->sent()), (std::vector<std::pair<std::string, State>>{
                                    {"a", ZKPAdvancedReportResultStateCalculating}, {"a", ZKPAdvancedReportResultStateValid}}));

    // Recalculate, cancel, then a finish arrives: nothing is promoted, the cancelled value is filled.
    report->reportResultExpiredForKey("a");
    (void)report->resultForKey("a", true);
    report->cancelCalculationForKey("a");
    report->drain();
    report->reportProcessingDidFinishForKey("a", [&](const auto& value) { filled = value; });
    // Collection and value disagree on purpose: the collection falls back on the earlier value,
    // once Valid and now expired, while the finish fills the newer value, which stays Canceled.
    EXPECT_EQ(report->stateOf("a"), ZKPAdvancedReportResultStateExpired);
    EXPECT_EQ(filled->state(), ZKPAdvancedReportResultStateCanceled);
    // The last notification is still the cancel, so the late finish has sent none of its own.
    EXPECT_EQ(report->sent().back(), (std::pair<std::string, State>{"a", ZKPAdvancedReportResultStateCanceled}));
}

TEST(ZKPAdvancedReportTest, AnExpiryDuringACalculationCancelsItFirstAndNotifies) {
    // With no earlier Valid value, cancelling the running calculation leaves the key Canceled.
    // With one that has expired, the key goes back to Expired.
    const struct {
        bool validBefore;
        State after;
    } cases[] = {{false, ZKPAdvancedReportResultStateCanceled}, {true, ZKPAdvancedReportResultStateExpired}};
    for (const auto& c : cases) {
        auto report = makeProbe();
        if (c.validBefore) {
            (void)report->resultForKey("a", true);
            report->drain();
            finish(*report, "a");
            report->reportResultExpiredForKey("a");  // a Valid key does not start again until it expires
        }
        (void)report->resultForKey("a", true);
        report->drain();
        // In the first row the start has sent one Calculating, so this is 1; the expiry brings the
        // count to 3, and the two new entries sit at indexes 1 and 2.
        const auto sentBefore = report->sent().size();
        report->reportResultExpiredForKey("a");
        // Checked before any drain: the cancel override has been called by the time
        // reportResultExpiredForKey returns.
        EXPECT_EQ(report->cancelled, std::vector<std::string>{"a"});
        EXPECT_EQ(report->stateOf("a"), c.after);
        const auto sent = report->sent();
        ASSERT_EQ(sent.size(), sentBefore + 2);  // the cancel, queued ahead of the expiry, then the expiry
        EXPECT_EQ(sent[sentBefore], (std::pair<std::string, State>{"a", ZKPAdvancedReportResultStateCanceled}));
        // The expiry sends the cancelled value, so it too reads Canceled, even in the row where
        // the collection answers Expired.
        EXPECT_EQ(sent[sentBefore + 1], (std::pair<std::string, State>{"a", ZKPAdvancedReportResultStateCanceled}));
    }
}

TEST(ZKPAdvancedReportTest, AnExpiryWithNoKeyExpiresEveryValidKeyAndCancelsEveryRunningOne) {
    auto report = makeProbe();
    (void)report->resultForKey("a", true);
    (void)report->resultForKey("b", true);
    report->drain();
    finish(*report, "a");
    report->reportResultExpiredForKey(std::nullopt);
    // "a" has finished and "na" does not calculate, so "b" is the one key with something to
    // cancel.
    EXPECT_EQ(report->cancelled, std::vector<std::string>{"b"});
    EXPECT_EQ(report->stateOf("a"), ZKPAdvancedReportResultStateExpired);
    EXPECT_EQ(report->stateOf("b"), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(report->stateOf("na"), ZKPAdvancedReportResultStateNotApplicable);
}

TEST(ZKPAdvancedReportTest, AStaleCacheCancelsAndExpiresEveryKeyOnThePostingThreadUntilTheReportGoes) {
    auto report = makeProbe();
    (void)report->resultForKey("a", true);
    (void)report->resultForKey("b", true);
    report->drain();
    finish(*report, "a");
    auto& center = base::NotificationCenter::defaultCenter();
    // Taken while the report is alive, so it includes the report's own observer; that is the one
    // subtracted after the report is gone.
    const auto observers = center.observerCount();
    report->serialQueue()->suspend();  // so that the expiry finds "b" still Calculating
    // Observers run on the posting thread, so once it is joined, both the cancel and the expiry
    // have been called while the serial queue was still held.
    std::thread poster([&] { center.post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, std::make_shared<ZKPUpdatedEntitiesList>()); });
    poster.join();
    report->serialQueue()->resume();
    // The expiry finds "b" still Calculating (its cancel is queued) and cancels it once more.
    EXPECT_EQ(report->cancelled, (std::vector<std::string>{"<all>", "b"}));
    EXPECT_EQ(report->stateOf("a"), ZKPAdvancedReportResultStateExpired);
    EXPECT_EQ(report->stateOf("b"), ZKPAdvancedReportResultStateCanceled);

    std::weak_ptr<ProbeReport> weak = report;
    report.reset();
    // The last stateOf() drained the queue, so no queued block still holds the report and reset()
    // drops the last reference.
    EXPECT_TRUE(weak.expired());
    // Compared with the earlier count instead of zero, since the center is shared by the whole
    // process and may have other observers.
    EXPECT_EQ(center.observerCount(), observers - 1);
    center.post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE);  // reaches no report any more
}

TEST(ZKPAdvancedReportTest, AFilterUpdateWithoutNotificationsStillCallsFilterChangedFrom) {
    auto report = makeProbe();
    EXPECT_EQ(report->currentFilter(), nullptr);
    auto first = std::make_shared<ZKPMutableAdvancedReportFilter>();
    auto second = std::make_shared<ZKPMutableAdvancedReportFilter>();
    report->updateFilter(first);
    report->updateFilter(second, false);
    report->drain();
    ASSERT_EQ(report->filterChanges.size(), 2u);
    EXPECT_EQ(report->filterChanges[0].first, nullptr);
    // The hook reads the current filter when it runs, so this holds only if each update stores its
    // filter in its own turn on the queue. If both were stored before the hooks ran, second would
    // show up here.
    EXPECT_EQ(report->filterChanges[0].second, first);
    EXPECT_EQ(report->filterChanges[1].first, first);
    EXPECT_EQ(report->filterChanges[1].second, second);
    // Two updates, one notification: the second update passed false.
    EXPECT_EQ(report->filterNotifications, 1);
    EXPECT_EQ(report->currentFilter(), second);  // stored as given
}

TEST(ZKPAdvancedReportTest, QueuedWorkKeepsTheReportAlive) {
    auto report = makeProbe();
    // The test holds the queue by its own pointer, so it can resume and wait on it after giving up
    // the report. Suspending before the update keeps the block from running, and letting go of the
    // report, too early.
    auto queue = report->serialQueue();
    queue->suspend();
    report->updateFilter(std::make_shared<ZKPMutableAdvancedReportFilter>());
    std::weak_ptr<ProbeReport> weak = report;
    report.reset();
    EXPECT_FALSE(weak.expired());
    queue->resume();
    // Returns after the filter block has run and been released. That block held the last
    // reference, so the report goes with it.
    queue->sync([] {});
    EXPECT_TRUE(weak.expired());
}

TEST(ZKPAdvancedReportTest, SetupUpstreamReportsRunsOnlyForACacheKeyOtherThanTheSharedOne) {
    // The rows are no cache key, the shared one and an ordinary one. Only "k1" leads to a setup
    // call.
    const struct {
        std::optional<std::string> key;
        int calls;
        const char* labelEnd;
    } cases[] = {{std::nullopt, 0, ".uncached"}, {"_SHARED_lookup", 0, "._SHARED_lookup"}, {"k1", 1, ".k1"}};
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::makeWithCacheKey<ProbeReport>(c.key);
        EXPECT_EQ(report->setupCalls, c.calls) << c.labelEnd;
        EXPECT_EQ(report->cacheKey(), c.key);
        // A 64-bit address takes at most 16 hex digits plus the terminator, so 32 bytes are
        // enough. "%llx" writes no prefix, hence the "0x" in the expected label.
        char identity[32];
        snprintf(identity, sizeof identity, "%llx",
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(report.get())));
        EXPECT_EQ(report->serialQueue()->label(),
                  std::string("com.zelkara.corezk.ZKPReport.0x") + identity + c.labelEnd);
    }
}

TEST(ZKPAdvancedReportTest, TheBaseReportHasNoKeysAndAProgressReportChangesNothing) {
    auto report = ZKPAdvancedReport::make();
    EXPECT_TRUE(report->allResultKeys().empty());
    EXPECT_EQ(report->newResultValueForKey("a"), nullptr);
    EXPECT_EQ(report->newResultValueForKey(std::nullopt), nullptr);
    EXPECT_EQ(report->resultForKey("a", true), nullptr);
    // For a key the report does not have, the value is null but the collection is not. Callers can
    // ask the collection for its state without a null check and get Indeterminate.
    EXPECT_EQ(report->resultCollectionForKey("a", false)->state(), ZKPAdvancedReportResultStateIndeterminate);

    auto probe = makeProbe();
    (void)probe->resultForKey("a", true);
    probe->drain();
    const auto sent = probe->sent().size();
    // Reports half of a running calculation as done. No notification follows, and both the value
    // and the collection still answer a fraction of 0.
    probe->reportProcessingCompletedFraction(0.5, "a");
    EXPECT_EQ(probe->sent().size(), sent);
    EXPECT_EQ(probe->resultForKey("a", false)->calculationProgressFraction(), 0);
    EXPECT_EQ(probe->resultCollectionForKey("a", false)->calculationProgressFraction(), 0);
}

TEST(ZKPAdvancedReportTest, RequestStatusSendsTheValueAgain) {
    auto report = makeProbe();
    // The state does not change and, with false, no calculation starts, so the notification
    // repeats the Idle value.
    report->requestStatusForResultKey("a", false);
    EXPECT_EQ(report->sent(), (std::vector<std::pair<std::string, State>>{{"a", ZKPAdvancedReportResultStateIdle}}));
}

TEST(ZKPAdvancedReportTest, TheOperationsTableKeepsNoOperationWhoseCompletionRanFirst) {
    auto report = makeProbe();
    auto first = base::BlockOperation::make();
    auto second = base::BlockOperation::make();

    // The completion comes before the store: nothing is left behind.
    report->operationCompletedForKey("a", first);
    // An operation can end before the code that started it gets to file it. The early completion
    // has to be remembered, or first would stay in the table with no later completion to remove
    // it.
    report->storeOperation("a", first);
    EXPECT_TRUE(report->operationsTable().empty());

    // A completion of an older operation leaves the newer one filed.
    report->storeOperation("a", second);
    // Completions are matched by operation and not by key alone; otherwise the end of first would
    // remove second, which is still running.
    report->operationCompletedForKey("a", first);
    EXPECT_EQ(report->operationsTable().at("a"), second);
    report->operationCompletedForKey("a", second);
    EXPECT_TRUE(report->operationsTable().empty());

    // Take and cancel-all.
    auto third = base::BlockOperation::make();
    auto fourth = base::BlockOperation::make();
    report->storeOperation("a", third);
    report->storeOperation("b", fourth);
    // Taking an entry removes it and hands it over uncancelled, so the second take finds nothing
    // and the cancel-all below touches "b" alone.
    EXPECT_EQ(report->takeOperation("a"), third);
    EXPECT_EQ(report->takeOperation("a"), nullptr);
    EXPECT_EQ(report->cancelAllOperations(), std::vector<std::string>{"b"});
    EXPECT_TRUE(fourth->isCancelled());
    EXPECT_FALSE(third->isCancelled());
    EXPECT_TRUE(report->operationsTable().empty());
}

TEST(ZKPAdvancedReportTest, TheOperationsTableHoldsUpUnderConcurrentStoresTakesAndCompletions) {
    auto report = makeProbe();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&report, t] {
            for (int i = 0; i < 200; ++i) {
                // Four threads share three keys, so they collide: threads 0 and 3 use the same key
                // in each round, for instance "k0" when i is 0.
                const std::string key = "k" + std::to_string((t + i) % 3);
                auto op = base::BlockOperation::make();
                // Odd rounds complete the operation before it is stored, even rounds leave it for
                // a take. This mixes both orders while other threads work on the same key.
                if (i % 2) report->operationCompletedForKey(key, op);
                report->storeOperation(key, op);
                // The operation taken may be another thread's, or null if another thread was
                // faster, so the test does not compare it with op.
                if (auto taken = report->takeOperation(key)) taken->cancel();
                if (i % 7 == 0) (void)report->cancelAllOperations();
            }
        });
    for (auto& thread : threads) thread.join();
    (void)report->cancelAllOperations();
    EXPECT_TRUE(report->operationsTable().empty());
}

#if ZK_DCHECK_IS_ON
TEST(ZKPAdvancedReportDeathTest, AnEngineCollectionRefusesATransitionWithoutTheResultLock) {
    // This style runs the test again in a fresh process instead of continuing from a plain fork,
    // which matters because the report's queue may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto report = makeProbe();
    auto collection = report->resultForKey("a", false)->collection();  // the engine's own collection
    ASSERT_NE(collection, nullptr);
    EXPECT_DEATH((void)collection->transitionToState(ZKPAdvancedReportResultStateCalculating, nullptr),
                 "is not held");
    {
        std::lock_guard lock(report->resultLock());
        // With the lock held the same kind of call is allowed. Going from Idle to Canceled is no
        // valid step, so it answers false and changes nothing, instead of ending the process.
        EXPECT_TRUE(collection->transitionToState(ZKPAdvancedReportResultStateCanceled, nullptr) == false);
    }
}
#endif

}  // namespace
