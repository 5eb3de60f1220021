#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/DecimalHandler.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxItemSummary.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPUTMScheme.h"

class ZKPTaxableTransaction;
class ZKPTransactionLineItem;
class ZKPTransactionLineItemBase;

// The global (VAT/GST) scheme: lines carry their own tax codes, a code applies several rates in order (a
// rate may be charged on an earlier rate's tax), amounts may include tax, and the user may override a
// rate's total. The scheme keeps nothing between calls; everything it works out is written into the
// transaction, its lines and their tax item summaries.
//
// R2 and R7 below are the transaction's amount and rate rounding handlers (half away from zero to 2 and 7
// places); a rate's percent is its taxRateForDate for the date given.
class ZKWUTMScheme : public ZKPUTMScheme {
public:
    using UsageList = ZKPSalesTaxCode::UsageList;
    using SummaryList = std::vector<std::shared_ptr<ZKPTaxItemSummary>>;
    // The internalIds of the rates whose totals the user overrode; absent when there are none.
    using IgnoredTaxes = std::optional<std::vector<std::string>>;

    // Net to gross: the taxes of a net amount over a code's usages.
    struct GrossConversion {
        // The total of the taxes that are not ignored.
        base::Decimal taxAmount;
        // One summary per usage, in usage order; made only with tax codes on lines and usages given.
        std::optional<SummaryList> taxItemSummaries;
        // The net amount plus the tax; absent for an absent net amount.
        OptionalDecimal grossAmount;
    };
    // Gross to net: the net amount and the taxes inside a gross amount.
    struct NetConversion {
        base::Decimal taxAmount;
        std::optional<SummaryList> taxItemSummaries;
        // The gross amount less the tax, R2; absent for an absent gross amount.
        OptionalDecimal amount;
    };

    // What one calculation reads once, after its preparation: the configuration's switch for tax codes on
    // lines, the transaction's non-comment lines in order, and those of them that are sales lines. Nothing
    // that a calculation changes after its preparation makes a line a comment or not.
    struct Calculation {
        bool hasTaxCodesOnLineItems = false;
        ZKPTransaction::LineList nonCommentLines;
        std::vector<std::shared_ptr<ZKPTransactionLineItem>> salesLines;

        static Calculation of(const ZKPTaxableTransaction& transaction);
    };

    static std::shared_ptr<ZKWUTMScheme> sharedInstance();
    // The configuration's "hasTaxCodesOnLineItems".
    static bool hasTaxCodesOnLineItems();

    // The key of a rate's summary in a transaction's taxItemSummaries: the rate's id; a rate without an id
    // (not saved yet) gets a key of its own, made once for that rate object and kept while it lives.
    static std::string taxItemSummaryKey(const std::shared_ptr<ZKPSalesTax>& rate);
    // The same rate: one object, or two with the same id.
    static bool isSameRate(const std::shared_ptr<ZKPSalesTax>& a, const std::shared_ptr<ZKPSalesTax>& b);

