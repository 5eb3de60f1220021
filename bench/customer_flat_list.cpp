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
#include "CustomerFlatListBare.h"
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

bench::CustomerFlatListBare& bare() {
    static bench::CustomerFlatListBare made(*manager()->getDBFileName());
    return made;
}

std::vector<std::string> bareOnce() { return bare().list(); }

void BM_FlatListInTurns(benchmark::State& state) {
    bench::runInTurns(state, [&] { return oursOnce(); }, [&] { return bareOnce(); });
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
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
