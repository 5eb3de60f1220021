// Sorting 20,000 customers and jobs three levels deep (2,000 customers, each with 3 jobs, each of those
// with 2 jobs) with the job comparator (ZKPCustomer::compare, parent names through the financial data
// provider), beside std::stable_sort over parent-name paths computed beforehand, compared with the same
// collator (base::compareLocalizedCaseInsensitive). Both sides sort the same shuffled order and must give
// the same result. The two sides run in turns within each iteration (see bench::PairRecorder), so that
// both see the same state of the machine; prints one ratio at the end, in every mode, the median of the
// repetitions' ratios.
//
//   build/bench/zk_bench_customer_sort [--benchmark_repetitions=N (5 when not given)]
//
// Times are CPU times of the one benchmark thread. The process exits with 1 when the ratio is over its target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Strings.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPJob.h"

namespace {

constexpr double kTarget = 3.0;
constexpr int kCustomers = 2'000;

// The data layer as the entities see it: parent names walk the parent objects, as both real forms do.
class WalkingProvider : public ZKPFinancialDataProvider {
public:
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
};

using Customers = std::vector<std::shared_ptr<ZKPCustomer>>;

// The entries in a shuffled order (fixed seed).
const Customers& entries() {
    static const auto* made = [] {
        auto* list = new Customers();
        const char* words[] = {"Kitchen", "Garage", "Roof", "Porch", "Attic", "Deck"};
        for (int i = 0; i < kCustomers; ++i) {
            auto top = std::make_shared<ZKPCustomer>();
            top->setInternalId("C" + std::to_string(i));
            top->setName("Cust " + std::to_string((i * 7919) % kCustomers));
            list->push_back(top);
            for (int j = 0; j < 3; ++j) {
                auto middle = std::make_shared<ZKPJob>();
                middle->setInternalId(*top->internalId() + "." + std::to_string(j));
                middle->setName(std::string(words[(i + j) % 6]) + " " + std::to_string(j));
                middle->setParent(top);
                list->push_back(middle);
                for (int k = 0; k < 2; ++k) {
                    auto leaf = std::make_shared<ZKPJob>();
                    leaf->setInternalId(*middle->internalId() + "." + std::to_string(k));
                    leaf->setName(std::string(words[(i + j + k + 3) % 6]) + " " + std::to_string(k));
                    leaf->setParent(middle);
                    list->push_back(leaf);
                }
            }
        }
        std::mt19937 random(11);
        std::shuffle(list->begin(), list->end(), random);
        return list;
    }();
    return *made;
}

// The parent-name path of an entry: its parents' names from the top down (a customer: its own name), and
// for a job its name.
struct Path {
    std::vector<std::string> parents;
    std::string leaf;
    bool customer = false;
    const ZKPCustomer* entry = nullptr;
};

const std::vector<Path>& paths() {
    static const auto* made = [] {
        auto* list = new std::vector<Path>();
        for (const auto& c : entries()) {
            Path p;
            p.entry = c.get();
            if (const auto* job = dynamic_cast<const ZKPJob*>(c.get())) {
                p.parents = ZKPFinancialDataProvider::parentNamesOfJob(*job);
                std::reverse(p.parents.begin(), p.parents.end());
                p.leaf = job->name().value_or("");
            } else {
                p.parents = {c->name().value_or("")};
                p.customer = true;
            }
            list->push_back(std::move(p));
        }
        return list;
    }();
    return *made;
}

bool pathBefore(const Path* a, const Path* b) {
    const std::size_t n = std::min(a->parents.size(), b->parents.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto order = base::compareLocalizedCaseInsensitive(a->parents[i], b->parents[i]);
        if (order != 0) return order < 0;
    }
    if (a->parents.size() != b->parents.size()) return a->parents.size() < b->parents.size();
    if (a->customer != b->customer) return a->customer;
    return base::compareLocalizedCaseInsensitive(a->leaf, b->leaf) < 0;
}

Customers sortedWithComparator() {
    Customers list = entries();
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    return list;
}

std::vector<const Path*> sortedPaths() {
    std::vector<const Path*> list;
    list.reserve(paths().size());
    for (const Path& p : paths()) list.push_back(&p);
    std::stable_sort(list.begin(), list.end(), pathBefore);
    return list;
}

// Each iteration sorts the paths, then the entries with the comparator.
void BM_JobComparatorBesidePaths(benchmark::State& state) {
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        benchmark::DoNotOptimize(sortedPaths());
        const double middle = bench::threadSeconds();
        benchmark::DoNotOptimize(sortedWithComparator());
        const double end = bench::threadSeconds();
        plainSeconds += middle - start;
        oursSeconds += end - middle;
    }
    const double sorts = static_cast<double>(state.iterations());
    state.counters["paths_ms"] = plainSeconds / sorts * 1e3;
    state.counters["ours_ms"] = oursSeconds / sorts * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    ZKPFinancialDataProvider::setSharedInstance(std::make_shared<WalkingProvider>());
    // The same order on both sides.
    const Customers ours = sortedWithComparator();
    const std::vector<const Path*> theirs = sortedPaths();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].get() != theirs[i]->entry) {
            std::fprintf(stderr, "the two sides sort differently at %zu\n", i);
            return 1;
        }
    }
    benchmark::RegisterBenchmark("BM_JobComparatorBesidePaths", BM_JobComparatorBesidePaths)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\njob comparator / precomputed parent-name paths, 20,000 customers and jobs "
                "(median of the repetitions' CPU time ratios):\n");
    const double ratio = reporter.ratio("BM_JobComparatorBesidePaths");
    return bench::printRatio(stdout, "customer_job_sort", ratio, kTarget) ? 0 : 1;
}
