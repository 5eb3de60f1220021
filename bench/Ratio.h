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

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline bool printRatio(std::FILE* out, std::string_view name, double measured, double target) {
    const bool ok = measured > 0 && measured <= target;
    std::fprintf(out, "ratio %.*s %.3f target %.3g %s\n", static_cast<int>(name.size()), name.data(), measured, target,
                 ok ? "ok" : "over");
    std::fflush(out);
    return ok;
}

// The console report, keeping each benchmark's real time per iteration: the median of its repetitions,
// else the mean of its runs. Other aggregates (mean, standard deviation, coefficient of variation) are
// not times of the benchmark and are not kept.
class TimeRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = seconds;
            } else {
                auto& [sum, count] = runs_[name];
                sum += seconds;
                ++count;
            }
        }
    }

    // Seconds per iteration of the benchmark registered as `function`; 0 when it did not run.
    double seconds(const std::string& function) const {
        if (auto m = medians_.find(function); m != medians_.end()) return m->second;
        if (auto r = runs_.find(function); r != runs_.end() && r->second.second) return r->second.first / r->second.second;
        return 0;
    }

    // Our benchmark's time over the baseline's; 0 when either did not run.
    double ratio(const std::string& ours, const std::string& baseline) const {
        const double a = seconds(ours), b = seconds(baseline);
        return a > 0 && b > 0 ? a / b : 0;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::pair<double, int>> runs_;
};

}  // namespace bench
