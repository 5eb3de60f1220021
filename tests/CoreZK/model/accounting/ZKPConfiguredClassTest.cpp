/*
 * Checks that a configuration key picks, by class name, the shared instance that answers for it,
 * and that a lookup which finds no fitting class still returns a usable object. A test keeps a
 * local configuration object while it makes its lookups, through zkpConfiguredInstance or through
 * the informant's own configured(). The returned object is then asked for limits, checks or
 * switches, and the answers show which class is behind it. The last test sets up no configuration
 * and reads standard output instead.
 */
#include "model/accounting/ZKPConfiguredClass.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPAddressValidator.h"
#include "model/accounting/ZKPCustomerValidator.h"
#include "model/accounting/ZKPEmailAddressValidator.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKWAddressValidator.h"
#include "model/accounting/ZKWCustomerValidator.h"
#include "model/accounting/ZKWEnablingInformant.h"
#include "model/accounting/ZKWVendorValidator.h"

using accountingtest::TestEnablingInformant;
using accountingtest::TestPlatformConfiguration;

TEST(ZKPConfiguredClassTest, TheConfigurationNamesOneSharedInstancePerClass) {
    TestPlatformConfiguration configuration(base::Dictionary{{"addressValidator", "ZKWAddressValidator"},
                                                             {"customerValidator", "ZKPCustomerValidator"}});
    // The lookups by class and singleton below go straight to the app configuration, so the
    // classes are registered by hand first. Tests that go through zkpConfiguredInstance make no
    // such call.
    zkpRegisterConfiguredClasses();
    auto config = ZKPAppConfig::configuration();
    EXPECT_EQ(config->classForKey("addressValidator"), &ZKWAddressValidator::runtimeClass);
    EXPECT_EQ(config->singletonForKey("addressValidator"), ZKWAddressValidator::sharedInstance());

    // The type asked for is the base class while the key names its subclass: the result is the
    // subclass's own shared instance, seen through the base type.
    auto address = zkpConfiguredInstance<ZKPAddressValidator>("addressValidator");
    EXPECT_EQ(address, ZKWAddressValidator::sharedInstance());
    EXPECT_EQ(address->maxLine1Length(), 667);  // the subclass's answer
    EXPECT_EQ(address->maxLine3Length(), 662);
    EXPECT_EQ(address->maxZipLength(), 30);
    auto customer = zkpConfiguredInstance<ZKPCustomerValidator>("customerValidator");
    EXPECT_EQ(customer->maxNameLength(), 41);
    EXPECT_EQ(customer->objectClass(), &ZKPCustomerValidator::runtimeClass);  // exactly the base class
    EXPECT_EQ(ZKWAddressValidator::runtimeClass.superclass(), &ZKPAddressValidator::runtimeClass);
    EXPECT_EQ(ZKPAddressValidator::runtimeClass.superclass(), &base::Class::root());
}

TEST(ZKPConfiguredClassTest, AKeyNamingNoClassGivesZeroLimitsAndFailingChecks) {
    TestPlatformConfiguration configuration(base::Dictionary{{"customerValidator", "NoSuchValidator"},
                                                             {"vendorValidator", "ZKPAddressValidator"}});
    auto customer = zkpConfiguredInstance<ZKPCustomerValidator>("customerValidator");
    // An unknown class name gives an object and not null, so callers may use the result unchecked;
    // isStandIn() tells it from a real validator.
    EXPECT_TRUE(customer->isStandIn());
    EXPECT_EQ(customer->maxNameLength(), 0);
    EXPECT_EQ(customer->maxCompanyNameLength(), 0);
    auto name = customer->validateCustomerName("Ann");
    ASSERT_FALSE(name.has_value());
    EXPECT_EQ(name.error().code(), 503);
    EXPECT_EQ(customer->validateCustomerNote("").error().code(), 523);

    // A class of another kind counts as none.
    auto vendor = zkpConfiguredInstance<ZKWVendorValidator>("vendorValidator");
    EXPECT_TRUE(vendor->isStandIn());
    EXPECT_EQ(vendor->maxVendorNameLength(), 0);
    EXPECT_EQ(vendor->validateVendorTaxId("12-3456789").error().code(), 4008);

    auto address = zkpConfiguredInstance<ZKPAddressValidator>("addressValidator");  // key absent
    EXPECT_EQ(address->maxLine1Length(), 0);
    EXPECT_FALSE(address->allowedZipCharset().characterIsMember(U'1'));
    auto email = zkpConfiguredInstance<ZKPEmailAddressValidator>("emailAddressValidator");
    EXPECT_EQ(email->validateEmailFormat("ann@example.com").error().code(), 507);
    EXPECT_TRUE(email->validateEmailFormat(" , ").has_value());  // nothing to check
}

TEST(ZKPConfiguredClassTest, InformantsOfTheEditions) {
    struct Case {
        const char* informant;
        bool percentageItem, grossAmount, grossRate, taxDelta;
    };
    const Case cases[] = {
        {"ZKPEnablingInformant", true, false, false, false},
        {"ZKWEnablingInformant", false, true, false, false},
        {"NoSuchInformant", false, false, false, false},
    };
    for (const auto& c : cases) {
        // Built inside the loop, so that each informant name is looked up under a configuration of
        // its own, gone before the next pass.
        TestPlatformConfiguration configuration(base::Dictionary{{"enablingInformant", c.informant}});
        auto informant = ZKPEnablingInformant::configured();
        EXPECT_EQ(informant->isPercentageItemEnabled(), c.percentageItem) << c.informant;
        EXPECT_EQ(informant->isGrossAmountEnabled(), c.grossAmount) << c.informant;
        EXPECT_EQ(informant->isGrossRateEnabled(), c.grossRate) << c.informant;
        EXPECT_EQ(informant->isTaxDeltaEnabled(), c.taxDelta) << c.informant;
    }
}

TEST(ZKPConfiguredClassTest, TestInformantSwitchesAreSetByTests) {
    auto configuration = TestEnablingInformant::install();
    EXPECT_FALSE(ZKPEnablingInformant::configured()->isGrossAmountEnabled());
    // The switches are set on the shared instance after the first lookup. The second lookup sees
    // them because the key leads to that same object.
    TestEnablingInformant::sharedInstance()->grossAmount = true;
    TestEnablingInformant::sharedInstance()->taxDelta = true;
    auto informant = ZKPEnablingInformant::configured();
    EXPECT_TRUE(informant->isGrossAmountEnabled());
    EXPECT_TRUE(informant->isTaxDeltaEnabled());
    EXPECT_FALSE(informant->isGrossRateEnabled());
}

TEST(ZKPConfiguredClassTest, AStandInLogsItsKeyOnce) {
    // The key is one that no other test here uses, since an earlier use could already have spent
    // its single log entry. The lookup comes before the capture, so anything it wrote itself would
    // not be counted.
    auto email = zkpConfiguredInstance<ZKPEmailAddressValidator>("keyOfTheLogTest");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(email->validateEmailFormat("ann@example.com").has_value());
    EXPECT_FALSE(zkpConfiguredInstance<ZKPEmailAddressValidator>("keyOfTheLogTest")->validateEmailFormat("b@c.de"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::size_t count = 0;
    // Resuming one character after each hit counts every occurrence, so two on the same line would
    // also fail the test.
    for (auto at = out.find("keyOfTheLogTest"); at != std::string::npos; at = out.find("keyOfTheLogTest", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << out;
}
