/*
 * Runs purchases and one bill through recalculate() and checks the nets, taxes and totals that a
 * 10 % rate produces. The fixture builds each purchase from text amounts under one shared tax code
 * and puts the company flag into the provider. Two branches are exercised: one works back from
 * gross amounts, for a single exclusive line or for inclusive lines, and the ordinary one taxes
 * the nets as they stand, when loading or with several exclusive lines. A test that types over a
 * rate's total must recalculate once before, because that first run makes the summary it changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/UTMTaxCodes.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillLineItem.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKWUTMScheme.h"

using accountingtest::TransactionModelHarness;
using accountingtest::UTMTaxCodes;
using Line = ZKPPurchaseLineItem;

namespace {

// Amounts are given as text so that values such as 5.88 do not pass through a binary
// floating-point number first.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// GoogleTest builds a new fixture for each test, so a test may replace code_ or change the
// provider without touching the next one. Purchases made within one test do share the harness.
class UTMPurchaseFlowTest : public ::testing::Test {
protected:
    UTMPurchaseFlowTest() : harness_(TransactionModelHarness::Profile::Global) {
        // Set in the constructor, so a purchase template is in place before a test makes its first
        // purchase.
        harness_.provider().lastUsedTemplates["Purchase"] = std::make_shared<ZKPTemplate>();
    }

    // An editing expense with lines of the gross (and net) amounts under the code, amounts of the type.
    std::shared_ptr<ZKPPurchase> purchase(const std::vector<std::pair<const char*, const char*>>& grossAndNet,
                                          std::int64_t inclusionType, bool vexo = false) {
        // New company info goes in on each call, so the flag of one table case does not carry over
        // into the next. The provider is shared, so a second call also replaces what an earlier
        // purchase would find there.
        auto info = std::make_shared<ZKPCompanyInfo>();
        info->setIsVexoEnabled(vexo);
        harness_.provider().companyInfo = info;
        auto txn = ZKPPurchase::purchaseWithEmptyLine();
        // A fixed date keeps the results independent of the day the tests run.
        txn->setRawTxnDate(base::Date(1.4e9));
        txn->setAmountTaxInclusionType(inclusionType);
        bool first = true;
        for (const auto& [gross, net] : grossAndNet) {
            // The new purchase already has one empty line, which takes the first pair. Adding a
            // line for it instead would leave a blank line at index 0 and shift the indexes the
            // tests use.
            auto line = first ? std::dynamic_pointer_cast<Line>(txn->lineItems().at(0)) : txn->addSplit(false);
            first = false;
            // Gross and net are both set, often to values that disagree, such as 110.00 and 50.00.
            // The result then shows which of the two the calculation started from.
            line->setRawGrossAmount(dec(gross));
            line->setRawAmount(dec(net));
            line->setRawSalesTaxCode(code_);
        }
        return txn;
    }
    // The purchase hands out its lines under a more general type; the cast gives access to the
    // purchase amounts.
    static std::shared_ptr<Line> line(const ZKPPurchase& txn, std::size_t i) {
        return std::dynamic_pointer_cast<Line>(txn.lineItems().at(i));
    }
    // Imitates a user typing over the total of rate "10". The summary must already exist, so call
    // recalculate() first. The custom mark is set on the summary and on the transaction as well as
    // the new amount.
    static void overrideRate(ZKPPurchase& txn, const char* total) {
        auto& summary = txn.mutableTaxItemSummaries().at("10");
        summary->setTaxAmount(dec(total));
        summary->setIsCustomAmount(true);
        txn.setHasCustomTaxAmounts(true);
    }

    TransactionModelHarness harness_;
    // Members are initialized in the order of declaration, and code_ is built from rate_, so rate_
    // has to stay above it.
    std::shared_ptr<ZKPSalesTax> rate_ = UTMTaxCodes::rate("10", "10");
    std::shared_ptr<ZKPSalesTaxCode> code_ = UTMTaxCodes::code({UTMTaxCodes::usage(rate_)});
};

}  // namespace

// The typed net of 50.00 gives way: 110.00 / 1.10 = 100.00, which leaves 10.00 of tax.
TEST_F(UTMPurchaseFlowTest, OneExclusiveLineIsWorkedOutFromItsGrossAmount) {
    auto txn = purchase({{"110.00", "50.00"}}, ZKPTransactionLineItemBase::kAmountTaxExclusive);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_EQ(line(*txn, 0)->amount(), dec("100.00"));
    EXPECT_EQ(line(*txn, 0)->taxAmount(), dec("10.00"));
    EXPECT_EQ(txn->subTotal(), dec("100.00"));
    EXPECT_EQ(txn->taxItemSummaries().at("10")->taxAmount(), dec("10.00"));
}

// While loading, the stored net wins over the gross amount for both types: 50.00 stays, and 10 %
// of it gives 5.00, not the 10.00 that a gross of 110.00 would lead to.
TEST_F(UTMPurchaseFlowTest, LoadingTakesTheOrdinaryBranch) {
    for (const std::int64_t type :
         {ZKPTransactionLineItemBase::kAmountTaxExclusive, ZKPTransactionLineItemBase::kAmountTaxInclusive}) {
        auto txn = purchase({{"110.00", "50.00"}}, type);
        txn->setIsLoading(true);
        ASSERT_TRUE(txn->recalculate());
        EXPECT_EQ(line(*txn, 0)->amount(), dec("50.00")) << type;
        EXPECT_EQ(txn->subTotal(), dec("50.00")) << type;
        EXPECT_EQ(txn->taxItemSummaries().at("10")->taxAmount(), dec("5.00")) << type;
        EXPECT_EQ(txn->taxAmount(), dec("5.00")) << type;
    }
}

TEST_F(UTMPurchaseFlowTest, InclusiveLinesFindTheirNetsAndTaxes) {
    auto txn = purchase({{"66.00", "0"}, {"44.00", "0"}}, ZKPTransactionLineItemBase::kAmountTaxInclusive);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_EQ(line(*txn, 0)->amount(), dec("60.00"));
    EXPECT_EQ(line(*txn, 1)->amount(), dec("40.00"));
    EXPECT_EQ(line(*txn, 0)->taxAmount(), dec("6.00"));
    EXPECT_EQ(line(*txn, 1)->taxAmount(), dec("4.00"));
    EXPECT_EQ(txn->subTotal(), dec("100.00"));
    EXPECT_EQ(txn->grossSubTotal(), dec("110.00"));
    EXPECT_EQ(txn->taxItemSummaries().at("10")->taxAmount(), dec("10.00"));
    // The purchase layer adds the nets and the rates' taxes.
    EXPECT_EQ(txn->amountSplit(), dec("110.00"));
}

// The 12.00 is shared out by gross amount: 12.00 * 66 / 110 = 7.20 and 12.00 * 44 / 110 = 4.80.
// The gross amounts stay fixed, so the nets drop to 58.80 and 39.20, together 98.00.
TEST_F(UTMPurchaseFlowTest, ATypedOverRateTotalIsSpreadOverTheLines) {
    struct Case {
        bool vexo;
        // The flag changes just the lines' own summaries. Without it they hold 10 % of the new
        // nets, 5.88 and 3.92; with it they hold the shares of the typed total, 7.20 and 4.80.
        const char* lineSummaryTaxes[2];
    };
    for (const Case c : {Case{false, {"5.88", "3.92"}}, Case{true, {"7.20", "4.80"}}}) {
        auto txn = purchase({{"66.00", "0"}, {"44.00", "0"}}, ZKPTransactionLineItemBase::kAmountTaxInclusive, c.vexo);
        // This run creates the summary for rate "10" that overrideRate() looks up; the second run
        // spreads the typed total.
        ASSERT_TRUE(txn->recalculate());
        overrideRate(*txn, "12.00");
        ASSERT_TRUE(txn->recalculate());
        EXPECT_EQ(line(*txn, 0)->amount(), dec("58.80")) << c.vexo;
        EXPECT_EQ(line(*txn, 1)->amount(), dec("39.20")) << c.vexo;
        EXPECT_EQ(line(*txn, 0)->taxAmount(), dec("7.20")) << c.vexo;
        EXPECT_EQ(line(*txn, 1)->taxAmount(), dec("4.80")) << c.vexo;
        EXPECT_EQ(txn->subTotal(), dec("98.00")) << c.vexo;
        EXPECT_EQ(txn->taxItemSummaries().at("10")->taxAmount(), dec("12.00")) << c.vexo;
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(line(*txn, i)->taxItemSummaries().at(0)->taxAmount(), dec(c.lineSummaryTaxes[i])) << c.vexo;
    }
}

// Two exclusive lines lead into the ordinary branch and two inclusive ones into the gross branch,
// so the clean-up is checked in both.
TEST_F(UTMPurchaseFlowTest, ARateNoLineCarriesIsGoneAfterEitherBranch) {
    for (const std::int64_t type :
         {ZKPTransactionLineItemBase::kAmountTaxExclusive, ZKPTransactionLineItemBase::kAmountTaxInclusive}) {
        auto txn = purchase({{"110.00", "100.00"}, {"55.00", "50.00"}}, type);
        // A typed-over total keeps the summaries through the preparation.
        auto stale = ZKPTaxItemSummary::summaryWithTaxItem(UTMTaxCodes::rate("20", "9"), dec("0"), dec("3.00"),
                                                           dec("20"));
        // The summary is marked as typed over too, so that even a custom amount is shown to go
        // once no line uses its rate.
        stale->setIsCustomAmount(true);
        txn->mutableTaxItemSummaries()["9"] = stale;
        txn->setHasCustomTaxAmounts(true);
        ASSERT_TRUE(txn->recalculate());
        EXPECT_FALSE(txn->taxItemSummaries().contains("9")) << type;
        EXPECT_TRUE(txn->taxItemSummaries().contains("10")) << type;
    }
}

// With calculation mode 0, recalculate() still reports success but leaves the line and the totals
// as they were and makes no summaries.
TEST_F(UTMPurchaseFlowTest, PerLineModeOnABillChangesNothing) {
    harness_.provider().lastUsedTemplates["Bill"] = std::make_shared<ZKPTemplate>();
    auto bill = ZKPPurchaseTransaction::purchaseWithEmptyLine<ZKPBill, ZKPBillLineItem>();
    auto first = std::dynamic_pointer_cast<ZKPPurchaseLineItem>(bill->lineItems().at(0));
    first->setRawGrossAmount(dec("110.00"));
    first->setRawAmount(dec("50.00"));
    first->setRawSalesTaxCode(code_);
    // A subtotal that fits neither 50.00 nor 110.00 would reveal any recalculation.
    bill->setSubTotal(dec("1.00"));
    ASSERT_EQ(bill->calculationMode(), 0);
    ASSERT_TRUE(bill->recalculate());
    EXPECT_EQ(first->amount(), dec("50.00"));
    EXPECT_TRUE(first->taxItemSummaries().empty());
    EXPECT_TRUE(bill->taxItemSummaries().empty());
    EXPECT_EQ(bill->subTotal(), dec("1.00"));
}

TEST_F(UTMPurchaseFlowTest, TheOrdinaryBranchTaxesALineWithItsCodesPurchaseRates) {
    // A code that charges 10 % on purchases and nothing on sales.
    code_ = UTMTaxCodes::code({UTMTaxCodes::usage(rate_)});
    // With the sales usages absent, tax can come from the purchase usages alone; reading the wrong
    // list would not give the expected 10.00.
    code_->setSalesTaxUsages(std::nullopt);
    // The two-line case has gross amounts of 0, so its taxes must come from the nets: 10.00 + 2.00
    // = 12.00.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> lines;
        bool loading;
        std::vector<const char*> lineTaxes;
        const char* tax;
    } cases[] = {
        {"two exclusive lines", {{"0", "100.00"}, {"0", "20.00"}}, false, {"10.00", "2.00"}, "12.00"},
        {"loading", {{"110.00", "100.00"}}, true, {"10.00"}, "10.00"},
    };
    for (const auto& c : cases) {
        auto txn = purchase(c.lines, ZKPTransactionLineItemBase::kAmountTaxExclusive);
        txn->setIsLoading(c.loading);
        ASSERT_TRUE(txn->recalculate());
        for (std::size_t i = 0; i < c.lineTaxes.size(); ++i)
            EXPECT_EQ(line(*txn, i)->taxAmount(), dec(c.lineTaxes[i])) << c.name << i;
        // Asserted first because at() on a missing rate would throw instead of giving a readable
        // failure.
        ASSERT_TRUE(txn->taxItemSummaries().contains("10")) << c.name;
        EXPECT_EQ(txn->taxItemSummaries().at("10")->taxAmount(), dec(c.tax)) << c.name;
        EXPECT_EQ(txn->taxAmount(), dec(c.tax)) << c.name;
    }
}

// A missing gross amount is not a gross of zero: the net is kept and the gross is worked out from
// it, 100.00 * 1.10 = 110.00. In the mixed case 66.00 gives a net of 60.00, while the kept net of
// 40.00 gives a gross of 44.00.
TEST_F(UTMPurchaseFlowTest, TheGrossBranchKeepsTheNetOfALineWithoutAGrossAmount) {
    const struct {
        const char* name;
        std::int64_t type;
        std::vector<std::pair<const char*, const char*>> lines;
        bool vexo;
        std::vector<const char*> nets;
        std::vector<const char*> grosses;
        const char* subtotal;
        const char* tax;
    } cases[] = {
        {"one exclusive line", ZKPTransactionLineItemBase::kAmountTaxExclusive, {{nullptr, "100.00"}}, false,
         {"100.00"}, {"110.00"}, "100.00", "10.00"},
        {"one exclusive line, services platform", ZKPTransactionLineItemBase::kAmountTaxExclusive,
         {{nullptr, "100.00"}}, true, {"100.00"}, {"110.00"}, "100.00", "10.00"},
        {"inclusive lines, one without a gross amount", ZKPTransactionLineItemBase::kAmountTaxInclusive,
         {{"66.00", "0"}, {nullptr, "40.00"}}, false, {"60.00", "40.00"}, {"66.00", "44.00"}, "100.00",
         "10.00"},
    };
    for (const auto& c : cases) {
        // The helper turns each gross text into a number and has no way to say "absent", so it
        // makes just the empty first line here and the loop fills in the rest.
        auto txn = purchase({}, c.type, c.vexo);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            auto made = i == 0 ? line(*txn, 0) : txn->addSplit(false);
            // A null text in the table stands for no gross amount and must not reach dec().
            made->setRawGrossAmount(c.lines[i].first ? std::optional(dec(c.lines[i].first)) : std::nullopt);
            made->setRawAmount(dec(c.lines[i].second));
            made->setRawSalesTaxCode(code_);
        }
        ASSERT_TRUE(txn->recalculate());
        for (std::size_t i = 0; i < c.nets.size(); ++i) {
            EXPECT_EQ(line(*txn, i)->amount(), dec(c.nets[i])) << c.name << i;
            EXPECT_EQ(line(*txn, i)->grossAmount(), dec(c.grosses[i])) << c.name << i;
        }
        EXPECT_EQ(txn->subTotal(), dec(c.subtotal)) << c.name;
        ASSERT_TRUE(txn->taxItemSummaries().contains("10")) << c.name;
        EXPECT_EQ(txn->taxItemSummaries().at("10")->taxAmount(), dec(c.tax)) << c.name;
        // The split amount is the nets plus the tax, 100.00 + 10.00, also where a gross amount had
        // to be derived.
        EXPECT_EQ(txn->amountSplit(), dec(c.subtotal) + dec(c.tax)) << c.name;
    }
}

