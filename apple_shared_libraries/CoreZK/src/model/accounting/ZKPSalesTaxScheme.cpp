#include "model/accounting/ZKPSalesTaxScheme.h"

#include <vector>

#include "base/ClassBuilder.h"
#include "base/Error.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPConfiguredClass.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

const base::Class& ZKPSalesTaxScheme::runtimeClass =
    base::ClassBuilder<ZKPSalesTaxScheme, ZKPTaxSchemeProtocol>::lazy(
        "ZKPSalesTaxScheme", [](base::ClassBuilder<ZKPSalesTaxScheme, ZKPTaxSchemeProtocol>& c) {
            c.protocol("ZKPTaxSchemeProtocol");
        });

std::shared_ptr<ZKPSalesTaxScheme> ZKPSalesTaxScheme::sharedInstance() {
    return zkpSharedInstanceOf<ZKPSalesTaxScheme>();
}

namespace {

using OptionalDecimal = ZKPTaxSchemeProtocol::OptionalDecimal;
using Line = ZKPTransactionLineItemBase;

// What the steps ask of a line, read once per calculation: a calculation asks each line about the lines
// above it, and reading the kinds anew every time would cost each walk its item lookups.
struct View {
    Line* line = nullptr;
    bool comment = true;
    bool subtotal = false;
    bool payment = false;
    bool discount = false;
    bool taxable = false;
    OptionalDecimal percent;
    base::Decimal amount;
};
using Views = std::span<const View>;

View viewOf(const Line& line) {
    View view;
    view.line = const_cast<Line*>(&line);
    const auto item = line.item();
    const auto sold = item ? item : line.discount();
    view.comment = !sold && line.isComment();  // a line with an item is never a comment
    view.subtotal = item && item->isSubtotal();
    view.payment = sold && sold->isPayment();
    view.discount = sold && sold->isDiscount();
    const auto code = line.salesTaxCode();
    view.taxable = code && code->isTaxable();
    view.percent = line.ratePercent();
    view.amount = line.amount().value_or(base::Decimal());
    return view;
}

std::vector<View> viewsOf(ZKPSalesTaxScheme::Lines lines) {
    std::vector<View> views;
    views.reserve(lines.size());
    for (const auto& line : lines) views.push_back(line ? viewOf(*line) : View{});
    return views;
}

const base::DecimalHandler& money() { return ZKPTransaction::amountRoundingHandler(); }

// The value with the sign of a discount: never above 0.
base::Decimal lowering(const base::Decimal& v) { return v.isNegative() ? v : v.negated(); }

// Three sums over the lines (comments skipped): a running total, a section total and discounts pending,
// and a flag that is on while the last counted line was a regular one. A discount while the flag is off
// is pending; a subtotal after a non-empty section starts a new one; any other line counts. The result is
// the section when the flag is on, else the running total with the pending discounts.
base::Decimal subtotalOf(Views above) {
    base::Decimal running;
    base::Decimal section;
    base::Decimal pending;
    bool counting = false;
    for (const View& line : above) {
        if (line.comment) continue;
        if (!counting && line.discount) {
            pending += line.amount;
        } else if (line.subtotal) {
            if (!section.isZero()) {
                section = base::Decimal();
                pending = base::Decimal();
                counting = false;
            }
        } else {
            running += line.amount;
            section += line.amount;
            counting = true;
        }
    }
    return counting ? section : running.adding(pending);
}

// For a percent discount the nearest subtotal above with only comments and discounts between; else the
// nearest line that is neither a percent line nor a comment; else none.
const View* applicableOf(const View& line, Views above) {
    if (line.discount) {
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            if (it->subtotal) return &*it;
            if (it->comment || it->discount) continue;
            break;
        }
    }
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (!it->percent && !it->comment) return &*it;
    return nullptr;
}

base::Decimal percentAmountOf(const View& line, Views above) {
    if (!line.percent) throw base::InternalInconsistency(std::string(ZKPSalesTaxScheme::kNonPercentLineMessage));
    const View* applicable = applicableOf(line, above);
    if (!applicable) return base::Decimal();
    if (!line.discount)
        return applicable->amount.multiplying(ZKPSalesTaxScheme::fraction(*line.percent)).rounding(money());
    // A discount takes its share of the magnitude of what it applies to, towards 0: off a sale or a subtotal
    // of sales it is negative, off a credit positive. A discount of a discount or a payment never raises the
    // total.
    const base::Decimal share =
        applicable->amount.multiplying(ZKPSalesTaxScheme::fraction(abs(*line.percent))).rounding(money());
    return applicable->discount || applicable->payment ? lowering(share) : share.negated();
}

