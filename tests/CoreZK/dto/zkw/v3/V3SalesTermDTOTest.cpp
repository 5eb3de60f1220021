#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3SalesTermDTO.h"

namespace {

TEST(V3SalesTermDTOTest, NewTermWritesItsIntegersAsZeros) {
    const std::string xml = getXMLString(std::make_shared<V3SalesTermDTO>());
    EXPECT_TRUE(v3test::contains(xml,
                                 "<Active>true</Active><DueDays>0</DueDays><DiscountDays>0</DiscountDays>"
                                 "<DayOfMonthDue>0</DayOfMonthDue><DueNextMonthDays>0</DueNextMonthDays>"))
        << xml;
    EXPECT_FALSE(v3test::contains(xml, "<Type>"));

    auto back = v3test::read<V3SalesTermDTO>(
        "<SalesTerm><Type>DATE_DRIVEN</Type><DayOfMonthDue>15</DayOfMonthDue><DateDiscountPercent>2.5"
        "</DateDiscountPercent></SalesTerm>");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, "DATE_DRIVEN");
    EXPECT_EQ(back->dayOfMonthDue, 15);
    EXPECT_EQ(back->dueDays, 0);
    EXPECT_EQ(back->dateDiscountPercent, base::Decimal::fromString("2.5"));
}

}  // namespace
