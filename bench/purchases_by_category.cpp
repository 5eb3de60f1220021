// The purchases report's by-category arrangement beside hand-written SQL through the bare sqlite3 C API
// that finds each line's top-level account with a recursive query, on one company cache file:
//
//   ratio purchases_by_category MEASURED target 1.5 ok|over   50,000 purchases of three lines each under a
//       three-level account tree: ZKPPurchasesReport::asyncGenerateByCategoryResult (index and section
//       tables, counts, section lookup) over the shared account hierarchy / the same two tables made from
//       statements with a recursive common table expression for the root accounts, and the same counts
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same sections.
//
//   build-rel/bench/zk_bench_purchases_by_category [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAccountsReport.h"
#include "AdvancedReports/ZKPPurchasesReport.h"
#include "AdvancedReports/ZKPPurchasesReportByCategoryDataSource.h"
#include "CompanyCache.h"
#include "Ratio.h"
#include "base/BlockOperation.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"

namespace {

// Times building the by-category index and section tables in two ways, through the report code and
// through recursive SQL on a second connection to the same file. manager() writes the accounts and
// purchases, accounts() derives the shared hierarchy from them, and both have to be ready before
// timing starts. main first runs each side once and compares the row counts of the sections, and
// registers the benchmark only if they match. Each turn creates real tables, so dropOurs removes
// the report's after use, while bareOnce replaces its own.
constexpr int kPurchases = 50'000;
constexpr int kTopAccounts = 12;
constexpr int kChildren = 5;
constexpr int kGrandchildren = 4;
constexpr double kTarget = 1.5;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "purchases_by_category: %s failed\n", what);
        std::exit(1);
    }
}

// Fills the cache on the first call. All the inserts share one transaction, which spares a commit
// for each of the 200,000 purchase and line rows; the commit also has to come before the second
// connection can see them.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("purchases_by_category");
        check(m->beginTransaction(), "begin");
        // Holds the children as well as the grandchildren, 60 + 240 = 300 ids. Top-level accounts
        // are left out, so every line has at least one step to climb.
        std::vector<std::string> leaves;
        // An empty parent is bound as a default base::Value, which has to arrive as NULL for the
        // recursive query to start from that account.
        const auto account = [&](const std::string& id, const std::string& parent) {
            check(m->executeSQLUpdate("INSERT INTO account_table_v3 (id, name, parentId, active) VALUES (?, ?, ?, 1)",
                                      {base::Value(id), base::Value("Account " + id),
                                       parent.empty() ? base::Value() : base::Value(parent)}),
                  "account");
        };
        for (int t = 0; t < kTopAccounts; ++t) {
            const std::string top = "a" + std::to_string(t);
            account(top, "");
            for (int c = 0; c < kChildren; ++c) {
                const std::string child = top + "_" + std::to_string(c);
                account(child, top);
                leaves.push_back(child);
                for (int g = 0; g < kGrandchildren; ++g) {
                    const std::string grandchild = child + "_" + std::to_string(g);
                    account(grandchild, child);
                    leaves.push_back(grandchild);
                }
            }
        }
        for (int i = 0; i < kPurchases; ++i) {
            const std::string id = "p" + std::to_string(i);
            check(m->executeSQLUpdate(
                      "INSERT INTO purchase_table_v3 (id, txnDate, totalAmount, entityType, entityRef, accountRef, "
                      "isCredit, deleted) VALUES (?, ?, ?, 'Vendor', ?, 'a0', ?, 0)",
                      {base::Value(id), base::Value(1.7e9 + (i * 7919 % kPurchases) * 3600.0),
                       base::Value(std::to_string(30 + i % 500) + ".25"), base::Value("v" + std::to_string(i % 300)),
                       base::Value(static_cast<std::int64_t>(i % 25 == 0))}),
                  "purchase");
            // Purchase 1 takes entries 128, 225 and 22 of the list, which are a5_0_2, a9_0 and
            // a0_4_1. The entries are 97 apart and a top-level account covers 25 in a row, so the
            // three lines always fall in three different sections. The amounts are 11.01, 12.02
            // and 13.03 for every purchase.
            for (int l = 1; l <= 3; ++l)
                check(m->executeSQLUpdate(
                          "INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, accountId, amount) VALUES "
                          "(?, ?, ?, ?)",
                          {base::Value(id), base::Value(static_cast<std::int64_t>(l)),
                           base::Value(leaves[static_cast<std::size_t>(i * 31 + l * 97) % leaves.size()]),
                           base::Value(std::to_string(10 + l) + ".0" + std::to_string(l))}),
                      "line");
        }
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

