/*
 * Builds grouped arrays, which hold ordered sections with an ordered list of objects in each, and
 * checks reading, enumerating, filtering, sorting, comparing, copying and archiving them. Many
 * tests start from a new abArray(). Broken preconditions are checked through expectFailure, which
 * compares the complete message, so rewording a message breaks its test. Mutable arrays appear
 * where the two kinds must compare equal, copy into each other or keep their kind through an
 * archive.
 */
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "GroupedArrayTestSupport.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayObjectEnumerator.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionEnumerator.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

namespace {

using base::IndexPath;
using base::Value;

// A literal alternates a section value with the array of its objects. Here a1 is at {0, 0}, a2 at
// {0, 1} and b1 at {1, 0}.
std::shared_ptr<TAVRGroupedArray> abArray() {
    return TAVRGroupedArray::literal(base::Array{"A", strings({"a1", "a2"}), "B", strings({"b1"})});
}

// rows("a", 3) gives a0, a1, a2. It serves the tests that need more objects than one 16-slot
// buffer holds or enough calls to overlap.
base::Array rows(const char* prefix, int count) {
    base::Array out;
    for (int i = 0; i < count; ++i) out.emplace_back(std::string(prefix) + std::to_string(i));
    return out;
}

TEST(TAVRGroupedArrayTest, NotFoundIsTheLargestSignedValue) {
    // The marker is 2^63 - 1 held in an unsigned type, so comparing a result with -1 or with the
    // largest unsigned value would miss it.
    EXPECT_EQ(base::kNotFound, 9223372036854775807ULL);
    EXPECT_EQ(abArray()->indexOfSection("Z"), 9223372036854775807ULL);
}

TEST(TAVRGroupedArrayTest, ReadsBySectionIndexPathAndValue) {
    auto a = abArray();
    EXPECT_EQ(a->countAllSections(), 2u);
    EXPECT_EQ(a->countAllObjects(), 3u);
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"a1", "a2", "b1"}));
    // indexPathForRow takes the row first and the section second, the reverse of IndexPath's own
    // order. (1, 0) here is row 1 of section 0, which is a2, while IndexPath{1, 0} is b1.
    EXPECT_EQ(a->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(1, 0)), Value("a2"));
    // The index counts within the named section, not over the whole array.
    EXPECT_EQ(a->objectAtIndex(0, "B"), Value("b1"));
    EXPECT_EQ(a->firstObject(), Value("a1"));
    EXPECT_EQ(a->lastObject(), Value("b1"));
    EXPECT_EQ(a->indexPathOfObject("b1"), (IndexPath{1, 0}));
    // A search for a path reports a miss as an empty optional; the searches that return a plain
    // index use base::kNotFound.
    EXPECT_FALSE(a->indexPathOfObject("zz").has_value());
    EXPECT_TRUE(a->containsObject("a2", "A"));
    EXPECT_FALSE(a->containsObject("a2", "B"));
    EXPECT_EQ(a->indexOfObject("a2", "A"), 1u);
    EXPECT_EQ(*a->objectsInSection("A"), strings({"a1", "a2"}));
    EXPECT_EQ(a->objectsInSectionAtIndex(1), strings({"b1"}));
    EXPECT_EQ(a->countObjectsInSection("A"), 2u);
}

TEST(TAVRGroupedArrayTest, MissingSectionsAnswerNothingButReadingThroughOneFails) {
    auto a = abArray();
    // Questions about an unknown section get a neutral answer: zero, an empty optional, kNotFound
    // or false. Fetching an object through such a section fails instead, as there is no value to
    // give back.
    EXPECT_EQ(a->countObjectsInSection("Z"), 0u);
    EXPECT_FALSE(a->objectsInSection("Z").has_value());
    EXPECT_EQ(a->indexOfObject("a1", "Z"), base::kNotFound);
    EXPECT_FALSE(a->containsSection("Z"));
    expectFailure([&] { (void)a->objectAtIndex(0, "Z"); }, "Index out of bounds!");
    // A path with a section but no row is refused with the same message as a row out of range.
    expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{0}); }, "Index out of bounds!");
    // Section A has two objects and the array two sections, so 2 is the first invalid value in
    // this check and in those below.
    expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{0, 2}); }, "Index out of bounds!");
    expectFailure([&] { (void)a->sectionAtIndex(2); }, "Index out of bounds!");
    expectFailure([&] { (void)a->countObjectsInSectionAtIndex(2); }, "Index out of bounds!");
    expectFailure([&] { (void)a->objectsInSectionAtIndex(2); }, "Index out of bounds!");
}

