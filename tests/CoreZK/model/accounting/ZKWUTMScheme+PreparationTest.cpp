/*
 * Checks what ZKWUTMScheme does before taxes are charged: setupCalculationForTransaction clears or
 * converts what an earlier calculation left, and addLineNetAmount then gathers subtotals and the
 * base of each tax rate. The setup tests fill a transaction with stale results through
 * leaveResults() and look at what survives, depending on custom amounts, inclusion type and
 * loading. The others add nets directly and read the rate summaries, which are keyed by the rate.
 * No tax is charged here, so collected summaries show a tax of 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/UTMTaxCodes.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKWUTMScheme.h"

using accountingtest::TransactionModelHarness;
using accountingtest::UTMTaxCodes;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

OptionalDecimal opt(const char* text) {
    return text ? OptionalDecimal(base::Decimal::fromString(text)) : std::nullopt;
}
// Values are compared as text, which drops trailing zeros: 120.00 reads "120" and -5.70 reads
// "-5.7". A missing value reads "none", so it cannot be mistaken for 0.
std::string text(const OptionalDecimal& value) { return value ? value->toString() : "none"; }

// A line of a service (never a comment) with the code, the net and gross amounts and the quantity.
std::shared_ptr<ZKPTransactionLineItem> line(std::shared_ptr<ZKPSalesTaxCode> code, const char* amount,
                                             const char* gross = nullptr, const char* quantity = "1") {
    auto made = ZKPTransactionLineItem::makeInternal();
    made->setItem(ZKPItem::itemWithType(std::string("Service")));
    made->setRawSalesTaxCode(std::move(code));
    made->setRawAmount(opt(amount));
    made->setRawGrossAmount(opt(gross));
    made->setQuantity(opt(quantity));
    return made;
}

// The same base goes into the taxable, absolute and displayed subtotals, so a test can tell
// whether setup cleared the three of them or missed one.
std::shared_ptr<ZKPTaxItemSummary> summary(std::shared_ptr<ZKPSalesTax> rate, const char* base,
                                           const char* tax, bool custom) {
    auto made = ZKPTaxItemSummary::summaryWithTaxItem(std::move(rate), opt(base), opt(tax), opt("10"));
    made->setAbsoluteTaxableNetSubtotal(opt(base));
    made->setDisplayedTaxableNetSubtotal(opt(base));
    made->setIsCustomAmount(custom);
    return made;
}

// The fixture's transaction starts without lines or summaries; tests of the setup add them with
// leaveResults(), the others hand single lines to addLineNetAmount.
class UTMPreparationTest : public ::testing::Test {
protected:
    UTMPreparationTest() {
        txn_->setTxnDate(base::Date(1'700'000'000.0));
        twenty_ = UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("20", std::string("20")))}, "C20");
    }

    // A transaction whose previous calculation left results everywhere.
    void leaveResults(std::int64_t inclusionType) {
        txn_->setRawAmountTaxInclusionType(inclusionType);
        // The stored nets 50 and 7 deliberately disagree with the gross amounts at 20 %, which
        // would give 100 and 10. A net still at 50 therefore proves that no conversion took place.
        // The quantity of 2 makes the unit price differ from the amount.
        txn_->setLineItems({line(twenty_, "50", "120.00", "2"), line(twenty_, "7", "12.00")});
        txn_->setShippingLine(line(twenty_, "3", "6.00"));
        for (const auto& each : txn_->lineItems())
            each->setTaxItemSummaries({summary(nullptr, "1", "1", false)});
        txn_->shippingLine()->setTaxItemSummaries({summary(nullptr, "1", "1", false)});
        txn_->shippingLine()->setDiscountAmount(opt("-1"));
        txn_->shippingLine()->setTaxAmount(opt("1.20"));
        txn_->setSubTotal(opt("57"));
        txn_->setAbsoluteSubTotal(opt("57"));
        txn_->setGrossSubTotal(opt("132"));
    }

    TransactionModelHarness harness_{TransactionModelHarness::Profile::Global};
    std::shared_ptr<ZKPSalesTransaction> txn_ = std::make_shared<ZKPSalesTransaction>();
    std::shared_ptr<ZKPSalesTaxCode> twenty_;
};

}  // namespace

// Amounts exclude tax and nothing is custom, so the rate summary, the lines' summaries, the
// subtotals and shipping's discount and tax go. A discount that comes from a rate is reset too,
// since it is worked out again later, while one entered as an amount is input and has to stay.
TEST_F(UTMPreparationTest, WithoutCustomAmountsEverythingStartsAgain) {
    leaveResults(ZKPTransactionLineItemBase::kAmountTaxExclusive);
    // This rate is on none of the lines, so a summary that was kept by mistake would remain
    // visible.
    txn_->setTaxItemSummaries(
        {{"gone", summary(UTMTaxCodes::rate("10", std::string("gone")), "100", "10", false)}});
    txn_->setDiscountRate(opt("10"));
    txn_->setDiscount(opt("-5.70"));
    ZKWUTMScheme::setupCalculationForTransaction(*txn_);

    EXPECT_TRUE(txn_->taxItemSummaries().empty());
    for (const auto& each : txn_->lineItems()) {
        EXPECT_TRUE(each->taxItemSummaries().empty());
        EXPECT_EQ(text(each->rawGrossAmount()),
                  each == txn_->lineItems()[0] ? "120" : "12");  // not converted
    }
    EXPECT_TRUE(txn_->shippingLine()->taxItemSummaries().empty());
    EXPECT_EQ(text(txn_->shippingLine()->discountAmount()), "0");
    EXPECT_EQ(text(txn_->shippingLine()->taxAmount()), "0");
    EXPECT_EQ(text(txn_->subTotal()), "0");
    EXPECT_EQ(text(txn_->absoluteSubTotal()), "0");
    EXPECT_EQ(text(txn_->grossSubTotal()), "0");
    EXPECT_EQ(text(txn_->discount()), "0");

    // A discount entered as an amount stays.
    txn_->setDiscountRate(std::nullopt);
    txn_->setDiscount(opt("-5.70"));
    ZKWUTMScheme::setupCalculationForTransaction(*txn_);
    EXPECT_EQ(text(txn_->discount()), "-5.7");
}

// With custom amounts the summaries stay but their bases go back to 0, ready to be gathered again.
// The custom total of 12.00 is kept as typed; the 5.00 of the other rate was computed and is
// reset.
TEST_F(UTMPreparationTest, CustomAmountsKeepTheSummariesWithZeroBasesAndTheOverriddenTotals) {
    leaveResults(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    txn_->setHasCustomTaxAmounts(true);
    txn_->setTaxItemSummaries(
        {{"1", summary(UTMTaxCodes::rate("10", std::string("1")), "100", "12.00", true)},
         {"2", summary(UTMTaxCodes::rate("5", std::string("2")), "100", "5.00", false)}});
    ZKWUTMScheme::setupCalculationForTransaction(*txn_);

    ASSERT_EQ(txn_->taxItemSummaries().size(), 2u);
    for (const auto& [key, kept] : txn_->taxItemSummaries()) {
        EXPECT_EQ(text(kept->taxableNetSubtotal()), "0") << key;
        EXPECT_EQ(text(kept->absoluteTaxableNetSubtotal()), "0") << key;
        EXPECT_EQ(text(kept->displayedTaxableNetSubtotal()), "0") << key;
    }
    EXPECT_EQ(text(txn_->taxItemSummaries().at("1")->taxAmount()), "12");
    EXPECT_EQ(text(txn_->taxItemSummaries().at("2")->taxAmount()), "0");
    // Amounts including tax are not converted while custom amounts stand, and the lines keep their summaries.
    EXPECT_EQ(text(txn_->lineItems()[0]->rawAmount()), "50");
    EXPECT_EQ(txn_->lineItems()[0]->taxItemSummaries().size(), 1u);
    EXPECT_EQ(text(txn_->shippingLine()->taxAmount()), "0");
}

// At 20 % the net is the gross divided by 1.2: 120.00 gives 100 with 20 of tax, and at quantity 2
// a unit price of 50. Likewise 12.00 gives 10 and 2, and the shipping's 6.00 gives 5.
TEST_F(UTMPreparationTest, AmountsIncludingTaxAreConvertedToNet) {
    leaveResults(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    ZKWUTMScheme::setupCalculationForTransaction(*txn_);

    const struct {
        std::shared_ptr<ZKPTransactionLineItem> line;
        const char* net;
        const char* tax;
        const char* unitPrice;
    } cases[] = {
        {std::dynamic_pointer_cast<ZKPTransactionLineItem>(txn_->lineItems()[0]), "100", "20", "50"},
        {std::dynamic_pointer_cast<ZKPTransactionLineItem>(txn_->lineItems()[1]), "10", "2", "10"},
        {txn_->shippingLine(), "5", "0", "5"},  // its tax is cleared after the conversion
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.line);
        EXPECT_EQ(text(c.line->rawAmount()), c.net);
        EXPECT_EQ(text(c.line->taxAmount()), c.tax);
        EXPECT_EQ(text(c.line->rawUnitPrice()), c.unitPrice);
        ASSERT_EQ(c.line->taxItemSummaries().size(), 1u);
        // The old summaries had a base of 1, so a base equal to the new net shows that the
        // conversion replaced them.
        EXPECT_EQ(text(c.line->taxItemSummaries()[0]->taxableNetSubtotal()), c.net);
    }

    // While loading the stored nets stay and the lines' summaries go.
    leaveResults(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    // The stale state is put back first, because the setup above has already converted the nets.
    // Loading then suppresses the conversion even though the inclusion type asks for it.
    txn_->setIsLoading(true);
    ZKWUTMScheme::setupCalculationForTransaction(*txn_);
    EXPECT_EQ(text(txn_->lineItems()[0]->rawAmount()), "50");
    EXPECT_TRUE(txn_->lineItems()[0]->taxItemSummaries().empty());
    EXPECT_TRUE(txn_->shippingLine()->taxItemSummaries().empty());
}

// The signed subtotal ends at 10, since 10.005 and -0.005 cancel to that. The absolute one adds
// sizes without rounding: 10.005 + 0.005 = 10.010, whereas rounding each amount first would give
// 10.02. A missing amount changes neither.
TEST_F(UTMPreparationTest, SubtotalsRoundedAndAbsolute) {
    ZKWUTMScheme::setupCalculationForTransaction(*txn_);
    ZKWUTMScheme::addLineNetAmount(opt("10.005"), *txn_);
    ZKWUTMScheme::addLineNetAmount(opt("-0.005"), *txn_);
    ZKWUTMScheme::addLineNetAmount(std::nullopt, *txn_);
    EXPECT_EQ(text(txn_->subTotal()), "10");
    EXPECT_EQ(text(txn_->absoluteSubTotal()), "10.01");
    EXPECT_EQ(txn_->absoluteSubTotal()->exponent(), -3);  // 10.010: not rounded
}

TEST_F(UTMPreparationTest, RateSummariesKeyedByTheRatesId) {
    auto ten = UTMTaxCodes::rate("10", std::string("1"));
    auto five = UTMTaxCodes::rate("5", std::string("2"));
    // The second usage is charged on net plus the first tax, yet its base below is the plain
    // 150.005, the same as the first's. Tax on tax is not part of this step.
    const auto code = UTMTaxCodes::code({UTMTaxCodes::usage(ten), UTMTaxCodes::usage(five, 2, 1)});
    ZKWUTMScheme::addLineNetAmount(opt("100"), *line(code, "100"), *txn_);
    // The percent is the one found when the summary was made.
    ten->setTaxRate(opt("12"));
    ZKWUTMScheme::addLineNetAmount(opt("50.005"), *line(code, "50.005"), *txn_);
    // A line without a code adds to no rate, so both bases stay at 100 + 50.005.
    ZKWUTMScheme::addLineNetAmount(opt("10"), *line(nullptr, "10"), *txn_);

    const auto& summaries = txn_->taxItemSummaries();
    ASSERT_EQ(summaries.size(), 2u);
    for (const char* key : {"1", "2"}) {
        ASSERT_TRUE(summaries.contains(key)) << key;
        EXPECT_EQ(text(summaries.at(key)->taxableNetSubtotal()), "150.005") << key;
        EXPECT_EQ(text(summaries.at(key)->taxAmount()), "0") << key;
    }
    EXPECT_EQ(summaries.at("1")->taxItem(), ten);
    EXPECT_EQ(text(summaries.at("1")->taxPercent()), "10");
    EXPECT_EQ(text(summaries.at("2")->taxPercent()), "5");
}

// The code carries a sales rate and a purchase rate with different ids, so the key "P" alone tells
// which of the two lists was read.
TEST_F(UTMPreparationTest, PurchasesTakeThePurchaseUsages) {
    auto code = UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("10", std::string("1")))});
    code->setPurchaseTaxUsages(
        ZKPSalesTaxCode::UsageList{UTMTaxCodes::usage(UTMTaxCodes::rate("7", std::string("P")))});
    auto purchase = std::make_shared<ZKPPurchase>();
    ZKWUTMScheme::addLineNetAmount(opt("40"), *line(code, "40"), *purchase);
    ASSERT_EQ(purchase->taxItemSummaries().size(), 1u);
    EXPECT_EQ(text(purchase->taxItemSummaries().at("P")->taxableNetSubtotal()), "40");
}

// Without an id the key must come from the rate object. If both rates shared one key, their bases
// would fall into a single summary instead of 100 + 20 = 120 in each.
TEST_F(UTMPreparationTest, TwoUnsavedRatesOfOneLineKeepTwoSummaries) {
    auto ten = UTMTaxCodes::rate("10", std::nullopt);
    auto five = UTMTaxCodes::rate("5", std::nullopt);
    const auto code = UTMTaxCodes::code({UTMTaxCodes::usage(ten), UTMTaxCodes::usage(five)});
    ZKWUTMScheme::addLineNetAmount(opt("100"), *line(code, "100"), *txn_);
    ZKWUTMScheme::addLineNetAmount(opt("20"), *line(code, "20"), *txn_);

    const auto& summaries = txn_->taxItemSummaries();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries.at(ZKWUTMScheme::taxItemSummaryKey(ten))->taxItem(), ten);
    EXPECT_EQ(summaries.at(ZKWUTMScheme::taxItemSummaryKey(five))->taxItem(), five);
    for (const auto& [key, made] : summaries) EXPECT_EQ(text(made->taxableNetSubtotal()), "120") << key;
    // The key stays with the rate object; a saved rate is keyed by its id.
    EXPECT_EQ(ZKWUTMScheme::taxItemSummaryKey(ten), ZKWUTMScheme::taxItemSummaryKey(ten));
    EXPECT_EQ(ZKWUTMScheme::taxItemSummaryKey(UTMTaxCodes::rate("5", std::string("33"))), "33");
}

// Without codes on lines, the transaction's code supplies the rate and the line's own code just
// decides whether the line is taxable. The base is therefore 100 under "T": the 30 is left out,
// and neither "L" nor "N" appears.
TEST(UTMPreparationWithoutCodesOnLinesTest, OnlyTaxableSalesLinesAddUnderTheTransactionsCode) {
    TransactionModelHarness harness(TransactionModelHarness::Profile::Global,
                                    base::Dictionary{{"hasTaxCodesOnLineItems", false}});
    const auto lineCode =
        UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("20", std::string("L")))}, "L");
    auto untaxed = UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("20", std::string("N")))}, "N");
    untaxed->setIsTaxable(false);
    auto sales = std::make_shared<ZKPSalesTransaction>();
    sales->setSalesTaxCode(
        UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("8", std::string("T")))}, "T"));

    ZKWUTMScheme::addLineNetAmount(opt("100"), *line(lineCode, "100"), *sales);
    ZKWUTMScheme::addLineNetAmount(opt("30"), *line(untaxed, "30"), *sales);
    ASSERT_EQ(sales->taxItemSummaries().size(), 1u);
    EXPECT_EQ(text(sales->taxItemSummaries().at("T")->taxableNetSubtotal()), "100");
    EXPECT_EQ(text(sales->taxItemSummaries().at("T")->taxPercent()), "8");

    // A purchase gathers nothing in this mode, even for a line whose own code is taxable.
    auto purchase = std::make_shared<ZKPPurchase>();
    ZKWUTMScheme::addLineNetAmount(opt("100"), *line(lineCode, "100"), *purchase);
    EXPECT_TRUE(purchase->taxItemSummaries().empty());
}
