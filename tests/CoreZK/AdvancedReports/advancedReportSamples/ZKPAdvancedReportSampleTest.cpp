/*
 * Checks the sample report's two keys, a list that takes four seconds and a sum that takes two,
 * through starting, finishing, cancelling and expiring. Time is virtual: settle lets the queued
 * starts reach their delays, then advance moves the clock and pumps the main queue so that due
 * work runs. RecordingSample logs the notifications, which lets the tests check their number and
 * order as well as the final states.
 */
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSample.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSampleListResultValue.h"
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSampleSumResultValue.h"
#include "base/Clock.h"
#include "support/RunLoopPump.h"

namespace {

using State = ZKPAdvancedReportResultState;
using Sent = std::pair<std::string, State>;

// The sample report, recording what it sends to the key's result clients.
class RecordingSample : public ZKPAdvancedReportSample {
public:
    // Runs what the serial queue holds, and what that queued in turn (a filter change queues its expiry).
    void drain() {
        serialQueue()->sync([] {});
        serialQueue()->sync([] {});
    }
    std::vector<Sent> sent() {
        // Drain before taking the lock: blocks on the serial queue may record a notification and
        // need the same mutex, so waiting for them while holding it would deadlock.
        drain();
        std::lock_guard lock(mutex_);
        return sent_;
    }
    // Reads the result collection, which exists even for a key without a value class; resultForKey
    // returns null for such a key.
    State stateOf(std::string_view key) {
        drain();
        return resultCollectionForKey(key, false)->state();
    }
    // Lets queued starts reach their delays.
    void settle() {
        // The drain comes first because queued starts add their operations to the operation queue;
        // waiting there earlier could find it empty.
        drain();
        operationQueue()->waitUntilAllOperationsAreFinished();
    }

protected:
    // Replaces the sending with a log entry and does not call the base. It stores key and state at
    // this moment, so later changes of the value do not alter the log.
    void serializedSendChangeNotificationForResult(const std::shared_ptr<ZKPAdvancedReportResult>& value) override {
        std::lock_guard lock(mutex_);
        sent_.emplace_back(value->key(), value->state());
    }

private:
    std::mutex mutex_;
    std::vector<Sent> sent_;
};

class ZKPAdvancedReportSampleTest : public ::testing::Test {
protected:
    // Declared before the report, so virtual time is in force before the report is made and until
    // after it is destroyed.
    base::Clock::VirtualScope clock_;
    std::shared_ptr<RecordingSample> report_ = ZKPAdvancedReport::make<RecordingSample>();

    // Moves the virtual clock and lets the main queue run what became due.
    void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }
};

TEST_F(ZKPAdvancedReportSampleTest, FixedAnswersAndTimings) {
    EXPECT_EQ(ZKPAdvancedReportSample::expectedListResultValue(),
              (base::Array{base::Value(std::int64_t{1}), base::Value(std::int64_t{2}), base::Value(std::int64_t{3})}));
    // The sum belongs to the fixed list: 1 + 2 + 3 = 6.
    EXPECT_EQ(ZKPAdvancedReportSample::expectedSumResultValue(), base::Decimal::fromInt64(6));
    EXPECT_EQ(ZKPAdvancedReportSample::expectedListResultCalculationTime(), 4.0);
    EXPECT_EQ(ZKPAdvancedReportSample::expectedSumResultCalculationTime(), 2.0);
    EXPECT_EQ(report_->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{"list", "sum"}));
}

TEST_F(ZKPAdvancedReportSampleTest, SumIsValidTwoSecondsAfterItsStartAndListFourSeconds) {
    auto sum = report_->resultForKey(kSampleReportSumKey, true);
    auto list = report_->resultForKey(kSampleReportListKey, true);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->state(), ZKPAdvancedReportResultStateIdle);
    EXPECT_EQ(list->state(), ZKPAdvancedReportResultStateIdle);
    // The delays must begin at time zero, before the clock moves, or the steps below would not
    // line up with them.
    report_->settle();
    EXPECT_EQ(report_->stateOf("sum"), ZKPAdvancedReportResultStateCalculating);

    // At 1.9 seconds the sum is still calculating, and the further 0.1 reaches its two seconds.
    // The list needs the additional 2 seconds below to reach four.
    advance(1.9);
    EXPECT_EQ(report_->stateOf("sum"), ZKPAdvancedReportResultStateCalculating);
    advance(0.1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return report_->stateOf("sum") == ZKPAdvancedReportResultStateValid; }));
    auto sumValue = std::dynamic_pointer_cast<ZKPAdvancedReportSampleSumResultValue>(report_->resultForKey("sum", false));
    ASSERT_NE(sumValue, nullptr);
    EXPECT_EQ(sumValue->sum(), base::Decimal::fromInt64(6));
    EXPECT_EQ(report_->stateOf("list"), ZKPAdvancedReportResultStateCalculating);

    advance(2);
    ASSERT_TRUE(zktest::pumpUntil([&] { return report_->stateOf("list") == ZKPAdvancedReportResultStateValid; }));
    auto listValue =
        std::dynamic_pointer_cast<ZKPAdvancedReportSampleListResultValue>(report_->resultForKey("list", false));
    ASSERT_NE(listValue, nullptr);
    EXPECT_EQ(listValue->list(), ZKPAdvancedReportSample::expectedListResultValue());
    EXPECT_TRUE(report_->operationsTable().empty());

    const auto sent = report_->sent();
    // The valid sum must be announced once, without a repeat when the list finishes later.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent{"sum", ZKPAdvancedReportResultStateValid}), 1);
    EXPECT_EQ(sent.back(), (Sent{"list", ZKPAdvancedReportResultStateValid}));
}

