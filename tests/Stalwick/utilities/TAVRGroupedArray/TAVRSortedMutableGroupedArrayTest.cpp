/*
 * Runs the sorted array through adds, reads, rule changes, copies and archiving, and compares what
 * it holds with expected lists. Two tests feed the same pseudo-random rows to the array and to a
 * std::map of lists kept in order by std::upper_bound, then compare the two. Rows made by row()
 * carry a key that the comparator reads and an id that it ignores, so the order of equal rows can
 * be seen. Two further tests measure work by counting comparator calls. Each test builds its own
 * arrays, so the tests share no changing state and do not depend on their order.
 */
#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "GroupedArrayTestSupport.h"
#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Unarchiver.h"

namespace {

using base::IndexPath;
using base::Value;

// A row with a sort key and an identity that the key does not see.
Value row(int key, const char* id) { return Value(base::Dictionary{{"k", Value(key)}, {"id", Value(id)}}); }

// Rows with the same key compare equal whatever their ids, so their order in a result comes from
// the array and not from this comparator.
const TAVRComparator byKey = [](const Value& a, const Value& b) { return a["k"].integerValue() <=> b["k"].integerValue(); };
// Orders by the whole text, so "A2" falls between "A" and "B"; the case below that renames a
// record to "A2" relies on that.
const TAVRComparator byText = [](const Value& a, const Value& b) { return a.stringValue() <=> b.stringValue(); };

// Reduces rows to their ids, so that one comparison shows which of several rows with equal keys
// landed where.
std::vector<std::string> ids(const base::Array& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r["id"].stringValue());
    return out;
}

// An object class that orders itself through a registered operation.
class Ranked : public base::Object {
public:
    explicit Ranked(int rank = 0) : rank(rank) {}
    int rank;
};
// Registration happens while this reference is initialized, before a test body runs, so the
// Selectors test can name "compareRank:" as its sort rule.
const base::Class& kRanked = base::ClassBuilder<Ranked>("TAVRTestRanked").operation(
    "compareRank:", [](Ranked& self, const std::vector<Value>& args) {
        auto other = args.at(0).asObjectOf<Ranked>();
        // The result is a three-way number from the receiver's side: rank 3 against rank 1 gives
        // 1, so 3 sorts after 1, and equal ranks give 0.
        return Value(self.rank < other->rank ? -1 : (self.rank > other->rank ? 1 : 0));
    });

TEST(TAVRSortedMutableGroupedArrayTest, EqualObjectsStayInArrivalOrder) {
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setObjectSortComparator(byKey);
    a->addObject(row(2, "x1"), "S");
    a->addObject(row(1, "y"), "S");
    a->addObject(row(2, "x2"), "S");
    a->addObject(row(3, "z"), "S");
    a->addObject(row(2, "x3"), "S");
    // This add names its section by index instead of by value. The row arrives last with key 1 and
    // still has to land second, right after "y", the earlier row with key 1.
    a->addObjectToSectionAtIndex(row(1, "y2"), 0);
    EXPECT_EQ(ids(*a->objectsInSection("S")), (std::vector<std::string>{"y", "y2", "x1", "x2", "x3", "z"}));
    a->addObject(row(2, "x4"), "S");  // after a read, too
    // "x4" has key 2, so it joins the end of the run of 2s, behind "x3" and ahead of "z" with key
    // 3.
    EXPECT_EQ(ids(a->allObjects()), (std::vector<std::string>{"y", "y2", "x1", "x2", "x3", "x4", "z"}));
}

