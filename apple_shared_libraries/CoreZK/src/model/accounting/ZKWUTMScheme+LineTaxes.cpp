/*
 * Works out the taxes of a transaction in four stages over the shared rate summaries in its map.
 * Typed-over rate totals are set aside and zeroed, the lines are taxed usage by usage, the typed
 * totals are spread back over the lines, and the gross subtotal and total tax are summed. A line's
 * summaries match its code's usages by position, while the transaction's summaries are found by
 * rate key. The bases, the discounted nets and the zeroed accumulators must be in place
 * beforehand, because the stages add to what they find. A last method drops rate summaries that
 * none of the given lines carry.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKWUTMScheme.h"
#include "model/accounting/ZKWUTMTaxState.h"
#include "utilities/ZKPLogger.h"

namespace {

using Line = std::shared_ptr<ZKPTransactionLineItem>;
using Summary = std::shared_ptr<ZKPTaxItemSummary>;
using OptionalDecimal = std::optional<base::Decimal>;

base::Decimal r2(const base::Decimal& v) { return v.rounding(ZKPTransaction::amountRoundingHandler()); }
base::Decimal r7(const base::Decimal& v) { return v.rounding(ZKPTransaction::rateRoundingHandler()); }
// An amount that was never set counts as zero in the sums below, so a missing value neither stops
// nor skips an addition.
base::Decimal orZero(const OptionalDecimal& v) { return v.value_or(base::Decimal()); }

// A line without an item is not a shipping charge.
bool isShippingCharge(const ZKPTransactionLineItem& line) {
    const auto item = line.item();
    return item && item->isShippingCharge();
}

// The lines of the stage: the non-comment lines in order, then the shipping line.
std::vector<Line> taxedLines(const ZKPTaxableTransaction& transaction,
                             const ZKWUTMScheme::Calculation& calculation) {
    std::vector<Line> lines;
    lines.reserve(calculation.salesLines.size() + 1);
    lines.insert(lines.end(), calculation.salesLines.begin(), calculation.salesLines.end());
    // The shipping line goes last, so when a typed total is spread, the other lines take their
    // shares before it does.
    if (const auto& shipping = transaction.shippingLine()) lines.push_back(shipping);
    return lines;
}

// A missing rate matches nothing, not even another missing rate.
bool sameRate(const std::shared_ptr<ZKPSalesTax>& a, const std::shared_ptr<ZKPSalesTax>& b) {
    return a && b && ZKWUTMScheme::isSameRate(a, b);
}

// The transaction's summary of the rate, held by the transaction's map.
ZKPTaxItemSummary* transactionSummaryOf(ZKPTaxableTransaction& transaction,
                                        const std::shared_ptr<ZKPSalesTax>& rate) {
    // The pointer is borrowed from the map's shared pointer, so it holds only while that entry is
    // neither removed nor replaced. A null rate and a rate without an entry both give null.
    if (!rate) return nullptr;
    const auto& summaries = transaction.taxItemSummaries();
    const auto found = summaries.find(ZKWUTMScheme::taxItemSummaryKey(rate));
    return found == summaries.end() ? nullptr : found->second.get();
}

// The percent a rate is charged at: the one its rate summary was made with, else the rate's on the day.
base::Decimal percentOf(const ZKPTaxItemSummary& summary, const std::optional<base::Date>& day) {
    // The stored percent wins, so the rate's own percent for the day is looked up only when the
    // summary has none. Without a rate either, the percent is zero and so is the tax.
    if (summary.taxPercent()) return *summary.taxPercent();
    return summary.taxItem() ? summary.taxItem()->taxRateForDate(day) : base::Decimal();
}

// taxAmountFromAmount with the percent already taken as a fraction (percent × 10^−2), once for both bases
// of a usage.
base::Decimal taxOf(const base::Decimal& amount, const base::Decimal& fraction) {
    // The product is rounded once, here. At 8.25 percent the fraction is 0.0825, so a base of 20
    // gives 1.65.
    return r2(amount.multiplying(fraction));
}

base::Decimal sumOfTaxes(const ZKPTransactionLineItem& line) {
    base::Decimal sum;
    for (const auto& summary : line.taxItemSummaries())
        if (summary) sum += orZero(summary->taxAmount());
    return sum;
}

// Must run after the line's gross amount is set, because the rate is derived from that amount. The
// tax state decides, from the shipping flag and the line's inclusion type, whether the line gets a
// derived rate at all.
void deriveGrossRate(const ZKWUTMScheme& scheme, ZKPTransactionLineItem& line) {
    if (ZKWUTMTaxState::derivesGrossRate(isShippingCharge(line), line.amountTaxInclusionType()))
        line.setRawGrossRate(scheme.grossRateFromGrossAmount(line.grossAmount(), line.quantity(),
                                                             line.unitPrice(), line.isTaxApplicable()));
}

// The two bases of one usage: B1 for the line's tax, B2 for the rate summary's.
struct Bases {
    base::Decimal line;
    base::Decimal summary;
};

// The taxes one usage produced, kept so that a later usage can be charged on them. Both stay empty
// for a usage that was skipped.
struct UsageSlot {
    OptionalDecimal lineTax;
    OptionalDecimal summaryTax;
};

// Picks what a usage is charged on. The order is 1-based and may name only an earlier usage: at
// index 2, order 2 reads slots[1], while order 3 would name the usage itself, whose tax is not
// known yet, and falls back to the previous bases. With a starting base of 100 and a referred tax
// of 5, applicability 0 gives 100, 1 gives 5 and 2 gives 105. An unknown applicability repeats the
// previous bases.
Bases basesOfUsage(const ZKPSalesTaxUsage& usage, std::size_t index, const Bases& start,
                   const Bases& previous, const std::vector<UsageSlot>& slots) {
    const std::int64_t order = usage.taxOnTaxOrder();
    // The first usage has nothing before it, and an order of zero or less names no other usage, so
    // both are charged on the plain starting base.
    if (index == 0 || order <= 0) return start;
    if (order > static_cast<std::int64_t>(index)) return previous;
    const UsageSlot& referred = slots[static_cast<std::size_t>(order - 1)];
    switch (usage.applicability()) {
        case 0:
            return start;
        case 1:
            return {orZero(referred.lineTax), orZero(referred.summaryTax)};
        case 2:
            // An empty slot adds nothing, so a usage that refers to a skipped one is charged on
            // the starting base alone.
            return {referred.lineTax ? start.line.adding(*referred.lineTax) : start.line,
                    referred.summaryTax ? start.summary.adding(*referred.summaryTax) : start.summary};
        default:
            return previous;
    }
}

// A line's summaries charged on its (discounted) net, directly or through an earlier usage's tax, follow a
// net that moved, and so do the rate summaries' bases.
void rebaseOnNet(ZKPTaxableTransaction& transaction, ZKPTransactionLineItem& line, const base::Decimal& net) {
    // Changes bases only; the tax amounts stay as the spreading left them and serve as the slots
    // for tax on tax. The line has one net at this point, so both starting bases are equal.
    const auto usages = line.taxUsages();
    const auto& lineSummaries = line.taxItemSummaries();
    const Bases start{net, net};
    Bases previous = start;
    std::vector<UsageSlot> slots(usages.size());
    // Usages and summaries are paired by position, so the walk ends at the shorter list.
    for (std::size_t i = 0; i < usages.size() && i < lineSummaries.size(); ++i) {
        const auto& summary = lineSummaries[i];
        if (!usages[i] || !summary) continue;
        const Bases bases = basesOfUsage(*usages[i], i, start, previous, slots);
        previous = bases;
        slots[i] = {summary->taxAmount(), summary->taxAmount()};
        // The old base has to be read before it is overwritten, since the rate summary moves by
        // the difference: with an old base of 100 and a new one of 95, a rate base of 300 becomes
        // 295.
        const base::Decimal old = orZero(summary->taxableNetSubtotal());
        summary->setTaxableNetSubtotal(bases.summary);
        if (const auto rateSummary = transactionSummaryOf(transaction, summary->taxItem())) {
            rateSummary->setTaxableNetSubtotal(
                orZero(rateSummary->taxableNetSubtotal()).subtracting(old).adding(bases.summary));
            // The displayed base is a sum of rounded line bases, so the rounded old value is what
            // must come out again. The absolute base below is moved by unrounded magnitudes in the
            // same way.
            rateSummary->setDisplayedTaxableNetSubtotal(orZero(rateSummary->displayedTaxableNetSubtotal())
                                                            .subtracting(r2(old))
                                                            .adding(r2(bases.summary)));
            rateSummary->setAbsoluteTaxableNetSubtotal(orZero(rateSummary->absoluteTaxableNetSubtotal())
                                                           .subtracting(abs(old))
                                                           .adding(abs(bases.summary)));
        }
    }
}

// After a rate total was spread back: the line's tax is the sum of its summaries, and either its gross
// amount follows (net plus tax), or, where the person entered gross amounts, the gross stays and the net
// is what is left of it, with the transaction's subtotals moved by the change.
void settleLineAfterOverride(const ZKWUTMScheme& scheme, ZKPTaxableTransaction& transaction,
                             const ZKWUTMTaxState& state, ZKPTransactionLineItem& line, bool roundGross) {
    // The summaries must already hold their new taxes when this runs, because the line's tax is
    // taken from them. With a kept gross of 110 and a new tax of 12, the net becomes 98. If it was
    // 100 before, a discounted net of 90 becomes 88 and the subtotal drops by 2.
    const base::Decimal tax = sumOfTaxes(line);
    line.setTaxAmount(tax);
    if (state.overrideKeepsGrossAmount() && line.grossAmount()) {
        // Read before the net is replaced; the discounted net and the subtotals move by the
        // distance from this value. That also lets the method run twice on one line, as it does
        // for the rounding correction, without counting a change twice.
        const base::Decimal before = orZero(line.amount());
        const base::Decimal net = r2(line.grossAmount()->subtracting(tax));
        line.setRawAmount(net);
        // The line keeps the discount it was given: its discounted net moves with its net, and its rates
        // stand on the discounted net.
        const base::Decimal discounted =
            line.discountedNetAmount() ? line.discountedNetAmount()->adding(net.subtracting(before)) : net;
        line.setDiscountedNetAmount(discounted);
        rebaseOnNet(transaction, line, discounted);
        line.setRawUnitPrice(ZKWUTMScheme::unitPriceFromAmount(net, line.quantity()));
        // The subtotals are moved for the other lines but not for the shipping line.
        if (&line != transaction.shippingLine().get()) {
            // The old net comes out rounded, the way addLineNetAmount adds it to the subtotal; the
            // absolute subtotal is kept from unrounded magnitudes.
            transaction.setSubTotal(orZero(transaction.subTotal()).subtracting(r2(before)).adding(net));
            transaction.setAbsoluteSubTotal(
                orZero(transaction.absoluteSubTotal()).subtracting(abs(before)).adding(abs(net)));
        }
    } else {
        // The net is left alone and the gross amount takes up the change. Rounding is asked for
        // only in the final correction of a spread total.
        const base::Decimal gross = orZero(line.amount()).adding(tax);
        line.setRawGrossAmount(roundGross ? r2(gross) : gross);
    }
    deriveGrossRate(scheme, line);
}

// What taxLine keeps from one line to the next, so that lines do not allocate it anew. The rate summaries
// stay in the transaction's map all through the stage, and neither they nor the codes change which rate
// summaries a code's usages have, or whether those are custom: lines of the code (and the kind) of the line
// before take its rate summaries.
struct LineScratch {
    // Starts as null, so the first line that has a code fills the rate summaries. One scratch
    // serves a single calculation, because the raw pointers below belong to that transaction's
    // map.
    std::shared_ptr<ZKPSalesTaxCode> code;
    bool purchase = false;
    std::vector<ZKPTaxItemSummary*> rateSummaries;
    bool usesCustomAmounts = false;
    std::vector<UsageSlot> slots;
};

// Stage 2 for one line: its taxes per usage, into its summaries and the transaction's.
void taxLine(const ZKWUTMScheme& scheme, ZKPTaxableTransaction& transaction, const ZKWUTMTaxState& state,
             ZKPTransactionLineItem& line, LineScratch& scratch) {
    // A line without a tax code skips the block below and ends with a tax of zero.
    base::Decimal lineTotal;
    if (const auto code = line.salesTaxCode()) {
        // The line's usages, as its taxUsages gives them: a purchase line's are its code's purchase usages,
        // any other line's its sales usages.
        static const ZKPSalesTaxCode::UsageList kNoUsages;
        // The line's type, not the transaction's, picks the list, so the kind has to be part of
        // the scratch's key: the same code can have different usages on its two sides.
        const bool purchase = dynamic_cast<const ZKPPurchaseLineItem*>(&line) != nullptr;
        const auto& held = purchase ? code->purchaseTaxUsages() : code->salesTaxUsages();
        const auto& usages = held ? *held : kNoUsages;
        // The transaction's summary of each usage's rate.
        auto& rateSummaries = scratch.rateSummaries;
        if (code != scratch.code || purchase != scratch.purchase) {
            rateSummaries.clear();
            scratch.usesCustomAmounts = false;
            for (const auto& usage : usages) {
                // A null is stored for a usage without a rate summary, which keeps this list in
                // step with the usages by index.
                rateSummaries.push_back(usage ? transactionSummaryOf(transaction, usage->salesTax())
                                              : nullptr);
                if (rateSummaries.back() && rateSummaries.back()->isCustomAmount())
                    scratch.usesCustomAmounts = true;
            }
            scratch.code = code;
            scratch.purchase = purchase;
        }
        const bool usesCustomAmounts = scratch.usesCustomAmounts;
        const base::Decimal discounted = orZero(line.discountedNetAmount());
        // Normally the line's own tax is charged on the undiscounted net and the rate summary's on
        // the discounted one. For 100 discounted to 90 at 10 percent, the line shows 10 and the
        // rate summary collects 9. If a rate of the code has a typed-over total, both use the
        // discounted net, here 9 and 9.
        const Bases start{usesCustomAmounts ? discounted : orZero(line.amount()), discounted};
        Bases previous = start;
        auto& slots = scratch.slots;
        // Clears the slots of the line before, so that no usage can be charged on another line's
        // tax.
        slots.assign(usages.size(), UsageSlot{});
        auto& lineSummaries = line.mutableTaxItemSummaries();
        for (std::size_t i = 0; i < usages.size(); ++i) {
            const auto& usage = usages[i];
            ZKPTaxItemSummary* const transactionSummary = rateSummaries[i];
            ZKPTaxItemSummary* const lineSummary =
                i < lineSummaries.size() ? lineSummaries[i].get() : nullptr;
            // A skipped usage leaves its slot empty and the previous bases as they were. Past this
            // check the usage itself is not null, since a null usage was given a null rate
            // summary.
            if (!transactionSummary || !lineSummary) {
                const auto rate = usage ? usage->salesTax() : nullptr;
                ZKP_LOG_ERROR(
                    base::format("The tax rate %@ of the tax code %@ has no tax summary; it is skipped",
                                 rate && rate->internalId() ? *rate->internalId() : std::string("(none)"),
                                 code->internalId().value_or("(none)")));
                continue;
            }
            const Bases bases = basesOfUsage(*usage, i, start, previous, slots);
            previous = bases;
            const base::Decimal fraction =
                percentOf(*transactionSummary, transaction.txnDate()).multiplyingByPowerOf10(-2);

            // A base that came out of a gross conversion may have to stay. The displayed total
            // below therefore reads the base back from the line's summary, while the absolute
            // total takes the base worked out here.
            if (!state.lineSummaryKeepsConvertedBase()) lineSummary->setTaxableNetSubtotal(bases.summary);
            const base::Decimal shownBase = orZero(lineSummary->taxableNetSubtotal());
            transactionSummary->setDisplayedTaxableNetSubtotal(
                orZero(transactionSummary->displayedTaxableNetSubtotal()).adding(r2(shownBase)));
            transactionSummary->setAbsoluteTaxableNetSubtotal(
                orZero(transactionSummary->absoluteTaxableNetSubtotal()).adding(abs(bases.summary)));

            base::Decimal lineTax;
            // A converted tax is already in the line's summary and is only rounded for the total;
            // otherwise it is charged now and stored there.
            if (state.lineTaxIsConverted(usesCustomAmounts)) {
                lineTax = r2(orZero(lineSummary->taxAmount()));
            } else {
                lineTax = taxOf(bases.line, fraction);
                lineSummary->setTaxAmount(lineTax);
            }
            lineTotal = r2(lineTotal.adding(lineTax));

            // Read after the line's summary was settled above, so a converted rate tax takes over
            // whatever that summary now holds. Otherwise the tax is charged anew on the rate
            // summary's own base.
            const base::Decimal summaryTax = state.summaryTaxIsConverted()
                                                 ? r2(orZero(lineSummary->taxAmount()))
                                                 : taxOf(bases.summary, fraction);
            // Adds up across lines, which relies on the amount having been zero before the first
            // line. Typed-over totals are zeroed in stage 1 for this reason.
            transactionSummary->setTaxAmount(r2(orZero(transactionSummary->taxAmount()).adding(summaryTax)));
            slots[i] = {lineTax, summaryTax};
        }
    }
    line.setTaxAmount(lineTotal);

    // The first summary absorbs what taxAdjustmentForAmount finds between net, gross and taxes,
    // and the line's tax takes the same amount so that the two stay in step. The state is told
    // whether there are summaries because front() needs at least one.
    if (state.lineTaxMakesGrossMinusNet(!line.taxItemSummaries().empty())) {
        const auto adjustment =
            ZKWUTMScheme::taxAdjustmentForAmount(line.amount(), line.grossAmount(), sumOfTaxes(line));
        const auto& first = line.taxItemSummaries().front();
        if (first && adjustment) {
            first->setTaxAmount(orZero(first->taxAmount()).adding(*adjustment));
            line.setTaxAmount(orZero(line.taxAmount()).adding(*adjustment));
            if (state.summaryTakesLineAdjustment(isShippingCharge(line)))
                if (const auto summary = transactionSummaryOf(transaction, first->taxItem()))
                    summary->setTaxAmount(orZero(summary->taxAmount()).adding(*adjustment));
        }
    }
    // Has to follow the adjustment, since the gross amount is built from the final tax.
    if (!state.keepsRawGrossAmount(line.rawGrossAmount().has_value()))
        line.setRawGrossAmount(orZero(line.amount()).adding(orZero(line.taxAmount())));
    deriveGrossRate(scheme, line);
}

// Stage 3 for one typed-over rate total: spread back over the lines that carry the rate.
void spreadOverride(const ZKWUTMScheme& scheme, ZKPTaxableTransaction& transaction,
                    const ZKWUTMTaxState& state, const std::vector<Line>& lines,
                    const Summary& transactionSummary, const base::Decimal& custom) {
    // With vexo only the difference between the typed and the computed total is spread and added
    // to the lines' taxes; otherwise the whole typed total replaces them. Shares follow each
    // line's base over the displayed base. The remaining budget is scaled to absolute bases so
    // that negative lines can use it up too: for bases of 100 and -20 and a typed 8, shown is 80,
    // absolute is 120 and the budget is 12, which the shares 10 and -2 consume exactly without
    // vexo.
    const auto rate = transactionSummary->taxItem();
    const base::Decimal shown = orZero(transactionSummary->displayedTaxableNetSubtotal());
    const base::Decimal absolute = orZero(transactionSummary->absoluteTaxableNetSubtotal());
    const base::Decimal computed = orZero(transactionSummary->taxAmount());
    const base::Decimal difference = state.vexo ? custom.subtracting(computed) : custom;
    // A displayed base of zero cannot be divided by, so no share can be worked out from it.
    const bool divides = !shown.isZero();
    base::Decimal remaining =
        divides ? r2(difference.dividing(shown).multiplying(absolute)) : base::Decimal();
    base::Decimal applied;
    base::Decimal offset;
    Line first;
    bool done = false;

    for (const auto& line : lines) {
        // The flag is tested at the next line, so the line that set it is still settled below.
        if (done) break;
        if (!line->salesTaxCode() || line->taxItemSummaries().empty()) continue;
        bool matched = false;
        for (const auto& summary : line->taxItemSummaries()) {
            if (!summary || !sameRate(summary->taxItem(), rate)) continue;
            matched = true;
            const base::Decimal current = orZero(summary->taxAmount());
            // With no base to share by, the first line that carries the rate takes the amount and
            // the later lines are left alone.
            if (!divides) {
                summary->setTaxAmount(custom.subtracting(current));
                done = true;
            } else if (custom.isZero()) {
                summary->setTaxAmount(base::Decimal());
            } else if (remaining.isZero()) {
                if (!state.vexo) summary->setTaxAmount(base::Decimal());
            } else {
                // The finer rounding keeps the part that the amount rounding cuts off. With vexo
                // that part is carried on: 1.00 over three bases of 10 gives shares of 0.3333333,
                // and the carried offset turns them into 0.33, 0.34 and 0.33, if amounts round to
                // two decimals.
                const base::Decimal share =
                    r7(difference.dividing(shown).multiplying(orZero(summary->taxableNetSubtotal())));
                const base::Decimal given = r2(share.adding(offset));
                if (state.vexo) offset = offset.adding(share.subtracting(given));
                if (!first) first = line;
                // Without vexo a share may not exceed what remains, so the line takes the rest and
                // the budget ends at zero. A negative share against a positive rest turns the
                // rest's sign: with 0.01 left and a share of -0.02, the line gets -0.01.
                if (!state.vexo && abs(given) > abs(remaining)) {
                    const bool turn = !remaining.isNegative() && !remaining.isZero() && given.isNegative() &&
                                      !given.isZero();
                    const base::Decimal rest = turn ? remaining.negated() : remaining;
                    summary->setTaxAmount(rest);
                    applied = applied.adding(rest);
                    remaining = base::Decimal();
                } else {
                    summary->setTaxAmount(state.vexo ? current.adding(given) : given);
                    applied = applied.adding(given);
                    // Without vexo the budget shrinks toward zero by the size of the share,
                    // whatever the share's sign.
                    if (state.vexo)
                        remaining = remaining.subtracting(given);
                    else if (!remaining.isNegative())
                        remaining = remaining.subtracting(abs(given));
                    else
                        remaining = remaining.adding(abs(given));
                }
            }
        }
        if (matched) {
            settleLineAfterOverride(scheme, transaction, state, *line, false);
        } else {
            // A line without the rate keeps its net and gross amounts; its tax is just summed
            // again from its summaries.
            line->setTaxAmount(sumOfTaxes(*line));
        }
    }

    // Rounded shares can miss the amount to spread. Three shares of 0.33 for 1.00 leave 0.01,
    // which goes to the first line that was given a share. That line is then settled again, this
    // time with its gross amount rounded.
    if (first && divides && applied != difference) {
        const base::Decimal fix = difference.subtracting(applied);
        for (const auto& summary : first->taxItemSummaries())
            if (summary && sameRate(summary->taxItem(), rate))
                summary->setTaxAmount(r2(orZero(summary->taxAmount()).adding(fix)));
        settleLineAfterOverride(scheme, transaction, state, *first, true);
    }
    // Stage 2 left the computed tax here, so the typed total is put back exactly as it was
    // entered.
    transactionSummary->setTaxAmount(custom);
}

}  // namespace

void ZKWUTMScheme::calculateTaxesOnTransaction(ZKPTaxableTransaction& transaction) {
    calculateTaxesOnTransaction(transaction, Calculation::of(transaction));
}

// Expects a transaction whose accumulators were reset and whose rate bases and discounted nets are
// filled. The calculation must list the transaction's present lines, because they are not gathered
// again here.
void ZKWUTMScheme::calculateTaxesOnTransaction(ZKPTaxableTransaction& transaction,
                                               const Calculation& calculation) {
    const ZKWUTMTaxState state = ZKWUTMTaxState::of(transaction);
    const auto lines = taxedLines(transaction, calculation);

    // Stage 1: the typed-over totals are kept aside; their summaries collect the computed taxes.
    std::vector<std::pair<Summary, base::Decimal>> overrides;
    // Only the amount is zeroed. Stage 2 asks isCustomAmount() again to choose the line's base, so
    // the mark must outlast this loop.
    for (const auto& [key, summary] : transaction.taxItemSummaries()) {
        if (!summary || !summary->isCustomAmount()) continue;
        overrides.emplace_back(summary, orZero(summary->taxAmount()));
        summary->setTaxAmount(base::Decimal());
    }

    // Stage 2: every line.
    const auto scheme = ZKWUTMScheme::sharedInstance();
    LineScratch scratch;
    for (const auto& line : lines) taxLine(*scheme, transaction, state, *line, scratch);

    // Stage 3: every typed-over total, back over the lines.
    for (const auto& [summary, custom] : overrides)
        spreadOverride(*scheme, transaction, state, lines, summary, custom);

    // Stage 4: totals.
    base::Decimal gross = orZero(transaction.grossSubTotal());
    // Adds to the gross subtotal already there, so it must start from zero. The shipping line is
    // taxed with the others but is not added here, whereas its tax does count below.
    for (const auto& line : calculation.nonCommentLines) gross += orZero(line->grossAmount());
    transaction.setGrossSubTotal(gross);
    base::Decimal tax;
    // The total comes from the rate summaries and not from the lines' taxes, which can differ
    // where a discount applies, so typed-over totals count as typed.
    for (const auto& [key, summary] : transaction.taxItemSummaries())
        if (summary) tax += orZero(summary->taxAmount());
    transaction.setTaxAmount(tax);
}

// Returns a new map that shares the summary objects with the old one. A rate carried only by a
// line outside the given list is dropped, even if its total was typed over.
ZKPTransaction::TaxItemSummaryMap ZKWUTMScheme::filterUnapplicableTaxSummariesFromSummaries(
    const ZKPTransaction::TaxItemSummaryMap& summaries, const ZKPTransaction::LineList& lineItems) {
    std::vector<std::shared_ptr<ZKPSalesTax>> carried;
    for (const auto& line : lineItems) {
        if (!line) continue;
        for (const auto& summary : line->taxItemSummaries())
            if (summary && summary->taxItem()) carried.push_back(summary->taxItem());
    }
    ZKPTransaction::TaxItemSummaryMap kept;
    for (const auto& [key, summary] : summaries) {
        if (!summary) continue;
        for (const auto& rate : carried) {
            if (sameRate(summary->taxItem(), rate)) {
                kept.emplace(key, summary);
                // One carrying line is enough; further lines with the same rate change nothing.
                break;
            }
        }
    }
    return kept;
}
