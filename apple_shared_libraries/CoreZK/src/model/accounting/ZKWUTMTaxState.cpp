/*
 * Takes a snapshot of a transaction's flags and discount, so that later decisions in the stage
 * don't shift while amounts are being rewritten.
 */
#include "model/accounting/ZKWUTMTaxState.h"

#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTransactionLineItemBase.h"

ZKWUTMTaxState ZKWUTMTaxState::of(const ZKPTaxableTransaction& transaction) {
    // A sales transaction's discount reads 0 when none was set.
    const auto* sales = dynamic_cast<const ZKPSalesTransaction*>(&transaction);
    // For a sale without a discount, discountReadsZero and discountIsZero both hold; for another
    // kind with an absent discount only the first does, so summaryTaxIsConverted stays false
    // there.
    return ZKWUTMTaxState{
        .loading = transaction.isLoading(),
        .vexo = transaction.isVexoEnabled(),
        .includesTax =
            transaction.amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive,
        .copying = transaction.isCopying(),
        .discount = sales ? std::optional<base::Decimal>(sales->discount()) : transaction.discount(),
    };
}

bool ZKWUTMTaxState::derivesGrossRate(bool isShippingCharge, std::int64_t lineAmountTaxInclusionType) {
    return !isShippingCharge && lineAmountTaxInclusionType != ZKPTransactionLineItemBase::kAmountTaxInclusive;
}