TEST_F(ZKPAdvancedReportSampleTest, ListCancelledDuringItsDelayShowsCanceledAtOnceAndOnceMoreWhenTheDelayEnds) {
    (void)report_->resultForKey(kSampleReportListKey, true);
    report_->settle();
    // Counts the notifications of the start, so that the checks below see just those caused by the
    // cancel.
    const auto before = report_->sent().size();
    report_->cancelCalculationForKey(std::string(kSampleReportListKey));
    auto sent = report_->sent();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back(), (Sent{"list", ZKPAdvancedReportResultStateCanceled}));
    EXPECT_TRUE(report_->operationsTable().empty());

    // The delay was not cut short by the cancel. When its four seconds are over, the calculation
    // finds itself cancelled and reports that a second time.
    advance(4);
    ASSERT_TRUE(zktest::pumpUntil([&] { return report_->sent().size() == before + 2; }));
    sent = report_->sent();
    EXPECT_EQ(sent.back(), (Sent{"list", ZKPAdvancedReportResultStateCanceled}));
    EXPECT_EQ(report_->stateOf("list"), ZKPAdvancedReportResultStateCanceled);
    auto value = std::dynamic_pointer_cast<ZKPAdvancedReportSampleListResultValue>(report_->resultForKey("list", false));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->list().empty());  // nothing was finished
}

TEST_F(ZKPAdvancedReportSampleTest, ADifferentFilterExpiresBothKeys) {
    (void)report_->resultForKey(kSampleReportListKey, true);
    (void)report_->resultForKey(kSampleReportSumKey, true);
    report_->settle();
    // Four seconds cover both delays, as the sum is due after two.
    advance(4);
    ASSERT_TRUE(zktest::pumpUntil([&] {
        return report_->stateOf("list") == ZKPAdvancedReportResultStateValid &&
               report_->stateOf("sum") == ZKPAdvancedReportResultStateValid;
    }));

    auto filter = std::make_shared<ZKPMutableAdvancedReportFilter>();
    filter->setSearchTerm("acme");
    report_->updateFilter(filter);
    EXPECT_EQ(report_->stateOf("list"), ZKPAdvancedReportResultStateExpired);
    EXPECT_EQ(report_->stateOf("sum"), ZKPAdvancedReportResultStateExpired);

    // A calculation in progress is cancelled by a different filter; an equal one changes nothing.
    (void)report_->resultForKey(kSampleReportSumKey, true);
    report_->settle();
    // A copy is another object with equal content, which shows that the filter's content decides
    // and not its address.
    auto same = std::static_pointer_cast<ZKPAdvancedReportFilter>(filter->copy());
    report_->updateFilter(same);
    EXPECT_EQ(report_->stateOf("sum"), ZKPAdvancedReportResultStateCalculating);
    auto other = std::make_shared<ZKPMutableAdvancedReportFilter>();
    other->setSearchTerm("zenith");
    report_->updateFilter(other);
    EXPECT_EQ(report_->stateOf("sum"), ZKPAdvancedReportResultStateExpired);  // Expired before it started
    EXPECT_TRUE(report_->operationsTable().empty());
    // Passes the moment at which the cancelled sum was due. Its late end must not replace Expired
    // with Canceled or Valid.
    advance(2);
    zktest::pumpPending();
    EXPECT_EQ(report_->stateOf("sum"), ZKPAdvancedReportResultStateExpired);
}

// An unknown key is refused without side effects: no operation, no notification and no value, and
// its state reads as Indeterminate.
TEST_F(ZKPAdvancedReportSampleTest, AnotherKeyHasNoValueClassAndStartsNothing) {
    EXPECT_FALSE(report_->_valueClassForResultKey("other"));
    EXPECT_EQ(report_->newResultValueForKey("other"), nullptr);
    EXPECT_EQ(report_->resultForKey("other", true), nullptr);
    report_->settle();
    EXPECT_TRUE(report_->operationsTable().empty());
    EXPECT_TRUE(report_->sent().empty());
    EXPECT_EQ(report_->stateOf("other"), ZKPAdvancedReportResultStateIndeterminate);
}

}  // namespace
