/*
 * Checks the collection that holds a key's current and pending values and derives one state from
 * the two. Most tests are tables: collectionWith() puts values in given states straight into the
 * two slots, and the test then reads the derived state or asks for a transition. A missing value,
 * written as none or nullopt, is a null pointer and not a value in some state. The later tests
 * cover the readers and the copy of a collection.
 */
#include "AdvancedReports/ZKPAdvancedReportResultCollection.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr auto I = ZKPAdvancedReportResultStateIndeterminate;
constexpr auto NA = ZKPAdvancedReportResultStateNotApplicable;
constexpr auto Idle = ZKPAdvancedReportResultStateIdle;
constexpr auto C = ZKPAdvancedReportResultStateCanceled;
constexpr auto E = ZKPAdvancedReportResultStateExpired;
constexpr auto Calc = ZKPAdvancedReportResultStateCalculating;
constexpr auto V = ZKPAdvancedReportResultStateValid;

// No state gives no value at all, so the tables can express an empty slot.
std::shared_ptr<ZKPAdvancedReportResult> valueIn(std::optional<ZKPAdvancedReportResultState> state) {
    if (!state) return nullptr;
    auto value = std::make_shared<ZKPAdvancedReportResult>();
    value->setState(*state);
    return value;
}

// Both slots are set directly without a transition, so a row can start from any pair of states.
std::shared_ptr<ZKPAdvancedReportResultCollection> collectionWith(std::optional<ZKPAdvancedReportResultState> current,
                                                                  std::optional<ZKPAdvancedReportResultState> pending) {
    auto collection = std::make_shared<ZKPAdvancedReportResultCollection>("key");
    collection->setCurrentValue(valueIn(current));
    collection->setPendingValue(valueIn(pending));
    return collection;
}

std::optional<ZKPAdvancedReportResultState> stateOf(const std::shared_ptr<ZKPAdvancedReportResult>& value) {
    return value ? std::optional(value->state()) : std::nullopt;
}

// A Valid current value wins even over a running calculation. Next comes a Calculating pending
// value, then an Expired current value, which outranks a Canceled pending one: E with C gives E,
// while Idle with C gives C. A Canceled current value with nothing pending counts for nothing and
// gives I.
TEST(ZKPAdvancedReportResultCollectionTest, DerivedStateTakesTheFirstRuleThatApplies) {
    const struct {
        std::optional<ZKPAdvancedReportResultState> current, pending;
        ZKPAdvancedReportResultState derived;
    } cases[] = {
        {V, std::nullopt, V}, {V, Calc, V},  {Idle, Calc, Calc}, {E, Calc, Calc},  {E, C, E},
        {Idle, C, C},         {C, C, C},     {NA, std::nullopt, NA}, {Idle, std::nullopt, Idle},
        {C, std::nullopt, I}, {std::nullopt, std::nullopt, I}, {std::nullopt, Calc, Calc},
    };
    for (const auto& c : cases) {
        auto collection = collectionWith(c.current, c.pending);
        // In the messages, -1 marks an empty slot.
        EXPECT_EQ(collection->state(), c.derived)
            << (c.current ? *c.current : -1) << "/" << (c.pending ? *c.pending : -1);
    }
}

// The answer tells whether the request was accepted, not whether the derived state now equals it:
// cancelling E with Calc answers true and still derives E. A refused request leaves both slots as
// they were. Starting retires the current value, Idle to C and V to E, and puts a Calculating
// value beside it. Finishing moves the pending value into the current slot. The state 64 is none
// of the known ones and empties both slots.
TEST(ZKPAdvancedReportResultCollectionTest, TransitionsFollowTheTable) {
    const auto none = std::optional<ZKPAdvancedReportResultState>();
    const struct {
        std::optional<ZKPAdvancedReportResultState> current, pending;
        ZKPAdvancedReportResultState requested;
        bool answer;
        std::optional<ZKPAdvancedReportResultState> currentAfter, pendingAfter;
        ZKPAdvancedReportResultState derivedAfter;
    } cases[] = {
        // The state asked for is already the derived one.
        {V, none, V, true, V, none, V},
        {NA, none, NA, true, NA, none, NA},
        {Idle, Calc, NA, true, NA, none, NA},
        {none, none, Idle, true, Idle, none, Idle},
        {NA, none, Idle, true, Idle, none, Idle},
        {V, none, Idle, false, V, none, V},
        {Idle, Calc, C, true, Idle, C, C},
        {E, Calc, C, true, E, C, E},
        {V, none, C, false, V, none, V},
        {V, none, E, true, E, none, E},
        {Idle, Calc, E, false, Idle, Calc, Calc},  // an expiry of a calculating collection is refused
        {Idle, none, Calc, true, C, Calc, Calc},
        {V, none, Calc, true, E, Calc, Calc},
        {Idle, Calc, V, true, V, none, V},
        {E, none, V, false, E, none, E},  // a finish with no calculation is refused
        {Idle, C, V, false, Idle, C, C},
        {V, Calc, 64, true, none, none, I},
    };
    for (const auto& c : cases) {
        auto collection = collectionWith(c.current, c.pending);
        // Kept from before the transition, so that its final state can still be read after the
        // collection has let go of it.
        auto oldPending = collection->pendingValue();
        const bool answer = collection->transitionToState(c.requested, valueIn(Idle));
        const auto where = ::testing::Message() << (c.current ? *c.current : -1) << "/" << (c.pending ? *c.pending : -1)
                                                << " -> " << c.requested;
        EXPECT_EQ(answer, c.answer) << where;
        EXPECT_EQ(stateOf(collection->currentValue()), c.currentAfter) << where;
        EXPECT_EQ(stateOf(collection->pendingValue()), c.pendingAfter) << where;
        EXPECT_EQ(collection->state(), c.derivedAfter) << where;
        // Applies when the pending value was dropped and not promoted to current, as in Idle with
        // Calc going to NA. Anyone still holding that value must not see it as Calculating
        // forever.
        if (oldPending && !collection->pendingValue() && collection->currentValue() != oldPending) {
            EXPECT_TRUE(oldPending->state() == C || oldPending->state() == E) << where;  // finished when dropped
        }
    }
}

