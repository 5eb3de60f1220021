#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "base/Decimal.h"
#include "model/accounting/ZKPTaxSchemeProtocol.h"

class ZKPTransactionLineItemBase;

// The US scheme whose sales forms are worked line by line from top to bottom: a line's amount may depend
// on the lines above it (subtotal lines, percent lines such as a percent discount), one sales tax rate
// applies to the whole transaction, tax is worked out per line unrounded and rounded once for the
// transaction. The header discount and the shipping charge play no part: discounts are discount lines.
//
// Arithmetic is exact decimal; percentages become fractions by shifting the point two places; only line
// amounts and the transaction's tax are rounded (half away from zero, 2 places). Discount lines never
// raise a total, comment lines carry no money, and a recalculation run twice gives what one gives.
//
// A transaction that holds custom tax amounts (a typed tax) keeps its tax amount; its total follows it.
class ZKPSalesTaxScheme : public ZKPTaxSchemeProtocol {
public:
    using Lines = std::span<const std::shared_ptr<ZKPTransactionLineItemBase>>;

    static constexpr std::string_view kNonPercentLineMessage =
        "Tried to find percent-based amount for non-percent based line item!";

    // ---- The protocol
    void calculateForTransaction(ZKPTaxableTransaction& transaction) const override;
    OptionalDecimal amountForLineItem(const ZKPTransactionLineItem& line,
                                      const ZKPTransaction::LineList& afterLineItems) const override;
    // Quantity and rate edits: amount = unit price × quantity, rounded (none without a price); the line is
    // left editing. Other edits change nothing.
    void calculateForLineItem(ZKPTransactionLineItem& line, ZKPLineChangeType changeType,
                              const std::shared_ptr<ZKPTransaction>& onTransaction,
                              std::int64_t atIndex) const override;
    // Always none: no tax-inclusive rates here.
    OptionalDecimal grossRateFromGrossAmount(const OptionalDecimal& grossAmount, const OptionalDecimal& quantity,
                                             const OptionalDecimal& unitPrice, bool isTaxApplicable) const override;
    // Total less the deposit, less the magnitude of the additional amount, not below 0 once that is taken.
    OptionalDecimal balanceFromTotalAmount(const OptionalDecimal& totalAmount, const OptionalDecimal& depositAmount,
                                           const OptionalDecimal& additionalDeductibleAmount) const override;

    // ---- The scheme's steps, over the lines above the line in question (in order, comments included)
    OptionalDecimal amountForLine(const ZKPTransactionLineItemBase& line, Lines above) const;
    // The lines since the previous subtotal; see the rules in the source.
    base::Decimal subtotalAmountForLineItems(Lines above) const;
    // The line a percent line applies to, or null.
    const ZKPTransactionLineItemBase* applicableLineItemForPercentBasedLineItem(const ZKPTransactionLineItemBase& line,
                                                                                Lines above) const;
    // Throws base::InternalInconsistency (kNonPercentLineMessage) for a line without percent.
    base::Decimal percentBasedAmountForLineItem(const ZKPTransactionLineItemBase& line, Lines above) const;
    // The tax of one line at the rate (a percent), unrounded.
    base::Decimal taxAmountForLineItem(const ZKPTransactionLineItemBase& line, Lines above,
                                       const OptionalDecimal& taxRate) const;
    base::Decimal discountTaxAmountForLineItem(const ZKPTransactionLineItemBase& line, Lines above,
                                               const base::Decimal& taxRate) const;

    // Kinds of line.
    static bool isSubtotalLine(const ZKPTransactionLineItemBase& line);
    static bool isPaymentLine(const ZKPTransactionLineItemBase& line);
    static bool isDiscountLine(const ZKPTransactionLineItemBase& line);
    // The line's tax code is taxable.
    static bool hasTaxableCode(const ZKPTransactionLineItemBase& line);
    // Whether sales tax is enabled for the transaction's company: the sales transaction's own lookup,
    // else the data provider's.
    static bool salesTaxEnabledFor(const ZKPTaxableTransaction& transaction);
    // The percent as a fraction: the point shifted two places, unrounded.
    static base::Decimal fraction(const base::Decimal& percent);

    static std::shared_ptr<ZKPSalesTaxScheme> sharedInstance();

    static const base::Class& runtimeClass;
};
