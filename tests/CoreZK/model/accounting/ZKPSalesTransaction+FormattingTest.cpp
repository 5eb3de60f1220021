/*
 * Checks the texts in which a sales transaction shows its rates, amounts and tax labels. Each test
 * sets values on a transaction that is not being edited, so they stay as given, and reads them
 * back through the formatting methods. Covered are missing values, rounding, signs, the payments
 * worked out from other amounts, and the choice between a stored rate and the tax code's own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPSalesTransaction.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The harness comes first so that its surroundings exist before the transaction is constructed.
class SalesFormattingTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
    std::shared_ptr<ZKPSalesTransaction> txn_ = std::make_shared<ZKPSalesTransaction>();
};

}  // namespace

// Nothing has been set on the transaction, so the formatting methods must cope with absent values
// and return "0.00" instead of an empty text.
TEST_F(SalesFormattingTest, MissingValuesReadAsZero) {
    EXPECT_EQ(txn_->taxAmount_format(), "0.00");
    for (const auto& text : {txn_->taxRate_format(), txn_->taxRate_format_long(), txn_->discountRate_format(),
                             txn_->discountRate_format_long(), txn_->discount_format(), txn_->subTotal_format(),
                             txn_->shippingAmount_format(), txn_->deposit_format(), txn_->balance_format(),
                             txn_->paymentsApplied_format()})
        EXPECT_EQ(text, "0.00");
}

TEST_F(SalesFormattingTest, RatesInTheShortAndTheLongForm) {
    const struct {
        const char* rate;
        const char* shortForm;
        const char* longForm;
    } cases[] = {{"8.375", "8.38", "8.375"}, {"8", "8.00", "8.00"}, {"8.1234567", "8.12", "8.12346"},
                 {"1234.5", "1,234.50", "1,234.50"}};
    for (const auto& c : cases) {
        txn_->setTaxRate(dec(c.rate));
        txn_->setDiscountRate(dec(c.rate));
        EXPECT_EQ(txn_->taxRate_format(), c.shortForm) << c.rate;
        EXPECT_EQ(txn_->taxRate_format_long(), c.longForm) << c.rate;
        EXPECT_EQ(txn_->discountRate_format(), c.shortForm) << c.rate;
        EXPECT_EQ(txn_->discountRate_format_long(), c.longForm) << c.rate;
    }
}

TEST_F(SalesFormattingTest, AmountsOfTheDocument) {
    txn_->setDiscount(dec("15"));
    txn_->setSubTotal(dec("120.5"));
    txn_->setTaxAmount(dec("9.645"));
    txn_->setShippingAmount(dec("7"));
    txn_->setTotalAmount(dec("100"));
    txn_->setBalance(dec("30"));
    // Outside editing a deposit is only stored, so the balance stays at the 30 set above and the
    // sums below can rely on it.
    txn_->setDepositAmount(dec("20"));
    // The discount was given as a positive 15, but the setter stores discounts as negative and the
    // text shows that sign.
    EXPECT_EQ(txn_->discount_format(), "-15.00");
    EXPECT_EQ(txn_->subTotal_format(), "120.50");
    EXPECT_EQ(txn_->taxAmount_format(), "9.65") << "half up";
    EXPECT_EQ(txn_->shippingAmount_format(), "7.00");
    EXPECT_EQ(txn_->deposit_format(), "20.00");
    EXPECT_EQ(txn_->balance_format(), "30.00");
    // Payments are what remains of the total after balance and deposit: 100 less 30 less 20 is 50.
    // Once the deposit is removed it counts as zero, which leaves 70.
    EXPECT_EQ(txn_->paymentsApplied_format(), "50.00");
    txn_->setDepositAmount(std::nullopt);
    EXPECT_EQ(txn_->paymentsApplied_format(), "70.00");
}

TEST_F(SalesFormattingTest, TaxCodeAndRateLabels) {
    // The pseudo code of custom amounts with its one rate-less usage has no total rate.
    auto pseudo = SalesLines::code(true, "CustomSalesTax");
    pseudo->setSalesTaxUsages(std::vector<std::shared_ptr<ZKPSalesTaxUsage>>{
        ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(std::make_shared<ZKPSalesTax>(), 0)});
    txn_->setSalesTaxCode(pseudo);
    // Makes sure of the premise: if the code had a total rate after all, the two checks below
    // would say nothing about the case without one.
    ASSERT_EQ(pseudo->totalSalesTaxRateForDate(std::nullopt), std::nullopt);
    EXPECT_EQ(txn_->taxCode_format(), pseudo->nameFormat()) << "no rate anywhere: the name alone";
    EXPECT_EQ(txn_->aggregateTaxRate_format(), std::nullopt);

    auto code = SalesLines::code(true, "5");
    code->setName(std::string("State tax"));
    txn_->setSalesTaxCode(code);

    // A rate stored on the transaction is enough for both labels. It appears with two decimals, in
    // brackets after the name in one and alone in the other.
    txn_->setTaxRate(dec("8.25"));
    EXPECT_EQ(txn_->taxCode_format(), std::optional<std::string>("State tax (8.25%)"));
    EXPECT_EQ(txn_->aggregateTaxRate_format(), std::optional<std::string>("8.25%"));

    // Without a stored rate, the code's rate on the transaction date.
    txn_->setTaxRate(std::nullopt);
    auto tax = std::make_shared<ZKPSalesTax>();
    tax->setTaxRate(dec("5"));
    // The code now carries a 5 % tax as its only usage, so its total rate is 5. With the stored
    // rate cleared, both labels must change from 8.25 to 5.00.
    code->setSalesTaxUsages(std::vector<std::shared_ptr<ZKPSalesTaxUsage>>{ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(tax, 0)});
    txn_->setRawTxnDate(base::Date(1399377600.0));
    EXPECT_EQ(txn_->taxCode_format(), std::optional<std::string>("State tax (5.00%)"));
    EXPECT_EQ(txn_->aggregateTaxRate_format(), std::optional<std::string>("5.00%"));
}
