/*
 * Checks how a data source turns a request for one row into a read of a window of rows, hands back
 * the asked row and leaves its neighbours in a cache. Two readers are covered: one selects a rowid
 * range from a work table, the other asks the data source for a list of ids and selects the rows
 * having them. Later tests put a sparse grouped array on top, so that scrolling shows which rows
 * are read and when. The last test is separate and follows parent ids up a hierarchy to its top
 * element.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"
#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/ClassBuilder.h"
#include "base/Error.h"
#include "sql/Database.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

// A row of the work table "work": its position (its rowid) and its name, the row's id.
class WorkRow : public ZKPAdvancedReportThinObjectBase {
public:
    // The same string as the one given to the ClassBuilder below; change both together.
    std::string className() const override { return "ZKPAdvancedReportDataSourceTestRow"; }
    // These names become the SELECT's column list and are also the property names registered
    // below, which is how the column pos ends up in the member rowId.
    std::vector<std::string> fieldNames() const override { return {"pos", "name"}; }
    // The ids of a window take the place of %@. The statement has no ORDER BY, so the order of the
    // result says nothing about which row belongs to which id.
    std::optional<std::string> queryStringForRowFromGroupedArray() const override {
        return "SELECT pos, name FROM work WHERE name IN (%@)";
    }
    // Names the property that holds a row's id, by which a row that was read can be matched to the
    // id it was asked for.
    std::optional<std::string> objectIdKeyPath() const override { return "name"; }
    std::int64_t rowId = 0;
    std::string name;
};
const base::Class& kWorkRow = base::ClassBuilder<WorkRow, ZKPAdvancedReportThinObjectBase>(
                                  "ZKPAdvancedReportDataSourceTestRow")
                                  .property("pos", &WorkRow::rowId)
                                  .property("name", &WorkRow::name);

// A row of the same table read by its name alone.
class NameRow : public ZKPAdvancedReportThinObjectBase {
public:
    std::string className() const override { return "ZKPAdvancedReportDataSourceTestNameRow"; }
    std::vector<std::string> fieldNames() const override { return {"name"}; }
    std::string name;
};
const base::Class& kNameRow = base::ClassBuilder<NameRow, ZKPAdvancedReportThinObjectBase>(
                                  "ZKPAdvancedReportDataSourceTestNameRow")
                                  .property("name", &NameRow::name);

// Gives -1 for a value that is not a WorkRow. The tables here hold positive positions, so -1 can't
// be mistaken for a row.
std::int64_t rowIdOf(const base::Value& value) {
    auto row = value.asObjectOf<WorkRow>();
    return row ? row->rowId : -1;
}

// One section of the table's rows, read through the work-table reader; ids read through the id reader
// come from a list the test sets.
class WorkSource : public ZKPAdvancedReportDataSource {
public:
    std::uint64_t countAllSections() override { return 1; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override { return count; }
    base::Value fetchSectionAtIndex(std::uint64_t) override { return base::Value("all"); }
    // Counts its calls, so a test can tell a row served from the array's cache from one that
    // needed a read. The range {0, count} is the section's start in the table and its length.
    base::Value fetchObjectAtIndexPath(const base::IndexPath& path, TAVRObjectFetchCache& cache) override {
        ++fetches;
        return queryForObjectOfClass(kWorkRow, path, "work", {0, count}, &cache);
    }
    // Keeps the arguments for the test to check, then returns the ids of the window, stopping at
    // the end of the list. With 30 ids, a call for 12 rows from row 25 would give 5.
    std::vector<base::Value> listOfIdsToQuery(std::uint64_t firstRow, std::uint64_t rowLimit,
                                              const base::Value& section) override {
        askedFirstRow = firstRow;
        askedRows = rowLimit;
        askedSection = section.stringValue();
        std::vector<base::Value> out;
        for (std::uint64_t i = firstRow; i < firstRow + rowLimit && i < ids.size(); ++i) out.emplace_back(ids[i]);
        return out;
    }
    // Used twice: as the section size the array sees and as the length of the range the window
    // must stay in. A test that reads through the array sets it first.
    std::uint64_t count = 0;
    int fetches = 0;
    std::vector<std::string> ids;
    std::uint64_t askedFirstRow = 0, askedRows = 0;
    std::string askedSection;
};

// The two readers have separate window sizes, 15 rows for the table and 12 for the ids unless set.
TEST(ZKPAdvancedReportDataSourceTest, WindowSizesReadClampedTo1Through1000) {
    WorkSource source;
    EXPECT_EQ(source.totalNumRowsToReadFromDBTable(), 15);
    EXPECT_EQ(source.totalNumRowsToReadFromGroupedArray(), 12);
    // Pairs of the value set and the value read back: 0 and -3 come back as 1, 5000 as 1000, and
    // both limits are themselves allowed.
    const struct {
        std::int64_t stored, read;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {40, 40}, {1000, 1000}, {5000, 1000}};
    for (const auto& c : cases) {
        source.setTotalNumRowsToReadFromDBTable(c.stored);
        source.setTotalNumRowsToReadFromGroupedArray(c.stored);
        EXPECT_EQ(source.totalNumRowsToReadFromDBTable(), c.read) << c.stored;
        EXPECT_EQ(source.totalNumRowsToReadFromGroupedArray(), c.read) << c.stored;
    }
}

TEST(ZKPAdvancedReportDataSourceTest, StatementsSelectTheFieldsInRowidOrder) {
    // ?2 is the number of positions to skip and ?1 the number of rows. With ?2 = 113 and ?1 = 15
    // the statement reads rowids 114 to 128. As it selects by rowid and not by OFFSET, a row's
    // position matches its rowid only while the table's rowids run from 1 without gaps.
    WorkRow row;
    EXPECT_EQ(row.queryStringForRowFromTable("t"),
              "SELECT pos, name FROM t WHERE t.rowid > (?2) AND t.rowid <= (?2 + ?1) ORDER BY t.rowid");
    EXPECT_EQ(row.queryStringForAllRowsFromTable("t"), "SELECT pos, name FROM t ORDER BY t.rowid");
    // The base class has no fields, no statement for ids and no id property, so a row class has to
    // supply these itself before the id reader can use it.
    ZKPAdvancedReportThinObjectBase base;
    EXPECT_TRUE(base.fieldNames().empty());
    EXPECT_FALSE(base.queryStringForRowFromGroupedArray());
    EXPECT_FALSE(base.objectIdKeyPath());
}

class ZKPAdvancedReportDataSourceDBTest : public accessortest::AccessorTest {
protected:
    // Makes the table anew so that rowids start at 1 and pos equals the rowid, which the expected
    // numbers below rely on. One transaction spans the inserts, so they are committed together. A
    // failed ASSERT leaves this helper but not the test that called it.
    void fillWork(int rows) {
        ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE IF EXISTS work"));
        ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE work (pos INTEGER, name VARCHAR)"));
        ASSERT_TRUE(manager->beginTransaction());
        for (int i = 1; i <= rows; ++i)
            ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO work (pos, name) VALUES (?, ?)",
                                                  {base::Value(std::int64_t{i}), base::Value("n" + std::to_string(i))}));
        ASSERT_TRUE(manager->commit());
    }
    // The rowids the cache holds for rows of section 0, in row order.
    static std::vector<std::int64_t> cached(TAVRObjectFetchCache& cache, std::uint64_t rows) {
        std::vector<std::int64_t> out;
        for (std::uint64_t r = 0; r < rows; ++r)
            if (auto value = cache.objectForKey(base::IndexPath{0, r})) out.push_back(rowIdOf(*value));
        return out;
    }
};

// Both ends are included. A skip outside the range removes nothing: range(102, 115, 101) gives 14
// values, as does range(114, 128, 121).
std::vector<std::int64_t> range(std::int64_t from, std::int64_t to, std::int64_t skip) {
    std::vector<std::int64_t> out;
    for (auto i = from; i <= to; ++i)
        if (i != skip) out.push_back(i);
    return out;
}

TEST_F(ZKPAdvancedReportDataSourceDBTest, AWindowIsCentredOnTheRowAndKeptInsideItsSection) {
    fillWork(200);
    // The section starts after 100 rows, so its row r has rowid 101 + r. For row 20 the window of
    // 15 starts at 20 - 7 = 13, which gives rowids 114 to 128. For row 0 the start stays at 0 and
    // the window keeps its full 15 rows. For row 38 it starts at 31 and is cut at the section's
    // last row, 39.
    const struct {
        std::uint64_t row;
        std::int64_t answer;
        std::vector<std::int64_t> cachedRowIds;
    } cases[] = {
        {0, 101, range(102, 115, 101)},   // rows 0..14, the asked one first
        {20, 121, range(114, 128, 121)},  // rows 13..27, the asked one eighth
        {38, 139, range(132, 140, 139)},  // rows 31..39: 9 rows, the asked one eighth
    };
    for (const auto& c : cases) {
        // Source and cache are new for each case, so nothing read for one row can show up in the
        // next.
        WorkSource source;
        int processed = 0;
        source.setQueryProcessingBlock([&](const std::shared_ptr<base::Object>&) { ++processed; });
        TAVRObjectFetchCache cache;
        const auto answer = source.queryForObjectOfClass(kWorkRow, base::IndexPath{0, c.row}, "work", {100, 40}, &cache);
        EXPECT_EQ(rowIdOf(answer), c.answer) << c.row;
        EXPECT_EQ(cached(cache, 40), c.cachedRowIds) << c.row;
        // The asked row is returned and not cached, yet the processing block sees it too, hence
        // the one more: 15, 15 and 9 calls.
        EXPECT_EQ(processed, static_cast<int>(c.cachedRowIds.size()) + 1) << c.row;
    }
}

TEST_F(ZKPAdvancedReportDataSourceDBTest, AShortWindowAnswersNoneForAMissingRowAndCachesOnlyWhatItRead) {
    fillWork(105);
    WorkSource source;
    TAVRObjectFetchCache cache;
    // Row 10 of (100, 40): positions 103..117 asked, rowids 104 and 105 there.
    EXPECT_TRUE(source.queryForObjectOfClass(kWorkRow, base::IndexPath{0, 10}, "work", {100, 40}, &cache).isNull());
    // The asked row would be rowid 111, which the table of 105 rows lacks, so the answer is null.
    // The rows that were found are still cached under their own index paths.
    EXPECT_EQ(cached(cache, 40), (std::vector<std::int64_t>{104, 105}));
    // The count shows that the missing rows of the window leave no placeholder in the cache.
    EXPECT_EQ(cache.count(), 2u);
    // Without a cache the answer alone.
    EXPECT_EQ(rowIdOf(source.queryForObjectOfClass(kWorkRow, base::IndexPath{0, 4}, "work", {100, 40}, nullptr)), 105);
}

TEST_F(ZKPAdvancedReportDataSourceDBTest, OneDataSourceReadsEachTableAndClassItIsAskedFor) {
    fillWork(30);
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE IF EXISTS other"));
    // Adding 1000 to pos makes the answer itself show which table it came from, while the rows
    // stay in the same places.
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE other AS SELECT pos + 1000 AS pos, name FROM work ORDER BY rowid"));
    WorkSource source;
    const struct {
        const base::Class* rowClass;
        const char* table;
        std::uint64_t row;
        std::int64_t answer;
    } cases[] = {
        {&kWorkRow, "work", 3, 4},
        {&kWorkRow, "other", 3, 1004},
        {&kWorkRow, "other", 20, 1021},
        {&kWorkRow, "work", 20, 21},
        {&kNameRow, "work", 5, -1},  // another class: its own statement, its own row objects
        {&kWorkRow, "work", 5, 6},
    };
    for (const auto& c : cases) {
        // Cache keys are index paths and don't include the table, so row 20 of other and row 20 of
        // work would collide in a shared cache.
        TAVRObjectFetchCache cache;
        const auto answer = source.queryForObjectOfClass(*c.rowClass, base::IndexPath{0, c.row}, c.table, {0, 30}, &cache);
        EXPECT_EQ(rowIdOf(answer), c.answer) << c.table << " " << c.row;
        // rowIdOf gives -1 here because the object is a NameRow, so the row is checked by its
        // name: row 5 is the sixth, n6.
        if (c.rowClass == &kNameRow) {
            auto row = answer.asObjectOf<NameRow>();
            ASSERT_TRUE(row) << c.row;
            EXPECT_EQ(row->name, "n6");
        }
    }
}

TEST_F(ZKPAdvancedReportDataSourceDBTest, AllRowsComeInRowidOrder) {
    fillWork(5);
    WorkSource source;
    const auto all = source.queryAllObjectsOfClass(kWorkRow, "work");
    ASSERT_EQ(all.size(), 5u);
    // The list holds base pointers; the cast holds because the rows were asked for as kWorkRow.
    EXPECT_EQ(std::static_pointer_cast<WorkRow>(all[4])->name, "n5");
}

TEST_F(ZKPAdvancedReportDataSourceDBTest, TheIdReaderSkipsIdsWithoutARow) {
    fillWork(30);
    // The section's value, letters, is what the data source later gets as the section when it is
    // asked for ids.
    auto sections = TAVRMutableGroupedArray::groupedArray();
    sections->addObject(base::Value("x"), base::Value("letters"));
    WorkSource source;
    // Row r gets the id n(r + 1), except row 11, whose id matches no row of the table.
    for (int i = 1; i <= 30; ++i) source.ids.push_back(i == 12 ? "gone" : "n" + std::to_string(i));
    TAVRObjectFetchCache cache;
    // Row 10 with N 12: rows 4..15, the asked one seventh.
    const auto answer = source.queryForObjectOfClass(kWorkRow, base::IndexPath{0, 10}, *sections, {0, 30}, &cache);
    // The window of 12 starts half its size before the asked row: 10 - 6 = 4.
    EXPECT_EQ(source.askedFirstRow, 4u);
    EXPECT_EQ(source.askedRows, 12u);
    EXPECT_EQ(source.askedSection, "letters");
    EXPECT_EQ(rowIdOf(answer), 11);
    // Rows 4 to 15 are rowids 5 to 16. Rowid 11 is missing because it is the answer, and 12
    // because its id was replaced.
    EXPECT_EQ(cached(cache, 30), (std::vector<std::int64_t>{5, 6, 7, 8, 9, 10, 13, 14, 15, 16}));
    // The asked row's id has no row: none.
    EXPECT_TRUE(source.queryForObjectOfClass(kWorkRow, base::IndexPath{0, 11}, *sections, {0, 30}, nullptr).isNull());
}

TEST_F(ZKPAdvancedReportDataSourceDBTest, UnderASparseGroupedArrayOneWindowServesItsNeighbours) {
    fillWork(40);
    auto source = std::make_shared<WorkSource>();
    source->count = 40;
    auto array = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    EXPECT_EQ(rowIdOf(array->objectAtIndexPath(base::IndexPath{0, 0})), 1);
    // Row 0's window covered rows 0 to 14, so these 14 rows come from the cache and the fetch
    // count stays at 1. Row 20 lies outside it and costs a second fetch.
    for (std::uint64_t row = 1; row < 15; ++row) EXPECT_EQ(rowIdOf(array->objectAtIndexPath(base::IndexPath{0, row})), row + 1);
    EXPECT_EQ(source->fetches, 1);
    EXPECT_EQ(rowIdOf(array->objectAtIndexPath(base::IndexPath{0, 20})), 21);
    EXPECT_EQ(source->fetches, 2);
    // A row beyond the data source's count.
    try {
        (void)array->objectAtIndexPath(base::IndexPath{0, 40});
        ADD_FAILURE() << "no failure";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "Index out of bounds!");
    }
}

// Scrolling down a list: each window reads the rows the array does not hold yet, and every write that
// landed before it was asked for.
TEST_F(ZKPAdvancedReportDataSourceDBTest, ScrollingReadsTheRowsNotHeldAndEveryWriteLandedBefore) {
    fillWork(40);
    auto source = std::make_shared<WorkSource>();
    source->count = 40;
    int processed = 0;
    // Counts the rows really read, which shows overlapping windows that the fetch count alone
    // would hide.
    source->setQueryProcessingBlock([&](const std::shared_ptr<base::Object>&) { ++processed; });
    auto array = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    const auto nameAt = [&](std::uint64_t row) {
        auto object = array->objectAtIndexPath(base::IndexPath{0, row}).asObjectOf<WorkRow>();
        return object ? object->name : std::string("none");
    };
    for (std::uint64_t row = 0; row <= 15; ++row) EXPECT_EQ(nameAt(row), "n" + std::to_string(row + 1));
    // Rows 0..14, then for row 15 rows 15..22 of its window 8..22.
    EXPECT_EQ(source->fetches, 2);
    // 15 rows for the first window and 8 for the second, since rows 8 to 14 of that one were
    // already held.
    EXPECT_EQ(processed, 23);

    // A second connection to the same file, so the write doesn't pass through the manager or the
    // data source.
    sql::Database other(*manager->getDBFileName());
    ASSERT_TRUE(other.open());
    // Position 22 is row 21, already held, and keeps its old name n22 in the loop below. Position
    // 24 is row 23, not yet read.
    ASSERT_TRUE(other.executeUpdate("UPDATE work SET name = 'renamed' WHERE pos IN (22, 24)"));
    // (rows 16..22 were read ahead before the write)
    for (std::uint64_t row = 16; row <= 22; ++row) EXPECT_EQ(nameAt(row), "n" + std::to_string(row + 1));
    // Row 23 is the first one not held. Of its window 16 to 30, rows 23 to 30 are read now, after
    // the write, so the new name appears.
    EXPECT_EQ(nameAt(23), "renamed");
    EXPECT_EQ(source->fetches, 3);
    for (std::uint64_t row = 24; row <= 39; ++row) EXPECT_EQ(nameAt(row), "n" + std::to_string(row + 1));
    // Two more windows finish the list: row 31 reads 31 to 38 and row 39 reads itself. 23 + 8 + 8
    // + 1 = 40, so each row was read once.
    EXPECT_EQ(processed, 40);
}

// The contact id serves as the element id. A parent of nullopt marks a top element.
std::shared_ptr<ZKPCustomerHierarchyObject> node(const std::string& id, std::optional<std::string> parent) {
    auto object = std::make_shared<ZKPCustomerHierarchyObject>();
    object->setContactId(id);
    object->setParentId(std::move(parent));
    return object;
}

TEST(ZKPAdvancedReportThinObjectBaseTest, AGrandchildResolvesToItsTopElementAndRecordsItsId) {
    // Each key equals its node's id, because parents are looked up in the map by id. C leads
    // through B to A; O names a parent that the map lacks.
    const ZKPHierarchy hierarchy{{"A", node("A", std::nullopt)}, {"B", node("B", "A")}, {"C", node("C", "B")},
                                 {"O", node("O", "missing")}};
    auto& grandchild = *hierarchy.at("C");
    auto top = ZKPAdvancedReportThinObjectBase::findRootParentOfHierarchyElement(grandchild, hierarchy);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->elementId(), "A");
    EXPECT_EQ(grandchild.rootParentId(), "A");
    // Answered from the recorded id next time, and none when the hierarchy lacks it.
    EXPECT_EQ(ZKPAdvancedReportThinObjectBase::findRootParentOfHierarchyElement(grandchild, hierarchy), top);
    // S has the parent A, which would lead to a top element, but the id already recorded takes
    // precedence, and as the map has no such entry the answer is none.
    auto stray = node("S", "A");
    stray->setRootParentId("gone");
    EXPECT_FALSE(ZKPAdvancedReportThinObjectBase::findRootParentOfHierarchyElement(*stray, hierarchy));
    // A top element, and one whose parent is missing, have none and record nothing.
    for (const char* id : {"A", "O"}) {
        EXPECT_FALSE(ZKPAdvancedReportThinObjectBase::findRootParentOfHierarchyElement(*hierarchy.at(id), hierarchy));
        EXPECT_FALSE(hierarchy.at(id)->rootParentId());
    }
    // A loop in the data ends.
    const ZKPHierarchy loop{{"X", node("X", "Y")}, {"Y", node("Y", "X")}};
    EXPECT_TRUE(ZKPAdvancedReportThinObjectBase::findRootParentOfHierarchyElement(*loop.at("X"), loop));
}

}  // namespace
