// The cache's two hot SQLite paths beside the plainest way to do the same work:
//
//   ratio db_insert MEASURED target 1.3 ok|over   200,000 rows of ten columns (four of them decimal
//       amounts) inserted through ZKPDatabase in one transaction / the same rows through the bare
//       sqlite3 C API with one prepared statement (decimals bound as their POSIX text in both)
//   ratio db_sum MEASURED target 1.5 ok|over        ZKP_financial_sum over the 200,000 amounts /
//       SQLite's built-in total() over the same column
//
// Both sides of a ratio run in turns within each iteration (see bench::PairRecorder); a ratio is the
// median of the repetitions' CPU time ratios.
//
//   build-release/bench/zk_bench_db_cache

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "db/ZKPCustomSQLiteFunctions.h"
#include "db/ZKPDatabase.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"

namespace {

constexpr int kRows = 200'000;
constexpr double kInsertTarget = 1.3;
constexpr double kSumTarget = 1.5;

constexpr const char* kCreate =
    "CREATE TABLE lines (id TEXT PRIMARY KEY, txnId TEXT, lineNum INTEGER, description TEXT, qty INTEGER, "
    "amount TEXT, rate TEXT, tax TEXT, total TEXT, txnDate REAL)";
constexpr const char* kInsert = "INSERT INTO lines VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

struct Line {
    std::string id, txnId, description;
    std::int64_t lineNum, qty;
    base::Decimal amount, rate, tax, total;
    base::Date txnDate;
};

base::Decimal scaled(std::int64_t units, int scale) {
    return base::Decimal::fromParts(static_cast<unsigned __int128>(units < 0 ? -units : units), -scale, units < 0);
}

// Amounts of -500.00 to 50,000.00 with seven fraction digits, about one in ten negative; a fixed seed.
const std::vector<Line>& lines() {
    static const std::vector<Line> all = [] {
        std::vector<Line> out;
        out.reserve(kRows);
        std::mt19937_64 rng(7);
        for (int i = 0; i < kRows; ++i) {
            const std::int64_t amount = static_cast<std::int64_t>(rng() % 505'000'000'000ULL) - 5'000'000'000LL;
            const std::int64_t rate = static_cast<std::int64_t>(rng() % 2'000'000);
            const std::int64_t tax = amount / 10;
            out.push_back(Line{"line-" + std::to_string(i), "txn-" + std::to_string(i / 4),
                               i % 3 ? "Consulting hours" : "Hardware, one unit of the spring order", i % 4,
                               static_cast<std::int64_t>(rng() % 100), scaled(amount, 7), scaled(rate, 7),
                               scaled(tax, 7), scaled(amount + tax, 7), base::Date(1.6e9 + i * 60.0)});
        }
        return out;
    }();
    return all;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "db_cache: %s failed\n", what);
        std::exit(1);
    }
}

// Inserts the rows through ZKPDatabase into a new in-memory database: the CPU seconds of the transaction.
double insertThroughZKPDatabase() {
    ZKPDatabase db(":memory:");
    check(db.open().has_value(), "open");
    db.setShouldCacheStatements(true);
    check(db.executeUpdate(kCreate).has_value(), "create");
    const double start = bench::threadSeconds();
    check(db.beginTransaction().has_value(), "begin");
    for (const Line& l : lines()) {
        const base::Value values[] = {base::Value(l.id),          base::Value(l.txnId),  base::Value(l.lineNum),
                                      base::Value(l.description), base::Value(l.qty),    base::Value(l.amount),
                                      base::Value(l.rate),        base::Value(l.tax),    base::Value(l.total),
                                      base::Value(l.txnDate)};
        if (!db.executeUpdate(kInsert, values)) check(false, "insert");
    }
    check(db.commit().has_value(), "commit");
    const double seconds = bench::threadSeconds() - start;
    db.close();
    return seconds;
}

