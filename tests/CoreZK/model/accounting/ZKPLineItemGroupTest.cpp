/*
 * Checks that a line item group drops null items, ignores edits at an index equal to its count,
 * and replaces or removes the item at a valid index.
 */
#include "model/accounting/ZKPLineItemGroup.h"

#include <gtest/gtest.h>

#include "xml/ZKPObjectXMLMapping.h"

TEST(LineItemGroupTest, ANewGroupIsEmptyAndIgnoresAbsentLines) {
    ZKPLineItemGroup group;
    EXPECT_TRUE(group.lineItems().empty());
    group.addItem(nullptr);
    EXPECT_TRUE(group.lineItems().empty());
    EXPECT_NE(ZKPLineItemGroup::runtimeClass.makeInstance(), nullptr) << "a group may be made plainly";
    EXPECT_EQ(getXMLElementName(ZKPLineItemGroup::runtimeClass), "itemGroup");
}

TEST(LineItemGroupTest, ReplacingOrRemovingAtTheCountChangesNothing) {
    ZKPLineItemGroup group;
    const auto first = ZKPTransactionLineItem::makeInternal();
    const auto second = ZKPTransactionLineItem::makeInternal();
    group.addItem(first);
    // One item is held, so index 1 equals the count and lies just past the end; neither call may
    // touch the list.
    group.updateLineItemAtIndex(1, second);
    group.removeLineItemAtIndex(1);
    // Index 0 is valid here, so this shows that a null replacement is ignored by itself.
    group.updateLineItemAtIndex(0, nullptr);
    ASSERT_EQ(group.lineItems().size(), 1u);
    EXPECT_EQ(group.lineItems()[0], first);
    group.updateLineItemAtIndex(0, second);
    EXPECT_EQ(group.lineItems()[0], second);
    group.removeLineItemAtIndex(0);
    EXPECT_TRUE(group.lineItems().empty());
}
