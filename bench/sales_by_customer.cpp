// Sales by customer with jobs (ZKPSalesByCustomerSummaryReport::generate on the V3 tables) over 50,000
// invoices and sales receipts of 5,000 customers three job levels deep, beside the same union query and
// parent query through the bare sqlite3 C API with the roll-up written as a plain loop over a hash map:
//
//   ratio sales_by_customer MEASURED target 1.5 ok|over   generate (union query, parent map, roll-up with
//       its cycle stop) / two prepared statements and a plain roll-up
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same totals.
//
//   build-release/bench/zk_bench_sales_by_customer [--benchmark_repetitions=N (5 when not given)]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "CompanyCache.h"
#include "Ratio.h"
#include "base/Decimal.h"
#include "base/Format.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "reports/ZKPSalesByCustomerSummaryReport.h"

namespace {

// manager() fills the company database on its first call, and bare() opens a second, read-only
// connection to the same file, so the rows have to be committed before either side reads them.
// oursOnce() runs the report and bareOnce() the hand-written version; each leaves its totals
// behind, in report() and in bare().withJobs, for main to compare. The benchmark is registered
// only once the totals agree. The shared objects are function statics, so this first untimed run
// also pays for creating the report and preparing the statements.
constexpr int kChains = 1'250;  // a customer with a job, a sub-job and a sub-sub-job each: 5,000 customers
constexpr int kInvoices = 35'000;
constexpr int kReceipts = 15'000;
constexpr double kTarget = 1.5;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "sales_by_customer: %s failed\n", what);
        std::exit(1);
    }
}

// Chain 7 at level 2 gives "7-2", whose parent is "7-1", so a parent's id follows from the numbers
// alone.
std::string customerId(int chain, int level) { return base::format("%d-%d", chain, level); }

std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("sales_by_customer");
        check(m->beginTransaction(), "begin");
        for (int c = 0; c < kChains; ++c) {
            for (int level = 0; level < 4; ++level) {
                // Level 0 binds a null parentId; the parents query leaves such rows out, and that
                // is where a roll-up ends.
                check(m->executeSQLUpdate("INSERT INTO customer_table_v3 (id, name, parentId, level, active, "
                                          "deleted) VALUES (?, ?, ?, ?, 1, 0)",
                                          {base::Value(customerId(c, level)),
                                           base::Value(base::format("Customer %d level %d", c, level)),
                                           level ? base::Value(customerId(c, level - 1)) : base::Value(),
                                           base::Value(std::int64_t{level})}),
                      "customer");
            }
        }
        // With a fixed seed, a given build inserts the same rows on every run.
        std::mt19937_64 rng(7);
        // Adding 0 to 364 whole days to noon on 1 January keeps every sale within 2026.
        const double day0 = 1767268800.0;  // 2026-01-01 12:00 UTC
        auto amount = [&] {
            return base::Decimal::fromString(base::format("%d.%02d", int(rng() % 5000), int(rng() % 100)));
        };
        auto customer = [&]() -> base::Value {
            // A null customerId forms a group of its own in the union query, and text() turns it
            // into the empty id.
            if (rng() % 200 == 0) return base::Value();  // a few sales without customer
            return base::Value(customerId(static_cast<int>(rng() % kChains), static_cast<int>(rng() % 4)));
        };
        for (int i = 0; i < kInvoices; ++i) {
            check(m->executeSQLUpdate(
                      "INSERT INTO invoice_table_v3 (id, customerId, txnDate, totalAmount, balance, "
                      "deleted) VALUES (?, ?, ?, ?, ?, ?)",
                      {base::Value(base::format("i%d", i)), customer(),
                       base::Value(day0 + 86400.0 * static_cast<double>(rng() % 365)), base::Value(amount()),
                       base::Value(amount()), base::Value(std::int64_t{rng() % 50 == 0 ? 1 : 0})}),
                  "invoice");
        }
        for (int i = 0; i < kReceipts; ++i) {
            check(m->executeSQLUpdate(
                      "INSERT INTO salesreceipt_table_v3 (id, customerId, txnDate, totalAmount, "
                      "deleted) VALUES (?, ?, ?, ?, ?)",
                      {base::Value(base::format("r%d", i)), customer(),
                       base::Value(day0 + 86400.0 * static_cast<double>(rng() % 365)), base::Value(amount()),
                       base::Value(std::int64_t{rng() % 50 == 0 ? 1 : 0})}),
                  "receipt");
        }
        // The connection in bare() sees committed rows only.
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

using Totals = std::unordered_map<std::string, base::Decimal>;

ZKPSalesByCustomerSummaryReport& report() {
    static ZKPSalesByCustomerSummaryReport made(false);
    return made;
}

std::size_t oursOnce() {
    report().generate();
    return report().totalSalesWithJobsMap().size();
}

