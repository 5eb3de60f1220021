/*
 * Checks which entity types and features the informant switches on, once with an informant class
 * named in the configuration and once with none. ZKPEnablingInformant::configured() takes no
 * argument, so its result depends on the TestPlatformConfiguration built just before it in the
 * test. Types are passed as plain strings whose case matters, and the first test ties four of them
 * to the names the model classes give for themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPVendor.h"
#include "model/attachables/ZKPAttachable.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// "Purchase" is the one name here with a capital; the lower-case spelling counts as a different,
// unlisted type.
constexpr std::string_view kEntityTypes[] = {"customer",      "vendor",  "item",     "estimate",  "invoice",
                                             "sales_receipt", "payment", "Purchase", "attachable"};

}  // namespace

// The switches take strings, so a class name that drifted from the informant's constant would miss
// its rule without any compile error.
TEST(ZKPEnablingInformantTest, TheTypeNamesAreTheModelClassesOwn) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPCustomer>(), ZKPEnablingInformant::kCustomerType);
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPVendor>(), ZKPEnablingInformant::kVendorType);
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPItem>(), ZKPEnablingInformant::kItemType);
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPAttachable>(), ZKPEnablingInformant::kAttachableType);
}

TEST(ZKPEnablingInformantTest, TheBaseEditionEnablesSalesEntitiesAndEditsNoVendorAndDeletesNothing) {
    TestPlatformConfiguration configuration(base::Dictionary{{"enablingInformant", "ZKPEnablingInformant"}});
    auto informant = ZKPEnablingInformant::configured();
    ASSERT_FALSE(informant->isStandIn());
    // The two switches treat unlisted names in opposite ways: an entity is enabled unless ruled
    // out, while an edit is refused unless granted. That is why "note" gives true and then false,
    // and why "purchase" and "Purchase" differ.
    struct Case {
        std::string_view type;
        bool entity, edit;
    } cases[] = {
        {"customer", true, true},      {"estimate", true, true},  {"invoice", true, true},
        {"sales_receipt", true, true}, {"vendor", false, false},  {"Purchase", false, false},
        {"item", false, false},        {"payment", false, false}, {"attachable", false, false},
        {"purchase", true, false},     {"Customer", true, false}, {"note", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(informant->isEntityEnabled(c.type), c.entity) << c.type;
        EXPECT_EQ(informant->isEditEnabled(c.type), c.edit) << c.type;
        EXPECT_FALSE(informant->isDeleteEnabled(c.type)) << c.type;
    }
    for (std::string_view v3 : {"Bill", "Invoice", "CreditMemo", "JournalEntry"}) {
        EXPECT_FALSE(informant->isLinkedTxnEntityEnabled(v3)) << v3;
        EXPECT_TRUE(informant->isPreviewAndEmailEnabled(v3)) << v3;
    }
    EXPECT_TRUE(informant->isConvertEstimateEnabled());
    EXPECT_TRUE(informant->isPercentageItemEnabled());
    EXPECT_FALSE(informant->isJobsEnabled());
    EXPECT_FALSE(informant->isItemCreateEnabled());
    EXPECT_FALSE(informant->isSignupEnabled());
    EXPECT_FALSE(informant->isCreateTaxEnabled());
    EXPECT_FALSE(informant->isDeepLinksEnabled());
    EXPECT_FALSE(informant->isGrossAmountEnabled());
    EXPECT_FALSE(informant->isGrossRateEnabled());
    EXPECT_FALSE(informant->isTaxDeltaEnabled());
}

TEST(ZKPEnablingInformantTest, WithoutAConfiguredInformantEverySwitchIsNo) {
    TestPlatformConfiguration configuration(base::Dictionary{});
    auto informant = ZKPEnablingInformant::configured();
    // With no class named, configured() still returns an object rather than null, and it refuses
    // even "customer", which the configured informant enables.
    ASSERT_TRUE(informant->isStandIn());
    for (auto type : kEntityTypes) {
        EXPECT_FALSE(informant->isEntityEnabled(type)) << type;
        EXPECT_FALSE(informant->isEditEnabled(type)) << type;
        EXPECT_FALSE(informant->isDeleteEnabled(type)) << type;
    }
    EXPECT_FALSE(informant->isLinkedTxnEntityEnabled("Bill"));
    EXPECT_FALSE(informant->isPreviewAndEmailEnabled("Invoice"));
    EXPECT_FALSE(informant->isConvertEstimateEnabled());
    EXPECT_FALSE(informant->isPercentageItemEnabled());
    EXPECT_FALSE(informant->isJobsEnabled());
}
