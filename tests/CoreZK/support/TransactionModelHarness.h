#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/Clock.h"
#include "base/Value.h"

namespace accountingtest {

// The surroundings every test of the transactions model runs in: a platform configuration profile (US or
// global) with the model's keys, resources of the test's own whose strings tables (default, "UTM", error
// codes) are empty so that the built-in texts show, the en_US locale, a pinned time zone, the virtual
// clock, a seeded random source and the in-memory data provider as the shared one. Everything is undone
// when the harness goes.
class TransactionModelHarness {
public:
    enum class Profile { US, Global };

    static constexpr std::string_view kPinnedZone = "America/Los_Angeles";
    static constexpr std::uint64_t kRandomSeed = 20140506;

    // The profile's keys, with `extraKeys` replacing or adding some. The global profile's company is in
    // "GB" and the US one's in "US", both through the V3 data services.
    explicit TransactionModelHarness(Profile profile = Profile::US, const base::Dictionary& extraKeys = {});
    ~TransactionModelHarness();
    TransactionModelHarness(const TransactionModelHarness&) = delete;
    TransactionModelHarness& operator=(const TransactionModelHarness&) = delete;

    static base::Dictionary usKeys();
    static base::Dictionary globalKeys();
    // The zones in which a held day must read back the same: UTC+14, UTC+12/13, UTC−12 and UTC.
    static const std::vector<std::string_view>& dayModelZones();

    // Makes the zone the system's until the harness goes (or the next call).
    void useZone(std::string_view identifier);
    // The company's country on the configuration path.
    void useCompanyCountry(std::optional<std::string> country);
    FakeFinancialDataProvider& provider() { return *provider_; }

private:
    base::Clock::VirtualScope clock_;
    std::unique_ptr<TestPlatformConfiguration> configuration_;
    FakeFinancialDataProvider::Installed provider_;
};

}  // namespace accountingtest
