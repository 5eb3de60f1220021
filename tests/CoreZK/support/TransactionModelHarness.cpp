/*
 * Prepares fixed surroundings for transaction model tests: a US or global configuration, a
 * provider in memory, seeded random values, and a set locale, time zone and company country. The
 * configuration is layered, with the common keys first, the profile's over them and the test's own
 * last. The constructor works largely through static setters, and the destructor clears the zone
 * and locale overrides, so the harness must live as long as the test relies on them.
 */
#include "CoreZK/support/TransactionModelHarness.h"

#include "base/Locale.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"

namespace accountingtest {

namespace {

// The entity validators and informant of the online edition, shared by both profiles.
base::Dictionary commonKeys() {
    // The limits are text, which keeps a value such as 99999999999.99 digit for digit.
    return base::Dictionary{
        {"addressValidator", "ZKWAddressValidator"},
        {"phoneNumberValidator", "ZKWPhoneNumberValidator"},
        {"emailAddressValidator", "ZKWEmailAddressValidator"},
        {"vendorValidator", "ZKWVendorValidator"},
        {"customerValidator", "ZKWCustomerValidator"},
        {"companyInfoValidator", "ZKPCompanyInfoValidator"},
        {"enablingInformant", "ZKWEnablingInformant"},
        {"maximumAmount", "99999999999.99"},
        {"maximumTransactionNumberLength", "21"},
        {"maximumReferenceNumberLength", "21"},
        {"maximumQuantity", "99999999"},
        {"maximumUnitPrice", "99999999999"},
        {"maximumRatePercent", "100"},
        {"minimumRatePercent", "0"},
        {"maximumPaymentAmount", "99999999999.99"},
        {"useDummyTemplate", false},
        {"initialEstimateStatus", "Pending"},
    };
}

// Works on its own copy of the first dictionary, and the second wins on a shared key: an extra
// "maximumRatePercent" of "50" replaces the common "100".
base::Dictionary merged(base::Dictionary keys, const base::Dictionary& more) {
    for (const auto& [key, value] : more) keys.set(key, value);
    return keys;
}

}  // namespace

base::Dictionary TransactionModelHarness::usKeys() {
    return merged(commonKeys(), base::Dictionary{
                                    {"salesTaxScheme", "ZKWSalesTaxScheme"},
                                    {"transactionCalculationMode", 0},
                                    {"zkwUSTaxModel2012", true},
                                    {"hasTaxCodesOnLineItems", false},
                                    {"allowsTaxWhenTaxOff", false},
                                    {"newTxnsUseDefaultSalesTax", true},
                                    {"showsLineItemTaxableStatusWarning", true},
                                    {"supportsCustomerAddressInheritance", true},
                                });
}

// Each of the six booleans is the opposite of its value in usKeys(). A key added to one profile
// needs a value in the other too, or it will be absent there.
base::Dictionary TransactionModelHarness::globalKeys() {
    return merged(commonKeys(), base::Dictionary{
                                    {"salesTaxScheme", "ZKWUTMScheme"},
                                    {"transactionCalculationMode", 0},
                                    {"zkwUSTaxModel2012", false},
                                    {"hasTaxCodesOnLineItems", true},
                                    {"allowsTaxWhenTaxOff", true},
                                    {"newTxnsUseDefaultSalesTax", false},
                                    {"showsLineItemTaxableStatusWarning", false},
                                    {"supportsCustomerAddressInheritance", false},
                                });
}

const std::vector<std::string_view>& TransactionModelHarness::dayModelZones() {
    // Etc/GMT+12 lies twelve hours behind UTC, as the sign in these names is inverted, and
    // Kiritimati lies fourteen ahead. The zones thus span 26 hours, enough for one instant to fall
    // on different calendar days.
    static const std::vector<std::string_view> zones = {"Pacific/Kiritimati", "Pacific/Auckland", "Etc/GMT+12",
                                                        "UTC"};
    return zones;
}

TransactionModelHarness::TransactionModelHarness(Profile profile, const base::Dictionary& extraKeys)
    : configuration_(std::make_unique<TestPlatformConfiguration>(
          merged(profile == Profile::US ? usKeys() : globalKeys(), extraKeys))),
      provider_(std::make_shared<FakeFinancialDataProvider>()) {
    // A constant seed makes the random values repeat from run to run, as long as they are drawn in
    // the same order.
    base::Clock::seedRandom(kRandomSeed);
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    base::Locale::setPreferredLanguagesForTesting(std::vector<std::string>{"en"});
    useZone(kPinnedZone);
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V3");
    useCompanyCountry(profile == Profile::US ? "US" : "GB");
}

TransactionModelHarness::~TransactionModelHarness() {
    // Clears the overrides rather than restoring earlier ones, so a second harness alive at the
    // same time would lose its zone and locale as well.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    base::Locale::setCurrentForTesting(std::nullopt);
    base::Locale::setPreferredLanguagesForTesting(std::nullopt);
}

void TransactionModelHarness::useZone(std::string_view identifier) {
    auto zone = base::TimeZone::withIdentifier(identifier);
    // EXPECT notes the failure and carries on, so an unknown identifier reaches the setter as
    // nullopt, the same value the destructor uses to clear the override.
    EXPECT_TRUE(zone.has_value()) << identifier;
    base::TimeZone::setSystemTimeZoneForTesting(zone);
}

void TransactionModelHarness::useCompanyCountry(std::optional<std::string> country) {
    ZKPAppConfig::sharedInstance()->configurationPath()->setCountry(std::move(country));
}

}  // namespace accountingtest
