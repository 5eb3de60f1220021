/*
 * Converts line amounts between net and gross, and between totals and per-unit prices, under a
 * list of tax usages that may build on one another. Net to gross walks the usages in list order,
 * since a later tax can take an earlier one as its base. Gross to net divides by a combined factor
 * to estimate the net, runs the forward conversion on that estimate to get the taxes, and
 * subtracts them from the given gross instead of returning the estimate.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWUTMScheme.h"

using OptionalDecimal = ZKWUTMScheme::OptionalDecimal;

namespace {

const base::DecimalHandler& r2() { return ZKPTransaction::amountRoundingHandler(); }
const base::DecimalHandler& r7() { return ZKPTransaction::rateRoundingHandler(); }

// A usage without a tax counts as 0 percent, so its tax is 0 rather than absent.
base::Decimal percentOf(const ZKPSalesTaxUsage& usage, const std::optional<base::Date>& txnDate) {
    return usage.salesTax() ? usage.salesTax()->taxRateForDate(txnDate) : base::Decimal();
}

bool isIgnored(const ZKPSalesTaxUsage& usage, const ZKWUTMScheme::IgnoredTaxes& ignored) {
    if (!ignored || !usage.salesTax()) return false;
    const auto& id = usage.salesTax()->internalId();
    // A tax without an internal id cannot be matched and is never ignored.
    return id && std::ranges::find(*ignored, *id) != ignored->end();
}

// Divisor of a price or rate: 0 answers 0; an absent quantity counts as 1.
std::optional<base::Decimal> perUnit(const OptionalDecimal& total, const OptionalDecimal& quantity) {
    // Tested before the total, so a zero quantity answers 0 even when the total is absent, and the
    // division below never sees a zero.
    if (quantity && quantity->isZero()) return base::Decimal();
    if (!total) return std::nullopt;
    if (!quantity) return total->rounding(r7());
    return total->dividing(*quantity).rounding(r7());
}

}  // namespace

OptionalDecimal ZKWUTMScheme::amountFromUnitPrice(const OptionalDecimal& unitPrice,
                                                  const OptionalDecimal& quantity) {
    // An absent quantity gives no amount here, whereas perUnit counts it as 1, so the two
    // directions do not mirror each other.
    if (!unitPrice || !quantity) return std::nullopt;
    // The exact price: a price rounded to 7 places first would round the amount twice.
    return unitPrice->multiplying(*quantity).rounding(r2());
}

OptionalDecimal ZKWUTMScheme::grossAmountFromGrossRate(const OptionalDecimal& grossRate,
                                                       const OptionalDecimal& quantity) {
    if (!grossRate || !quantity) return std::nullopt;
    return grossRate->multiplying(*quantity).rounding(r2());
}

OptionalDecimal ZKWUTMScheme::unitPriceFromAmount(const OptionalDecimal& amount,
                                                  const OptionalDecimal& quantity) {
    return perUnit(amount, quantity);
}

OptionalDecimal ZKWUTMScheme::grossRateFromGrossAmount(const OptionalDecimal& grossAmount,
                                                       const OptionalDecimal& quantity,
                                                       const OptionalDecimal& unitPrice,
                                                       bool isTaxApplicable) const {
    // Comes before the tax test, so an untaxed line with quantity 0 also answers 0 and not its
    // unit price.
    if (quantity && quantity->isZero()) return base::Decimal();
    if (!isTaxApplicable) return unitPrice;
    return perUnit(grossAmount, quantity);
}

OptionalDecimal ZKWUTMScheme::taxAmountFromAmount(const OptionalDecimal& amount,
                                                  const OptionalDecimal& taxRate,
                                                  const base::DecimalHandler& roundingHandler) {
    if (!amount || !taxRate) return std::nullopt;
    // Shifting by −2 turns the percentage into a fraction. Only the product is rounded: 19.99 at
    // 8.25 is 1.649175, or 1.65 to two places.
    return amount->multiplying(taxRate->multiplyingByPowerOf10(-2)).rounding(roundingHandler);
}

OptionalDecimal ZKWUTMScheme::taxAdjustmentForAmount(const OptionalDecimal& amount,
                                                     const OptionalDecimal& grossAmount,
                                                     const OptionalDecimal& taxAmount) {
    if (!amount || !grossAmount || !taxAmount) return std::nullopt;
    // What the gross holds beyond net and tax: gross 110.01, amount 100 and tax 10 leave 0.01.
    return grossAmount->subtracting(*amount).subtracting(*taxAmount);
}

ZKWUTMScheme::SummaryList ZKWUTMScheme::taxItemSummariesForAmount(const OptionalDecimal& amount,
                                                                  const UsageList& taxUsages,
                                                                  const std::optional<base::Date>& txnDate) {
    SummaryList summaries;
    summaries.reserve(taxUsages.size());
    for (const auto& usage : taxUsages) {
        // A null usage still gets a summary, with rate 0, so the summaries match the usages in
        // number and order.
        const auto rate = usage ? usage->salesTax() : nullptr;
        summaries.push_back(ZKPTaxItemSummary::summaryWithTaxItem(
            rate, amount, base::Decimal(), rate ? rate->taxRateForDate(txnDate) : base::Decimal()));
    }
    return summaries;
}

ZKWUTMScheme::GrossConversion ZKWUTMScheme::grossAmountFromAmount(
    const OptionalDecimal& amount, const UsageList& taxUsages, const std::optional<base::Date>& txnDate,
    const IgnoredTaxes& ignoreOverriddenTaxes, const base::DecimalHandler& roundingHandler) {
    GrossConversion result;
    // When this block is skipped the tax stays 0 and the gross is just the rounded amount.
    if (!taxUsages.empty() && hasTaxCodesOnLineItems()) {
        const base::Decimal net = amount.value_or(base::Decimal());
        // The summaries start at a net of 0 because the loop adds each tax's base; starting them
        // at the amount would count it twice.
        SummaryList summaries = taxItemSummariesForAmount(base::Decimal(), taxUsages, txnDate);
        // A null usage leaves its entry empty, which lets a later tax that names it tell a missing
        // tax from a tax of 0.
        std::vector<std::optional<base::Decimal>> taxes(taxUsages.size());
        std::vector<base::Decimal> bases(taxUsages.size());
        for (std::size_t i = 0; i < taxUsages.size(); ++i) {
            if (!taxUsages[i]) continue;
            const ZKPSalesTaxUsage& usage = *taxUsages[i];
            // The order is a position counted from 1, so 1 names the first usage. The first usage
            // itself, and an order of 0 or less, works on the plain net.
            const std::int64_t order = usage.taxOnTaxOrder();
            base::Decimal taxBase = net;
            if (i > 0 && order > 0) {
                if (order > static_cast<std::int64_t>(i)) {
                    // It names itself or a later usage: the base of the usage before it.
                    taxBase = bases[i - 1];
                } else {
                    const auto& earlier = taxes[static_cast<std::size_t>(order - 1)];
                    // With net 100, a first tax of 10 percent and a second of 5 percent naming it:
                    // 0 gives base 100 and tax 5, 1 gives base 10 and tax 0.50, 2 gives base 110
                    // and tax 5.50.
                    switch (usage.applicability()) {
                        case 0:
                            taxBase = net;
                            break;
                        case 1:
                            taxBase = earlier ? earlier->rounding(roundingHandler) : base::Decimal();
                            break;
                        case 2:
                            taxBase = earlier ? net.adding(*earlier) : net;
                            break;
                        default:
                            taxBase = bases[i - 1];
                            break;
                    }
                }
            }
            bases[i] = taxBase;
            const auto summary = std::ranges::find_if(
                summaries, [&](const auto& made) { return isSameRate(made->taxItem(), usage.salesTax()); });
            // The dereference holds because base and rate are both present; the result is empty
            // only when one of them is absent.
            const base::Decimal tax =
                *taxAmountFromAmount(taxBase, percentOf(usage, txnDate), roundingHandler);
            taxes[i] = tax;
            if (summary != summaries.end()) {
                (*summary)->setTaxableNetSubtotal(
                    (*summary)->taxableNetSubtotal().value_or(base::Decimal()).adding(taxBase));
                (*summary)->setTaxAmount(tax.rounding(roundingHandler));
            }
            // An ignored tax is still computed and kept as a possible base for later ones; it is
            // left out of the sum alone.
            if (!isIgnored(usage, ignoreOverriddenTaxes))
                result.taxAmount = result.taxAmount.adding(tax).rounding(roundingHandler);
        }
        result.taxItemSummaries = std::move(summaries);
    }
    // An absent amount has no gross, though its taxes were worked out from 0.
    if (amount) result.grossAmount = amount->adding(result.taxAmount).rounding(roundingHandler);
    return result;
}

OptionalDecimal ZKWUTMScheme::provisionalNetAmountForGrossAmount(const OptionalDecimal& grossAmount,
                                                                 const UsageList& taxUsages,
                                                                 const std::optional<base::Date>& txnDate,
                                                                 const IgnoredTaxes& ignoreOverriddenTaxes) {
    if (!grossAmount) return std::nullopt;
    // The factor is the gross of a net of 1. Taxes of 10 and 5 percent, the second on net plus the
    // first, add 0.1 and 1.1 × 0.05 = 0.055; the factor 1.155 turns a gross of 115.50 into 100.
    base::Decimal factor = base::Decimal::fromInt64(1);
    std::vector<std::optional<base::Decimal>> effective(taxUsages.size());
    for (std::size_t i = 0; i < taxUsages.size(); ++i) {
        if (!taxUsages[i]) continue;
        const ZKPSalesTaxUsage& usage = *taxUsages[i];
        const base::Decimal fraction = percentOf(usage, txnDate).multiplyingByPowerOf10(-2);
        const std::int64_t order = usage.taxOnTaxOrder();
        base::Decimal multiplier = base::Decimal::fromInt64(1);
        // Only an earlier usage can be a base; one naming itself or a later one is a plain rate.
        if (order <= static_cast<std::int64_t>(i)) {
            // An order of 0 or less forces applicability 0, which leaves the multiplier at 1.
            const std::int64_t applicability = order > 0 && i > 0 ? usage.applicability() : 0;
            const auto& earlier =
                order > 0 ? effective[static_cast<std::size_t>(order - 1)] : std::optional<base::Decimal>();
            if (applicability == 1 && earlier) multiplier = *earlier;
            if (applicability == 2 && earlier) multiplier = base::Decimal::fromInt64(1).adding(*earlier);
        }
        // Stored before the ignore test, so a later tax can build on an ignored one, as in the
        // forward direction.
        effective[i] = multiplier.multiplying(fraction).rounding(r7());
        if (!isIgnored(usage, ignoreOverriddenTaxes)) factor = factor.adding(*effective[i]);
    }
    // Rates adding up to −100 percent bring the factor to 0; the gross is then returned instead of
    // dividing by zero.
    if (factor.isZero()) return grossAmount->rounding(r7());
    return grossAmount->dividing(factor).rounding(r7());
}

ZKWUTMScheme::NetConversion ZKWUTMScheme::amountFromGrossAmount(const OptionalDecimal& grossAmount,
                                                                const UsageList& taxUsages,
                                                                const std::optional<base::Date>& txnDate,
                                                                const IgnoredTaxes& ignoreOverriddenTaxes,
                                                                bool isVexoEnabled) {
    const OptionalDecimal provisional =
        provisionalNetAmountForGrossAmount(grossAmount, taxUsages, txnDate, ignoreOverriddenTaxes);
    // Only the taxes and summaries of this pass are used; its own gross may differ from the given
    // one by rounding and is dropped. With isVexoEnabled the taxes are rounded by r7 in place of
    // r2.
    GrossConversion gross = grossAmountFromAmount(provisional, taxUsages, txnDate, ignoreOverriddenTaxes,
                                                  isVexoEnabled ? r7() : r2());
    NetConversion result;
    result.taxAmount = gross.taxAmount;
    result.taxItemSummaries = std::move(gross.taxItemSummaries);
    // Gross 10.00 at 7 percent: the estimate is 9.3457944, its tax 0.65 under r2, and the net
    // 9.35.
    if (grossAmount) result.amount = grossAmount->subtracting(result.taxAmount).rounding(r2());
    return result;
}
