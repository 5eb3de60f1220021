// 100,000 bearer-header requests on a valid token record (the state check and the header that every
// service request asks for), beside reading the record's raw keychain item the same number of times,
// with the keychain in memory. Target: within 2× of the raw read. The two sides run in turns of 10,000
// requests within each repetition, on the thread's CPU clock (bench::PairRecorder): the ratio is the
// median of five repetitions' ratios.
//
// Run with a Secret Service (tests/support/with-keyring, as scripts/bench runs it), the same pair runs
// again against it with 300 requests a run, and its ratio is printed as a figure without a target:
//   secret_service bearer_header MEASURED (header MS ms, raw read MS ms per 300)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "base/Clock.h"
#include "base/Thread.h"
#include "KeychainItem.h"
#include "SecureData.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "security/SecretServiceKeychainStore.h"
#include "TavrikAuthorizationClient.h"
#include "Ratio.h"

namespace {

constexpr int kRequests = 100000;
constexpr int kTurnRequests = 10000;
constexpr int kSecretServiceRequests = 300;
constexpr int kRepetitions = 5;
constexpr double kTarget = 2.0;

std::shared_ptr<TavrikAuthorizationClient> gClient;

// A client with a valid token record in the store; null when the record does not come out valid.
std::shared_ptr<TavrikAuthorizationClient> makeClient(std::shared_ptr<security::KeychainStore> store) {
    gClient.reset();
    security::Keychain::setDefaultStore(std::move(store));
    auto client =
        TavrikAuthorizationClient::make(net::URL::parse("https://oauth.example.com/"), "bench-app", std::nullopt);
    SecureData& record = *client->secureData();
    const base::Date now = base::Clock::now();
    record.setClientId("client-id");
    record.setClientSecret("client-secret");
    record.setUsername("user@example.com");
    record.setAccessToken("AT.bench-access-token-0123456789abcdef");
    record.setAccessTokenValidStartDateTime(now.addingTimeInterval(-60));
    record.setAccessTokenValidEndDateTime(now.addingTimeInterval(3600));
    record.setRefreshToken("RT.bench-refresh-token-0123456789abcdef");
    record.setRefreshTokenValidStartDateTime(now.addingTimeInterval(-60));
    record.setRefreshTokenValidEndDateTime(now.addingTimeInterval(8640000));
    if (client->authorizationState() != AuthorizationStateAuthorized) return nullptr;
    return client;
}

void bearerHeaders(benchmark::State& state, int requests) {
    for (auto _ : state) {
        for (int i = 0; i < requests; ++i) {
            std::optional<base::Dictionary> headers;
            const AuthorizationState authorization = gClient->checkAuthorization(&headers, nullptr);
            benchmark::DoNotOptimize(authorization);
            benchmark::DoNotOptimize(headers);
        }
    }
}

void rawReads(benchmark::State& state, int requests) {
    const SecureData& record = *gClient->secureData();
    const std::string service = record.keychainItemServiceName();
    const std::string account = record.keychainItemServiceAccount();
    for (auto _ : state) {
        for (int i = 0; i < requests; ++i) {
            auto item = KeychainItem::findByServiceName(service, account);
            benchmark::DoNotOptimize(item);
        }
    }
}

// Both sides in turns of kTurnRequests requests, kRequests each an iteration.
void headersBesideRawReads(benchmark::State& state) {
    const SecureData& record = *gClient->secureData();
    const std::string service = record.keychainItemServiceName();
    const std::string account = record.keychainItemServiceAccount();
    double oursSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < kRequests / kTurnRequests; ++turn) {
            double start = bench::threadSeconds();
            for (int i = 0; i < kTurnRequests; ++i) {
                std::optional<base::Dictionary> headers;
                const AuthorizationState authorization = gClient->checkAuthorization(&headers, nullptr);
                benchmark::DoNotOptimize(authorization);
                benchmark::DoNotOptimize(headers);
            }
            const double middle = bench::threadSeconds();
            for (int i = 0; i < kTurnRequests; ++i) {
                auto item = KeychainItem::findByServiceName(service, account);
                benchmark::DoNotOptimize(item);
            }
            oursSeconds += middle - start;
            rawSeconds += bench::threadSeconds() - middle;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursSeconds / n * 1e3;
    state.counters["bare_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
}

// Runs the pair of benchmarks (named with `suffix`) against the client in gClient.
void runPair(const std::string& suffix, int requests) {
    benchmark::ClearRegisteredBenchmarks();
    for (auto [name, body] : {std::pair{"BM_BearerHeader", &bearerHeaders}, std::pair{"BM_RawKeychainItem", &rawReads}})
        benchmark::RegisterBenchmark((name + suffix).c_str(), body, requests)
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    benchmark::Initialize(&argc, argv);
    bench::PairRecorder pairs(bench::TimeRecorder::Clock::CPU);
    bench::TimeRecorder reporter;  // (the Secret Service's work is not on this thread's clock)

    gClient = makeClient(std::make_shared<security::MemoryKeychainStore>());
    if (!gClient) {
        std::fprintf(stderr, "bearer_header: the record is not valid\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_BearerHeaderBesideRawRead", &headersBesideRawReads)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&pairs);

    // (with-keyring sets ZK_TEST_SECRET_SERVICE to 1 with a service of its own, else to why there is none)
    const char* keyring = std::getenv("ZK_TEST_SECRET_SERVICE");
    const bool secretService = keyring && std::strcmp(keyring, "1") == 0;
    if (secretService) {
        gClient = makeClient(std::make_shared<security::SecretServiceKeychainStore>());
        if (!gClient) {
            std::fprintf(stderr, "bearer_header: the record is not valid in the Secret Service\n");
            return 1;
        }
        runPair("/secret_service", kSecretServiceRequests);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        std::printf("secret_service bearer_header not run (%s)\n",
                    keyring ? keyring : "no keyring; run through tests/support/with-keyring");
    }

    bench::printRatio(stdout, "bearer_header", pairs.ratio("BM_BearerHeaderBesideRawRead"), kTarget);
    if (secretService) {
        const double header = reporter.seconds("BM_BearerHeader/secret_service") * 1e3;
        const double raw = reporter.seconds("BM_RawKeychainItem/secret_service") * 1e3;
        std::printf("secret_service bearer_header %.3f (header %.1f ms, raw read %.1f ms per %d)\n",
                    raw > 0 ? header / raw : 0.0, header, raw, kSecretServiceRequests);
    }
    benchmark::Shutdown();
    gClient.reset();
    security::Keychain::setDefaultStore(nullptr);
    return 0;
}