    // ---- Price, amount and tax-inclusive conversions
    // R2(unit price × quantity), rounded once; none without a price or a quantity.
    static OptionalDecimal amountFromUnitPrice(const OptionalDecimal& unitPrice,
                                               const OptionalDecimal& quantity);
    // R2(gross rate × quantity), rounded once; none without a rate or a quantity.
    static OptionalDecimal grossAmountFromGrossRate(const OptionalDecimal& grossRate,
                                                    const OptionalDecimal& quantity);
    // 0 for quantity 0; else R7(amount / quantity), an absent quantity counting as 1; none without an amount.
    static OptionalDecimal unitPriceFromAmount(const OptionalDecimal& amount,
                                               const OptionalDecimal& quantity);
    // 0 for quantity 0; else with the flag R7(gross amount / quantity) (an absent quantity counting as 1),
    // without it the unit price as given.
    OptionalDecimal grossRateFromGrossAmount(const OptionalDecimal& grossAmount,
                                             const OptionalDecimal& quantity,
                                             const OptionalDecimal& unitPrice,
                                             bool isTaxApplicable) const override;
    // The handler's rounding of amount × percent / 100; none without either.
    static OptionalDecimal taxAmountFromAmount(
        const OptionalDecimal& amount, const OptionalDecimal& taxRate,
        const base::DecimalHandler& roundingHandler = ZKPTransaction::amountRoundingHandler());
    // (gross − net) − tax, not rounded; none without any of them.
    static OptionalDecimal taxAdjustmentForAmount(const OptionalDecimal& amount,
                                                  const OptionalDecimal& grossAmount,
                                                  const OptionalDecimal& taxAmount);
    // One new summary per usage, in order: the usage's rate, the amount, tax 0 and the rate's percent.
    static SummaryList taxItemSummariesForAmount(const OptionalDecimal& amount, const UsageList& taxUsages,
                                                 const std::optional<base::Date>& txnDate);
    // The taxes of each usage on its base (the net amount, an earlier usage's tax, or the net amount plus
    // it), each rounded by the handler, when the configuration has tax codes on lines. Ignored rates keep
    // their tax in their summary but stay out of the total. An absent net amount is taxed as 0.
    static GrossConversion grossAmountFromAmount(
        const OptionalDecimal& amount, const UsageList& taxUsages, const std::optional<base::Date>& txnDate,
        const IgnoredTaxes& ignoreOverriddenTaxes,
        const base::DecimalHandler& roundingHandler = ZKPTransaction::amountRoundingHandler());
    // R7(gross / (1 + the effective rates of the usages not ignored)), an effective rate being R7 of the
    // percent as a fraction times its base's effective rate (tax on tax). It does not ask the configuration.
    // A factor of 0 (rates adding up to −100 %) leaves the gross amount as it is.
    static OptionalDecimal provisionalNetAmountForGrossAmount(const OptionalDecimal& grossAmount,
                                                              const UsageList& taxUsages,
                                                              const std::optional<base::Date>& txnDate,
                                                              const IgnoredTaxes& ignoreOverriddenTaxes);
    // The taxes of the provisional net amount, kept to 7 places for a services-platform company and to 2
    // otherwise, and the net amount R2(gross − tax).
    static NetConversion amountFromGrossAmount(const OptionalDecimal& grossAmount, const UsageList& taxUsages,
                                               const std::optional<base::Date>& txnDate,
                                               const IgnoredTaxes& ignoreOverriddenTaxes, bool isVexoEnabled);

    // ---- Preparation and accumulation
    // Clears the results of the previous calculation: the rate summaries (emptied, or kept with zero bases
    // and their overridden totals while custom amounts stand), the lines' summaries or, for amounts that
    // include tax, their nets from their gross amounts; the shipping line's discount and tax, the subtotals,
    // and a discount worked out from a rate.
    static void setupCalculationForTransaction(ZKPTaxableTransaction& transaction);
    // subTotal += R2(amount); absoluteSubTotal += |amount|. An absent amount adds nothing.
    static void addLineNetAmount(const OptionalDecimal& amount, ZKPTaxableTransaction& transaction);
    // Adds the amount to the transaction's summary of every rate of the line's tax code (the transaction's
    // own code for a taxable sales line when lines carry no codes), making summaries as needed with the
    // rate's percent for the transaction's date. A sales transaction takes the code's sales usages, any
    // other its purchase usages; an absent amount counts as 0.
    static void addLineNetAmount(const OptionalDecimal& amount, const ZKPTransactionLineItemBase& line,
                                 ZKPTaxableTransaction& transaction);
    // The same with the configuration's switch for tax codes on lines as read by the caller.
    static void addLineNetAmount(const OptionalDecimal& amount, const ZKPTransactionLineItemBase& line,
                                 ZKPTaxableTransaction& transaction, bool hasTaxCodesOnLineItems);

