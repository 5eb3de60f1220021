#include "model/accounting/ZKPSalesTaxScheme.h"

#include "base/ClassBuilder.h"
#include "base/Error.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPConfiguredClass.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

const base::Class& ZKPSalesTaxScheme::runtimeClass =
    base::ClassBuilder<ZKPSalesTaxScheme, ZKPTaxSchemeProtocol>("ZKPSalesTaxScheme").protocol("ZKPTaxSchemeProtocol");

std::shared_ptr<ZKPSalesTaxScheme> ZKPSalesTaxScheme::sharedInstance() {
    return zkpSharedInstanceOf<ZKPSalesTaxScheme>();
}

namespace {

using OptionalDecimal = ZKPTaxSchemeProtocol::OptionalDecimal;
using Line = ZKPTransactionLineItemBase;

base::Decimal amountOf(const Line& line) { return line.amount().value_or(base::Decimal()); }

bool isPercent(const Line& line) { return line.ratePercent().has_value(); }

// The value with the sign of a discount: never above 0.
base::Decimal lowering(const base::Decimal& v) { return v.isNegative() ? v : v.negated(); }

}  // namespace

// ---- Kinds of line

bool ZKPSalesTaxScheme::isSubtotalLine(const Line& line) {
    const auto item = line.item();
    return item && item->isSubtotal();
}

bool ZKPSalesTaxScheme::isPaymentLine(const Line& line) {
    const auto item = line.vItem();
    return item && item->isPayment();
}

bool ZKPSalesTaxScheme::isDiscountLine(const Line& line) {
    const auto item = line.vItem();
    return item && item->isDiscount();
}

bool ZKPSalesTaxScheme::hasTaxableCode(const Line& line) {
    const auto code = line.salesTaxCode();
    return code && code->isTaxable();
}

bool ZKPSalesTaxScheme::salesTaxEnabledFor(const ZKPTaxableTransaction& transaction) {
    if (const auto* sales = dynamic_cast<const ZKPSalesTransaction*>(&transaction))
        return sales->checkIsSalesTaxEnabled();
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider && provider->isSalesTaxEnabled();
}

base::Decimal ZKPSalesTaxScheme::fraction(const base::Decimal& percent) { return percent.multiplyingByPowerOf10(-2); }

// ---- The protocol

void ZKPSalesTaxScheme::calculateForTransaction(ZKPTaxableTransaction& transaction) const {
    auto* sales = dynamic_cast<ZKPSalesTransaction*>(&transaction);
    const OptionalDecimal taxRate = sales && sales->salesTax() ? sales->salesTax()->taxRate() : std::nullopt;
    if (sales) sales->setTaxRate(taxRate);
    const bool enabled = salesTaxEnabledFor(transaction);
    // A typed tax amount stays; the lines are still worked out.
    const bool keepTax = transaction.hasCustomTaxAmounts() && transaction.taxAmount().has_value();

    base::Decimal subTotal;
    base::Decimal tax;
    const ZKPTransaction::LineList& lines = transaction.lineItems();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line* line = lines[i].get();
        if (!line || line->isComment()) continue;
        const Lines above(lines.data(), i);
        if (auto amount = amountForLine(*line, above)) {
            line->setEditing(false);
            line->setRawAmount(*amount);
            line->setEditing(true);
            if (!isSubtotalLine(*line)) subTotal += *amount;
        }
        if (enabled && !keepTax) tax += taxAmountForLineItem(*line, above, taxRate);
    }
    transaction.setSubTotal(subTotal);
    if (!keepTax) transaction.setTaxAmount(tax.rounding(ZKPTransaction::amountRoundingHandler()));
    const base::Decimal total = subTotal.adding(transaction.taxAmount().value_or(base::Decimal()));
    transaction.setTotalAmount(total);
    transaction.setBalance(
        balanceFromTotalAmount(total, transaction.depositAmount(), transaction.additionalDeductibleAmount()));
}

OptionalDecimal ZKPSalesTaxScheme::amountForLineItem(const ZKPTransactionLineItem& line,
                                                     const ZKPTransaction::LineList& afterLineItems) const {
    return amountForLine(line, Lines(afterLineItems.data(), afterLineItems.size()));
}

void ZKPSalesTaxScheme::calculateForLineItem(ZKPTransactionLineItem& line, ZKPLineChangeType changeType,
                                             const std::shared_ptr<ZKPTransaction>&, std::int64_t) const {
    line.setEditing(false);
    if (changeType == ZKPLineChangeQuantity || changeType == ZKPLineChangeRate) {
        const auto price = line.unitPrice();
        line.setRawAmount(price ? OptionalDecimal(price->multiplying(line.quantity().value_or(base::Decimal::fromInt64(1)))
                                                      .rounding(ZKPTransactionLineItem::amountRoundingHandler()))
                                : std::nullopt);
    }
    line.setEditing(true);
}

OptionalDecimal ZKPSalesTaxScheme::grossRateFromGrossAmount(const OptionalDecimal&, const OptionalDecimal&,
                                                            const OptionalDecimal&, bool) const {
    return std::nullopt;
}

OptionalDecimal ZKPSalesTaxScheme::balanceFromTotalAmount(const OptionalDecimal& totalAmount,
                                                          const OptionalDecimal& depositAmount,
                                                          const OptionalDecimal& additionalDeductibleAmount) const {
    base::Decimal balance = totalAmount.value_or(base::Decimal());
    if (depositAmount) balance = balance.subtracting(*depositAmount);
    if (additionalDeductibleAmount) {
        balance = balance.subtracting(abs(*additionalDeductibleAmount));
        if (balance.isNegative() && !balance.isZero()) balance = base::Decimal();
    }
    return balance;
}

