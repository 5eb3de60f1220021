/*
 * Checks an array that gets its sections and objects from a data source when they are read and
 * keeps them in records. The Source class makes each value from its index and logs every fetch, so
 * a test can read through the array and then see what was asked for. The tests hold on to the
 * source and change its public fields between reads, which makes later fetches fail, read ahead or
 * answer lookups. Positions before a fetched one are filled with placeholders, and several tests
 * turn on whether a position holds a placeholder, holds a value or lies past the end of its
 * record.
 */
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

#include <gtest/gtest.h>

#include <set>

#include "GroupedArrayTestSupport.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayObjectEnumerator.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayUnfetchedObject.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayUnfetchedSection.h"

namespace {

using base::IndexPath;
using base::Value;

// Sections "S0", "S1" ... of `rows` objects "o<s>.<r>" each (or rowCounts[s] when given); counts every fetch.
class Source : public TAVRSparseGroupedArrayDataSource {
public:
    // Leaves rowCounts empty, which rowsIn takes to mean that each section has `rows` objects.
    Source(std::uint64_t sections, std::uint64_t rows) : sections(sections), rows(rows) {}
    // Members are initialized in the order they are declared, so counts.size() is read before
    // counts is moved from. Declaring rowCounts ahead of sections would break that.
    explicit Source(std::vector<std::uint64_t> counts)
        : sections(counts.size()), rows(0), rowCounts(std::move(counts)) {}

    std::uint64_t countAllSections() override { return sections; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t s) override { return rowsIn(s); }
    // The request is logged before it is checked, so an index that cannot be answered shows up in
    // the log as well.
    Value fetchSectionAtIndex(std::uint64_t s) override {
        sectionFetches.push_back(s);
        // Null is the answer for a failed fetch. fetchableSections can be set below sections, so
        // that the counts promise sections which then cannot be delivered.
        if (s >= sections || s >= fetchableSections) return {};
        return Value("S" + std::to_string(s));
    }
    Value fetchObjectAtIndexPath(const IndexPath& p, TAVRObjectFetchCache& cache) override {
        // Failed requests count as fetches too, which matters to tests that compare the size of
        // this log.
        objectFetches.push_back(p);
        if (p.section() >= sections || p.row() >= rowsIn(p.section()) || missing.contains(p)) return {};
        // Stays within the section: with readAhead 3 and 20 rows, a fetch of row 6 also caches
        // rows 7, 8 and 9, while a fetch of row 18 caches row 19 alone.
        for (std::uint64_t ahead = 1; ahead <= readAhead && p.row() + ahead < rowsIn(p.section()); ++ahead)
            cache.setObject(name(p.section(), p.row() + ahead), IndexPath{p.section(), p.row() + ahead});
        return name(p.section(), p.row());
    }
    // Decides whether a search for an object is put to this source or carried out by the array
    // itself.
    bool answersIndexPathOfObject() const override { return answersLookups; }
    std::optional<IndexPath> indexPathOfObject(const Value& o) override {
        lookups++;
        // Knows a single object, "o1.1"; anything else is reported as absent.
        return o == Value("o1.1") ? std::optional<IndexPath>(IndexPath{1, 1}) : std::nullopt;
    }

    // The text holds both indexes, so a value shows where it came from: section 2, row 50 gives
    // "o2.50".
    static Value name(std::uint64_t s, std::uint64_t r) { return Value("o" + std::to_string(s) + "." + std::to_string(r)); }
    // Given counts win over the common number of rows, and a section beyond them has none.
    std::uint64_t rowsIn(std::uint64_t s) const {
        if (rowCounts.empty()) return rows;
        return s < rowCounts.size() ? rowCounts[s] : 0;
    }

