// The v2 provider's hierarchical customer list over 20,000 customers and jobs of customer_table (5,000
// customers, each with 2 jobs, one of which has 1 more job; a tenth of the names start with a digit),
// beside the same query through the bare sqlite3 C API filling plain structs, bucketed and walked depth
// first in a plain loop:
//
//   ratio v2_customer_list MEASURED target 2 ok|over   getAllCustomersWithProperties:sortDescriptors: with
//       an empty customers cache / a prepared statement into plain structs, four buckets, a parent map
//       and a depth-first walk with the balance roll-up
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same list.
//
//   build-release/bench/zk_bench_v2_customer_list [--benchmark_repetitions=N (5 when not given)]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "base/CharacterSet.h"
#include "base/Decimal.h"
#include "base/Strings.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"

namespace {

// manager() fills customer_table once, and both sides then read it: oursOnce() through the
// provider, bareOnce() through its own read-only connection. Each returns a Listed, the ids in
// list order plus one grand total, so comparing two of them checks order, completeness and
// roll-ups together. main makes that comparison first and registers the benchmark only if it
// holds. Within the benchmark the provider's caches are emptied before each run, while the bare
// side's prepared statement is kept.
constexpr int kCustomers = 5'000;
constexpr double kTarget = 2.0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "v2_customer_list: %s failed\n", what);
        std::exit(1);
    }
}

std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("v2_customer_list");
        check(m->beginTransaction(), "begin");
        // An empty parent or top is stored as NULL, which marks a top-level customer. Both id
        // columns get the same value, so a parentCustomerId matches its parent's externalId as
        // well as its internalId.
        const auto insert = [&](const std::string& id, const std::string& name, const std::string& parent,
                                const std::string& top, const char* balance) {
            check(m->executeSQLUpdate(
                      "INSERT INTO customer_table (internalId, externalId, name, firstName, lastName, "
                      "companyName, "
                      "openBalance, note, parentCustomerId, parentCustomerName, topLevelCustomerId, "
                      "topLevelCustomerName, billWithParent, active) VALUES (?, ?, ?, 'Pat', 'Lee', 'Lee "
                      "Ltd', ?, "
                      "'note', ?, 'parent', ?, 'top', 1, 1)",
                      {base::Value(id), base::Value(id), base::Value(name), base::Value(balance),
                       parent.empty() ? base::Value() : base::Value(parent),
                       top.empty() ? base::Value() : base::Value(top)}),
                  "insert");
        };
        // Names in a scrambled order, so that jobs are often read before their parents.
        for (int i = 0; i < kCustomers; ++i) {
            // 7919 shares no factor with 5,000, so the keys run through 0 to 4,999 without
            // repeating: i = 1 gives 2919, i = 2 gives 838. Names built from them are all
            // different, so sorting by name has no ties that the two sides could break
            // differently.
            const int key = (i * 7919) % kCustomers;
            const std::string id = "c" + std::to_string(i);
            // Key 13 gives "13 Shop 13", key 2919 "Customer 2919"; the first kind belongs after
            // all names that begin with a letter, although plain text order puts digits first.
            const std::string name =
                (key % 10 == 3 ? std::to_string(key) + " Shop " : "Customer ") + std::to_string(key);
            insert(id, name, "", "", "125.40");
            // Adds three rows per customer, which makes 20,000 in all. The balances of one family
            // come to 125.40 + 10.05 + 10.05 + 2 = 147.50.
            for (int j = 0; j < 2; ++j) {
                const std::string job = id + "j" + std::to_string(j);
                insert(job, (j == 1 ? "2nd job " : "Job ") + std::to_string((key * 31 + j) % 9973), id, id,
                       "10.05");
                // "Aa" sorts before "Job" and "Customer", so the query returns this row ahead of
                // its parent job. Its parent is the job, its top level the customer.
                if (j == 0) insert(job + "s", "Aa sub " + std::to_string(key), job, id, "2");
            }
        }
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

// The same ascending name order as the ORDER BY of the bare query.
const std::vector<ZKPSortDescriptor> kByName = {{"customerName", true}};

struct Listed {
    std::vector<std::string> ids;
    base::Decimal total;  // the roll-ups of the top-level customers
};