// Built once from the stored accounts, so manager() must have run before the first call. main
// makes that call ahead of the benchmark, which keeps the hierarchy out of the measured time.
std::shared_ptr<const ZKPHierarchy>& accounts() {
    static auto made = [] {
        auto operation = base::BlockOperation::make();
        auto hierarchy = ZKPAccountsReport::asyncGenerateHierarchyDictionary(*operation);
        check(hierarchy != nullptr, "account hierarchy");
        return hierarchy;
    }();
    return made;
}

// The sections as their row counts.
using Counts = std::vector<std::int64_t>;

// One turn of the report side, with a new operation each time. Asking for the section lookup here
// puts its cost inside the measured time. The caller must pass the result to dropOurs, or its two
// tables stay in the cache file.
std::shared_ptr<ZKPPurchasesReportByCategoryDataSource> oursOnce() {
    auto operation = base::BlockOperation::make();
    auto dataSource = ZKPPurchasesReport::asyncGenerateByCategoryResult(nullptr, accounts(), {}, *operation);
    check(dataSource && dataSource->sectionLookupDictionary(), "by category");
    return dataSource;
}

// The table names come from the data source, so it has to be kept until this call.
void dropOurs(const std::shared_ptr<ZKPPurchasesReportByCategoryDataSource>& dataSource) {
    (void)manager()->dropTableIfExistsWithName(dataSource->indexTableName());
    (void)manager()->dropTableIfExistsWithName(dataSource->sectionTableName());
}

struct Bare {
    sqlite3* db = nullptr;
};

// Common start of both bare statements; the trailing space lets a SELECT follow. roots begins with
// the parentless accounts, each its own root, and hands the root down: a5 gives a5_0 the root a5,
// and a5_0 gives it to a5_0_2. lines then pairs each line of an undeleted purchase with its root
// and negates the amounts of credits. UNION ALL removes no repeats, so the recursion relies on a
// tree without cycles.
constexpr const char* kRoots =
    "WITH RECURSIVE roots(id, rootId) AS (SELECT id, id FROM account_table_v3 WHERE parentId IS NULL UNION ALL "
    "SELECT account_table_v3.id, roots.rootId FROM account_table_v3 JOIN roots ON account_table_v3.parentId = roots.id), "
    "lines AS (SELECT purchase_table_v3.id AS txnId, roots.rootId AS rootId, purchase_table_v3.txnDate AS txnDate, "
    "purchase_table_v3.totalAmount AS totalAmount, CASE WHEN purchase_table_v3.isCredit = 1 THEN "
    "-purchase_lineitemtable_v3.amount ELSE purchase_lineitemtable_v3.amount END AS amount FROM "
    "purchase_lineitemtable_v3 JOIN purchase_table_v3 ON purchase_table_v3.id = purchase_lineitemtable_v3.transactionId "
    "JOIN roots ON roots.id = purchase_lineitemtable_v3.accountId WHERE purchase_table_v3.deleted IS NULL OR "
    "purchase_table_v3.deleted != 1) ";

// Opens a connection of its own to the manager's file, writable because bareOnce creates tables.
// The first call comes from the comparison in main, so opening it is not timed. main closes it.
Bare& bare() {
    static Bare made = [] {
        Bare b;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &b.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
              "open");
        return b;
    }();
    return made;
}

