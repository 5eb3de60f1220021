/*
 * Prepares a transaction for tax calculation and collects its nets. The setup clears totals and
 * rate summaries, keeping typed-over rate totals, and turns gross amounts into nets where amounts
 * include tax. The addLineNetAmount overloads then fill what was cleared: one adds to the
 * subtotals, the others to the taxable base per rate, creating missing rate summaries in the map.
 * They must therefore run after the setup, and before taxes are worked out on those bases.
 */
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWUTMScheme.h"

using OptionalDecimal = ZKWUTMScheme::OptionalDecimal;

namespace {

// The non-comment lines, then the shipping line when there is one.
std::vector<std::shared_ptr<ZKPTransactionLineItemBase>> linesAndShipping(
    const ZKPTaxableTransaction& transaction) {
    // This is a copy, so appending the shipping line leaves the transaction's own list unchanged.
    auto lines = transaction.nonCommentLineItems();
    if (const auto& shipping = transaction.shippingLine()) lines.push_back(shipping);
    return lines;
}

}  // namespace

bool ZKWUTMScheme::hasTaxCodesOnLineItems() {
    return ZKPAppConfig::configuration()->objectForKey(ZKP_HAS_TAX_CODES_ON_LINE_ITEMS_KEY).boolValue();
}

// Takes the configuration flag and the line lists once, so that a calculation need not fetch them
// for every line. The lists are a snapshot: a line added to the transaction later is not in them.
ZKWUTMScheme::Calculation ZKWUTMScheme::Calculation::of(const ZKPTaxableTransaction& transaction) {
    Calculation made;
    made.hasTaxCodesOnLineItems = ZKWUTMScheme::hasTaxCodesOnLineItems();
    made.nonCommentLines = transaction.nonCommentLineItems();
    made.salesLines.reserve(made.nonCommentLines.size());
    // A line of another type stays in nonCommentLines but not in salesLines, so it counts in the
    // gross subtotal without being taxed by usage. Order is preserved.
    for (const auto& line : made.nonCommentLines)
        if (auto sales = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line))
            made.salesLines.push_back(std::move(sales));
    return made;
}

// Must come first in a calculation, because later steps add to the fields it zeroes. If no total
// was typed over, the rate summaries are dropped altogether and made again by addLineNetAmount.
void ZKWUTMScheme::setupCalculationForTransaction(ZKPTaxableTransaction& transaction) {
    const bool custom = transaction.hasCustomTaxAmounts();
    if (custom) {
        // Overridden totals stay, with the bases worked out anew.
        for (const auto& [key, summary] : transaction.mutableTaxItemSummaries()) {
            if (!summary) continue;
            summary->setTaxableNetSubtotal(base::Decimal());
            summary->setAbsoluteTaxableNetSubtotal(base::Decimal());
            summary->setDisplayedTaxableNetSubtotal(base::Decimal());
            // The typed amount is the user's input and exists nowhere else, so it is spared; a
            // computed amount is cleared and collected again.
            if (!summary->isCustomAmount()) summary->setTaxAmount(base::Decimal());
        }
    } else {
        transaction.setTaxItemSummaries({});
    }

    const auto lines = linesAndShipping(transaction);
    if (!transaction.isLoading() &&
        transaction.amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive) {
        // With typed-over totals the lines keep the nets, taxes and summaries they already have,
        // and none is converted again.
        if (!custom) {
            for (const auto& line : lines) {
                if (!line->grossAmount() && line->amount()) {
                    // A line without a gross amount keeps its net; its gross amount is the net and the taxes
                    // on it.
                    GrossConversion gross = grossAmountFromAmount(line->amount(), line->taxUsages(),
                                                                  transaction.txnDate(), std::nullopt);
                    line->setRawGrossAmount(gross.grossAmount);
                    line->setTaxAmount(gross.taxAmount);
                    line->setTaxItemSummaries(std::move(gross.taxItemSummaries).value_or(SummaryList{}));
                    continue;
                }
                // Takes the taxes out of the gross amount. A gross of 110 that includes a single
                // 10 percent tax holds a net of 100 and a tax of 10.
                NetConversion net =
                    amountFromGrossAmount(line->grossAmount(), line->taxUsages(), transaction.txnDate(),
                                          std::nullopt, transaction.isVexoEnabled());
                line->setRawAmount(net.amount);
                line->setTaxAmount(net.taxAmount);
                line->setTaxItemSummaries(std::move(net.taxItemSummaries).value_or(SummaryList{}));
                // The unit price has to follow the new net, or quantity times price would no
                // longer give the line's amount.
                line->setRawUnitPrice(unitPriceFromAmount(net.amount, line->quantity()));
            }
        }
    } else {
        // While loading, or when amounts do not include tax, old line summaries are discarded so
        // that they cannot mix with new ones.
        for (const auto& line : lines) line->setTaxItemSummaries({});
    }

    if (const auto& shipping = transaction.shippingLine()) {
        shipping->setDiscountAmount(base::Decimal());
        shipping->setTaxAmount(base::Decimal());
    }
    transaction.setSubTotal(base::Decimal());
    transaction.setAbsoluteSubTotal(base::Decimal());
    transaction.setGrossSubTotal(base::Decimal());
    // A discount worked out from a rate is worked out again; one entered as an amount stays.
    if (transaction.discountRate()) transaction.setDiscount(base::Decimal());
}

