/*
 * Checks that a combo box reports one selected index, and -1 once the choice is out of range,
 * deselected or removed with its items.
 */
#include "ui/ComboBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboBoxTest, ChoosingAnItemShowsItAndAnIndexOutsideChoosesNone) {
    auto box = ui::ComboBox::make();
    EXPECT_EQ(box->indexOfSelectedItem(), -1);
    box->addItemsWithObjectValues({base::Value("0"), base::Value("1")});
    box->addItemWithObjectValue(base::Value("2"));
    EXPECT_EQ(box->numberOfItems(), 3);
    box->selectItemAtIndex(2);
    EXPECT_EQ(box->indexOfSelectedItem(), 2);
    EXPECT_EQ(box->stringValue(), "2");
    // Item 1 is not the selected one, so the selection stays at 2.
    box->deselectItemAtIndex(1);
    EXPECT_EQ(box->indexOfSelectedItem(), 2);
    box->deselectItemAtIndex(2);
    EXPECT_EQ(box->indexOfSelectedItem(), -1);
    box->selectItemAtIndex(5);
    EXPECT_EQ(box->indexOfSelectedItem(), -1);
    box->selectItemAtIndex(0);
    box->removeAllItems();
    EXPECT_EQ(box->indexOfSelectedItem(), -1);
    EXPECT_EQ(box->numberOfItems(), 0);
}

}  // namespace