// Adding in bulk, with reads at random moments, gives what inserting each object after the last equal one
// gives.
TEST(TAVRSortedMutableGroupedArrayTest, AddingMatchesOneByOneInsertion) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Each
    // random() call advances that sequence, so adding or removing a draw changes the rows that
    // follow it.
    std::mt19937 random(7);
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setObjectSortComparator(byKey);
    a->setSectionSortComparator(byText);
    std::map<std::string, base::Array> expected;
    for (int i = 0; i < 3000; ++i) {
        // Five sections and 40 keys for 3000 rows give about 15 rows for each key in a section, so
        // ties are frequent and a wrong order among equals shows up.
        const std::string section(1, static_cast<char>('A' + random() % 5));
        Value r = row(static_cast<int>(random() % 40), std::to_string(i).c_str());
        auto& list = expected[section];
        // upper_bound gives the first place whose key is greater, which is just past the equal
        // rows: with keys 1, 2, 2, 3, a new 2 goes in at index 3. The lambda turns the three-way
        // result into the less-than that upper_bound needs.
        list.insert(std::upper_bound(list.begin(), list.end(), r, [](const Value& x, const Value& y) { return byKey(x, y) < 0; }), r);
        a->addObject(r, section);
        // Reads at random moments, about one add in 97 here and one in 331 below, leave batches of
        // different sizes between them. The add above has run first, so section 0 has a row to
        // read.
        if (random() % 97 == 0) (void)a->objectAtIndexPath(IndexPath{0, 0});
        if (random() % 331 == 0) (void)a->lastObject();
    }
    // Stops the test when the counts differ, because the loop below uses positions in the map as
    // section indexes.
    ASSERT_EQ(a->countAllSections(), expected.size());
    std::uint64_t s = 0;
    // The map walks its keys in ascending text order, the order byText asks for, so entry s of the
    // map must be section s of the array.
    for (const auto& [section, list] : expected) {
        EXPECT_EQ(a->sectionAtIndex(s), Value(section));
        EXPECT_EQ(ids(a->objectsInSectionAtIndex(s)), ids(list)) << section;
        ++s;
    }
}

// With many sections, sections found by search and rows merged a few at a time give what a map from
// section to a list, each row inserted after the last equal one, gives: reading after every add, after
// a few, or only at the end; with a section order that calls different sections the same (their first
// letter); and after sections were set out of order from outside.
TEST(TAVRSortedMutableGroupedArrayTest, ManySectionsMatchAMapOfLists) {
    // Under this rule "a7" and "a12" are equal in order but are still two sections, so finding a
    // section takes more than a comparator result of zero.
    const TAVRComparator byFirstLetter = [](const Value& a, const Value& b) {
        return a.stringValue().substr(0, 1) <=> b.stringValue().substr(0, 1);
    };
    const struct {
        const char* name;
        int sections;
        int readEvery;  // read the row's section after every this many adds (0: only at the end)
        // Points at a comparator that outlives the table: byText lives at file scope and
        // byFirstLetter was declared just above.
        const TAVRComparator* sectionOrder;
    } cases[] = {{"read each", 400, 1, &byText},   {"read every few", 400, 5, &byText},
                 {"read in batches", 400, 23, &byText}, {"read at the end", 400, 0, &byText},
                 {"order by first letter", 60, 3, &byFirstLetter}};
    const auto less = [](const Value& x, const Value& y) { return byKey(x, y) < 0; };
    for (const auto& c : cases) {
        std::mt19937 random(11);
        auto a = TAVRSortedMutableGroupedArray::groupedArray();
        a->setObjectSortComparator(byKey);
        a->setSectionSortComparator(*c.sectionOrder);
        std::map<std::string, base::Array> expected;
        for (int i = 0; i < 4000; ++i) {
            // One of three letters and a number make up to 1200 sections in the cases with 400, so
            // 4000 adds leave only a few rows in each. The last case has up to 180 sections, 60 to
            // a letter.
            const std::string section = std::string(1, static_cast<char>('a' + random() % 3)) +
                                        std::to_string(random() % static_cast<unsigned>(c.sections));
            Value r = row(static_cast<int>(random() % 12), std::to_string(i).c_str());
            auto& list = expected[section];
            list.insert(std::upper_bound(list.begin(), list.end(), r, less), r);
            a->addObject(r, section);
            // readEvery is tested before it is used as a divisor, so the case with 0 skips the
            // reads and does not divide by zero.
            if (c.readEvery && i % c.readEvery == 0) {
                // The section has just received a row, so it exists and the result can be
                // dereferenced. This also checks the order at this very step, where a check at the
                // end would not tell which add went wrong.
                ASSERT_EQ(ids(*a->objectsInSection(section)), ids(list)) << c.name << " " << i;
            }
        }
        // Each section once, in an order the section rule allows, each holding its rows in order.
        ASSERT_EQ(a->countAllSections(), expected.size()) << c.name;
        for (std::uint64_t s = 0; s < a->countAllSections(); ++s) {
            const std::string section = a->sectionAtIndex(s).stringValue();
            if (s > 0) {
                // Neighbours may compare equal, hence <= 0: by first letter, "a7" may stand before
                // or after "a12". That is also why this loop looks sections up by name and does
                // not walk the map alongside.
                EXPECT_TRUE((*c.sectionOrder)(a->sectionAtIndex(s - 1), Value(section)) <= 0) << c.name;
            }
            // Must come before expected[section] is used, since operator[] on a map would add an
            // empty list for an unknown section.
            ASSERT_TRUE(expected.contains(section)) << c.name;
            EXPECT_EQ(ids(a->objectsInSectionAtIndex(s)), ids(expected[section])) << c.name << " " << section;
            // Looking the section up has to lead back to the same index. If one section stood at
            // two indexes, one of the two lookups would give the wrong s.
            EXPECT_EQ(a->indexOfSection(Value(section)), s) << c.name;
        }
        EXPECT_EQ(a->indexOfSection(Value("no such section")), base::kNotFound) << c.name;
    }
    // Sections set out of order: found all the same.
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setSectionSortComparator(byText);
    // The records are kept in the order given, C, A, B, although a section rule is set, so a
    // search that trusts the rule could miss "A" at index 1.
    a->setSectionContainers({std::make_shared<TAVRGroupedArraySectionContainer>(Value("C"), strings({"c"})),
                             std::make_shared<TAVRGroupedArraySectionContainer>(Value("A"), strings({"a"})),
                             std::make_shared<TAVRGroupedArraySectionContainer>(Value("B"), strings({"b"}))});
    EXPECT_EQ(a->indexOfSection(Value("A")), 1u);
    // The row has to join the "A" that is there; the count of 3 below shows that no second "A" was
    // made. With no object rule set, "a2" goes behind "a".
    a->addObject("a2", "A");
    EXPECT_EQ(a->countAllSections(), 3u);
    EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"c", "a", "a2", "b"}));
    // An explicit sort puts the sections in rule order, which moves "A" from index 1 to 0 and "C"
    // from 0 to 2, and lookups have to follow.
    a->sort();
    EXPECT_EQ(a->indexOfSection(Value("A")), 0u);
    EXPECT_EQ(a->indexOfSection(Value("C")), 2u);
}

