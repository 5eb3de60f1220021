#pragma once

// What a benchmark program owes scripts/bench: for each target ratio, one line on standard output (or
// standard error, for a program whose measured code writes to standard output)
//
//     ratio NAME MEASURED target TARGET ok|over
//
// NAME a word ([a-z0-9_]), MEASURED our time over the baseline's in the same run, TARGET the largest
// ratio allowed; "over" when MEASURED > TARGET. The line is printed in every mode, with repetitions too
// (then from the medians). scripts/bench collects the lines of every program and fails when one is over,
// or when a program prints none or exits non-zero.
//
// A ratio stands on medians: each side runs at least kMinRepetitions repetitions (TimeRecorder::ratio
// answers 0, which prints as "over", when one ran fewer). Where the two sides run in turns within one
// benchmark, the ratio is the median of its repetitions' ratios (PairRecorder), at least kMinRepetitions too.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline constexpr int kMinRepetitions = 5;

inline bool printRatio(std::FILE* out, std::string_view name, double measured, double target) {
    const bool ok = measured > 0 && measured <= target;
    std::fprintf(out, "ratio %.*s %.3f target %.3g %s\n", static_cast<int>(name.size()), name.data(), measured, target,
                 ok ? "ok" : "over");
    std::fflush(out);
    return ok;
}

// The median of `values`; 0 when there are none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The console report, keeping each benchmark's time per iteration, real or CPU as chosen: the median
// aggregate of its repetitions, else the median of its runs. Other aggregates (mean, standard deviation,
// coefficient of variation) are not times of the benchmark and are not kept. Benchmarks are keyed by
// their run name ("BM_Sum/10000", "BM_Insert/real_time"), so those with arguments stay apart.
class TimeRecorder : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, CPU };

    explicit TimeRecorder(Clock clock = Clock::Real, OutputOptions options = OO_Defaults)
        : ConsoleReporter(options), clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            functions_[run.run_name.function_name].insert(name);
            if (!run.run_name.args.empty())  // ("BM_Sum/10000" stands for "BM_Sum/10000/repeats:5" too)
                functions_[run.run_name.function_name + "/" + run.run_name.args].insert(name);
            const double time = clock_ == Clock::CPU ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            const double seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
            repetitions_[name] = std::max<std::int64_t>(repetitions_[name], run.repetitions);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = seconds;
            } else {
                runs_[name].push_back(seconds);
            }
        }
    }

    // Seconds per iteration of the benchmark `name`: its run name, or the function name (with its
    // arguments, "BM_Sum/10000") of a benchmark registered once. 0 when it did not run.
    double seconds(const std::string& name) const {
        const std::string key = runName(name);
        if (auto m = medians_.find(key); m != medians_.end()) return m->second;
        if (auto r = runs_.find(key); r != runs_.end()) return median(r->second);
        return 0;
    }

    // Our benchmark's time over the baseline's, from their medians; 0 when either did not run or ran
    // fewer than kMinRepetitions repetitions (said on the error stream).
    double ratio(const std::string& ours, const std::string& baseline) const {
        const double a = seconds(ours), b = seconds(baseline);
        if (!(a > 0 && b > 0)) return 0;
        for (const std::string& name : {ours, baseline}) {
            if (repetitions(name) < kMinRepetitions) {
                GetErrorStream() << "ratio of " << ours << " / " << baseline << ": " << name << " ran "
                                 << repetitions(name) << " repetitions, fewer than " << kMinRepetitions << "\n";
                return 0;
            }
        }
        return a / b;
    }

    // How many repetitions the benchmark `name` was run with (1 without repetitions); 0 when it did not run.
    std::int64_t repetitions(const std::string& name) const {
        const auto r = repetitions_.find(runName(name));
        return r == repetitions_.end() ? 0 : r->second;
    }

    // How many runs (not aggregates) of the benchmark `name` were reported.
    std::size_t runCount(const std::string& name) const {
        const auto r = runs_.find(runName(name));
        return r == runs_.end() ? 0 : r->second.size();
    }

private:
    // The run name `name` stands for: itself, or the one run name of the function it names.
    std::string runName(const std::string& name) const {
        if (medians_.contains(name) || runs_.contains(name)) return name;
        if (auto f = functions_.find(name); f != functions_.end() && f->second.size() == 1) return *f->second.begin();
        return name;
    }

    Clock clock_;
    std::map<std::string, std::set<std::string>> functions_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::int64_t> repetitions_;
    std::map<std::string, std::vector<double>> runs_;
};

// The CPU seconds the calling thread has run.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds on the monotonic clock.
inline double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `ours` and then `plain` once an iteration on this thread's CPU time, and sets the counters that
// PairRecorder reads: ours_ms and bare_ms (per iteration) and ratio.
template <class Ours, class Plain>
void runInTurns(benchmark::State& state, Ours&& ours, Plain&& plain) {
    double oursSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        benchmark::DoNotOptimize(ours());
        oursSeconds += threadSeconds() - start;
        start = threadSeconds();
        benchmark::DoNotOptimize(plain());
        plainSeconds += threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursSeconds / n * 1e3;
    state.counters["bare_ms"] = plainSeconds / n * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
}

// runInTurns with a transaction's recalculation (its tax scheme set) as ours, answering its tax amount.
template <class Transaction, class Plain>
void recalculationInTurns(benchmark::State& state, const Transaction& txn, Plain&& plain) {
    runInTurns(
        state,
        [&] {
            (void)txn->recalculate();  // the scheme is set: it calculates
            return txn->taxAmount();
        },
        static_cast<Plain&&>(plain));
}

// For benchmarks that run both sides in turns within each iteration, so that both see the same state of
// the machine (on a loaded machine both slow down together by up to 2x for seconds at a time, and sides
// measured one after the other each catch a different state): each repetition sets the counter "ratio",
// our time over the baseline's from its turns, and the ratio of a benchmark is the median of those.
class PairRecorder : public TimeRecorder {
public:
    using TimeRecorder::TimeRecorder;

    void ReportRuns(const std::vector<Run>& runs) override {
        TimeRecorder::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type == Run::RT_Aggregate) continue;
            if (auto r = run.counters.find("ratio"); r != run.counters.end())
                ratios_[name(run)].push_back(r->second.value);
        }
    }

    using TimeRecorder::ratio;  // (of two benchmarks' medians)

    // The median of the repetitions' ratios of the benchmark `name` (its function name, with its
    // arguments: "BM_Pair/10000"); 0 when fewer than kMinRepetitions ran.
    double ratio(const std::string& name) const {
        const auto r = ratios_.find(name);
        if (r == ratios_.end() || r->second.size() < static_cast<std::size_t>(kMinRepetitions)) return 0;
        return median(r->second);
    }

private:
    static std::string name(const Run& run) {
        const std::string& f = run.run_name.function_name;
        return run.run_name.args.empty() ? f : f + "/" + run.run_name.args;
    }

    std::map<std::string, std::vector<double>> ratios_;
};

// Initialises Google Benchmark with five repetitions unless the command line asks for a number itself:
// one run of each side is at the mercy of the machine's load. False when an argument is not understood.
inline bool initializeWithRepetitions(int argc, char** argv) {
    static char fiveRepetitions[] = "--benchmark_repetitions=5";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(),
                     [](const char* a) { return std::string_view(a).starts_with("--benchmark_repetitions"); }))
        args.insert(args.begin() + 1, fiveRepetitions);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

}  // namespace bench
