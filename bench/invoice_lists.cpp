// The invoices report's "allInvoicesList" calculation beside the same SQL statements through the bare
// sqlite3 C API, on one company cache file:
//
//   ratio invoice_lists MEASURED target 1.3 ok|over   100,000 invoices of 5,000 customers (a third paid,
//       due dates spread from 90 days past to 60 days ahead): ZKPInvoicesReport::asyncGenerateResult (open
//       and paid tables, paid count, both aging queries) / the same four statements and the count prepared,
//       bound and stepped on a bare connection with the custom SQL functions
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same counts.
//
//   build-rel/bench/zk_bench_invoice_lists [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPInvoiceReportListResultDataSource.h"
#include "AdvancedReports/ZKPInvoicesReport.h"
#include "CompanyCache.h"
#include "InvoiceListBare.h"
#include "Ratio.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {

// The multiplier 7 shares no factor with 5,000, so i * 7 % kCustomers reaches each customer
// equally: 100,000 / 5,000 = 20 invoices apiece.
constexpr int kInvoices = 100'000;
constexpr int kCustomers = 5'000;
constexpr double kDay = 86400;
constexpr double kTarget = 1.3;

// Ends the process at once, because the fixtures are built inside static initialisers that have no
// way to hand an error back to main.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invoice_lists: %s failed\n", what);
        std::exit(1);
    }
}

// Seconds since 1970 of the current day's noon. The fixture's dates and the bare side's reference
// day both come from here, so due dates lie whole days away from it.
double today() { return sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970(); }

// The first call opens and fills the cache, and later calls return the same manager. main makes
// that first call, which keeps the inserts out of the timings.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("invoice_lists");
        // One transaction holds all the inserts; without it SQLite would commit each of the
        // 105,000 rows separately.
        check(m->beginTransaction(), "begin");
        // Customers whose number ends in 9 become children of the one before, so c9 has parent c8,
        // which is already inserted. Every fiftieth customer (c0, c50 and so on) is inactive, and
        // none of those is a parent.
        for (int c = 0; c < kCustomers; ++c)
            check(m->executeSQLUpdate("INSERT INTO customer_table_v3 (id, name, parentId, active) VALUES (?, ?, ?, ?)",
                                      {base::Value("c" + std::to_string(c)), base::Value("Customer " + std::to_string(c)),
                                       c % 10 == 9 ? base::Value("c" + std::to_string(c - 1)) : base::Value(),
                                       base::Value(static_cast<std::int64_t>(c % 50 != 0))}),
                  "customer");
        const double now = today();
        for (std::int64_t i = 0; i < kInvoices; ++i) {  // wide: i * 104729 passes INT_MAX
            const bool paid = i % 3 == 0;
            const std::string total = std::to_string(50 + i % 900) + ".35";
            // For i = 1: customer c7, dated 7919 % 120 = 119 days ago, due 104729 % 150 - 90 =
            // -61, so 61 days overdue, with total and balance both 51.35. Due offsets run from -90
            // to 59 days, which gives the aging ranges on both sides of today rows to count.
            check(m->executeSQLUpdate(
                      "INSERT INTO invoice_table_v3 (id, invoiceNumber, customerId, txnDate, dueDate, totalAmount, "
                      "balance, currencyCode, deleted) VALUES (?, ?, ?, ?, ?, ?, ?, 'USD', 0)",
                      {base::Value("i" + std::to_string(i)), base::Value(std::to_string(1000 + i)),
                       base::Value("c" + std::to_string(i * 7 % kCustomers)),
                       base::Value(now - (i * 7919 % 120) * kDay), base::Value(now + ((i * 104729 % 150) - 90) * kDay),
                       base::Value(total), base::Value(paid ? std::string("0") : total)}),
                  "invoice");
        }
        // The rows must be committed before bare() opens its own connection, which cannot see
        // another connection's open transaction.
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

// Built once and passed to each oursOnce() call, so the cost of making the hierarchy stays outside
// the measured time.
std::shared_ptr<const ZKPHierarchy>& customers() {
    static auto made = [] {
        auto operation = base::BlockOperation::make();
        auto hierarchy = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
        check(hierarchy != nullptr, "customer hierarchy");
        return hierarchy;
    }();
    return made;
}

using Counts = bench::InvoiceListBare::Counts;

// The order must match the one InvoiceListBare::list fills, since main compares the two position
// by position. The paid count comes first, and main relies on that when it tests ours[0].
Counts countsOf(const ZKPInvoiceReportListResultDataSource& s) {
    return {s.paidCount(),        s.sixtyPlusCount(),   s.thirtyOneToSixtyCount(), s.oneToThirtyCount(),
            s.withinSevenCount(), s.withinThirtyCount(), s.afterThirtyCount()};
}

// Each call creates an open and a paid table, named by the returned data source; the caller passes
// it to dropOurs when done. A result of another type casts to null and ends the run.
std::shared_ptr<ZKPInvoiceReportListResultDataSource> oursOnce() {
    auto operation = base::BlockOperation::make();
    auto dataSource = std::dynamic_pointer_cast<ZKPInvoiceReportListResultDataSource>(
        ZKPInvoicesReport::asyncGenerateResult(std::string(kAllInvoicesListKey), customers(), {}, *operation));
    check(dataSource != nullptr, "all invoices");
    return dataSource;
}

void dropOurs(const std::shared_ptr<ZKPInvoiceReportListResultDataSource>& dataSource) {
    (void)manager()->dropTableIfExistsWithName(dataSource->openTableName());
    (void)manager()->dropTableIfExistsWithName(dataSource->paidTableName());
}

// Connects on first use, to the file that manager() has filled. main's comparison run triggers
// this, so no timed iteration pays for opening it.
bench::InvoiceListBare& bare() {
    static bench::InvoiceListBare made(*manager()->getDBFileName());
    return made;
}

Counts bareOnce() { return bare().list(today()); }

void BM_AllInvoicesInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        auto dataSource = oursOnce();
        ours += bench::threadSeconds() - start;
        // Dropped between the two clock readings, so the cleanup is charged to neither side.
        dropOurs(dataSource);
        start = bench::threadSeconds();
        benchmark::DoNotOptimize(bareOnce());
        plain += bench::threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    // A zero bare time gives ratio 0 instead of a division by zero.
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    (void)manager();  // filled before anything is timed
    (void)customers();
    const auto dataSource = oursOnce();
    const Counts ours = countsOf(*dataSource);
    dropOurs(dataSource);
    const Counts theirs = bareOnce();
    // Two empty results would also be equal, so a paid count of zero is refused too. A ratio is
    // worth measuring only when both sides did the same work on real rows.
    if (ours != theirs || ours[0] == 0) {
        std::fprintf(stderr, "the two sides count differently\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_AllInvoicesInTurns", BM_AllInvoicesInTurns)->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nall invoices list / the same statements through bare sqlite3, %d invoices of %d customers:\n",
                kInvoices, kCustomers);
    const bool ok =
        bench::printRatio(stdout, "invoice_lists", reporter.ratio("BM_AllInvoicesInTurns"), kTarget);
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
