/*
 * Recalculates sales transactions under the online sales tax scheme and checks tax, discount,
 * total and balance. A harness supplies the US profile and a provider whose sales tax switch the
 * fixture turns on. Each test fills in a transaction, puts it in editing and recalculates, then
 * reads the results from the same object. The last test goes further and changes the deposit after
 * the calculation, since the balance then follows another path.
 */
#include "model/accounting/ZKWSalesTaxScheme.h"

#include <gtest/gtest.h>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "model/accounting/ZKPSalesTransaction.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using LineList = ZKPTransaction::LineList;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

class OnlineSchemeTest : public ::testing::Test {
protected:
    OnlineSchemeTest()
        : harness_(TransactionModelHarness::Profile::US, base::Dictionary{{"salesTaxScheme", "ZKWSalesTaxScheme"}}) {
        // Turned on for the whole fixture; the test without sales tax has to turn it off again
        // before it builds its transaction.
        harness_.provider().salesTaxEnabled = true;
    }

    // The defaults describe tax at 8 % before the discount and no discount at all, so a row names
    // just what differs. A null rate leaves the transaction without a sales tax.
    struct Setup {
        LineList lines;
        bool taxBeforeDiscount = true;
        OptionalDecimal discountRate;
        OptionalDecimal discount;
        const char* rate = "8";
    };

