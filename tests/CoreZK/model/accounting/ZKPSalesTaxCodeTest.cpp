/*
 * Exercises a sales tax code and its lists of tax usages: totals, single rates, list shaping,
 * copying, editing rights, archiving and text output. A usage wraps a rate, and the code keeps
 * separate optional lists for sales, purchase and combined usages, in which an absent list differs
 * from an empty one. The option passed to setAppliesToOption decides which lists exist, and
 * copying applies that shape again. Most tests run under both the US and the Global profile; the
 * two smaller suites cover editing rules that belong to one profile. The fixture sets up shared
 * reachability and application state, which has to be torn down in order.
 */
#include "model/accounting/ZKPSalesTaxCode.h"

#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPAppSettings.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;
using UsageList = ZKPSalesTaxCode::UsageList;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Builds a rate without agency or return lines. The default account type 600 is the one the tests
// expect on the sales side; 601 appears on the purchase side.
std::shared_ptr<ZKPSalesTax> rate(std::optional<base::Decimal> value, std::int64_t accountType = 600,
                                  bool userDefined = false) {
    auto tax = std::make_shared<ZKPSalesTax>();
    tax->setTaxRate(std::move(value));
    tax->setAccountType(accountType);
    tax->setIsUserDefined(userDefined);
    return tax;
}

std::shared_ptr<ZKPSalesTaxUsage> usage(std::optional<base::Decimal> value, std::int64_t base = 0) {
    return ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(rate(std::move(value)), base);
}

// The profile is the test parameter and the harness is built from it. As a member, the harness
// exists before the constructor body installs the scripted network backend.
class SalesTaxCodeTest : public ::testing::TestWithParam<TransactionModelHarness::Profile> {
protected:
    SalesTaxCodeTest() { sys::Reachability::setBackend(std::make_shared<sys::ScriptableReachabilityBackend>()); }
    // The order matters: queued run loop work is drained first, then the shared context is
    // dropped, and the backend is removed last, so the first two steps still find it. The harness
    // member outlives this body, so its profile is still in place during the cleanup.
    ~SalesTaxCodeTest() override {
        zktest::pumpPending();
        ZKPAppContext::cleanup();
        sys::Reachability::setBackend(nullptr);
    }
    // Lets a test that runs under both profiles branch where the two models differ.
    bool global() const { return GetParam() == TransactionModelHarness::Profile::Global; }

    TransactionModelHarness harness{GetParam()};
};

// The empty subclasses exist so that each can be instantiated with a single profile; tests written
// for them do not run under the other one.
class GlobalTaxCodeTest : public SalesTaxCodeTest {};
class USTaxCodeTest : public SalesTaxCodeTest {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Profiles, SalesTaxCodeTest,
                         ::testing::Values(TransactionModelHarness::Profile::US, TransactionModelHarness::Profile::Global));
INSTANTIATE_TEST_SUITE_P(Global, GlobalTaxCodeTest, ::testing::Values(TransactionModelHarness::Profile::Global));
INSTANTIATE_TEST_SUITE_P(US, USTaxCodeTest, ::testing::Values(TransactionModelHarness::Profile::US));

TEST_P(SalesTaxCodeTest, TotalIsThePlainSumOfFixedRates) {
    ZKPSalesTaxCode code;
    // 5 + 2.5 gives 7.5, and the usage without a rate adds nothing instead of making the total
    // unknown. With three usages there is no single sales rate to return, yet the account type can
    // still be read.
    code.setSalesTaxUsages(UsageList{usage(dec("5"), 0), usage(dec("2.5"), 1), usage(std::nullopt, 2)});
    EXPECT_EQ(code.totalSalesTaxRate(), dec("7.5"));
    EXPECT_FALSE(code.salesTaxRate());
    EXPECT_EQ(code.salesTaxAccountType(), 600);
    EXPECT_FALSE(code.isSingularTaxBasedOnUsages());
}

