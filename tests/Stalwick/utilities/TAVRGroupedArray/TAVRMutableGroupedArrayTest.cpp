/*
 * Changes grouped arrays in place and compares the resulting layout as text, one line for each
 * section. Many tests begin with a new abc(), because the changes would otherwise leak from one
 * check into the next. Three rules run through them: a section that loses its last object
 * disappears, a failed check leaves the array as it was, and a change made during an enumeration
 * makes that enumeration fail.
 */
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

#include <gtest/gtest.h>

#include "GroupedArrayTestSupport.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionEnumerator.h"

namespace {

using base::IndexPath;
using base::Value;

// A (a1, a2, a3), B (b1), C (c1, c2)
std::shared_ptr<TAVRMutableGroupedArray> abc() {
    return TAVRMutableGroupedArray::literal(
        base::Array{"A", strings({"a1", "a2", "a3"}), "B", strings({"b1"}), "C", strings({"c1", "c2"})});
}

// For abc() this gives "A: a1 a2 a3", "B: b1" and "C: c1 c2". Each object brings its own leading
// space, so a section left empty would show up as a bare "B:".
std::vector<std::string> layout(const TAVRGroupedArray& a) {
    std::vector<std::string> out;
    for (std::uint64_t s = 0; s < a.countAllSections(); ++s) {
        std::string line = a.sectionAtIndex(s).description() + ":";
        for (const auto& o : a.objectsInSectionAtIndex(s)) line += " " + o.description();
        out.push_back(line);
    }
    return out;
}

TEST(TAVRMutableGroupedArrayTest, AddingFindsOrAppendsSections) {
    auto a = TAVRMutableGroupedArray::groupedArray();
    // Adding nothing must not create section A, since it would be an empty section.
    a->addObjectsFromArray({}, "A");
    EXPECT_EQ(a->countAllSections(), 0u);
    a->addObject("b1", "B");
    a->addObject("a1", "A");
    a->addObject("b2", std::string("B"));  // equal, distinct section object
    a->addObjectsFromArray(strings({"a2", "a3"}), "A");
    a->addObjectToSectionAtIndex("b3", 0);
    // The last argument is a suggested section index. Section 0 is B, so the hint fails, the
    // search finds no C and a new section is appended.
    a->addObject("c1", "C", 0);  // a wrong hint costs only a search
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"B: b1 b2 b3", "A: a1 a2 a3", "C: c1"}));
    expectFailure([&] { a->addObjectToSectionAtIndex("x", 3); }, "Index out of bounds!");
    // A null object given by section index is reported as std::invalid_argument, while addObject
    // below fails with a message of its own.
    EXPECT_THROW(a->addObjectToSectionAtIndex(Value(), 0), std::invalid_argument);
    expectFailure([&] { a->addObject(Value(), "A"); }, "Object should not be nil.");
    expectFailure([&] { a->addObject("x", Value()); }, "Section should not be nil.");
    expectFailure([&] { a->addObjectsFromArray(strings({"x"}), Value()); }, "Section should not be nil.");
    // Three objects in B, three in A and one in C: none of the refused calls added anything.
    EXPECT_EQ(a->countAllObjects(), 7u);
}

TEST(TAVRMutableGroupedArrayTest, Inserting) {
    auto a = abc();
    a->insertObject("a0", 0, "A");
    a->insertObject("d1", 0, "D");  // a missing section is made at the end
    // A missing section counts as holding no objects, so index 0 is the only place to insert.
    expectFailure([&] { a->insertObject("e1", 1, "E"); }, "Index out of bounds!");
    EXPECT_FALSE(a->containsSection("E"));  // no empty section left behind
    expectFailure([&] { a->insertObject("a9", 6, "A"); }, "Index out of bounds!");
    a->insertObject("b2", IndexPath{1, 1});  // row equal to the count appends
    // B now holds two objects, so row 2 would append and row 3 leaves a gap.
    expectFailure([&] { a->insertObject("b9", IndexPath{1, 3}); }, "Object index out of bounds!");
    // Four sections exist by now, so index 4 is one past the end. Unlike insertion by section
    // value, insertion by path does not create a section.
    expectFailure([&] { a->insertObject("x", IndexPath{4, 0}); }, "Section index out of bounds!");
    expectFailure([&] { a->insertObject("x", std::nullopt); }, "Index path should not be nil.");
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"A: a0 a1 a2 a3", "B: b1 b2", "C: c1 c2", "D: d1"}));
}