    std::uint64_t sections, rows;
    std::vector<std::uint64_t> rowCounts;
    std::uint64_t fetchableSections = base::kNotFound;
    std::uint64_t readAhead = 0;
    bool answersLookups = false;
    int lookups = 0;
    std::set<IndexPath> missing;
    std::vector<std::uint64_t> sectionFetches;
    std::vector<IndexPath> objectFetches;
};

// A placeholder record is known by its section value, which holds an unfetched-section object
// where a fetched one has a value like "S2".
bool isPlaceholderRecord(const TAVRSectionContainerRef& r) {
    return r->section().asObjectOf<TAVRGroupedArrayUnfetchedSection>() != nullptr;
}

TEST(TAVRSparseGroupedArrayTest, CountingNeverFetchesAndReadingFillsPlaceholders) {
    auto source = std::make_shared<Source>(3, 100);
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    EXPECT_EQ(a->countAllSections(), 3u);
    EXPECT_EQ(a->countAllObjects(), 300u);
    EXPECT_EQ(a->countObjectsInSectionAtIndex(1), 100u);
    // Both logs must still be empty here; the next line is the first read of an object.
    EXPECT_TRUE(source->sectionFetches.empty() && source->objectFetches.empty());

    EXPECT_EQ(a->objectAtIndexPath(IndexPath{2, 50}), Value("o2.50"));
    // Reading an object in a section that has no record yet fetches that section too, but not the
    // ones before it.
    EXPECT_EQ(source->sectionFetches, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(source->objectFetches.size(), 1u);
    const auto& records = a->sectionContainers();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(isPlaceholderRecord(records[0]) && isPlaceholderRecord(records[1]));
    EXPECT_EQ(records[2]->section(), Value("S2"));
    // Row 50 needs 51 places; rows 0 to 49 become placeholders and nothing is fetched for them.
    // Rows 51 to 99 take no place yet.
    ASSERT_EQ(records[2]->objects().size(), 51u);
    for (int r = 0; r < 50; ++r) EXPECT_TRUE(TAVRGroupedArrayUnfetchedObject::isPlaceholder(records[2]->objects()[r]));

    // An object read into a placeholder record leaves its section unfetched...
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 0}), Value("o0.0"));
    // Section 0 already has a record, a placeholder, so the object goes into it and the number of
    // section fetches stays at 1.
    EXPECT_EQ(source->sectionFetches.size(), 1u);
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 0}), Value("o0.0"));  // kept
    EXPECT_EQ(source->objectFetches.size(), 2u);
    // ... until the section is fetched: its record is replaced and the object fetched again.
    EXPECT_EQ(a->sectionAtIndex(0), Value("S0"));
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 0}), Value("o0.0"));
    // One fetch for (2, 50) and two for (0, 0), because the first copy of that object went away
    // with the placeholder record.
    EXPECT_EQ(source->objectFetches.size(), 3u);
    EXPECT_EQ(a->sectionAtIndex(0), Value("S0"));
    // Sections 2 and 0 were fetched once each; the repeated read above was answered from the
    // record.
    EXPECT_EQ(source->sectionFetches.size(), 2u);
}

TEST(TAVRSparseGroupedArrayTest, ObjectsFetchedAheadComeFromTheCacheOnce) {
    auto source = std::make_shared<Source>(1, 20);
    source->readAhead = 3;
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 6}), Value("o0.6"));
    EXPECT_EQ(a->objectFetchCache()->count(), 3u);
    // Row 7 was read ahead with row 6, so it is moved from the cache into the array and the source
    // is not asked again.
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 7}), Value("o0.7"));
    EXPECT_EQ(source->objectFetches.size(), 1u);
    EXPECT_FALSE(a->objectFetchCache()->objectForKey(IndexPath{0, 7}).has_value());  // it left the cache
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 7}), Value("o0.7"));
    // By now the cache has no entry for row 7, so this read was answered by the array's own
    // record.
    EXPECT_EQ(source->objectFetches.size(), 1u);
}

TEST(TAVRSparseGroupedArrayTest, AReadTakesItsPathOutOfTheCacheAndAFailedOneLeavesTheCacheAsItWas) {
    const struct {
        const char* what;
        // An absent entry and an entry that holds null are different cases: std::nullopt puts
        // nothing in the cache, and Value() puts a null there.
        std::optional<Value> entry;  // at (0, 12) before the read
        std::uint64_t rows;          // the section's count
        std::optional<Value> answer;  // none: the read fails
        std::optional<Value> after;   // at (0, 12) after the read
    } cases[] = {
        {"read ahead", Value("ahead"), 20, Value("ahead"), std::nullopt},
        {"null entry, fetched", Value(), 20, Value("o0.12"), std::nullopt},
        {"nothing cached", std::nullopt, 20, Value("o0.12"), std::nullopt},
        {"read ahead beyond the count", Value("ahead"), 10, std::nullopt, Value("ahead")},
        {"null entry beyond the count", Value(), 10, std::nullopt, Value()},
    };
    for (const auto& c : cases) {
        auto source = std::make_shared<Source>(1, c.rows);
        auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
        // Puts the entry in by hand, without a fetch, so each case starts with an array that has
        // read nothing.
        if (c.entry) a->objectFetchCache()->setObject(*c.entry, IndexPath{0, 12});
        if (c.answer) {
            EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 12}), *c.answer) << c.what;
        } else {
            // With a count of 10, row 12 is out of bounds even when the cache has a value for it,
            // so the count decides before the cache does.
            expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{0, 12}); }, "Index out of bounds!");
        }
        // Compares optionals, so an entry holding null is not equal to no entry. The last case
        // therefore requires its null entry to be still there.
        EXPECT_EQ(a->objectFetchCache()->objectForKey(IndexPath{0, 12}), c.after) << c.what;
    }
}

