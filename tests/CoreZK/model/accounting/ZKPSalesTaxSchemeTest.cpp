/*
 * Runs the line-ordered sales tax calculation on whole sales transactions and checks line amounts,
 * subtotal, tax, total and balance. The fixture first installs a US profile whose configuration
 * names the scheme class, then turns sales tax on, so the configured scheme is the same shared
 * instance the tests hold. Most tests pass a table of line lists to calculated(), which builds a
 * transaction, recalculates it and returns it for inspection. A few tests call the scheme
 * directly, for results that need no transaction.
 */
#include "model/accounting/ZKPSalesTaxScheme.h"

#include <gtest/gtest.h>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Error.h"
#include "model/accounting/ZKPSalesTransaction.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using LineList = ZKPTransaction::LineList;

namespace {

// Amounts are parsed from text, so a value such as 3.335 is exact and a rounding check does not
// depend on a binary fraction.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

class LineOrderedSchemeTest : public ::testing::Test {
protected:
    LineOrderedSchemeTest()
        : harness_(TransactionModelHarness::Profile::US, base::Dictionary{{"salesTaxScheme", "ZKPSalesTaxScheme"}}) {
        // Runs before each test body, so a test that needs sales tax off has to switch it off
        // before it calculates.
        harness_.provider().salesTaxEnabled = true;
    }

    // An editing transaction of the lines at the rate, recalculated twice: a second run changes nothing.
    std::shared_ptr<ZKPSalesTransaction> calculated(LineList lines, const char* rate = "10") {
        // Each call makes a new transaction, so no state of an earlier table case reaches the next
        // one.
        auto txn = std::make_shared<ZKPSalesTransaction>();
        // A null rate leaves the sales tax unset, which is a different case from a rate of 0.
        if (rate) txn->setSalesTax(SalesLines::rate(rate));
        txn->setLineItems(std::move(lines));
        txn->setEditing(true);
        EXPECT_TRUE(txn->recalculate());
        const auto subTotal = txn->subTotal();
        const auto tax = txn->taxAmount();
        // Values are copied out before the second run, which could otherwise change what they are
        // compared with. The optional is kept, so a line without an amount must still have none
        // afterwards.
        std::vector<std::optional<base::Decimal>> amounts;
        for (const auto& line : txn->lineItems()) amounts.push_back(line->amount());
        EXPECT_TRUE(txn->recalculate());
        EXPECT_EQ(txn->subTotal(), subTotal);
        EXPECT_EQ(txn->taxAmount(), tax);
        for (std::size_t i = 0; i < amounts.size(); ++i) EXPECT_EQ(txn->lineItems()[i]->amount(), amounts[i]) << i;
        return txn;
    }
    // A missing amount becomes 999999, a value no case expects, so the comparison fails with the
    // case name instead of reading an empty optional. An index past the last line throws from
    // at().
    static base::Decimal amountAt(const ZKPSalesTransaction& txn, std::size_t i) {
        return txn.lineItems().at(i)->amount().value_or(dec("999999"));
    }

    // Declared before scheme_, because members are initialised in declaration order: the profile
    // and configuration are in place when the shared scheme is fetched.
    TransactionModelHarness harness_;
    const ZKPSalesTaxScheme& scheme_ = *ZKPSalesTaxScheme::sharedInstance();
};

}  // namespace

TEST_F(LineOrderedSchemeTest, IsTheConfiguredScheme) {
    EXPECT_EQ(ZKPTaxSchemeProtocol::configured(), ZKPSalesTaxScheme::sharedInstance());
}

// A subtotal closes its section, so the second one in 100, subtotal, 30, subtotal shows 30 while
// the transaction still adds up to 130. A discount directly below a subtotal carries that subtotal
// on: 100, subtotal, −10, subtotal shows 90, not −10. Subtotal lines add nothing to the
// transaction's own sum.
TEST_F(LineOrderedSchemeTest, SubtotalLinesSumTheirSection) {
    const struct {
        const char* name;
        LineList lines;
        std::size_t subtotalAt;
        const char* shown;
        const char* subTotal;
    } cases[] = {
        {"two lines", {SalesLines::regular("100"), SalesLines::regular("50"), SalesLines::subtotal()}, 2, "150", "150"},
        {"second section",
         {SalesLines::regular("100"), SalesLines::subtotal(), SalesLines::regular("30"), SalesLines::subtotal()},
         3, "30", "130"},
        {"discount below a subtotal",
         {SalesLines::regular("100"), SalesLines::subtotal(), SalesLines::fixedDiscount("-10"), SalesLines::subtotal()},
         3, "90", "90"},
    };
    for (const auto& c : cases) {
        const auto txn = calculated(c.lines);
        EXPECT_EQ(amountAt(*txn, c.subtotalAt), dec(c.shown)) << c.name;
        EXPECT_EQ(txn->subTotal(), dec(c.subTotal)) << c.name;
    }
}

