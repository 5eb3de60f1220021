#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWUTMScheme.h"

using OptionalDecimal = ZKWUTMScheme::OptionalDecimal;

namespace {

using Line = std::shared_ptr<ZKPTransactionLineItem>;

base::Decimal r2(const base::Decimal& v) { return v.rounding(ZKPTransaction::amountRoundingHandler()); }
base::Decimal orZero(const OptionalDecimal& v) { return v.value_or(base::Decimal()); }

std::vector<Line> salesLines(const ZKPTaxableTransaction& transaction) {
    std::vector<Line> lines;
    for (const auto& line : transaction.nonCommentLineItems())
        if (auto sales = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)) lines.push_back(std::move(sales));
    return lines;
}

void settleTotalAndBalance(ZKPTaxableTransaction& transaction) {
    transaction.setTotalAmount(ZKWUTMScheme::totalAmountFromSubtotal(
        transaction.subTotal(), transaction.taxAmount(), transaction.discount(), transaction.shippingAmount()));
    transaction.setBalance(ZKWUTMScheme::sharedInstance()->balanceFromTotalAmount(
        transaction.storedTotalAmount(), transaction.depositAmount(), transaction.additionalDeductibleAmount()));
}

// The transaction's only rate summary when it is the one of a tax typed as a plain amount.
std::shared_ptr<ZKPTaxItemSummary> customSalesTaxSummary(const ZKPTaxableTransaction& transaction) {
    const auto& summaries = transaction.taxItemSummaries();
    if (summaries.size() != 1) return nullptr;
    const auto& summary = summaries.begin()->second;
    const auto rate = summary ? summary->taxItem() : nullptr;
    if (!rate || rate->externalId() != std::optional<std::string>(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID))
        return nullptr;
    return summary;
}

// The bases of a line's rates that stand on an earlier rate's tax: the plain net went into the summaries,
// the part above it (the tax stood on, at the line's rounding) goes in here, and each rate's shown base
// takes the line's bases rounded, as the per-line flow shows them.
void addTaxOnTaxBases(ZKPTaxableTransaction& transaction, const ZKPTransactionLineItemBase& line,
                      const base::Decimal& net, std::set<std::string>& shown) {
    const auto usages = line.taxUsages();
    if (usages.empty()) return;
    const auto converted = ZKWUTMScheme::grossAmountFromAmount(net, usages, transaction.txnDate(), std::nullopt);
    if (!converted.taxItemSummaries) return;
    auto& summaries = transaction.mutableTaxItemSummaries();
    for (const auto& lineSummary : *converted.taxItemSummaries) {
        const auto rate = lineSummary ? lineSummary->taxItem() : nullptr;
        if (!rate) continue;
        const auto found = summaries.find(ZKWUTMScheme::taxItemSummaryKey(rate));
        if (found == summaries.end() || !found->second) continue;
        std::int64_t uses = 0;
        for (const auto& usage : usages)
            if (usage && ZKWUTMScheme::isSameRate(usage->salesTax(), rate)) ++uses;
        const base::Decimal lineBase = orZero(lineSummary->taxableNetSubtotal());
        const base::Decimal above = lineBase.subtracting(net.multiplying(base::Decimal::fromInt64(uses)));
        ZKPTaxItemSummary& summary = *found->second;
        if (!above.isZero()) summary.setTaxableNetSubtotal(orZero(summary.taxableNetSubtotal()).adding(above));
        summary.setDisplayedTaxableNetSubtotal(orZero(summary.displayedTaxableNetSubtotal()).adding(r2(lineBase)));
        shown.insert(found->first);
    }
}

// Amounts that include tax, converted line by line: each rate's tax is what the lines hold inside their
// gross amounts, each line's rounding kept on its first rate, so that the total is the gross sum.
std::map<std::string, base::Decimal> taxesInsideGrossAmounts(const ZKPTaxableTransaction& transaction) {
    std::map<std::string, base::Decimal> taxes;
    std::vector<Line> lines = salesLines(transaction);
    if (const auto& shipping = transaction.shippingLine()) lines.push_back(shipping);
    for (const auto& line : lines) {
        const auto& summaries = line->taxItemSummaries();
        if (summaries.empty() || !summaries.front() || !summaries.front()->taxItem()) continue;
        base::Decimal held;
        for (const auto& summary : summaries) {
            if (!summary || !summary->taxItem()) continue;
            const base::Decimal tax = r2(orZero(summary->taxAmount()));
            held += tax;
            taxes[ZKWUTMScheme::taxItemSummaryKey(summary->taxItem())] += tax;
        }
        if (const auto rest = ZKWUTMScheme::taxAdjustmentForAmount(line->amount(), line->grossAmount(), held))
            taxes[ZKWUTMScheme::taxItemSummaryKey(summaries.front()->taxItem())] += *rest;
    }
    return taxes;
}

}  // namespace

