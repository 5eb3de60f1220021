#pragma once

#include <memory>
#include <optional>

#include "base/Decimal.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPUTMScheme.h"

class ZKPTaxableTransaction;

class ZKWUTMScheme : public ZKPUTMScheme {
public:
    // ---- Discounts
    // Each non-comment line's discount amount and discounted net amount from the transaction's discount
    // rate or amount; the shipping line never takes part (its discounted net amount is its amount).
    static void calculateDiscountsOnTransaction(ZKPTaxableTransaction& transaction);
    // −R2(subtotal × percent × 10^−2); an absent subtotal counts as 0.
    static base::Decimal discountAmountFromSubtotal(const OptionalDecimal& subtotal, const base::Decimal& discountRate);
    // Spreads the amount over the lines by the rule of the calculation mode and the services-platform flag:
    // first line wins in per-line mode without it, largest line wins otherwise; in an unknown mode without
    // it the line discounts stay as they are.
    static void distributeDiscountAmount(const base::Decimal& discountAmount, ZKPTaxableTransaction& transaction);
    static void distributeLargestLineWinsDiscountAmount(const base::Decimal& discountAmount,
                                                        ZKPTaxableTransaction& transaction);
    static void distributeFirstLineWinsDiscountAmount(const base::Decimal& discountAmount,
                                                      ZKPTaxableTransaction& transaction);
    // ---- Per-line taxes and rate summaries
    // In per-line mode, after subtotals, discounts and rate summaries: each line's taxes on its own amount
    // and each rate summary's tax on the discounted nets, with tax on tax, tax-inclusive amounts and
    // typed-over rate totals spread back over the lines; then the gross subtotal and the transaction's tax.
    static void calculateTaxesOnTransaction(ZKPTaxableTransaction& transaction);
    // The summaries without those whose rate none of the lines' summaries carries.
    static ZKPTransaction::TaxItemSummaryMap filterUnapplicableTaxSummariesFromSummaries(
        const ZKPTransaction::TaxItemSummaryMap& summaries, const ZKPTransaction::LineList& lineItems);
};
