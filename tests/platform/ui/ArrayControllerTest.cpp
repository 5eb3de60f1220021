/*
 * Checks how an array controller derives its arranged objects from content and a filter block, and
 * what that does to the selection. Content comes from a bound block, read again on
 * contentDidChange(), or from an array handed over directly. The selection index counts rows of
 * the arranged objects, so a new filter can make it invalid.
 */
#include "ui/ArrayController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

base::Array texts(std::initializer_list<const char*> items) {
    base::Array out;
    for (const char* item : items) out.emplace_back(item);
    return out;
}

TEST(ArrayControllerTest, BlockFilterArrangesTheBoundContentInOrder) {
    auto controller = ui::ArrayController::make();
    base::Array source = texts({"alpha", "Beta", "gamma"});
    int reloads = 0;
    controller->setArrangedObjectsDidChange([&] { ++reloads; });
    controller->bindContent([&] { return source; });
    EXPECT_EQ(controller->arrangedObjects(), source);

    // Only a leading 'a' gives position 0: "gamma" has its first at 1 and "zeta" at 3, so both are
    // dropped, while "Beta" passes by name.
    controller->setFilterPredicate([](const base::Value& v) { return v.stringValue().find('a') == 0 || v.stringValue() == "Beta"; });
    EXPECT_EQ(controller->arrangedObjects(), texts({"alpha", "Beta"}));

    source.emplace_back("apple");
    source.emplace_back("zeta");
    controller->contentDidChange();
    EXPECT_EQ(controller->arrangedObjects(), texts({"alpha", "Beta", "apple"}));
    // One each for the binding, the filter and contentDidChange(); reading the arrangement adds
    // none.
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(controller->arrangementCount(), 3u);
}

TEST(ArrayControllerTest, InsertionClearsTheFilterOnlyWhenAskedTo) {
    for (bool clears : {true, false}) {
        SCOPED_TRACE(clears);
        auto controller = ui::ArrayController::make();
        controller->setContent(texts({"keep"}));
        controller->setFilterPredicate([](const base::Value& v) { return v.stringValue() == "keep"; });
        controller->setClearsFilterPredicateOnInsertion(clears);
        // The new object fails the filter on purpose: content() holds it either way, but it is
        // arranged only if the insertion removed the filter.
        controller->addObject(base::Value("drop"));
        EXPECT_EQ(controller->content(), texts({"keep", "drop"}));
        EXPECT_EQ(static_cast<bool>(controller->filterPredicate()), !clears);
        EXPECT_EQ(controller->arrangedObjects(), clears ? texts({"keep", "drop"}) : texts({"keep"}));
    }
}

TEST(ArrayControllerTest, SelectionIsARowOfTheArrangedObjects) {
    auto controller = ui::ArrayController::make();
    EXPECT_EQ(controller->selectionIndex(), -1);
    EXPECT_TRUE(controller->selectedObject().isNull());
    controller->setContent(texts({"a", "b", "c"}));
    controller->setSelectionIndex(2);
    EXPECT_EQ(controller->selectedObject(), base::Value("c"));
    controller->setSelectionIndex(3);  // outside: none
    EXPECT_EQ(controller->selectionIndex(), -1);
    controller->setSelectionIndex(2);
    // Without "b" only rows 0 and 1 remain. The selection does not follow "c" from row 2 to row 1
    // but is dropped.
    controller->setFilterPredicate([](const base::Value& v) { return v.stringValue() != "b"; });
    EXPECT_EQ(controller->selectionIndex(), -1);  // the arrangement no longer has a third row
    controller->setSelectionIndex(1);
    EXPECT_EQ(controller->selectedObject(), base::Value("c"));
}

}  // namespace