// The connection and both statements are kept between runs, so an iteration steps them without
// preparing them again. withJobs holds the latest run's totals.
struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* sales = nullptr;
    sqlite3_stmt* parents = nullptr;
    Totals withJobs;
};

Bare& bare() {
    static Bare made = [] {
        Bare b;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &b.db, SQLITE_OPEN_READONLY, nullptr) ==
                  SQLITE_OK,
              "open");
        // UNION ALL keeps equal rows: two sales of 20.00 to one customer count as 40.00, where
        // UNION would merge them into one. A null deleted flag counts as not deleted.
        check(sqlite3_prepare_v2(
                  b.db,
                  "SELECT customerId, SUM(totalAmount) AS totalSales FROM ("
                  "SELECT customerId, totalAmount FROM invoice_table_v3 WHERE (deleted IS NULL OR deleted != "
                  "1) "
                  "UNION ALL SELECT customerId, totalAmount FROM salesreceipt_table_v3 WHERE (deleted IS "
                  "NULL OR deleted != 1)) GROUP BY customerId",
                  -1, &b.sales, nullptr) == SQLITE_OK,
              "prepare sales");
        check(
            sqlite3_prepare_v2(b.db, "SELECT id, parentId from customer_table_v3 where parentID is not NULL;",
                               -1, &b.parents, nullptr) == SQLITE_OK,
            "prepare parents");
        return b;
    }();
    return made;
}

// Copies the column, because SQLite's pointer is valid only until the next step or reset. NULL
// becomes an empty string.
std::string text(sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
             : std::string();
}

// Reads the sums by customer and the child-to-parent map, then adds each customer's own sum to
// itself and to every ancestor.
std::size_t bareOnce() {
    Bare& b = bare();
    Totals sales;
    while (sqlite3_step(b.sales) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(b.sales, 1));
        sales.insert_or_assign(text(b.sales, 0), decimalNumberFromCString(t).value_or(base::Decimal()));
    }
    // Without the reset the next iteration could not start again at the first row.
    sqlite3_reset(b.sales);
    std::unordered_map<std::string, std::string> parents;
    while (sqlite3_step(b.parents) == SQLITE_ROW)
        parents.insert_or_assign(text(b.parents, 0), text(b.parents, 1));
    sqlite3_reset(b.parents);
    Totals withJobs;
    // Leaves 5 % of room for ancestors that have no sales of their own but still get an entry:
    // 4,000 sums reserve 4,200.
    withJobs.reserve(sales.size() * 105 / 100);
    // With own sums of 100 for "7-0" and 10 for "7-2", the walk from "7-2" adds 10 to "7-2", "7-1"
    // and "7-0", giving 10, 10 and 110 in whichever order the map yields them. The walk ends
    // because each inserted parent lies one level higher.
    for (const auto& [id, amount] : sales) {
        // Points at a key of sales or a value of parents; neither map changes during the roll-up,
        // so the pointer stays valid.
        const std::string* current = &id;
        for (;;) {
            // try_emplace stores the amount only when the id is new; an existing entry is left as
            // it was and gets the amount added on the next line.
            auto [entry, inserted] = withJobs.try_emplace(*current, amount);
            if (!inserted) entry->second = entry->second + amount;
            // Tested after the amount is booked, so sales without a customer keep their total
            // under the empty id.
            if (current->empty()) break;
            const auto parent = parents.find(*current);
            if (parent == parents.end()) break;
            current = &parent->second;
        }
    }
    b.withJobs = std::move(withJobs);
    return b.withJobs.size();
}

void BM_SalesByCustomerInTurns(benchmark::State& state) {
    bench::runInTurns(state, [&] { return oursOnce(); }, [&] { return bareOnce(); });
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    // Set before report() is first used, so that the report runs on the V3 tables.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
    (void)manager();  // filled before anything is timed
    const auto ours = oursOnce();
    const auto theirs = bareOnce();
    // Copied into the type of the other side's map; comparing unordered maps ignores their order.
    // The test for zero keeps two empty results from passing as equal.
    Totals mine(report().totalSalesWithJobsMap().begin(), report().totalSalesWithJobsMap().end());
    if (ours != theirs || ours == 0 || mine != bare().withJobs) {
        std::fprintf(stderr, "the two sides total differently (%zu and %zu customers)\n", ours, theirs);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_SalesByCustomerInTurns", BM_SalesByCustomerInTurns)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nsales by customer with jobs / bare sqlite3 and a plain roll-up, %zu customers of 5,000:\n",
                ours);
    // The same name as in the registration finds the recorded ratio, and printRatio's result
    // decides the exit code.
    const bool ok =
        bench::printRatio(stdout, "sales_by_customer", reporter.ratio("BM_SalesByCustomerInTurns"), kTarget);
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
