// One million log lines from four threads through the system's logger (log file and standard output,
// the latter sent to /dev/null here) beside spdlog's own file sink with its default pattern.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Thread.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr int kThreads = 4;
constexpr int kLinesPerThread = 250000;
constexpr const char* kMessage = "Request 3F2A9C1D finished with status 200 after 0.42 s";
constexpr const char* kFunction = "-[ZKPRESTService requestFinished:]";

std::string gFolder;

void BM_ZKPLogger(benchmark::State& state) {
    if (state.thread_index() == 0) {
        std::filesystem::remove(gFolder + "/Zelkara.log");
        auto logger = ZKPLogger::sharedInstance();
        logger->setLogFilePath(gFolder + "/Zelkara.log");
        logger->configureLogger();
    }
    for (auto _ : state) ZKPLogInfo(kMessage, kFunction);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZKPLogger)->Threads(kThreads)->Iterations(kLinesPerThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::shared_ptr<spdlog::logger> gPlain;

void BM_SpdlogFileSink(benchmark::State& state) {
    if (state.thread_index() == 0) {
        std::filesystem::remove(gFolder + "/plain.log");
        gPlain = spdlog::basic_logger_mt("plain", gFolder + "/plain.log");
    }
    for (auto _ : state) gPlain->info(kMessage);
    if (state.thread_index() == 0) {
        gPlain->flush();
        spdlog::drop("plain");
        gPlain.reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogFileSink)->Threads(kThreads)->Iterations(kLinesPerThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    std::string folder = (std::filesystem::temp_directory_path() / "zk-bench-logger-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    gFolder = folder;

    benchmark::Initialize(&argc, argv);
    // The logger's second writer is standard output: the lines go to /dev/null, the report to stderr.
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    bench::TimeRecorder reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::printRatio(stderr, "logger", reporter.ratio("BM_ZKPLogger", "BM_SpdlogFileSink"), 1.5);
    std::filesystem::remove_all(gFolder);
    return 0;
}