Listed oursOnce(ZKPFinancialDataProvider& provider) {
    auto list = provider.getAllCustomersWithProperties({}, kByName);
    check(list.has_value(), "list");
    Listed out;
    out.ids.reserve(list->size());
    for (const auto& customer : *list) {
        out.ids.push_back(customer->internalId().value_or(""));
        // A top-level roll-up already contains its jobs, so adding the jobs' own roll-ups would
        // count them twice.
        if (!customer->parent()) out.total += customer->openBalanceWithJobs().value_or(base::Decimal());
    }
    return out;
}

// One row with its own copies of the strings. openBalanceWithJobs stays zero until the walk in
// bareOnce() fills it.
struct PlainCustomer {
    std::string internalId, externalId, name, firstName, lastName, companyName, note;
    std::string parentId, parentName, topId, topName;
    base::Decimal openBalance, openBalanceWithJobs;
    bool billWithParent = false, deleted = false;
};

struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
};

Bare& bare() {
    static Bare made = [] {
        Bare b;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &b.db, SQLITE_OPEN_READONLY, nullptr) ==
                  SQLITE_OK,
              "open");
        // bareOnce() reads these columns by position, 0 to 13, so a change to their order has to
        // be made there too.
        check(sqlite3_prepare_v2(
                  b.db,
                  "SELECT internalId, externalId, name, firstName, lastName, openBalance, companyName, note, "
                  "parentCustomerId, parentCustomerName, topLevelCustomerId, topLevelCustomerName, "
                  "billWithParent, "
                  "deleted FROM customer_table WHERE active=1 AND (deleted IS NULL OR deleted!=1) ORDER BY "
                  "name ASC",
                  -1, &b.rows, nullptr) == SQLITE_OK,
              "prepare");
        return b;
    }();
    return made;
}

// The bytes are copied because the next step or reset invalidates SQLite's pointer. NULL comes
// back empty, which is how a missing parent is recognized later.
std::string text(sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
             : std::string();
}

// Decodes the first UTF-8 character rather than testing a byte, so accented and non-Latin letters
// count as letters. An empty name gives false.
bool beginsWithLetter(std::string_view name) {
    static const auto letters = base::CharacterSet::letterCharacterSet();
    return !name.empty() && letters.characterIsMember(base::decodeUtf8(name, 0).value);
}