TEST(TAVRMutableGroupedArrayTest, ReplacingMovingExchanging) {
    auto a = abc();
    a->replaceSectionAtIndex(1, "A");  // no check that sections differ
    // Two sections are now equal to "A", so the steps that follow address everything by position.
    a->replaceObjectAtIndexPath(IndexPath{2, 0}, "cc");
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"A: a1 a2 a3", "A: b1", "C: cc c2"}));
    // The target is the position after the section has been taken out: the first section ends up
    // last, at index 2.
    a->moveSectionAtIndex(0, 2);
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"A: b1", "C: cc c2", "A: a1 a2 a3"}));
    a->exchangeSectionAtIndex(0, 2);
    // Rows are swapped after the sections, so {0, 0} is a1 and {1, 1} is c2.
    a->exchangeObjectAtIndexPath(IndexPath{0, 0}, IndexPath{1, 1});
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"A: c2 a2 a3", "C: cc a1", "A: b1"}));

    auto b = abc();
    // Within one section the target row counts after the removal: taking out a1 leaves a2 a3, and
    // row 2 puts it behind them.
    b->moveObjectAtIndexPath(IndexPath{0, 0}, IndexPath{0, 2});
    EXPECT_EQ(layout(*b)[0], "A: a2 a3 a1");
    // Row 3 would be valid as an append from another section, but here the section has only two
    // objects left once the source is taken out.
    expectFailure([&] { b->moveObjectAtIndexPath(IndexPath{0, 0}, IndexPath{0, 3}); }, "To index path row out of bounds!");
    b->moveObjectAtIndexPath(IndexPath{0, 0}, IndexPath{2, 2});  // across sections the end is reachable
    EXPECT_EQ(layout(*b)[2], "C: c1 c2 a2");
    // The only object of a section moves out: the section goes after the object was placed.
    b->moveObjectAtIndexPath(IndexPath{1, 0}, IndexPath{2, 3});
    // The target {2, 3} named C while B still existed. Had B been removed first, C would have been
    // section 1 and the path out of range.
    EXPECT_EQ(layout(*b), (std::vector<std::string>{"A: a3 a1", "C: c1 c2 a2 b1"}));
}

