// Building and reading a sorted grouped array (TAVRSortedMutableGroupedArray with a section and an object
// comparator, fed one row at a time in random order), beside the plain way of doing the same work with
// the same rows (base::Value strings). Three cases:
//   grouped_array              100,000 rows in 26 sections, then read by bulk iteration; beside a vector
//                              of 26 vectors filled by section index, each put in order with stable_sort.
//   grouped_array_sections     100,000 rows in 10,000 sections, then read; beside a vector of vectors
//                              with an ordered map from section key to its vector, in turns.
//   grouped_array_read_each    the same rows, reading the section's first row after every add; beside
//                              the same map and vectors, each row inserted at its ordered place.
// Each side runs nine repetitions; the ratios are of the medians of their CPU times (the work is on one
// thread; CPU time is steadier than wall time on a shared machine). The many-sections case runs both
// sides in turns within each iteration instead (bench::PairRecorder), since this machine switches between
// a fast and a slow state for seconds at a time and sides timed one after the other each caught a
// different one; both sides must read the same rows in the same order.
//   Target: the grouped array within 2x of the plain structure in each case.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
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

constexpr int kManySections = kRows / 10;

// The same kind of rows in 10,000 sections keyed "S0000" ... "S9999".
const Input& manySectionsInput() {
    static const Input in = [] {
        Input out;
        char key[8];
        for (int s = 0; s < kManySections; ++s) {
            std::snprintf(key, sizeof key, "S%04d", s);
            out.sections.emplace_back(std::string(key));
        }
        std::mt19937_64 random(2025);
        out.rows.reserve(kRows);
        for (std::size_t i = 0; i < kRows; ++i) {
            const int s = static_cast<int>(random() % kManySections);
            std::string name;
            const std::size_t length = 6 + random() % 9;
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

std::shared_ptr<TAVRSortedMutableGroupedArray> sortedByText() {
    const TAVRComparator byText = [](const base::Value& a, const base::Value& b) { return text(a) <=> text(b); };
    auto array = TAVRSortedMutableGroupedArray::groupedArray();
    array->setSectionSortComparator(byText);
    array->setObjectSortComparator(byText);
    return array;
}

// 100,000 rows into their sections, then read in order; answers the rows' checksum.
std::uint64_t manySectionsGroupedArray(const Input& in) {
    auto array = sortedByText();
    for (const auto& [section, row] : in.rows) array->addObject(row, in.sections[section]);
    std::uint64_t sum = 0;
    for (const base::Value& v : *array) sum = checksumOf(v, sum);
    return sum;
}

std::uint64_t manySectionsMapOfVectors(const Input& in) {
    const auto less = [](const base::Value& a, const base::Value& b) { return text(a) < text(b); };
    std::map<std::string, std::size_t> index;  // section key -> its vector
    std::vector<std::vector<base::Value>> sections;
    for (const auto& [section, row] : in.rows) {
        const auto [at, added] = index.try_emplace(text(in.sections[section]), sections.size());
        if (added) sections.emplace_back();
        sections[at->second].push_back(row);
    }
    for (auto& rows : sections) std::stable_sort(rows.begin(), rows.end(), less);
    std::uint64_t sum = 0;
    for (const auto& [key, at] : index)
        for (const base::Value& v : sections[at]) sum = checksumOf(v, sum);
    return sum;
}

bool gManySectionsAgree = true;

void BM_ManySectionsInTurns(benchmark::State& state) {
    const Input& in = manySectionsInput();
    double ours = 0, plain = 0;
    for (auto _ : state) {
        double start = bench::threadSeconds();
        const std::uint64_t grouped = manySectionsGroupedArray(in);
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        const std::uint64_t mapped = manySectionsMapOfVectors(in);
        plain += bench::threadSeconds() - start;
        gManySectionsAgree = gManySectionsAgree && grouped == mapped;
        benchmark::DoNotOptimize(grouped);
        benchmark::DoNotOptimize(mapped);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["plain_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_ManySectionsInTurns)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void BM_ReadEachAddGroupedArray(benchmark::State& state) {
    const Input& in = manySectionsInput();
    for (auto _ : state) {
        auto array = sortedByText();
        std::uint64_t sum = 0;
        for (const auto& [section, row] : in.rows) {
            array->addObject(row, in.sections[section]);
            sum = checksumOf(array->objectAtIndex(0, in.sections[section]), sum);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_ReadEachAddGroupedArray)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void BM_ReadEachAddMapOfVectors(benchmark::State& state) {
    const Input& in = manySectionsInput();
    const auto less = [](const base::Value& a, const base::Value& b) { return text(a) < text(b); };
    for (auto _ : state) {
        std::map<std::string, std::vector<base::Value>> sections;
        std::uint64_t sum = 0;
        for (const auto& [section, row] : in.rows) {
            std::vector<base::Value>& rows = sections[text(in.sections[section])];
            rows.insert(std::upper_bound(rows.begin(), rows.end(), row, less), row);
            sum = checksumOf(sections.find(text(in.sections[section]))->second[0], sum);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_ReadEachAddMapOfVectors)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    (void)input();  // made before any timing
    (void)manySectionsInput();
    benchmark::Initialize(&argc, argv);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU,
                                 ::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        const char* ours;
        const char* plain;  // null: `ours` runs both sides in turns
    } ratios[] = {{"grouped_array", "BM_SortedGroupedArray", "BM_VectorOfVectors"},
                  {"grouped_array_sections", "BM_ManySectionsInTurns", nullptr},
                  {"grouped_array_read_each", "BM_ReadEachAddGroupedArray", "BM_ReadEachAddMapOfVectors"}};
    for (const auto& r : ratios) {
        if (reporter.seconds(r.ours) > 0 && (!r.plain || reporter.seconds(r.plain) > 0)) {
            const double ratio = r.plain ? reporter.ratio(r.ours, r.plain) : reporter.ratio(r.ours);
            char line[160];
            std::snprintf(line, sizeof line, "ratio %s %.2f target %.1f %s\n", r.name, ratio, kTarget,
                          ratio > 0 && ratio <= kTarget ? "ok" : "over");
            reporter.GetOutputStream() << line;
        }
    }
    if (reporter.seconds("BM_ManySectionsInTurns") > 0)
        reporter.GetOutputStream() << "many sections: " << (gManySectionsAgree ? "both sides agree" : "DISAGREE") << "\n";
    benchmark::Shutdown();
    return gManySectionsAgree ? 0 : 1;
}