    // Recalculated twice; the second run must change nothing.
    std::shared_ptr<ZKPSalesTransaction> calculated(Setup setup) {
        auto txn = std::make_shared<ZKPSalesTransaction>();
        if (setup.rate) txn->setSalesTax(SalesLines::rate(setup.rate));
        txn->setLineItems(std::move(setup.lines));
        txn->setTaxBeforeDiscount(setup.taxBeforeDiscount);
        txn->setDiscountRate(setup.discountRate);
        txn->setDiscount(setup.discount);
        txn->setEditing(true);
        EXPECT_TRUE(txn->recalculate());
        // The results of the first run are kept because the discount is both an input and a
        // result: a second run that took its own output as new input would drift.
        const auto tax = txn->taxAmount();
        const auto discount = txn->discount();
        const auto total = txn->totalAmount();
        EXPECT_TRUE(txn->recalculate());
        EXPECT_EQ(txn->taxAmount(), tax);
        EXPECT_EQ(txn->discount(), discount);
        EXPECT_EQ(txn->totalAmount(), total);
        return txn;
    }
    // One taxable line of 100 and one untaxed line of 50: tax is due on 100, but a percentage
    // discount is taken from 150.
    static LineList firstExample() { return {SalesLines::regular("100"), SalesLines::regular("50", false)}; }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(OnlineSchemeTest, TaxBeforeOrAfterTheDiscount) {
    // Before the discount, 8 % of 100 is 8.00 and 150 - 15 + 8 gives 143.00. After it, the taxable
    // 100 shrinks by its 10 % to 90, the tax is 7.20 and the total 142.20. A discount larger than
    // the lines brings the tax to zero, not below, though the total does go negative. The 0.20 row
    // shows the rounding: 0.025 becomes 0.03.
    const struct {
        const char* name;
        Setup setup;
        const char* tax;
        const char* discount;
        const char* total;
    } cases[] = {
        {"before, percent", {firstExample(), true, dec("10")}, "8.00", "-15.00", "143.00"},
        {"after, percent", {firstExample(), false, dec("10")}, "7.20", "-15.00", "142.20"},
        {"after, fixed -200 on 100", {{SalesLines::regular("100")}, false, std::nullopt, dec("-200")}, "0.00", "-200",
         "-100.00"},
        {"12.5 % of 0.20", {{SalesLines::regular("0.20", false)}, true, dec("12.5")}, "0.00", "-0.03", "0.17"},
        // A discount reduces the magnitude of a credit, and the tax keeps the credit's sign after it too.
        {"credit, before", {{SalesLines::regular("-100")}, true, dec("10")}, "-8.00", "10.00", "-98.00"},
        {"credit, after", {{SalesLines::regular("-100")}, false, dec("10")}, "-7.20", "10.00", "-97.20"},
    };
    for (const auto& c : cases) {
        const auto txn = calculated(c.setup);
        EXPECT_EQ(txn->taxAmount(), dec(c.tax)) << c.name;
        EXPECT_EQ(txn->discount(), dec(c.discount)) << c.name;
        EXPECT_EQ(txn->totalAmount(), dec(c.total)) << c.name;
    }
}

TEST_F(OnlineSchemeTest, ShippingAfterTaxAndDepositOnlyFromTheBalance) {
    auto txn = std::make_shared<ZKPSalesTransaction>();
    txn->setSalesTax(SalesLines::rate("8"));
    txn->setLineItems(firstExample());
    txn->setDiscountRate(dec("10"));
    // Shipping is added untaxed: 150 - 15 + 8 + 10 is 153, where the 8 is still the tax on the
    // first line alone. The deposit of 30 leaves the total as it is and lowers the balance to 123.
    txn->setShippingAmount(dec("10"));
    txn->setDepositAmount(dec("30"));
    txn->setEditing(true);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_EQ(txn->subTotal(), dec("150"));
    EXPECT_EQ(txn->totalAmount(), dec("153.00"));
    EXPECT_EQ(txn->balance(), dec("123.00"));
}

TEST_F(OnlineSchemeTest, NoSalesTaxAndNotTaxableGivesNoRateAndNoTax) {
    // With the switch off, the rate set on the transaction is ignored, and rate and tax have no
    // value instead of being zero.
    harness_.provider().salesTaxEnabled = false;
    auto txn = std::make_shared<ZKPSalesTransaction>();
    txn->setSalesTax(SalesLines::rate("8"));
    txn->setLineItems(firstExample());
    txn->setDiscount(dec("-5"));
    txn->setShippingAmount(dec("10"));
    txn->setEditing(true);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_FALSE(txn->isTaxable());
    EXPECT_EQ(txn->taxRate(), std::nullopt);
    EXPECT_EQ(txn->taxAmount(), std::nullopt);
    EXPECT_EQ(txn->totalAmount(), dec("155"));  // 150 − 5 + 10
}

TEST_F(OnlineSchemeTest, ACustomerWhoIsNotTaxableGetsNoTax) {
    auto txn = std::make_shared<ZKPSalesTransaction>();
    txn->setSalesTax(SalesLines::rate("8"));
    txn->setLineItems({SalesLines::regular("100")});
    // A newly made customer is not taxable, which overrides the taxable line. Unlike the case
    // without sales tax, the tax here is a real 0.00, and the total is 100 - 10.
    txn->setPrivateCustomer(std::make_shared<ZKPCustomer>());
    txn->setDiscount(dec("-10"));
    txn->setTaxBeforeDiscount(false);
    txn->setEditing(true);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_EQ(txn->taxAmount(), dec("0.00"));
    EXPECT_EQ(txn->totalAmount(), dec("90.00"));
}

namespace {

// An invoice with an amount already paid.
class PaidInPart : public ZKPSalesTransaction {
public:
    // A fixed 50 makes it easy to see in the balance whether this amount was counted.
    OptionalDecimal additionalDeductibleAmount() const override { return dec("50"); }
};

}  // namespace

TEST_F(OnlineSchemeTest, AmountAlreadyPaidCountsOnlyWhenTheDepositChanges) {
    // Made as the derived class so that the transaction's own calculation reaches the override.
    auto txn = std::make_shared<PaidInPart>();
    txn->setSalesTax(SalesLines::rate("8"));
    txn->setLineItems(firstExample());
    txn->setDiscountRate(dec("10"));
    txn->setShippingAmount(dec("10"));
    txn->setDepositAmount(dec("30"));
    txn->setEditing(true);
    ASSERT_TRUE(txn->recalculate());
    EXPECT_EQ(txn->balance(), dec("123.00"));
    // Moving the deposit away and back leaves it at 30, yet the balance drops by 50 with no
    // recalculation in between. The setter works out the balance itself and takes the additional
    // amount into account, which recalculate() did not.
    txn->setDepositAmount(dec("20"));
    txn->setDepositAmount(dec("30"));
    EXPECT_EQ(txn->balance(), dec("73.00"));  // 153 − 30 − 50
}