TEST(TAVRSparseGroupedArrayTest, WhatIsReadAheadOfAnObjectTheArrayHoldsIsNotKept) {
    auto source = std::make_shared<Source>(1, 20);
    source->readAhead = 3;
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 6}), Value("o0.6"));  // 7, 8, 9 cached
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 4}), Value("o0.4"));  // 5, 6, 7 read ahead; 6 is held
    // Rows 7, 8 and 9 from the first fetch and row 5 from the second make 4; row 7 came twice and
    // takes one place.
    EXPECT_EQ(a->objectFetchCache()->count(), 4u);
    EXPECT_FALSE(a->objectFetchCache()->objectForKey(IndexPath{0, 6}).has_value());
    EXPECT_EQ(a->objectFetchCache()->objectForKey(IndexPath{0, 5}), Value("o0.5"));
    // Outside a fetch the cache keeps whatever it is given.
    a->objectFetchCache()->setObject(Value("x"), IndexPath{0, 6});
    EXPECT_EQ(a->objectFetchCache()->objectForKey(IndexPath{0, 6}), Value("x"));
    // The array's own object is used before the cache is looked at, so the "x" put there does not
    // replace it.
    EXPECT_EQ(a->objectAtIndexPath(IndexPath{0, 6}), Value("o0.6"));
    EXPECT_EQ(source->objectFetches.size(), 2u);
}

TEST(TAVRSparseGroupedArrayTest, FetchFailures) {
    auto source = std::make_shared<Source>(2, 10);
    // Both rows lie within the count of 10 but cannot be fetched. The read of row 5 below makes
    // places for rows 0 to 5, so row 3 becomes a placeholder while row 8 stays past the end of the
    // record.
    source->missing = {IndexPath{0, 3}, IndexPath{0, 8}};
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    (void)a->objectAtIndexPath(IndexPath{0, 5});
    expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{0, 3}); },
                  "Object fetch failed when attempting to get the object at an index path which contained a placeholder "
                  "object.");
    // The fetch fails as it does for row 3, but no placeholder stands at row 8, so the message is
    // the one for a bad index.
    expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{0, 8}); }, "Index out of bounds!");
    // Row 10 equals the count and is the first one past the end.
    expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{0, 10}); }, "Index out of bounds!");
    expectFailure([&] { (void)a->objectAtIndexPath(std::nullopt); }, "indexPath should not be nil.");
    // A section the data source does not know is asked for at the not-found index.
    source->sectionFetches.clear();
    expectFailure([&] { (void)a->objectAtIndex(0, "nowhere"); }, "Index out of bounds!");
    // The search may ask for other sections first, so only the last request is checked; the log
    // was cleared above to keep earlier requests out.
    EXPECT_EQ(source->sectionFetches.back(), base::kNotFound);
    source->sections = 5;  // counts promise sections that cannot be fetched
    source->fetchableSections = 2;
    (void)a->sectionAtIndex(1);
    // Section 4 is inside the count of 5 but not below the limit of 2, so its fetch gives null and
    // the read fails.
    expectFailure([&] { (void)a->objectAtIndexPath(IndexPath{4, 0}); }, "Index out of bounds!");
}

