#pragma once

#include <memory>
#include <string>

#include "Stalwick/config/ConfigTestSupport.h"
#include "base/Value.h"
#include "model/accounting/ZKPEnablingInformant.h"

namespace accountingtest {

// A platform configuration holding the given keys, made the shared configuration's for the scope (in a
// resources folder of the test's own, which has the library's e-mail pattern unless told otherwise).
class TestPlatformConfiguration {
public:
    explicit TestPlatformConfiguration(const base::Dictionary& keys, bool withEmailPattern = true);
    ~TestPlatformConfiguration();
    TestPlatformConfiguration(const TestPlatformConfiguration&) = delete;
    TestPlatformConfiguration& operator=(const TestPlatformConfiguration&) = delete;

    const configtest::TemporaryResources& resources() const { return *resources_; }

private:
    std::unique_ptr<configtest::TemporaryResources> resources_;
};

// A feature informant whose switches tests set on its shared instance (all NO at first; the instance is
// made again for every test). Named "TestEnablingInformant" in a configuration.
class TestEnablingInformant : public ZKPEnablingInformant {
public:
    bool isPercentageItemEnabled() const override { return percentageItem; }
    bool isGrossAmountEnabled() const override { return grossAmount; }
    bool isGrossRateEnabled() const override { return grossRate; }
    bool isTaxDeltaEnabled() const override { return taxDelta; }

    bool percentageItem = false;
    bool grossAmount = false;
    bool grossRate = false;
    bool taxDelta = false;

    static std::shared_ptr<TestEnablingInformant> sharedInstance();
    // A configuration naming this informant under "enablingInformant".
    static std::unique_ptr<TestPlatformConfiguration> install();

    static const base::Class& runtimeClass;
};

}  // namespace accountingtest