TEST(TAVRGroupedArrayTest, AbsentArgumentsFailWithTheirMessages) {
    auto a = abArray();
    // A default-constructed block is empty and stands for an absent one.
    const TAVRObjectBlock noBlock;
    // When both arguments are null, indexOfObject reports the object, so the object is checked
    // before the section. Enumerating a single section has its own bounds message, "Section index
    // out of bounds!", unlike the plain "Index out of bounds!" of the reading methods.
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { (void)a->indexOfSection(Value()); }, "Section should not be nil."},
        {[&] { (void)a->countObjectsInSection(Value()); }, "Section should not be nil."},
        {[&] { (void)a->objectsInSection(Value()); }, "Section should not be nil."},
        {[&] { (void)a->objectAtIndex(0, Value()); }, "Section should not be nil."},
        {[&] { (void)a->indexPathOfObject(Value()); }, "Object should not be nil."},
        {[&] { (void)a->indexOfObject(Value(), Value()); }, "Object should not be nil."},
        {[&] { (void)a->indexOfObject("a1", Value()); }, "Section should not be nil."},
        {[&] { (void)a->objectAtIndexPath(std::nullopt); }, "Index path should not be nil."},
        {[&] { a->enumerateObjectsUsingBlock(noBlock); }, "Block cannot be nil."},
        {[&] { a->enumerateSectionsUsingBlock({}); }, "Block cannot be nil."},
        {[&] { (void)a->indexOfSectionPassingTest({}); }, "Block cannot be nil."},
        {[&] { a->enumerateObjectsInSectionAtIndex(0, noBlock); }, "Block cannot be nil."},
        {[&] { a->enumerateObjectsInSectionAtIndex(2, [](auto&, auto&, bool&) {}); }, "Section index out of bounds!"},
    };
    for (const auto& c : cases) expectFailure(c.call, c.message);
}

TEST(TAVRGroupedArrayTest, LiteralChecks) {
    // The checks cover a null literal, a section without its array, an item that is not an array
    // and an empty array. The last two put the offending item or section into the message.
    expectFailure([] { (void)TAVRGroupedArray::literal(Value()); }, "Grouped array literal cannot be nil.");
    expectFailure([] { (void)TAVRGroupedArray::literal(base::Array{"A"}); },
                  "Grouped array literal is invalid. There must be an array of objects for every section.");
    expectFailure([] { (void)TAVRGroupedArray::literal(base::Array{"A", "x"}); },
                  "Grouped array literal is invalid. Expected an array of objects, but encountered the following "
                  "object instead: x");
    expectFailure([] { (void)TAVRGroupedArray::literal(base::Array{"A", strings({"a"}), "B", base::Array{}}); },
                  "Grouped array literal is invalid. The array of objects in a section must not be empty. Section: B");
    // The same section twice stays two sections; lookups use the first.
    auto a = TAVRGroupedArray::literal(base::Array{"A", strings({"x"}), "A", strings({"y"})});
    EXPECT_EQ(a->countAllSections(), 2u);
    EXPECT_EQ(a->indexOfSection("A"), 0u);
    EXPECT_EQ(a->objectAtIndex(0, "A"), Value("x"));
}