// Reading after every add puts the one new row in place by binary search: comparisons grow as
// n log n, not as the n^2 of merging the whole list on each read.
TEST(TAVRSortedMutableGroupedArrayTest, ReadingAfterEachAddComparesLogarithmically) {
    constexpr int kRowsInSection = 2000;
    // The counter sits behind a shared pointer so that copies of the comparator add to one number,
    // which the test can still read.
    auto comparisons = std::make_shared<std::size_t>(0);
    const TAVRComparator counted = [comparisons](const Value& a, const Value& b) {
        ++*comparisons;
        return byKey(a, b);
    };
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setObjectSortComparator(counted);
    std::mt19937 random(5);
    for (int i = 0; i < kRowsInSection; ++i) {
        a->addObject(row(static_cast<int>(random() % 1000), "r"), "S");
        (void)a->objectAtIndex(0, "S");
    }
    // The limit is 16 * 2000 = 32000 comparisons. Passing over the whole list on each read would
    // take about 2000 * 2000 / 2 = 2 million, so the two ways of growing are easy to tell apart.
    EXPECT_LT(*comparisons, std::size_t{16} * kRowsInSection);  // about log2(2000) = 11 a row
}

// Adding to a text section that exists finds it without a search: once the sections are made, adds
// compare no sections.
TEST(TAVRSortedMutableGroupedArrayTest, AddingToAnExistingTextSectionComparesNoSections) {
    constexpr int kSections = 500;
    auto comparisons = std::make_shared<std::size_t>(0);
    const TAVRComparator counted = [comparisons](const Value& a, const Value& b) {
        ++*comparisons;
        return byText(a, b);
    };
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setSectionSortComparator(counted);
    a->setObjectSortComparator(byKey);
    // 7 and 500 share no factor, so s * 7 % 500 gives each number from 0 to 499 once: 0, 7, 14 and
    // so on. That makes 500 sections, created out of order, with one row each.
    for (int s = 0; s < kSections; ++s) a->addObject(row(s, "first"), Value("S" + std::to_string(s * 7 % kSections)));
    *comparisons = 0;
    for (int i = 0; i < 4 * kSections; ++i) a->addObject(row(i, "more"), Value("S" + std::to_string(i % kSections)));
    // Checked before the reads below, so the number covers the adds alone.
    EXPECT_EQ(*comparisons, 0u);
    ASSERT_EQ(a->countAllSections(), std::uint64_t{kSections});
    // One row from the first loop and four from the second, 2000 adds over 500 sections, make 5.
    for (std::uint64_t s = 0; s < kSections; ++s) EXPECT_EQ(a->countObjectsInSectionAtIndex(s), 5u);
}

