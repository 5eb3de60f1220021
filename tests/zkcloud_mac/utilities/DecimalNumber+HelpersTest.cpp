#include "utilities/DecimalNumber+Helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalNumberHelpersTest, NoneAndZero) {
    EXPECT_TRUE(isNilOrZero(std::nullopt));
    EXPECT_TRUE(isNilOrZero(base::Decimal::fromString("0.00")));
    EXPECT_FALSE(isNilOrZero(base::Decimal::fromString("-0.01")));
    EXPECT_EQ(valueOrZero(std::nullopt), base::Decimal());
    EXPECT_EQ(valueOrZero(base::Decimal::fromString("12.50")), base::Decimal::fromString("12.5"));
}

}  // namespace
