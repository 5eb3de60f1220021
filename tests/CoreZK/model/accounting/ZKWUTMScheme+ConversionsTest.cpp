/*
 * Exercises the conversions between unit price, net amount, gross amount and tax for lines that
 * carry tax codes. A list of usages says which rates apply, in which order, and whether a rate is
 * charged on the net or on an earlier tax. From net to gross, the scheme taxes each usage in turn
 * and adds up; from gross to net, it first divides by a combined factor to get a provisional net
 * at seven places. Both directions also return one summary per usage, in the order of the list.
 * Amounts are compared as text, which drops trailing zeros.
 */
#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/UTMTaxCodes.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKWUTMScheme.h"

using accountingtest::TransactionModelHarness;
using accountingtest::UTMTaxCodes;
using OptionalDecimal = std::optional<base::Decimal>;
using UsageList = ZKWUTMScheme::UsageList;

namespace {

// A null pointer in a table stands for a missing value, which these conversions treat differently
// from zero.
OptionalDecimal opt(const char* text) {
    return text ? OptionalDecimal(base::Decimal::fromString(text)) : std::nullopt;
}

// The text of an answer, "none" for no value.
std::string text(const OptionalDecimal& value) { return value ? value->toString() : "none"; }

class UTMConversionsTest : public ::testing::Test {
protected:
    // The Global profile puts tax codes on the line items. The last test turns that off and gets
    // no tax at all.
    TransactionModelHarness harness_{TransactionModelHarness::Profile::Global};
    // Later than the effective date used in the summaries test, so the dated rate is already in
    // force on this day.
    const std::optional<base::Date> day_ = base::Date(1'700'000'000.0);
};

}  // namespace

TEST_F(UTMConversionsTest, PriceAndAmountBothWays) {
    // Amounts are rounded to two places, with halves going away from zero: -2.345 becomes -2.35.
    // In the second row 1.00166665 times 3 is 3.00499995, which rounds to 3. If either factor is
    // missing there is no amount.
    const struct {
        const char* price;
        const char* quantity;
        const char* amount;
    } toAmount[] = {
        {"1.123456789", "3", "3.37"},
        // The exact price times the quantity, rounded once (a price rounded first would give 3.01).
        {"1.00166665", "3", "3"},
        {"-2.345", "1", "-2.35"},
        {nullptr, "3", nullptr},
        {"10", nullptr, nullptr},
    };
    for (const auto& c : toAmount) {
        EXPECT_EQ(text(ZKWUTMScheme::amountFromUnitPrice(opt(c.price), opt(c.quantity))), text(opt(c.amount)))
            << c.price << " x " << (c.quantity ? c.quantity : "none");
        // The gross pair follows the same arithmetic, so the same table must hold for it.
        EXPECT_EQ(text(ZKWUTMScheme::grossAmountFromGrossRate(opt(c.price), opt(c.quantity))),
                  text(opt(c.amount)))
            << "gross " << (c.price ? c.price : "none");
    }

    // Prices keep seven places, so 10.00 / 3 is 3.3333333. A missing quantity counts as one. A
    // quantity of zero gives a price of 0 instead of a division, and it does so even when the
    // amount is missing; with any other quantity a missing amount means no price.
    const struct {
        const char* amount;
        const char* quantity;
        const char* price;
    } toPrice[] = {
        {"10.00", nullptr, "10"}, {"10.00", "3", "3.3333333"}, {"10.00", "0", "0"},
        {"-7.5", "0", "0"},       {nullptr, "0", "0"},         {nullptr, "3", nullptr},
    };
    for (const auto& c : toPrice)
        EXPECT_EQ(text(ZKWUTMScheme::unitPriceFromAmount(opt(c.amount), opt(c.quantity))), text(opt(c.price)))
            << (c.amount ? c.amount : "none") << " / " << (c.quantity ? c.quantity : "none");
}

TEST_F(UTMConversionsTest, GrossRate) {
    // When tax applies, the rate is the gross amount over the quantity and the unit price plays no
    // part: 120 / 3 is 40. Zero quantity is decided first and gives 0 with or without tax.
    const struct {
        const char* gross;
        const char* quantity;
        const char* price;
        bool applicable;
        const char* rate;
    } cases[] = {
        {"120.00", "3", "33.3", true, "40"},
        {"100.00", "3", "30", true, "33.3333333"},
        {"100.00", nullptr, "30", true, "100"},
        // Without tax the unit price as given, whatever the gross amount.
        {"120.00", "3", "12.3456789", false, "12.3456789"},
        {"999", "2", nullptr, false, nullptr},
        {"120.00", "0", "40", true, "0"},
        {"120.00", "0", "40", false, "0"},
    };
    const auto scheme = ZKWUTMScheme::sharedInstance();
    for (const auto& c : cases)
        EXPECT_EQ(
            text(scheme->grossRateFromGrossAmount(opt(c.gross), opt(c.quantity), opt(c.price), c.applicable)),
            text(opt(c.rate)))
            << c.gross << " " << (c.quantity ? c.quantity : "none") << " " << c.applicable;
}

TEST_F(UTMConversionsTest, TaxOfAnAmountWithAHandler) {
    // 20 % of 83.3333333 is 16.66666666. Without a handler it is rounded to two places; the rate
    // handler keeps seven and gives 16.6666667.
    EXPECT_EQ(text(ZKWUTMScheme::taxAmountFromAmount(opt("83.3333333"), opt("20"))), "16.67");
    EXPECT_EQ(text(ZKWUTMScheme::taxAmountFromAmount(opt("83.3333333"), opt("20"),
                                                     ZKPTransaction::rateRoundingHandler())),
              "16.6666667");
    EXPECT_EQ(text(ZKWUTMScheme::taxAmountFromAmount(std::nullopt, opt("20"))), "none");
    // The adjustment is what the tax lacks to close the gap between net and gross: 110 - 100 -
    // 9.99 leaves 0.01.
    EXPECT_EQ(text(ZKWUTMScheme::taxAdjustmentForAmount(opt("100"), opt("110"), opt("9.99"))), "0.01");
}

TEST_F(UTMConversionsTest, SummariesForAnAmountOnePerUsageAtTheDaysPercent) {
    auto dated = UTMTaxCodes::rate("0", std::string("9"));
    // With the plain rate removed, the percent can come only from the dated list, so 12.5 below
    // proves that the day was looked up.
    dated->setTaxRate(std::nullopt);
    auto later = std::make_shared<ZKPEffectiveTaxRateInfo>();
    later->setRateValue(UTMTaxCodes::dec("12.5"));
    later->setEffectiveDate(base::Date(1'600'000'000.0));
    dated->setEffectiveRatesList({later});
    const UsageList usages = {UTMTaxCodes::usage(UTMTaxCodes::rate("20", std::string("1"))),
                              UTMTaxCodes::usage(dated)};
    const auto summaries = ZKWUTMScheme::taxItemSummariesForAmount(opt("50"), usages, day_);
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0]->taxItem(), usages[0]->salesTax());
    EXPECT_EQ(text(summaries[0]->taxPercent()), "20");
    EXPECT_EQ(text(summaries[1]->taxPercent()), "12.5");
    // These summaries are a starting point: base and percent are filled in, but the tax is still
    // 0, not 10 for the 20 % rate on 50.
    for (const auto& summary : summaries) {
        EXPECT_EQ(text(summary->taxableNetSubtotal()), "50");
        EXPECT_EQ(text(summary->taxAmount()), "0");
    }
}

TEST_F(UTMConversionsTest, OneRateBothWays) {
    const UsageList usages = {UTMTaxCodes::usage(UTMTaxCodes::rate("20", std::string("1")))};
    // 20 % of 100 is 20, and the sum is 120. The single summary keeps the net as its base.
    const auto gross = ZKWUTMScheme::grossAmountFromAmount(opt("100.00"), usages, day_, std::nullopt);
    EXPECT_EQ(text(gross.grossAmount), "120");
    EXPECT_EQ(text(gross.taxAmount), "20");
    ASSERT_TRUE(gross.taxItemSummaries);
    ASSERT_EQ(gross.taxItemSummaries->size(), 1u);
    EXPECT_EQ(text(gross.taxItemSummaries->front()->taxableNetSubtotal()), "100");

    // The second row divides 100 by 1.2 to get 83.3333333, rounds the net to 83.33 and the tax to
    // 16.67, and the two add up to the gross again. The vexo flag changes the places of the tax
    // and leaves the net alone.
    const struct {
        const char* gross;
        bool vexo;
        const char* net;
        const char* tax;
    } cases[] = {
        {"120.00", false, "100", "20"},
        {"100.00", false, "83.33", "16.67"},
        // A services-platform company keeps the tax to 7 places; the net is still to 2.
        {"100.00", true, "83.33", "16.6666667"},
    };
    for (const auto& c : cases) {
        const auto net =
            ZKWUTMScheme::amountFromGrossAmount(opt(c.gross), usages, day_, std::nullopt, c.vexo);
        EXPECT_EQ(text(net.amount), c.net) << c.gross << " " << c.vexo;
        EXPECT_EQ(text(net.taxAmount), c.tax) << c.gross << " " << c.vexo;
        ASSERT_TRUE(net.taxItemSummaries);
        // The summary has to carry the tax with the same rounding as the total, or the details
        // would not match it.
        EXPECT_EQ(text(net.taxItemSummaries->front()->taxAmount()), c.tax);
    }
    // The provisional net is the value before the rounding to cents, hence the seven places.
    EXPECT_EQ(
        text(ZKWUTMScheme::provisionalNetAmountForGrossAmount(opt("100.00"), usages, day_, std::nullopt)),
        "83.3333333");
    // A missing gross amount gives a missing net, not a zero.
    EXPECT_EQ(
        text(ZKWUTMScheme::amountFromGrossAmount(std::nullopt, usages, day_, std::nullopt, false).amount),
        "none");
}

TEST_F(UTMConversionsTest, TaxOnTax) {
    auto ten = UTMTaxCodes::rate("10", std::string("1"));
    auto five = UTMTaxCodes::rate("5", std::string("2"));
    {
        // Applicability 2: 5 % of the net plus the first tax; factor 1.155.
        const UsageList usages = {UTMTaxCodes::usage(ten), UTMTaxCodes::usage(five, 2, 1)};
        // The factor is 1 + 0.1 + 0.05 x 1.1 = 1.155, and 115.50 / 1.155 is exactly 100.
        EXPECT_EQ(
            text(ZKWUTMScheme::provisionalNetAmountForGrossAmount(opt("115.50"), usages, day_, std::nullopt)),
            "100");
        const auto net =
            ZKWUTMScheme::amountFromGrossAmount(opt("115.50"), usages, day_, std::nullopt, false);
        EXPECT_EQ(text(net.amount), "100");
        EXPECT_EQ(text(net.taxAmount), "15.5");
        ASSERT_TRUE(net.taxItemSummaries);
        EXPECT_EQ(text((*net.taxItemSummaries)[0]->taxAmount()), "10");
        EXPECT_EQ(text((*net.taxItemSummaries)[1]->taxAmount()), "5.5");
        // The second usage points to the first by its order, 1, so its base is 100 plus the tax of
        // 10; 5 % of 110 gives the 5.5 above.
        EXPECT_EQ(text((*net.taxItemSummaries)[1]->taxableNetSubtotal()), "110");
    }
    {
        // Applicability 1: 5 % of the first tax, an effective rate of 0.005 on the net.
        const UsageList usages = {UTMTaxCodes::usage(ten), UTMTaxCodes::usage(five, 1, 1)};
        const auto gross = ZKWUTMScheme::grossAmountFromAmount(opt("100.00"), usages, day_, std::nullopt);
        ASSERT_TRUE(gross.taxItemSummaries);
        EXPECT_EQ(text((*gross.taxItemSummaries)[1]->taxAmount()), "0.5");
        // Under applicability 1 the base is the first tax alone, without the net: 5 % of 10 is
        // 0.5.
        EXPECT_EQ(text((*gross.taxItemSummaries)[1]->taxableNetSubtotal()), "10");
        EXPECT_EQ(text(gross.grossAmount), "110.5");
        // With the first rate left out of the factor only the 0.005 divides: 100.50 / 1.005.
        EXPECT_EQ(text(ZKWUTMScheme::provisionalNetAmountForGrossAmount(opt("100.50"), usages, day_,
                                                                        std::vector<std::string>{"1"})),
                  "100");
        // With no rate left out the factor is 1 + 0.1 + 0.005, so 110.50 leads back to the 100
        // this gross came from.
        EXPECT_EQ(
            text(ZKWUTMScheme::provisionalNetAmountForGrossAmount(opt("110.50"), usages, day_, std::nullopt)),
            "100");
    }
}

TEST_F(UTMConversionsTest, AnIgnoredRateKeepsItsTaxOutOfTheTotal) {
    const UsageList usages = {UTMTaxCodes::usage(UTMTaxCodes::rate("10", std::string("1"))),
                              UTMTaxCodes::usage(UTMTaxCodes::rate("5", std::string("2")))};
    // Rates are left out by their id, not by their position in the list.
    const std::vector<std::string> ignored = {"1"};
    const auto gross = ZKWUTMScheme::grossAmountFromAmount(opt("100.00"), usages, day_, ignored);
    EXPECT_EQ(text(gross.taxAmount), "5");
    EXPECT_EQ(text(gross.grossAmount), "105");
    ASSERT_TRUE(gross.taxItemSummaries);
    // The ignored rate still gets its summary with a tax of 10; it is just not added, so the total
    // tax is 5 and the gross 105. The provisional net must leave out the same rate to get back to
    // 100: 105 / 1.05.
    EXPECT_EQ(text((*gross.taxItemSummaries)[0]->taxAmount()), "10");
    EXPECT_EQ(text((*gross.taxItemSummaries)[1]->taxAmount()), "5");
    EXPECT_EQ(text(ZKWUTMScheme::provisionalNetAmountForGrossAmount(opt("105.00"), usages, day_, ignored)),
              "100");
}

TEST_F(UTMConversionsTest, AUsageNamingItselfOrALaterOneIsChargedOnTheBaseBeforeIt) {
    auto ten = UTMTaxCodes::rate("10", std::string("1"));
    auto five = UTMTaxCodes::rate("5", std::string("2"));
    auto twenty = UTMTaxCodes::rate("20", std::string("3"));
    // Order 3 is the usage's own place in the list and 4 lies beyond its end, so both lack an
    // earlier tax to refer to and must end alike.
    for (const std::int64_t order : {3, 4}) {
        // The third usage names itself (3) or a later one (4): it takes the second's base, the first tax.
        const UsageList usages = {UTMTaxCodes::usage(ten), UTMTaxCodes::usage(five, 1, 1),
                                  UTMTaxCodes::usage(twenty, 1, order)};
        const auto gross = ZKWUTMScheme::grossAmountFromAmount(opt("100.00"), usages, day_, std::nullopt);
        ASSERT_TRUE(gross.taxItemSummaries);
        EXPECT_EQ(text((*gross.taxItemSummaries)[2]->taxableNetSubtotal()), "10") << order;
        EXPECT_EQ(text((*gross.taxItemSummaries)[2]->taxAmount()), "2") << order;
        // The taxes are 10, 0.5 and 2: the third is 20 % of the 10 it took over as its base.
        EXPECT_EQ(text(gross.taxAmount), "12.5") << order;
        // The provisional net takes it as a plain 20 % on the net: factor 1 + 0.1 + 0.005 + 0.2.
        EXPECT_EQ(
            text(ZKWUTMScheme::provisionalNetAmountForGrossAmount(opt("130.50"), usages, day_, std::nullopt)),
            "100")
            << order;
    }
}

TEST_F(UTMConversionsTest, UnsavedRatesOfOneCodeKeepTheirOwnSummaries) {
    // Neither rate has an id. If summaries were matched by id, the two would fall together, so
    // each must stay tied to its own usage.
    const UsageList usages = {UTMTaxCodes::usage(UTMTaxCodes::rate("10", std::nullopt)),
                              UTMTaxCodes::usage(UTMTaxCodes::rate("5", std::nullopt))};
    const auto gross = ZKWUTMScheme::grossAmountFromAmount(opt("100.00"), usages, day_, std::nullopt);
    ASSERT_TRUE(gross.taxItemSummaries);
    EXPECT_EQ(text((*gross.taxItemSummaries)[0]->taxAmount()), "10");
    EXPECT_EQ(text((*gross.taxItemSummaries)[1]->taxAmount()), "5");
    // Both rates are charged on the net: the second one's base is 100, not the first one's tax or
    // the net plus that tax.
    EXPECT_EQ(text((*gross.taxItemSummaries)[1]->taxableNetSubtotal()), "100");
    EXPECT_EQ(text(gross.taxAmount), "15");
}

TEST(UTMConversionsWithoutCodesOnLinesTest, NoTaxAndNoSummaries) {
    // Uses no fixture, because the setting that turns off tax codes on lines has to be passed when
    // the harness is made.
    TransactionModelHarness harness(TransactionModelHarness::Profile::Global,
                                    base::Dictionary{{"hasTaxCodesOnLineItems", false}});
    // A rate of 20 % is handed in all the same, to show that the setting alone is enough to
    // suppress the tax.
    const UsageList usages = {UTMTaxCodes::usage(UTMTaxCodes::rate("20", std::string("1")))};
    const auto gross =
        ZKWUTMScheme::grossAmountFromAmount(opt("100.005"), usages, std::nullopt, std::nullopt);
    EXPECT_EQ(text(gross.taxAmount), "0");
    EXPECT_FALSE(gross.taxItemSummaries);
    EXPECT_EQ(text(gross.grossAmount), "100.01");
    const auto net =
        ZKWUTMScheme::amountFromGrossAmount(opt("120.005"), usages, std::nullopt, std::nullopt, true);
    EXPECT_EQ(text(net.taxAmount), "0");
    EXPECT_FALSE(net.taxItemSummaries);
    EXPECT_EQ(text(net.amount), "120.01");
}
