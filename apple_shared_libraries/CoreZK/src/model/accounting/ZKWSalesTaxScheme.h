#pragma once

#include <memory>

#include "model/accounting/ZKPSalesTaxScheme.h"

class ZKPSalesTransaction;

// The US scheme of sales forms with one sales tax rate, a transaction-level discount (an amount or a
// percentage), a shipping charge and a deposit. Line amounts are taken as the lines hold them; the scheme
// sums them, works out the taxable part, the discount and one rounded tax, and derives total and balance.
// Line edits, the gross rate and the balance operation are the line-ordered scheme's.
//
// A percentage discount reduces the magnitude of the subtotal it applies to (a credit's discount is
// positive), and the tax keeps the taxable amount's sign before and after the discount (0 where the
// discount would turn it over).
class ZKWSalesTaxScheme : public ZKPSalesTaxScheme {
public:
    void calculateForTransaction(ZKPTaxableTransaction& transaction) const override;
    // With a discount rate: discount = −(subtotal × rate / 100), rounded; without one nothing.
    void calculateDiscountForTransaction(ZKPSalesTransaction& transaction) const;

    static std::shared_ptr<ZKWSalesTaxScheme> sharedInstance();

    static const base::Class& runtimeClass;
};