// Sections are found by text as a search finds them however the array changed between adds: through its
// own operations, records changed in place, the changeable list handed out, repeated texts set from
// outside, a copy.
TEST(TAVRSortedMutableGroupedArrayTest, AddsFindTheirSectionAfterChangesBetweenThem) {
    using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Builds a mutable record, so that rows can later be added to one set from outside.
    const auto container = [](const char* section, std::initializer_list<const char*> objects) {
        return std::make_shared<TAVRMutableGroupedArraySectionContainer>(Value(section), strings(objects));
    };
    const struct {
        const char* name;
        // Returns null when the array itself was changed, or another array when the adds should go
        // to that one instead.
        std::function<std::shared_ptr<TAVRSortedMutableGroupedArray>(TAVRSortedMutableGroupedArray&)> change;
        Sections expected;  // after "x" is added to A and "y" to B
    } cases[] = {
        {"nothing", [](auto&) { return nullptr; }, {{"A", {"a1", "a2", "x"}}, {"B", {"b1", "y"}}, {"C", {"c1"}}}},
        {"a section removed", [](auto& a) { a.removeSection(Value("B")); return nullptr; },
         {{"A", {"a1", "a2", "x"}}, {"B", {"y"}}, {"C", {"c1"}}}},
        {"its last row removed", [](auto& a) { a.removeObject(Value("b1"), Value("B")); return nullptr; },
         {{"A", {"a1", "a2", "x"}}, {"B", {"y"}}, {"C", {"c1"}}}},
        {"a record's section changed in place",
         [](auto& a) { a.sectionContainers()[0]->setSection(Value("A2")); return nullptr; },
         {{"A", {"x"}}, {"A2", {"a1", "a2"}}, {"B", {"b1", "y"}}, {"C", {"c1"}}}},
        {"a record removed through the handed-out list",
         [](auto& a) { a.mutableSectionContainers().erase(a.mutableSectionContainers().begin()); return nullptr; },
         {{"A", {"x"}}, {"B", {"b1", "y"}}, {"C", {"c1"}}}},
        {"a record replaced through the handed-out list",
         [&](auto& a) { a.mutableSectionContainers()[1] = container("B", {"b0"}); return nullptr; },
         {{"A", {"a1", "a2", "x"}}, {"B", {"b0", "y"}}, {"C", {"c1"}}}},
        {"a text repeated in records set from outside",
         [&](auto& a) {
             // Two records share the text "A". The row "x" has to go to the first of them, as the
             // expected list shows, and "a8" stays alone in the second.
             a.setSectionContainers({container("A", {"a9"}), container("A", {"a8"}), container("B", {"b1"})});
             return nullptr;
         },
         {{"A", {"a9", "x"}}, {"A", {"a8"}}, {"B", {"b1", "y"}}}},
        {"a copy, added to",
         [](auto& a) { return std::static_pointer_cast<TAVRSortedMutableGroupedArray>(a.mutableCopy()); },
         {{"A", {"a1", "a2", "x"}}, {"B", {"b1", "y"}}, {"C", {"c1"}}}},
    };
    for (const auto& c : cases) {
        auto a = TAVRSortedMutableGroupedArray::groupedArray();
        a->setSectionSortComparator(byText);
        a->setObjectSortComparator(byText);
        // Subtracting 32 turns a lower-case ASCII letter into its capital, so "a1" goes to "A".
        // Each case thus starts from A with a1 and a2, B with b1, and C with c1.
        for (const char* r : {"a1", "b1", "c1", "a2"}) a->addObject(Value(r), Value(std::string(1, static_cast<char>(r[0] - 32))));
        // Runs straight after the adds, with no read between, so the change meets the array just
        // as adding left it.
        auto copy = c.change(*a);
        auto& target = copy ? *copy : *a;
        // The section may have gone in the meantime and must then be made again. After the record
        // "A" is renamed to "A2", "x" makes a new "A" that sorts in front of it.
        target.addObject(Value("x"), Value("A"));
        target.addObject(Value("y"), Value("B"));
        // Sections are collected as a list of pairs and not as a map, so that their order and a
        // repeated text stay visible.
        Sections got;
        for (std::uint64_t s = 0; s < target.countAllSections(); ++s)
            got.emplace_back(target.sectionAtIndex(s).stringValue(), texts(target.objectsInSectionAtIndex(s)));
        EXPECT_EQ(got, c.expected) << c.name;
        if (copy) {
            // "x" and "y" went to the copy, so the array it was made from must still hold its four
            // rows alone.
            EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"a1", "a2", "b1", "c1"})) << c.name;
        }
    }
}

