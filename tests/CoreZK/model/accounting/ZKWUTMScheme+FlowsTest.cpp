/*
 * Runs whole calculations of sales transactions through the tax scheme and checks the figures that
 * come out: subtotal, discount, tax for each rate, total and balance. The fixture builds a
 * transaction around shared lines and tax codes, recalculates it in mode 0 (line by line) or mode
 * 1 (grouped), and reads the tax from summaries keyed by the rate's id. Some tests call the scheme
 * directly for a single line edit or a total. The last ones calculate the same lines twice and
 * compare text snapshots, to show that nothing of the first calculation remains and that summaries
 * shared with a copy stay as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/UTMTaxCodes.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKWUTMScheme.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using accountingtest::UTMTaxCodes;
using OptionalDecimal = std::optional<base::Decimal>;
using Line = std::shared_ptr<ZKPTransactionLineItem>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
OptionalDecimal opt(const char* text) { return text ? OptionalDecimal(dec(text)) : std::nullopt; }

// A sales document whose balance also takes an additional deductible amount.
class DeductingSalesTransaction : public ZKPSalesTransaction {
public:
    // The test sets the field before it recalculates; an empty value means that there is no
    // deductible amount.
    OptionalDecimal additionalDeductibleAmount() const override { return deductible; }
    OptionalDecimal deductible;
};

// Quantity 1 and a unit price equal to the amount keep the three figures consistent, so working
// the amount out again from price × quantity gives the same number. Tax-inclusive tests pass an
// amount of 0 and the gross, and the net must then come from the gross.
Line lineOf(const char* amount, const std::shared_ptr<ZKPSalesTaxCode>& code, const char* gross = nullptr) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setRawAmount(dec(amount));
    line->setQuantity(dec("1"));
    line->setRawUnitPrice(dec(amount));
    if (gross) line->setRawGrossAmount(dec(gross));
    line->setRawSalesTaxCode(code);
    return line;
}

class UTMFlowsTest : public ::testing::Test {
protected:
    UTMFlowsTest() : harness_(TransactionModelHarness::Profile::Global) {}

    // The type parameter lets a test use a subclass, such as the one with a deductible amount,
    // without a second builder.
    template <class T = ZKPSalesTransaction>
    std::shared_ptr<T> transaction(std::vector<Line> lines, std::int32_t mode = 0, bool vexo = false) {
        auto info = std::make_shared<ZKPCompanyInfo>();
        info->setIsVexoEnabled(vexo);
        // The setting lives in the provider, not in the transaction, so it must still be in place
        // when the transaction is recalculated.
        harness_.provider().companyInfo = info;
        auto txn = std::make_shared<T>();
        txn->setRawTxnDate(base::Date(1.4e9));
        txn->setCalculationMode(mode);
        // The list copies the pointers, not the lines. A test that keeps its own pointers sees the
        // calculated figures on them and can change a line between two calculations.
        txn->setLineItems(ZKPTransaction::LineList(lines.begin(), lines.end()));
        return txn;
    }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper alone:
    // the calling test goes on to its own checks.
    static void recalculate(ZKPSalesTransaction& txn) {
        txn.setEditing(true);
        ASSERT_TRUE(txn.recalculate());
    }
    // Gives an empty value both when the rate has no summary and when its summary has no tax, so a
    // test for "no tax" does not tell the two apart.
    static OptionalDecimal rateTax(const ZKPTransaction& txn, const char* id) {
        const auto found = txn.taxItemSummaries().find(id);
        return found == txn.taxItemSummaries().end() ? std::nullopt : found->second->taxAmount();
    }
    // Reads the base as displayed, which is a separate figure from the taxableNetSubtotal that
    // some tests read directly.
    static OptionalDecimal rateBase(const ZKPTransaction& txn, const char* id) {
        const auto found = txn.taxItemSummaries().find(id);
        return found == txn.taxItemSummaries().end() ? std::nullopt : found->second->displayedTaxableNetSubtotal();
    }

    TransactionModelHarness harness_;
    // Members are initialised in the order of declaration, so the rates must stay above the codes
    // that use them. The second argument is the id under which a transaction files the rate's
    // summary: "1" for 10 %, "2" for 5 %.
    std::shared_ptr<ZKPSalesTax> ten_ = UTMTaxCodes::rate("10", "1");
    std::shared_ptr<ZKPSalesTax> five_ = UTMTaxCodes::rate("5", "2");
    std::shared_ptr<ZKPSalesTaxCode> tenCode_ = UTMTaxCodes::code({UTMTaxCodes::usage(ten_)}, "X");
    std::shared_ptr<ZKPSalesTaxCode> fiveCode_ = UTMTaxCodes::code({UTMTaxCodes::usage(five_)}, "Y");
    // Both rates stand on the same net amount: 100.00 gives 10.00 and 5.00.
    std::shared_ptr<ZKPSalesTaxCode> bothCode_ =
        UTMTaxCodes::code({UTMTaxCodes::usage(ten_), UTMTaxCodes::usage(five_)}, "Z");
    // Carries the 10 % rate although it is marked not taxable. A lambda called on the spot is used
    // because the mark has to be changed after the code is made.
    std::shared_ptr<ZKPSalesTaxCode> untaxedTenCode_ = [this] {
        auto code = UTMTaxCodes::code({UTMTaxCodes::usage(ten_)}, "N");
        code->setIsTaxable(false);
        return code;
    }();
    // The second rate on the first one's tax.
    std::shared_ptr<ZKPSalesTaxCode> onTaxCode_ =
        UTMTaxCodes::code({UTMTaxCodes::usage(ten_), UTMTaxCodes::usage(five_, 1, 1)}, "T");
};

}  // namespace

TEST_F(UTMFlowsTest, TheGlobalProfileNamesTheScheme) {
    // A configured scheme of another class, or none, makes the cast give null and the test fail.
    EXPECT_TRUE(std::dynamic_pointer_cast<const ZKWUTMScheme>(ZKPTaxSchemeProtocol::configured()));
}

// Modes 0 and 1 both give 20.00 + 10.00 = 30.00 and 10 % of it. Any other mode must leave the
// subtotal and the tax empty, not 0, and the recalculation still reports success.
TEST_F(UTMFlowsTest, DispatchByCalculationMode) {
    struct Case {
        std::int32_t mode;
        const char* subTotal;
        const char* tax;
    };
    for (const Case c : {Case{0, "30.00", "3.00"}, Case{1, "30.00", "3.00"}, Case{2, nullptr, nullptr},
                         Case{-1, nullptr, nullptr}}) {
        auto txn = transaction({lineOf("20.00", tenCode_), lineOf("10.00", tenCode_)}, c.mode);
        recalculate(*txn);
        EXPECT_EQ(txn->subTotal(), opt(c.subTotal)) << c.mode;
        EXPECT_EQ(txn->taxAmount(), opt(c.tax)) << c.mode;
        EXPECT_EQ(rateTax(*txn, "1"), opt(c.tax)) << c.mode;
    }
}

TEST_F(UTMFlowsTest, ADiscountRateIsTheSumOfTheLineDiscounts) {
    auto txn = transaction({lineOf("10.05", nullptr), lineOf("10.05", nullptr), lineOf("10.05", nullptr)});
    txn->setDiscountRate(dec("10"));
    recalculate(*txn);
    // Each line's discount rounds on its own: 3 × -1.00, where the subtotal's 10 % is -3.02.
    EXPECT_EQ(txn->ZKPBillableTransaction::discount(), dec("-3.00"));
    EXPECT_EQ(txn->subTotal(), dec("30.15"));
    EXPECT_EQ(txn->storedTotalAmount(), dec("27.15"));
}

// The discount is negative and is added like the other parts: 100.00 + 10.00 - 5.00 + 7.50 =
// 112.50. Absent parts count as nothing, but without a subtotal there is no total at all. The sum
// is not rounded, as 100.005 + 0.004 = 100.009 shows.
TEST_F(UTMFlowsTest, TotalAddsWhatIsPresent) {
    struct Case {
        const char *subtotal, *tax, *discount, *shipping, *total;
    };
    for (const Case c : {Case{"100.00", nullptr, "-5.00", nullptr, "95.00"},
                         Case{"100.00", "10.00", "-5.00", "7.50", "112.50"},
                         Case{"100.005", "0.004", nullptr, nullptr, "100.009"},
                         Case{nullptr, "10.00", "-5.00", "7.50", nullptr}})
        EXPECT_EQ(ZKWUTMScheme::totalAmountFromSubtotal(opt(c.subtotal), opt(c.tax), opt(c.discount), opt(c.shipping)),
                  opt(c.total))
            << c.subtotal << " " << c.tax;

    // A whole transaction without tax or shipping: subtotal plus discount.
    auto txn = transaction({lineOf("40.00", nullptr), lineOf("60.00", nullptr)});
    txn->ZKPBillableTransaction::setDiscount(dec("-5.00"));
    recalculate(*txn);
    EXPECT_EQ(txn->storedTotalAmount(), dec("95.00"));
}

// The total is 110.00 throughout. A deposit of 150.00 alone leaves -40.00, so a balance may be
// negative as long as there is no deductible amount. With one, its magnitude comes off whatever
// its sign, and the result stops at 0: 110.00 - 100.00 - 5.00 = 5.00, while 10.00 - 20.00 gives 0.
TEST_F(UTMFlowsTest, BalanceTakesTheDepositThenFloorsOnlyAfterTheDeductibleAmount) {
    struct Case {
        const char *deposit, *deductible, *balance;
    };
    for (const Case c : {Case{nullptr, nullptr, "110.00"}, Case{"150.00", nullptr, "-40.00"},
                         Case{"150.00", "-5.00", "0"}, Case{"100.00", "-5.00", "5.00"},
                         Case{"100.00", "20.00", "0"}}) {
        auto txn = transaction<DeductingSalesTransaction>({lineOf("100.00", tenCode_)});
        txn->setDepositAmount(opt(c.deposit));
        txn->deductible = opt(c.deductible);
        recalculate(*txn);
        EXPECT_EQ(txn->storedTotalAmount(), dec("110.00"));
        EXPECT_EQ(txn->balance(), opt(c.balance)) << c.deposit << " " << c.deductible;
    }
}

// The tax of 15.00 is typed, not calculated, and must survive either way. With back calculation
// the rate is derived from it, 15.00 / 100.00 = 15 %; without it the rate stays empty. The total
// is 115.00 in both cases.
TEST_F(UTMFlowsTest, GroupedCustomSalesTaxRoads) {
    auto pseudoRate = UTMTaxCodes::rate("0", std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID));
    struct Case {
        bool backCalculate;
        const char* derivedRate;
    };
    for (const Case c : {Case{true, "15"}, Case{false, nullptr}}) {
        // Both cases share this rate object, so it is cleared first; otherwise the second case
        // would find the 15 that the first one derived.
        pseudoRate->setTaxRate(std::nullopt);
        auto code = UTMTaxCodes::code({UTMTaxCodes::usage(pseudoRate)}, "CustomSalesTax");
        auto txn = transaction({lineOf("60.00", code), lineOf("40.00", code)}, 1);
        txn->setSalesTaxCode(code);
        txn->setTaxAmount(dec("15.00"));
        txn->setBackCalculateTaxRate(c.backCalculate);
        recalculate(*txn);
        // The request for a back calculation is used up by one recalculation.
        EXPECT_FALSE(txn->backCalculateTaxRate());
        EXPECT_EQ(pseudoRate->taxRate(), opt(c.derivedRate)) << c.backCalculate;
        EXPECT_EQ(rateTax(*txn, "CustomSalesTax"), dec("15.00")) << c.backCalculate;
        EXPECT_EQ(txn->taxAmount(), dec("15.00")) << c.backCalculate;
        EXPECT_EQ(txn->storedTotalAmount(), dec("115.00")) << c.backCalculate;
    }
}

// Typing 12.00 over the calculated 10.00 of rate "1" changes that rate alone. With both rates on
// the line, the other keeps its 5.00 and the transaction's tax becomes 17.00.
TEST_F(UTMFlowsTest, GroupedTypedTaxesAddUpToTheTransactionsTax) {
    struct Case {
        std::shared_ptr<ZKPSalesTaxCode> code;
        const char *other, *tax;
    };
    for (const Case& c : {Case{tenCode_, nullptr, "12.00"}, Case{bothCode_, "5.00", "17.00"}}) {
        auto txn = transaction({lineOf("100.00", c.code)}, 1);
        // The first calculation creates the summary for rate "1" that the typed amount then goes
        // into.
        recalculate(*txn);
        txn->updateTaxAmount(dec("12.00"), "1");
        EXPECT_EQ(rateTax(*txn, "1"), dec("12.00"));
        EXPECT_EQ(rateTax(*txn, "2"), opt(c.other));
        EXPECT_EQ(txn->taxAmount(), dec(c.tax));
        EXPECT_EQ(txn->taxAmount(), txn->calculateTotalTaxFromTaxItemSummaries());
        // Once more: the typed total and the transaction's tax stay.
        ASSERT_TRUE(txn->recalculate());
        EXPECT_EQ(txn->taxAmount(), dec(c.tax));
    }
}

// The second rate takes its base from the first one's tax, not from the line: 5 % of 10.00 is
// 0.50, where 5 % of 100.00 would be 5.00. The first tax must therefore be known before the second
// is worked out.
TEST_F(UTMFlowsTest, GroupedTaxOnTaxStandsOnTheTax) {
    auto txn = transaction({lineOf("100.00", onTaxCode_)}, 1);
    recalculate(*txn);
    EXPECT_EQ(rateTax(*txn, "1"), dec("10.00"));
    EXPECT_EQ(rateTax(*txn, "2"), dec("0.50"));
    EXPECT_EQ(txn->taxItemSummaries().at("2")->taxableNetSubtotal(), dec("10.00"));
    EXPECT_EQ(txn->taxAmount(), dec("10.50"));
}

// A gross of 1.05 at 10 % splits into 0.95 net and 0.10 tax, so three lines give 2.85 and 0.30.
// Taking 10 % of the summed net instead gives 0.285, and net and tax would no longer add up to the
// gross of 3.15.
TEST_F(UTMFlowsTest, GroupedInclusiveLinesTotalTheirGrossAmounts) {
    auto txn = transaction({lineOf("0", tenCode_, "1.05"), lineOf("0", tenCode_, "1.05"), lineOf("0", tenCode_, "1.05")},
                           1);
    txn->setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    recalculate(*txn);
    EXPECT_EQ(txn->subTotal(), dec("2.85"));
    EXPECT_EQ(txn->taxAmount(), dec("0.30"));
    EXPECT_EQ(rateTax(*txn, "1"), dec("0.30"));
    EXPECT_EQ(txn->grossSubTotal(), dec("3.15"));
    EXPECT_EQ(txn->storedTotalAmount(), dec("3.15"));
}

// Each rate's base shrinks by the discount of its own lines: 20.00 to 18.00 and 10.00 to 9.00. The
// tax is 1.80 + 0.45 = 2.25 and the total 30.00 - 3.00 + 2.25 = 29.25.
TEST_F(UTMFlowsTest, GroupedLineDiscountsReduceOnlyTheirOwnRates) {
    auto txn = transaction({lineOf("20.00", tenCode_), lineOf("10.00", fiveCode_)}, 1);
    txn->setDiscountRate(dec("10"));
    recalculate(*txn);
    EXPECT_EQ(txn->ZKPBillableTransaction::discount(), dec("-3.00"));
    EXPECT_EQ(txn->taxItemSummaries().at("1")->taxableNetSubtotal(), dec("18.00"));
    EXPECT_EQ(txn->taxItemSummaries().at("2")->taxableNetSubtotal(), dec("9.00"));
    EXPECT_EQ(txn->taxAmount(), dec("2.25"));
    EXPECT_EQ(txn->storedTotalAmount(), dec("29.25"));
}

// The modes may round at different points. For the 5 % rate of "two codes", rounding each line
// gives 1.67 + 0.62 = 2.29, while 5 % of the summed 45.67 rounds to 2.28. The bases, subtotals and
// discounts leave no such room and must be equal.
TEST_F(UTMFlowsTest, PerLineAndGroupedModesAgreeOnBasesAndNearlyOnTaxes) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::shared_ptr<ZKPSalesTaxCode>>> lines;
        const char* discountRate;
    };
    const std::vector<Case> cases{
        {"one code", {{"10.01", tenCode_}, {"10.01", tenCode_}, {"10.01", tenCode_}}, nullptr},
        {"two codes", {{"20.00", tenCode_}, {"33.33", fiveCode_}, {"12.34", bothCode_}}, nullptr},
        {"tax on tax", {{"100.00", onTaxCode_}, {"33.33", onTaxCode_}, {"5.55", tenCode_}}, nullptr},
        {"discount", {{"20.00", tenCode_}, {"10.00", fiveCode_}, {"40.00", onTaxCode_}}, "10"},
        // A code that carries rates is charged on the discounted net whatever its taxable mark says.
        {"discount on a code with rates marked not taxable",
         {{"20.00", tenCode_}, {"10.00", untaxedTenCode_}, {"30.00", untaxedTenCode_}},
         "10"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<ZKPSalesTransaction> modes[2];
        for (std::int32_t mode = 0; mode < 2; ++mode) {
            // Each mode gets lines of its own. A calculation writes its results into the lines, so
            // shared ones would let the second mode overwrite what the first left.
            std::vector<Line> lines;
            for (const auto& [amount, code] : c.lines) lines.push_back(lineOf(amount, code));
            modes[mode] = transaction(lines, mode);
            modes[mode]->setDiscountRate(opt(c.discountRate));
            recalculate(*modes[mode]);
        }
        // Equal sizes, together with the lookup by id below, which throws for a missing id, prove
        // that both modes found the same rates.
        ASSERT_EQ(modes[0]->taxItemSummaries().size(), modes[1]->taxItemSummaries().size()) << c.name;
        const base::Decimal cent = dec("0.01");
        // The tolerance is one cent for each line, so three lines may differ by 0.03.
        const base::Decimal allowed = cent * base::Decimal::fromInt64(static_cast<std::int64_t>(c.lines.size()));
        for (const auto& [id, perLine] : modes[0]->taxItemSummaries()) {
            const auto& grouped = modes[1]->taxItemSummaries().at(id);
            EXPECT_EQ(perLine->displayedTaxableNetSubtotal(), grouped->displayedTaxableNetSubtotal()) << c.name << id;
            EXPECT_LE(abs(*perLine->taxAmount() - *grouped->taxAmount()), allowed) << c.name << id;
        }
        EXPECT_LE(abs(*modes[0]->taxAmount() - *modes[1]->taxAmount()), allowed) << c.name;
        EXPECT_EQ(modes[0]->subTotal(), modes[1]->subTotal()) << c.name;
        EXPECT_EQ(modes[0]->ZKPBillableTransaction::discount(), modes[1]->ZKPBillableTransaction::discount()) << c.name;
    }
}

// Types 0 and 4 keep the amount, types 1 and 2 arrive at 60.00 from price or gross rate times
// quantity (22 × 3 = 66.00 gross), and type 3 keeps the gross: 999.00 / 1.10 = 908.18, which
// leaves 90.82 as tax. Types 5 and -1 change nothing, so the starting values come back.
TEST_F(UTMFlowsTest, LineEditByChangeType) {
    const auto scheme = ZKWUTMScheme::sharedInstance();
    struct Case {
        std::int32_t type;
        bool inclusive;
        const char *amount, *gross, *tax;
    };
    // Every line starts at price 20 × 3 = 60.00 net, gross rate 22, stale gross 999.
    for (const Case c : {Case{0, true, "60.00", "66.00", "6.00"}, Case{0, false, "60.00", "66.00", "6.00"},
                         Case{1, false, "60.00", "66.00", "6.00"}, Case{2, true, "60.00", "66.00", "6.00"},
                         Case{3, true, "908.18", "999.00", "90.82"}, Case{4, false, "60.00", "66.00", "6.00"},
                         Case{5, false, "1.00", "999.00", "0"}, Case{-1, true, "1.00", "999.00", "0"}}) {
        auto txn = transaction({});
        auto line = lineOf("1.00", tenCode_, "999.00");
        line->setRawUnitPrice(dec("20"));
        line->setQuantity(dec("3"));
        line->setRawGrossRate(dec("22"));
        // A tax of 0 instead of an empty one shows in the last two cases that the field was left
        // alone.
        line->setTaxAmount(dec("0"));
        // For the other types the amount starts at 1.00, so a 60.00 afterwards can only have been
        // calculated.
        if (c.type == 0 || c.type == 4) line->setRawAmount(dec("60.00"));
        line->setRawAmountTaxInclusionType(c.inclusive ? 1 : 0);
        // The line is not in the transaction's list, hence the constant for "no index".
        scheme->calculateForLineItem(*line, static_cast<ZKPLineChangeType>(c.type), txn, ZKPTaxSchemeProtocol::kNoLineIndex);
        EXPECT_EQ(line->amount(), dec(c.amount)) << c.type << c.inclusive;
        EXPECT_EQ(line->grossAmount(), dec(c.gross)) << c.type << c.inclusive;
        EXPECT_EQ(line->taxAmount(), dec(c.tax)) << c.type << c.inclusive;
    }
}

TEST_F(UTMFlowsTest, LineEditOfACommentOrAPurchaseLineChangesNothing) {
    const auto scheme = ZKWUTMScheme::sharedInstance();
    auto comment = SalesLines::comment();
    // Declared with the base type, because a loop over a braced list needs elements of one type.
    std::shared_ptr<ZKPTransactionLineItem> purchase = std::make_shared<ZKPPurchaseLineItem>();
    // A comment line is one without an amount of its own.
    purchase->setRawAmount(dec("100.00"));
    for (const auto& line : {comment, purchase}) {
        const OptionalDecimal amount = line->amount();
        // This gross contradicts the purchase line's 100.00 and the 10 % code. A calculation in
        // either direction would change one of the figures, so an edit that is not ignored shows
        // up.
        line->setRawGrossAmount(dec("1.00"));
        line->setRawSalesTaxCode(tenCode_);
        for (const std::int32_t type : {0, 1, 3}) {
            // These lines must be passed over even without a transaction, which is why null is
            // given here.
            scheme->calculateForLineItem(*line, static_cast<ZKPLineChangeType>(type), nullptr,
                                         ZKPTaxSchemeProtocol::kNoLineIndex);
            EXPECT_EQ(line->amount(), amount) << type;
            EXPECT_EQ(line->grossAmount(), dec("1.00")) << type;
            EXPECT_TRUE(line->taxItemSummaries().empty()) << type;
        }
    }
}

// The net and tax split off from each gross must add up to that gross again: 66.00 is 60.00 +
// 6.00, and a line without a code keeps its 5.00 and gets no summary. The transaction's gross and
// total are then 66.00 + 44.00 + 5.00 = 115.00.
TEST_F(UTMFlowsTest, PerLineInclusiveLinesKeepWhatThePreparationFound) {
    auto txn = transaction({lineOf("0", tenCode_, "66.00"), lineOf("0", onTaxCode_, "44.00"), lineOf("0", nullptr, "5.00")});
    txn->setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    recalculate(*txn);
    const auto line = [&](std::size_t i) { return std::dynamic_pointer_cast<ZKPTransactionLineItem>(txn->lineItems().at(i)); };
    EXPECT_EQ(line(0)->amount(), dec("60.00"));
    EXPECT_EQ(line(0)->taxAmount(), dec("6.00"));
    ASSERT_EQ(line(1)->taxItemSummaries().size(), 2u);
    // Only the sum is checked, as the two rates together take 10 % + 5 % of 10 % = 10.5 % and the
    // split does not come out in whole cents.
    EXPECT_EQ(*line(1)->amount() + *line(1)->taxAmount(), dec("44.00"));
    EXPECT_TRUE(line(2)->taxItemSummaries().empty());
    EXPECT_EQ(txn->grossSubTotal(), dec("115.00"));
    EXPECT_EQ(txn->storedTotalAmount(), dec("115.00"));
    EXPECT_EQ(txn->taxAmount(), txn->calculateTotalTaxFromTaxItemSummaries());
}

namespace {

// Everything a per-line calculation writes into a summary.
std::string summaryFigures(const ZKPTaxItemSummary& s) {
    // An empty value is written as a dash, so a snapshot tells it from a calculated 0.
    const auto text = [](const OptionalDecimal& v) { return v ? v->toString() : std::string("-"); };
    return (s.taxItem() ? s.taxItem()->internalId().value_or("?") : std::string("(none)")) + " net " +
           text(s.taxableNetSubtotal()) + " shown " + text(s.displayedTaxableNetSubtotal()) + " percent " +
           text(s.taxPercent()) + " tax " + text(s.taxAmount()) + " delta " + text(s.taxDelta()) +
           " absolute " + text(s.absoluteTaxableNetSubtotal()) + (s.isCustomAmount() ? " custom" : "");
}

std::string lineFigures(const ZKPTransactionLineItem& line) {
    const auto text = [](const OptionalDecimal& v) { return v ? v->toString() : std::string("-"); };
    std::string out = text(line.amount()) + " tax " + text(line.taxAmount()) + " gross " +
                      text(line.grossAmount()) + " discounted " + text(line.discountedNetAmount()) + ":";
    // The summaries are written in the order the line holds them, so two lines with the same
    // summaries in another order do not compare equal.
    for (const auto& s : line.taxItemSummaries())
        out += " [" + (s ? summaryFigures(*s) : std::string("null")) + "]";
    return out;
}

std::string transactionFigures(const ZKPTaxableTransaction& txn) {
    const auto text = [](const OptionalDecimal& v) { return v ? v->toString() : std::string("-"); };
    std::string out = "sub " + text(txn.subTotal()) + " tax " + text(txn.taxAmount()) + " total " +
                      text(txn.storedTotalAmount()) + "\n";
    for (const auto& [key, s] : txn.taxItemSummaries()) out += key + " [" + summaryFigures(*s) + "]\n";
    // The cast to a reference throws for a line of another type, so such a line cannot drop out of
    // the snapshot unnoticed.
    for (const auto& line : txn.lineItems())
        out += lineFigures(dynamic_cast<const ZKPTransactionLineItem&>(*line)) + "\n";
    return out;
}

}  // namespace

// A recalculation makes the lines' summaries fresh again in place where nothing else holds them: the figures
// are those of a transaction calculated once from the same lines, whatever the summaries held before.
TEST_F(UTMFlowsTest, PerLineRecalculationGivesWhatAFirstCalculationGives) {
    // The code a line has in the first calculation and the one it has in the second; null means no
    // code.
    struct Entry {
        const char* amount;
        std::shared_ptr<ZKPSalesTaxCode> before;
        std::shared_ptr<ZKPSalesTaxCode> after;
    };
    struct Case {
        const char* name;
        std::vector<Entry> lines;
        const char* discountRate;
    };
    // The codes make a line's number of summaries stay the same, grow (one rate to two), shrink
    // (two to one), or go to and from none, so both reused and newly needed summaries are covered.
    const std::vector<Case> cases{
        {"same codes",
         {{"20.00", bothCode_, bothCode_}, {"33.33", onTaxCode_, onTaxCode_}, {"7.77", tenCode_, tenCode_}},
         "10"},
        {"codes in turns",
         {{"20.00", tenCode_, tenCode_}, {"33.33", bothCode_, bothCode_}, {"12.34", tenCode_, tenCode_}},
         nullptr},
        {"other codes",
         {{"20.00", tenCode_, fiveCode_}, {"33.33", bothCode_, tenCode_}, {"12.34", tenCode_, bothCode_}},
         "5"},
        {"codes taken off and on",
         {{"20.00", tenCode_, nullptr}, {"33.33", nullptr, bothCode_}, {"1.00", bothCode_, bothCode_}},
         nullptr},
    };
    for (const auto& c : cases) {
        // Two separate sets of lines with equal amounts: one is calculated twice, the other once
        // with the final codes.
        std::vector<Line> again, once;
        for (const auto& l : c.lines) {
            again.push_back(lineOf(l.amount, l.before));
            once.push_back(lineOf(l.amount, l.after));
        }
        auto recalculated = transaction(again);
        recalculated->setDiscountRate(opt(c.discountRate));
        recalculate(*recalculated);
        // Stale figures in the summaries, then the codes of the second calculation.
        for (const auto& line : again) {
            // The snapshot prints all three of these figures, so a value that survives the second
            // calculation makes the comparison fail.
            for (const auto& s : line->taxItemSummaries()) {
                s->setTaxDelta(dec("0.03"));
                s->setAbsoluteTaxableNetSubtotal(dec("99"));
                s->setIsCustomAmount(true);
            }
        }
        // The codes change after the first calculation, so the lines enter the second one still
        // holding the summaries of their old codes.
        for (std::size_t i = 0; i < again.size(); ++i) again[i]->setRawSalesTaxCode(c.lines[i].after);
        recalculate(*recalculated);
        auto fresh = transaction(once);
        fresh->setDiscountRate(opt(c.discountRate));
        recalculate(*fresh);
        EXPECT_EQ(transactionFigures(*recalculated), transactionFigures(*fresh)) << c.name;
    }
}

// Summaries a copy of a line shares are not touched by the next calculation of the line; those of a line
// alone are made fresh in place.
TEST_F(UTMFlowsTest, PerLineRecalculationLeavesSummariesACopySharesAlone) {
    auto line = lineOf("20.00", bothCode_);
    auto alone = lineOf("10.00", bothCode_);
    auto txn = transaction({line, alone});
    recalculate(*txn);
    // A plain pointer on purpose: a shared one would be a second holder of the summary, and it
    // would then no longer count as belonging to the line alone. It stays valid as long as the
    // summary is kept.
    const ZKPTaxItemSummary* const aloneFirst = alone->taxItemSummaries().at(0).get();
    const auto copy = std::static_pointer_cast<ZKPTransactionLineItem>(line->copy());
    // Compares pointers, not figures: the copy must hold the very same summaries, or the checks
    // below would prove nothing.
    ASSERT_EQ(copy->taxItemSummaries(), line->taxItemSummaries());
    // Taken as text before the change, because the copy's summaries could otherwise change
    // together with the line's.
    const std::string copied = lineFigures(*copy);
    // Doubling the amount raises the line's tax from 3.00 to 6.00, so a write into the shared
    // summaries would show in the copy.
    line->setRawAmount(dec("40.00"));
    recalculate(*txn);
    EXPECT_EQ(lineFigures(*copy), copied);
    EXPECT_NE(lineFigures(*line), copied);
    ASSERT_EQ(line->taxItemSummaries().size(), 2u);
    EXPECT_NE(line->taxItemSummaries()[0], copy->taxItemSummaries()[0]);
    // The same address shows that the unshared summary was filled again in place and not replaced.
    EXPECT_EQ(alone->taxItemSummaries().at(0).get(), aloneFirst);
}