// A section the data source counts 0 rows is held, counted and answered like any other, wherever it stands.
TEST(TAVRSparseGroupedArrayTest, EmptySectionsAreSectionsWithoutRows) {
    const struct {
        const char* what;
        // The number of rows for each section in turn; a 0 is an empty section.
        std::vector<std::uint64_t> counts;
    } cases[] = {
        {"at the start", {0, 2, 3}},
        {"in the middle", {2, 0, 3}},
        {"at the end", {2, 3, 0}},
        {"several", {0, 0, 2, 0, 1, 0}},
        {"only", {0}},
    };
    for (const auto& c : cases) {
        // Each layout runs with and without reading ahead, since rows from the cache take another
        // way into the records than fetched ones.
        for (const std::uint64_t readAhead : {0, 2}) {
            SCOPED_TRACE(std::string(c.what) + (readAhead ? ", read ahead" : ""));
            // Each call gives a new array over a new source, so nothing fetched by one check can
            // help the next. The local pointer ends with the call, so the array has to keep the
            // source alive.
            const auto make = [&] {
                auto source = std::make_shared<Source>(c.counts);
                source->readAhead = readAhead;
                return TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
            };
            std::vector<std::string> sections, objects;
            std::vector<IndexPath> paths;
            // Works out the expected answers from the counts alone: {0, 2, 3} gives sections S0,
            // S1 and S2 and objects o1.0, o1.1, o2.0, o2.1 and o2.2.
            for (std::uint64_t s = 0; s < c.counts.size(); ++s) {
                sections.push_back("S" + std::to_string(s));
                for (std::uint64_t r = 0; r < c.counts[s]; ++r) {
                    objects.push_back(Source::name(s, r).description());
                    paths.push_back(IndexPath{s, r});
                }
            }
            const std::vector<std::string> reversed(objects.rbegin(), objects.rend());
            // Each layout has at least one section, so the subtraction cannot wrap around.
            const std::uint64_t last = c.counts.size() - 1;

            auto a = make();
            EXPECT_EQ(a->countAllSections(), c.counts.size());
            EXPECT_EQ(a->countAllObjects(), objects.size());
            for (std::uint64_t s = 0; s < c.counts.size(); ++s) {
                EXPECT_EQ(a->countObjectsInSectionAtIndex(s), c.counts[s]) << s;
                EXPECT_EQ(a->objectsInSectionAtIndex(s).size(), c.counts[s]) << s;
                // The row equal to the count is the first one outside, and for an empty section
                // that is row 0.
                expectFailure(
                    [&] {
                        (void)a->objectAtIndexPath(IndexPath{s, c.counts[s]});
                    },
                    "Index out of bounds!");
            }
            EXPECT_EQ(texts(a->allSections()), sections);
            EXPECT_EQ(texts(a->allObjects()), objects);
            std::vector<std::string> seen;
            for (const Value& v : *a) seen.push_back(v.description());
            EXPECT_EQ(seen, objects);
            // Iteration, both enumerators and the reverse walk below must agree on the same rows
            // and step over empty sections at either end.
            EXPECT_EQ(texts(a->objectEnumerator()->allObjects()), objects);
            EXPECT_EQ(texts(a->reverseObjectEnumerator()->allObjects()), reversed);
            std::vector<IndexPath> visited;
            a->enumerateObjectsWithOptions(base::EnumerationReverse, [&](const Value&, const IndexPath& p,
                                                                         bool&) { visited.push_back(p); });
            EXPECT_EQ(visited, std::vector<IndexPath>(paths.rbegin(), paths.rend()));
            // Looks at section 0 alone: with {0, 2, 3} the answer is null, although later sections
            // have rows.
            EXPECT_EQ(a->firstObject(), c.counts[0] ? Source::name(0, 0) : Value());
            // The same holds at the other end: {2, 3, 0} gives null and not the last row of
            // section 1.
            EXPECT_EQ(a->lastObject(), c.counts[last] ? Source::name(last, c.counts[last] - 1) : Value());
            auto copy = std::dynamic_pointer_cast<TAVRSparseGroupedArray>(a->copy());
            ASSERT_TRUE(copy);
            EXPECT_EQ(texts(copy->allObjects()), objects);
            auto data = base::Archiver::archivedData(Value(a));
            ASSERT_TRUE(data.has_value());
            auto back = base::Unarchiver::unarchivedObjectOfClass<TAVRSparseGroupedArray>(*data);
            ASSERT_TRUE(back.has_value() && *back);
            (*back)->setDataSource(a->dataSource());
            // The data source was set again first, since this one does not travel with the
            // archive. Empty sections must not have shifted the restored rows.
            EXPECT_EQ(texts((*back)->allObjects()), objects);

            // Searches by index, on arrays that have fetched nothing yet.
            for (std::size_t i = 0; i < paths.size(); ++i)
                EXPECT_EQ(make()->indexPathOfObject(Value(objects[i])), paths[i]) << objects[i];
            // An object that is nowhere makes the search go through every section, the empty ones
            // included, and end without a path.
            EXPECT_FALSE(make()->indexPathOfObject("o9.9").has_value());
            for (std::uint64_t s = 0; s < c.counts.size(); ++s) {
                // The index counts empty sections as well, so with {0, 2, 3} "S1" is found at 1
                // and not at 0.
                EXPECT_EQ(make()->indexOfSection(Value(sections[s])), s);
                EXPECT_EQ(make()->countObjectsInSection(Value(sections[s])), c.counts[s]);
            }
        }
    }
}

