#include <memory>

#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWUTMScheme.h"

namespace {

using Line = std::shared_ptr<ZKPTransactionLineItem>;

constexpr std::int32_t kPerLineMode = 0;
constexpr std::int32_t kGroupedMode = 1;

const base::Decimal& zero() {
    static const base::Decimal value;
    return value;
}

base::Decimal r2(const base::Decimal& v) { return v.rounding(ZKPTransaction::amountRoundingHandler()); }
base::Decimal r7(const base::Decimal& v) { return v.rounding(ZKPTransaction::rateRoundingHandler()); }

// An absent amount counts as 0 in the arithmetic of discounts.
base::Decimal amountOf(const ZKPTransactionLineItem& line) { return line.amount().value_or(base::Decimal()); }

Line asLine(const std::shared_ptr<ZKPTransactionLineItemBase>& line) {
    return std::dynamic_pointer_cast<ZKPTransactionLineItem>(line);
}

// The ordinary lines that take part in a discount: the non-comment lines, in order.
std::vector<Line> discountedLines(const ZKPTaxableTransaction& transaction) {
    std::vector<Line> lines;
    for (const auto& line : transaction.nonCommentLineItems())
        if (auto sales = asLine(line)) lines.push_back(std::move(sales));
    return lines;
}

// The share of the total a line's base gets: amount / total when the total divides, else 0 for a line of
// 0 and 1 for any other.
base::Decimal ratioOf(const base::Decimal& amount, const std::optional<base::Decimal>& total,
                      const base::Decimal& lineAmount) {
    if (total && !total->isZero()) return amount.dividing(*total);
    return lineAmount.isZero() ? base::Decimal() : base::Decimal::fromInt64(1);
}

// The line that takes what is left over when the rule chose none: the first of all lines, comments
// included.
Line fallbackLine(const ZKPTaxableTransaction& transaction) {
    return transaction.lineItems().empty() ? nullptr : asLine(transaction.lineItems().front());
}

}  // namespace

base::Decimal ZKWUTMScheme::discountAmountFromSubtotal(const OptionalDecimal& subtotal,
                                                       const base::Decimal& discountRate) {
    const base::Decimal fraction = stw_decimalNumberByMultiplyingByPowerOf10(discountRate, -2);
    return r2(subtotal.value_or(base::Decimal()).multiplying(fraction)).negated();
}

void ZKWUTMScheme::calculateDiscountsOnTransaction(ZKPTaxableTransaction& transaction) {
    calculateDiscountsOnTransaction(transaction, Calculation::of(transaction));
}

void ZKWUTMScheme::calculateDiscountsOnTransaction(ZKPTaxableTransaction& transaction,
                                                   const Calculation& calculation) {
    const auto& lines = calculation.salesLines;
    const bool vexo = transaction.isVexoEnabled();
    const auto& rate = transaction.discountRate();
    if (rate && !vexo) {
        const base::Decimal factor =
            base::Decimal::fromInt64(1).subtracting(stw_decimalNumberByMultiplyingByPowerOf10(*rate, -2));
        for (const auto& line : lines) {
            const base::Decimal amount = amountOf(*line);
            const base::Decimal discounted = r2(factor.multiplying(amount));
            line->setDiscountedNetAmount(discounted);
            line->setDiscountAmount(discounted.subtracting(amount));
        }
    } else if (rate) {
        transaction.setDiscount(discountAmountFromSubtotal(transaction.subTotal(), *rate));
    }

    const auto& discount = transaction.discount();
    if (discount && (vexo || !rate)) {
        distributeDiscountAmount(*discount, transaction);
        for (const auto& line : lines)
            line->setDiscountedNetAmount(
                amountOf(*line).adding(line->discountAmount().value_or(base::Decimal())));
    }
    if (!rate && !discount)
        for (const auto& line : lines) line->setDiscountedNetAmount(line->amount());

    if (const auto& shipping = transaction.shippingLine())
        shipping->setDiscountedNetAmount(shipping->amount());
}

