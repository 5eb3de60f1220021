// The unsearched flat customer list over 50,000 customers and jobs (10,000 customers, each with 3 jobs,
// one of which has 1 more job; a tenth of them inactive), beside the same two queries through the bare
// sqlite3 C API feeding a map-and-walk written directly:
//
//   ratio customer_flat_list MEASURED target 1.5 ok|over   the flat list calculation (ZKPCustomersReport's
//       list step: count, name-ordered query into hierarchy objects, one pass with placeholders, one
//       depth-first walk, the grouped list) / prepared statements into plain structs, an id map and a
//       depth-first walk of index lists
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same list.
//
//   build-rel/bench/zk_bench_customer_flat_list [--benchmark_repetitions=N (5 when not given)]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPCustomersReportAlphabeticalCustomersDataSource.h"
#include "CompanyCache.h"
#include "Ratio.h"
#include "app/ZKPAppContext.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "error_handling/ZKPError.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {

constexpr int kCustomers = 10'000;
constexpr double kTarget = 1.5;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "customer_flat_list: %s failed\n", what);
        std::exit(1);
    }
}

std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("customer_flat_list");
        check(m->beginTransaction(), "begin");
        const auto insert = [&](const std::string& id, const std::string& name, const std::string& parent, int active) {
            check(m->executeSQLUpdate("INSERT INTO customer_table_v3 (id, name, parentId, active) VALUES (?, ?, ?, ?)",
                                      {base::Value(id), base::Value(name),
                                       parent.empty() ? base::Value() : base::Value(parent),
                                       base::Value(static_cast<std::int64_t>(active))}),
                  "insert");
        };
        // Names in a scrambled order, so that jobs are often read before their parents.
        for (int i = 0; i < kCustomers; ++i) {
            const int key = (i * 7919) % kCustomers;
            const std::string id = "c" + std::to_string(i);
            const std::string name = (key % 10 == 3 ? std::to_string(key) + " Shop " : "Customer ") + std::to_string(key);
            insert(id, name, "", i % 10 == 9 ? 0 : 1);
            for (int j = 0; j < 3; ++j) {
                const std::string job = id + "j" + std::to_string(j);
                insert(job, (j == 1 ? "2nd job " : "Job ") + std::to_string((key * 31 + j) % 9973), id, 1);
                if (j == 0) insert(job + "s", "Aa sub " + std::to_string(key), job, 1);
            }
        }
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

// The list step's order, as ids.
std::vector<std::string> oursOnce() {
    auto operation = base::BlockOperation::make();
    auto dataSource = std::dynamic_pointer_cast<ZKPCustomersReportAlphabeticalCustomersDataSource>(
        ZKPCustomersReport::asyncGenerateResult(kCustomerFlatHierarchicallySortedListKey, "", nullptr, *operation, 0, 0,
                                                base::Clock::now()));
    check(dataSource && dataSource->groupedCustomerList(), "flat list");
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(dataSource->rowCount()));
    for (const auto& entry : dataSource->groupedCustomerList()->allObjects())
        ids.push_back(static_cast<ZKPCustomerHierarchyObject*>(entry.objectPointer())->contactId());
    return ids;
}

struct PlainCustomer {
    std::string id;
    std::string parentId;
    std::string name;
    std::int64_t depth = 0;
};

bool letterNamed(std::string_view name) { return name.empty() || ZKPCustomersReport::isLetterNamed(name); }

struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* rows = nullptr;
};

Bare& bare() {
    static Bare made = [] {
        Bare b;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &b.db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
              "open");
        check(sqlite3_prepare_v2(b.db, "select count(*) from customer_table_v3 where active=1;", -1, &b.count,
                                 nullptr) == SQLITE_OK,
              "prepare");
        check(sqlite3_prepare_v2(b.db, "select id, parentId, name from customer_table_v3 WHERE active=1 ORDER BY name;",
                                 -1, &b.rows, nullptr) == SQLITE_OK,
              "prepare");
        return b;
    }();
    return made;
}

std::string text(sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::vector<std::string> bareOnce() {
    Bare& b = bare();
    check(sqlite3_step(b.count) == SQLITE_ROW, "count");
    const auto count = static_cast<std::size_t>(sqlite3_column_int64(b.count, 0));
    sqlite3_reset(b.count);
    std::vector<PlainCustomer> customers;
    customers.reserve(count);
    while (sqlite3_step(b.rows) == SQLITE_ROW) customers.push_back({text(b.rows, 0), text(b.rows, 1), text(b.rows, 2), 0});
    sqlite3_reset(b.rows);
    // Node i < n is customer i; later nodes are parents not read yet.
    const std::size_t none = SIZE_MAX;
    std::vector<std::size_t> nodeCustomer;
    std::vector<std::vector<std::size_t>> letter, other;
    nodeCustomer.reserve(count);
    std::unordered_map<std::string_view, std::size_t> byId;
    byId.reserve(count * 2);
    std::vector<std::size_t> letterRoots, otherRoots;
    for (std::size_t i = 0; i < customers.size(); ++i) {
        const PlainCustomer& c = customers[i];
        std::size_t self;
        if (auto found = byId.find(c.id); found != byId.end() && nodeCustomer[found->second] == none) {
            self = found->second;
            nodeCustomer[self] = i;
        } else {
            self = nodeCustomer.size();
            nodeCustomer.push_back(i);
            letter.emplace_back();
            other.emplace_back();
            byId[c.id] = self;
        }
        const bool isLetter = letterNamed(c.name);
        if (c.parentId.empty()) {
            (isLetter ? letterRoots : otherRoots).push_back(self);
            continue;
        }
        std::size_t parent;
        if (auto found = byId.find(c.parentId); found != byId.end()) {
            parent = found->second;
        } else {
            parent = nodeCustomer.size();
            nodeCustomer.push_back(none);
            letter.emplace_back();
            other.emplace_back();
            byId.emplace(std::string_view(c.parentId), parent);
        }
        (isLetter ? letter : other)[parent].push_back(self);
    }
    std::vector<std::string> ids;
    ids.reserve(customers.size());
    std::vector<std::pair<std::size_t, std::int64_t>> stack;
    for (const auto* roots : {&letterRoots, &otherRoots}) {
        for (const std::size_t root : *roots) {
            stack.emplace_back(root, 0);
            while (!stack.empty()) {
                const auto [node, depth] = stack.back();
                stack.pop_back();
                PlainCustomer& c = customers[nodeCustomer[node]];
                c.depth = depth;
                ids.push_back(c.id);
                for (auto it = other[node].rbegin(); it != other[node].rend(); ++it) stack.emplace_back(*it, depth + 1);
                for (auto it = letter[node].rbegin(); it != letter[node].rend(); ++it) stack.emplace_back(*it, depth + 1);
            }
        }
    }
    return ids;
}

void BM_FlatListInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        benchmark::DoNotOptimize(oursOnce());
        ours += bench::threadSeconds() - start;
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
    const auto ours = oursOnce();
    const auto theirs = bareOnce();
    if (ours != theirs || ours.empty()) {
        std::fprintf(stderr, "the two sides list differently (%zu and %zu rows)\n", ours.size(), theirs.size());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_FlatListInTurns", BM_FlatListInTurns)->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nflat customer list / bare sqlite3 map-and-walk, %zu listed of 50,000 customers and jobs:\n",
                ours.size());
    const bool ok = bench::printRatio(stdout, "customer_flat_list", reporter.ratio("BM_FlatListInTurns"), kTarget);
    ZKPDBManager::cleanup();
    return ok ? 0 : 1;
}
