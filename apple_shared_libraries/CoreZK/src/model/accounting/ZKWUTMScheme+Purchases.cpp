/*
 * Calculates a purchase line by line, on one of two paths chosen after the shared setup. The
 * ordinary path starts from the nets, fills subtotals and rate bases, and leaves the taxes to
 * calculateTaxesOnTransaction. The gross path takes nets and taxes out of the gross amounts in a
 * first pass. In a second pass it spreads typed-over rate totals and works the nets out again from
 * what is left. Both paths share the transaction's rate summaries, and the second pass depends on
 * bases that the first has completed for all lines.
 */
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWProRateAmountAllocator.h"
#include "model/accounting/ZKWUTMScheme.h"

using OptionalDecimal = ZKWUTMScheme::OptionalDecimal;

namespace {

using Line = std::shared_ptr<ZKPTransactionLineItem>;
using Summary = std::shared_ptr<ZKPTaxItemSummary>;

base::Decimal r2(const base::Decimal& v) { return v.rounding(ZKPTransaction::amountRoundingHandler()); }
base::Decimal orZero(const OptionalDecimal& v) { return v.value_or(base::Decimal()); }

// Keeps the order of the lines and leaves out those of other types.
std::vector<Line> purchaseLines(const ZKPTaxableTransaction& transaction) {
    std::vector<Line> lines;
    for (const auto& line : transaction.nonCommentLineItems())
        if (auto typed = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)) lines.push_back(std::move(typed));
    return lines;
}

// Gives null for a missing summary, for one without a rate and for a rate that is not in the map,
// so callers test the result instead of each step.
Summary transactionSummaryOf(const ZKPTaxableTransaction& transaction, const Summary& lineSummary) {
    const auto rate = lineSummary ? lineSummary->taxItem() : nullptr;
    if (!rate) return nullptr;
    const auto& summaries = transaction.taxItemSummaries();
    const auto found = summaries.find(ZKWUTMScheme::taxItemSummaryKey(rate));
    return found == summaries.end() ? nullptr : found->second;
}

bool isCustom(const Summary& summary) { return summary && summary->isCustomAmount(); }

// The nets go in before the taxes are worked out, because calculateTaxesOnTransaction skips a
// usage whose rate has no summary in the map. The filter runs last, once the lines carry their
// final summaries.
void ordinaryBranch(ZKPTaxableTransaction& transaction, const std::vector<Line>& lines) {
    for (const auto& line : lines) {
        ZKWUTMScheme::addLineNetAmount(line->amount(), transaction);
        ZKWUTMScheme::addLineNetAmount(line->amount(), *line, transaction);
        // Gives the line fresh summaries on a zero base; the tax calculation fills them in by
        // position.
        line->setTaxItemSummaries(
            ZKWUTMScheme::taxItemSummariesForAmount(base::Decimal(), line->taxUsages(), transaction.txnDate()));
        // No discount is taken off on this path, but the rate summaries are charged on the
        // discounted net, so it has to be set to the full net.
        line->setDiscountedNetAmount(line->amount());
    }
    ZKWUTMScheme::calculateTaxesOnTransaction(transaction);
    transaction.setTaxItemSummaries(ZKWUTMScheme::filterUnapplicableTaxSummariesFromSummaries(
        transaction.taxItemSummaries(), transaction.nonCommentLineItems()));
}