// The subtotal sums rounded, signed nets and the absolute subtotal sums unrounded magnitudes:
// 10.00 and -4.00 give 6.00 and 14.00. An empty amount changes neither.
void ZKWUTMScheme::addLineNetAmount(const OptionalDecimal& amount, ZKPTaxableTransaction& transaction) {
    if (!amount) return;
    transaction.setSubTotal(transaction.subTotal()
                                .value_or(base::Decimal())
                                .adding(amount->rounding(ZKPTransaction::amountRoundingHandler())));
    transaction.setAbsoluteSubTotal(
        transaction.absoluteSubTotal().value_or(base::Decimal()).adding(abs(*amount)));
}

// Looks the configuration up on each call; a loop over many lines can pass the flag to the
// overload below instead.
void ZKWUTMScheme::addLineNetAmount(const OptionalDecimal& amount, const ZKPTransactionLineItemBase& line,
                                    ZKPTaxableTransaction& transaction) {
    addLineNetAmount(amount, line, transaction, hasTaxCodesOnLineItems());
}

// Adds the net to the base of every rate in the code that applies. That is the line's own code if
// lines carry codes, else the transaction's code for a taxable line of a sale. A purchase without
// line codes has no code here and adds nothing.
void ZKWUTMScheme::addLineNetAmount(const OptionalDecimal& amount, const ZKPTransactionLineItemBase& line,
                                    ZKPTaxableTransaction& transaction, bool hasTaxCodesOnLineItems) {
    const auto* sales = dynamic_cast<const ZKPSalesTransaction*>(&transaction);
    std::shared_ptr<ZKPSalesTaxCode> code;
    if (hasTaxCodesOnLineItems)
        code = line.salesTaxCode();
    else if (sales && line.isTaxable())
        code = sales->salesTaxCode();
    if (!code) return;
    const auto& usages = sales ? code->salesTaxUsages() : code->purchaseTaxUsages();
    if (!usages) return;

    // Unlike the subtotal overload, an empty amount goes on as zero, so the rate still gets its
    // summary.
    const base::Decimal added = amount.value_or(base::Decimal());
    auto& summaries = transaction.mutableTaxItemSummaries();
    for (const auto& usage : *usages) {
        const auto rate = usage ? usage->salesTax() : nullptr;
        if (!rate) continue;
        // Indexing creates an empty entry for a new rate, and the reference lets the branch below
        // fill it in place. Usages without a rate are passed over before this point, so they leave
        // no empty entry behind.
        auto& summary = summaries[taxItemSummaryKey(rate)];
        if (summary) {
            summary->setTaxableNetSubtotal(
                summary->taxableNetSubtotal().value_or(base::Decimal()).adding(added));
        } else {
            // The tax starts at zero to be added to later, and the percent is fixed for the
            // transaction's date.
            summary = ZKPTaxItemSummary::summaryWithTaxItem(rate, added, base::Decimal(),
                                                            rate->taxRateForDate(transaction.txnDate()));
        }
    }
}
