/*
 * Checks how ZKPItemSubFields prints itself and how it behaves through its runtime class: lookup
 * by name, property list, instance creation and writes by key. The second test makes its object
 * from the class alone, then casts it to read the typed getters.
 */
#include "data_provider/data_accessor/ZKPItemSubFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Class.h"
#include "base/Decimal.h"

TEST(ZKPItemSubFieldsTest, DescribesItsIdNameDescriptionParentAndExactPrice) {
    ZKPItemSubFields fields;
    fields.setItemId(std::string("7"));
    fields.setName(std::string("Hours"));
    fields.setDesc(std::string("Consulting"));
    fields.setParentId(std::string("3"));
    // The price has 17 significant digits. Near this size neighbouring doubles are about
    // 0.00000024 apart, so a detour through double would lose the final 1.
    fields.setPrice(base::Decimal::fromString("1234567890.0000001"));
    EXPECT_EQ(fields.description(),
              "id=7; name=Hours; desc=Consulting; parentId=3; price=1234567890.0000001");
    EXPECT_EQ(ZKPItemSubFields().description(),
              "id=(null); name=(null); desc=(null); parentId=(null); price=(null)");
}

// The vectors are compared whole, so adding, removing, renaming or reordering a property fails the
// test.
TEST(ZKPItemSubFieldsTest, DeclaresItsThirteenPropertiesInOrder) {
    const base::Class* cls = base::Class::named("ZKPItemSubFields");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names;
    for (const auto* property : cls->properties()) names.push_back(property->name());
    EXPECT_EQ(names, (std::vector<std::string>{"itemId", "name", "desc", "parentId", "price", "createTime",
                                               "lastUpdateTime", "ratePercent", "syncToken", "type",
                                               "priceIncludesTax", "taxable", "salesTaxCodeId"}));
    auto made = std::dynamic_pointer_cast<ZKPItemSubFields>(cls->makeInstance());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->setValueForKey(base::Value(base::Decimal::fromString("0.10")), "price"));
    EXPECT_TRUE(made->setValueForKey(base::Value(true), "taxable"));
    EXPECT_EQ(made->price(), base::Decimal::fromString("0.10"));
    EXPECT_TRUE(made->taxable());
    // A flag that was never set reads as false on a new instance.
    EXPECT_FALSE(made->priceIncludesTax());
}
