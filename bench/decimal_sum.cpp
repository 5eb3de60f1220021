// Summing 1,000,000 amounts with two decimal places: base::Decimal beside int64 cents, and beside
// Python's decimal module (bench/decimal_sum_python.py, run once). Prints the two ratios at the end.
//
//   build/bench/zk_bench_decimal_sum            (the script is found through $ZK_SOURCE_DIR or beside
//                                                this source file)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "Ratio.h"

namespace {

constexpr std::size_t kCount = 1'000'000;

struct Amounts {
    std::vector<std::int64_t> cents;
    std::vector<base::Decimal> decimals;
};

// Amounts from -500.00 to 5,000.00, about one in ten negative, with a fixed seed.
const Amounts& amounts() {
    static const Amounts a = [] {
        Amounts out;
        std::mt19937_64 rng(42);
        out.cents.reserve(kCount);
        out.decimals.reserve(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            const std::int64_t c = static_cast<std::int64_t>(rng() % 550'001) - 50'000;
            out.cents.push_back(c);
            out.decimals.push_back(base::Decimal::fromParts(static_cast<unsigned __int128>(c < 0 ? -c : c), -2, c < 0));
        }
        return out;
    }();
    return a;
}

void BM_SumInt64Cents(benchmark::State& state) {
    const auto& cents = amounts().cents;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t c : cents) sum += c;  // the fastest plain way: the compiler vectorises it
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_SumDecimal(benchmark::State& state) {
    const auto& decimals = amounts().decimals;
    for (auto _ : state) {
        base::Decimal sum;
        for (const auto& d : decimals) sum += d;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// The same sum through the handler-taking operation (banker's rounding, nothing raises).
void BM_SumDecimalWithHandler(benchmark::State& state) {
    const auto& decimals = amounts().decimals;
    const base::DecimalHandler bankers(base::RoundingMode::Bankers, std::nullopt, false, false, false, false);
    for (auto _ : state) {
        base::Decimal sum;
        for (const auto& d : decimals) sum = sum.adding(d, &bankers);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

BENCHMARK(BM_SumInt64Cents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumDecimalWithHandler)->Unit(benchmark::kMillisecond);

std::filesystem::path pythonScript() {
    if (const char* root = std::getenv("ZK_SOURCE_DIR"))
        return std::filesystem::path(root) / "bench/decimal_sum_python.py";
    return std::filesystem::path(__FILE__).parent_path() / "decimal_sum_python.py";
}

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the Python sum once over the same amounts: milliseconds per sum and the sum's text, or a negative
// time when Python cannot be run.
std::pair<double, std::string> pythonSum() {
    std::string file = (std::filesystem::temp_directory_path() / "zk-decimal-sum-XXXXXX").string();
    const int fd = mkstemp(file.data());
    if (fd < 0) return {-1, ""};
    close(fd);
    {
        std::ofstream out(file);
        for (const auto& d : amounts().decimals) out << d.toString() << '\n';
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
    bench::TimeRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    base::Decimal sum;
    for (const auto& d : amounts().decimals) sum += d;
    std::int64_t cents = 0;
    for (std::int64_t c : amounts().cents) cents += c;
    const bool agree = sum == base::Decimal::fromParts(static_cast<unsigned __int128>(cents < 0 ? -cents : cents),
                                                        -2, cents < 0);
    std::printf("\nsum of %zu amounts: %s (int64 cents %s)\n", kCount, sum.toString().c_str(),
                agree ? "agree" : "DISAGREE");

    const double dec = reporter.seconds("BM_SumDecimal") * 1e3;
    const double i64 = reporter.seconds("BM_SumInt64Cents") * 1e3;
    if (dec > 0 && i64 > 0) std::printf("Decimal / int64 cents: %.2f\n", dec / i64);
    bench::printRatio(stdout, "decimal_sum", reporter.ratio("BM_SumDecimal", "BM_SumInt64Cents"), 3.0);
    const auto [python, pythonText] = pythonSum();
    if (python > 0 && dec > 0) {
        std::printf("Python decimal: %.3f ms per sum (sum %s, %s)\n", python, pythonText.c_str(),
                    pythonText == sum.toString() ? "agrees" : "DISAGREES");
        std::printf("Python decimal / Decimal: %.1f\n", python / dec);
    } else if (dec > 0) {
        std::printf("Python decimal: not run (python3 or %s missing)\n", pythonScript().c_str());
    }
    return agree ? 0 : 1;
}