// The slots go from V alone to E with Calc and then to E with C, so the old result stays available
// as expired. From Idle they go to C with Calc and then C with C: there was no earlier result to
// fall back on, so the cancellation shows.
TEST(ZKPAdvancedReportResultCollectionTest, AValidCollectionStartedAndCancelledShowsExpired) {
    auto collection = collectionWith(V, std::nullopt);
    auto former = collection->currentValue();
    EXPECT_TRUE(collection->transitionToState(Calc, valueIn(Idle)));
    EXPECT_EQ(collection->state(), Calc);
    EXPECT_EQ(former->state(), E);
    // Cancelling needs no new value, so null is accepted here.
    EXPECT_TRUE(collection->transitionToState(C, nullptr));
    EXPECT_EQ(collection->state(), E);

    auto fromIdle = collectionWith(Idle, std::nullopt);
    EXPECT_TRUE(fromIdle->transitionToState(Calc, valueIn(Idle)));
    EXPECT_TRUE(fromIdle->transitionToState(C, nullptr));
    EXPECT_EQ(fromIdle->state(), C);
}

// While a calculation runs over an expired result, progress comes from the pending value and the
// best available result is still the expired one. The unexpired readers return null then and do
// not fall back on the pending value.
TEST(ZKPAdvancedReportResultCollectionTest, Readers) {
    auto calculating = collectionWith(E, Calc);
    calculating->pendingValue()->setCalculationProgressFraction(0.25);
    EXPECT_TRUE(calculating->isCalculating());
    EXPECT_EQ(calculating->calculationProgressFraction(), 0.25);
    EXPECT_EQ(calculating->valueBeingCalculated(), calculating->pendingValue());
    EXPECT_EQ(calculating->bestAvailableCalculatedValue(), calculating->currentValue());
    EXPECT_TRUE(calculating->hasExpiredValue());
    EXPECT_EQ(calculating->expiredValue(), calculating->currentValue());
    EXPECT_EQ(calculating->unexpiredValue(), nullptr);
    EXPECT_EQ(calculating->unexpiredValidValue(), nullptr);
    EXPECT_EQ(calculating->pendingOrCurrentValue(), calculating->pendingValue());

    auto valid = collectionWith(V, std::nullopt);
    EXPECT_TRUE(valid->hasValidValue());
    // Without a calculation the progress is a marker and not a fraction such as 0.
    EXPECT_EQ(valid->calculationProgressFraction(), kZKPAdvancedReportResultProgressNotCalculating);
    EXPECT_EQ(valid->valueBeingCalculated(), nullptr);
    EXPECT_EQ(valid->unexpiredValidValue(), valid->currentValue());
    EXPECT_EQ(valid->unexpiredValue(), valid->currentValue());
    EXPECT_EQ(valid->pendingOrCurrentValue(), valid->currentValue());

    auto idle = collectionWith(Idle, std::nullopt);
    // An Idle value has never been calculated, so it is not offered as a result.
    EXPECT_EQ(idle->bestAvailableCalculatedValue(), nullptr);
    EXPECT_EQ(idle->expiredValue(), nullptr);

    auto notApplicable = ZKPAdvancedReportResultCollection::notApplicableResult();
    EXPECT_EQ(notApplicable->key(), "");
    EXPECT_EQ(notApplicable->state(), NA);
}

// The values in the copy are new objects that count as the same results as the originals. They
// carry a timestamp, and the copied pair derives the same state.
TEST(ZKPAdvancedReportResultCollectionTest, ACopyHoldsCopiesOfBothValues) {
    auto collection = collectionWith(E, Calc);
    auto copy = collection->copyCollection();
    EXPECT_EQ(copy->key(), "key");
    ASSERT_NE(copy->currentValue(), nullptr);
    ASSERT_NE(copy->pendingValue(), nullptr);
    EXPECT_NE(copy->currentValue(), collection->currentValue());
    EXPECT_TRUE(copy->currentValue()->isSameResultAs(*collection->currentValue()));
    EXPECT_TRUE(copy->pendingValue()->isSameResultAs(*collection->pendingValue()));
    EXPECT_TRUE(copy->currentValue()->timestamp());
    EXPECT_EQ(copy->state(), Calc);
}

}  // namespace
