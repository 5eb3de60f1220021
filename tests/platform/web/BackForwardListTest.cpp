/*
 * Checks the position a history list keeps among its items: adding cuts off whatever lies ahead of
 * it, moves that lead nowhere leave it in place, and a full list drops its oldest item.
 */
#include "web/BackForwardList.h"

#include <gtest/gtest.h>

namespace web {
namespace {

std::shared_ptr<HistoryItem> item(const char* url) { return std::make_shared<HistoryItem>(url, url, 0); }

TEST(BackForwardListTest, AddingAfterGoingBackDropsTheForwardItems) {
    BackForwardList list;
    auto a = item("a"), b = item("b"), c = item("c");
    list.addItem(a);
    list.addItem(b);
    list.addItem(c);
    list.goBack();
    list.goBack();
    EXPECT_EQ(list.currentItem(), a);
    EXPECT_EQ(list.forwardListCount(), 2);
    list.goBack();  // nothing behind a
    EXPECT_EQ(list.currentItem(), a);
    auto d = item("d");
    list.addItem(d);
    EXPECT_EQ(list.items(), (std::vector<std::shared_ptr<HistoryItem>>{a, d}));
    EXPECT_EQ(list.backItem(), a);
    EXPECT_EQ(list.forwardItem(), nullptr);
    list.goToItem(a);
    EXPECT_EQ(list.currentItem(), a);
    list.goToItem(c);  // not in the list any more
    EXPECT_EQ(list.currentItem(), a);
}

TEST(BackForwardListTest, CapacityKeepsTheNewestItems) {
    BackForwardList list;
    list.setCapacity(2);
    list.addItem(item("a"));
    list.addItem(item("b"));
    // The third item pushes out a. The current position has to shift with the remaining items, so
    // that c is current and b is the one behind it.
    list.addItem(item("c"));
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[0]->urlString(), "b");
    EXPECT_EQ(list.currentItem()->urlString(), "c");
    EXPECT_EQ(list.backListCount(), 1);

    // Capacity 0 clears what is there and stops recording: a later addItem leaves the list empty
    // and the current item null.
    list.setCapacity(0);
    EXPECT_TRUE(list.items().empty());
    list.addItem(item("d"));
    EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(list.currentItem(), nullptr);
}

}  // namespace
}  // namespace web
