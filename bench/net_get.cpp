// 2,000 small GET requests over one kept-alive HTTPS connection to the local test service: through
// net::URLSession, and with libcurl's easy interface directly. Each iteration runs one batch of each
// side in turns of 200 requests, the side going first changing turn by turn, and sums each side's
// turns: the load on this machine changes within a fraction of a second, and batches run one after the
// other each caught a different one. The ratio is the median of the batches' ratios, whatever the flags.
// The process runs on two processors: each side is a client thread and a service thread passing each
// request to and fro, and where the scheduler happens to place each pair (the same core, two cores that
// share a cache or not) moved the ratio from 1.06 to 1.47 between processes otherwise; on two processors
// both pairs meet the same places (1.19 to 1.22).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "Ratio.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URLSession.h"
#include "support/TestService.h"

namespace {

constexpr int kRequests = 2000;
constexpr int kTurn = 200;  // requests of one side before the other's turn
constexpr double kTarget = 1.3;

zktest::TestService& service() {
    static auto* s = [] {
        auto* svc = new zktest::TestService(zktest::TestService::Options{.tls = true, .keepAlive = true, .keepAliveSeconds = 30});
        svc->reply("GET", "/ping", zktest::TestService::Reply::text("{\"ok\":true}", 200, "application/json"));
        return svc;
    }();
    return *s;
}

std::size_t connectionsUsed(std::size_t fromRequest) {
    auto requests = service().requests();
    std::set<int> ports;
    for (std::size_t i = fromRequest; i < requests.size(); ++i) ports.insert(requests[i].remotePort);
    return ports.size();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class SessionSide {
public:
    SessionSide() : request_(*net::URL::parse(service().url("/ping"))) {
        auto context = net::LoadingContext::make();
        context->trustSettings().setExtraCAFile(service().caFile());
        auto config = net::URLSessionConfiguration::defaultConfiguration();
        config.setLoadingContext(context);
        session_ = net::URLSession::make(config);
    }

    // Seconds for `requests` GETs one after the other; negative when one failed.
    double run(int requests) {
        auto start = std::chrono::steady_clock::now();
        std::mutex mutex;
        std::condition_variable done;
        int completed = 0;
        bool failed = false;
        std::function<void()> next;
        next = [&] {
            session_->dataTask(request_, [&](base::Data data, std::shared_ptr<net::URLResponse> response, std::optional<base::Error> error) {
                bool bad = error || !net::asHTTP(response) || net::asHTTP(response)->statusCode() != 200 || data.length() != 11;
                bool last;
                {
                    std::lock_guard lock(mutex);
                    failed |= bad;
                    last = ++completed == requests || failed;
                }
                if (last) done.notify_one();
                else next();
            })->resume();
        };
        next();
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return completed == requests || failed; });
        return failed ? -1 : secondsSince(start);
    }

private:
    net::URLRequest request_;
    std::shared_ptr<net::URLSession> session_;
};

size_t collect(char* p, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(p, size * n);
    return size * n;
}

class CurlSide {
public:
    CurlSide() : easy_(curl_easy_init()), url_(service().url("/ping")) {
        curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy_, CURLOPT_CAINFO, service().caFile().c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    }
    ~CurlSide() { curl_easy_cleanup(easy_); }

    double run(int requests) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < requests; ++i) {
            body_.clear();
            long status = 0;
            if (curl_easy_perform(easy_) != CURLE_OK ||
                (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status), status != 200) || body_.size() != 11)
                return -1;
        }
        return secondsSince(start);
    }

private:
    CURL* easy_;
    std::string url_;
    std::string body_;
};

std::vector<double> gSession;
std::vector<double> gCurl;
std::vector<double> gRatios;

struct Batch {
    double curl = 0, session = 0;  // seconds; negative when a request failed
};

// kRequests GETs of each side, in turns of kTurn, the side going first changing turn by turn.
Batch inTurns(CurlSide& curl, SessionSide& session) {
    Batch sum;
    for (int turn = 0; turn < kRequests / kTurn; ++turn) {
        double c, s;
        if (turn % 2 == 0) {
            c = curl.run(kTurn);
            s = session.run(kTurn);
        } else {
            s = session.run(kTurn);
            c = curl.run(kTurn);
        }
        if (c < 0 || s < 0) return {-1, -1};
        sum.curl += c;
        sum.session += s;
    }
    return sum;
}

void AlternatingGets(benchmark::State& state) {
    static CurlSide curl;
    static SessionSide session;
    static bool warm = false;
    std::size_t first = service().requestCount();
    if (!warm) {
        // The first batch of each side makes its connection and TLS session.
        warm = curl.run(kRequests) > 0 && session.run(kRequests) > 0;
        if (!warm) state.SkipWithError("a request failed");
    }
    std::vector<double> curlRun, sessionRun, ratios;
    for (auto _ : state) {
        if (!warm) break;
        const Batch batch = inTurns(curl, session);
        if (batch.curl < 0 || batch.session < 0) {
            state.SkipWithError("a request failed");
            break;
        }
        curlRun.push_back(batch.curl);
        sessionRun.push_back(batch.session);
        ratios.push_back(batch.session / batch.curl);
        gCurl.push_back(batch.curl);
        gSession.push_back(batch.session);
        gRatios.push_back(batch.session / batch.curl);
    }
    state.counters["curl_ms"] = bench::median(curlRun) * 1e3;
    state.counters["session_ms"] = bench::median(sessionRun) * 1e3;
    state.counters["ratio"] = bench::median(ratios);
    // Both sides kept one connection each (the warm-up made them).
    state.counters["connections"] = static_cast<double>(connectionsUsed(first));
    state.SetItemsProcessed(state.iterations() * kRequests * 2);
}

BENCHMARK(AlternatingGets)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Keeps this thread, and the threads it starts from now on, to the first two processors it may run on.
void runOnTwoProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 2) return;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    (void)sched_setaffinity(0, sizeof two, &two);
}

}  // namespace

int main(int argc, char** argv) {
    runOnTwoProcessors();  // before any thread starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!gRatios.empty()) {
        double s = bench::median(gSession), c = bench::median(gCurl);
        double ratio = bench::median(gRatios);
        std::printf(
            "net::URLSession / curl easy, %d GETs in turns of %d, %zu batches each: medians %.1f ms / %.1f "
            "ms, "
            "median ratio %.2fx\n",
            kRequests, kTurn, gRatios.size(), s * 1e3, c * 1e3, ratio);
        std::printf("ratio net_get %.2f target %.2f %s\n", ratio, kTarget, ratio <= kTarget ? "ok" : "over");
    }
    benchmark::Shutdown();
    return 0;
}