TEST(TAVRMutableGroupedArrayTest, ChecksOfReplacingMovingExchanging) {
    auto a = abc();
    // abc() has three sections and B a single object, so section 3 and row {1, 1} are the first
    // invalid positions. For a move from B into A, row 3 would append, so row 4 is the first one
    // refused. Methods that take two positions name the wrong one in the message.
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { a->replaceSectionAtIndex(0, Value()); }, "Section should not be nil."},
        {[&] { a->replaceSectionAtIndex(3, "X"); }, "Index out of bounds!"},
        {[&] { a->replaceObjectAtIndexPath(IndexPath{0, 0}, Value()); }, "Object should not be nil."},
        {[&] { a->replaceObjectAtIndexPath(std::nullopt, "x"); }, "Index path should not be nil."},
        {[&] { a->replaceObjectAtIndexPath(IndexPath{3, 0}, "x"); }, "Section index out of bounds!"},
        {[&] { a->replaceObjectAtIndexPath(IndexPath{1, 1}, "x"); }, "Object index out of bounds!"},
        {[&] { a->moveSectionAtIndex(3, 0); }, "From index out of bounds!"},
        {[&] { a->moveSectionAtIndex(0, 3); }, "To index out of bounds!"},
        {[&] { a->moveObjectAtIndexPath(std::nullopt, IndexPath{0, 0}); }, "From index path should not be nil!"},
        {[&] { a->moveObjectAtIndexPath(IndexPath{0, 0}, std::nullopt); }, "To index path should not be nil!"},
        {[&] { a->moveObjectAtIndexPath(IndexPath{3, 0}, IndexPath{0, 0}); }, "From index path section out of bounds!"},
        {[&] { a->moveObjectAtIndexPath(IndexPath{0, 0}, IndexPath{3, 0}); }, "To index path section out of bounds!"},
        {[&] { a->moveObjectAtIndexPath(IndexPath{1, 1}, IndexPath{0, 0}); }, "From index path row out of bounds!"},
        {[&] { a->moveObjectAtIndexPath(IndexPath{1, 0}, IndexPath{0, 4}); }, "To index path row out of bounds!"},
        {[&] { a->exchangeSectionAtIndex(3, 0); }, "Index 1 out of bounds!"},
        {[&] { a->exchangeSectionAtIndex(0, 3); }, "Index 2 out of bounds!"},
        {[&] { a->exchangeObjectAtIndexPath(std::nullopt, IndexPath{0, 0}); }, "Index path 1 should not be nil!"},
        {[&] { a->exchangeObjectAtIndexPath(IndexPath{0, 0}, std::nullopt); }, "Index path 2 should not be nil!"},
        {[&] { a->exchangeObjectAtIndexPath(IndexPath{3, 0}, IndexPath{0, 0}); }, "Index path 1 section out of bounds!"},
        {[&] { a->exchangeObjectAtIndexPath(IndexPath{0, 0}, IndexPath{3, 0}); }, "Index path 2 section out of bounds!"},
        {[&] { a->exchangeObjectAtIndexPath(IndexPath{1, 1}, IndexPath{0, 0}); }, "Index path 1 row out of bounds!"},
        {[&] { a->exchangeObjectAtIndexPath(IndexPath{0, 0}, IndexPath{1, 1}); }, "Index path 2 row out of bounds!"},
        {[&] { a->removeSection(Value()); }, "Section should not be nil."},
        {[&] { a->removeSectionAtIndex(3); }, "Index out of bounds!"},
        {[&] { a->removeObject(Value()); }, "Object should not be nil."},
        {[&] { a->removeObject(Value(), "A"); }, "Object should not be nil."},
        {[&] { a->removeObject("a1", Value()); }, "Section should not be nil."},
        {[&] { a->removeObjectAtIndex(0, Value()); }, "Section should not be nil."},
        {[&] { a->removeObjectAtIndex(1, "B"); }, "Index out of bounds!"},
        {[&] { a->removeObjectAtIndexPath(std::nullopt); }, "Index path should not be nil."},
        {[&] { a->removeObjectAtIndexPath(IndexPath{3, 0}); }, "Section index out of bounds!"},
        {[&] { a->removeObjectAtIndexPath(IndexPath{1, 1}); }, "Row index out of bounds!"},
    };
    // All cases run on the same array, so one that changed it before failing could alter what the
    // later ones meet. The layout taken here is compared after the last case.
    const auto before = layout(*a);
    for (const auto& c : cases) expectFailure(c.call, c.message);
    EXPECT_EQ(layout(*a), before);  // a failed check changes nothing
}

TEST(TAVRMutableGroupedArrayTest, EveryRemovalThatEmptiesASectionRemovesIt) {
    // Each entry takes b1 or all of B out by another route, including a move into A and a filter.
    // Each runs on its own abc(), so none depends on an earlier removal.
    const std::function<void(TAVRMutableGroupedArray&)> removals[] = {
        [](TAVRMutableGroupedArray& a) { a.removeObject("b1"); },
        [](TAVRMutableGroupedArray& a) { a.removeObject("b1", "B"); },
        [](TAVRMutableGroupedArray& a) { a.removeObjectAtIndex(0, "B"); },
        [](TAVRMutableGroupedArray& a) { a.removeObjectAtIndexPath(IndexPath{1, 0}); },
        [](TAVRMutableGroupedArray& a) { a.removeSection("B"); },
        [](TAVRMutableGroupedArray& a) { a.moveObjectAtIndexPath(IndexPath{1, 0}, IndexPath{0, 0}); },
        [](TAVRMutableGroupedArray& a) { a.filterUsingSectionPredicate({}, [](const Value& o) { return o != Value("b1"); }); },
    };
    for (const auto& remove : removals) {
        auto a = abc();
        remove(*a);
        EXPECT_FALSE(a->containsSection("B"));
        // C was section 2; indexes and paths kept from before such a removal no longer point at
        // the same objects.
        EXPECT_EQ(a->indexOfSection("C"), 1u);  // later sections move down
        EXPECT_EQ(a->countAllSections(), 2u);
    }
}