// ---- Dispatch

void ZKWUTMScheme::calculateForTransaction(ZKPTaxableTransaction& transaction) const {
    switch (transaction.calculationMode()) {
        case 0:
            if (dynamic_cast<ZKPSalesTransaction*>(&transaction))
                calculatePerLineItemForSalesTransaction(transaction);
            else if (dynamic_cast<ZKPPurchase*>(&transaction))
                calculatePerLineItemForPurchase(transaction);
            break;
        case 1:
            calculateGroupedForTransaction(transaction);
            break;
        default:
            break;
    }
}

// ---- Per-line sales flow

namespace {

// The summaries of a transaction's lines before its preparation drops them, in line order (the shipping line
// last), for lines that get summaries of the same rates again.
class SpareSummaries {
public:
    // The lines the preparation clears: the non-comment lines and the shipping line.
    void keep(const ZKPTransaction::LineList& nonCommentLines,
              const std::shared_ptr<ZKPTransactionLineItem>& shipping) {
        kept_.reserve(nonCommentLines.size() + 1);
        for (const auto& line : nonCommentLines)
            kept_.emplace_back(line.get(), std::move(line->mutableTaxItemSummaries()));
        if (shipping) kept_.emplace_back(shipping.get(), std::move(shipping->mutableTaxItemSummaries()));
    }

    // Gives the line its kept summaries, each made what taxItemSummariesForAmount(0, usages, day) makes,
    // when there is one per usage, of the usage's rate, and the line was their only holder (a copy of the
    // line shares them). False otherwise, leaving the line as it is.
    bool renew(ZKPTransactionLineItem& line, const ZKWUTMScheme::UsageList& usages,
               const std::optional<base::Date>& day) {
        // Lines ask in the order they were kept.
        while (next_ < kept_.size() && kept_[next_].first != &line) ++next_;
        if (next_ == kept_.size()) return false;
        ZKWUTMScheme::SummaryList& summaries = kept_[next_++].second;
        if (summaries.size() != usages.size()) return false;
        for (std::size_t i = 0; i < usages.size(); ++i) {
            const auto* rate = usages[i] ? usages[i]->salesTax().get() : nullptr;
            if (!summaries[i] || summaries[i].use_count() != 1 || summaries[i]->taxItem().get() != rate)
                return false;
        }
        for (std::size_t i = 0; i < usages.size(); ++i) {
            const auto rate = usages[i] ? usages[i]->salesTax() : nullptr;
            summaries[i]->resetWithTaxItem(rate, base::Decimal(), base::Decimal(),
                                           rate ? rate->taxRateForDate(day) : base::Decimal());
        }
        line.setTaxItemSummaries(std::move(summaries));
        return true;
    }

private:
    std::vector<std::pair<const ZKPTransactionLineItemBase*, ZKWUTMScheme::SummaryList>> kept_;
    std::size_t next_ = 0;
};

}  // namespace

void ZKWUTMScheme::calculatePerLineItemForSalesTransaction(ZKPTaxableTransaction& transaction) {
    // Lines converted from their gross amounts by the preparation keep the summaries it made; the others
    // lose theirs to it and get fresh ones below. Those of their summaries that nothing else holds are
    // kept aside and made fresh again in place.
    const bool converted = !transaction.isLoading() &&
                           transaction.amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive;
    // Without conversions the preparation changes nothing that makes a line a comment, so the lines are
    // found before it.
    std::optional<Calculation> early;
    SpareSummaries spare;
    if (!converted) {
        early = Calculation::of(transaction);
        spare.keep(early->nonCommentLines, transaction.shippingLine());
    }
    setupCalculationForTransaction(transaction);
    const auto freshSummaries = [&](ZKPTransactionLineItem& line) {
        if (converted && !line.taxItemSummaries().empty()) return;
        // A sales line's usages: its code's sales usages.
        static const UsageList kNoUsages;
        const auto code = line.salesTaxCode();
        const UsageList& usages = code && code->salesTaxUsages() ? *code->salesTaxUsages() : kNoUsages;
        if (spare.renew(line, usages, transaction.txnDate())) return;
        line.setTaxItemSummaries(taxItemSummariesForAmount(base::Decimal(), usages, transaction.txnDate()));
    };
    const Calculation calculation = early ? std::move(*early) : Calculation::of(transaction);
    const auto& lines = calculation.salesLines;
    for (const auto& line : lines) {
        addLineNetAmount(line->amount(), transaction);
        freshSummaries(*line);
    }
    const auto& shipping = transaction.shippingLine();
    if (shipping) freshSummaries(*shipping);

    calculateDiscountsOnTransaction(transaction, calculation);

    const bool discountFromLines = transaction.discountRate() && !transaction.isVexoEnabled();
    const bool codesOnLines = calculation.hasTaxCodesOnLineItems;
    base::Decimal lineDiscounts;
    for (const auto& line : lines) {
        addLineNetAmount(line->discountedNetAmount(), *line, transaction, codesOnLines);
        if (discountFromLines) lineDiscounts += orZero(line->discountAmount());
    }
    if (discountFromLines) transaction.setDiscount(lineDiscounts);
    if (shipping) addLineNetAmount(shipping->amount(), *shipping, transaction, codesOnLines);

    calculateTaxesOnTransaction(transaction, calculation);
    settleTotalAndBalance(transaction);
}