TEST(TAVRGroupedArrayTest, EmptyArrays) {
    // An empty input array makes no section at all, so both factories give the same result. An
    // anonymous section without objects would break the rule that literals enforce above.
    for (const auto& a : {TAVRGroupedArray::groupedArray(), TAVRGroupedArray::groupedArrayWithArray({})}) {
        EXPECT_EQ(a->countAllSections(), 0u);
        EXPECT_EQ(a->countAllObjects(), 0u);
        EXPECT_TRUE(a->firstObject().isNull());
        EXPECT_TRUE(a->lastObject().isNull());
        EXPECT_TRUE(a->allSections().empty());
        EXPECT_TRUE(a->allObjects().empty());
        int calls = 0;
        a->enumerateObjectsUsingBlock([&](auto&, auto&, bool&) { ++calls; });
        a->enumerateSectionsUsingBlock([&](auto&, auto, bool&) { ++calls; });
        for (const auto& v : *a) (void)v, ++calls;
        // A null value marks the end of an enumerator, so an empty array answers it on the first
        // call.
        EXPECT_TRUE(a->objectEnumerator()->nextObject().isNull());
        EXPECT_EQ(calls, 0);
        // The line between the braces is kept even when there is nothing to print. The text before
        // it holds an address, so only the ending is compared.
        EXPECT_TRUE(a->description().ends_with("> {\n\t\n}")) << a->description();
    }
}

TEST(TAVRGroupedArrayTest, WithArrayMakesOneAnonymousSection) {
    auto a = TAVRGroupedArray::groupedArrayWithArray(strings({"x", "y"}));
    ASSERT_EQ(a->countAllSections(), 1u);
    EXPECT_TRUE(a->sectionAtIndex(0).isObject());
    // The anonymous section is an object made for one array and does not equal the one made by
    // another call, so the objects are best reached by section index, as below.
    EXPECT_FALSE(a->sectionAtIndex(0) == TAVRGroupedArray::groupedArrayWithArray(strings({"x"}))->sectionAtIndex(0));
    EXPECT_EQ(a->objectsInSectionAtIndex(0), strings({"x", "y"}));
}

TEST(TAVRGroupedArrayTest, BulkIterationBatchesNeverCrossASection) {
    // With 16 slots, the 20 objects of A need batches of 16 and 4. The second batch stops at the
    // end of A although 12 slots are free, and B's 3 objects come in a batch of their own.
    auto a = TAVRGroupedArray::literal(base::Array{"A", rows("a", 20), "B", rows("b", 3)});
    base::FastEnumerationState state;
    base::Value buffer[16];
    std::vector<std::size_t> batches;
    std::vector<std::string> seen;
    // The state carries the position from one call to the next, so the same object must be passed
    // each time. A count of zero ends the loop.
    while (std::size_t n = a->countByEnumerating(state, buffer, 16)) {
        batches.push_back(n);
        // Items are read through itemsPtr and not from the buffer, because fast enumeration lets a
        // collection point at its own storage.
        for (std::size_t i = 0; i < n; ++i) seen.push_back(state.itemsPtr[i].description());
    }
    EXPECT_EQ(batches, (std::vector<std::size_t>{16, 4, 3}));
    // The state points at the array's own change counter, which lets a loop notice a change
    // between items.
    EXPECT_EQ(state.mutationsPtr, a->_mutationsPtr());
    EXPECT_EQ(seen.front(), "a0");
    EXPECT_EQ(seen[19], "a19");
    EXPECT_EQ(seen.back(), "b2");

    std::vector<std::string> loop;
    // The range-for loop must visit the same objects in the same order as the manual batches.
    for (const Value& v : *a) loop.push_back(v.description());
    EXPECT_EQ(loop, seen);
}

