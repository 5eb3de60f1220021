/*
 * Exercises how a report tells its clients about result and filter changes: registration,
 * coalescing, present state, withdrawal, reentrancy and lock order. Two queues matter throughout.
 * Registrations and changes pass through the report's serial queue, and client closures then run
 * on a delivery queue. Tests therefore call drain() first and deliver() second, and suspend one of
 * the queues when they need a known backlog. NotifyingReport never calculates by itself, so a test
 * drives each state change through the report's begin, finish and expiry calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPAdvancedReportAtomicCollections.h"
#include "AdvancedReports/ZKPAdvancedReportNotificationInfo.h"
#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "support/RunLoopPump.h"

namespace {

using State = ZKPAdvancedReportResultState;

// Keys "a" and "b" with values made Idle by their class; calculations only start, the test reports them.
class NotifyingReport : public ZKPAdvancedReport {
public:
    std::string className() const override { return "NotifyingReport"; }
    const ResultKeySet& allResultKeys() const override {
        // Static because the method returns a reference, which must stay valid after the call.
        static const ResultKeySet keys{"a", "b"};
        return keys;
    }
    ZKPAdvancedReportResultKlass reportResultKlass() const override {
        return [] { return std::make_shared<ZKPAdvancedReportResult>(); };
    }
    void beginCalculationForResultWithKey(const std::string& key) override {
        std::lock_guard lock(mutex);
        begun.push_back(key);
    }
    // Two passes are needed: the first waits for the blocks already queued, the second for blocks
    // that those queued while they ran. It does not wait for the delivery queue, which is what
    // deliver() is for.
    void drain() {
        serialQueue()->sync([] {});
        serialQueue()->sync([] {});
    }
    // The count is read on the serial queue, behind the registrations and withdrawals queued
    // before it.
    std::size_t clientCount() {
        std::size_t count = 0;
        serialQueue()->sync([&] { count = serializedNotificationClientCount(); });
        return count;
    }
    std::mutex mutex;
    std::vector<std::string> begun;
};

struct Delivery {
    std::string key;
    State state;
    // Zero stands for a missing value, as real serial numbers start at 1.
    std::int32_t serial;
    bool copy;  // a copy carries a timestamp; the engine's own values do not
};

// What a result client received, and on which queue.
struct Recorder {
    std::mutex mutex;
    std::vector<Delivery> deliveries;
    // Set once a delivery arrives on another queue and never cleared, so the test thread can check
    // it after all deliveries. With no queue set, nothing is checked.
    bool offQueue = false;
    std::shared_ptr<base::DispatchQueue> queue;

    // The closure holds a plain pointer to this Recorder, so the Recorder must outlive the
    // deliveries. Tests wait for the queue before they return.
    ZKPAdvancedReport::ResultStatusChangeBlock block() {
        return [this](const std::shared_ptr<ZKPAdvancedReport>&, const std::string& key, State state,
                      const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            std::lock_guard lock(mutex);
            if (queue && !queue->isCurrent()) offQueue = true;
            deliveries.push_back({key, state, value ? value->serialNumber() : 0, value && value->timestamp()});
        };
    }
    // Returns a copy made under the lock, because deliveries are appended on another queue.
    std::vector<Delivery> taken() {
        std::lock_guard lock(mutex);
        return deliveries;
    }
};

class ZKPAdvancedReportNotificationsTest : public ::testing::Test {
protected:
    std::shared_ptr<NotifyingReport> report_ = ZKPAdvancedReport::make<NotifyingReport>();
    std::shared_ptr<base::DispatchQueue> delivery_ = base::DispatchQueue::serial("test.delivery");
    // An empty sync returns once everything queued earlier has run. The queue must not be
    // suspended at that point, or the call would wait forever.
    void deliver() { delivery_->sync([] {}); }
};

// Filter and result clients of one report draw from the same counter, hence 1 and 2, while the
// other report starts again at 1. The client count likewise covers both kinds.
TEST_F(ZKPAdvancedReportNotificationsTest, TokensAreNumberedPerReportFromOne) {
    auto other = ZKPAdvancedReport::make<NotifyingReport>();
    auto first = report_->registerForFilterChangeNotificationsOnQueue(delivery_, 0, {});
    auto second = report_->registerForResultChangeNotificationsForKeys(std::nullopt, delivery_, 0, {}, {});
    auto elsewhere = other->registerForFilterChangeNotificationsOnQueue(delivery_, 0, {});
    EXPECT_EQ(first->index(), 1);
    EXPECT_EQ(second->index(), 2);
    EXPECT_EQ(elsewhere->index(), 1);
    EXPECT_EQ(report_->currentNotifierToken(), 2);
    EXPECT_TRUE(first->isValid());
    EXPECT_EQ(report_->clientCount(), 2u);
}

// Calculating, Valid, Calculating, Valid of one key, all queued before any delivery. The state is read
// at delivery: the first calculation's value has become Expired by then.
TEST_F(ZKPAdvancedReportNotificationsTest, PendingResultNotificationsAreKeptOrCoalescedByTheOptions) {
    const struct {
        const char* name;
        ZKPAdvancedReportNotificationOptions options;
        std::vector<std::pair<int, State>> expected;  // which calculation (1 or 2), state at delivery
    } cases[] = {
        {"keep all", kZKPAdvancedReportNotificationKeepPendingOnNonValid | kZKPAdvancedReportNotificationKeepPendingOnValid,
         {{1, ZKPAdvancedReportResultStateExpired},
          {1, ZKPAdvancedReportResultStateExpired},
          {2, ZKPAdvancedReportResultStateValid},
          {2, ZKPAdvancedReportResultStateValid}}},
        {"coalesce", 0, {{2, ZKPAdvancedReportResultStateValid}}},
    };
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::make<NotifyingReport>();
        Recorder recorder;
        recorder.queue = delivery_;
        auto token = report->registerForResultChangeNotificationsForKeys(std::vector<std::string>{"a"}, delivery_,
                                                                         c.options, {}, recorder.block());
        // The client must be filed before the changes begin, so its registration is drained first.
        report->drain();
        // With delivery held back, all four notifications wait together, and the outcome no longer
        // depends on thread timing.
        delivery_->suspend();
        // Reading the key first creates its Idle value, whose serial number is the baseline for
        // the check below.
        const auto firstSerial = report->resultForKey("a", false)->serialNumber();
        // Round one takes value 1 through Calculating to Valid. The begin of round two expires it
        // and starts value 2, which the finish makes Valid. Read at delivery, the four
        // notifications give Expired, Expired, Valid, Valid. With options 0 only the last one is
        // left.
        for (int round = 0; round < 2; ++round) {
            report->reportProcessingDidBeginForKey("a");
            report->reportProcessingDidFinishForKey("a", {});
        }
        report->drain();
        delivery_->resume();
        deliver();
        const auto got = recorder.taken();
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, "a") << c.name;
            EXPECT_EQ(got[i].state, c.expected[i].second) << c.name << " " << i;
            // The begin reports make the values: serial numbers after the Idle value's.
            EXPECT_GT(got[i].serial, firstSerial) << c.name;
            EXPECT_FALSE(got[i].copy) << c.name;  // the engine's own value objects
        }
        // Begin and finish of one calculation carry the same value, so the serial numbers come in
        // two pairs.
        if (c.expected.size() == 4) {
            EXPECT_EQ(got[0].serial, got[1].serial);
            EXPECT_EQ(got[2].serial, got[3].serial);
            EXPECT_NE(got[0].serial, got[2].serial);
        }
        EXPECT_FALSE(recorder.offQueue) << c.name;
    }
}

// The three changes are none to filter 0, 0 to 1, and 1 to 2. Without the option only the last is
// delivered, and its previous filter is still filter 1: dropped changes are not merged into one
// step from none to filter 2.
TEST_F(ZKPAdvancedReportNotificationsTest, AFilterClientWithoutKeepAllGetsOnlyTheLastOfThreeChanges) {
    const struct {
        ZKPAdvancedReportNotificationOptions options;
        std::size_t delivered;
    } cases[] = {{0, 1}, {kZKPAdvancedReportNotificationKeepPendingFilterChanges, 3}};
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::make<NotifyingReport>();
        // Written on the delivery queue and read without a lock by the test, which is in order
        // only because deliver() has waited for the writes.
        std::vector<std::pair<std::shared_ptr<ZKPAdvancedReportFilter>, std::shared_ptr<ZKPAdvancedReportFilter>>> got;
        (void)report->registerForFilterChangeNotificationsOnQueue(
            delivery_, c.options,
            [&](const std::shared_ptr<ZKPAdvancedReport>& from, const auto& previous, const auto& current,
                const std::shared_ptr<base::Object>& context) {
                EXPECT_EQ(from, report);
                EXPECT_EQ(context, nullptr);
                got.emplace_back(previous, current);
            });
        report->drain();
        delivery_->suspend();
        std::vector<std::shared_ptr<ZKPAdvancedReportFilter>> filters;
        for (int i = 0; i < 3; ++i) {
            filters.push_back(std::make_shared<ZKPMutableAdvancedReportFilter>());
            report->updateFilter(filters.back());
        }
        report->drain();
        delivery_->resume();
        deliver();
        ASSERT_EQ(got.size(), c.delivered);
        EXPECT_EQ(got.back().first, filters[1]);
        EXPECT_EQ(got.back().second, filters[2]);
        if (c.delivered == 3) {
            EXPECT_EQ(got.front().first, nullptr);
        }
    }
}

// A null queue means the main queue, so the test must pump it before it looks at the recorder.
// Present state comes as a timestamped copy, unlike change notifications, which hand over the
// engine's own value.
TEST_F(ZKPAdvancedReportNotificationsTest, PresentStateOfAKeyNeverReadIsItsIdleValueOnTheMainQueueAndStartsNothing) {
    Recorder recorder;
    recorder.queue = base::DispatchQueue::main();
    (void)report_->registerForResultChangeNotificationsForKeys(std::vector<std::string>{"a"}, nullptr,
                                                               kZKPAdvancedReportNotificationSendPresentState, {},
                                                               recorder.block());
    report_->drain();
    zktest::pumpPending();
    const auto got = recorder.taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, "a");
    EXPECT_EQ(got[0].state, ZKPAdvancedReportResultStateIdle);
    EXPECT_TRUE(got[0].copy);
    EXPECT_FALSE(recorder.offQueue);
    EXPECT_TRUE(report_->begun.empty());
    EXPECT_EQ(report_->resultCollectionForKey("a", false)->state(), ZKPAdvancedReportResultStateIdle);

    // A filter client's present state: from none to the current filter.
    auto filter = std::make_shared<ZKPMutableAdvancedReportFilter>();
    // The filter is set before the client registers, so what the client sees can only come from
    // the present-state option and not from a change.
    report_->updateFilter(filter);
    std::vector<std::shared_ptr<ZKPAdvancedReportFilter>> seen;
    (void)report_->registerForFilterChangeNotificationsOnQueue(
        delivery_, kZKPAdvancedReportNotificationSendPresentState,
        [&](const auto&, const auto& previous, const auto& current, const auto&) {
            seen = {previous, current};
        });
    report_->drain();
    deliver();
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<ZKPAdvancedReportFilter>>{nullptr, filter}));
}

TEST_F(ZKPAdvancedReportNotificationsTest, ATokenWithdrawnBeforeItsRegistrationRanFilesTheClientDropsItAndDeliversNothing) {
    Recorder recorder;
    // Holding the serial queue makes the order certain: the registration, the counting block and
    // then the withdrawal wait in line.
    report_->serialQueue()->suspend();
    auto token = report_->registerForResultChangeNotificationsForKeys(
        std::nullopt, delivery_, kZKPAdvancedReportNotificationSendPresentState, {}, recorder.block());
    std::size_t filed = 0;
    // Queued between registration and withdrawal, so it sees the client filed and counts 1. After
    // the withdrawal has run, the count is 0.
    report_->serialQueue()->async([&] { filed = report_->serializedNotificationClientCount(); });
    report_->unregisterForAllNotificationsWithToken(token);
    EXPECT_FALSE(token->isValid());  // at once
    report_->serialQueue()->resume();
    report_->drain();
    // A later change checks that the dropped client gets nothing new either, besides not getting
    // the present state it asked for.
    report_->reportProcessingDidBeginForKey("a");
    report_->drain();
    deliver();
    EXPECT_EQ(filed, 1u);
    EXPECT_EQ(report_->clientCount(), 0u);
    EXPECT_TRUE(recorder.taken().empty());
}

TEST_F(ZKPAdvancedReportNotificationsTest, AWithdrawalStopsDeliveriesAlreadyQueued) {
    Recorder recorder;
    auto token = report_->registerForResultChangeNotificationsForKeys(std::nullopt, delivery_, 0, {}, recorder.block());
    report_->drain();
    delivery_->suspend();
    report_->reportProcessingDidBeginForKey("a");
    report_->drain();
    // The notification is already waiting on the suspended queue. No drain follows, so the
    // withdrawal must take effect without waiting for the serial queue.
    report_->unregisterForAllNotificationsWithToken(token);
    delivery_->resume();
    deliver();
    EXPECT_TRUE(recorder.taken().empty());
}

TEST_F(ZKPAdvancedReportNotificationsTest, AClientReleasedWithoutWithdrawalStaysRegisteredUntilTheReportGoes) {
    Recorder recorder;
    auto token = report_->registerForResultChangeNotificationsForKeys(std::vector<std::string>{"b"}, delivery_, 0, {},
                                                                      recorder.block());
    // A weak pointer watches the token without keeping it alive, so it shows whether the report
    // still holds it.
    std::weak_ptr<ZKPAdvancedReportNotifierToken> weakToken = token;
    token.reset();  // the owner lets go without withdrawing
    report_->drain();
    EXPECT_FALSE(weakToken.expired());
    report_->reportProcessingDidBeginForKey("b");
    report_->drain();
    deliver();
    ASSERT_EQ(recorder.taken().size(), 1u);
    EXPECT_EQ(recorder.taken()[0].state, ZKPAdvancedReportResultStateCalculating);
    EXPECT_EQ(report_->clientCount(), 1u);

    // The queues have been emptied by now, so the report is the last owner and releasing it must
    // free the token at once.
    report_.reset();
    EXPECT_TRUE(weakToken.expired());
}

// Deliveries must run without the result lock, since the closure reads a result and may report an
// expiry. Both keep options are set so that no notification is coalesced away and the count at the
// end is meaningful.
TEST_F(ZKPAdvancedReportNotificationsTest, ClientClosuresMayCallBackIntoTheReport) {
    // Shared with the closure by value, so the vector lives as long as the registered client.
    auto states = std::make_shared<std::vector<State>>();
    (void)report_->registerForResultChangeNotificationsForKeys(
        std::vector<std::string>{"a"}, delivery_, kZKPAdvancedReportNotificationKeepPendingOnNonValid |
                                                       kZKPAdvancedReportNotificationKeepPendingOnValid,
        {},
        [states](const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key, State state, const auto&) {
            EXPECT_FALSE(report->resultLock().isHeldByCurrentThread());
            states->push_back(state);
            (void)report->resultForKey(key, false);
            // Only a Valid state triggers the expiry, so the notification that the expiry causes
            // does not start another round.
            if (state == ZKPAdvancedReportResultStateValid) report->reportResultExpiredForKey(key);
        });
    report_->drain();
    report_->reportProcessingDidFinishForKey("a", {});  // not calculating: refused, still notified
    report_->reportProcessingDidBeginForKey("a");
    report_->reportProcessingDidFinishForKey("a", {});
    report_->drain();
    deliver();
    // The expiry reported inside the closure goes through the serial queue and then the delivery
    // queue again, so a second round of waiting is needed to see it.
    report_->drain();
    deliver();
    EXPECT_EQ(report_->resultCollectionForKey("a", false)->state(), ZKPAdvancedReportResultStateExpired);
    EXPECT_GE(states->size(), 4u);  // the refused finish, the begin, the finish, the expiry (the states as read at delivery)
}

TEST_F(ZKPAdvancedReportNotificationsTest, RegistrationsWithdrawalsAndChangesFromManyThreadsHoldUp) {
    auto delivered = std::make_shared<std::atomic<int>>(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([this, delivered, t] {
            for (int i = 0; i < 100; ++i) {
                // The loop variable t doubles as the options, so each thread registers with a
                // different value.
                auto token = report_->registerForResultChangeNotificationsForKeys(
                    std::nullopt, delivery_, t, {},
                    [delivered](const auto&, const auto&, State, const auto&) { ++*delivered; });
                // Registrations with i = 0, 3, ..., 99 are kept, which is 34 per thread and 102 in
                // all.
                if (i % 3) report_->unregisterForAllNotificationsWithToken(token);
            }
        });
    // Changes run against the registrations, alternating the two keys and replacing the filter
    // each time.
    threads.emplace_back([this] {
        for (int i = 0; i < 100; ++i) {
            report_->reportProcessingDidBeginForKey(i % 2 ? "a" : "b");
            report_->reportProcessingDidFinishForKey(i % 2 ? "a" : "b", {});
            report_->updateFilter(std::make_shared<ZKPMutableAdvancedReportFilter>());
        }
    });
    for (auto& thread : threads) thread.join();
    report_->drain();
    deliver();
    EXPECT_EQ(report_->clientCount(), 3u * 34u);  // every third registration of each thread stays
    // How many notifications arrive depends on timing and coalescing, so only their presence is
    // checked.
    EXPECT_GT(delivered->load(), 0);
}

#if ZK_DCHECK_IS_ON
// The allowed order is the result lock first, then a pending-list lock. Taking them the other way
// round could deadlock with a thread that follows the rule, so debug checks abort instead.
TEST(ZKPAdvancedReportLockOrderDeathTest, TheResultLockIsNeverTakenAfterAPendingListLock) {
    // This style runs the test afresh in a child process, because a plain fork would carry over
    // only the calling thread and not those behind the queues.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto report = ZKPAdvancedReport::make<NotifyingReport>();
    // The list belongs to no report, so the check goes by the kind of lock held and not by whose
    // it is.
    ZKPAdvancedReportLockedArray list;
    EXPECT_DEATH(
        {
            ZKPAdvancedReportLockedArray::Guard guard(list.mutex());
            (void)report->resultForKey("a", false);
        },
        "after a pending-list lock");
}
#endif

}  // namespace
