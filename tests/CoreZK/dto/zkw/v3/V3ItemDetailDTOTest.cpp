/*
 * Checks that an item detail reads two kinds of reference. ItemRef and ClassRef become objects
 * with an id and a type, while the unit, account and tax code references are read as plain
 * decimals.
 */
#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3ItemDetailDTO.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"

namespace {

TEST(V3ItemDetailDTOTest, NumberedRefsReadAsDecimals) {
    auto detail = v3test::read<V3ItemDetailDTO>(
        "<ItemDetail><ItemRef type=\"Item\">3</ItemRef><ClassRef "
        "type=\"Class\">8</ClassRef><UOMRef>12.5</UOMRef>"
        "<ItemAccountRef>79</ItemAccountRef><SalesTaxCodeRef>2</SalesTaxCodeRef><Quantity>1.25</Quantity></"
        "ItemDetail>");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->uomRef, base::Decimal::fromString("12.5"));
    EXPECT_EQ(detail->itemAccountRef, base::Decimal::fromString("79"));
    EXPECT_EQ(detail->salesTaxCodeRef, base::Decimal::fromString("2"));
    EXPECT_EQ(detail->quantity, base::Decimal::fromString("1.25"));
    ASSERT_TRUE(detail->itemRef && detail->classRef);
    EXPECT_EQ(detail->itemRef->id, "3");
    EXPECT_EQ(detail->itemRef->type, "Item");
    EXPECT_EQ(detail->classRef->id, "8");
    EXPECT_EQ(detail->classRef->type, "Class");
    // Quantity came last in the input but is written before UOMRef: output follows a fixed order,
    // and reading does not depend on it.
    EXPECT_TRUE(v3test::contains(getXMLString(detail),
                                 "<Quantity>1.25</Quantity><UOMRef>12.5</UOMRef>"
                                 "<ItemAccountRef>79</ItemAccountRef>"));
}

}  // namespace
