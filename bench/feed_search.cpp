// Typing a ten-letter search one letter at a time over a feed of 10,000 transaction and note nodes through
// the cached incremental filtering of a feed list (ZKPFeedSearchList: each letter narrows the previous
// result), beside a plain loop that case-folds the nodes' texts and tests containment over the whole list at
// every letter. Both sides must find the same nodes at every letter. The two sides run in turns within each
// iteration (see bench::PairRecorder); prints one ratio at the end, the median of the repetitions' ratios.
//
//   build/bench/zk_bench_feed_search [--benchmark_repetitions=N (5 when not given)]
//
// Times are CPU times of the one benchmark thread. The process exits with 1 when the ratio is over its
// target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Decimal.h"
#include "base/Locale.h"
#include "base/Strings.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKPFeedSearchList.h"
#include "model/feed/ZKPNoteFeedNode.h"
#include "model/feed/ZKPTxnFeedNode.h"
#include "utilities/ZKPFormatterFactory.h"

namespace {

constexpr double kTarget = 1.5;
constexpr int kNodes = 10'000;
constexpr std::string_view kSearch = "smith hard";

using List = ZKPFeedSearchList<ZKPFeedNode>;
using Nodes = List::NodeList;

// Seven transactions for every three notes, with the texts a feed builder gives them: the display line with
// its amount, the party and number, the date line; notes carry their text.
const Nodes& nodes() {
    static const auto* made = [] {
        auto* list = new Nodes();
        const char* parties[] = {"Smith Hardware", "Jones Plumbing", "Smithers Bakery", "Hardy & Sons",
                                 "Acme Roofing",   "Blue Sky Cafe",  "Smith Hardwood",  "North Garden"};
        const char* kinds[] = {"Invoice", "Payment", "Estimate", "SalesReceipt", "Bill"};
        const char* months[] = {"January", "March", "June", "September", "November"};
        const char* notes[] = {"Called about the roof repair", "Left samples with the front desk",
                               "Smith asked for a hardware quote", "Paid in cash, receipt attached"};
        for (int i = 0; i < kNodes; ++i) {
            const std::string party = parties[(i * 5) % 8];
            const std::string date = std::string(months[i % 5]) + " " + std::to_string(1 + i % 28) + ", 2023";
            if (i % 10 < 7) {
                auto node = std::make_shared<ZKPTxnFeedNode>();
                const std::string number = std::to_string(1000 + i);
                const std::string amount =
                    std::to_string(100 + (i * 37) % 9000) + "." + std::to_string(10 + i % 90);
                node->setTxnType(std::string(kinds[i % 5]));
                node->setTxnNumber(number);
                node->setTotalAmount(base::Decimal::fromString(amount));
                node->setFullInfoString(std::string(kinds[i % 5]) + " " + number + " " + party + " $" +
                                        amount);
                node->setAdditionalSearchString(party);
                node->setFullDateString(date);
                list->push_back(node);
            } else {
                auto node = std::make_shared<ZKPNoteFeedNode>();
                auto note = std::make_shared<ZKPAttachable>();
                note->setNote(std::string(notes[i % 4]));
                node->setAttachable(note);
                node->setFullInfoString("Note for " + party);
                node->setFullDateString(date);
                list->push_back(node);
            }
        }
        return list;
    }();
    return *made;
}

// The plain way: fold every text of every node and look for the folded filter, over the whole list.
bool plainMatches(const ZKPFeedNode& node, const std::string& folded) {
    const auto holds = [&folded](const std::optional<std::string>& text) {
        return text && base::foldCase(*text).find(folded) != std::string::npos;
    };
    if (holds(node.fullInfoString()) || holds(node.additionalSearchString()) ||
        holds(node.fullDateString())) {
        return true;
    }
    if (const auto* txn = dynamic_cast<const ZKPTxnFeedNode*>(&node)) return holds(txn->txnNumber());
    return node.attachable() && holds(node.attachable()->note());
}

std::vector<std::size_t> plainTyping() {
    std::vector<std::size_t> counts;
    for (std::size_t n = 1; n <= kSearch.size(); ++n) {
        const std::string folded = base::foldCase(kSearch.substr(0, n));
        std::vector<const ZKPFeedNode*> found;
        found.reserve(nodes().size());
        for (const auto& node : nodes()) {
            if (plainMatches(*node, folded)) found.push_back(node.get());
        }
        counts.push_back(found.size());
    }
    return counts;
}

std::vector<std::size_t> cachedTyping(List& list) {
    std::vector<std::size_t> counts;
    (void)list.filteredBy("");  // a fresh search: forgets the last text and result
    for (std::size_t n = 1; n <= kSearch.size(); ++n)
        counts.push_back(list.filteredBy(kSearch.substr(0, n))->size());
    return counts;
}

void BM_CachedTypingBesidePlainLoop(benchmark::State& state) {
    List list;
    list.setList(nodes());
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        benchmark::DoNotOptimize(plainTyping());
        const double middle = bench::threadSeconds();
        benchmark::DoNotOptimize(cachedTyping(list));
        const double end = bench::threadSeconds();
        plainSeconds += middle - start;
        oursSeconds += end - middle;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainSeconds / runs * 1e3;
    state.counters["ours_ms"] = oursSeconds / runs * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    ZKPFormatterFactory::resetFormatters();
    // The same nodes at every letter on both sides.
    List list;
    list.setList(nodes());
    const auto ours = cachedTyping(list);
    const auto theirs = plainTyping();
    if (ours != theirs) {
        std::fprintf(stderr, "the two sides find different nodes\n");
        return 1;
    }
    std::printf("nodes found per letter of \"%.*s\":", static_cast<int>(kSearch.size()), kSearch.data());
    for (std::size_t n : ours) std::printf(" %zu", n);
    std::printf("\n");
    benchmark::RegisterBenchmark("BM_CachedTypingBesidePlainLoop", BM_CachedTypingBesidePlainLoop)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "\ncached incremental feed search / plain fold-and-contain loop, 10,000 nodes, ten letters "
        "(median of the repetitions' CPU time ratios):\n");
    const double ratio = reporter.ratio("BM_CachedTypingBesidePlainLoop");
    return bench::printRatio(stdout, "feed_search", ratio, kTarget) ? 0 : 1;
}