TEST_P(SalesTaxCodeTest, OneUsageOfEachKindIsSingular) {
    ZKPSalesTaxCode code;
    code.setSalesTaxUsages(UsageList{usage(dec("7"))});
    // Here the usage is built straight from a number and an account type, without a separate rate
    // object.
    code.setPurchaseTaxUsages(UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(dec("10"), 601)});
    EXPECT_EQ(code.salesTaxRate(), dec("7"));
    EXPECT_EQ(code.purchaseTaxRate(), dec("10"));
    EXPECT_EQ(code.purchaseTaxAccountType(), 601);
    EXPECT_TRUE(code.isSingularTaxBasedOnUsages());
    // A second sales usage is enough to end the singular state, even though the purchase side
    // still has one.
    code.setSalesTaxUsages(UsageList{usage(dec("7")), usage(dec("1"))});
    EXPECT_FALSE(code.isSingularTaxBasedOnUsages());
}

TEST_P(SalesTaxCodeTest, RateSettersCreateTheMissingUsage) {
    ZKPSalesTaxCode code;
    // A code without any list still answers 600 as its sales account type, while its rate is
    // empty.
    EXPECT_EQ(code.salesTaxAccountType(), 600);
    EXPECT_FALSE(code.salesTaxRate());
    code.setSalesTaxRate(dec("6"));
    ASSERT_TRUE(code.salesTaxUsages());
    ASSERT_EQ(code.salesTaxUsages()->size(), 1u);
    EXPECT_EQ(code.salesTaxRate(), dec("6"));
    EXPECT_EQ(code.salesTaxAccountType(), 600);
    code.setSalesTaxRate(dec("8"));  // the existing usage is changed
    EXPECT_EQ(code.salesTaxUsages()->size(), 1u);
    EXPECT_EQ(code.salesTaxRate(), dec("8"));

    // Compare this code with the next one: both lack an agency, but the purchase usage created by
    // the rate setter has type 601, while the one created by setAppliesToOption(1) has type 600
    // and no rate.
    ZKPSalesTaxCode noAgency;
    noAgency.setPurchaseTaxRate(dec("20"));
    EXPECT_EQ(noAgency.purchaseTaxAccountType(), 601);
    EXPECT_EQ(noAgency.purchaseTaxRate(), dec("20"));

    ZKPSalesTaxCode shaped;
    shaped.setAppliesToOption(1);
    ASSERT_TRUE(shaped.purchaseTaxUsages());
    EXPECT_EQ(shaped.purchaseTaxAccountType(), 600);
    EXPECT_FALSE(shaped.purchaseTaxRate());
    EXPECT_FALSE(shaped.salesTaxUsages());
}

// Option 0 keeps sales, 1 keeps purchases and 2 keeps both. The purchase account type depends on
// the agency: 601 when there is one whose purchase tax is not reclaimable, and 600 when it is
// reclaimable or no agency is set.
TEST_P(SalesTaxCodeTest, AppliesToOptionShapesTheLists) {
    struct Case {
        std::int32_t option;
        bool reclaimable;
        bool hasAgency;
        bool salesAbsent, purchaseAbsent;
        std::int64_t purchaseType;
    };
    const Case cases[] = {
        {0, false, false, false, true, 600},
        {1, false, false, true, false, 600},
        {1, false, true, true, false, 601},
        {1, true, true, true, false, 600},
        {2, false, true, false, false, 601},
    };
    for (const auto& c : cases) {
        ZKPSalesTaxCode code;
        // The agency is put in place before the option, so that it is known when the option
        // creates the purchase usage.
        if (c.hasAgency) {
            code.setTaxAgency(ZKPTaxAgency::emptyTaxAgency());
            code.taxAgency()->setIsPurchaseTaxReclaimable(c.reclaimable);
        }
        code.setAppliesToOption(c.option);
        EXPECT_EQ(code.appliesToOption(), c.option);
        EXPECT_EQ(!code.salesTaxUsages(), c.salesAbsent) << c.option;
        EXPECT_EQ(!code.purchaseTaxUsages(), c.purchaseAbsent) << c.option;
        if (!c.purchaseAbsent) { EXPECT_EQ(code.purchaseTaxAccountType(), c.purchaseType) << c.option; }
        if (!c.salesAbsent) { EXPECT_EQ(code.salesTaxAccountType(), 600); }
    }

    // Lists that are already filled are trimmed, not rebuilt: option 0 drops the purchase list and
    // leaves the sales rate of 5 alone.
    ZKPSalesTaxCode both;
    both.setSalesTaxUsages(UsageList{usage(dec("5"))});
    both.setPurchaseTaxUsages(UsageList{usage(dec("5"))});
    both.setAppliesToOption(0);
    EXPECT_EQ(both.salesTaxRate(), dec("5"));
    EXPECT_FALSE(both.purchaseTaxUsages());

    // An existing empty list counts as present, so option 2 leaves it empty and creates just the
    // missing purchase list.
    ZKPSalesTaxCode emptySales;
    emptySales.setSalesTaxUsages(UsageList{});
    emptySales.setAppliesToOption(2);
    ASSERT_TRUE(emptySales.salesTaxUsages());
    EXPECT_TRUE(emptySales.salesTaxUsages()->empty());
    EXPECT_TRUE(emptySales.purchaseTaxUsages());

    // The option -1 stands for no choice yet, and neither list is created.
    ZKPSalesTaxCode unchosen;
    unchosen.setAppliesToOption(-1);
    EXPECT_FALSE(unchosen.salesTaxUsages());
    EXPECT_FALSE(unchosen.purchaseTaxUsages());
}

