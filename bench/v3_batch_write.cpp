// The cache's V3 write path and its reads by id, beside the plainest way to do the same work, on one
// company cache file:
//
//   ratio v3_batch_write MEASURED target 2 ok|over   50,000 V3 "Term" dictionaries, a first fetch in pages
//       of 1,000, through ZKPDataAccessor::updateCacheWithV3Entities / the same rows through the sqlite3
//       C API, one prepared statement per page and one transaction per page
//   ratio v3_read_by_id MEASURED target 2 ok|over    the 50,000 terms read back by id in batches of 200
//       with a cold memory cache through getEntityDetailsWithIds / the same IN-list statements through
//       the C API filling plain structs (decimals parsed, dates converted)
//
// Both figures run their two sides in turns within each iteration (bench::PairRecorder), the writes on wall
// time, the reads on the benchmark thread's CPU time: this machine switches between a fast and a slow state
// for seconds at a time, and sides timed one after the other each caught a different one. Both sides must
// read the same terms.
//
//   build-release/bench/zk_bench_v3_batch_write

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "app/ZKPAppContext.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "db/ZKPDatabase.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPTerms.h"
#include "oauth/OAuthRealmInfo.h"

namespace {

// Must stay a multiple of both kPage and kReadBatch. pages() makes exactly kTerms / kPage vectors,
// here 50, and readBare binds full batches, here 250 of 200 ids, so a remainder would index past
// the end of either list.
constexpr int kTerms = 50'000;
constexpr std::size_t kPage = 1'000;
constexpr std::size_t kReadBatch = 200;
constexpr double kTarget = 2.0;

// Runs in every build, unlike assert, so the calls wrapped in it are always made. A failure ends
// the process at once, before any ratio is printed.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "v3_batch_write: %s failed\n", what);
        std::exit(1);
    }
}

// The cache opens on the first call and stays in the function's static. main makes that call after
// claiming the main thread and before the benchmarks run, so the opening falls outside the
// timings.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("v3_batch_write");
        return m;
    }();
    return made;
}

std::string rfc3339(int seconds) {
    // Division and remainder run left to right, so day is 1 + ((seconds / 86,400) % 28) and stays
    // within 1 to 28. The largest input here, 49,999 + 3,600 = 53,599, gives
    // 2024-03-01T14:53:19-08:00.
    const int day = 1 + seconds / 86'400 % 28, hour = seconds / 3'600 % 24, minute = seconds / 60 % 60;
    char text[40];
    std::snprintf(text, sizeof text, "2024-03-%02dT%02d:%02d:%02d-08:00", day, hour, minute, seconds % 60);
    return text;
}

