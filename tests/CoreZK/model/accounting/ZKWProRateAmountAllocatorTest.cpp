/*
 * Splits an applied amount over parts in proportion to a total and checks the shares to the cent.
 * The allocator is stateful: each request carries the rounding error of the previous ones forward
 * and lowers the remaining amount, so the parts must be asked for in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/accounting/ZKWProRateAmountAllocator.h"

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

}  // namespace

TEST(ZKWProRateAmountAllocatorTest, SharesCarryTheRoundingOffset) {
    // Thirds, step by step: 10/3 gives 3.3333333, handed out as 3.33 with 0.0033333 left over. The
    // second part becomes 3.3366666, rounds to 3.34 and leaves -0.0033334. The third is 3.3299999,
    // rounds to 3.33 and leaves -0.0000001, so the shares add up to exactly 10.00.
    const struct {
        const char* name;
        const char* applied;
        const char* total;
        std::vector<const char*> parts;
        std::vector<const char*> shares;
        std::vector<const char*> offsets;
    } cases[] = {
        {"thirds",
         "10.00",
         "3.00",
         {"1.00", "1.00", "1.00"},
         {"3.33", "3.34", "3.33"},
         {"0.0033333", "-0.0033334", "-0.0000001"}},
        {"sixty forty", "12.00", "100.00", {"60.00", "40.00"}, {"7.20", "4.80"}, {"0", "0"}},
        // The ratio applies to the signed part.
        {"a negative part", "12.00", "100.00", {"120.00", "-20.00"}, {"14.40", "-2.40"}, {"0", "0"}},
        // Not capped by what is left: the shares follow the parts.
        {"parts beyond the total", "10.00", "100.00", {"100.00", "50.00"}, {"10.00", "5.00"}, {"0", "0"}},
        // A total of 0: the whole amount to the first part.
        {"total 0", "12.00", "0", {"60.00", "40.00", "-5"}, {"12.00", "0", "0"}, {"0", "0", "0"}},
    };
    for (const auto& c : cases) {
        const auto allocator =
            ZKWProRateAmountAllocator::proRateAmountAllocatorWithAppliedAmount(dec(c.applied), dec(c.total));
        EXPECT_EQ(allocator->remainingAmount(), dec(c.applied)) << c.name;
        // A total of 0 cannot be divided by, so there is no ratio in that case.
        EXPECT_EQ(allocator->splitRatio().has_value(), !dec(c.total).isZero()) << c.name;
        base::Decimal handedOut;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const base::Decimal share = allocator->proRatedAmountForAmount(dec(c.parts[i]));
            handedOut += share;
            EXPECT_EQ(share, dec(c.shares[i])) << c.name << " part " << i;
            EXPECT_EQ(allocator->roundingOffset(), dec(c.offsets[i])) << c.name << " part " << i;
            // The remainder is the applied amount less the shares so far, and nothing keeps it
            // from going negative: 10.00 less 10.00 and 5.00 leaves -5.00.
            EXPECT_EQ(allocator->remainingAmount(), dec(c.applied) - handedOut) << c.name << " part " << i;
        }
    }
}

TEST(ZKWProRateAmountAllocatorTest, RatioAtFullPrecision) {
    const auto allocator =
        ZKWProRateAmountAllocator::proRateAmountAllocatorWithAppliedAmount(dec("10"), dec("3"));
    ASSERT_TRUE(allocator->splitRatio());
    EXPECT_EQ(*allocator->splitRatio(), dec("10") / dec("3"));
    // The ratio itself is not cut to cents or to the seven places seen in the offsets.
    EXPECT_GT(allocator->splitRatio()->toString().size(), 30u);
    EXPECT_EQ(allocator->appliedAmount(), dec("10"));
    EXPECT_EQ(allocator->totalAmount(), dec("3"));
    EXPECT_EQ(allocator->roundingOffset(), dec("0"));
}