TEST(TAVRSparseGroupedArrayTest, ASectionPlaceholderThatCannotBeFetchedFails) {
    auto source = std::make_shared<Source>(3, 2);
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    (void)a->sectionAtIndex(2);
    // Reading section 2 has left placeholders for sections 0 and 1. Lowering the count now makes
    // the source answer null for section 1.
    source->sections = 1;
    // A placeholder stands at index 1, so the failure is reported as a failed section fetch and
    // not as a bad index.
    expectFailure([&] { (void)a->sectionAtIndex(1); },
                  "Section fetch failed when attempting to get the section at an index which contained a placeholder "
                  "section.");
}

TEST(TAVRSparseGroupedArrayTest, LookupsAnsweredByTheDataSourceFetchNothing) {
    auto source = std::make_shared<Source>(3, 5);
    source->answersLookups = true;
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    EXPECT_TRUE(a->containsObject("o1.1"));
    EXPECT_FALSE(a->containsObject("zz"));
    // One lookup for each of the two questions, the one answered with "no" included; the array
    // does not go on to search by itself.
    EXPECT_EQ(source->lookups, 2);
    EXPECT_TRUE(source->objectFetches.empty() && source->sectionFetches.empty());
    source->answersLookups = false;
    EXPECT_EQ(a->indexPathOfObject("o1.1"), (IndexPath{1, 1}));  // the search fetches in order
    // The search takes the five objects of section 0, then o1.0 and o1.1, and stops at the match:
    // 5 + 2 = 7 fetches.
    EXPECT_EQ(source->objectFetches.size(), 7u);
    EXPECT_EQ(a->indexOfSection("S2"), 2u);
}

TEST(TAVRSparseGroupedArrayTest, WholeArrayReadsFetchWhatTheyTouch) {
    auto source = std::make_shared<Source>(2, 3);
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    std::vector<std::string> seen;
    for (const Value& v : *a) seen.push_back(v.description());
    EXPECT_EQ(seen, (std::vector<std::string>{"o0.0", "o0.1", "o0.2", "o1.0", "o1.1", "o1.2"}));
    EXPECT_EQ(texts(a->reverseObjectEnumerator()->allObjects()).front(), "o1.2");
    a->disableMassFetchAssertionsAndPerform([&] {
        // The flag is set just while the function runs; the check after the call shows that it has
        // been put back.
        EXPECT_TRUE(a->disableMassFetchAssertions());
        EXPECT_EQ(texts(a->allSections()), (std::vector<std::string>{"S0", "S1"}));
    });
    EXPECT_FALSE(a->disableMassFetchAssertions());
    auto plain = TAVRGroupedArray::literal(base::Array{"S0", strings({"o0.0", "o0.1", "o0.2"}), "S1",
                                                       strings({"o1.0", "o1.1", "o1.2"})});
    EXPECT_TRUE(a->isEqual(*plain));
    // Equality is checked from both sides, since either kind of array may be the one that
    // compares. The plain array holds all its rows from the start, the sparse one got them by
    // fetching.
    EXPECT_TRUE(plain->isEqual(*a));
}

