// A report list's rows read a window at a time, beside the plainest way to read the same rows:
//
//   ratio report_windows MEASURED target 3 ok|over   all 100,000 rows of a work table read through 15-row
//       windows of a report data source under a sparse grouped array (row objects filled by property
//       name, neighbours through the grouped array's cache) / one prepared statement stepping the same
//       rows in rowid order through the sqlite3 C API into plain structs; the two run in turns within
//       each iteration (bench::PairRecorder), on the thread's CPU clock, and the ratio is the median of
//       the repetitions' ratios
//
//   build-release/bench/zk_bench_report_windows

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"
#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "CompanyCache.h"
#include "Ratio.h"
#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/OperationQueue.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPDatabase.h"
#include "error_handling/ZKPError.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

constexpr std::uint64_t kRows = 100'000;
constexpr double kTarget = 3.0;
constexpr const char* kTable = "session_bench_rows";

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "report_windows: %s failed\n", what);
        std::exit(1);
    }
}

// The company cache with the work table: a customer id and name per row.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("report_windows");
        check(m->executeSQLUpdate(std::string("CREATE TABLE ") + kTable + " (contactId VARCHAR, name VARCHAR)"),
              "create");
        check(m->beginTransaction(), "begin");
        for (std::uint64_t i = 0; i < kRows; ++i)
            check(m->executeSQLUpdate(std::string("INSERT INTO ") + kTable + " VALUES (?, ?)",
                                      {base::Value(std::to_string(i + 1)), base::Value("Customer " + std::to_string(i))}),
                  "insert");
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

class Row : public ZKPAdvancedReportThinObjectBase {
public:
    std::string className() const override { return "ReportWindowsBenchRow"; }
    std::vector<std::string> fieldNames() const override { return {"contactId", "name"}; }
    std::string contactId;
    std::string name;
};
const base::Class& kRow = base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>("ReportWindowsBenchRow")
                              .property("contactId", &Row::contactId)
                              .property("name", &Row::name);

class Source : public ZKPAdvancedReportDataSource {
public:
    std::uint64_t countAllSections() override { return 1; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override { return kRows; }
    base::Value fetchSectionAtIndex(std::uint64_t) override { return base::Value("all"); }
    base::Value fetchObjectAtIndexPath(const base::IndexPath& path, TAVRObjectFetchCache& cache) override {
        return queryForObjectOfClass(kRow, path, kTable, {0, kRows}, &cache);
    }
};

// All rows through 15-row windows under a sparse grouped array.
std::size_t windowsPass() {
    auto array = TAVRSparseGroupedArray::groupedArrayWithDataSource(std::make_shared<Source>());
    std::size_t length = 0;
    for (std::uint64_t row = 0; row < kRows; ++row) {
        auto object = array->objectAtIndexPath(base::IndexPath{0, row}).asObjectOf<Row>();
        if (!object) check(false, "row");
        length += object->name.size();
    }
    return length;
}

struct PlainRow {
    std::string contactId;
    std::string name;
};

// The same rows by one prepared statement in rowid order.
void barePass(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, "prepare");
    std::vector<PlainRow> rows;
    rows.reserve(kRows);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        rows.push_back(PlainRow{id ? id : "", name ? name : ""});
    }
    check(sqlite3_finalize(statement) == SQLITE_OK, "finalize");
    check(rows.size() == kRows, "rows");
    benchmark::DoNotOptimize(rows.data());
}

// Each iteration makes the bare pass, then the windowed one, on the calling thread's CPU clock.
void BM_WindowsBesideBareStep(benchmark::State& state) {
    (void)manager();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "open");
    const std::string sql = std::string("SELECT contactId, name FROM ") + kTable + " ORDER BY rowid";
    double bareSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        barePass(db, sql);
        const double middle = bench::threadSeconds();
        benchmark::DoNotOptimize(windowsPass());
        const double end = bench::threadSeconds();
        bareSeconds += middle - start;
        oursSeconds += end - middle;
    }
    check(sqlite3_close(db) == SQLITE_OK, "close");
    const double passes = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / passes * 1e3;
    state.counters["ours_ms"] = oursSeconds / passes * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<std::int64_t>(kRows));
}

BENCHMARK(BM_WindowsBesideBareStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    base::Thread::claimMain();  // the cache opens on the main thread, and the windows read through its connection
    (void)manager();            // filled before anything is timed
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // (the median of the repetitions' ratios; scripts/bench judges the line)
    (void)bench::printRatio(stdout, "report_windows", reporter.ratio("BM_WindowsBesideBareStep"), kTarget);
    bench::closeCompanyCache();
    return 0;
}
