/*
 * Reads rows for a sectioned list from the database a window at a time, answering the asked row
 * and handing its neighbours to the cache so that later requests need no query. One path reads a
 * work table by position and can carry a statement on from one window to the next; the other asks
 * for a list of ids and matches the rows back to them. The read plan, kept cursor, neighbour
 * buffer and timer live in the object between calls, so one read affects how the next one runs.
 */
#include "AdvancedReports/ZKPAdvancedReportDataSource.h"

#include <algorithm>
#include <unordered_map>

#include "AdvancedReports/ZKPAdvancedReportThinObject.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPDatabase.h"
#include "db/ZKPResultSetDataExchange.h"
#include "sql/Database.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPAdvancedReportDataSource>::lazy(
    "ZKPAdvancedReportDataSource", [](base::ClassBuilder<ZKPAdvancedReportDataSource>& c) {
        c.protocol("TAVRSparseGroupedArrayDataSource");
    });

// Settings are clamped when read, so a value below the minimum is raised before windowFor casts
// the size to unsigned.
std::int64_t clampedWindow(std::int64_t rows) {
    return std::clamp(rows, ZKPAdvancedReportDataSource::kMinimumWindow, ZKPAdvancedReportDataSource::kMaximumWindow);
}

// A fresh instance of the row class, which answers the class's statements; none for another kind of class.
std::shared_ptr<ZKPAdvancedReportThinObject> prototypeOf(const base::Class& rowClass) {
    return std::dynamic_pointer_cast<ZKPAdvancedReportThinObject>(rowClass.makeInstance());
}
}  // namespace

std::int64_t ZKPAdvancedReportDataSource::totalNumRowsToReadFromDBTable() const {
    return clampedWindow(totalNumRowsToReadFromDBTable_);
}

std::int64_t ZKPAdvancedReportDataSource::totalNumRowsToReadFromGroupedArray() const {
    return clampedWindow(totalNumRowsToReadFromGroupedArray_);
}

std::vector<base::Value> ZKPAdvancedReportDataSource::listOfIdsToQuery(std::uint64_t, std::uint64_t,
                                                                       const base::Value&) {
    // With this empty answer the grouped-array read stops before it makes a query.
    return {};
}

// Centres the window on the asked row, or starts it at row 0 when the row lies in the first half.
// With size 50, row 10 gives firstRow 0 and place 10; row 100 gives firstRow 75 and place 25. Rows
// count within the section, positions within the whole table, and firstRow + place is the asked
// row in both cases.
ZKPAdvancedReportDataSource::Window ZKPAdvancedReportDataSource::windowFor(std::int64_t size,
                                                                           const base::IndexPath& indexPath,
                                                                           SectionRange range) {
    const auto n = static_cast<std::uint64_t>(size);
    const std::uint64_t half = n / 2;
    const std::uint64_t row = indexPath.row();
    Window window;
    if (row < half) {
        window.firstRow = 0;
        window.place = row;
    } else {
        window.firstRow = row - half;
        window.place = half;
    }
    window.firstPosition = range.location + window.firstRow;
    const std::uint64_t end = range.location + range.length;
    // Cut at the section's end: location 200, length 120 and firstRow 75 give position 275 and 45
    // rows instead of 50. The comparison keeps the unsigned subtraction from wrapping when the
    // window starts past the end, which gives 0 rows.
    window.rows = end > window.firstPosition ? std::min(n, end - window.firstPosition) : 0;
    return window;
}

void ZKPAdvancedReportDataSource::trimRefused(Window& window, std::uint64_t section, const TAVRObjectFetchCache& cache) {
    if (window.rows <= window.place) return;  // (the asked row is past the rows: nothing is kept)
    // (the asked row stays)
    const std::uint64_t after = window.rows - window.place - 1;
    // The lambda counts inward from the last row, so a refused run found here can be cut off the
    // tail without moving firstRow or place.
    window.rows -= cache.refusedRun(after, [&](std::size_t i) {
        return base::IndexPath{section, window.firstRow + window.rows - 1 - i};
    });
    const std::uint64_t skip =
        cache.refusedRun(window.place, [&](std::size_t i) { return base::IndexPath{section, window.firstRow + i}; });
    // All four fields move together so that firstRow + place still names the asked row. With
    // firstRow 75, place 25 and 3 refused rows in front, they become 78 and 22, again row 100.
    window.firstRow += skip;
    window.firstPosition += skip;
    window.place -= skip;
    window.rows -= skip;
}

ZKPPerformanceTimer& ZKPAdvancedReportDataSource::startReadTimer() {
    // One timer for the data source's life, started afresh for each read: making a timer reads the launch
    // arguments, which would cost more than the window.
    if (!readTimer_) readTimer_ = ZKPPerformanceTimer::timer();
    if (!readTimer_->logPerformanceTiming()) return *readTimer_;  // (nothing reads it)
    readTimer_->reset();
    readTimer_->play();
    return *readTimer_;
}