// Fifty pages of V3 "Term" dictionaries as a reply's parser hands them over.
const std::vector<ZKPV3Batch>& pages() {
    // Built once and left unchanged, which lets the bare side bind pointers straight into these
    // strings without copying them.
    static const std::vector<ZKPV3Batch> all = [] {
        std::vector<ZKPV3Batch> out(kTerms / kPage);
        for (int i = 0; i < kTerms; ++i) {
            base::Dictionary meta;
            meta.set("CreateTime", base::Value(rfc3339(i)));
            // An hour after the creation time and rising by a second with each term, so both times
            // differ for each row and the newest in a page is its last.
            meta.set("LastUpdatedTime", base::Value(rfc3339(i + 3'600)));
            base::Dictionary term;
            term.set("Id", base::Value(std::to_string(i + 1)));
            term.set("SyncToken", base::Value(std::to_string(i % 7)));
            term.set("MetaData", base::Value(meta));
            // The index at the end makes each name unique, so comparing names in sameTerms also
            // shows that the right row was read. Term 95 is named "Net 5 #95" and has 5 due days.
            term.set("Name", base::Value("Net " + std::to_string(i % 90) + " #" + std::to_string(i)));
            term.set("Type", base::Value("STANDARD"));
            term.set("DueDays", base::Value(i % 90));
            term.set("DiscountDays", base::Value(i % 10));
            term.set("DiscountPercent", base::Value(base::Decimal::fromString(std::to_string(i % 5) + ".25")));
            term.set("Active", base::Value(i % 11 != 0));
            term.set("domain", base::Value("ZKO"));
            term.set("sparse", base::Value(false));
            // Integer division picks the page: terms 0 to 999 go to page 0, and term 1,999 goes to
            // page 1.
            out[static_cast<std::size_t>(i) / kPage].push_back(base::Value(term));
        }
        return out;
    }();
    return all;
}

// The same strings pages() stores under "Id", "1" to "50000" in rising order, so each id asked for
// has a row once the table is filled.
std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (int i = 0; i < kTerms; ++i) out.push_back(std::to_string(i + 1));
    return out;
}

// The bare side works on the cache manager's own connection and not on a second one, so the
// settings of that connection apply to it too.
sqlite3* handle() { return manager()->dbConnection()->sqliteHandle(); }

void emptyTable() {
    check(sqlite3_exec(handle(), "DELETE FROM terms_table_v3", nullptr, nullptr, nullptr) == SQLITE_OK, "empty");
}

void writeThroughAccessor() {
    for (const auto& page : pages()) {
        // Fresh outputs for each page, so a mark found below was set by this page's call and not
        // left from an earlier one.
        ZKPEntitiesUpdateInfo info;
        std::optional<base::Date> mark;
        std::shared_ptr<ZKPError> error;
        const auto count = ZKPDataAccessor::updateCacheWithV3Entities(page, std::string("Term"), base::Date(0),
                                                                      &mark, &info, &error);
        check(count == page.size() && mark.has_value(), "batch write");
    }
}

// A missing key or a value that is not a string is stored as NULL. SQLITE_STATIC makes SQLite keep
// the pointer instead of copying, so the text has to live until the row is stepped; here it lives
// in pages().
void bindText(sqlite3_stmt* statement, int index, const base::Value* value) {
    const std::string* text = value ? value->asString() : nullptr;
    int rc = text ? sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC)
                  : sqlite3_bind_null(statement, index);
    check(rc == SQLITE_OK, "bind");
}

void bindInteger(sqlite3_stmt* statement, int index, const base::Value* value) {
    auto number = value ? value->asInteger() : std::nullopt;
    check((number ? sqlite3_bind_int64(statement, index, *number) : sqlite3_bind_null(statement, index)) == SQLITE_OK,
          "bind");
}

// Stores the time as seconds since 1970 in a double: "2024-03-01T00:00:00-08:00" becomes
// 1709280000. A missing or unparsable time is stored as NULL, which timeAt reads back as no date.
void bindTime(sqlite3_stmt* statement, int index, const base::Dictionary& meta, std::string_view key) {
    const base::Value* value = meta.find(key);
    auto date = value && value->asString() ? parseRFC3339DateTime(*value->asString()) : std::nullopt;
    check((date ? sqlite3_bind_double(statement, index, date->timeIntervalSince1970())
                : sqlite3_bind_null(statement, index)) == SQLITE_OK,
          "bind");
}

void writeBare(sqlite3* db) {
    for (const auto& page : pages()) {
        // IMMEDIATE takes the write lock here, so a lock held elsewhere shows up as a failed begin
        // and not in the middle of a page.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT OR REPLACE INTO terms_table_v3 (id,createTime,lastUpdateTime,syncToken,"
                                 "name,type,dueDays,discountDays,discountPercent,discountDayOfMonth,dayOfMonthDue,"
                                 "dueNextMonthDays,active) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                 -1, &insert, nullptr) == SQLITE_OK,
              "prepare");
        for (const auto& value : page) {
            const base::Dictionary& term = *value.asDictionary();
            // Dereferenced without a test, which relies on pages() giving each term a "MetaData"
            // dictionary. The same holds for "DiscountPercent" and "Active" below.
            const base::Dictionary& meta = *term.find("MetaData")->asDictionary();
            // Parameters count from 1 and follow the column list of the INSERT, so a change to
            // that list has to be matched in these numbers.
            bindText(insert, 1, term.find("Id"));
            bindTime(insert, 2, meta, "CreateTime");
            bindTime(insert, 3, meta, "LastUpdatedTime");
            bindText(insert, 4, term.find("SyncToken"));
            bindText(insert, 5, term.find("Name"));
            bindText(insert, 6, term.find("Type"));
            bindInteger(insert, 7, term.find("DueDays"));
            bindInteger(insert, 8, term.find("DiscountDays"));
            // Kept in a named local because SQLite holds only the pointer. A temporary would be
            // gone before sqlite3_step reads it. The binding outlives this string, but the next
            // row binds all 13 parameters again before it steps.
            const std::string percent = term.find("DiscountPercent")->asDecimal()->toString();
            check(sqlite3_bind_text(insert, 9, percent.data(), static_cast<int>(percent.size()), SQLITE_STATIC) ==
                      SQLITE_OK,
                  "bind");
            // pages() sets none of these three keys, so columns 10 to 12 get NULL, which readBare
            // later reads as 0.
            bindInteger(insert, 10, term.find("DiscountDayOfMonth"));
            bindInteger(insert, 11, term.find("DayOfMonthDue"));
            bindInteger(insert, 12, term.find("DueNextMonthDays"));
            check(sqlite3_bind_int(insert, 13, term.find("Active")->boolValue() ? 1 : 0) == SQLITE_OK, "bind");
            check(sqlite3_step(insert) == SQLITE_DONE, "insert");
            // A stepped statement has to be reset before its parameters can be bound again.
            check(sqlite3_reset(insert) == SQLITE_OK, "reset");
        }
        check(sqlite3_finalize(insert) == SQLITE_OK, "finalize");
        check(sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    }
}

// Both writes into the emptied table in turns within each iteration, the side going first changing from
// one iteration to the next, on wall time (the accessor makes its rows on helper threads).
void BM_WriteInTurns(benchmark::State& state) {
    (void)manager();
    sqlite3* db = handle();
    double ours = 0, plain = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            // True when this turn belongs to the accessor. With oursFirst set, side 0 is the
            // accessor and side 1 the bare write; with it cleared, the order is reversed.
            const bool mine = (side == 0) == oursFirst;
            emptyTable();
            // The table was emptied behind the accessor's back, so entities it still holds in
            // memory would no longer match the rows. This is done before both sides and before the
            // clock starts.
            ZKPDataAccessor::accessor<ZKPTermsDA>()->clearMemCache();
            const double start = bench::wallSeconds();
            if (mine) writeThroughAccessor();
            else writeBare(db);
            (mine ? ours : plain) += bench::wallSeconds() - start;
        }
        oursFirst = !oursFirst;
    }
    // The sums become means per iteration, in milliseconds. With 0.9 s and 0.5 s over two
    // iterations, ours_ms is 450, bare_ms is 250 and the ratio is 1.8.
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    // Times two because both sides write all the terms in each iteration.
    state.SetItemsProcessed(state.iterations() * kTerms * 2);
}

