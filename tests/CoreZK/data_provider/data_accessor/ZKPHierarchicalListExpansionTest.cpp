/*
 * Checks the collapsed state that list entries have in a shared expansion object, where an entry
 * counts as expanded until it is toggled. Toggling adds an entity to the collapsed list or takes
 * it out again, and the entity's class together with its id decides which entry is meant. The
 * object is shared by the whole process, so cleanup has to run between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data_provider/data_accessor/ZKPHierarchicalListExpansion.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPItem.h"

namespace {

std::shared_ptr<ZKPClass> classWithId(const char* id) {
    auto made = std::make_shared<ZKPClass>();
    made->setInternalId(std::string(id));
    return made;
}

class HierarchicalListExpansionTest : public ::testing::Test {
protected:
    // Without this, entries collapsed by one test would still be collapsed in the next.
    void TearDown() override { ZKPHierarchicalListExpansion::cleanup(); }
};

TEST_F(HierarchicalListExpansionTest, TogglingTwiceLeavesTheListAsItWas) {
    auto expansion = ZKPHierarchicalListExpansion::sharedInstance();
    EXPECT_FALSE(ZKPHierarchicalListExpansion::isListExpansionSupported());
    auto a = classWithId("a");
    auto b = classWithId("b");
    EXPECT_TRUE(expansion->isItemExpanded(a));
    EXPECT_TRUE(expansion->isItemExpanded(nullptr));
    // Collapsing b first makes the compared list non-empty, so the test would also notice if
    // toggling a disturbed another entry.
    expansion->toggleItemExpandedState(b);
    const auto before = expansion->collapsedItemsList();
    expansion->toggleItemExpandedState(a);
    EXPECT_FALSE(expansion->isItemExpanded(a));
    expansion->toggleItemExpandedState(a);
    EXPECT_EQ(expansion->collapsedItemsList(), before);
    // A null entity reads as expanded, and toggling it changes nothing.
    expansion->toggleItemExpandedState(nullptr);
    EXPECT_EQ(expansion->collapsedItemsList(), before);
}

TEST_F(HierarchicalListExpansionTest, EntitiesWithOneIdShareOneState) {
    auto expansion = ZKPHierarchicalListExpansion::sharedInstance();
    auto first = classWithId("7");
    auto again = classWithId("7");
    auto item = std::make_shared<ZKPItem>();
    // Same id as the two classes but another entity type, so it must keep its own state.
    item->setInternalId(std::string("7"));
    expansion->toggleItemExpandedState(first);
    EXPECT_FALSE(expansion->isItemExpanded(again));
    EXPECT_TRUE(expansion->isItemExpanded(item));  // another class
    expansion->toggleItemExpandedState(again);
    EXPECT_TRUE(expansion->isItemExpanded(first));
    EXPECT_TRUE(expansion->collapsedItemsList().empty());
}

TEST_F(HierarchicalListExpansionTest, CleanupMakesANewEmptyInstance) {
    auto expansion = ZKPHierarchicalListExpansion::sharedInstance();
    EXPECT_EQ(ZKPHierarchicalListExpansion::sharedInstance(), expansion);
    expansion->toggleItemExpandedState(classWithId("1"));
    ZKPHierarchicalListExpansion::cleanup();
    auto fresh = ZKPHierarchicalListExpansion::sharedInstance();
    EXPECT_NE(fresh, expansion);
    EXPECT_TRUE(fresh->collapsedItemsList().empty());
}

}  // namespace
