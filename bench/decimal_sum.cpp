// Summing 10^4, 10^6 and 10^7 amounts: base::Decimal beside int64 fixed point on the same values, and
// beside Python's decimal module (bench/decimal_sum_python.py, at 10^4 and 10^6). Two sets of amounts:
// all with two decimal places (int64 cents beside them), and of mixed scale, as quantities × rates and
// totals come: 0, 1, 2 and 5 places (int64 at five places beside them). Every benchmark runs five
// repetitions. The ratios stand on benchmarks that run both sides of a size in turns (BM_*BesideInt64,
// see bench::PairRecorder); the last lines give the medians of their repetitions' ratios:
//
//   ratio decimal_sum_N MEASURED target 1.5 ok|over         Decimal::sum / int64 cents, two places
//   ratio decimal_mixed_sum_N MEASURED target 3 ok|over     Decimal::sum / int64, mixed scale
//   ratio decimal_mixed_add_N MEASURED target 4 ok|over     a += loop / int64, mixed scale
//   python decimal_sum_N MEASURED at least 20 ok|under      Python's decimal / Decimal::sum
//
//   build/bench/zk_bench_decimal_sum    (the script is found through $ZK_SOURCE_DIR or the source folder)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Decimal.h"

namespace {

constexpr std::int64_t kSizes[] = {10'000, 1'000'000, 10'000'000};
constexpr std::int64_t kPythonSizes[] = {10'000, 1'000'000};
constexpr double kTarget = 1.5;
constexpr double kMixedTarget = 3.0;
constexpr double kMixedAddTarget = 4.0;  // (a checked running total, one value at a time)
constexpr int kRepetitions = 5;
constexpr double kPythonAtLeast = 20.0;

struct Amounts {
    std::vector<std::int64_t> cents;
    std::vector<base::Decimal> decimals;
};

base::Decimal fromCents(std::int64_t c) {
    return base::Decimal::fromParts(static_cast<unsigned __int128>(c < 0 ? -c : c), -2, c < 0);
}

// Amounts from -500.00 to 5,000.00, about one in ten negative, with a fixed seed; each size sums the
// first amounts.
const Amounts& amounts() {
    static const Amounts a = [] {
        Amounts out;
        const auto count = static_cast<std::size_t>(*std::max_element(std::begin(kSizes), std::end(kSizes)));
        std::mt19937_64 rng(42);
        out.cents.reserve(count);
        out.decimals.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t c = static_cast<std::int64_t>(rng() % 550'001) - 50'000;
            out.cents.push_back(c);
            out.decimals.push_back(fromCents(c));
        }
        return out;
    }();
    return a;
}

// Amounts of mixed scale with a fixed seed, from about -500 to 5,000: most with two places ("12.50"),
// one in eight with one ("12.5"), one in eight whole ("12"), and about one in six with five places
// (a quantity times a rate: "12.34567"); about one in ten negative. Beside each, the same value as an
// int64 count of 10^-5.
const Amounts& mixedAmounts() {
    static const Amounts a = [] {
        Amounts out;
        const auto count = static_cast<std::size_t>(*std::max_element(std::begin(kSizes), std::end(kSizes)));
        std::mt19937_64 rng(4242);
        out.cents.reserve(count);
        out.decimals.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t kind = rng() % 48;
            const int places = kind < 6 ? 1 : kind < 12 ? 0 : kind < 20 ? 5 : 2;
            std::int64_t unit = 1;
            for (int p = places; p < 5; ++p) unit *= 10;  // 10^(5 - places)
            const std::int64_t range = 550'000'000 / unit;
            const std::int64_t c = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(range + 1)) - range / 11;
            out.cents.push_back(c * unit);
            out.decimals.push_back(
                base::Decimal::fromParts(static_cast<unsigned __int128>(c < 0 ? -c : c), -places, c < 0));
        }
        return out;
    }();
    return a;
}

std::span<const std::int64_t> fixed(std::int64_t n) {
    return {mixedAmounts().cents.data(), static_cast<std::size_t>(n)};
}
std::span<const base::Decimal> mixed(std::int64_t n) {
    return {mixedAmounts().decimals.data(), static_cast<std::size_t>(n)};
}

std::span<const std::int64_t> cents(std::int64_t n) { return {amounts().cents.data(), static_cast<std::size_t>(n)}; }
std::span<const base::Decimal> decimals(std::int64_t n) {
    return {amounts().decimals.data(), static_cast<std::size_t>(n)};
}

void BM_SumInt64Cents(benchmark::State& state) {
    const auto values = cents(state.range(0));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t c : values) sum += c;  // the fastest plain way: the compiler vectorises it
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SumDecimal(benchmark::State& state) {
    const auto values = decimals(state.range(0));
    for (auto _ : state) {
        base::Decimal sum = base::Decimal::sum(values);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same sum one amount at a time with +=.
void BM_SumDecimalInPlace(benchmark::State& state) {
    const auto values = decimals(state.range(0));
    for (auto _ : state) {
        base::Decimal sum;
        for (const auto& d : values) sum += d;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same sum through the handler-taking operation (banker's rounding, nothing raises).
void BM_SumDecimalWithHandler(benchmark::State& state) {
    const auto values = decimals(state.range(0));
    const base::DecimalHandler bankers(base::RoundingMode::Bankers, std::nullopt, false, false, false, false);
    for (auto _ : state) {
        base::Decimal sum;
        for (const auto& d : values) sum = sum.adding(d, &bankers);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MixedInt64(benchmark::State& state) {
    const auto values = fixed(state.range(0));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t c : values) sum += c;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MixedSum(benchmark::State& state) {
    const auto values = mixed(state.range(0));
    for (auto _ : state) {
        base::Decimal sum = base::Decimal::sum(values);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MixedInPlace(benchmark::State& state) {
    const auto values = mixed(state.range(0));
    for (auto _ : state) {
        base::Decimal sum;
        for (const auto& d : values) sum += d;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.1);
}

BENCHMARK(BM_SumInt64Cents)->Apply(sizes);
BENCHMARK(BM_SumDecimal)->Apply(sizes);
BENCHMARK(BM_SumDecimalInPlace)->Apply(sizes);
BENCHMARK(BM_SumDecimalWithHandler)->Apply(sizes);
BENCHMARK(BM_MixedInt64)->Apply(sizes);
BENCHMARK(BM_MixedSum)->Apply(sizes);
BENCHMARK(BM_MixedInPlace)->Apply(sizes);

base::Decimal sumOf(std::span<const base::Decimal> values) { return base::Decimal::sum(values); }

base::Decimal addedInPlace(std::span<const base::Decimal> values) {
    base::Decimal sum;
    for (const auto& d : values) sum += d;
    return sum;
}

using Int64Values = std::span<const std::int64_t> (*)(std::int64_t);
using DecimalValues = std::span<const base::Decimal> (*)(std::int64_t);
using DecimalSum = base::Decimal (*)(std::span<const base::Decimal>);

// A ratio's two sides at a size in turns (see bench::PairRecorder): the int64 sum, then ours, of the same
// amounts. A turn repeats its sum up to about 10^6 amounts, so that even at 10^4 it outlasts the clock's
// own cost and a moment's disturbance many times over.
template <Int64Values Baseline, DecimalValues Values, DecimalSum Ours>
void BM_Pair(benchmark::State& state) {
    const auto plain = Baseline(state.range(0));
    const auto values = Values(state.range(0));
    const std::int64_t batch = std::max<std::int64_t>(1, 1'000'000 / state.range(0));
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        for (std::int64_t i = 0; i < batch; ++i) {
            std::int64_t sum = 0;
            for (std::int64_t c : plain) sum += c;
            benchmark::DoNotOptimize(sum);  // (and a memory barrier: each turn sums anew)
        }
        const double middle = bench::threadSeconds();
        for (std::int64_t i = 0; i < batch; ++i) {
            base::Decimal sum = Ours(values);
            benchmark::DoNotOptimize(sum);
        }
        const double end = bench::threadSeconds();
        plainSeconds += middle - start;
        oursSeconds += end - middle;
    }
    const double sums = static_cast<double>(state.iterations() * batch);
    state.counters["int64_us"] = plainSeconds / sums * 1e6;
    state.counters["ours_us"] = oursSeconds / sums * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
}

// The benchmarks the ratios stand on, by the ratio's name (without its size).
struct PairedRatio {
    const char* name;
    const char* benchmark;
    void (*function)(benchmark::State&);
    double target;
};
const PairedRatio kRatios[] = {
    {"decimal_sum_", "BM_SumDecimalBesideInt64", &BM_Pair<cents, decimals, sumOf>, kTarget},
    {"decimal_mixed_sum_", "BM_MixedSumBesideInt64", &BM_Pair<fixed, mixed, sumOf>, kMixedTarget},
    {"decimal_mixed_add_", "BM_MixedInPlaceBesideInt64", &BM_Pair<fixed, mixed, addedInPlace>, kMixedAddTarget},
};

void registerPairs() {
    for (const PairedRatio& r : kRatios) {
        auto* b = benchmark::RegisterBenchmark(r.benchmark, r.function);
        for (std::int64_t n : kSizes) b->Arg(n);
        b->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.5);
    }
}

// Milliseconds per iteration of a benchmark at a size; 0 when it did not run.
double millis(const bench::TimeRecorder& reporter, const std::string& function, std::int64_t size) {
    return reporter.seconds(function + "/" + std::to_string(size)) * 1e3;
}

std::filesystem::path pythonScript() {
    if (const char* root = std::getenv("ZK_SOURCE_DIR"))
        return std::filesystem::path(root) / "bench/decimal_sum_python.py";
    return std::filesystem::path(ZK_BENCH_SOURCE_DIR) / "decimal_sum_python.py";
}

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the Python sum over the first n amounts: milliseconds per sum (best of five) and the sum's text,
// or a negative time when Python cannot be run.
std::pair<double, std::string> pythonSum(std::int64_t n) {
    std::string file = (std::filesystem::temp_directory_path() / "zk-decimal-sum-XXXXXX").string();
    const int fd = mkstemp(file.data());
    if (fd < 0) return {-1, ""};
    close(fd);
    {
        std::ofstream out(file);
        for (const auto& d : decimals(n)) out << d.toString() << '\n';
    }
    const std::string command = "python3 " + shellQuoted(pythonScript().string()) + " " + shellQuoted(file) + " 5";
    std::pair<double, std::string> result{-1, ""};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[256] = {};
        double seconds = 0;
        char sum[128] = {};
        if (std::fgets(line, sizeof line, pipe) && std::sscanf(line, "%lf %127s", &seconds, sum) == 2)
            result = {seconds * 1000.0, sum};
        if (pclose(pipe) != 0) result.first = -1;
    }
    std::filesystem::remove(file);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerPairs();
    // CPU times: one thread, so a loaded machine's preemption stays out.
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool agree = true;
    std::printf("\n");
    for (std::int64_t n : kSizes) {
        std::int64_t total = 0;
        for (std::int64_t c : cents(n)) total += c;
        base::Decimal inPlace;
        for (const auto& d : decimals(n)) inPlace += d;
        const base::Decimal sum = base::Decimal::sum(decimals(n));
        const bool same = sum == fromCents(total) && inPlace == sum && inPlace.exponent() == sum.exponent();
        agree = agree && same;
        std::printf("sum of %lld amounts: %s (int64 cents %s)\n", static_cast<long long>(n), sum.toString().c_str(),
                    same ? "agree" : "DISAGREE");
    }
    for (std::int64_t n : kSizes) {
        std::int64_t total = 0;
        for (std::int64_t c : fixed(n)) total += c;
        const base::Decimal exact =
            base::Decimal::fromParts(static_cast<unsigned __int128>(total < 0 ? -total : total), -5, total < 0);
        base::Decimal oneByOne;  // the reference: adding, one value at a time
        for (const auto& d : mixed(n)) oneByOne = oneByOne.adding(d);
        base::Decimal inPlace;
        for (const auto& d : mixed(n)) inPlace += d;
        const base::Decimal sum = base::Decimal::sum(mixed(n));
        const bool same = oneByOne == exact && sum == oneByOne && inPlace == oneByOne &&
                          sum.exponent() == oneByOne.exponent() && inPlace.exponent() == oneByOne.exponent();
        agree = agree && same;
        std::printf("sum of %lld mixed amounts: %s (int64 and one by one %s)\n", static_cast<long long>(n),
                    sum.toString().c_str(), same ? "agree" : "DISAGREE");
    }
    for (std::int64_t n : kSizes) {
        const std::string size = std::to_string(n);
        if (const double r = reporter.ratio("BM_SumDecimalInPlace/" + size, "BM_SumInt64Cents/" + size); r > 0)
            std::printf("Decimal += / int64 cents at %s: %.2f\n", size.c_str(), r);
        for (const PairedRatio& r : kRatios)  // (those whose benchmarks a filter left out are not printed)
            if (const double measured = reporter.ratio(std::string(r.benchmark) + "/" + size); measured > 0)
                bench::printRatio(stdout, r.name + size, measured, r.target);
    }
    for (std::int64_t n : kPythonSizes) {
        const double dec = millis(reporter, "BM_SumDecimal", n);
        if (dec <= 0) continue;
        const auto [python, pythonText] = pythonSum(n);
        if (python <= 0) {
            std::printf("Python decimal: not run (python3 or %s missing)\n", pythonScript().c_str());
            break;
        }
        const bool same = pythonText == base::Decimal::sum(decimals(n)).toString();
        agree = agree && same;
        std::printf("Python decimal at %lld: %.3f ms per sum (sum %s, %s)\n", static_cast<long long>(n), python,
                    pythonText.c_str(), same ? "agrees" : "DISAGREES");
        std::printf("python decimal_sum_%lld %.1f at least %.0f %s\n", static_cast<long long>(n), python / dec,
                    kPythonAtLeast, python / dec >= kPythonAtLeast ? "ok" : "under");
    }
    return agree ? 0 : 1;
}