// The base is the amount of the line above, which for a subtotal is its whole section: 10 % of 100
// + 50 is 15.00. With no line above the discount must be 0 and not missing, since amountAt() would
// turn a missing amount into 999999.
TEST_F(LineOrderedSchemeTest, PercentDiscountsApplyToTheLineAbove) {
    const struct {
        const char* name;
        LineList lines;
        const char* discount;
    } cases[] = {
        {"below a subtotal of 150",
         {SalesLines::regular("100"), SalesLines::regular("50"), SalesLines::subtotal(), SalesLines::percentDiscount("-10")},
         "-15.00"},
        {"below a line of 80", {SalesLines::regular("80"), SalesLines::percentDiscount("-10")}, "-8.00"},
        {"nothing above", {SalesLines::percentDiscount("-10")}, "0"},
        // A discount never raises the total: −10 % of a −10.00 discount or payment is −1.00, not +1.00.
        {"below a fixed discount",
         {SalesLines::regular("100"), SalesLines::fixedDiscount("-10"), SalesLines::percentDiscount("-10")}, "-1.00"},
        {"below a payment", {SalesLines::regular("100"), SalesLines::payment("-10"), SalesLines::percentDiscount("-10")},
         "-1.00"},
        // On a credit a discount takes off the credit's magnitude, whatever the sign of its percent.
        {"below a credit line", {SalesLines::regular("-371.20"), SalesLines::percentDiscount("-10")}, "37.12"},
        {"below a credit line, percent held positive",
         {SalesLines::regular("-371.20"), SalesLines::percentDiscount("10")},
         "37.12"},
        {"below a credit subtotal",
         {SalesLines::regular("-100"), SalesLines::regular("-50"), SalesLines::subtotal(),
          SalesLines::percentDiscount("-10")},
         "15.00"},
    };
    for (const auto& c : cases) {
        const auto txn = calculated(c.lines);
        // The discount under test is the last line in each case, so its index follows from the
        // number of lines.
        EXPECT_EQ(amountAt(*txn, txn->lineItems().size() - 1), dec(c.discount)) << c.name;
    }
}

// Two lines of 10.05 at 7.5 % bear 0.75375 each. Rounded line by line that gives 0.75 + 0.75 =
// 1.50, but rounded once on 20.10 it is 1.5075, so 1.51, and the total is 21.61.
TEST_F(LineOrderedSchemeTest, TaxIsRoundedOnceForTheTransaction) {
    const struct {
        const char* name;
        LineList lines;
        const char* rate;
        // A taxable discount lowers the tax base only by the taxable share of the lines it covers.
        // With 100 taxable out of 200, a discount of −20 takes 10 off the base: 90 at 10 % is 9.00
        // and the total is 180 + 9 = 189. A non-taxable discount leaves the base at 100, so the
        // tax stays 10.00 and the total is 190.
        const char* tax;
        const char* total;
    } cases[] = {
        {"two lines of 10.05 at 7.5 %", {SalesLines::regular("10.05"), SalesLines::regular("10.05")}, "7.5", "1.51",
         "21.61"},
        {"not taxable", {SalesLines::regular("100", false)}, "10", "0.00", "100"},
        {"taxable fixed discount by the taxable share",
         {SalesLines::regular("100"), SalesLines::regular("100", false), SalesLines::fixedDiscount("-20")}, "10",
         "9.00", "189.00"},
        {"non-taxable fixed discount",
         {SalesLines::regular("100"), SalesLines::regular("100", false), SalesLines::fixedDiscount("-20", false)}, "10",
         "10.00", "190.00"},
        {"percent discount below a subtotal",
         {SalesLines::regular("100"), SalesLines::regular("100", false), SalesLines::subtotal(),
          SalesLines::percentDiscount("-10")},
         "10", "9.00", "189.00"},
        // Comment lines carry no money: the non-taxable part of the subtotal stays untaxed.
        {"comment between subtotal and percent discount",
         {SalesLines::regular("100"), SalesLines::regular("100", false), SalesLines::subtotal(), SalesLines::comment(),
          SalesLines::percentDiscount("-10")},
         "10", "9.00", "189.00"},
        {"no rate", {SalesLines::regular("100")}, nullptr, "0.00", "100"},
    };
    for (const auto& c : cases) {
        const auto txn = calculated(c.lines, c.rate);
        EXPECT_EQ(txn->taxAmount(), dec(c.tax)) << c.name;
        EXPECT_EQ(txn->totalAmount(), dec(c.total)) << c.name;
        // Without a rate the transaction reports no rate at all, although its tax is a plain 0.00.
        EXPECT_EQ(txn->taxRate(), c.rate ? std::optional(dec(c.rate)) : std::nullopt) << c.name;
    }
}

