// The purchase accessor's category summary beside the plainest way to do the same sums, on one company
// cache file:
//
//   ratio purchase_grouping MEASURED target 3 ok|over   20,000 purchases of three lines each (expense
//       accounts two levels deep) through ZKPPurchaseDA::getAllPurchasesGroupedByCategorySortedBy / the
//       same purchases and lines in one joined statement through the sqlite3 C API, amounts parsed as
//       decimals and summed per top-level account in plain C++
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same totals.
//
//   build-rel/bench/zk_bench_purchase_grouping [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "app/ZKPAppContext.h"
#include "base/Decimal.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPEntityBase.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "db/ZKPDatabase.h"
#include "error_handling/ZKPError.h"
#include "oauth/OAuthRealmInfo.h"

namespace {

// Times one category summary done two ways over the same company cache and checks that the answers
// match. main fills the cache through manager(), then the benchmark calls accessorOnce and
// bareOnce by turns, and each returns totals keyed by top-level account id. The totals of the last
// turn stay in two globals, which main compares once the runs are over. The main thread has to be
// claimed before the first manager() call, and the cache is closed last because the bare side
// borrows its connection.
constexpr int kPurchases = 20'000;
constexpr int kTopAccounts = 10;
constexpr int kSubAccounts = 4;  // under each top-level account
// Purchases per write batch. fill() builds whole pages, so kPurchases has to stay a multiple of
// this: 20,000 makes 20 pages, while 20,500 would write 21,000 purchases.
constexpr std::size_t kPage = 1'000;
constexpr double kTarget = 3.0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "purchase_grouping: %s failed\n", what);
        std::exit(1);
    }
}

base::Dictionary idRef(const std::string& id) {
    base::Dictionary d;
    d.set("value", base::Value(id));
    return d;
}

// Wraps around the 40 sub-accounts, so a purchase number can be passed as it is: 39 gives s39 and
// 40 gives s0.
std::string subAccount(int i) { return "s" + std::to_string(i % (kTopAccounts * kSubAccounts)); }

// Accounts and purchases written through the V3 write path, before anything is timed.
void fill() {
    // Parents stand before their children in this list. No expense line posts to the bank, so it
    // must not turn up as an eleventh category.
    std::vector<base::Value> accounts;
    base::Dictionary bank;
    bank.set("Id", base::Value("bank"));
    bank.set("Name", base::Value("Bank"));
    bank.set("Active", base::Value(true));
    accounts.push_back(base::Value(bank));
    for (int t = 0; t < kTopAccounts; ++t) {
        base::Dictionary top;
        top.set("Id", base::Value("t" + std::to_string(t)));
        top.set("Name", base::Value("Expense " + std::to_string(t)));
        top.set("Active", base::Value(true));
        accounts.push_back(base::Value(top));
    }
    for (int s = 0; s < kTopAccounts * kSubAccounts; ++s) {
        base::Dictionary sub;
        sub.set("Id", base::Value("s" + std::to_string(s)));
        sub.set("Name", base::Value("Sub " + std::to_string(s)));
        sub.set("SubAccount", base::Value(true));
        // Sub-accounts are dealt out in turn: s7, s17, s27 and s37 go under t7, which gives each
        // top-level account four.
        sub.set("ParentRef", base::Value(idRef("t" + std::to_string(s % kTopAccounts))));
        sub.set("Active", base::Value(true));
        accounts.push_back(base::Value(sub));
    }
    std::optional<base::Date> mark;
    // Shared by all the writes and tested after each one, so the first failed batch ends the
    // program before anything is measured.
    std::shared_ptr<ZKPError> error;
    ZKPDataAccessor::updateCacheWithV3Entities(accounts, std::string("Account"), base::Date(0), &mark, nullptr, &error);
    check(!error, "accounts");
    for (std::size_t from = 0; from < static_cast<std::size_t>(kPurchases); from += kPage) {
        ZKPV3Batch page;
        for (std::size_t i = from; i < from + kPage; ++i) {
            const int n = static_cast<int>(i);
            base::Array lines;
            for (int l = 0; l < 3; ++l) {
                base::Dictionary detail;
                // Two lines go to neighbouring sub-accounts and the third straight to a top-level
                // account. Purchase 7 posts to s7, s8 and t7, which count towards t7, t8 and t7.
                detail.set("AccountRef", base::Value(idRef(l == 2 ? "t" + std::to_string(n % kTopAccounts) : subAccount(n + l))));
                base::Dictionary line;
                line.set("Id", base::Value(std::to_string(l + 1)));
                line.set("DetailType", base::Value("AccountBasedExpenseLineDetail"));
                // Purchase 7 has lines of 7.25, 8.25 and 9.25, which adds 16.50 to t7 and 8.25 to
                // t8.
                line.set("Amount", base::Value(base::Decimal::fromString(std::to_string(n % 500 + l) + ".25")));
                line.set("AccountBasedExpenseLineDetail", base::Value(detail));
                lines.push_back(base::Value(line));
            }
            base::Dictionary p;
            p.set("Id", base::Value("p" + std::to_string(n)));
            // The month stays within 1 to 9 and the day within 10 to 19, so the pieces join into a
            // valid date: purchase 7 is dated 2026-08-17.
            p.set("TxnDate", base::Value("2026-0" + std::to_string(1 + n % 9) + "-1" + std::to_string(n % 10)));
            p.set("AccountRef", base::Value(idRef("bank")));
            // Every thirteenth purchase from p0 on is a credit, so the totals agree only if both
            // sides treat the sign alike.
            p.set("Credit", base::Value(n % 13 == 0));
            p.set("Line", base::Value(lines));
            page.push_back(base::Value(p));
        }
        ZKPDataAccessor::updateCacheWithV3Entities(page, std::string("Purchase"), base::Date(0), &mark, nullptr, &error);
        check(!error, "purchases");
    }
}

