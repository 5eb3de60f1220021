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
#include "Ratio.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPCustomSQLiteFunctions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {

constexpr int kInvoices = 100'000;
constexpr int kCustomers = 5'000;
constexpr double kDay = 86400;
constexpr double kTarget = 1.3;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invoice_lists: %s failed\n", what);
        std::exit(1);
    }
}

double today() { return sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970(); }

std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("invoice_lists");
        check(m->beginTransaction(), "begin");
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
            check(m->executeSQLUpdate(
                      "INSERT INTO invoice_table_v3 (id, invoiceNumber, customerId, txnDate, dueDate, totalAmount, "
                      "balance, currencyCode, deleted) VALUES (?, ?, ?, ?, ?, ?, ?, 'USD', 0)",
                      {base::Value("i" + std::to_string(i)), base::Value(std::to_string(1000 + i)),
                       base::Value("c" + std::to_string(i * 7 % kCustomers)),
                       base::Value(now - (i * 7919 % 120) * kDay), base::Value(now + ((i * 104729 % 150) - 90) * kDay),
                       base::Value(total), base::Value(paid ? std::string("0") : total)}),
                  "invoice");
        }
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

std::shared_ptr<const ZKPHierarchy>& customers() {
    static auto made = [] {
        auto operation = base::BlockOperation::make();
        auto hierarchy = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
        check(hierarchy != nullptr, "customer hierarchy");
        return hierarchy;
    }();
    return made;
}

// paid, 60+, 31-60, 1-30, within 7, within 30, after 30.
using Counts = std::array<std::int64_t, 7>;

Counts countsOf(const ZKPInvoiceReportListResultDataSource& s) {
    return {s.paidCount(),        s.sixtyPlusCount(),   s.thirtyOneToSixtyCount(), s.oneToThirtyCount(),
            s.withinSevenCount(), s.withinThirtyCount(), s.afterThirtyCount()};
}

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

constexpr const char* kNotDeleted = "(invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted != 1)";

sqlite3*& bare() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &made, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
              "open");
        check(ZKPCreateCustomSQLiteFunctions(made), "functions");
        return made;
    }();
    return db;
}

void exec(sqlite3* db, const std::string& sql) {
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "exec");
}

// Steps the statement with its doubles bound; each row's three columns go to `row`.
template <class Row>
void query(sqlite3* db, const std::string& sql, std::vector<double> args, Row row) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, "prepare");
    for (std::size_t i = 0; i < args.size(); ++i)
        check(sqlite3_bind_double(statement, static_cast<int>(i + 1), args[i]) == SQLITE_OK, "bind");
    while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
}

Counts bareOnce() {
    sqlite3* db = bare();
    const double now = today();
    const std::string open = std::string("invoice_table_v3.balance > 0 AND ") + kNotDeleted;
    exec(db, "DROP TABLE IF EXISTS bare_open");
    exec(db, "CREATE TABLE bare_open AS SELECT invoice_table_v3.id AS txnId FROM invoice_table_v3 WHERE " + open +
                 " ORDER BY invoice_table_v3.dueDate IS NULL, invoice_table_v3.dueDate ASC, invoice_table_v3.txnDate "
                 "DESC, invoice_table_v3.balance DESC");
    exec(db, "DROP TABLE IF EXISTS bare_paid");
    exec(db, std::string("CREATE TABLE bare_paid AS SELECT invoice_table_v3.id AS txnId FROM invoice_table_v3 INNER JOIN "
                         "customer_table_v3 ON invoice_table_v3.customerId = customer_table_v3.id WHERE "
                         "invoice_table_v3.balance <= 0 AND ") +
                 kNotDeleted + " AND customer_table_v3.active = 1 ORDER BY invoice_table_v3.txnDate DESC, "
                 "invoice_table_v3.totalAmount DESC");
    Counts counts{};
    query(db, "SELECT count(*) FROM bare_paid", {}, [&](sqlite3_stmt* s) { counts[0] = sqlite3_column_int64(s, 0); });
    // Each row: bucket, count, sum (read as text, as the report reads decimals).
    const auto buckets = [&](std::size_t first) {
        return [&counts, first](sqlite3_stmt* s) {
            const auto bucket = sqlite3_column_int64(s, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
            if (bucket >= 1 && bucket <= 3) counts[first + static_cast<std::size_t>(bucket) - 1] = sqlite3_column_int64(s, 1);
        };
    };
    query(db,
          "SELECT CASE WHEN invoice_table_v3.dueDate IS NULL THEN 3 ELSE "
          "ZKP_partition_value_into_three_buckets(invoice_table_v3.dueDate, ?1, ?2, ?3) END AS bucket, count(*), "
          "ZKP_financial_sum(invoice_table_v3.balance) FROM invoice_table_v3 WHERE " + open +
              " AND (invoice_table_v3.dueDate >= ?1 OR invoice_table_v3.dueDate IS NULL) GROUP BY bucket ORDER BY bucket",
          {now, now + 691200, now + 2678400}, buckets(4));
    // The overdue buckets come oldest first: 60+, 31-60, 1-30.
    query(db,
          "SELECT ZKP_partition_value_into_three_buckets(invoice_table_v3.dueDate, 0, ?2, ?3) AS bucket, count(*), "
          "ZKP_financial_sum(invoice_table_v3.balance) FROM invoice_table_v3 WHERE " + open +
              " AND invoice_table_v3.dueDate < ?1 GROUP BY bucket ORDER BY bucket",
          {now, now - 5184000, now - 2592000}, buckets(1));
    return counts;
}

void BM_AllInvoicesInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        auto dataSource = oursOnce();
        ours += bench::threadSeconds() - start;
        dropOurs(dataSource);
        start = bench::threadSeconds();
        benchmark::DoNotOptimize(bareOnce());
        plain += bench::threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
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
    const bool ok = bench::printRatio(stdout, "invoice_lists", reporter.ratio("BM_AllInvoicesInTurns"), kTarget);
    sqlite3_close(bare());
    ZKPDBManager::cleanup();
    return ok ? 0 : 1;
}