// ---- Grouped flow

void ZKWUTMScheme::calculateGroupedForTransaction(ZKPTaxableTransaction& transaction) {
    setupCalculationForTransaction(transaction);
    const auto lines = salesLines(transaction);
    const auto& shipping = transaction.shippingLine();
    const bool codesOnLines = hasTaxCodesOnLineItems();
    for (const auto& line : lines) {
        addLineNetAmount(line->amount(), transaction);
        addLineNetAmount(line->amount(), *line, transaction, codesOnLines);
    }
    if (shipping) addLineNetAmount(shipping->amount(), *shipping, transaction, codesOnLines);

    if (const auto& rate = transaction.discountRate())
        transaction.setDiscount(discountAmountFromSubtotal(transaction.subTotal(), *rate));

    // The net each line's rates are charged on: its amount, less the share of the discount it was given.
    std::map<const ZKPTransactionLineItem*, base::Decimal> nets;
    for (const auto& line : lines) nets[line.get()] = orZero(line->amount());
    const OptionalDecimal discount = transaction.discount();
    const auto pseudo = customSalesTaxSummary(transaction);
    bool pseudoTakesDiscount = false;
    if (!transaction.taxBeforeDiscount() && discount && !discount->isZero()) {
        if (pseudo) {
            pseudo->setTaxableNetSubtotal(orZero(pseudo->taxableNetSubtotal()).adding(*discount));
            pseudoTakesDiscount = true;
        } else {
            distributeDiscountAmount(*discount, transaction);
            // Only the rates a line carries lose its discount, as in per-line mode: whichever rates its code
            // gives it, whatever the code's taxable mark.
            for (const auto& line : lines) {
                if (!line->discountAmount()) continue;
                addLineNetAmount(line->discountAmount(), *line, transaction, codesOnLines);
                nets[line.get()] += *line->discountAmount();
            }
        }
    }

    std::set<std::string> shown;
    for (const auto& line : lines) addTaxOnTaxBases(transaction, *line, nets[line.get()], shown);
    if (shipping) addTaxOnTaxBases(transaction, *shipping, orZero(shipping->amount()), shown);
    for (const auto& [key, summary] : transaction.mutableTaxItemSummaries())
        if (summary && (pseudoTakesDiscount || !shown.contains(key)))
            summary->setDisplayedTaxableNetSubtotal(r2(orZero(summary->taxableNetSubtotal())));

    const bool custom = transaction.hasCustomTaxAmounts();
    if (pseudo) {
        if (transaction.backCalculateTaxRate()) {
            transaction.setBackCalculateTaxRate(false);
            const base::Decimal base = orZero(pseudo->taxableNetSubtotal());
            if (!base.isZero()) {
                const base::Decimal percent =
                    orZero(transaction.taxAmount()).dividing(base).multiplyingByPowerOf10(2);
                if (const auto* sales = dynamic_cast<const ZKPSalesTransaction*>(&transaction)) {
                    const auto& code = sales->salesTaxCode();
                    const auto& usages = code ? code->salesTaxUsages() : std::nullopt;
                    if (usages && !usages->empty() && usages->front() && usages->front()->salesTax())
                        usages->front()->salesTax()->setTaxRate(percent);
                    if (pseudo->taxItem()) pseudo->taxItem()->setTaxRate(percent);
                }
            }
        }
        if (!pseudo->taxItem() || !pseudo->taxItem()->taxRate()) {
            // A typed tax without a rate is the tax.
            pseudo->setTaxAmount(transaction.taxAmount());
            settleTotalAndBalance(transaction);
            return;
        }
    }

    // Tax-inclusive lines hold their taxes inside their gross amounts; a discount taken off the bases
    // charges the rates anew.
    const bool inclusive = !transaction.isLoading() &&
                           transaction.amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive;
    const bool discounted = !transaction.taxBeforeDiscount() && discount && !discount->isZero();
    std::optional<std::map<std::string, base::Decimal>> inside;
    if (inclusive && !discounted) inside = taxesInsideGrossAmounts(transaction);

    base::Decimal tax;
    for (const auto& [key, summary] : transaction.mutableTaxItemSummaries()) {
        if (!summary) continue;
        if (!(custom && summary->isCustomAmount())) {
            if (inside) {
                const auto found = inside->find(key);
                summary->setTaxAmount(found == inside->end() ? base::Decimal() : found->second);
            } else {
                const auto rate = summary->taxItem();
                summary->setTaxAmount(orZero(taxAmountFromAmount(
                    summary->taxableNetSubtotal(), rate ? rate->taxRateForDate(transaction.txnDate()) : base::Decimal())));
            }
        }
        tax += orZero(summary->taxAmount());
    }
    // The summaries add up to the tax, typed-over totals included.
    transaction.setTaxAmount(tax);
    if (inclusive) {
        base::Decimal gross;
        for (const auto& line : lines) gross += orZero(line->grossAmount());
        transaction.setGrossSubTotal(gross);
    }
    settleTotalAndBalance(transaction);
}