void ZKPAdvancedReportDataSource::logRead(ZKPPerformanceTimer& timer, const base::IndexPath& indexPath,
                                          std::size_t rows) const {
    if (!timer.logPerformanceTiming()) return;  // the text is not made for nobody
    timer.logLapWithDescription(
        base::format("Requesting object at [Section %ld, Row %ld] caused ", static_cast<long>(indexPath.section()),
                     static_cast<long>(indexPath.row())) +
        className() + base::format(" to read %lu rows from the DB on the main thread which", static_cast<unsigned long>(rows)));
}

// Keeps one plan, for the last class and table asked for, so window after window does not rebuild
// the statement and column descriptors. The answered pointer refers to tableRead_ and is good
// until a call for another class or table replaces the plan.
const ZKPAdvancedReportDataSource::TableRead* ZKPAdvancedReportDataSource::tableReadFor(const base::Class& rowClass,
                                                                                     std::string_view table) {
    if (tableRead_ && tableRead_->rowClass == &rowClass && tableRead_->table == table) return &*tableRead_;
    const auto prototype = prototypeOf(rowClass);
    if (!prototype) return nullptr;
    TableRead read;
    read.rowClass = &rowClass;
    read.table = std::string(table);
    read.sql = prototype->queryStringForRowFromTable(table);
    const auto fields = prototype->fieldNames();
    // (no columns: no read, as the reader by properties answers)
    if (!fields.empty()) read.descriptors = ZKPResultSetDataExchange::dataExchangeInfoForProperties(fields, rowClass);
    tableRead_ = std::move(read);
    return &*tableRead_;
}

// Yields a result set standing before the window's first row, either freshly opened or carried on
// from the last window. The statement takes two parameters, the number of rows and then the
// position to start from. A nonzero cursor_.end on return tells the caller that the statement may
// be kept.
std::optional<sql::ResultSet> ZKPAdvancedReportDataSource::windowRows(sql::Database& db, const TableRead& plan,
                                                                      const Window& window, SectionRange range) {
    // A list is read window after window in one turn: the windows share one read transaction, and a window
    // that starts where the last one stopped reads on from its rows.
    db.keepReadTransactionFor(plan.sql);
    if (!db.keepsReadTransaction()) {
        // Without a shared read transaction nothing is carried over: the statement is limited to
        // this window, and the cleared end stops the caller from keeping it.
        cursor_ = {};
        auto rs = db.executeQuery(plan.sql, {base::Value(static_cast<std::int64_t>(window.rows)),
                                             base::Value(static_cast<std::int64_t>(window.firstPosition))});
        return rs ? std::optional<sql::ResultSet>(std::move(*rs)) : std::nullopt;
    }
    // Trimming is what makes windows meet. In a section at 200 of length 120 with size 50, the
    // first window ends at position 250; asking for row 50 centres on 225, and if the cache
    // refuses the 25 rows in front, the window starts at 250, where the cursor stands. The window
    // must also fit below the end the statement was opened for.
    if (cursor_.number && cursor_.next == window.firstPosition && window.firstPosition + window.rows <= cursor_.end)
        if (auto kept = db.takeKeptCursor(cursor_.number)) return kept;
    // Work-table rowids count from 1: position p is rowid p + 1. The statement runs to the section's end;
    // the window takes its rows, and the next window the rows after them.
    cursor_ = {};
    const std::uint64_t end = range.location + range.length;
    // This subtraction cannot wrap, because the caller comes here just when window.rows is
    // nonzero, which means the end lies past firstPosition.
    auto rs = db.executeQuery(plan.sql, {base::Value(static_cast<std::int64_t>(end - window.firstPosition)),
                                         base::Value(static_cast<std::int64_t>(window.firstPosition))});
    if (!rs) return std::nullopt;
    // Set after the statement succeeded, so a failed one leaves the cleared cursor behind.
    cursor_.end = end;
    return std::optional<sql::ResultSet>(std::move(*rs));
}

