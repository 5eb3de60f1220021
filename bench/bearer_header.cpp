// 100,000 bearer-header requests on a valid token record (the state check and the header that every
// service request asks for), beside reading the record's raw keychain item the same number of times.
// Target: within 2× of the raw read (one run each; medians with --benchmark_repetitions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "base/Clock.h"
#include "base/Thread.h"
#include "KeychainItem.h"
#include "SecureData.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "TavrikAuthorizationClient.h"
#include "Ratio.h"

namespace {

constexpr int kRequests = 100000;
constexpr double kTarget = 2.0;

std::shared_ptr<TavrikAuthorizationClient> gClient;

void BM_BearerHeader(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            std::optional<base::Dictionary> headers;
            const AuthorizationState authorization = gClient->checkAuthorization(&headers, nullptr);
            benchmark::DoNotOptimize(authorization);
            benchmark::DoNotOptimize(headers);
        }
    }
}
BENCHMARK(BM_BearerHeader)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RawKeychainItem(benchmark::State& state) {
    const SecureData& record = *gClient->secureData();
    const std::string service = record.keychainItemServiceName();
    const std::string account = record.keychainItemServiceAccount();
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            auto item = KeychainItem::findByServiceName(service, account);
            benchmark::DoNotOptimize(item);
        }
    }
}
BENCHMARK(BM_RawKeychainItem)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
    gClient = TavrikAuthorizationClient::make(net::URL::parse("https://oauth.example.com/"), "bench-app", std::nullopt);
    SecureData& record = *gClient->secureData();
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
    if (gClient->authorizationState() != AuthorizationStateAuthorized) {
        std::fprintf(stderr, "bearer_header: the record is not valid\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    bench::TimeRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(stdout, "bearer_header", reporter.ratio("BM_BearerHeader", "BM_RawKeychainItem"), kTarget);
    benchmark::Shutdown();
    gClient.reset();
    security::Keychain::setDefaultStore(nullptr);
    return 0;
}
