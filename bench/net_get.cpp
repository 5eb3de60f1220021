// 2,000 small GET requests over one kept-alive HTTPS connection to the local test service: through
// net::URLSession, and with libcurl's easy interface directly. The last line gives the ratio.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>

#include "net/HTTPURLResponse.h"
#include "net/TrustSettings.h"
#include "Ratio.h"
#include "net/URLSession.h"
#include "support/TestService.h"

namespace {

constexpr int kRequests = 2000;

zktest::TestService& service() {
    static auto* s = [] {
        auto* svc = new zktest::TestService(zktest::TestService::Options{.tls = true, .keepAlive = true});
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

void SessionGets(benchmark::State& state) {
    net::TrustSettings::setExtraCAFile(service().caFile());
    auto session = net::URLSession::make();
    net::URLRequest request(*net::URL::parse(service().url("/ping")));
    std::size_t first = service().requestCount();
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable done;
        int completed = 0;
        bool failed = false;
        std::function<void()> next;
        next = [&] {
            session->dataTask(request, [&](base::Data data, std::shared_ptr<net::URLResponse> response, std::optional<base::Error> error) {
                if (error || !net::asHTTP(response) || net::asHTTP(response)->statusCode() != 200 || data.length() != 11) failed = true;
                std::lock_guard lock(mutex);
                if (++completed == kRequests || failed) done.notify_one();
                else next();
            })->resume();
        };
        next();
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return completed == kRequests || failed; });
        if (failed) state.SkipWithError("a request failed");
    }
    state.counters["connections"] = static_cast<double>(connectionsUsed(first));
    state.SetItemsProcessed(state.iterations() * kRequests);
}

size_t collect(char* p, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(p, size * n);
    return size * n;
}

void CurlEasyGets(benchmark::State& state) {
    CURL* easy = curl_easy_init();
    std::string url = service().url("/ping");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, service().caFile().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    std::size_t first = service().requestCount();
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            body.clear();
            long status = 0;
            if (curl_easy_perform(easy) != CURLE_OK ||
                (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), status != 200) || body.size() != 11) {
                state.SkipWithError("a request failed");
                break;
            }
        }
    }
    curl_easy_cleanup(easy);
    state.counters["connections"] = static_cast<double>(connectionsUsed(first));
    state.SetItemsProcessed(state.iterations() * kRequests);
}

}  // namespace

BENCHMARK(CurlEasyGets)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SessionGets)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::TimeRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::printRatio(stdout, "net_get", reporter.ratio("SessionGets", "CurlEasyGets"), 1.3);
    return 0;
}
