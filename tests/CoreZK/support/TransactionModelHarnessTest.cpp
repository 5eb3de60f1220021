/*
 * Checks that a harness sets up the surroundings of the transactions model and takes them down
 * again. The first test builds one harness per profile and reads the result back through the
 * process-wide singletons, then looks at those singletons once the last harness is gone. The
 * second builds two harnesses one after the other and compares the first random bits drawn under
 * each.
 */
#include "CoreZK/support/TransactionModelHarness.h"

#include <gtest/gtest.h>

#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"

using accountingtest::TransactionModelHarness;

TEST(TransactionModelHarnessTest, ProfilesAndSurroundings) {
    for (auto profile : {TransactionModelHarness::Profile::US, TransactionModelHarness::Profile::Global}) {
        const bool global = profile == TransactionModelHarness::Profile::Global;
        // The harness lives for one pass of the loop, so the US one is undone before the global
        // one is built over the same singletons.
        TransactionModelHarness harness(profile, base::Dictionary{{"maximumQuantity", "5"}});
        const auto config = ZKPAppConfig::configuration();
        EXPECT_EQ(ZKPAppConfig::sharedInstance()->configurationPath()->isGlobal(), global);
        EXPECT_EQ(config->objectForKey("hasTaxCodesOnLineItems").boolValue(), global);
        EXPECT_EQ(config->decimalNumberForKey("maximumQuantity"), base::Decimal::fromString("5"));
        EXPECT_TRUE(config->classForKey("addressValidator"));
        // Empty tables: the built-in text shows.
        EXPECT_EQ(ZKPAppConfig::sharedInstance()->localizedStringForKey(std::string("TAX.TYPE.PST"), std::string("PST"),
                                                                      std::string("UTM")),
                  "PST");
        EXPECT_TRUE(base::Clock::isVirtual());
        EXPECT_EQ(base::Locale::currentLocale().identifier(), "en_US");
        EXPECT_EQ(base::TimeZone::systemTimeZone().identifier(), TransactionModelHarness::kPinnedZone);
        EXPECT_EQ(ZKPFinancialDataProvider::sharedInstance().get(), &harness.provider());
    }
    // The harness's provider is gone: the cache's facade answers again.
    EXPECT_FALSE(dynamic_cast<accountingtest::FakeFinancialDataProvider*>(ZKPFinancialDataProvider::sharedInstance().get()));
    EXPECT_FALSE(base::Clock::isVirtual());
}

TEST(TransactionModelHarnessTest, TheRandomSourceIsSeeded) {
    std::uint64_t first = 0;
    {
        TransactionModelHarness harness;
        first = base::Clock::randomBits();
    }
    // This harness must start the sequence afresh. Had the generator merely run on, the draw below
    // would be the second number, not the first again.
    TransactionModelHarness harness;
    EXPECT_EQ(base::Clock::randomBits(), first);
}