// ---- One edited line

void ZKWUTMScheme::calculateForLineItem(ZKPTransactionLineItem& line, ZKPLineChangeType changeType,
                                        const std::shared_ptr<ZKPTransaction>& onTransaction, std::int64_t) const {
    if (line.isComment() || dynamic_cast<const ZKPPurchaseLineItem*>(&line)) return;
    const auto type = static_cast<std::uint32_t>(changeType);
    if (type > ZKPLineChangeTaxCode) return;
    const std::optional<base::Date> day = onTransaction ? onTransaction->txnDate() : std::nullopt;
    const bool vexo = onTransaction && onTransaction->isVexoEnabled();

    const auto toGross = [&] {
        GrossConversion gross = grossAmountFromAmount(line.amount(), line.taxUsages(), day, std::nullopt);
        line.setRawGrossAmount(gross.grossAmount);
        line.setTaxAmount(gross.taxAmount);
        line.setTaxItemSummaries(std::move(gross.taxItemSummaries).value_or(SummaryList{}));
    };
    const auto toNet = [&] {
        NetConversion net = amountFromGrossAmount(line.grossAmount(), line.taxUsages(), day, std::nullopt, vexo);
        line.setRawAmount(net.amount);
        line.setTaxAmount(net.taxAmount);
        line.setTaxItemSummaries(std::move(net.taxItemSummaries).value_or(SummaryList{}));
        line.setRawUnitPrice(unitPriceFromAmount(line.amount(), line.quantity()));
    };
    const auto grossRate = [&] {
        line.setRawGrossRate(
            grossRateFromGrossAmount(line.grossAmount(), line.quantity(), line.unitPrice(), line.isTaxApplicable()));
    };

    const bool inclusive = line.amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive;
    switch (type) {
        case 0:
            toGross();
            break;
        case ZKPLineChangeQuantity:
        case ZKPLineChangeRate:
            if (inclusive) {
                line.setRawGrossAmount(grossAmountFromGrossRate(line.grossRate(), line.quantity()));
                toNet();
            } else {
                line.setRawAmount(amountFromUnitPrice(line.unitPrice(), line.quantity()));
                toGross();
                grossRate();
            }
            break;
        default:  // amount or tax code
            if (inclusive) {
                toNet();
            } else {
                toGross();
                grossRate();
            }
            break;
    }
}

// ---- Total and balance

OptionalDecimal ZKWUTMScheme::totalAmountFromSubtotal(const OptionalDecimal& subtotal, const OptionalDecimal& taxAmount,
                                                      const OptionalDecimal& discountAmount,
                                                      const OptionalDecimal& shippingAmount) {
    if (!subtotal) return std::nullopt;
    base::Decimal total = *subtotal;
    if (taxAmount) total += *taxAmount;
    if (discountAmount) total += *discountAmount;
    if (shippingAmount) total += *shippingAmount;
    return total;
}

OptionalDecimal ZKWUTMScheme::balanceFromTotalAmount(const OptionalDecimal& totalAmount,
                                                     const OptionalDecimal& depositAmount,
                                                     const OptionalDecimal& additionalDeductibleAmount) const {
    if (!totalAmount) return std::nullopt;
    base::Decimal balance = *totalAmount;
    if (depositAmount) balance = balance.subtracting(*depositAmount);
    if (additionalDeductibleAmount) {
        balance = balance.subtracting(abs(*additionalDeductibleAmount));
        if (balance.isNegative()) balance = base::Decimal();
    }
    return balance;
}