void exec(sqlite3* db, const std::string& sql) { check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "exec"); }

// Makes the two tables and reads back only the row counts, in section order. Names and totals are
// computed but not returned, so the comparison in main does not cover them.
Counts bareOnce() {
    Bare& b = bare();
    // The table of the previous turn is still there, and CREATE TABLE would fail on it.
    exec(b.db, "DROP TABLE IF EXISTS bare_index");
    // DISTINCT leaves one row per purchase and root, however many of its lines fall under that
    // root. The second join supplies the section name and drops inactive roots. Rows are stored in
    // sorted order, newest purchase first within a section.
    exec(b.db, std::string("CREATE TABLE bare_index AS ") + kRoots +
                   "SELECT c.txnId AS txnId, c.rootId AS rootId, account_table_v3.name AS accountName FROM (SELECT "
                   "DISTINCT txnId, rootId, txnDate, totalAmount FROM lines) AS c JOIN account_table_v3 ON "
                   "account_table_v3.id = c.rootId AND account_table_v3.active = 1 ORDER BY account_table_v3.name, "
                   "c.rootId, c.txnDate DESC, c.totalAmount DESC");
    exec(b.db, "DROP TABLE IF EXISTS bare_sections");
    // Counts purchases, not lines, while the total takes in every line. With three sections per
    // purchase the counts add up to 150,000, about 12,500 for each of the 12 roots.
    exec(b.db, std::string("CREATE TABLE bare_sections AS ") + kRoots +
                   "SELECT lines.rootId AS rootId, account_table_v3.name AS accountName, SUM(lines.amount) AS total, "
                   "COUNT(DISTINCT lines.txnId) AS rowCount FROM lines JOIN account_table_v3 ON account_table_v3.id = "
                   "lines.rootId AND account_table_v3.active = 1 GROUP BY lines.rootId ORDER BY account_table_v3.name, "
                   "lines.rootId");
    sqlite3_stmt* counts = nullptr;
    // rowid gives back the order in which the sections were inserted, which is by name as text:
    // Account a10 comes before Account a2. The comparison depends on this order, as the counts
    // carry no names.
    check(sqlite3_prepare_v2(b.db, "SELECT rowCount FROM bare_sections ORDER BY rowid", -1, &counts, nullptr) == SQLITE_OK,
          "prepare");
    Counts out;
    while (sqlite3_step(counts) == SQLITE_ROW) out.push_back(sqlite3_column_int64(counts, 0));
    sqlite3_finalize(counts);
    return out;
}

void BM_ByCategoryInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        auto dataSource = oursOnce();
        ours += bench::threadSeconds() - start;
        // Dropped between the two timed spans, so the cost falls on neither side and no report
        // tables pile up from turn to turn.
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
    (void)accounts();
    // An untimed run of both sides. The row counts are taken while the report's tables still
    // exist.
    const auto dataSource = oursOnce();
    const Counts ours = dataSource->rowCounts();
    dropOurs(dataSource);
    const Counts theirs = bareOnce();
    // Two empty results would compare equal, so emptiness is tested separately.
    if (ours != theirs || ours.empty()) {
        std::fprintf(stderr, "the two sides group differently (%zu and %zu sections)\n", ours.size(), theirs.size());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_ByCategoryInTurns", BM_ByCategoryInTurns)->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\npurchases by category / bare sqlite3 with a recursive root query, %d purchases of 3 lines:\n",
                kPurchases);
    // Unlike a mere printout, the result of this line decides the exit status: a ratio that
    // printRatio does not accept makes the program return 1.
    const bool ok = bench::printRatio(stdout, "purchases_by_category", reporter.ratio("BM_ByCategoryInTurns"), kTarget);
    // bareOnce finalizes its statement each time, so nothing is left open that would make
    // sqlite3_close refuse.
    sqlite3_close(bare().db);
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
