#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/IndexPath.h"
#include "base/Object.h"
#include "base/Value.h"
#include "sql/ResultSet.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArrayDataSource.h"

class TAVRGroupedArray;
class ZKPPerformanceTimer;
class ZKPResultSetDataExchange;
namespace base {
class Class;
}
namespace sql {
class Database;
}

// Base of the families' list data sources. A list's rows are ids in a work table of the cache (or in
// another grouped array), in display order; a row asked for is read with a window of its neighbours in
// one query, and the neighbours go into the grouped array's cache. Reads run on the asking thread,
// through that thread's connection; a data source belongs to one grouped array.
class ZKPAdvancedReportDataSource : public base::Object, public TAVRSparseGroupedArrayDataSource {
public:
    // A section's rows in the work table: the position of its first row (from 0) and its row count.
    struct SectionRange {
        std::uint64_t location = 0;
        std::uint64_t length = 0;
    };
    using QueryProcessingBlock = std::function<void(const std::shared_ptr<base::Object>& row)>;

    static constexpr std::int64_t kMinimumWindow = 1;
    static constexpr std::int64_t kMaximumWindow = 1000;

    std::string className() const override { return "ZKPAdvancedReportDataSource"; }

    // Rows per window, read clamped to 1..1000.
    std::int64_t totalNumRowsToReadFromDBTable() const;
    void setTotalNumRowsToReadFromDBTable(std::int64_t rows) { totalNumRowsToReadFromDBTable_ = rows; }
    std::int64_t totalNumRowsToReadFromGroupedArray() const;
    void setTotalNumRowsToReadFromGroupedArray(std::int64_t rows) { totalNumRowsToReadFromGroupedArray_ = rows; }

    // Run on each row object right after it was read. [none]
    const QueryProcessingBlock& queryProcessingBlock() const { return queryProcessingBlock_; }
    void setQueryProcessingBlock(QueryProcessingBlock block) { queryProcessingBlock_ = std::move(block); }

    // ---- TAVRSparseGroupedArrayDataSource [0, 0, none, none]

    std::uint64_t countAllSections() override { return 0; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override { return 0; }
    base::Value fetchSectionAtIndex(std::uint64_t) override { return {}; }
    base::Value fetchObjectAtIndexPath(const base::IndexPath&, TAVRObjectFetchCache&) override { return {}; }

    // The ids of `rowLimit` rows of the section from `firstRow` (within the section), in display order,
    // for the reader by identifiers. [none]
    virtual std::vector<base::Value> listOfIdsToQuery(std::uint64_t firstRow, std::uint64_t rowLimit,
                                                      const base::Value& section);

    // ---- Readers for the families. The row class is a registered class whose instances are
    // ZKPAdvancedReportThinObjects; its properties are filled by column position.

    // The row at the index path, read from the work table with a window of its section's neighbours,
    // which go into `cache` when one is given. None when the row did not come back.
    base::Value queryForObjectOfClass(const base::Class& rowClass, const base::IndexPath& indexPath,
                                      std::string_view table, SectionRange sectionRange,
                                      TAVRObjectFetchCache* cache);
    // Every row of the table, in rowid order.
    std::vector<std::shared_ptr<base::Object>> queryAllObjectsOfClass(const base::Class& rowClass,
                                                                      std::string_view table);
    // The row at the index path, read by the ids listOfIdsToQuery gives for a window around it (the
    // section object is the grouped array's at the index path's section). Ids without a row are left out.
    base::Value queryForObjectOfClass(const base::Class& rowClass, const base::IndexPath& indexPath,
                                      const TAVRGroupedArray& groupedArray, SectionRange sectionRange,
                                      TAVRObjectFetchCache* cache);

private:
    struct Window {
        std::uint64_t firstPosition = 0;  // in the table
        std::uint64_t firstRow = 0;       // within the section
        std::uint64_t rows = 0;
        std::uint64_t place = 0;          // of the asked row in the window
    };
    static Window windowFor(std::int64_t size, const base::IndexPath& indexPath, SectionRange range);
    // Leaves out the window's first and last rows that the cache would not keep (the grouped array holds
    // them already): they would be read only to be dropped. The asked row stays.
    static void trimRefused(Window& window, std::uint64_t section, const TAVRObjectFetchCache& cache);
    // What the window reader of a row class and table needs, made at its first window and kept: the
    // class's statement and its columns' readers do not change between windows.
    struct TableRead {
        const base::Class* rowClass = nullptr;
        std::string table;
        std::string sql;
        std::vector<std::shared_ptr<ZKPResultSetDataExchange>> descriptors;
    };
    // None when the class's instances are not row objects.
    const TableRead* tableReadFor(const base::Class& rowClass, std::string_view table);
    // The result set whose next rows are the window's: the last window's statement read on when the window
    // starts where that one stopped, else the statement run anew. None when it cannot run.
    std::optional<sql::ResultSet> windowRows(sql::Database& db, const TableRead& plan, const Window& window,
                                             SectionRange range);
    // The statement left open in the connection's kept read after a window: its number there (0 for none),
    // the position of its next row and the end of the section it runs to.
    struct Cursor {
        std::uint64_t number = 0;
        std::uint64_t next = 0;
        std::uint64_t end = 0;
    };
    // The timer of the reads, made at the first and started afresh for each.
    ZKPPerformanceTimer& startReadTimer();
    void logRead(ZKPPerformanceTimer& timer, const base::IndexPath& indexPath, std::size_t rows) const;

    std::int64_t totalNumRowsToReadFromDBTable_ = 15;
    std::int64_t totalNumRowsToReadFromGroupedArray_ = 12;
    QueryProcessingBlock queryProcessingBlock_;
    std::shared_ptr<ZKPPerformanceTimer> readTimer_;
    std::optional<TableRead> tableRead_;
    Cursor cursor_;
    // A window's neighbours on their way into the cache (kept for its buffer).
    std::vector<std::pair<base::IndexPath, base::Value>> neighbours_;
};