// 3 × 3.335 is 10.005, which rounds up to 10.01 on the line. The subtotal adds the rounded amounts
// and counts the payment as a negative line: 10.01 − 25 = −14.99.
TEST_F(LineOrderedSchemeTest, LineAmountsComeFromPriceAndQuantity) {
    const auto txn = calculated({SalesLines::line("Service", "3.335", true, "3"), SalesLines::payment("-25")});
    EXPECT_EQ(amountAt(*txn, 0), dec("10.01"));
    EXPECT_EQ(amountAt(*txn, 1), dec("-25"));
    EXPECT_EQ(txn->subTotal(), dec("-14.99"));
}

// With no unit price there is nothing to multiply, so the amount of −10 stands. If the quantity of
// 2 were applied, the line would be −20 and the subtotal 80.
TEST_F(LineOrderedSchemeTest, DiscountWithoutPriceKeepsItsAmountWhateverTheQuantity) {
    auto discount = SalesLines::discount(std::nullopt, std::nullopt);
    discount->setRawAmount(dec("-10"));
    discount->setQuantity(dec("2"));
    const auto txn = calculated({SalesLines::regular("100"), discount});
    EXPECT_EQ(amountAt(*txn, 1), dec("-10"));
    EXPECT_EQ(txn->subTotal(), dec("90"));
}

TEST_F(LineOrderedSchemeTest, NoSalesTaxGivesNoTax) {
    harness_.provider().salesTaxEnabled = false;
    // The default rate of 10 is still set on the transaction, so a tax of 10.00 would appear if
    // the provider's switch were ignored.
    const auto txn = calculated({SalesLines::regular("100")});
    EXPECT_EQ(txn->taxAmount(), dec("0"));
    EXPECT_EQ(txn->totalAmount(), dec("100"));
}

TEST_F(LineOrderedSchemeTest, PercentAmountOfANonPercentLineIsAProgrammingError) {
    const auto line = SalesLines::regular("10");
    // Caught by hand because the message is checked too. An exception of another type passes this
    // handler and GoogleTest reports it as a failure.
    try {
        (void)scheme_.percentBasedAmountForLineItem(*line, {});
        FAIL() << "no exception";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "Tried to find percent-based amount for non-percent based line item!");
    }
}

// An additional amount of 80 against the 70 left after the deposit gives 0, not −10, while −20
// brings the 70 down to 50. Without an additional amount the balance may go below zero: a missing
// total counts as 0, so a deposit of 30 leaves −30.
TEST_F(LineOrderedSchemeTest, BalanceTakesDepositAndAdditionalAmount) {
    using D = std::optional<base::Decimal>;
    const struct {
        D total, deposit, additional;
        const char* balance;
    } cases[] = {
        {dec("100"), std::nullopt, std::nullopt, "100"},
        {dec("100"), dec("30"), std::nullopt, "70"},
        {dec("100"), dec("30"), dec("80"), "0"},
        {dec("100"), dec("30"), dec("-20"), "50"},
        {std::nullopt, dec("30"), std::nullopt, "-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scheme_.balanceFromTotalAmount(c.total, c.deposit, c.additional), dec(c.balance)) << c.balance;
    // The scheme answers with no gross rate here, even though all three amounts are given.
    EXPECT_EQ(scheme_.grossRateFromGrossAmount(dec("1"), dec("1"), dec("1"), true), std::nullopt);
}

TEST_F(LineOrderedSchemeTest, LineEditsRecomputeTheLineOnly) {
    auto line = SalesLines::regular("0");
    // While the line is editing, setting price and quantity is enough to work out the amount; no
    // transaction is involved.
    line->setEditing(true);
    line->setRawUnitPrice(dec("3.335"));
    line->setQuantity(dec("3"));
    EXPECT_EQ(line->amount(), dec("10.01"));
    EXPECT_TRUE(line->isEditing());
    line->setEditing(false);
    line->setRawUnitPrice(std::nullopt);
    // With the unit price gone, a rate change leaves the line without an amount, not with 0 or the
    // earlier 10.01.
    scheme_.calculateForLineItem(*line, ZKPLineChangeRate, nullptr, -1);
    EXPECT_EQ(line->amount(), std::nullopt);
    line->setRawAmount(dec("4"));
    scheme_.calculateForLineItem(*line, ZKPLineChangeAmount, nullptr, -1);
    EXPECT_EQ(line->amount(), dec("4"));
    // Editing was switched off above, so this shows that the direct calculation leaves the line in
    // editing mode.
    EXPECT_TRUE(line->isEditing());
}

// Without lines the sums are 0 rather than missing, and the deposit still counts: 0 − 30 = −30.
TEST_F(LineOrderedSchemeTest, EmptyTransactionLeavesBalanceMinusDeposit) {
    auto txn = std::make_shared<ZKPSalesTransaction>();
    txn->setDepositAmount(dec("30"));
    txn->setEditing(true);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_EQ(txn->subTotal(), dec("0"));
    EXPECT_EQ(txn->taxAmount(), dec("0"));
    EXPECT_EQ(txn->totalAmount(), dec("0"));
    EXPECT_EQ(txn->balance(), dec("-30"));
}
