// One million log lines from four threads to a log file and standard output (sent to /dev/null here):
// through ZKPLogger, and through spdlog's buffered file sinks (one on the log file, one on /dev/stdout, as
// its standard-output sink flushes every line) with a pattern that gives the same line layout. Each run ends when every line has reached both places.
// Target: ZKPLogger within 1.0× of spdlog (medians of five runs each).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Ratio.h"
#include "base/Thread.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr int kThreads = 4;
constexpr int kLinesPerThread = 250000;
constexpr double kTarget = 1.0;
constexpr int kRepetitions = 5;
constexpr const char* kMessage = "Request 3F2A9C1D finished with status 200 after 0.42 s";
constexpr const char* kFunction = "-[ZKPRESTService requestFinished:]";

std::string gFolder;

// Runs `body` on kThreads threads at once and answers the seconds until they and `finish` are done.
double timeThreads(const std::function<void()>& body, const std::function<void()>& finish) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(body);
    for (auto& thread : threads) thread.join();
    finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void emptyFile(const std::string& path) {
    if (::truncate(path.c_str(), 0) != 0) std::perror(path.c_str());
}

void BM_ZKPLogger(benchmark::State& state) {
    const std::string path = gFolder + "/Zelkara.log";
    std::filesystem::remove(path);
    auto logger = ZKPLogger::sharedInstance();
    logger->setLogFilePath(path);
    logger->configureLogger();
    for (auto _ : state) {
        emptyFile(path);
        state.SetIterationTime(timeThreads(
            [] {
                for (int i = 0; i < kLinesPerThread; ++i) ZKPLogInfo(kMessage, kFunction);
            },
            [] { ZKPLogger::flush(); }));
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kLinesPerThread);
}
BENCHMARK(BM_ZKPLogger)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The thread field of ZKPLogger's lines.
class ThreadDescription final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
        thread_local const std::string text = base::Thread::current()->description();
        dest.append(text.data(), text.data() + text.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<ThreadDescription>(); }
};

void BM_Spdlog(benchmark::State& state) {
    const std::string path = gFolder + "/plain.log";
    std::filesystem::remove(path);
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    auto out = std::make_shared<spdlog::sinks::basic_file_sink_mt>("/dev/stdout");
    auto plain = std::make_shared<spdlog::logger>("plain", spdlog::sinks_init_list{file, out});
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<ThreadDescription>('*').set_pattern("%Y-%m-%d %H:%M:%S.%e [%*] [INFO] %! %v");
    plain->set_formatter(std::move(formatter));
    for (auto _ : state) {
        emptyFile(path);
        state.SetIterationTime(timeThreads(
            [&] {
                for (int i = 0; i < kLinesPerThread; ++i)
                    plain->log(spdlog::source_loc{__FILE__, __LINE__, kFunction}, spdlog::level::info, kMessage);
            },
            [&] { plain->flush(); }));
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kLinesPerThread);
}
BENCHMARK(BM_Spdlog)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the ratio is of: the medians of the runs' times, or the median rows when only aggregates are
// reported.
std::string source(const bench::TimeRecorder& reporter) {
    const std::size_t ours = reporter.runCount("BM_ZKPLogger");
    const std::size_t plain = reporter.runCount("BM_Spdlog");
    if (ours == 0 || plain == 0) return "median rows";
    return "medians of " + std::to_string(ours) + " and " + std::to_string(plain) + " runs";
}

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    std::string folder = (std::filesystem::temp_directory_path() / "zk-bench-logger-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    gFolder = folder;

    benchmark::Initialize(&argc, argv);
    // Both loggers' second place is standard output: the lines go to /dev/null, the report to stderr.
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    bench::TimeRecorder reporter(bench::TimeRecorder::Clock::Real,
                                 ::isatty(STDERR_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.seconds("BM_ZKPLogger") > 0 && reporter.seconds("BM_Spdlog") > 0) {
        const double ratio = reporter.ratio("BM_ZKPLogger", "BM_Spdlog");
        std::cerr << "ZKPLogger / spdlog (" << source(reporter) << ")\n";
        std::cerr.flush();
        bench::printRatio(stderr, "logger", ratio, kTarget);
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(gFolder);
    return 0;
}
