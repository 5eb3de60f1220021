// The cache's DECIMALSUM over 1,000,000 amounts beside SQLite's own total() over the same column, on
// one in-memory database; five repetitions each, and the ratio of their medians:
//
//   ratio cache_decimal_sum MEASURED target 3 ok|over      DECIMALSUM(v) / total(v)
//
//   build/bench/zk_bench_cache_decimal_sum

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "Ratio.h"
#include "data_provider/ZKPCacheSQLFunctions.h"

namespace {

constexpr int kAmounts = 1'000'000;
constexpr double kTarget = 3.0;
constexpr int kRepetitions = 5;

// Amounts of two places from -500.00 to 5,000.00 with a fixed seed, stored as reals as the cache's
// amount columns hold them.
sqlite3* database() {
    // The lambda runs on the first call only, so every caller shares one filled database. It has
    // to be one connection: a ":memory:" database belongs to the connection that opened it, and
    // the registered function is known only there.
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        if (sqlite3_open(":memory:", &d) != SQLITE_OK) std::abort();
        ZKPRegisterCacheSQLFunctions(d);
        // One transaction around all the inserts spares a commit for each of the million rows.
        if (sqlite3_exec(d, "CREATE TABLE amounts (v NUMERIC); BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(d, "INSERT INTO amounts VALUES (?)", -1, &insert, nullptr) != SQLITE_OK) std::abort();
        std::mt19937_64 rng(42);
        for (int i = 0; i < kAmounts; ++i) {
            // The remainder is 0 to 550,000, so cents run from -50,000 to 500,000: a remainder of
            // 12,345 gives -37,655 cents, bound as -376.55.
            const auto cents = static_cast<long long>(rng() % 550'001) - 50'000;
            sqlite3_bind_double(insert, 1, static_cast<double>(cents) / 100);
            if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
            // A stepped statement must be reset before it takes new values; without this the next
            // bind is refused.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        if (sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        return d;
    }();
    return db;
}

double scalar(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database(), sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
    // The value is read before the statement is finalized. Without a row the result is NAN, which
    // fails main's comparison, since no comparison with NAN is true.
    const double value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_double(statement, 0) : NAN;
    sqlite3_finalize(statement);
    return value;
}

// The database is asked for ahead of the loop, so that filling it is not timed.
void BM_Total(benchmark::State& state) {
    (void)database();
    for (auto _ : state) benchmark::DoNotOptimize(scalar("SELECT total(v) FROM amounts"));
    state.SetItemsProcessed(state.iterations() * kAmounts);
}

void BM_DecimalSum(benchmark::State& state) {
    (void)database();
    for (auto _ : state) benchmark::DoNotOptimize(scalar("SELECT DECIMALSUM(v) FROM amounts"));
    state.SetItemsProcessed(state.iterations() * kAmounts);
}

BENCHMARK(BM_Total)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecimalSum)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::TimeRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double exact = scalar("SELECT DECIMALSUM(v) FROM amounts");
    const double total = scalar("SELECT total(v) FROM amounts");
    // total() adds binary doubles and gathers rounding error, hence a tolerance in place of
    // equality.
    const bool agree = std::fabs(exact - total) < 0.01;
    std::printf("\nsum of %d amounts: DECIMALSUM %.2f, total() %.6f (%s)\n", kAmounts, exact, total,
                agree ? "agree to the cent" : "DISAGREE");
    (void)bench::printRatio(stdout, "cache_decimal_sum", reporter.ratio("BM_DecimalSum", "BM_Total"), kTarget);
    // The exit status follows the agreement of the sums alone; a ratio over the target is only
    // printed.
    return agree ? 0 : 1;
}