TEST_P(SalesTaxCodeTest, Factories) {
    // The new code starts at option -1 with all three lists absent, not empty.
    const auto empty = ZKPSalesTaxCode::emptyTaxCode();
    EXPECT_EQ(empty->appliesToOption(), -1);
    EXPECT_FALSE(empty->salesTaxUsages() || empty->purchaseTaxUsages() || empty->combinedTaxUsages());
    EXPECT_TRUE(empty->isActive());

    const auto withAgency = ZKPSalesTaxCode::emptyTaxCodeWithNewAgency();
    ASSERT_TRUE(withAgency->taxAgency());
    EXPECT_FALSE(withAgency->taxAgency()->isPurchaseTaxReclaimable());
    EXPECT_EQ(withAgency->appliesToOption(), -1);

    // The group starts with two blank combined usages whose applicability is the unset value -1.
    // Its option is 0, but the sales list stays absent because the usages live in the combined
    // list.
    const auto group = ZKPSalesTaxCode::emptyGroupTaxCode();
    EXPECT_EQ(group->appliesToOption(), 0);
    ASSERT_TRUE(group->combinedTaxUsages());
    ASSERT_EQ(group->combinedTaxUsages()->size(), 2u);
    for (const auto& u : *group->combinedTaxUsages()) {
        EXPECT_EQ(u->applicability(), -1);
        // The US model's empty usage carries a new rate with a new agency; the global one has no rate.
        EXPECT_EQ(u->salesTax() == nullptr, global());
        if (!global()) { EXPECT_TRUE(u->salesTax()->taxAgency()); }
    }
    EXPECT_FALSE(group->salesTaxUsages());
}

TEST_P(SalesTaxCodeTest, CombinedUsageEditing) {
    ZKPSalesTaxCode code;
    const auto first = usage(dec("1"));
    // The first usage creates the list, and index 7 is past its end, so the usage is appended
    // instead of being rejected.
    code.addTaxUsage(first, 7);
    ASSERT_TRUE(code.combinedTaxUsages());
    ASSERT_EQ(code.combinedTaxUsages()->size(), 1u);
    EXPECT_EQ(code.combinedTaxUsages()->front(), first);

    const auto second = usage(dec("2")), third = usage(dec("3"));
    code.addTaxUsage(second);
    // Index 0 inserts at the front, while the call without an index appends, which gives third,
    // first, second.
    code.addTaxUsage(third, 0);
    EXPECT_EQ(*code.combinedTaxUsages(), (UsageList{third, first, second}));
    const auto before = code.combinedTaxUsages();
    // With three usages the last valid index is 2, so removing at 3 changes nothing. Removing at 1
    // then takes out the usage that was added first.
    code.removeUsageAtIndex(3);
    EXPECT_EQ(code.combinedTaxUsages(), before);
    code.removeUsageAtIndex(1);
    EXPECT_EQ(*code.combinedTaxUsages(), (UsageList{third, second}));
}