// ---- Steps

OptionalDecimal ZKPSalesTaxScheme::amountForLine(const Line& line, Lines above) const {
    if (isSubtotalLine(line)) return subtotalAmountForLineItems(above);
    if (isPercent(line)) return percentBasedAmountForLineItem(line, above);
    if (isPaymentLine(line)) return line.amount();
    auto price = line.unitPrice();
    if (!price) {
        // A discount line without a price of its own: its amount is what was typed, whatever the
        // quantity, so that a second calculation gives what the first gave.
        if (isDiscountLine(line) && line.amount()) return line.amount();
        price = base::Decimal();
    }
    return line.quantity()
        .value_or(base::Decimal::fromInt64(1))
        .multiplying(*price)
        .rounding(ZKPTransaction::amountRoundingHandler());
}

// Three sums over the lines (comments skipped): a running total, a section total and discounts pending,
// and a flag that is on while the last counted line was a regular one. A discount while the flag is off
// is pending; a subtotal after a non-empty section starts a new one; any other line counts. The result is
// the section when the flag is on, else the running total with the pending discounts.
base::Decimal ZKPSalesTaxScheme::subtotalAmountForLineItems(Lines above) const {
    base::Decimal running;
    base::Decimal section;
    base::Decimal pending;
    bool counting = false;
    for (const auto& entry : above) {
        if (!entry || entry->isComment()) continue;
        const Line& line = *entry;
        if (!counting && isDiscountLine(line)) {
            pending += amountOf(line);
        } else if (isSubtotalLine(line)) {
            if (!section.isZero()) {
                section = base::Decimal();
                pending = base::Decimal();
                counting = false;
            }
        } else {
            const base::Decimal amount = amountOf(line);
            running += amount;
            section += amount;
            counting = true;
        }
    }
    return counting ? section : running.adding(pending);
}

const Line* ZKPSalesTaxScheme::applicableLineItemForPercentBasedLineItem(const Line& line, Lines above) const {
    if (isDiscountLine(line)) {
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            const Line* candidate = it->get();
            if (!candidate) continue;
            if (isSubtotalLine(*candidate)) return candidate;
            if (candidate->isComment() || isDiscountLine(*candidate)) continue;
            break;
        }
    }
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        const Line* candidate = it->get();
        if (candidate && !isPercent(*candidate) && !candidate->isComment()) return candidate;
    }
    return nullptr;
}

base::Decimal ZKPSalesTaxScheme::percentBasedAmountForLineItem(const Line& line, Lines above) const {
    const auto percent = line.ratePercent();
    if (!percent) throw base::InternalInconsistency(std::string(kNonPercentLineMessage));
    const Line* applicable = applicableLineItemForPercentBasedLineItem(line, above);
    if (!applicable) return base::Decimal();
    const base::Decimal amount =
        amountOf(*applicable).multiplying(fraction(*percent)).rounding(ZKPTransaction::amountRoundingHandler());
    // A discount lowers the total whatever the sign of the line it applies to.
    return isDiscountLine(line) ? lowering(amount) : amount;
}

base::Decimal ZKPSalesTaxScheme::taxAmountForLineItem(const Line& line, Lines above,
                                                      const OptionalDecimal& taxRate) const {
    if (!taxRate || !hasTaxableCode(line) || isSubtotalLine(line)) return base::Decimal();
    const base::Decimal amount = amountOf(line);
    if (amount.isZero()) return base::Decimal();
    if (isDiscountLine(line)) return discountTaxAmountForLineItem(line, above, *taxRate);
    return amount.multiplying(fraction(*taxRate));
}

base::Decimal ZKPSalesTaxScheme::discountTaxAmountForLineItem(const Line& line, Lines above,
                                                              const base::Decimal& taxRate) const {
    const base::Decimal amount = amountOf(line);
    if (amount.isZero()) return base::Decimal();
    const base::Decimal rate = fraction(taxRate);
    bool countDiscounts = false;

    if (const auto percent = line.ratePercent()) {
        // A subtotal with fixed discounts between it and this line: the discount of that subtotal and those
        // discounts. Comments carry no money and stand between nothing.
        base::Decimal fixedDiscounts;
        bool nearest = true;
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            const Line* candidate = it->get();
            if (!candidate || candidate->isComment()) continue;
            if (isSubtotalLine(*candidate)) {
                if (nearest) break;
                const base::Decimal effect = amountOf(*candidate)
                                                 .adding(fixedDiscounts)
                                                 .multiplying(fraction(*percent))
                                                 .multiplying(rate);
                // The tax effect of a discount has the discount's sign.
                return amount.isNegative() == effect.isNegative() || effect.isZero() ? effect : effect.negated();
            }
            nearest = false;
            if (isDiscountLine(*candidate)) {
                if (!isPercent(*candidate)) fixedDiscounts += amountOf(*candidate);
                continue;
            }
            break;
        }
        const Line* applicable = applicableLineItemForPercentBasedLineItem(line, above);
        if (!applicable || !isSubtotalLine(*applicable))
            return applicable && hasTaxableCode(*applicable) ? amount.multiplying(rate) : base::Decimal();
        countDiscounts = true;
    }

    base::Decimal all;
    base::Decimal taxable;
    for (const auto& entry : above) {
        if (!entry) continue;
        const Line& other = *entry;
        if (other.isComment() || isSubtotalLine(other) || isPaymentLine(other)) continue;
        if (!countDiscounts && isDiscountLine(other)) continue;
        const base::Decimal value = amountOf(other);
        all += value;
        if (hasTaxableCode(other)) taxable += value;
    }
    if (all.isZero()) return base::Decimal();
    return taxable.dividing(all).multiplying(amount).multiplying(rate);
}
