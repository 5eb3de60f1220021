/*
 * Checks which features the online informant turns on, and for which entity types. The informant
 * is obtained through the configuration and draws on two outside sources: the company preferences
 * of the shared data provider and an entitlement kept in persistent storage. Both sources are
 * global, so the fixture installs them before each test and clears them afterwards. The tests
 * change a source and ask the same informant again, which shows that its answers follow the
 * current state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKWEnablingInformant.h"
#include "utilities/ZKPUtilities.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// A data layer that answers the company preferences it is given.
class PreferencesProvider : public ZKPFinancialDataProvider {
public:
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
    std::shared_ptr<ZKPCompanyPreferences> getCompanyPreferences() const override { return preferences; }
    // Null until a test sets it, which stands for preferences that are not cached. Being public,
    // it can be exchanged between two questions to the same informant.
    std::shared_ptr<ZKPCompanyPreferences> preferences;
};

// The key has to match the one the informant reads, otherwise the stored values below would have
// no effect.
constexpr std::string_view kEntitlementKey = "ZKP_ENTITLEMENT_Vendor1099Enabled";

class ZKWEnablingInformantTest : public ::testing::Test {
protected:
    // Persistent data can outlast a test or a whole run, so the entitlement is removed before the
    // test as well as after it. The Vendor1099 test relies on this when it expects false for an
    // absent value.
    void SetUp() override {
        provider = std::make_shared<PreferencesProvider>();
        ZKPFinancialDataProvider::setSharedInstance(provider);
        ZKPUtilities::removePersistentDataWithKey(kEntitlementKey);
    }
    void TearDown() override {
        ZKPFinancialDataProvider::resetSharedInstance();
        ZKPUtilities::removePersistentDataWithKey(kEntitlementKey);
    }
    // The cast gives null if the configuration produced some other class, so the tests assert the
    // result before using it.
    std::shared_ptr<const ZKWEnablingInformant> informant() const {
        return std::dynamic_pointer_cast<const ZKWEnablingInformant>(ZKPEnablingInformant::configured());
    }
    // Declared as a member so that it exists before SetUp runs and lasts until after TearDown.
    TestPlatformConfiguration configuration{base::Dictionary{{"enablingInformant", "ZKWEnablingInformant"}}};
    std::shared_ptr<PreferencesProvider> provider;
};

}  // namespace

TEST_F(ZKWEnablingInformantTest, TheEstimateSwitchesFollowTheCompanysEstimatePreference) {
    auto online = informant();
    ASSERT_TRUE(online);
    struct Case {
        const char* name;
        std::optional<bool> preference;  // none: no preferences cached
        bool enabled;
    } cases[] = {{"no preferences", std::nullopt, false}, {"off", false, false}, {"on", true, true}};
    // One informant serves all rows, so an answer remembered from an earlier row would fail here.
    // Missing preferences count as estimates being off.
    for (const auto& c : cases) {
        provider->preferences = nullptr;
        if (c.preference) {
            provider->preferences = std::make_shared<ZKPCompanyPreferences>();
            provider->preferences->setEstimateEnabled(*c.preference);
        }
        EXPECT_EQ(online->isEntityEnabled("estimate"), c.enabled) << c.name;
        EXPECT_EQ(online->isEditEnabled("estimate"), c.enabled) << c.name;
        EXPECT_EQ(online->isDeleteEnabled("estimate"), c.enabled) << c.name;
        // Another type's edit switch must stay on whatever the estimate preference says.
        EXPECT_TRUE(online->isEditEnabled("customer")) << c.name;
    }
}

TEST_F(ZKWEnablingInformantTest, TheOnlineEditionsSwitchesCompareTypesExactly) {
    auto online = informant();
    ASSERT_TRUE(online);
    // Being enabled as an entity is separate from being editable: a payment is enabled but can be
    // neither edited nor deleted. Case matters as well: "Purchase" can be edited and "purchase"
    // cannot, while for items the lower-case spelling is the one that counts.
    struct Case {
        std::string_view type;
        bool edit, remove;
    } cases[] = {
        {"customer", true, false}, {"invoice", true, true},      {"sales_receipt", true, true},
        {"vendor", true, false},   {"Purchase", true, false},    {"item", true, true},
        {"payment", false, false}, {"attachable", false, false}, {"purchase", false, false},
        {"Item", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(online->isEntityEnabled(c.type)) << c.type;
        EXPECT_EQ(online->isEditEnabled(c.type), c.edit) << c.type;
        EXPECT_EQ(online->isDeleteEnabled(c.type), c.remove) << c.type;
    }
    // The two switches treat unknown spellings in opposite ways. Linking is granted to matching
    // names, so "bill" loses it. Preview is refused to the matching name JournalEntry, so the
    // misspelt "journalEntry" keeps it.
    struct V3Case {
        std::string_view type;
        bool linked, preview;
    } v3Cases[] = {{"Bill", true, true},           {"Invoice", true, true},  {"CreditMemo", true, true},
                   {"JournalEntry", false, false}, {"Payment", false, true}, {"bill", false, true},
                   {"journalEntry", false, true}};
    for (const auto& c : v3Cases) {
        EXPECT_EQ(online->isLinkedTxnEntityEnabled(c.type), c.linked) << c.type;
        EXPECT_EQ(online->isPreviewAndEmailEnabled(c.type), c.preview) << c.type;
    }
    EXPECT_TRUE(online->isConvertEstimateEnabled());
    EXPECT_FALSE(online->isPercentageItemEnabled());
    EXPECT_TRUE(online->isJobsEnabled());
    EXPECT_TRUE(online->isItemCreateEnabled());
    EXPECT_TRUE(online->isSignupEnabled());
    EXPECT_TRUE(online->isCreateTaxEnabled());
    EXPECT_FALSE(online->isDeepLinksEnabled());
    EXPECT_TRUE(online->isGrossAmountEnabled());
    EXPECT_FALSE(online->isGrossRateEnabled());
    EXPECT_FALSE(online->isTaxDeltaEnabled());
}

TEST_F(ZKWEnablingInformantTest, Vendor1099IsEnabledOnlyByTheEntitlementTextTrue) {
    auto online = informant();
    ASSERT_TRUE(online);
    EXPECT_FALSE(online->isVendor1099Enabled());  // absent
    // The match is on the exact text: another case, other words for yes and even a stored boolean
    // true all leave the feature off.
    struct Case {
        base::Value stored;
        bool enabled;
    } cases[] = {{base::Value("true"), true}, {base::Value(""), false},  {base::Value("True"), false},
                 {base::Value("YES"), false}, {base::Value("1"), false}, {base::Value(true), false}};
    for (const auto& c : cases) {
        // Each row overwrites the value of the row before. The enabled row comes first, so the
        // later ones also show that the feature goes off again.
        ZKPUtilities::addPersistentDataWithKey(kEntitlementKey, c.stored);
        EXPECT_EQ(online->isVendor1099Enabled(), c.enabled) << c.stored.description();
    }
}