// `fromNet`: the lines that had no gross amount before the preparation; each keeps its net, its taxes are
// those on the net, and its gross amount is the net and those taxes.
void grossBranch(ZKPTaxableTransaction& transaction, const std::vector<Line>& lines,
                 const std::set<const ZKPTransactionLineItem*>& fromNet) {
    const bool vexo = transaction.isVexoEnabled();
    const bool copying = transaction.isCopying();
    const auto day = transaction.txnDate();
    // The computed tax per rate over all lines, under the same keys as the transaction's map. With
    // vexo it is what a typed total is compared with.
    std::map<std::string, base::Decimal> rateTotals;

    // First pass: the net and the taxes inside each gross amount.
    for (const auto& line : lines) {
        // The setup may already have given these lines a gross amount, so the set decides here and
        // not the presence of one.
        if (fromNet.contains(line.get())) {
            auto gross =
                ZKWUTMScheme::grossAmountFromAmount(line->amount(), line->taxUsages(), day, std::nullopt);
            line->setRawGrossAmount(gross.grossAmount);
            line->setTaxAmount(gross.taxAmount);
            line->setTaxItemSummaries(
                std::move(gross.taxItemSummaries).value_or(ZKWUTMScheme::SummaryList{}));
        } else {
            auto net = ZKWUTMScheme::amountFromGrossAmount(line->grossAmount(), line->taxUsages(), day,
                                                           std::nullopt, vexo);
            line->setRawAmount(net.amount);
            line->setTaxAmount(net.taxAmount);
            line->setTaxItemSummaries(std::move(net.taxItemSummaries).value_or(ZKWUTMScheme::SummaryList{}));
        }
        base::Decimal lineTaxes;
        for (const auto& summary : line->taxItemSummaries()) {
            if (!summary) continue;
            // Rounded before it is added, so the rate's total is the sum of the rounded line
            // taxes.
            const base::Decimal tax = r2(orZero(summary->taxAmount()));
            lineTaxes += tax;
            rateTotals[ZKWUTMScheme::taxItemSummaryKey(summary->taxItem())] += tax;
        }
        // Builds the full taxable base per rate, which the second pass needs before it can hand
        // out the first share.
        ZKWUTMScheme::addLineNetAmount(line->amount(), *line, transaction);
        const auto& summaries = line->taxItemSummaries();
        if (vexo && !summaries.empty() && !copying && summaries.front() &&
            !isCustom(transactionSummaryOf(transaction, summaries.front()))) {
            if (const auto adjustment =
                    ZKWUTMScheme::taxAdjustmentForAmount(line->amount(), line->grossAmount(), lineTaxes))
                rateTotals[ZKWUTMScheme::taxItemSummaryKey(summaries.front()->taxItem())] += *adjustment;
        }
    }
    transaction.setTaxItemSummaries(ZKWUTMScheme::filterUnapplicableTaxSummariesFromSummaries(
        transaction.taxItemSummaries(), transaction.nonCommentLineItems()));

    // Second pass: typed-over rate totals spread over the lines, then the nets of what is left.
    const bool custom = transaction.hasCustomTaxAmounts();
    // One allocator per rate, made at the first line that needs it and used for all later lines,
    // so that the shares of a rate come from a single total.
    std::map<std::string, std::shared_ptr<ZKWProRateAmountAllocator>> allocators;
    for (const auto& line : lines) {
        // Starts at the full gross amount and loses the share of each typed-over rate. For a gross
        // of 115 and a share of 5, 110 remains, from which a remaining 10 percent rate gives a net
        // of 100.
        line->setProvisionalGrossAmount(line->grossAmount());
        ZKWUTMScheme::IgnoredTaxes ignored;
        if (custom) {
            ignored.emplace();
            for (const auto& summary : line->taxItemSummaries()) {
                const auto total = transactionSummaryOf(transaction, summary);
                if (!isCustom(total)) continue;
                const std::string key = ZKWUTMScheme::taxItemSummaryKey(summary->taxItem());
                auto& allocator = allocators[key];
                if (!allocator) {
                    // With vexo only the difference is allocated and the line's own tax is added
                    // to its share. For a typed 12 against a computed 10, 2 is spread; a line with
                    // 40 of a base of 100 and a tax of 4 gets 0.80 + 4 = 4.80. Otherwise the whole
                    // typed total is spread.
                    const base::Decimal typed = orZero(total->taxAmount());
                    allocator = ZKWProRateAmountAllocator::proRateAmountAllocatorWithAppliedAmount(
                        vexo ? typed.subtracting(rateTotals[key]) : typed, orZero(total->taxableNetSubtotal()));
                }
                // Uses the net from the first pass, the one that was added to the rate's base, so
                // this must come before the net is replaced below.
                base::Decimal share = allocator->proRatedAmountForAmount(orZero(line->amount()));
                if (vexo) share += r2(orZero(summary->taxAmount()));
                // Exchanges the old tax for the share within the line's total, and so has to read
                // the summary before it is overwritten.
                line->setTaxAmount(orZero(line->taxAmount()).subtracting(orZero(summary->taxAmount())).adding(share));
                summary->setTaxAmount(share);
                line->setProvisionalGrossAmount(orZero(line->provisionalGrossAmount()).subtracting(share));
                // The share is already out of the provisional gross, so the conversions below must
                // not take this rate out a second time.
                if (const auto& id = summary->taxItem()->internalId()) ignored->push_back(*id);
            }
        }

        const bool keepsNet = fromNet.contains(line.get());
        if (keepsNet) {
            // Without vexo the line's summaries are replaced by those of the conversion; with vexo
            // they stay and are updated in place further down.
            if (!vexo) {
                auto gross =
                    ZKWUTMScheme::grossAmountFromAmount(line->amount(), line->taxUsages(), day, ignored);
                line->setTaxItemSummaries(
                    std::move(gross.taxItemSummaries).value_or(ZKWUTMScheme::SummaryList{}));
            }
        } else {
            // Starts from the provisional gross, so the net is what remains after the typed shares
            // and the other rates' taxes.
            auto net = ZKWUTMScheme::amountFromGrossAmount(line->provisionalGrossAmount(), line->taxUsages(),
                                                           day, ignored, vexo);
            line->setRawAmount(net.amount);
            if (!vexo)
                line->setTaxItemSummaries(
                    std::move(net.taxItemSummaries).value_or(ZKWUTMScheme::SummaryList{}));
        }
        // The net may have moved, so the taxes are worked out forward from it to refresh the
        // bases. A typed-over rate takes only the new base and keeps its share, while any other
        // rate takes the new tax as well.
        if (vexo) {
            const auto gross = ZKWUTMScheme::grossAmountFromAmount(line->amount(), line->taxUsages(), day, ignored);
            for (const auto& summary : line->taxItemSummaries()) {
                if (!summary || !gross.taxItemSummaries) continue;
                for (const auto& found : *gross.taxItemSummaries) {
                    if (!found || !ZKWUTMScheme::isSameRate(found->taxItem(), summary->taxItem())) continue;
                    summary->setTaxableNetSubtotal(found->taxableNetSubtotal());
                    if (!isCustom(transactionSummaryOf(transaction, summary))) {
                        // Swaps the old tax for the new one in the line's total, before the
                        // summary itself changes.
                        line->setTaxAmount(orZero(line->taxAmount())
                                               .subtracting(orZero(summary->taxAmount()))
                                               .adding(orZero(found->taxAmount())));
                        summary->setTaxAmount(found->taxAmount());
                    }
                    break;
                }
            }
        }

        const auto& summaries = line->taxItemSummaries();
        if (keepsNet) {
            // The gross amount follows the net and the line's taxes.
            line->setRawGrossAmount(orZero(line->amount()).adding(orZero(line->taxAmount())));
        } else if (vexo && !summaries.empty() && !copying && summaries.front() &&
                   !isCustom(transactionSummaryOf(transaction, summaries.front()))) {
            // Net plus tax makes the gross amount.
            if (const auto adjustment =
                    ZKWUTMScheme::taxAdjustmentForAmount(line->amount(), line->grossAmount(), line->taxAmount())) {
                summaries.front()->setTaxAmount(orZero(summaries.front()->taxAmount()).adding(*adjustment));
                line->setTaxAmount(orZero(line->taxAmount()).adding(*adjustment));
            }
        }

        // Adds the line to the rate summaries once its own figures are final. A typed total keeps
        // its amount and gains only the percent and the displayed base.
        for (const auto& summary : summaries) {
            const auto total = transactionSummaryOf(transaction, summary);
            if (!total) continue;
            total->setTaxPercent(summary->taxItem()->taxRateForDate(day));
            total->setDisplayedTaxableNetSubtotal(
                orZero(total->displayedTaxableNetSubtotal()).adding(r2(orZero(summary->taxableNetSubtotal()))));
            if (!total->isCustomAmount())
                total->setTaxAmount(orZero(total->taxAmount()).adding(r2(orZero(summary->taxAmount()))));
        }
        // The subtotals are summed here from the second pass's nets, because the first pass's nets
        // may since have changed.
        transaction.setSubTotal(orZero(transaction.subTotal()).adding(orZero(line->amount())));
        transaction.setGrossSubTotal(orZero(transaction.grossSubTotal()).adding(orZero(line->grossAmount())));
    }
}

}  // namespace

// The lines without a gross amount are noted before the setup, which can fill that amount in and
// so hide which lines were entered by net. The set holds plain pointers that are used only to
// recognise the same line objects later.
void ZKWUTMScheme::calculatePerLineItemForPurchase(ZKPTaxableTransaction& transaction) {
    std::set<const ZKPTransactionLineItem*> fromNet;
    for (const auto& line : purchaseLines(transaction))
        if (!line->grossAmount() && line->amount()) fromNet.insert(line.get());
    setupCalculationForTransaction(transaction);
    const auto lines = purchaseLines(transaction);
    // A purchase with a single line takes the gross path even if amounts do not include tax; the
    // count is of all line items, not just those gathered above. While loading, the ordinary path
    // is taken in either case.
    const bool grossBased = !transaction.isLoading() &&
                            (transaction.amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive ||
                             transaction.lineItems().size() == 1);
    if (grossBased)
        grossBranch(transaction, lines, fromNet);
    else
        ordinaryBranch(transaction, lines);
}