// Reads all rows first, since a job may come before its parent, then groups them and walks each
// family from its top-level customer. A job whose parent is not in the list is never reached and
// so is left out.
Listed bareOnce() {
    Bare& b = bare();
    std::vector<PlainCustomer> customers;
    customers.reserve(20'000);
    while (sqlite3_step(b.rows) == SQLITE_ROW) {
        PlainCustomer c;
        c.internalId = text(b.rows, 0);
        c.externalId = text(b.rows, 1);
        c.name = text(b.rows, 2);
        c.firstName = text(b.rows, 3);
        c.lastName = text(b.rows, 4);
        c.openBalance = decimalNumberFromCString(text(b.rows, 5)).value_or(base::Decimal());
        c.companyName = text(b.rows, 6);
        c.note = text(b.rows, 7);
        c.parentId = text(b.rows, 8);
        c.parentName = text(b.rows, 9);
        c.topId = text(b.rows, 10);
        c.topName = text(b.rows, 11);
        c.billWithParent = sqlite3_column_int(b.rows, 12) != 0;
        c.deleted = sqlite3_column_int(b.rows, 13) != 0;
        customers.push_back(std::move(c));
    }
    sqlite3_reset(b.rows);
    std::vector<std::size_t> buckets[4];  // letter customers, other customers, letter jobs, other jobs
    for (std::size_t i = 0; i < customers.size(); ++i) {
        const auto& c = customers[i];
        if (c.name.empty()) continue;
        // "Customer 2919" goes to bucket 0, "13 Shop 13" to 1, "Job 732" to 2 and "2nd job 733" to
        // 2 + 1 = 3. Rows are added in query order, so each bucket stays sorted by name.
        buckets[(c.parentId.empty() ? 0 : 2) + (beginsWithLetter(c.name) ? 0 : 1)].push_back(i);
    }
    // The keys are views into the parentId strings of customers, so that vector must not grow or
    // be reordered from here on.
    std::unordered_map<std::string_view, std::vector<std::size_t>> jobsOf;
    jobsOf.reserve(customers.size());
    // Bucket 2 goes first, so under each parent the jobs that begin with a letter precede the
    // others.
    for (const int bucket : {2, 3})
        for (const std::size_t i : buckets[bucket]) jobsOf[customers[i].parentId].push_back(i);

    Listed out;
    out.ids.reserve(customers.size());
    // Depth first: a node's jobs follow it; its roll-up is its own balance plus its direct jobs' roll-ups.
    struct Frame {
        std::size_t node;
        // Position of the next job to visit, kept so that the walk resumes there when it returns
        // to this node.
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    // For customer c1 the ids come out as c1, c1j0, c1j0s, c1j1. The roll-ups are finished from
    // the bottom: c1j0s 2, c1j0 12.05, c1j1 10.05 and c1 147.50.
    for (const int bucket : {0, 1}) {
        for (const std::size_t root : buckets[bucket]) {
            out.ids.push_back(customers[root].internalId);
            stack.push_back({root});
            while (!stack.empty()) {
                Frame& frame = stack.back();
                PlainCustomer& node = customers[frame.node];
                const auto jobs = jobsOf.find(node.externalId);
                if (jobs != jobsOf.end() && frame.next < jobs->second.size()) {
                    // next is advanced before the push below, which may move the stack's storage
                    // and leave frame dangling; the continue then fetches the top frame afresh.
                    const std::size_t job = jobs->second[frame.next++];
                    out.ids.push_back(customers[job].internalId);
                    stack.push_back({job});
                    continue;
                }
                // Reached only when all jobs of this node have been walked, so their roll-ups are
                // final and can be summed.
                node.openBalanceWithJobs = node.openBalance;
                if (jobs != jobsOf.end())
                    for (const std::size_t job : jobs->second)
                        node.openBalanceWithJobs += customers[job].openBalanceWithJobs;
                stack.pop_back();
            }
            out.total += customers[root].openBalanceWithJobs;
        }
    }
    return out;
}

// Times the two sides itself, one after the other in each iteration, and sums the seconds of each.
void BM_V2CustomerListInTurns(benchmark::State& state) {
    auto provider = ZKPFinancialDataProvider::_sharedInstance();
    double ours = 0, plain = 0;
    for (auto _ : state) {
        // Done before the clock starts, so emptying the caches is not charged to the provider.
        provider->clearMemoryCaches();  // every object built anew
        double start = bench::threadSeconds();
        benchmark::DoNotOptimize(oursOnce(*provider));
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        benchmark::DoNotOptimize(bareOnce());
        plain += bench::threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    // Mean milliseconds per iteration: 0.9 s over 10 iterations gives 90. The ratio divides the
    // two sums directly, as the iteration count would cancel out.
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    (void)manager();  // filled before anything is timed
    // Chosen before the provider is first asked for, so that the V2 one is used.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    auto provider = ZKPFinancialDataProvider::_sharedInstance();
    const auto ours = oursOnce(*provider);
    const auto theirs = bareOnce();
    // The fixed count of 20,000 catches the case where both sides agree on a list that is too
    // short.
    if (ours.ids != theirs.ids || ours.ids.size() != 20'000 || ours.total != theirs.total) {
        std::fprintf(stderr, "the two sides list differently (%zu and %zu rows, totals %s and %s)\n",
                     ours.ids.size(), theirs.ids.size(), ours.total.toString().c_str(),
                     theirs.total.toString().c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_V2CustomerListInTurns", BM_V2CustomerListInTurns)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "\nv2 hierarchical customer list / bare sqlite3 structs and walk, 20,000 customers and jobs:\n");
    const bool ok =
        bench::printRatio(stdout, "v2_customer_list", reporter.ratio("BM_V2CustomerListInTurns"), kTarget);
    // Drops main's own reference first, so that it does not keep the provider alive past the
    // cleanup.
    provider.reset();
    ZKPFinancialDataProvider::cleanupSharedInstances();
    return ok ? 0 : 1;
}
