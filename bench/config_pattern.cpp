// The configuration's contains test as the web container runs it on every navigation: twelve URL patterns
// of a section (none of which matches, so that every pattern is tried) against a rotating set of
// lower-cased page URLs, through ZKWConfigurationManager::stringContainsPattern, beside the plain way: a
// std::vector of the same twelve strings searched with std::string_view::find. The two sides run in turns
// within each iteration, each over the page URLs four times (see bench::PairRecorder), so that both see the
// same state of the machine; the ratio is the median of the repetitions' ratios.
//   Target: within 2x of the plain search. The search itself is the same; the manager adds finding the
//   document and the section's kept pattern list (two locks, two map look-ups), about 1.3x here. Copying
//   the section on each call and reading the list from the copy measured 3x on the same machine, so 2x
//   leaves room for noise on a shared machine and still catches that regression.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Ratio.h"
#include "base/Thread.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

constexpr double kTarget = 2.0;
constexpr std::string_view kSection = "ZKWWebViewController";
constexpr std::string_view kKey = "ZKW_OPEN_IN_POPUP_URL_PATTERNS";

const std::vector<std::string>& patterns() {
    static const std::vector<std::string> list = {
        "/app/popup/print",   "/app/checkprint",    "/app/printpreview", "/app/pdfviewer",
        "/app/attachments/",  "/app/exportexcel",   "/app/emailpreview", "/app/paymentwizard",
        "/app/bankfeedpopup", "/app/taxformviewer", "/app/helpoverlay",  "/app/whatsnewpopup",
    };
    return list;
}

const std::vector<std::string>& urls() {
    static const std::vector<std::string> list = {
        "https://app.zelkara-online.example/app/invoice?txnid=18342&locale=en_us",
        "https://app.zelkara-online.example/app/homepage",
        "https://app.zelkara-online.example/app/customerdetail?nameid=77&tab=transactions",
        "https://app.zelkara-online.example/app/reportv2?token=profit_and_loss&date_macro=thismonth",
        "https://app.zelkara-online.example/app/banking?accountid=12&view=review",
        "https://app.zelkara-online.example/app/expense?txnid=9911",
    };
    return list;
}

// One turn of a side: each page URL in order, kRounds times, so that a turn is long beside the reads of
// the clock around it. The count of URLs that contain a pattern (none do).
constexpr int kRounds = 4;

std::size_t managerTurn() {
    std::size_t hits = 0;
    for (int round = 0; round < kRounds; ++round)
        for (const auto& url : urls())
            hits += ZKWConfigurationManager::stringContainsPattern(url, kKey, kSection);
    return hits;
}

std::size_t plainTurn() {
    const std::vector<std::string>& list = patterns();
    std::size_t hits = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& url : urls()) {
            std::string_view text = url;
            bool found = false;
            for (const auto& pattern : list)
                if (text.find(pattern) != std::string_view::npos) {
                    found = true;
                    break;
                }
            hits += found;
        }
    }
    return hits;
}

// Each iteration runs a turn of the manager, then one of the plain search.
void BM_ConfigContainsPatternBesidePlainSearch(benchmark::State& state) {
    std::size_t hits = 0;
    bench::runInTurns(
        state,
        [&] {
            const std::size_t found = managerTurn();
            hits += found;
            return found;
        },
        [&] {
            const std::size_t found = plainTurn();
            hits += found;
            return found;
        });
    if (hits) state.SkipWithError("a pattern matched");
}
BENCHMARK(BM_ConfigContainsPatternBesidePlainSearch)->Repetitions(bench::kMinRepetitions);

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    // The manager's start-up touches Application Support and probes the network: a private home and a
    // scripted, offline reachability keep the run to itself.
    std::string home = (std::filesystem::temp_directory_path() / "zk-bench-config-XXXXXX").string();
    if (!mkdtemp(home.data())) return 1;
    setenv("HOME", home.c_str(), 1);
    sys::Reachability::setBackend(std::make_shared<sys::ScriptableReachabilityBackend>());
    base::Array list;
    for (const auto& pattern : patterns()) list.emplace_back(pattern);
    ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
        {"default", base::Dictionary{{"app", "app"}}},
        {std::string(kSection), base::Dictionary{{std::string(kKey), base::Value(list)}, {"print", "print"}}},
    });

    benchmark::Initialize(&argc, argv);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::printRatio(stdout, "config_pattern", reporter.ratio("BM_ConfigContainsPatternBesidePlainSearch"),
                      kTarget);
    ZKWConfigurationManager::cleanup();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
