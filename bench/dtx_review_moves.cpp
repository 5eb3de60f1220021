// The bank-feed review state's for-review-to-pending move beside the plainest way to do the same removal:
//
//   ratio dtx_review_moves MEASURED target 2 ok|over   1,000 of 10,000 for-review transactions (the screen's
//       own records for them, as a screen sends them) moved to pending by
//       ZKPDTXAccountReconciliationState::moveTransactionsFromUnacceptedToPending, its date-sorted view built
//       / the same records split between two vectors through a plain std::unordered_set of the requested ids
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// each on a fresh list made before its turn, and must leave the same numbers behind.
//
//   build-release/bench/zk_bench_dtx_review_moves [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Ratio.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

using State = ZKPDTXAccountReconciliationState;
using TransactionList = State::TransactionList;

constexpr int kTransactions = 10'000;
constexpr int kMoved = 1'000;
constexpr double kTarget = 2.0;

// A downloaded transaction shaped like the service's: numeric id, a few hundred days, a few dozen payees.
std::shared_ptr<ZKPDTXTransaction> record(int n) {
    auto made = std::make_shared<ZKPDTXTransaction>();
    made->setEntityId(std::to_string(40'000'000 + n * 7));
    made->setZkwAccountId(std::string("35"));
    made->setTxnDate(base::Date(86400.0 * (20'000 + n % 300) + 43200));
    made->setTxnDescription("POS PURCHASE " + std::to_string(n % 40));
    made->setOpenBalance(base::Decimal::fromString((n % 5 ? "-" : "") + std::to_string(n % 900) + ".25"));
    if (n % 3 == 0) made->setSuggestionConfidence(ZKPDTXTransaction::ReadyToGo);
    return made;
}

const TransactionList& records() {
    static const TransactionList made = [] {
        TransactionList list;
        for (int n = 0; n < kTransactions; ++n) list.push_back(record(n));
        return list;
    }();
    return made;
}

// Every tenth transaction, as the screen's own copies.
const TransactionList& requested() {
    static const TransactionList made = [] {
        TransactionList list;
        for (int n = 0; n < kTransactions; n += kTransactions / kMoved)
            list.push_back(std::dynamic_pointer_cast<ZKPDTXTransaction>(records()[n]->copy()));
        return list;
    }();
    return made;
}

std::shared_ptr<State> freshState() {
    auto state =
        std::make_shared<State>(std::make_shared<ZKPDTXAccount>(), TransactionList{}, TransactionList{});
    state->setUnacceptedTransactions(records());
    state->applyUnacceptedTransactionsSortingMethod(State::kSortByDate);
    return state;
}

struct Plain {
    TransactionList unaccepted;
    TransactionList pending;
};

void plainMove(Plain& lists, const TransactionList& moving) {
    std::unordered_set<std::string> ids;
    for (const auto& t : moving) ids.insert(*t->entityId());
    TransactionList kept;
    kept.reserve(lists.unaccepted.size());
    for (auto& t : lists.unaccepted)
        (ids.contains(*t->entityId()) ? lists.pending : kept).push_back(std::move(t));
    lists.unaccepted = std::move(kept);
}

std::size_t oursLeft = 0, oursPending = 0, plainLeft = 0, plainPending = 0;

void BM_MoveInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto review = freshState();
        double start = bench::threadSeconds();
        review->moveTransactionsFromUnacceptedToPending(requested(), true);
        ours += bench::threadSeconds() - start;
        oursLeft = review->unacceptedTransactions().size();
        oursPending = review->pendingTransactions().size();

        Plain lists{records(), {}};
        start = bench::threadSeconds();
        plainMove(lists, requested());
        plain += bench::threadSeconds() - start;
        plainLeft = lists.unaccepted.size();
        plainPending = lists.pending.size();
        benchmark::DoNotOptimize(review);
        benchmark::DoNotOptimize(lists);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["plain_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetItemsProcessed(state.iterations() * kMoved);
}

BENCHMARK(BM_MoveInTurns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    (void)requested();
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool agree = oursLeft == plainLeft && oursPending == plainPending && oursPending == kMoved;
    std::printf("\n%d of %d moved: %s\n", kMoved, kTransactions, agree ? "both sides agree" : "DISAGREE");
    (void)bench::printRatio(stdout, "dtx_review_moves", reporter.ratio("BM_MoveInTurns"), kTarget);
    return agree ? 0 : 1;
}