// The local static fills the cache on the first call only. fill() runs inside that initialiser, so
// it must not call manager() itself: entering the initialiser again is undefined behaviour.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("purchase_grouping");
        fill();
        return m;
    }();
    return made;
}

using Totals = std::unordered_map<std::string, base::Decimal>;

// Reduces the summary to the same map that bareOnce returns. The clearing comes first and is part
// of the measured turn, so the grouping does not start from purchases kept by the turn before.
Totals accessorOnce(const std::shared_ptr<ZKPPurchaseDA>& da) {
    da->clearPurchasesCache();
    const auto summary = da->getAllPurchasesGroupedByCategorySortedBy(std::nullopt);
    check(summary.size() == kTopAccounts, "summary");
    Totals totals;
    for (const auto& group : summary.groups()) totals[*group.key->internalId()] = group.total;
    return totals;
}

// Sums by hand: first a map from sub-account to parent, then one pass over the joined lines, each
// climbing to its top-level account. It finalizes its statements but leaves db open, because the
// cache manager owns that connection.
Totals bareOnce(sqlite3* db) {
    // Parents of the sub-accounts, then every line with its purchase's credit flag.
    std::unordered_map<std::string, std::string> parentOf;
    sqlite3_stmt* accounts = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT id, subAccount, parentId FROM account_table_v3", -1, &accounts, nullptr) ==
              SQLITE_OK,
          "prepare accounts");
    while (sqlite3_step(accounts) == SQLITE_ROW) {
        // SQLite reads a NULL subAccount as 0, so an account without the flag stays out of the
        // map. A missing entry is what ends the climb below.
        if (sqlite3_column_int(accounts, 1) == 0 || sqlite3_column_type(accounts, 2) == SQLITE_NULL) continue;
        parentOf.emplace(reinterpret_cast<const char*>(sqlite3_column_text(accounts, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(accounts, 2)));
    }
    sqlite3_finalize(accounts);
    sqlite3_stmt* select = nullptr;
    // NULL needs its own test in both conditions, because NOT LIKE and != yield NULL for a NULL
    // column and WHERE would drop the row. The order cannot change the sums.
    check(sqlite3_prepare_v2(db,
                             "SELECT p.isCredit, l.accountId, l.amount FROM purchase_table_v3 p JOIN "
                             "purchase_lineitemtable_v3 l ON l.transactionId = p.id WHERE (p.entityType IS NULL "
                             "OR p.entityType NOT LIKE '%employee%') AND (p.deleted IS NULL OR p.deleted!=1) "
                             "ORDER BY p.txnDate DESC, p.lastUpdateTime DESC, l.lineNumber",
                             -1, &select, nullptr) == SQLITE_OK,
          "prepare");
    std::unordered_map<std::string, base::Decimal> totals;
    while (sqlite3_step(select) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 1) == SQLITE_NULL) continue;
        // Copied, because SQLite's text pointer does not outlast the next step.
        std::string account = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        // s17 leads to t7, which has no entry, so t7 is the category. The loop handles any depth
        // but relies on parent links that form no cycle.
        for (auto up = parentOf.find(account); up != parentOf.end(); up = parentOf.find(account)) account = up->second;
        auto amount = decimalNumberFromCString(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)))
                          .value_or(base::Decimal());
        if (sqlite3_column_int(select, 0)) amount = -amount;
        totals[account] += amount;
    }
    sqlite3_finalize(select);
    check(totals.size() == kTopAccounts, "totals");
    return totals;
}

// Gets the raw handle from the statement of a throwaway query. The handle stays valid after the
// result set is closed, as it belongs to the manager's connection, and it must not be closed by
// the caller.
sqlite3* connection() {
    auto rs = manager()->executeSQLQuery("SELECT 1");
    check(rs.has_value(), "handle");
    sqlite3* db = sqlite3_db_handle(rs->statement());
    rs->close();
    return db;
}

// Overwritten in each iteration and kept outside the benchmark function so that main can still
// compare the last pair.
Totals lastAccessor, lastBare;

void BM_GroupInTurns(benchmark::State& state) {
    auto da = ZKPPurchaseDA::accessor();
    sqlite3* db = connection();
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        lastAccessor = accessorOnce(da);
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        lastBare = bareOnce(db);
        plain += bench::threadSeconds() - start;
        benchmark::DoNotOptimize(lastAccessor);
        benchmark::DoNotOptimize(lastBare);
    }
    // The seconds are summed over the iterations, so they are divided here to give milliseconds
    // per turn. The ratio needs no such division.
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetItemsProcessed(state.iterations() * kPurchases);
}

BENCHMARK(BM_GroupInTurns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();  // the cache opens on the main thread
    (void)manager();
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Map equality ignores the order of entries but needs the same account ids and equal totals.
    const bool agree = lastAccessor == lastBare;
    std::printf("\ncategory totals of %d purchases: %s\n", kPurchases, agree ? "both sides agree" : "DISAGREE");
    (void)bench::printRatio(stdout, "purchase_grouping",
                            reporter.ratio("BM_GroupInTurns"), kTarget);
    bench::closeCompanyCache();
    // The exit status reports agreement only; a ratio over the target is printed and does not fail
    // the run.
    return agree ? 0 : 1;
}