void fillOnce() {
    // The static's initializer runs once per process, so repetitions of the read benchmark share
    // one fill. Emptying first means the rows read come from the accessor's write, whichever side
    // wrote last before.
    static const bool filled = [] {
        emptyTable();
        for (const auto& page : pages()) {
            check(ZKPDataAccessor::updateCacheWithV3Entities(page, std::string("Term"), base::Date(0), nullptr,
                                                             nullptr, nullptr) == page.size(),
                  "fill");
        }
        return true;
    }();
    (void)filled;
}

struct PlainTerm {
    std::string id, syncToken, name;
    std::optional<base::Date> createTime, lastUpdateTime;
    // Plain integers, so a NULL column and a stored 0 look the same here, while the dates and the
    // percent keep the difference.
    std::int64_t dueDays = 0, discountDays = 0, discountDayOfMonth = 0, dayOfMonthDue = 0, dueNextMonthDays = 0;
    std::optional<base::Decimal> discountPercent;
    bool active = false;
};

std::optional<base::Date> timeAt(sqlite3_stmt* statement, int column) {
    // Needed because sqlite3_column_double returns 0.0 for NULL, which would pass for a real date.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    return base::Date(sqlite3_column_double(statement, column));
}

std::string textAt(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, since this call may convert the value and the byte
    // count must describe the converted form. The copy is needed because SQLite's pointer is lost
    // at the next step or reset.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// One read of all the terms through the C API, one kept IN-list statement of kReadBatch parameters.
std::vector<PlainTerm> readBare(sqlite3* db, const std::string& sql, const std::vector<std::string>& all) {
    std::vector<PlainTerm> rows;
    rows.reserve(all.size());
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK, "prepare");
    for (std::size_t from = 0; from < all.size(); from += kReadBatch) {
        for (std::size_t i = 0; i < kReadBatch; ++i) {
            // Each round fills all kReadBatch parameters, so the size of the list must be a
            // multiple of it. In the second round parameter 1 gets all[200], the id "201".
            const std::string& id = all[from + i];
            check(sqlite3_bind_text(select, static_cast<int>(i + 1), id.data(), static_cast<int>(id.size()),
                                    SQLITE_STATIC) == SQLITE_OK,
                  "bind");
        }
        // The loop ends on an error as well as on the last row. The reset below returns the error
        // of the failed step, so its check tells the two apart.
        while (sqlite3_step(select) == SQLITE_ROW) {
            PlainTerm t;
            t.id = textAt(select, 0);
            t.createTime = timeAt(select, 1);
            t.lastUpdateTime = timeAt(select, 2);
            t.syncToken = textAt(select, 3);
            t.name = textAt(select, 4);
            // Column 5 is the type, which PlainTerm does not hold, so the indexes go from 4 to 6.
            t.dueDays = sqlite3_column_int64(select, 6);
            t.discountDays = sqlite3_column_int64(select, 7);
            if (sqlite3_column_type(select, 8) != SQLITE_NULL)
                t.discountPercent =
                    decimalNumberFromCString(reinterpret_cast<const char*>(sqlite3_column_text(select, 8)));
            t.discountDayOfMonth = sqlite3_column_int64(select, 9);
            t.dayOfMonthDue = sqlite3_column_int64(select, 10);
            t.dueNextMonthDays = sqlite3_column_int64(select, 11);
            t.active = sqlite3_column_int(select, 12) != 0;
            rows.push_back(std::move(t));
        }
        check(sqlite3_reset(select) == SQLITE_OK, "reset");
    }
    check(sqlite3_finalize(select) == SQLITE_OK, "finalize");
    // An id without a row, or one repeated within a batch, gives fewer rows than ids and stops the
    // run here.
    check(rows.size() == all.size(), "read");
    return rows;
}

