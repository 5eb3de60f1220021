#pragma once

#include <memory>
#include <optional>

#include "base/Class.h"
#include "base/Decimal.h"
#include "base/Object.h"

// Splits an amount over a series of parts in proportion to their size: each share is rounded to cents and
// its rounding error is carried into the next, so that shares of parts adding up to the total add up to
// the amount. Made for one split and asked once per part, in order. Shares are not capped by what is left.
class ZKWProRateAmountAllocator : public base::Object {
public:
    using OptionalDecimal = std::optional<base::Decimal>;

    ZKWProRateAmountAllocator() = default;

    // The amount to split over parts adding up to the total; the ratio is applied / total at full
    // precision, none for a total of 0.
    static std::shared_ptr<ZKWProRateAmountAllocator> proRateAmountAllocatorWithAppliedAmount(
        const base::Decimal& appliedAmount, const base::Decimal& totalAmount);

    // The share of the next part: R2(R7(part × ratio) + the carried offset), the offset then taking the
    // difference. With a total of 0 the first part gets the whole amount and every later one 0.
    base::Decimal proRatedAmountForAmount(const base::Decimal& amount);

    const base::Decimal& totalAmount() const { return totalAmount_; }
    void setTotalAmount(base::Decimal v) { totalAmount_ = std::move(v); }
    const base::Decimal& appliedAmount() const { return appliedAmount_; }
    void setAppliedAmount(base::Decimal v) { appliedAmount_ = std::move(v); }
    const OptionalDecimal& splitRatio() const { return splitRatio_; }
    void setSplitRatio(OptionalDecimal v) { splitRatio_ = std::move(v); }
    const base::Decimal& roundingOffset() const { return roundingOffset_; }
    void setRoundingOffset(base::Decimal v) { roundingOffset_ = std::move(v); }
    const base::Decimal& remainingAmount() const { return remainingAmount_; }
    void setRemainingAmount(base::Decimal v) { remainingAmount_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    base::Decimal totalAmount_;
    base::Decimal appliedAmount_;
    OptionalDecimal splitRatio_;
    base::Decimal roundingOffset_;
    base::Decimal remainingAmount_;
};