TEST(TAVRMutableGroupedArrayTest, RemovingEveryEqualObject) {
    auto a = TAVRMutableGroupedArray::literal(base::Array{"A", strings({"x", "a", "x"}), "B", strings({"x"}), "C", strings({"c"})});
    // Every equal object goes, in all sections: A loses its first and third object and keeps a,
    // and B loses its only one and disappears.
    a->removeObject("x");
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"A: a", "C: c"}));
    a->removeObject("zz", "Q");  // no such section: nothing
    // An unknown section is ignored even with an index, while an index out of range in a known
    // section fails, as the table above shows for B.
    a->removeObjectAtIndex(0, "Q");
    a->removeAllObjects();
    EXPECT_EQ(a->countAllSections(), 0u);
}

TEST(TAVRMutableGroupedArrayTest, FilteringAndSortingInPlace) {
    auto a = abc();
    a->filterUsingSectionPredicate({}, {});
    EXPECT_EQ(a->countAllObjects(), 6u);  // the copying form would answer an empty array
    // An absent object predicate keeps all objects of the sections that pass.
    a->filterUsingSectionPredicate([](const Value& s) { return s != Value("A"); }, {});
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"B: b1", "C: c1 c2"}));
    // Swapping x and y in the comparison gives descending order.
    const TAVRComparator descending = [](const Value& x, const Value& y) { return y.stringValue() <=> x.stringValue(); };
    a->sortUsingSectionComparator(descending, descending);
    EXPECT_EQ(layout(*a), (std::vector<std::string>{"C: c2 c1", "B: b1"}));
}

TEST(TAVRMutableGroupedArrayTest, CopyIsAnUnchangeableSnapshot) {
    auto a = abc();
    auto copy = std::dynamic_pointer_cast<TAVRGroupedArray>(a->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "TAVRGroupedArray");
    // The cast shows that the snapshot really belongs to the unchangeable class and is not just
    // viewed through a base pointer.
    EXPECT_FALSE(std::dynamic_pointer_cast<TAVRMutableGroupedArray>(copy));
    EXPECT_TRUE(copy->isEqual(*a));
    a->addObject("a4", "A");
    // Six objects remain although the source now has seven, so the snapshot does not share A's
    // object list with it.
    EXPECT_EQ(copy->countAllObjects(), 6u);
    auto again = std::dynamic_pointer_cast<TAVRMutableGroupedArray>(a->mutableCopy());
    ASSERT_TRUE(again);
    // A mutable copy is independent as well: removing its section leaves the source intact.
    again->removeSection("A");
    EXPECT_TRUE(a->containsSection("A"));
}

TEST(TAVRMutableGroupedArrayTest, ChangesDuringAnEnumerationFail) {
    // The message contains the array's address, so only the text before and after it is compared.
    const std::string prefix = "Collection <TAVRMutableGroupedArray: 0x";
    const std::string suffix = "> was mutated while being enumerated.";
    auto a = abc();
    expectFailureLike([&] { a->enumerateObjectsUsingBlock([&](const Value&, const IndexPath&, bool&) { a->addObject("z", "Z"); }); },
                      prefix, suffix);
    expectFailureLike([&] { a->enumerateSectionsUsingBlock([&](const Value&, std::uint64_t, bool&) { a->removeSectionAtIndex(0); }); },
                      prefix, suffix);
    // The comma expression makes the change and then returns false, so the search has to go on and
    // meets the changed array.
    expectFailureLike([&] {
        (void)a->indexOfSectionPassingTest([&](const Value&, std::uint64_t, bool&) { return a->addObject("z", "Z"), false; });
    }, prefix, suffix);
    auto sections = a->sectionEnumerator();
    (void)sections->nextSection();
    // Adding an object to an existing section is enough to invalidate a section enumerator,
    // although the list of sections stays the same. The first nextSection() above was still valid.
    a->addObject("y", "A");
    expectFailureLike([&] { (void)sections->nextSection(); }, prefix, suffix);
    // The earlier cases have changed the array, so the loop gets a new one.
    a = abc();
    expectFailureLike([&] {
        // Range-for loops are guarded in the same way: removing a2 while visiting a1 ends in the
        // failure, not in a walk over changed storage.
        for (const Value& v : *a)
            if (v == Value("a1")) a->removeObject("a2");
    }, prefix, suffix);
}

}  // namespace
