// Building and reading a sorted grouped array of 100,000 rows in 26 sections: TAVRSortedMutableGroupedArray
// with a section and an object comparator, fed one row at a time in random order and then read by bulk
// iteration, beside the plain way of doing the same work with the same rows (base::Value strings): a
// std::vector of 26 vectors filled by section index, each put in order with std::stable_sort, then read
// in nested loops. Prints the ratio of the two medians of the repetitions' CPU times (the work is on one
// thread; CPU time is steadier than wall time on a shared machine).
//   Target: the grouped array within 2x of the plain vectors.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Ratio.h"
#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"

namespace {

constexpr std::size_t kRows = 100'000;
constexpr int kSections = 26;
constexpr int kRepetitions = 9;
constexpr double kTarget = 2.0;

struct Input {
    std::vector<base::Value> sections;  // "A" ... "Z"
    std::vector<std::pair<int, base::Value>> rows;  // (section index, name), in random order
};

// Names of 6 to 14 letters whose first letter names their section.
const Input& input() {
    static const Input in = [] {
        Input out;
        for (int s = 0; s < kSections; ++s) out.sections.emplace_back(std::string(1, static_cast<char>('A' + s)));
        std::mt19937_64 random(2024);
        out.rows.reserve(kRows);
        for (std::size_t i = 0; i < kRows; ++i) {
            const int s = static_cast<int>(random() % kSections);
            std::string name(1, static_cast<char>('A' + s));
            const std::size_t length = 5 + random() % 9;
            for (std::size_t k = 0; k < length; ++k) name += static_cast<char>('a' + random() % 26);
            out.rows.emplace_back(s, base::Value(std::move(name)));
        }
        return out;
    }();
    return in;
}

const std::string& text(const base::Value& v) { return *v.asString(); }

std::uint64_t checksumOf(const base::Value& v, std::uint64_t sum) { return sum * 31 + static_cast<unsigned char>(text(v).back()); }

void BM_SortedGroupedArray(benchmark::State& state) {
    const Input& in = input();
    const TAVRComparator byText = [](const base::Value& a, const base::Value& b) { return text(a) <=> text(b); };
    for (auto _ : state) {
        auto array = TAVRSortedMutableGroupedArray::groupedArray();
        array->setSectionSortComparator(byText);
        array->setObjectSortComparator(byText);
        for (const auto& [section, row] : in.rows) array->addObject(row, in.sections[section]);
        std::uint64_t sum = 0;
        for (const base::Value& v : *array) sum = checksumOf(v, sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_SortedGroupedArray)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void BM_VectorOfVectors(benchmark::State& state) {
    const Input& in = input();
    const auto less = [](const base::Value& a, const base::Value& b) { return text(a) < text(b); };
    for (auto _ : state) {
        std::vector<std::vector<base::Value>> sections(kSections);
        for (const auto& [section, row] : in.rows) sections[section].push_back(row);
        for (auto& rows : sections) std::stable_sort(rows.begin(), rows.end(), less);
        std::uint64_t sum = 0;
        for (const auto& rows : sections)
            for (const base::Value& v : rows) sum = checksumOf(v, sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_VectorOfVectors)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    (void)input();  // made before any timing
    benchmark::Initialize(&argc, argv);
    bench::TimeRecorder reporter(bench::TimeRecorder::Clock::CPU,
                                 ::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds("BM_SortedGroupedArray");
    const double plain = reporter.seconds("BM_VectorOfVectors");
    if (ours > 0 && plain > 0) {
        const double ratio = ours / plain;
        char line[160];
        std::snprintf(line, sizeof line, "ratio grouped_array %.2f target %.1f %s\n", ratio, kTarget,
                      ratio <= kTarget ? "ok" : "over");
        reporter.GetOutputStream() << line;
    }
    benchmark::Shutdown();
    return 0;
}
