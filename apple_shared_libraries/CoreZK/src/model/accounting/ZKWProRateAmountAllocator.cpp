/*
 * Turns one applied amount into successive shares through state that each call changes. The
 * factory sets the amounts and the ratio; each request then rounds a share, hands the rounding
 * error to the next request and lowers the remaining amount. Asking twice for one part, or using
 * one instance for two splits, therefore distorts the later shares.
 */
#include "model/accounting/ZKWProRateAmountAllocator.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPTransaction.h"

const base::Class& ZKWProRateAmountAllocator::runtimeClass =
    base::ClassBuilder<ZKWProRateAmountAllocator>::lazy(
        "ZKWProRateAmountAllocator", [](base::ClassBuilder<ZKWProRateAmountAllocator>& c) {
            c.property("totalAmount", &ZKWProRateAmountAllocator::totalAmount_)
                .property("appliedAmount", &ZKWProRateAmountAllocator::appliedAmount_)
                .property("splitRatio", &ZKWProRateAmountAllocator::splitRatio_)
                .property("roundingOffset", &ZKWProRateAmountAllocator::roundingOffset_)
                .property("remainingAmount", &ZKWProRateAmountAllocator::remainingAmount_);
        });

std::shared_ptr<ZKWProRateAmountAllocator> ZKWProRateAmountAllocator::proRateAmountAllocatorWithAppliedAmount(
    const base::Decimal& appliedAmount, const base::Decimal& totalAmount) {
    auto made = std::make_shared<ZKWProRateAmountAllocator>();
    made->appliedAmount_ = appliedAmount;
    made->remainingAmount_ = appliedAmount;
    made->totalAmount_ = totalAmount;
    // The division is skipped for a zero total; the empty ratio then sends requests down the
    // remaining-amount path.
    if (!totalAmount.isZero()) made->splitRatio_ = appliedAmount.dividing(totalAmount);
    return made;
}

base::Decimal ZKWProRateAmountAllocator::proRatedAmountForAmount(const base::Decimal& amount) {
    if (totalAmount_.isZero() || !splitRatio_) {
        base::Decimal share = remainingAmount_;
        remainingAmount_ = base::Decimal();
        return share;
    }
    const base::Decimal part =
        amount.multiplying(*splitRatio_).rounding(ZKPTransaction::rateRoundingHandler());
    const base::Decimal share =
        part.adding(roundingOffset_).rounding(ZKPTransaction::amountRoundingHandler());
    // Splitting 10 over three parts of 10 (total 30) makes each part 3.3333333. The shares are
    // 3.33, 3.34 and 3.33, with offsets 0.0033333 and −0.0033334 carried between them, and sum to
    // 10.
    roundingOffset_ = roundingOffset_.adding(part.subtracting(share));
    remainingAmount_ = remainingAmount_.subtracting(share);
    return share;
}
