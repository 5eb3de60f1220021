/*
 * Checks, as truth tables, the yes/no answers that a ZKWUTMTaxState gives from a few flags and an
 * optional discount. The tables build the state directly, so each rule is tested without a
 * transaction, and many rows change one input of a row that holds to show that this input matters.
 * The last test fills the state from a sales transaction and the company info instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "CoreZK/support/TransactionModelHarness.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKWUTMTaxState.h"

using accountingtest::TransactionModelHarness;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

// An absent discount and a discount of zero are separate inputs, because some of the answers
// differ between them. The nonzero sample is negative.
const OptionalDecimal kNone;
const OptionalDecimal kZero = base::Decimal();
const OptionalDecimal kSome = base::Decimal::fromString("-5");

}  // namespace

// Absent and zero both read as zero, but just a discount that is present and zero counts as being
// zero. The next test depends on this difference.
TEST(ZKWUTMTaxStateTest, TheDiscountTests) {
    const struct {
        OptionalDecimal discount;
        bool readsZero;
        bool isZero;
    } cases[] = {{kNone, true, false}, {kZero, true, true}, {kSome, false, false}};
    for (const auto& c : cases) {
        const ZKWUTMTaxState state{.discount = c.discount};
        EXPECT_EQ(state.discountReadsZero(), c.readsZero);
        EXPECT_EQ(state.discountIsZero(), c.isZero);
    }
}

// The three answers need a state that includes tax and is not loading, and differ beyond that. The
// base also needs the flag vexo off and a discount that reads zero. The line tax needs vexo off
// but ignores the discount, as the kSome row shows. The summary tax ignores vexo but needs a
// discount that is present and zero.
TEST(ZKWUTMTaxStateTest, ConvertedBasesAndTaxes) {
    const struct {
        bool loading;
        bool vexo;
        bool includesTax;
        OptionalDecimal discount;
        bool keepsBase;
        bool lineTaxConverted;
        bool summaryTaxConverted;
    } cases[] = {
        {false, false, true, kZero, true, true, true},
        {false, false, true, kNone, true, true, false},  // an absent discount: a base kept, a tax recomputed
        {false, false, true, kSome, false, true, false},
        {false, true, true, kZero, false, false, true},
        {true, false, true, kZero, false, false, false},
        {false, false, false, kZero, false, false, false},
    };
    for (const auto& c : cases) {
        const ZKWUTMTaxState state{
            .loading = c.loading, .vexo = c.vexo, .includesTax = c.includesTax, .discount = c.discount};
        EXPECT_EQ(state.lineSummaryKeepsConvertedBase(), c.keepsBase);
        EXPECT_EQ(state.lineTaxIsConverted(false), c.lineTaxConverted);
        // Passing true rules out a converted line tax in every row, also where false allows it.
        EXPECT_FALSE(state.lineTaxIsConverted(true));
        EXPECT_EQ(state.summaryTaxIsConverted(), c.summaryTaxConverted);
    }
}

// The first row holds, and each other row flips one of its five inputs, so all five conditions are
// needed together.
TEST(ZKWUTMTaxStateTest, GrossMinusNetWithTheServicesPlatform) {
    const struct {
        bool loading;
        bool vexo;
        bool includesTax;
        bool copying;
        bool hasSummaries;
        bool adjusts;
    } cases[] = {
        {false, true, true, false, true, true},   {true, true, true, false, true, false},
        {false, false, true, false, true, false}, {false, true, false, false, true, false},
        {false, true, true, true, true, false},   {false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        // Running each row with all three discounts shows that the discount has no say in this
        // answer.
        for (const auto& discount : {kNone, kZero, kSome}) {
            const ZKWUTMTaxState state{.loading = c.loading,
                                       .vexo = c.vexo,
                                       .includesTax = c.includesTax,
                                       .copying = c.copying,
                                       .discount = discount};
            EXPECT_EQ(state.lineTaxMakesGrossMinusNet(c.hasSummaries), c.adjusts);
        }
    }
    // The summary follows the line's adjustment when the discount reads zero. With a discount of
    // -5 it does so just for shipping.
    const struct {
        OptionalDecimal discount;
        bool shipping;
        bool summaryTakes;
    } summaries[] = {
        {kNone, false, true},
        {kZero, false, true},
        {kSome, false, false},
        {kSome, true, true},
    };
    for (const auto& c : summaries)
        EXPECT_EQ(ZKWUTMTaxState{.discount = c.discount}.summaryTakesLineAdjustment(c.shipping),
                  c.summaryTakes);
}

// Without included tax neither answer holds. With it, a state that is not loading keeps the gross
// amount even if no raw one is there, while a loading state keeps it just when a raw one exists.
// The override has no such exception for loading, which is why the second row gives true and then
// false.
TEST(ZKWUTMTaxStateTest, GrossAmountsAndRates) {
    const struct {
        bool loading;
        bool includesTax;
        bool hasRawGross;
        bool keeps;
        bool overrideKeeps;
    } cases[] = {
        {false, true, false, true, true},  {true, true, true, true, false},
        {true, true, false, false, false}, {false, false, true, false, false},
        {true, false, true, false, false},
    };
    for (const auto& c : cases) {
        const ZKWUTMTaxState state{.loading = c.loading, .includesTax = c.includesTax};
        EXPECT_EQ(state.keepsRawGrossAmount(c.hasRawGross), c.keeps);
        EXPECT_EQ(state.overrideKeepsGrossAmount(), c.overrideKeeps);
    }
    // Types 0 and 2 derive a gross rate and type 1 does not; shipping never does in these rows,
    // even with type 0.
    const struct {
        bool shipping;
        std::int64_t type;
        bool derives;
    } rates[] = {{false, 0, true}, {false, 2, true}, {false, 1, false}, {true, 0, false}};
    for (const auto& c : rates) EXPECT_EQ(ZKWUTMTaxState::derivesGrossRate(c.shipping, c.type), c.derives);
}

// The vexo flag comes from the company info, so that has to be in the provider before of() runs.
// Loading, copying and the inclusion type come from the sale, where type 1 means that tax is
// included.
TEST(ZKWUTMTaxStateTest, ReadFromTheTransaction) {
    TransactionModelHarness harness(TransactionModelHarness::Profile::Global);
    auto info = std::make_shared<ZKPCompanyInfo>();
    info->setIsVexoEnabled(true);
    harness.provider().companyInfo = info;
    ZKPSalesTransaction sales;
    sales.setIsLoading(true);
    sales.setIsCopying(true);
    sales.setRawAmountTaxInclusionType(1);
    const auto state = ZKWUTMTaxState::of(sales);
    EXPECT_TRUE(state.loading);
    EXPECT_TRUE(state.vexo);
    EXPECT_TRUE(state.includesTax);
    EXPECT_TRUE(state.copying);
    // A sales transaction's discount reads 0 when none was set.
    EXPECT_EQ(state.discount, kZero);
}