// Checks the order numbers assigned to three usages. The position gives taxOrder 0, 1, 2, and the
// first usage gets -1 as its tax-on-tax order. For "in" the kinds of the rates count too: three of
// kind 1 give -1, 1, 1, where the case without a country gives -1, 1, 2.
TEST_P(SalesTaxCodeTest, TaxOnTaxOrders) {
    struct Case {
        const char* country;
        std::vector<std::int64_t> rateKinds;  // the rates' time of application
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {nullptr, {1, 1, 1}, {-1, 1, 2}},
        {"in", {1, 1, 1}, {-1, 1, 1}},
        {"IN", {1, 2, 1}, {-1, 1, 2}},
    };
    for (const auto& c : cases) {
        // The country stays set on the harness for later rows, so the row without a country has to
        // come first.
        if (c.country) harness.useCompanyCountry(c.country);
        UsageList list;
        for (std::int64_t i = 0; i < 3; ++i) {
            auto u = usage(dec("1"), i);
            u->salesTax()->setApplicability(c.rateKinds[i]);
            // The value 9 cannot result from the assignment, so the 0, 1, 2 found later prove that
            // the old order was overwritten.
            u->setTaxOrder(9);
            list.push_back(u);
        }
        ZKPSalesTaxCode::assignTaxOnTaxOrderForTaxUsages(list);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(list[i]->taxOrder(), static_cast<std::int64_t>(i));
            EXPECT_EQ(list[i]->taxOnTaxOrder(), c.expected[i]) << (c.country ? c.country : "-") << " " << i;
        }
    }
}

// Two codes hold the same usage without a rate and differ in their external id. The one with the
// special id has no total at all and shows "Original Tax" instead of its own name; the ordinary
// one totals to a default decimal and shows its name.
TEST_P(SalesTaxCodeTest, ThePseudoCodeWithoutAFixedRateHasNoTotal) {
    ZKPSalesTaxCode code;
    code.setExternalId(std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID));
    code.setName("Custom");
    code.setSalesTaxUsages(UsageList{usage(std::nullopt)});
    EXPECT_TRUE(code.isOldSalesTaxCode());
    EXPECT_FALSE(code.totalSalesTaxRate());
    EXPECT_FALSE(code.totalSalesTaxRateForDate(base::Date(0)));
    EXPECT_EQ(code.nameFormat(), "Original Tax");

    ZKPSalesTaxCode other;
    other.setExternalId("7");
    other.setName("Seven");
    other.setSalesTaxUsages(UsageList{usage(std::nullopt)});
    EXPECT_EQ(other.totalSalesTaxRate(), base::Decimal());
    EXPECT_EQ(other.totalSalesTaxRateForDate(base::Date(0)), base::Decimal());
    EXPECT_EQ(other.nameFormat(), "Seven");
}

TEST_P(GlobalTaxCodeTest, EditabilityFollowsTheServicesPlatformSetting) {
    ZKPSalesTaxCode code;
    code.setIsUserDefined(true);
    // The rate has to be user defined as well as the code, because both are looked at when
    // deciding on editability.
    auto u = usage(dec("5"));
    u->salesTax()->setIsUserDefined(true);
    code.setSalesTaxUsages(UsageList{u});
    EXPECT_TRUE(code.isEditable());  // no company information: the flag is off

    auto info = std::make_shared<ZKPCompanyInfo>();
    info->setIsVexoEnabled(true);
    harness.provider().companyInfo = info;
    // With the company flag on, a missing settings object, an empty dictionary and "YES" all block
    // editing; an explicit "NO" is needed to allow it.
    struct Case {
        std::optional<base::Dictionary> settings;
        bool editable;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {base::Dictionary{}, false},
        {base::Dictionary{{"tax.edit.virelle.disabled", base::Value("YES")}}, false},
        {base::Dictionary{{"tax.edit.virelle.disabled", base::Value("NO")}}, true},
    };
    for (const auto& c : cases) {
        std::shared_ptr<ZKPAppSettings> settings;
        if (c.settings) {
            settings = std::make_shared<ZKPAppSettings>();
            settings->setSettingsDict(*c.settings);
        }
        ZKPAppContext::sharedInstance()->setAppSettings(settings);
        // The 99 in the failure text marks the row without a settings object, since an empty
        // dictionary already prints 0.
        EXPECT_EQ(code.isEditable(), c.editable) << (c.settings ? c.settings->size() : 99);
    }
    info->setIsVexoEnabled(false);
    EXPECT_TRUE(code.isEditable());

    code.setPurchaseTaxUsages(UsageList{usage(dec("5"))});  // a rate not user defined
    EXPECT_FALSE(code.isEditable());
    // The purchase list is removed again first, so the next refusal comes from the code's own flag
    // and not from the rate.
    code.setPurchaseTaxUsages(std::nullopt);
    code.setIsUserDefined(false);
    EXPECT_FALSE(code.isEditable());
    EXPECT_FALSE(code.canBeDeactivated());
}

