#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3SalesItemDetailDTO.h"
#include "dto/zkw/v3/V3SalesTaxDetailDTO.h"
#include "dto/zkw/v3/V3TransactionDTO.h"
#include "dto/zkw/v3/V3TransactionLineDTO.h"

namespace {

TEST(V3TransactionLineDTOTest, LineWritesItsNumberAndDetailsUnderTheirLineNames) {
    auto line = std::make_shared<V3TransactionLineDTO>();
    EXPECT_EQ(getXMLString(line),
              "<TransactionLine><LineNum>0</LineNum><GroupMember>false</GroupMember></TransactionLine>");
    line->sales = std::make_shared<V3SalesItemDetailDTO>();
    line->sales->amount = base::Decimal::fromString("10.00");
    line->sales->serviceDate = base::Date(1394020800.0);
    EXPECT_EQ(getXMLString(line),
              "<TransactionLine><LineNum>0</LineNum><GroupMember>false</GroupMember><SalesItem>"
              "<Taxable>false</Taxable><Amount>10</Amount><ServiceDate>2014-03-05T12:00:00.000Z"
              "</ServiceDate></SalesItem></TransactionLine>");

    auto transaction = std::make_shared<V3TransactionDTO>();
    transaction->docNumber = "1001";
    line->lineNumber = 1;
    auto tax = std::make_shared<V3TransactionLineDTO>();
    tax->lineNumber = 2;
    tax->tax = std::make_shared<V3SalesTaxDetailDTO>();
    tax->tax->isPercentBased = true;
    transaction->lines = {line, tax};
    auto back = v3test::reread(transaction);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->docNumber, "1001");
    ASSERT_EQ(back->lines.size(), 2u);
    ASSERT_TRUE(back->lines[0]->sales);
    EXPECT_EQ(back->lines[0]->sales->serviceDate, base::Date(1394020800.0));
    EXPECT_FALSE(back->lines[0]->tax);
    EXPECT_EQ(back->lines[1]->lineNumber, 2);
    ASSERT_TRUE(back->lines[1]->tax);
    EXPECT_TRUE(back->lines[1]->tax->isPercentBased);
    EXPECT_EQ(
        back->lines[1]->tax->description(),
        "<V3SalesTaxDetailDTO: salesTaxCodeRef=(null); isPercentBased=YES; percent=(null); amount=(null)>");
}

}  // namespace
