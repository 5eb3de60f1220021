/*
 * Checks a single result value: its state texts, its serial number as identity, what a copy keeps
 * or drops, and how it is brought to a final state. Serial numbers decide whether two objects are
 * the same result, while timestamps, which only copies carry here, decide which is newer.
 */
#include "AdvancedReports/ZKPAdvancedReportResult.h"

#include <gtest/gtest.h>

#include "base/Clock.h"

namespace {

// Only a single known bit has a text: 3 combines the bits 1 and 2 and is reported as unknown, as
// is 64, the bit after Valid. The progress markers are negative, so they cannot be mistaken for a
// fraction from 0 to 1.
TEST(ZKPAdvancedReportResultTest, StatesAreSingleBitsWithTheirTexts) {
    const struct {
        ZKPAdvancedReportResultState state;
        const char* text;
    } cases[] = {
        {0, "Indeterminate"}, {1, "Not Applicable"}, {2, "Idle"},           {4, "Canceled"},
        {8, "Expired"},       {16, "Calculating"},   {32, "Valid"},         {3, "Unknown state '3'"},
        {64, "Unknown state '64'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZKPAdvancedReportResult::stringForState(c.state), c.text) << c.state;
    EXPECT_EQ(ZKPAdvancedReportResultStateCanceled, 4);
    EXPECT_EQ(ZKPAdvancedReportResultStateValid, 32);
    EXPECT_EQ(kZKPAdvancedReportResultProgressNotCalculating, -1.0);
    EXPECT_EQ(kZKPAdvancedReportResultProgressIndeterminate, -2.0);
    EXPECT_EQ(kZKPAdvancedReportResultProgressCanceled, -3.0);
    EXPECT_EQ(kZKPAdvancedReportResultProgressNotSpecified, -999.0);
}

TEST(ZKPAdvancedReportResultTest, ANewValueIsIdleWithTheNextSerialNumber) {
    ZKPAdvancedReportResult first;
    ZKPAdvancedReportResult second;
    EXPECT_GE(first.serialNumber(), 1);
    // Numbers come from a counter shared by all values, so this holds only while nothing else
    // creates a value between the two lines above.
    EXPECT_EQ(second.serialNumber(), first.serialNumber() + 1);
    EXPECT_EQ(first.state(), ZKPAdvancedReportResultStateIdle);
    EXPECT_EQ(first.stateString(), "Idle");
    EXPECT_FALSE(first.timestamp());
    EXPECT_EQ(first.calculationProgressFraction(), 0);
    EXPECT_EQ(ZKPAdvancedReportResult::notApplicableResultValue()->state(), ZKPAdvancedReportResultStateNotApplicable);
}

TEST(ZKPAdvancedReportResultTest, ACopyKeepsTheIdentityTakesTheTimeOfCopyingAndNotTheProgress) {
    // Virtual time stands still until it is advanced, so the copy's timestamp can be compared with
    // now() exactly.
    base::Clock::VirtualScope clock;
    ZKPAdvancedReportResult value;
    value.setKey("sum");
    value.setState(ZKPAdvancedReportResultStateValid);
    value.setCalculationProgressFraction(0.5);
    auto copy = value.copyResult();
    EXPECT_EQ(copy->key(), "sum");
    EXPECT_EQ(copy->state(), ZKPAdvancedReportResultStateValid);
    EXPECT_EQ(copy->serialNumber(), value.serialNumber());
    EXPECT_TRUE(copy->isSameResultAs(value));
    EXPECT_EQ(copy->timestamp(), base::Clock::now());
    EXPECT_EQ(copy->calculationProgressFraction(), 0);

    // Without this step both copies would have the same timestamp and neither would be newer.
    base::Clock::advance(1);
    auto later = value.copyResult();
    EXPECT_TRUE(later->isNewerThanResult(*copy));
    EXPECT_FALSE(copy->isNewerThanResult(*later));
    EXPECT_FALSE(value.isNewerThanResult(ZKPAdvancedReportResult()));  // neither has a timestamp
    // One timestamp is not enough: a copy is not newer than an original that has none.
    EXPECT_FALSE(later->isNewerThanResult(value));
    // A fresh value has its own serial number and so is another result.
    EXPECT_FALSE(value.isSameResultAs(ZKPAdvancedReportResult()));
}

// Canceled and Expired are already final and stay. Valid becomes Expired, since it held a usable
// result, and the other states become Canceled. The method both stores the new state and returns
// it.
TEST(ZKPAdvancedReportResultTest, TerminalStates) {
    const struct {
        ZKPAdvancedReportResultState from, to;
    } cases[] = {
        {ZKPAdvancedReportResultStateCanceled, ZKPAdvancedReportResultStateCanceled},
        {ZKPAdvancedReportResultStateExpired, ZKPAdvancedReportResultStateExpired},
        {ZKPAdvancedReportResultStateValid, ZKPAdvancedReportResultStateExpired},
        {ZKPAdvancedReportResultStateIdle, ZKPAdvancedReportResultStateCanceled},
        {ZKPAdvancedReportResultStateCalculating, ZKPAdvancedReportResultStateCanceled},
        {ZKPAdvancedReportResultStateNotApplicable, ZKPAdvancedReportResultStateCanceled},
        {ZKPAdvancedReportResultStateIndeterminate, ZKPAdvancedReportResultStateCanceled},
    };
    for (const auto& c : cases) {
        ZKPAdvancedReportResult value;
        value.setState(c.from);
        EXPECT_EQ(value.setToTerminalState(), c.to) << c.from;
        EXPECT_EQ(value.state(), c.to);
    }
}

}  // namespace