OptionalDecimal amountOf(const View& line, Views above) {
    if (line.subtotal) return subtotalOf(above);
    if (line.percent) return percentAmountOf(line, above);
    if (line.payment) return line.line->amount();
    auto price = line.line->unitPrice();
    if (!price) {
        // A discount line without a price of its own: its amount is what was typed, whatever the
        // quantity, so that a second calculation gives what the first gave.
        if (line.discount && line.line->amount()) return line.line->amount();
        price = base::Decimal();
    }
    return line.line->quantity().value_or(base::Decimal::fromInt64(1)).multiplying(*price).rounding(money());
}

base::Decimal discountTaxOf(const View& line, Views above, const base::Decimal& taxRate) {
    if (line.amount.isZero()) return base::Decimal();
    const base::Decimal rate = ZKPSalesTaxScheme::fraction(taxRate);
    bool countDiscounts = false;

    if (line.percent) {
        // A subtotal with fixed discounts between it and this line: the discount of that subtotal and those
        // discounts. Comments carry no money and stand between nothing.
        base::Decimal fixedDiscounts;
        bool nearest = true;
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            if (it->comment) continue;
            if (it->subtotal) {
                if (nearest) break;
                const base::Decimal effect = it->amount.adding(fixedDiscounts)
                                                 .multiplying(ZKPSalesTaxScheme::fraction(*line.percent))
                                                 .multiplying(rate);
                // The tax effect of a discount has the discount's sign.
                return line.amount.isNegative() == effect.isNegative() || effect.isZero() ? effect : effect.negated();
            }
            nearest = false;
            if (it->discount) {
                if (!it->percent) fixedDiscounts += it->amount;
                continue;
            }
            break;
        }
        const View* applicable = applicableOf(line, above);
        if (!applicable || !applicable->subtotal)
            return applicable && applicable->taxable ? line.amount.multiplying(rate) : base::Decimal();
        countDiscounts = true;
    }

    base::Decimal all;
    base::Decimal taxable;
    for (const View& other : above) {
        if (other.comment || other.subtotal || other.payment) continue;
        if (!countDiscounts && other.discount) continue;
        all += other.amount;
        if (other.taxable) taxable += other.amount;
    }
    if (all.isZero()) return base::Decimal();
    return taxable.dividing(all).multiplying(line.amount).multiplying(rate);
}

base::Decimal taxOf(const View& line, Views above, const OptionalDecimal& taxRate) {
    if (!taxRate || !line.taxable || line.subtotal || line.amount.isZero()) return base::Decimal();
    if (line.discount) return discountTaxOf(line, above, *taxRate);
    return line.amount.multiplying(ZKPSalesTaxScheme::fraction(*taxRate));
}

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
    std::vector<View> views = viewsOf(Lines(lines.data(), lines.size()));
    for (std::size_t i = 0; i < views.size(); ++i) {
        View& line = views[i];
        if (!line.line || line.comment) continue;
        const Views above(views.data(), i);
        if (auto amount = amountOf(line, above)) {
            line.line->setEditing(false);
            line.line->setRawAmount(*amount);
            line.line->setEditing(true);
            if (!line.subtotal) subTotal += *amount;
            line.amount = std::move(*amount);
        }
        if (enabled && !keepTax) tax += taxOf(line, above, taxRate);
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

// ---- Steps (each reads the lines it is given)

OptionalDecimal ZKPSalesTaxScheme::amountForLine(const Line& line, Lines above) const {
    const auto views = viewsOf(above);
    return amountOf(viewOf(line), views);
}

base::Decimal ZKPSalesTaxScheme::subtotalAmountForLineItems(Lines above) const { return subtotalOf(viewsOf(above)); }

const Line* ZKPSalesTaxScheme::applicableLineItemForPercentBasedLineItem(const Line& line, Lines above) const {
    const auto views = viewsOf(above);
    const View* found = applicableOf(viewOf(line), views);
    return found ? found->line : nullptr;
}

base::Decimal ZKPSalesTaxScheme::percentBasedAmountForLineItem(const Line& line, Lines above) const {
    const auto views = viewsOf(above);
    return percentAmountOf(viewOf(line), views);
}

base::Decimal ZKPSalesTaxScheme::taxAmountForLineItem(const Line& line, Lines above,
                                                      const OptionalDecimal& taxRate) const {
    const auto views = viewsOf(above);
    return taxOf(viewOf(line), views, taxRate);
}

base::Decimal ZKPSalesTaxScheme::discountTaxAmountForLineItem(const Line& line, Lines above,
                                                              const base::Decimal& taxRate) const {
    const auto views = viewsOf(above);
    return discountTaxOf(viewOf(line), views, taxRate);
}