void ZKWUTMScheme::distributeDiscountAmount(const base::Decimal& discountAmount,
                                            ZKPTaxableTransaction& transaction) {
    const bool vexo = transaction.isVexoEnabled();
    const std::int32_t mode = transaction.calculationMode();
    if (mode == kPerLineMode && !vexo)
        distributeFirstLineWinsDiscountAmount(discountAmount, transaction);
    else if (mode == kPerLineMode || mode == kGroupedMode || vexo)
        distributeLargestLineWinsDiscountAmount(discountAmount, transaction);
}

// Each line gets its part of the discount in proportion to its amount (signed with the services platform,
// by magnitude and capped by what is left without it); the rounding error is carried from line to line, and
// what is still left at the end goes to the largest line.
void ZKWUTMScheme::distributeLargestLineWinsDiscountAmount(const base::Decimal& discountAmount,
                                                           ZKPTaxableTransaction& transaction) {
    const bool vexo = transaction.isVexoEnabled();
    const base::Decimal total = r2(abs(discountAmount));
    base::Decimal remaining = total;
    base::Decimal offset;
    Line largest;
    for (const auto& line : discountedLines(transaction)) {
        const base::Decimal amount = amountOf(*line);
        if (!vexo && remaining.isZero()) {
            line->setDiscountAmount(zero());
            continue;
        }
        const auto& base = vexo ? transaction.subTotal() : transaction.absoluteSubTotal();
        const base::Decimal ratio = ratioOf(total, base, amount);
        const base::Decimal share = r7((vexo ? amount : abs(amount)).multiplying(ratio));
        base::Decimal given = r2(share.adding(offset));
        bool capped = false;
        if (!vexo && abs(given) > abs(remaining)) {
            given = remaining;
            remaining = base::Decimal();
            capped = true;
        }
        const base::Decimal magnitude = vexo ? given : abs(given);
        line->setDiscountAmount(magnitude.negated());
        if (!capped) remaining = r2(remaining.subtracting(magnitude));
        offset = offset.adding(share.subtracting(given));
        // Strictly greater: on a tie the earlier line stays; an absent amount compares as nothing.
        const auto largestAmount = largest ? largest->userAmount() : std::nullopt;
        if (!largest || (largestAmount && amount > abs(*largestAmount))) largest = line;
    }
    if (remaining.isZero()) return;
    const Line target = largest ? largest : fallbackLine(transaction);
    if (target)
        target->setDiscountAmount(target->discountAmount().value_or(base::Decimal()).subtracting(remaining));
}

// Used without the services platform only. Each line gets the signed discount's ratio of its signed amount,
// rounded with the carried error and capped by what is left; what is still left at the end goes to the
// first line with an amount other than 0.
void ZKWUTMScheme::distributeFirstLineWinsDiscountAmount(const base::Decimal& discountAmount,
                                                         ZKPTaxableTransaction& transaction) {
    const base::Decimal total = r2(abs(discountAmount));
    base::Decimal applied;
    base::Decimal offset;
    base::Decimal remaining = total;
    Line first;
    for (const auto& line : discountedLines(transaction)) {
        const base::Decimal amount = amountOf(*line);
        if (remaining.isZero() || total.isZero()) {
            line->setDiscountAmount(zero());
            continue;
        }
        const base::Decimal ratio = ratioOf(discountAmount, transaction.absoluteSubTotal(), amount);
        const base::Decimal share = r7(amount.multiplying(ratio));
        const base::Decimal carried = amount.isNegative() && !amount.isZero() ? abs(offset) : offset;
        const base::Decimal given = r2(share.adding(carried));
        offset = offset.adding(share.subtracting(given));
        if (!first && !amount.isZero()) first = line;
        if (abs(given) > remaining) {
            line->setDiscountAmount(remaining.negated());
            applied = applied.adding(remaining);
            remaining = base::Decimal();
        } else {
            line->setDiscountAmount(abs(given).negated());
            applied = applied.adding(abs(given));
            remaining = remaining.subtracting(abs(given));
        }
    }
    if (total.isZero() || remaining.isZero()) return;
    const Line target = first ? first : fallbackLine(transaction);
    if (target)
        target->setDiscountAmount(
            r2(target->discountAmount().value_or(base::Decimal()).subtracting(total.subtracting(applied))));
}