TEST(TAVRSortedMutableGroupedArrayTest, ObjectComparatorAloneKeepsSectionsInArrivalOrder) {
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setObjectSortComparator(byText);
    a->addObjectsFromArray(strings({"Wyoming", "Alabama"}), "States");
    a->addObjectsFromArray(strings({"Yukon", "Alberta"}), "Provinces");
    // "Texas" goes into the section made first and is sorted there, between "Alabama" and
    // "Wyoming", while the two sections keep their places.
    a->addObject("Texas", "States");
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"States", "Provinces"}));
    EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"Alabama", "Texas", "Wyoming", "Alberta", "Yukon"}));
    EXPECT_TRUE(a->sortsObjects());
    EXPECT_FALSE(a->sortsSections());
}

TEST(TAVRSortedMutableGroupedArrayTest, RuleChangesReSortAtOnce) {
    auto a = TAVRSortedMutableGroupedArray::literal(base::Array{"B", strings({"b2", "b1"}), "A", strings({"a1"})});
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"B", "A"}));  // no rule yet
    a->setSectionSortComparator(byText);
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"A", "B"}));
    // Takes the number itself and not the pointer, so it can be compared after later changes.
    const std::uint64_t before = *a->_mutationsPtr();
    a->setSectionSortComparator(a->sectionSortComparator());  // the same comparator: no re-sort
    EXPECT_EQ(*a->_mutationsPtr(), before);
    const TAVRComparator descending = [](const Value& x, const Value& y) { return y.stringValue() <=> x.stringValue(); };
    a->setSectionSortSelector("compare:");  // a selector wins over a comparator
    a->setSectionSortComparator(descending);
    // The rules changed, so the mutation count moves, even though the order checked next is the
    // same as before.
    EXPECT_NE(*a->_mutationsPtr(), before);
    // The descending comparator is stored but has no effect while the selector is set, so the
    // order stays ascending.
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(a->usesComparatorForSections());
    a->setSectionSortSelector(std::nullopt);  // back to the comparator
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"B", "A"}));
    a->setObjectSortSelector("compare:");
    EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"b1", "b2", "a1"}));
    a->addObject("a0", "A");
    a->addObject("c", "C");
    // The new section "C" goes in front under the descending comparator, while the rows in "A"
    // follow the selector and put "a0" before "a1".
    EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(texts(*a->objectsInSection("A")), (std::vector<std::string>{"a0", "a1"}));
}

TEST(TAVRSortedMutableGroupedArrayTest, Selectors) {
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setObjectSortSelector("compare:");
    // Integers, a double and a decimal are compared by numeric value; as text, "10" would come
    // before "2.5".
    for (Value v : {Value(10), Value(2.5), Value(base::Decimal::fromInt64(-1)), Value(3)}) a->addObject(v, "n");
    EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"-1", "2.5", "3", "10"}));

    auto c = TAVRSortedMutableGroupedArray::groupedArray();
    c->setObjectSortSelector("caseInsensitiveCompare:");
    // "A" and "a" are equal when case is ignored, so they keep their order of arrival, "A" first.
    c->addObjectsFromArray(strings({"b", "A", "a", "C"}), "s");
    EXPECT_EQ(texts(c->allObjects()), (std::vector<std::string>{"A", "a", "b", "C"}));

    auto r = TAVRSortedMutableGroupedArray::groupedArray();
    r->setObjectSortSelector("compareRank:");
    for (int rank : {3, 1, 2}) r->addObject(Value(std::make_shared<Ranked>(rank)), "r");
    std::vector<int> ranks;
    for (const auto& v : r->allObjects()) ranks.push_back(v.asObjectOf<Ranked>()->rank);
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3}));
}