TEST(TAVRSparseGroupedArrayTest, RefusedOperations) {
    auto a = TAVRSparseGroupedArray::groupedArray();
    expectFailure([] { TAVRSparseGroupedArray::literal(base::Array{}); },
                  "TAVRSparseGroupedArray does not support the literal syntax.");
    // The same array serves as the argument here and below; it is the kind of initializer that is
    // refused, with or without copying the items.
    expectFailure([&] { TAVRSparseGroupedArray::makeWithGroupedArray(*a); },
                  "TAVRSparseGroupedArray does not support the initWithGroupedArray: initializer.");
    expectFailure([&] { TAVRSparseGroupedArray::makeWithGroupedArray(*a, true); },
                  "TAVRSparseGroupedArray does not support the initWithGroupedArray:copyItems: initializer.");
    expectFailure([&] { (void)a->mutableCopy(); }, "TAVRSparseGroupedArray does not support mutable copying.");
    // An array without a data source counts no sections.
    EXPECT_EQ(a->countAllSections(), 0u);
}

TEST(TAVRSparseGroupedArrayTest, CopiesHoldWhatWasFetched) {
    auto source = std::make_shared<Source>(3, 4);
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    (void)a->objectAtIndexPath(IndexPath{1, 1});

    auto copy = std::dynamic_pointer_cast<TAVRSparseGroupedArray>(a->copy());
    ASSERT_TRUE(copy);
    // The copy shares the source and can go on fetching, while its records are its own.
    EXPECT_EQ(copy->dataSource(), source);
    (void)copy->objectAtIndexPath(IndexPath{2, 0});
    EXPECT_EQ(copy->sectionContainers().size(), 3u);
    // The copy's read of section 2 added a third record there; this array still has the two that
    // its read of section 1 made.
    EXPECT_EQ(a->sectionContainers().size(), 2u);  // independent records

    auto filtered = a->filteredGroupedArrayUsingSectionPredicate([](const Value&) { return true; }, {});
    // Filtering works on the records held and not on the source's count of 3, and it passes the
    // placeholder of section 0 on as it is.
    ASSERT_EQ(filtered->countAllSections(), 2u);
    EXPECT_TRUE(filtered->sectionAtIndex(0).asObjectOf<TAVRGroupedArrayUnfetchedSection>());
    auto sorted = a->sortedGroupedArrayUsingSectionComparator({}, {});
    // The source counts 3 * 4 = 12 objects, but sorting takes the held places alone and fetches
    // nothing to fill them.
    EXPECT_EQ(sorted->countAllObjects(), 3u);  // one placeholder, then a placeholder and o1.1
}

TEST(TAVRSparseGroupedArrayTest, ArchiveKeepsRecordsAndPlaceholders) {
    auto source = std::make_shared<Source>(2, 4);
    auto a = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    (void)a->objectAtIndexPath(IndexPath{1, 2});
    auto data = base::Archiver::archivedData(Value(a));
    ASSERT_TRUE(data.has_value()) << data.error().description();
    auto back = base::Unarchiver::unarchivedObjectOfClass<TAVRSparseGroupedArray>(*data);
    // error() is read only when there is no result; a null pointer inside a result prints no text.
    ASSERT_TRUE(back.has_value() && *back) << (back ? "" : back.error().description());
    const auto& records = (*back)->sectionContainers();
    ASSERT_EQ(records.size(), 2u);
    // The restored placeholder equals one made for index 0, so the archive has kept the index it
    // stands for.
    EXPECT_EQ(records[0]->section(), Value(TAVRGroupedArrayUnfetchedSection::unfetchedSectionAtIndex(0)));
    EXPECT_EQ(records[1]->objects().size(), 3u);
    // Pointers are compared here, so unarchiving must give back the one shared placeholder and not
    // a new object like it.
    EXPECT_EQ(records[1]->objects()[0].asObject(), TAVRGroupedArrayUnfetchedObject::sharedInstance());
    EXPECT_EQ(records[1]->objects()[2], Value("o1.2"));
    EXPECT_FALSE((*back)->dataSource());  // this data source cannot be archived
    // The object was archived with its record, so it can be read without a data source.
    EXPECT_EQ((*back)->objectAtIndexPath(IndexPath{1, 2}), Value("o1.2"));
    // Row 1 came back as a placeholder, and with no source to ask, reading it fails like any other
    // failed fetch.
    expectFailure([&] { (void)(*back)->objectAtIndexPath(IndexPath{1, 1}); },
                  "Object fetch failed when attempting to get the object at an index path which contained a placeholder "
                  "object.");
}

}  // namespace