// Answers an empty value when the class has no plan, the section has no such row or the read stops
// before reaching it. Neighbours read by then still go to the cache.
base::Value ZKPAdvancedReportDataSource::queryForObjectOfClass(const base::Class& rowClass,
                                                               const base::IndexPath& indexPath, std::string_view table,
                                                               SectionRange sectionRange, TAVRObjectFetchCache* cache) {
    const TableRead* plan = tableReadFor(rowClass, table);
    if (!plan) return {};
    Window window = windowFor(totalNumRowsToReadFromDBTable(), indexPath, sectionRange);
    // Trimmed just when there is a cache, since without one nobody has refused any rows.
    if (cache) trimRefused(window, indexPath.section(), *cache);
    auto& timer = startReadTimer();
    std::size_t read = 0;
    base::Value answer;
    const auto db = ZKPDBManager::sharedInstance()->dbConnection();
    if (!plan->descriptors.empty() && !plan->sql.empty() && window.rows && db) {
        neighbours_.clear();  // (what a read cut short by a throw left)
        auto rs = windowRows(*db, *plan, window, sectionRange);
        bool more = rs.has_value();
        // The count is tested before next() is called. The other way round, a full window would
        // consume one row more, and the next window reading on from this cursor would miss it.
        // Leaving because the window is full keeps more true; running out of rows makes it false.
        while (more && read < window.rows && (more = rs->next())) {
            auto row = rowClass.makeInstance();
            if (!row) {
                more = false;
                break;
            }
            ZKPDBManager::readProperties(plan->descriptors, *rs, *row);
            // Called before the row is moved into the answer or the buffer, so the block sees
            // neighbours as well as the asked row.
            if (queryProcessingBlock_) queryProcessingBlock_(row);
            const std::size_t i = read++;
            if (i == window.place)
                answer = base::Value(std::move(row));
            else if (cache)
                neighbours_.emplace_back(base::IndexPath{indexPath.section(), window.firstRow + i}, base::Value(std::move(row)));
        }
        // (a statement that ran to its end or stopped is not read on)
        if (more && cursor_.end) {
            // Uses the rows actually read, so next is the position of the first row the statement
            // has not yet given. The end set when the statement was opened stays valid for the
            // windows that follow.
            cursor_.next = window.firstPosition + read;
            cursor_.number = db->keepCursor(std::move(*rs));
        } else {
            cursor_ = {};
        }
        if (cache) cache->setObjects(neighbours_);  // (one lock for the window)
    }
    logRead(timer, indexPath, read);
    return answer;
}

// Reads the whole table with neither window nor cache. A failed query and an empty table both come
// back as an empty list.
std::vector<std::shared_ptr<base::Object>> ZKPAdvancedReportDataSource::queryAllObjectsOfClass(
    const base::Class& rowClass, std::string_view table) {
    const auto prototype = prototypeOf(rowClass);
    if (!prototype) return {};
    auto rows = ZKPDBManager::sharedInstance()->queryForProperties(
        prototype->fieldNames(), rowClass, prototype->queryStringForAllRowsFromTable(table), {}, queryProcessingBlock_);
    return rows ? std::move(*rows) : std::vector<std::shared_ptr<base::Object>>{};
}

// Both the statement with its id-list place and the key path are needed: one fetches the rows, the
// other tells which id each row belongs to. The window is not trimmed by the cache here, so rows
// it already knows may be fetched again.
base::Value ZKPAdvancedReportDataSource::queryForObjectOfClass(const base::Class& rowClass,
                                                               const base::IndexPath& indexPath,
                                                               const TAVRGroupedArray& groupedArray,
                                                               SectionRange sectionRange, TAVRObjectFetchCache* cache) {
    const auto prototype = prototypeOf(rowClass);
    if (!prototype) return {};
    const auto statement = prototype->queryStringForRowFromGroupedArray();
    const auto idKeyPath = prototype->objectIdKeyPath();
    if (!statement || !idKeyPath) return {};
    const auto place = statement->find(kZKPAdvancedReportIdListPlace);
    if (place == std::string::npos) return {};

    const Window window = windowFor(totalNumRowsToReadFromGroupedArray(), indexPath, sectionRange);
    const auto ids = listOfIdsToQuery(window.firstRow, window.rows, groupedArray.sectionAtIndex(indexPath.section()));
    if (ids.empty()) return {};
    std::string parameters;
    // One placeholder for each id, so three ids give "?, ?, ?". The ids themselves are bound as
    // parameters and do not become part of the SQL text.
    for (std::size_t i = 0; i < ids.size(); ++i) parameters += i ? ", ?" : "?";
    std::string sql = *statement;
    sql.replace(place, kZKPAdvancedReportIdListPlace.size(), parameters);

    auto& timer = startReadTimer();
    // Rows may arrive in another order than the ids, so they are gathered by id first and placed
    // afterwards.
    std::unordered_map<std::string, std::shared_ptr<base::Object>> rowsById;
    std::size_t read = 0;
    ZKPDBManager::sharedInstance()->queryForPropertiesWithBlock(
        prototype->fieldNames(), rowClass, sql, ids, [&](const std::shared_ptr<base::Object>& row) {
            ++read;
            // The id is compared as text, so an integer 42 and the string "42" match. If two rows
            // share an id, the later one wins, though both are counted as read. The key is taken
            // before the block can change the row.
            rowsById.insert_or_assign(row->valueForKeyPath(*idKeyPath).stringValue(), row);
            if (queryProcessingBlock_) queryProcessingBlock_(row);
        });
    logRead(timer, indexPath, read);

    base::Value answer;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = rowsById.find(ids[i].stringValue());
        // An id without a row leaves a gap and does not shift those after it: for ids 7, 9, 8 with
        // no row for 9, the row of 8 still goes to firstRow + 2. If the gap is the asked row, the
        // answer stays empty while the neighbours are cached.
        if (found == rowsById.end()) continue;
        if (i == window.place)
            answer = base::Value(found->second);
        else if (cache)
            cache->setObject(base::Value(found->second), base::IndexPath{indexPath.section(), window.firstRow + i});
    }
    return answer;
}