// Whether the accessor's terms and the plain rows are the same terms (the accessor answers them in the
// order of the ids, the statement in its own).
bool sameTerms(const ZKPEntityList& found, const std::vector<PlainTerm>& rows) {
    if (found.size() != rows.size()) return false;
    // The keys are views into the ids held by rows, so rows must not change while the map is in
    // use.
    std::unordered_map<std::string_view, const PlainTerm*> byId;
    for (const auto& row : rows) byId.emplace(row.id, &row);
    for (const auto& entity : found) {
        // An entity of another class, or an empty pointer, gives null here and counts as a
        // disagreement.
        const auto* terms = dynamic_cast<const ZKPTerms*>(entity.get());
        if (!terms || !terms->internalId()) return false;
        const auto row = byId.find(*terms->internalId());
        // Only the id, the name and the due days are compared; a difference in another field would
        // go unnoticed.
        if (row == byId.end() || terms->name() != row->second->name || terms->dueDays() != row->second->dueDays)
            return false;
    }
    return true;
}

// Once false it stays false, through all iterations and repetitions, and main turns it into the
// exit status.
bool gReadsAgree = true;

void BM_ReadInTurns(benchmark::State& state) {
    (void)manager();
    fillOnce();
    const auto all = ids();
    auto da = ZKPDataAccessor::accessor<ZKPTermsDA>();
    sqlite3* db = handle();
    std::string sql =
        "SELECT id, createTime, lastUpdateTime, syncToken, name, type, dueDays, discountDays, discountPercent, "
        "discountDayOfMonth, dayOfMonthDue, dueNextMonthDays, active FROM terms_table_v3 WHERE id IN (";
    // Gives "?, ?, ?" and so on, one mark for each id that readBare binds. The text is built once,
    // outside the timed spans.
    for (std::size_t i = 0; i < kReadBatch; ++i) sql += i ? ", ?" : "?";
    sql += ")";
    double ours = 0, plain = 0;
    for (auto _ : state) {
        // Without this, entities kept from an earlier iteration could be answered from memory, and
        // the accessor's side would no longer measure reads from the table.
        da->clearMemCache();
        double start = bench::threadSeconds();
        auto found = da->getEntityDetailsWithIds(all);
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        auto rows = readBare(db, sql, all);
        plain += bench::threadSeconds() - start;
        check(found.size() == all.size(), "read");
        // Compared after both clocks have stopped, so building the map costs neither side. After a
        // first disagreement the comparison is skipped.
        gReadsAgree = gReadsAgree && sameTerms(found, rows);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(rows);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetItemsProcessed(state.iterations() * kTerms);
}

// Two iterations let each side go first once in a repetition, since oursFirst starts as true on
// each call. Keep the number even for that balance. The read benchmark leaves its count to the
// library.
BENCHMARK(BM_WriteInTurns)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(bench::kMinRepetitions);
BENCHMARK(BM_ReadInTurns)->Unit(benchmark::kMillisecond)->Repetitions(bench::kMinRepetitions);

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever the next line finds is unknown and
    // ends the run before the cache is opened.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    base::Thread::claimMain();  // the cache opens on the main thread
    (void)manager();
    (void)pages();  // made before anything is timed
    bench::PairRecorder reporter;  // each benchmark's own ratio counter
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    (void)bench::printRatio(stdout, "v3_batch_write", reporter.ratio("BM_WriteInTurns"), kTarget);
    std::printf("\nterms read by id: %s\n", gReadsAgree ? "both sides agree" : "DISAGREE");
    (void)bench::printRatio(stdout, "v3_read_by_id", reporter.ratio("BM_ReadInTurns"),
                            kTarget);  // scripts/bench judges the lines
    bench::closeCompanyCache();
    // The status depends on the agreement of the reads alone; a ratio over its target does not
    // change it.
    return gReadsAgree ? 0 : 1;
}
