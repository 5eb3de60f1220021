#pragma once

#include <memory>
#include <optional>

#include "base/Decimal.h"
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
};