TEST_P(USTaxCodeTest, AComponentIsNeitherEditableNorDeactivatable) {
    ZKPSalesTaxCode code;
    EXPECT_TRUE(code.isEditable());
    EXPECT_TRUE(code.canBeDeactivated());
    code.setIsComponent(true);
    EXPECT_FALSE(code.isEditable());
    EXPECT_FALSE(code.canBeDeactivated());
}

// A copy takes the shape its option calls for, so it can differ from its source: option 0 creates
// a missing sales usage in the copy and leaves out a purchase list that the source has.
TEST_P(SalesTaxCodeTest, CopiesAreShapedByTheirOption) {
    ZKPSalesTaxCode code;
    code.setName("VAT");
    code.setIsTaxable(true);
    code.setIsUserDefined(true);
    // option 0, no sales list
    const auto copy = std::static_pointer_cast<ZKPSalesTaxCode>(code.copy());
    ASSERT_TRUE(copy->salesTaxUsages());
    ASSERT_EQ(copy->salesTaxUsages()->size(), 1u);
    EXPECT_EQ(copy->salesTaxAccountType(), 600);
    EXPECT_FALSE(copy->salesTaxRate());
    EXPECT_EQ(copy->name(), "VAT");
    EXPECT_TRUE(copy->isTaxable() && copy->isUserDefined());
    EXPECT_FALSE(code.salesTaxUsages());  // the original is untouched

    code.setSalesTaxUsages(UsageList{usage(dec("5"))});
    code.setPurchaseTaxUsages(UsageList{usage(dec("5"))});
    const auto both = std::static_pointer_cast<ZKPSalesTaxCode>(code.copy());
    EXPECT_FALSE(both->purchaseTaxUsages());
    ASSERT_TRUE(both->salesTaxUsages());
    // Both the usage and the rate inside it must be new objects; with a shared rate, editing the
    // copy would change the original.
    EXPECT_NE(both->salesTaxUsages()->front(), code.salesTaxUsages()->front());
    EXPECT_NE(both->salesTaxUsages()->front()->salesTax(), code.salesTaxUsages()->front()->salesTax());
    EXPECT_EQ(both->salesTaxRate(), dec("5"));

    const auto combined = code.copyForUSCombinedTaxEdit();
    // Comparing the lists compares pointers, so the combined list has to hold the very same usages
    // as the sales list of that copy.
    EXPECT_EQ(combined->combinedTaxUsages(), combined->salesTaxUsages());
    auto agency = std::make_shared<ZKPTaxAgency>();
    // The code itself has no agency here. The copy for single tax editing takes it from the rate
    // of the sales usage.
    code.salesTaxUsages()->front()->salesTax()->setTaxAgency(agency);
    const auto single = code.copyForUSSingleTaxEdit();
    ASSERT_TRUE(single->taxAgency());
    EXPECT_EQ(single->taxAgency()->name(), agency->name());
}

TEST_P(SalesTaxCodeTest, ResetForAgencyChange) {
    ZKPSalesTaxCode code;
    code.setSalesTaxUsages(UsageList{usage(dec("5"), 0)});
    code.setPurchaseTaxUsages(UsageList{usage(dec("5"), 0)});
    // The loop takes addresses of the code's own lists, so the changes reach the usages under
    // test. Account type 700 is neither default, which makes the reset to 600 for sales and 601
    // for purchases visible.
    for (const auto* list : {&code.salesTaxUsages(), &code.purchaseTaxUsages()}) {
        (*list)->front()->salesTax()->setAccountType(700);
        (*list)->front()->salesTax()->setTaxReturnLine(std::make_shared<ZKPTaxReturnLine>());
        (*list)->front()->salesTax()->setNetReturnLine(std::make_shared<ZKPTaxReturnLine>());
    }
    code.resetForTaxAgencyChange();
    EXPECT_EQ(code.salesTaxAccountType(), 600);
    EXPECT_EQ(code.purchaseTaxAccountType(), 601);
    for (const auto* list : {&code.salesTaxUsages(), &code.purchaseTaxUsages()}) {
        EXPECT_FALSE((*list)->front()->salesTax()->taxReturnLine());
        EXPECT_FALSE((*list)->front()->salesTax()->netReturnLine());
    }
}