// The same through the bare C API with one prepared statement.
double insertBare() {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr) == SQLITE_OK,
          "open");
    check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK, "create");
    const double start = bench::threadSeconds();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr) == SQLITE_OK, "prepare");
    for (const Line& l : lines()) {
        const std::string amount = sqdb_getPOSIXDescription(l.amount), rate = sqdb_getPOSIXDescription(l.rate),
                          tax = sqdb_getPOSIXDescription(l.tax), total = sqdb_getPOSIXDescription(l.total);
        int rc = sqlite3_bind_text(insert, 1, l.id.data(), static_cast<int>(l.id.size()), SQLITE_STATIC);
        rc |= sqlite3_bind_text(insert, 2, l.txnId.data(), static_cast<int>(l.txnId.size()), SQLITE_STATIC);
        rc |= sqlite3_bind_int64(insert, 3, l.lineNum);
        rc |= sqlite3_bind_text(insert, 4, l.description.data(), static_cast<int>(l.description.size()),
                                SQLITE_STATIC);
        rc |= sqlite3_bind_int64(insert, 5, l.qty);
        rc |= sqlite3_bind_text(insert, 6, amount.data(), static_cast<int>(amount.size()), SQLITE_STATIC);
        rc |= sqlite3_bind_text(insert, 7, rate.data(), static_cast<int>(rate.size()), SQLITE_STATIC);
        rc |= sqlite3_bind_text(insert, 8, tax.data(), static_cast<int>(tax.size()), SQLITE_STATIC);
        rc |= sqlite3_bind_text(insert, 9, total.data(), static_cast<int>(total.size()), SQLITE_STATIC);
        rc |= sqlite3_bind_double(insert, 10, l.txnDate.timeIntervalSince1970());
        if (rc != SQLITE_OK || sqlite3_step(insert) != SQLITE_DONE) check(false, "insert");
        check(sqlite3_reset(insert) == SQLITE_OK, "reset");
    }
    check(sqlite3_finalize(insert) == SQLITE_OK, "finalize");
    check(sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    const double seconds = bench::threadSeconds() - start;
    check(sqlite3_close(db) == SQLITE_OK, "close");
    return seconds;
}

// Sets the counters of a benchmark that ran both sides in turns (see bench::PairRecorder).
void pairCounters(benchmark::State& state, double plainSeconds, double oursSeconds) {
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = plainSeconds / n * 1e3;
    state.counters["ours_ms"] = oursSeconds / n * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
    state.SetItemsProcessed(state.iterations() * 2 * kRows);
}

// Each iteration inserts the rows the bare way, then through ZKPDatabase; each into a new database, made
// and closed outside the sides' times.
void BM_InsertBesideBareSQLite(benchmark::State& state) {
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        plainSeconds += insertBare();
        oursSeconds += insertThroughZKPDatabase();
    }
    pairCounters(state, plainSeconds, oursSeconds);
}

// One filled connection for both sums.
ZKPDatabase& filled() {
    static ZKPDatabase* db = [] {
        auto* d = new ZKPDatabase(":memory:");
        check(d->open().has_value(), "open");
        d->setShouldCacheStatements(true);
        check(ZKPCreateCustomSQLiteFunctions(d->sqliteHandle()), "functions");
        check(d->executeUpdate(kCreate).has_value(), "create");
        check(d->beginTransaction().has_value(), "begin");
        for (const Line& l : lines()) {
            const base::Value values[] = {base::Value(l.id),          base::Value(l.txnId),  base::Value(l.lineNum),
                                          base::Value(l.description), base::Value(l.qty),    base::Value(l.amount),
                                          base::Value(l.rate),        base::Value(l.tax),    base::Value(l.total),
                                          base::Value(l.txnDate)};
            check(d->executeUpdate(kInsert, values).has_value(), "insert");
        }
        check(d->commit().has_value(), "commit");
        return d;
    }();
    return *db;
}

std::string sumWith(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(filled().sqliteHandle(), sql, -1, &statement, nullptr) == SQLITE_OK, "prepare");
    check(sqlite3_step(statement) == SQLITE_ROW, "step");
    std::string text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    check(sqlite3_finalize(statement) == SQLITE_OK, "finalize");
    return text;
}

// Each iteration sums the amounts with total(), then with ZKP_financial_sum.
void BM_SumBesideTotal(benchmark::State& state) {
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        benchmark::DoNotOptimize(sumWith("SELECT total(amount) FROM lines"));
        const double middle = bench::threadSeconds();
        benchmark::DoNotOptimize(sumWith("SELECT ZKP_financial_sum(amount) FROM lines"));
        const double end = bench::threadSeconds();
        plainSeconds += middle - start;
        oursSeconds += end - middle;
    }
    pairCounters(state, plainSeconds, oursSeconds);
}

BENCHMARK(BM_InsertBesideBareSQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(1.0);
BENCHMARK(BM_SumBesideTotal)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    (void)lines();
    (void)filled();  // made before the sums are timed
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nZKP_financial_sum: %s, total(): %s\n", sumWith("SELECT ZKP_financial_sum(amount) FROM lines").c_str(),
                sumWith("SELECT total(amount) FROM lines").c_str());
    (void)bench::printRatio(stdout, "db_insert", reporter.ratio("BM_InsertBesideBareSQLite"),
                            kInsertTarget);  // scripts/bench judges the lines
    (void)bench::printRatio(stdout, "db_sum", reporter.ratio("BM_SumBesideTotal"), kSumTarget);
    return 0;
}