    // ---- Discounts
    // Each non-comment line's discount amount and discounted net amount from the transaction's discount
    // rate or amount; the shipping line never takes part (its discounted net amount is its amount).
    static void calculateDiscountsOnTransaction(ZKPTaxableTransaction& transaction);
    // The same over the lines the calculation found.
    static void calculateDiscountsOnTransaction(ZKPTaxableTransaction& transaction,
                                                const Calculation& calculation);
    // −R2(subtotal × percent × 10^−2); an absent subtotal counts as 0.
    static base::Decimal discountAmountFromSubtotal(const OptionalDecimal& subtotal,
                                                    const base::Decimal& discountRate);
    // Spreads the amount over the lines by the rule of the calculation mode and the services-platform flag:
    // first line wins in per-line mode without it, largest line wins otherwise; in an unknown mode without
    // it the line discounts stay as they are.
    static void distributeDiscountAmount(const base::Decimal& discountAmount,
                                         ZKPTaxableTransaction& transaction);
    static void distributeLargestLineWinsDiscountAmount(const base::Decimal& discountAmount,
                                                        ZKPTaxableTransaction& transaction);
    static void distributeFirstLineWinsDiscountAmount(const base::Decimal& discountAmount,
                                                      ZKPTaxableTransaction& transaction);

    // ---- Per-line taxes and rate summaries
    // In per-line mode, after subtotals, discounts and rate summaries: each line's taxes on its own amount
    // and each rate summary's tax on the discounted nets, with tax on tax, tax-inclusive amounts and
    // typed-over rate totals spread back over the lines; then the gross subtotal and the transaction's tax.
    static void calculateTaxesOnTransaction(ZKPTaxableTransaction& transaction);
    // The same over the lines the calculation found.
    static void calculateTaxesOnTransaction(ZKPTaxableTransaction& transaction,
                                            const Calculation& calculation);
    // The summaries without those whose rate none of the lines' summaries carries.
    static ZKPTransaction::TaxItemSummaryMap filterUnapplicableTaxSummariesFromSummaries(
        const ZKPTransaction::TaxItemSummaryMap& summaries, const ZKPTransaction::LineList& lineItems);

    // ---- Frame and flows
    // Mode 0: the per-line flow of a sales transaction or of a purchase (an expense); any other kind is
    // left as it is. Mode 1: the grouped flow of any kind. Any other mode: nothing.
    void calculateForTransaction(ZKPTaxableTransaction& transaction) const override;
    // Per line: subtotals, discounts, rate summaries over the discounted nets, each line's taxes, then the
    // total and the balance.
    static void calculatePerLineItemForSalesTransaction(ZKPTaxableTransaction& transaction);
    // Rate by rate: each rate's tax on its summed base (a tax-on-tax base includes the tax it stands on, a
    // line's discount comes off the bases of that line's rates only); tax-inclusive lines total their gross
    // amounts; the rate summaries always add up to the transaction's tax.
    static void calculateGroupedForTransaction(ZKPTaxableTransaction& transaction);
    // A purchase in per-line mode: from the net amounts, or, when not loading and either the amounts
    // include tax or there is exactly one line, from the gross amounts with typed-over rate totals spread
    // over the lines. Leaves the purchase's tax amount alone.
    static void calculatePerLineItemForPurchase(ZKPTaxableTransaction& transaction);
    // One edited line's own amounts by the change type (0 to 4); comment and purchase lines, absent lines
    // and other types change nothing. The index is not used.
    void calculateForLineItem(ZKPTransactionLineItem& line, ZKPLineChangeType changeType,
                              const std::shared_ptr<ZKPTransaction>& onTransaction,
                              std::int64_t atIndex) const override;
    // The subtotal plus tax, discount (stored negative) and shipping that are present, not rounded; none
    // without a subtotal.
    static OptionalDecimal totalAmountFromSubtotal(const OptionalDecimal& subtotal, const OptionalDecimal& taxAmount,
                                                   const OptionalDecimal& discountAmount,
                                                   const OptionalDecimal& shippingAmount);
    // The total less the deposit (which may leave it negative), then less |additional deductible| floored
    // at 0 when that amount is present.
    OptionalDecimal balanceFromTotalAmount(const OptionalDecimal& totalAmount, const OptionalDecimal& depositAmount,
                                           const OptionalDecimal& additionalDeductibleAmount) const override;

    static const base::Class& runtimeClass;
};
