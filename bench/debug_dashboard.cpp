// 200,000 notifications posted from four threads on the default center: with the debug dashboard
// observing (its posting-thread step: a name test and a hand-off to the main thread), and with one observer
// that only increments an atomic counter. A run ends when every post has returned; the dashboard's main
// thread and counting queue then catch up outside the timing.
// Target: the dashboard within 3× of the counter (the median of five repetitions' ratios, both sides in
// turns within each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Ratio.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "debugTools/DebugDashboardWindowController.h"

namespace {

constexpr int kThreads = 4;
constexpr int kPostsPerThread = 50000;
constexpr double kTarget = 3.0;
constexpr int kRepetitions = 5;
const std::vector<std::string> kNames = {"BENCH_EVENT_A", "BENCH_EVENT_B", "BENCH_EVENT_C", "BENCH_EVENT_D"};

// Posts from kThreads threads at once; answers the seconds until every post has returned.
double timePosts() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const base::Notification notification(kNames[static_cast<std::size_t>(t)]);
            for (int i = 0; i < kPostsPerThread; ++i) base::NotificationCenter::defaultCenter().post(notification);
        });
    }
    for (auto& thread : threads) thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each repetition runs both sides in turn, so that both see the same state of the machine (see
// bench::PairRecorder): the dashboard observing, then one counting observer alone.
void BM_DashboardBesideCounter(benchmark::State& state) {
    const std::uint64_t expected = static_cast<std::uint64_t>(kThreads) * kPostsPerThread;
    double dashboardSeconds = 0, counterSeconds = 0;
    for (auto _ : state) {
        {
            auto dashboard = DebugDashboardWindowController::makeBeforeCompanyController();
            const double seconds = timePosts();
            dashboardSeconds += seconds;
            // Catch up: the main thread's hand-offs, then the counting queue.
            (void)base::RunLoop::main().runUntil([&] { return dashboard->totalNotificationCount() >= expected; },
                                                 120);
            dashboard->clearNotificationTable();
            state.SetIterationTime(seconds);
        }
        std::atomic<std::uint64_t> count{0};
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            "", nullptr, [&count](const base::Notification&) { count.fetch_add(1, std::memory_order_relaxed); });
        counterSeconds += timePosts();
        benchmark::DoNotOptimize(count.load());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = dashboardSeconds / n * 1e3;
    state.counters["bare_ms"] = counterSeconds / n * 1e3;
    state.counters["ratio"] = counterSeconds > 0 ? dashboardSeconds / counterSeconds : 0;
    state.SetItemsProcessed(state.iterations() * kThreads * kPostsPerThread);
}
BENCHMARK(BM_DashboardBesideCounter)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    // The dashboard writes its settings to user defaults: under a home of its own.
    std::string home = (std::filesystem::temp_directory_path() / "zk-bench-dashboard-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 1;
    ::setenv("HOME", home.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::Real,
                                 ::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ratio = reporter.ratio("BM_DashboardBesideCounter"); ratio > 0) {
        std::cout << "dashboard observing / one counting observer (the median of the repetitions' ratios)\n";
        bench::printRatio(stdout, "debug_dashboard", ratio, kTarget);
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