TEST_P(SalesTaxCodeTest, InheritedNamesAndTexts) {
    auto code = ZKPSalesTaxCode::emptyTaxCodeWithNewAgency();
    code->setName("Fuel");
    // Names flow from the code to its parts: "Fuel" becomes the rate's name and description, and
    // the agency gets "Fuel Agency". The agency must exist beforehand, which is why the factory
    // with a new agency is used.
    code->inheritTaxName();
    EXPECT_EQ(code->taxAgency()->name(), "Fuel Agency");
    EXPECT_EQ(code->taxRateName(), "Fuel");
    EXPECT_EQ(code->taxRateDescription(), "Fuel");
    EXPECT_EQ(ZKPSalesTaxCode::inheritedSalesTaxNameFromName("Fuel"), "Fuel (Sales)");
    EXPECT_EQ(ZKPSalesTaxCode::inheritedPurchaseTaxNameFromName("Fuel"), "Fuel (Purchase)");
    EXPECT_EQ(ZKPSalesTaxUsage::stringFromApplicability(2), "ZKPSalesTaxApplicabilityNetPlusTaxAmount");
    EXPECT_EQ(ZKPSalesTaxUsage::stringFromApplicability(-1), "Unknown");
    EXPECT_EQ(ZKPSalesTaxCode::maximumNumberOfUsages, 5);
    EXPECT_EQ(code->entityType(), "taxcode");
}

TEST_P(SalesTaxCodeTest, ArchiveDebugTextAndXML) {
    ZKPSalesTaxCode code;
    code.setName("VAT");
    code.setIsTaxable(true);
    code.setDescriptionText("Standard");
    // The 2 is the applicability, as the archive check below shows; the two values of 1 are the
    // tax order and the tax-on-tax order found in the debug text.
    auto u = ZKPSalesTaxUsage::taxUsageWithTaxItem(rate(dec("20")), 2, 1, 1);
    code.setSalesTaxUsages(UsageList{u});
    // The code lives on the stack, so a shared copy of it is made for the archiver.
    auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPSalesTaxCode>(code)));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPSalesTaxCode>(*data);
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_TRUE((*read)->isTaxable());
    EXPECT_EQ((*read)->descriptionText(), "Standard");
    ASSERT_TRUE((*read)->salesTaxUsages());
    ASSERT_EQ((*read)->salesTaxUsages()->size(), 1u);
    EXPECT_EQ((*read)->salesTaxUsages()->front()->applicability(), 2);
    EXPECT_EQ((*read)->salesTaxRate(), dec("20"));
    EXPECT_FALSE((*read)->purchaseTaxUsages());

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The text stops before the rate's own details, which leaves them free to change.
    EXPECT_EQ(code.debugDescription().rfind("#ZKPSalesTaxCode: [isTaxable=YES; descriptionText=Standard; isTaxGroup=NO; "
                                            "SalesTaxUsages=(#ZKPSalesTaxUsage: [salesTax=#ZKPSalesTax",
                                            0),
              0u)
        << code.debugDescription();
    EXPECT_NE(u->debugDescription().find("taxOrder=1; taxOnTaxOrder=1; applicability=ZKPSalesTaxApplicabilityNetPlusTaxAmount]"),
              std::string::npos)
        << u->debugDescription();
    const std::string xml = getXMLString(std::make_shared<ZKPSalesTaxCode>(code));
    // Just the attribute's name is required here, so the way a boolean is written in XML is left
    // open.
    EXPECT_NE(xml.find("isTaxable=\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("descriptionText=\"Standard\""), std::string::npos) << xml;
}
