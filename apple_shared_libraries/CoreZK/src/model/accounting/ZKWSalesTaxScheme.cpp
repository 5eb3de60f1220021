/*
 * Recomputes a sales transaction from its line amounts: subtotal and taxable part first, then
 * discount and tax, then total and balance. Results are written to the transaction and read back
 * by later steps, so the subtotal must be set before a percentage discount is worked out, and the
 * discount before the total. The discount is a signed value that is added, so a percentage off an
 * ordinary sale is stored as a negative amount. Objects that are not a ZKPSalesTransaction are
 * left untouched.
 */
#include "model/accounting/ZKWSalesTaxScheme.h"

#include "base/ClassBuilder.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPConfiguredClass.h"
#include "model/accounting/ZKPSalesTransaction.h"

const base::Class& ZKWSalesTaxScheme::runtimeClass =
    base::ClassBuilder<ZKWSalesTaxScheme, ZKPSalesTaxScheme>::lazy(
        "ZKWSalesTaxScheme", [](base::ClassBuilder<ZKWSalesTaxScheme, ZKPSalesTaxScheme>& c) {
            c.protocol("ZKPTaxSchemeProtocol");
        });

std::shared_ptr<ZKWSalesTaxScheme> ZKWSalesTaxScheme::sharedInstance() {
    return zkpSharedInstanceOf<ZKWSalesTaxScheme>();
}

namespace {

bool isAboveZero(const base::Decimal& v) { return !v.isNegative() && !v.isZero(); }
bool isBelowZero(const base::Decimal& v) { return v.isNegative() && !v.isZero(); }

// The discount a percentage takes off an amount: its share of the amount's magnitude, towards 0.
base::Decimal discountOf(const base::Decimal& amount, const base::Decimal& percent) {
    // The sign of the percentage is dropped: 10 and −10 both turn 200 into −20, and −200 into 20.
    const base::Decimal share = amount.multiplying(ZKPSalesTaxScheme::fraction(::abs(percent)));
    return share.negated();
}

}  // namespace

void ZKWSalesTaxScheme::calculateDiscountForTransaction(ZKPSalesTransaction& transaction) const {
    const auto& rate = transaction.discountRate();
    if (!rate) return;
    const base::Decimal discount = discountOf(transaction.subTotal().value_or(base::Decimal()), *rate)
                                       .rounding(ZKPTransaction::amountRoundingHandler());
    // Stored as computed: a credit's discount is positive.
    transaction.ZKPBillableTransaction::setDiscount(discount);
}

void ZKWSalesTaxScheme::calculateForTransaction(ZKPTaxableTransaction& calculated) const {
    auto* found = dynamic_cast<ZKPSalesTransaction*>(&calculated);
    if (!found) return;
    ZKPSalesTransaction& transaction = *found;

    const bool enabled = transaction.checkIsSalesTaxEnabled();
    // This must come before the loop, which reads isTaxable for its lines.
    if (enabled && !transaction.customer()) transaction.setIsTaxable(true);
    base::Decimal subtotal;
    base::Decimal taxable;
    for (const auto& line : transaction.nonCommentLineItems()) {
        const base::Decimal amount = line->amount().value_or(base::Decimal());
        subtotal += amount;
        if (hasTaxableCode(*line) && transaction.isTaxable()) taxable += amount;
    }
    transaction.setSubTotal(subtotal);
    const auto& salesTax = transaction.salesTax();
    transaction.setTaxRate(salesTax ? salesTax->taxRate() : std::nullopt);
    // A typed tax amount stays.
    const bool keepTax = transaction.hasCustomTaxAmounts() && transaction.taxAmount().has_value();

    // Records whether the tax branch has already stored the discount; if not, it is worked out
    // just before the total.
    bool discountComputed = false;
    if (enabled || transaction.isTaxable()) {
        if (const auto taxRate = transaction.taxRate()) {
            base::Decimal tax;
            if (transaction.taxBeforeDiscount()) {
                tax = taxable.multiplying(fraction(*taxRate));
                calculateDiscountForTransaction(transaction);
            } else {
                calculateDiscountForTransaction(transaction);
                // A percentage is applied to the taxable part alone, while a fixed discount is
                // taken off it whole. With 60 of 100 taxable, 10 percent lowers the tax base to
                // 54, a fixed −10 to 50.
                const base::Decimal part = transaction.discountRate()
                                               ? discountOf(taxable, *transaction.discountRate())
                                               : transaction.discount();
                tax = taxable.adding(part).multiplying(fraction(*taxRate));
                // The tax keeps the taxable amount's sign: 0 where the discount would turn it over.
                if (isBelowZero(taxable) ? isAboveZero(tax) : isBelowZero(tax)) tax = base::Decimal();
            }
            if (!keepTax) transaction.setTaxAmount(tax.rounding(ZKPTransaction::amountRoundingHandler()));
            discountComputed = true;
        }
    } else {
        // An untaxed transaction drops its tax amount, a typed one included, so the total below
        // adds no tax.
        transaction.setTaxRate(std::nullopt);
        transaction.setTaxAmount(std::nullopt);
    }

    base::Decimal total = subtotal;
    if (const auto& tax = transaction.taxAmount()) total += *tax;
    if (!discountComputed) calculateDiscountForTransaction(transaction);
    total += transaction.discount();
    total += transaction.shippingAmount().value_or(base::Decimal());
    transaction.setTotalAmount(total);
    // Subtotal 100, tax 7.20, discount −10 and shipping 5 give a total of 102.20; a deposit of 50
    // leaves a balance of 52.20.
    transaction.setBalance(total.subtracting(transaction.depositAmount().value_or(base::Decimal())));
}
