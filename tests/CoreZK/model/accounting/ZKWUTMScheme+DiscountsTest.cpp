/*
 * Checks how a discount is worked out from a subtotal and how it is spread over the lines of a
 * sales transaction. The fixture turns a small description of a case into a transaction with lines
 * and subtotals; a test then calls the scheme's static methods on it and reads the discounts back
 * from the lines in order. The company info sits in the harness, not in the transaction, so
 * building a second transaction changes the setting for the first as well. The loops therefore
 * finish with one transaction before they build the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "CoreZK/support/TransactionModelHarness.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKWUTMScheme.h"

// GCC 12 at -O3 takes the vectors inside the table of cases below for uninitialised when it inlines
// their destructors; they are not.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

using accountingtest::TransactionModelHarness;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
// A null pointer becomes an empty value, so the tables can tell "no discount" (nullptr) from a
// discount of 0 ("0").
OptionalDecimal opt(const char* text) { return text ? OptionalDecimal(dec(text)) : std::nullopt; }

std::shared_ptr<ZKPTransactionLineItem> lineOf(const char* amount) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setRawAmount(dec(amount));
    return line;
}

class UTMDiscountsTest : public ::testing::Test {
protected:
    UTMDiscountsTest() : harness_(TransactionModelHarness::Profile::Global) {}

    // A case names just the fields it needs and the rest keep these defaults. Designated
    // initializers must follow the declaration order, so reordering these fields breaks the tables
    // below.
    struct Setup {
        std::int32_t mode = 0;
        bool vexo = false;
        std::vector<const char*> amounts;
        const char* discountRate = nullptr;
        const char* discount = nullptr;
        // The absolute subtotal when it is not the sum of the magnitudes ("" for none).
        const char* absoluteSubTotal = nullptr;
        // A discount amount the lines carry before the calculation.
        const char* previousLineDiscount = nullptr;
    };

    // A sales transaction with the lines and a shipping line of 5.00, its subtotals as the subtotal step
    // leaves them.
    std::shared_ptr<ZKPSalesTransaction> transactionFor(const Setup& setup) {
        auto info = std::make_shared<ZKPCompanyInfo>();
        info->setIsVexoEnabled(setup.vexo);
        harness_.provider().companyInfo = info;
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setCalculationMode(setup.mode);
        ZKPTransaction::LineList lines;
        base::Decimal subtotal;
        base::Decimal absolute;
        for (const char* amount : setup.amounts) {
            auto line = lineOf(amount);
            line->setDiscountAmount(opt(setup.previousLineDiscount));
            // The subtotal adds signed, rounded amounts while the absolute one adds unrounded
            // magnitudes: 10.00, 10.00 and -20.00 give 0.00 and 40.00. The two rules for spreading
            // a discount differ in which of them they divide by.
            subtotal += dec(amount).rounding(ZKPTransaction::amountRoundingHandler());
            absolute += abs(dec(amount));
            lines.push_back(line);
        }
        txn->setLineItems(std::move(lines));
        auto shipping = lineOf("5.00");
        txn->setShippingLine(shipping);
        txn->setSubTotal(subtotal);
        // The pointer is tested before its first character is read; a null pointer falls through
        // to the sum of magnitudes computed above.
        if (setup.absoluteSubTotal && *setup.absoluteSubTotal == '\0')
            txn->setAbsoluteSubTotal(std::nullopt);
        else
            txn->setAbsoluteSubTotal(setup.absoluteSubTotal ? dec(setup.absoluteSubTotal) : absolute);
        txn->setDiscountRate(opt(setup.discountRate));
        // The qualified call runs the base class's own setter and bypasses any override in the
        // sales transaction, so the discount goes in exactly as the case gives it.
        txn->ZKPBillableTransaction::setDiscount(opt(setup.discount));
        return txn;
    }

    static std::vector<OptionalDecimal> discountsOf(const ZKPTransaction& txn) {
        std::vector<OptionalDecimal> found;
        // The cast succeeds because lineOf made the lines. The shipping line is held apart from
        // this list, so it does not appear in the result.
        for (const auto& line : txn.lineItems())
            found.push_back(std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)->discountAmount());
        return found;
    }
    static std::vector<OptionalDecimal> discountedNetsOf(const ZKPTransaction& txn) {
        std::vector<OptionalDecimal> found;
        for (const auto& line : txn.lineItems())
            found.push_back(std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)->discountedNetAmount());
        return found;
    }
    static std::vector<OptionalDecimal> decimals(const std::vector<const char*>& texts) {
        std::vector<OptionalDecimal> made;
        for (const char* text : texts) made.push_back(opt(text));
        return made;
    }

    TransactionModelHarness harness_;
};

}  // namespace

// The discount has the opposite sign of the subtotal and is rounded to cents: 10 % of 10.09 is
// 1.009, hence -1.01, and a subtotal of -10.09 gives 1.01. Without a subtotal the result is 0, not
// empty.
TEST_F(UTMDiscountsTest, DiscountAmountFromASubtotalAndPercent) {
    const struct {
        const char* subtotal;
        const char* rate;
        const char* expected;
    } cases[] = {
        {"100.00", "10", "-10.00"},  {"10.09", "10", "-1.01"}, {"-10.09", "10", "1.01"},
        {"33.335", "100", "-33.34"}, {nullptr, "10", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZKWUTMScheme::discountAmountFromSubtotal(opt(c.subtotal), dec(c.rate)), dec(c.expected))
            << (c.subtotal ? c.subtotal : "none");
}

TEST_F(UTMDiscountsTest, LineDiscountsAndDiscountedNets) {
    struct Case {
        const char* name;
        Setup setup;
        // One entry for each line, in the order of the amounts; nullptr expects a line with no
        // discount.
        std::vector<const char*> discounts;
        std::vector<const char*> discountedNets;
        // Stays nullptr for a rate without the services platform, because this step then sets the
        // line discounts and leaves the transaction's discount alone.
        const char* transactionDiscount;
    };
    // In each row that spreads a discount amount, the line discounts add up to it, and a
    // discounted net is the amount plus its negative discount: 33.33 - 3.34 = 29.99. In the row
    // with an equal later line the first line takes what the others leave: -5.00 - (-10.00 +
    // 20.00) = -15.00. The two rows with a rate use the same lines: per line, 1.005 and 0.004
    // round to 1.00 and 0.00, while 10 % of the subtotal 10.09 gives 1.01, all of which lands on
    // the first line.
    const std::vector<Case> cases = {
        {"grouped, largest line wins, adds up exactly",
         {.mode = 1, .amounts = {"33.33", "33.33", "33.34"}, .discount = "-10.00"},
         {"-3.33", "-3.34", "-3.33"},
         {"30.00", "29.99", "30.01"},
         "-10.00"},
        {"per line, the first line with an amount takes the remainder",
         {.mode = 0, .amounts = {"0.00", "-1.00", "2.00"}, .discount = "-10.00"},
         {"0", "-3.34", "-6.66"},
         {"0.00", "-4.34", "-4.66"},
         "-10.00"},
        {"per line, a credit line carries the magnitude of the rounding offset",
         {.mode = 0, .amounts = {"1.00", "-1.00", "1.00"}, .discount = "-10.00"},
         {"-3.33", "-3.34", "-3.33"},
         {"-2.33", "-4.34", "-2.33"},
         "-10.00"},
        {"a discount of 0 gives every line 0",
         {.mode = 0, .amounts = {"10.00", "20.00"}, .discount = "0"},
         {"0", "0"},
         {"10.00", "20.00"},
         "0"},
        {"first line wins: the cap leaves later lines at 0",
         {.mode = 0, .amounts = {"-1.00", "2.00", "1.00"}, .discount = "-0.02"},
         {"-0.01", "-0.01", "0"},
         {"-1.01", "1.99", "1.00"},
         "-0.02"},
        {"largest line wins: without a subtotal the cap gives the first line all",
         {.mode = 1, .amounts = {"1.00", "1.00"}, .discount = "-0.05", .absoluteSubTotal = ""},
         {"-0.05", "0"},
         {"0.95", "1.00"},
         "-0.05"},
        {"services platform: an equal later line does not replace the largest",
         {.mode = 1, .vexo = true, .amounts = {"10.00", "10.00", "-20.00"}, .discount = "-5.00"},
         {"-15.00", "-10.00", "20.00"},
         {"-5.00", "0.00", "0.00"},
         "-5.00"},
        {"a rate without the services platform: per line, the discount left alone",
         {.mode = 0, .amounts = {"10.05", "0.04"}, .discountRate = "10"},
         {"-1.00", "0.00"},
         {"9.05", "0.04"},
         nullptr},
        {"a rate with the services platform: from the subtotal, spread by the largest line",
         {.mode = 0, .vexo = true, .amounts = {"10.05", "0.04"}, .discountRate = "10"},
         {"-1.01", "0"},
         {"9.04", "0.04"},
         "-1.01"},
        {"an unknown mode without the services platform keeps the line discounts",
         {.mode = 2, .amounts = {"10.00", "20.00"}, .discount = "-5.00", .previousLineDiscount = "-1.00"},
         {"-1.00", "-1.00"},
         {"9.00", "19.00"},
         "-5.00"},
        {"no discount: the discounted net is the amount",
         {.mode = 0, .amounts = {"10.00", "20.00"}},
         {nullptr, nullptr},
         {"10.00", "20.00"},
         nullptr},
    };
    for (const auto& c : cases) {
        auto txn = transactionFor(c.setup);
        ZKWUTMScheme::calculateDiscountsOnTransaction(*txn);
        EXPECT_EQ(discountsOf(*txn), decimals(c.discounts)) << c.name;
        EXPECT_EQ(discountedNetsOf(*txn), decimals(c.discountedNets)) << c.name;
        EXPECT_EQ(txn->ZKPBillableTransaction::discount(), opt(c.transactionDiscount)) << c.name;
        // The shipping line never takes part.
        EXPECT_EQ(txn->shippingLine()->discountedNetAmount(), dec("5.00")) << c.name;
        // Empty rather than 0: the calculation must not write to the shipping line, whose
        // discounted net is then its plain amount.
        EXPECT_EQ(txn->shippingLine()->discountAmount(), std::nullopt) << c.name;
    }
}

// With the services platform on, the mode makes no difference, even for the unknown mode 7. With
// it off, the mode picks the rule, and an unknown mode leaves the lines without a discount.
TEST_F(UTMDiscountsTest, RuleByModeAndServicesPlatform) {
    // Lines whose two rules differ: a first line of 0 is never the first line but may be the largest.
    const struct {
        std::int32_t mode;
        bool vexo;
        // By magnitude the shares are thirds of 10.00, as 1.00 + 2.00 = 3.00. By signed subtotal,
        // -1.00 / 1.00 × -10.00 = 10.00 and 2.00 / 1.00 × -10.00 = -20.00. Both ways add up to
        // -10.00.
        std::vector<const char*> expected;
    } cases[] = {
        {0, false, {"0", "-3.34", "-6.66"}},     // first line wins
        {0, true, {"0.00", "10.00", "-20.00"}},  // largest line wins, signed shares of the subtotal 1.00
        {1, false, {"0", "-3.33", "-6.67"}},     // largest line wins, by magnitude
        {1, true, {"0.00", "10.00", "-20.00"}}, {7, false, {nullptr, nullptr, nullptr}},  // none
        {7, true, {"0.00", "10.00", "-20.00"}},
    };
    for (const auto& c : cases) {
        auto txn = transactionFor({.mode = c.mode, .vexo = c.vexo, .amounts = {"0.00", "-1.00", "2.00"}});
        // The transaction has neither a discount nor a rate of its own, so the figures on the
        // lines come from this argument alone.
        ZKWUTMScheme::distributeDiscountAmount(dec("-10.00"), *txn);
        EXPECT_EQ(discountsOf(*txn), decimals(c.expected)) << c.mode << " " << c.vexo;
    }
}