TEST(TAVRGroupedArrayTest, EnumeratorsForwardAndReverse) {
    auto a = abArray();
    // Reversing turns round both the sections and the objects inside them.
    EXPECT_EQ(texts(a->reverseObjectEnumerator()->allObjects()), (std::vector<std::string>{"b1", "a2", "a1"}));
    EXPECT_EQ(texts(a->objectEnumerator()->allObjects()), (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_EQ(texts(a->reverseSectionEnumerator()->allSections()), (std::vector<std::string>{"B", "A"}));
    auto sections = a->sectionEnumerator();
    EXPECT_EQ(sections->nextSection(), Value("A"));
    // allObjects() starts at the cursor, so A, already taken by nextSection(), is missing, and the
    // enumerator is exhausted afterwards.
    EXPECT_EQ(texts(sections->allObjects()), (std::vector<std::string>{"B"}));  // the rest, consumed
    EXPECT_TRUE(sections->nextObject().isNull());

    // Bulk iteration of an enumerator shares its cursor.
    auto objects = a->reverseObjectEnumerator();
    // Taking b1 here moves the cursor, so the loop below starts at a2.
    EXPECT_EQ(objects->nextObject(), Value("b1"));
    std::vector<std::string> rest;
    for (const Value& v : *objects) rest.push_back(v.description());
    EXPECT_EQ(rest, (std::vector<std::string>{"a2", "a1"}));
}

TEST(TAVRGroupedArrayTest, BlockEnumerationOrdersAndStop) {
    auto a = abArray();
    std::vector<std::string> seen;
    // Reverse order changes only the order of the calls. The paths are still the objects' real
    // positions, so b1 arrives first and with {1, 0}.
    a->enumerateObjectsWithOptions(base::EnumerationReverse, [&](const Value& o, const IndexPath& p, bool&) {
        seen.push_back(o.description() + "@" + std::to_string(p.section()) + "," + std::to_string(p.row()));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"b1@1,0", "a2@0,1", "a1@0,0"}));

    seen.clear();
    a->enumerateObjectsUsingBlock([&](const Value& o, const IndexPath&, bool& stop) {
        seen.push_back(o.description());
        // Stop takes effect after the call that sets it, so a2 is still recorded and b1 is not
        // visited.
        stop = o == Value("a2");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2"}));

    seen.clear();
    // The index passed is again the section's real position: B comes first, with 1.
    a->enumerateSectionsWithOptions(base::EnumerationReverse,
                                    [&](const Value& s, std::uint64_t i, bool&) { seen.push_back(s.description() + std::to_string(i)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"B1", "A0"}));

    seen.clear();
    a->enumerateObjectsInSectionAtIndex(0, base::EnumerationReverse,
                                        [&](const Value& o, const IndexPath&, bool&) { seen.push_back(o.description()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "a1"}));
}

TEST(TAVRGroupedArrayTest, ConcurrentEnumerationIgnoresStopAndWaitsForEveryCall) {
    // 40 and 24 objects make the 64 calls expected below.
    auto a = TAVRGroupedArray::literal(base::Array{"A", rows("a", 40), "B", rows("b", 24)});
    std::atomic<int> finished{0};
    // Calls may run at the same time on several threads, so the block touches only an atomic
    // counter. Pushing into a shared vector here, as the sequential tests do, would be a data
    // race.
    a->enumerateObjectsWithOptions(base::EnumerationConcurrent, [&](const Value&, const IndexPath&, bool& stop) {
        stop = true;
        // Yielding before counting gives an early return of the enumeration the chance to show up
        // as a total below 64.
        std::this_thread::yield();
        finished.fetch_add(1);
    });
    EXPECT_EQ(finished.load(), 64);
    std::atomic<int> sections{0};
    // The options are bit flags and can be combined. Both sections are still visited although each
    // call asks to stop.
    a->enumerateSectionsWithOptions(base::EnumerationConcurrent | base::EnumerationReverse,
                                    [&](const Value&, std::uint64_t, bool& stop) { stop = true, sections.fetch_add(1); });
    EXPECT_EQ(sections.load(), 2);
}

TEST(TAVRGroupedArrayTest, PassingTests) {
    auto a = abArray();
    EXPECT_EQ(a->indexOfSectionPassingTest([](const Value& s, std::uint64_t, bool&) { return s == Value("B"); }), 1u);
    // The comma expression sets stop and then returns false. Ending the search early does not
    // count as a match, so the answer is kNotFound.
    EXPECT_EQ(a->indexOfSectionPassingTest([](const Value&, std::uint64_t, bool& stop) { return stop = true, false; }),
              base::kNotFound);
    EXPECT_EQ(a->indexPathOfObjectPassingTest([](const Value& o, const IndexPath&, bool&) { return o == Value("a2"); }),
              (IndexPath{0, 1}));
    EXPECT_FALSE(a->indexPathOfObjectPassingTest([](const Value&, const IndexPath&, bool& stop) {
        stop = true;
        return false;
    }));
}

TEST(TAVRGroupedArrayTest, FilteredAndSortedCopies) {
    auto a = TAVRGroupedArray::literal(base::Array{"B", strings({"b2", "b1"}), "A", strings({"a1", "x"})});
    // With both predicates absent the copy is empty, not a full copy. With one absent, only the
    // other filters: the section test below keeps both objects of A.
    EXPECT_EQ(a->filteredGroupedArrayUsingSectionPredicate({}, {})->countAllSections(), 0u);
    auto bySection = a->filteredGroupedArrayUsingSectionPredicate([](const Value& s) { return s == Value("A"); }, {});
    EXPECT_EQ(bySection->objectsInSectionAtIndex(0), strings({"a1", "x"}));
    // Only b2 and b1 start with "b", so A ends up without objects.
    auto byObject = a->filteredGroupedArrayUsingSectionPredicate({}, [](const Value& o) { return o.stringValue()[0] == 'b'; });
    EXPECT_EQ(texts(byObject->allSections()), (std::vector<std::string>{"B"}));  // A lost every object
    EXPECT_EQ(byObject->className(), "TAVRGroupedArray");

    // The comparator returns a three-way ordering, and the same one serves for sections and for
    // objects here.
    const TAVRComparator byText = [](const Value& x, const Value& y) { return x.stringValue() <=> y.stringValue(); };
    auto sorted = a->sortedGroupedArrayUsingSectionComparator(byText, byText);
    EXPECT_EQ(texts(sorted->allObjects()), (std::vector<std::string>{"a1", "x", "b1", "b2"}));
    // Without a section comparator the sections keep their order, B before A, while the objects
    // are still sorted inside each section.
    EXPECT_EQ(texts(a->sortedGroupedArrayUsingSectionComparator({}, byText)->allObjects()),
              (std::vector<std::string>{"b1", "b2", "a1", "x"}));
}

TEST(TAVRGroupedArrayTest, EqualityIsByContentAcrossKinds) {
    auto a = abArray();
    auto m = std::static_pointer_cast<TAVRMutableGroupedArray>(a->mutableCopy());
    // Equality is checked in both directions because each side may be a different class; wrapping
    // the arrays in Values must not change the answer.
    EXPECT_TRUE(a->isEqual(*m));
    EXPECT_TRUE(m->isEqual(*a));
    EXPECT_EQ(Value(a), Value(m));
    m->addObject("b2", "B");
    EXPECT_FALSE(a->isEqual(*m));
    // A grouped array does not equal the flat array of its objects, even with the same items in
    // the same order.
    EXPECT_FALSE(Value(a) == Value(a->allObjects()));
    EXPECT_FALSE(a->isEqualToGroupedArray(nullptr));
}

TEST(TAVRGroupedArrayTest, Description) {
    auto a = TAVRGroupedArray::literal(base::Array{"A", base::Array{1, 2}, "B", base::Array{3}});
    // The address differs between runs, so the start and the end of the text are checked
    // separately.
    const std::string text = a->description();
    EXPECT_TRUE(text.starts_with("<TAVRGroupedArray: 0x")) << text;
    EXPECT_TRUE(text.ends_with("> {\n\tA : [1, 2],\n\tB : [3]\n}")) << text;
}

TEST(TAVRGroupedArrayTest, CopiesAndMutableCopies) {
    auto a = abArray();
    // An unchangeable array can answer itself as its copy, so this compares pointers, not
    // contents.
    EXPECT_EQ(a->copy(), a);
    auto m = std::dynamic_pointer_cast<TAVRMutableGroupedArray>(a->mutableCopy());
    ASSERT_TRUE(m);
    // Adding to the existing sections shows that the mutable copy does not share their object
    // lists: it grows from 3 to 5 objects while the original keeps 3.
    for (std::uint64_t s = 0; s < m->countAllSections(); ++s) m->addObjectToSectionAtIndex("new", s);
    EXPECT_EQ(m->countAllObjects(), 5u);
    EXPECT_EQ(a->countAllObjects(), 3u);

    auto shared = TAVRGroupedArray::makeWithGroupedArray(*a);
    EXPECT_TRUE(shared->isEqual(*a));
    // Copying items asks each object that can copy for its copy.
    auto nested = TAVRGroupedArray::literal(base::Array{"N", base::Array{Value(m)}});
    // The item is a mutable array whose copy() gives a separate snapshot, so the pointers differ
    // while the contents stay equal. Without the flag, the last check finds the very same object.
    auto deep = TAVRGroupedArray::makeWithGroupedArray(*nested, true);
    EXPECT_NE(deep->firstObject().asObject(), m);
    EXPECT_EQ(deep->firstObject(), Value(m));
    EXPECT_EQ(TAVRGroupedArray::makeWithGroupedArray(*nested)->firstObject().asObject(), m);
}

TEST(TAVRGroupedArrayTest, ArchiveRoundTripKeepsKindsAndContent) {
    // Numbers, a decimal and a numeric section show that the round trip is not limited to texts.
    auto a = TAVRGroupedArray::literal(base::Array{"A", base::Array{"a1", 2}, 7, base::Array{base::Decimal::fromInt64(3)}});
    auto m = std::static_pointer_cast<TAVRMutableGroupedArray>(a->mutableCopy());
    // The elements of a braced list in a range-for must have one type, hence the explicit
    // conversion of the mutable pointer.
    for (const std::shared_ptr<TAVRGroupedArray>& original : {a, std::shared_ptr<TAVRGroupedArray>(m)}) {
        auto data = base::Archiver::archivedData(Value(original));
        ASSERT_TRUE(data.has_value()) << data.error().description();
        auto back = base::Unarchiver::unarchivedObjectOfClass<TAVRGroupedArray>(*data);
        // Decoding can fail or give a null pointer, so both are ruled out before the result is
        // used.
        ASSERT_TRUE(back.has_value() && *back) << (back ? "" : back.error().description());
        EXPECT_EQ((*back)->className(), original->className());
        EXPECT_TRUE((*back)->isEqual(*original));
        // The section containers must keep their class as well, not only the array around them.
        EXPECT_EQ((*back)->sectionContainers()[0]->className(), original->sectionContainers()[0]->className());
    }
    auto back = base::Unarchiver::unarchivedObjectOfClass<TAVRMutableGroupedArray>(*base::Archiver::archivedData(Value(m)));
    ASSERT_TRUE(back.has_value() && *back);
    (*back)->addObject("a3", "A");  // a changeable array comes back changeable
    // Section A came back with two objects, a1 and 2, and the added one makes three.
    EXPECT_EQ((*back)->countObjectsInSection("A"), 3u);
}

TEST(TAVRGroupedArrayTest, ArchiveOfAnEmptySectionReadsAsAbsent) {
    auto bad = TAVRGroupedArray::groupedArray();
    // Setting the containers directly gets round the check in literal() that refuses empty
    // sections. Archiving still succeeds; the refusal comes when the data is read back.
    bad->setSectionContainers({std::make_shared<TAVRGroupedArraySectionContainer>(Value("A"), base::Array{})});
    auto data = base::Archiver::archivedData(Value(bad));
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(base::Unarchiver::unarchivedObjectOfClass<TAVRGroupedArray>(*data).has_value());
}

}  // namespace
