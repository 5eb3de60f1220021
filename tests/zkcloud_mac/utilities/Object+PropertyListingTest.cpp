#include "utilities/Object+PropertyListing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/ClassBuilder.h"

namespace {

class ListedBase : public base::Object {
public:
    std::string className() const override { return "ListedBase"; }
    std::string title_ = "base";
    std::optional<std::int64_t> count_;
};

class ListedItem : public ListedBase {
public:
    std::string className() const override { return "ListedItem"; }
    std::string code_ = "X1";
};

const base::Class& kListedBase = base::ClassBuilder<ListedBase>("ListedBase")
                                     .property("title", &ListedBase::title_)
                                     .property("count", &ListedBase::count_);
const base::Class& kListedItem =
    base::ClassBuilder<ListedItem, ListedBase>("ListedItem").property("code", &ListedItem::code_);

TEST(ObjectPropertyListingTest, PropertiesOfTheClassChain) {
    (void)kListedBase, (void)kListedItem;  // registered at start
    ListedItem item;
    auto values = allPropertiesAndValues(item);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values.get("code"), base::Value("X1"));
    EXPECT_EQ(values.get("title"), base::Value("base"));
    ASSERT_TRUE(values.contains("count"));  // unset: stored as null
    EXPECT_TRUE(values.get("count").isNull());
    item.count_ = 4;
    EXPECT_EQ(allPropertiesAndValues(item).get("count"), base::Value(std::int64_t{4}));
    EXPECT_TRUE(allPropertiesAndValues(base::Object()).empty());
}

}  // namespace