TEST(TAVRSortedMutableGroupedArrayTest, PlacingOperationsAreRefused) {
    auto a = TAVRSortedMutableGroupedArray::literal(base::Array{"A", strings({"a1", "a2"})});
    // The common start of the refusal messages; each case adds the name of its own operation.
    const std::string kind = "TAVRSortedMutableGroupedArray does not support ";
    const struct {
        // The calls capture the array by reference, so they all act on the same one and its
        // contents can be checked once after the loop. Moving or exchanging section 0 with itself
        // is refused too, and a null object is reported before a null array.
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { a->insertObject("x", 0, "A"); }, kind + "insertObject:atIndex:inSection:."},
        {[&] { a->insertObject("x", IndexPath{0, 0}); }, kind + "insertObject:atIndexPath:."},
        {[&] { a->replaceSectionAtIndex(0, "B"); }, kind + "replaceSectionAtIndex:withSection:."},
        {[&] { a->replaceObjectAtIndexPath(IndexPath{0, 0}, "x"); }, kind + "replaceObjectAtIndexPath:withObject:."},
        {[&] { a->moveSectionAtIndex(0, 0); }, kind + "moveSectionAtIndex:toIndex:."},
        {[&] { a->moveObjectAtIndexPath(IndexPath{0, 0}, IndexPath{0, 1}); }, kind + "moveObjectAtIndexPath:toIndexPath:."},
        {[&] { a->exchangeSectionAtIndex(0, 0); }, kind + "exchangeSectionAtIndex:withSectionAtIndex:."},
        {[&] { a->exchangeObjectAtIndexPath(IndexPath{0, 0}, IndexPath{0, 1}); },
         kind + "exchangeObjectAtIndexPath:withObjectAtIndexPath:."},
        {[&] { a->sortUsingSectionComparator(byText, byText); },
         kind + "sortUsingSectionComparator:objectComparator:. Use the sort selector & comparator properties instead."},
        {[&] { a->_insertObject(Value(), nullptr); }, "Object should not be nil."},
        {[&] { a->_insertObject("x", nullptr); }, "Array should not be nil."},
        {[&] { (void)a->_insertSortedSection(Value()); }, "Section should not be nil."},
    };
    for (const auto& c : cases) expectFailure(c.call, c.message);
    // A refused call must leave no trace, so both rows are still there in their old order.
    EXPECT_EQ(texts(a->allObjects()), (std::vector<std::string>{"a1", "a2"}));
    a->setObjectSortComparator(byText);
    // Section 0 exists, so the failure comes from the null object and not from the index.
    expectFailure([&] { a->addObjectToSectionAtIndex(Value(), 0); }, "Object should not be nil.");
}

TEST(TAVRSortedMutableGroupedArrayTest, CopiesAndArchives) {
    auto a = TAVRSortedMutableGroupedArray::groupedArray();
    a->setSectionSortSelector("compare:");
    a->setObjectSortComparator(byText);
    a->addObjectsFromArray(strings({"b", "a"}), "Y");
    a->addObject("x", "X");

    auto copy = std::dynamic_pointer_cast<TAVRGroupedArray>(a->copy());
    // The cast would also accept a subclass, so the exact class is checked by name.
    EXPECT_EQ(copy->className(), "TAVRGroupedArray");
    EXPECT_TRUE(copy->isEqual(*a));

    auto again = std::dynamic_pointer_cast<TAVRSortedMutableGroupedArray>(a->mutableCopy());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->objectSortComparator(), a->objectSortComparator());
    // The copy sorts by the rules it took over: "aa" lands between "a" and "b", and the new
    // section "W" goes ahead of "X".
    again->addObject("aa", "Y");
    again->addObject("w", "W");
    EXPECT_EQ(texts(again->allObjects()), (std::vector<std::string>{"w", "x", "a", "aa", "b"}));

    auto data = base::Archiver::archivedData(Value(a));
    ASSERT_TRUE(data.has_value()) << data.error().description();
    auto back = base::Unarchiver::unarchivedObjectOfClass<TAVRSortedMutableGroupedArray>(*data);
    // Two things are checked: that unarchiving gave a result, and that the pointer in it is not
    // null.
    ASSERT_TRUE(back.has_value() && *back);
    EXPECT_EQ((*back)->sectionSortSelector(), std::optional<std::string>("compare:"));
    EXPECT_FALSE((*back)->objectSortSelector().has_value());
    EXPECT_FALSE((*back)->objectSortComparator());  // comparators are not archived
    EXPECT_TRUE((*back)->sortsSections());
    // Equality goes by sections and rows: the arrays are equal although one has lost its object
    // comparator.
    EXPECT_TRUE((*back)->isEqual(*a));
}

}  // namespace
