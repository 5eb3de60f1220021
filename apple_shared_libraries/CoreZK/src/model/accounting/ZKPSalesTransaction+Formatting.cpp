/*
 * Turns the amounts and rates of a sales transaction into display text. Plain numbers go through
 * two shared formatters that show a missing value as zero, while the tax labels look for a rate
 * first and leave it out when there is none. Nothing here changes the transaction.
 */
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "utilities/ZKPFormatterFactory.h"

namespace {

using OptionalDecimal = ZKPTransaction::OptionalDecimal;

// Both formatters write the leading zero ("0.00").
std::string twoDigits(const OptionalDecimal& value) {
    return ZKPFormatterFactory::sharedDecimalFormatterDefaultWithZero(true)->stringFromDecimal(
        value.value_or(base::Decimal()));
}

std::string upToFiveDigits(const OptionalDecimal& value) {
    return ZKPFormatterFactory::sharedDecimalFormatterWithFiveFractionDigitsWithZero(true)->stringFromDecimal(
        value.value_or(base::Decimal()));
}

std::string utmText(std::string_view key, std::string_view value) {
    // The given value doubles as the fallback when no localized text is found in the UTM table.
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::string("UTM"))
        .value_or(std::string(value));
}

}  // namespace

std::string ZKPSalesTransaction::taxAmount_format() const { return twoDigits(taxAmount()); }

std::string ZKPSalesTransaction::taxRate_format() const { return twoDigits(taxRate_); }

std::string ZKPSalesTransaction::taxRate_format_long() const { return upToFiveDigits(taxRate_); }

std::string ZKPSalesTransaction::discountRate_format() const { return twoDigits(discountRate()); }

std::string ZKPSalesTransaction::discountRate_format_long() const { return upToFiveDigits(discountRate()); }

std::string ZKPSalesTransaction::discount_format() const { return twoDigits(discount()); }

std::string ZKPSalesTransaction::subTotal_format() const { return twoDigits(userSubTotal()); }

// Shows the shipping with tax included when the transaction's amounts include tax, and without it
// otherwise.
std::string ZKPSalesTransaction::shippingAmount_format() const { return twoDigits(userShippingAmount()); }

std::string ZKPSalesTransaction::deposit_format() const { return twoDigits(depositAmount()); }

std::string ZKPSalesTransaction::balance_format() const { return twoDigits(balance()); }

// What was paid apart from the deposit: a total of 100.00 with a balance of 30.00 and a deposit of
// 20.00 gives 50.00. A missing balance counts as 0.
std::string ZKPSalesTransaction::paymentsApplied_format() const {
    base::Decimal applied = totalAmount().subtracting(balance().value_or(base::Decimal()));
    if (const auto deposit = depositAmount()) applied = applied.subtracting(*deposit);
    return twoDigits(applied);
}

namespace {

// The stored rate, else the tax code's total rate on the transaction date.
OptionalDecimal labelRate(const ZKPSalesTransaction& txn) {
    // A stored rate of 0 is still a rate and keeps the tax code from being asked.
    if (txn.taxRate()) return txn.taxRate();
    return txn.salesTaxCode() ? txn.salesTaxCode()->totalSalesTaxRateForDate(txn.txnDate()) : std::nullopt;
}

}  // namespace

// A name of "State" with a rate of 8.25 gives "State (8.25%)" in the default format. Without a
// rate the name stands alone, and it may be missing too.
ZKPSalesTransaction::OptionalString ZKPSalesTransaction::taxCode_format() const {
    const std::string format = utmText("LIST.TAX.ITEM.FORMAT", "%@ (%@%%)");
    const OptionalString name = salesTaxCode_ ? salesTaxCode_->nameFormat() : std::nullopt;
    const OptionalDecimal rate = labelRate(*this);
    if (!rate) return name;
    return base::format(format, name, twoDigits(rate));
}

// Unlike taxRate_format, this falls back to the tax code's rate and returns nothing, not "0.00",
// when no rate is found.
ZKPSalesTransaction::OptionalString ZKPSalesTransaction::aggregateTaxRate_format() const {
    const std::string format = utmText("TRANSACTION.TAX.RATE.FORMAT", "%@%%");
    const OptionalDecimal rate = labelRate(*this);
    if (!rate) return std::nullopt;
    return base::format(format, twoDigits(rate));
}
