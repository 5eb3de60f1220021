/*
 * Tests ZKPCompanyInfo, from validation and the V3 body to its tax set-up checks and copying.
 * Addresses, phones and web addresses are kept in tagged lists, and the plain getters and setters
 * work on entries of those lists. Whether an internal id is present decides how strict validation
 * is, so tests for an existing company set one. The country for tax questions is read from the
 * shared app configuration and not from the company, which is why it has to be set before the
 * calls that depend on it.
 */
#include "model/accounting/ZKPCompanyInfo.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"

using accountingtest::TestPlatformConfiguration;

namespace {

std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

std::shared_ptr<ZKPAddress> address(std::string_view tag, std::optional<std::string> line1,
                                    std::optional<std::string> country = std::nullopt) {
    auto a = std::make_shared<ZKPAddress>();
    a->setType(std::string(tag));
    a->setLine1(std::move(line1));
    a->setCountry(std::move(country));
    return a;
}

// Has every part that validation asks of an address, so a table row can spoil one thing and be
// sure of the code it causes.
std::shared_ptr<ZKPAddress> complete(std::string_view tag) {
    auto a = address(tag, "1 Main St");
    a->setCity("Austin");
    a->setState("TX");
    a->setZip("78701");
    return a;
}

class CompanyInfoTest : public ::testing::Test {
protected:
    // Writes to the shared configuration and not to a company object, so the value applies to
    // every company that is checked afterwards.
    void useCompanyCountry(std::optional<std::string> country) {
        ZKPAppConfig::sharedInstance()->configurationPath()->setCountry(std::move(country));
    }

    // Validators are named by class here.
    TestPlatformConfiguration configuration{base::Dictionary{{"companyInfoValidator", "ZKPCompanyInfoValidator"},
                                                             {"addressValidator", "ZKPAddressValidator"},
                                                             {"emailAddressValidator", "ZKPEmailAddressValidator"}}};
};

}  // namespace

TEST_F(CompanyInfoTest, ANewCompanyWithOnlyANameValidatesAndGainsEmptyAddresses) {
    // Without an internal id this is a new company. Missing customer and legal addresses are then
    // filled in as empty entries by the validation call itself, so it changes the object it
    // checks. The company address is not created.
    ZKPCompanyInfo info;
    info.setCompanyName("Lee & Co");
    EXPECT_EQ(codeOf(info.validateCompanyInfo()), 0);
    ASSERT_TRUE(info.physicalAddresses());
    EXPECT_EQ(info.physicalAddresses()->size(), 2u);
    ASSERT_TRUE(info.getAddressWithType("CustomerCommunicationAddr"));
    EXPECT_TRUE(info.getAddressWithType("CustomerCommunicationAddr")->isEmpty());
    ASSERT_TRUE(info.getAddressWithType("LegalAddr"));
    EXPECT_TRUE(info.getAddressWithType("LegalAddr")->isEmpty());
    EXPECT_FALSE(info.address());
}

TEST_F(CompanyInfoTest, ValidationOfAnExistingCompany) {
    useCompanyCountry("US");
    struct Case {
        const char* label;
        std::function<void(ZKPCompanyInfo&)> change;
        std::int64_t code;
    };
    // Most rows spoil one part of a company that would pass. A first line of three spaces counts
    // as empty and gives 306, the same as having no company address, whereas an address holding
    // only a country gives 308. Removing the customer or legal address, which a new company may
    // lack, is an error here: 312 and 314.
    const Case cases[] = {
        {"complete", [](ZKPCompanyInfo&) {}, 0},
        {"no name", [](ZKPCompanyInfo& c) { c.setCompanyName(std::nullopt); }, 300},
        {"long name", [](ZKPCompanyInfo& c) { c.setCompanyName(std::string(101, 'n')); }, 301},
        {"long legal name", [](ZKPCompanyInfo& c) { c.setLegalName(std::string(101, 'n')); }, 303},
        {"no company address", [](ZKPCompanyInfo& c) { c.setAddressWithType(nullptr, "CompanyAddr"); }, 306},
        {"only a country", [](ZKPCompanyInfo& c) { c.getAddressWithType("CompanyAddr")->copyFromAddress(*address("x", std::nullopt, "US")); }, 308},
        {"blank line1", [](ZKPCompanyInfo& c) { c.getAddressWithType("CompanyAddr")->copyFromAddress(*address("x", "   ")); }, 306},
        {"no customer address", [](ZKPCompanyInfo& c) { c.setCustomerAddress(nullptr); }, 312},
        {"incomplete customer address", [](ZKPCompanyInfo& c) { c.setCustomerAddress(address("CustomerCommunicationAddr", "1 Main St")); c.getAddressWithType("CustomerCommunicationAddr")->setCity(std::nullopt); c.getAddressWithType("CustomerCommunicationAddr")->setZip("1"); }, 313},
        {"no legal address", [](ZKPCompanyInfo& c) { c.setLegalAddress(nullptr); }, 314},
        {"e-mail", [](ZKPCompanyInfo& c) { c.setEmail("a@"); }, 507},
        {"web site", [](ZKPCompanyInfo& c) { c.setWebSite("localhost"); }, 530},
    };
    for (const auto& c : cases) {
        ZKPCompanyInfo info;
        // The id makes this an existing company, which turns missing addresses into failures.
        info.setInternalId("1");
        info.setCompanyName("Lee & Co");
        info.setAddress(complete("CompanyAddr"));
        info.setCustomerAddress(complete("CustomerCommunicationAddr"));
        info.setLegalAddress(complete("LegalAddr"));
        // Runs after everything is filled in, because several changes reach into addresses that
        // must already be there.
        c.change(info);
        EXPECT_EQ(codeOf(info.validateCompanyInfo()), c.code) << c.label;
    }
}

TEST_F(CompanyInfoTest, TheBodyAndTheWebSite) {
    ZKPCompanyInfo info;
    info.setInternalId("1");
    info.setCompanyName("Lee & Co");
    // The legal address and the fax are deliberately set before the company address and the main
    // phone, to show that the order of the body's keys does not follow the order of the calls.
    info.setLegalAddress(address("LegalAddr", "2 Law St"));
    info.setAddress(address("CompanyAddr", "1 Main St"));
    info.setPhoneWithType("555-0101", "Fax");
    info.setPhone("555-0100");
    info.setEmail("ann@example.com");
    info.setWebAddresses(std::vector{std::make_shared<ZKPWebAddress>("Other", "other.example.com"),
                                     std::make_shared<ZKPWebAddress>("Business", "lee.example.com")});
    // The getter takes the first entry whatever its tag, while the body looks for the one tagged
    // Business. With these two entries they answer differently.
    EXPECT_EQ(info.webSite(), "other.example.com");
    base::Dictionary body = info.toV3Dictionary();
    EXPECT_EQ(body.keys(), (std::vector<std::string>{"Id", "sparse", "CompanyName", "CompanyAddr", "LegalAddr",
                                                     "PrimaryPhone", "Fax", "Email", "WebAddr"}));
    EXPECT_EQ(body["WebAddr"], base::Value(base::Dictionary{{"Tag", "Business"}, {"URI", "lee.example.com"}}));
    EXPECT_EQ(body["Email"], base::Value(base::Dictionary{{"Tag", "Business"}, {"Address", "ann@example.com"}}));
    // The web site setter re-tags the first entry.
    info.setWebSite("new.example.com");
    EXPECT_EQ(info.webAddresses()->front()->type(), "Business");
    // An empty phone removes the entry; the last one removed leaves no list.
    info.setPhoneWithType("", "Fax");
    EXPECT_FALSE(info.getPhoneWithType("Fax"));
    info.setPhone(std::nullopt);
    EXPECT_FALSE(info.phoneNumbers());
    EXPECT_EQ(info.companyInfoAddress(), "1 Main St");
    // No customer address was ever set, so the text is missing rather than empty.
    EXPECT_EQ(info.companyCommunicationAddress(), std::nullopt);
}

TEST_F(CompanyInfoTest, TaxSetupUsesTheConfiguredCountry) {
    struct Case {
        std::optional<std::string> companyCountry, state;
        bool complete, valid;
    };
    // A state is needed for US but not for SG, which also accepts any text. US states match
    // without regard to case, so "ny" passes and "NYC" does not. For India the name "Goa" passes.
    // Lower-case "in" still gets a state check, since "GA" is refused and not waved through as it
    // would be for SG.
    const Case cases[] = {
        {"US", "ny", true, true},   {"US", "NYC", true, false}, {"US", std::nullopt, false, false},
        {"SG", "anything", true, true}, {"SG", std::nullopt, true, true}, {"IN", "Goa", true, true}, {"in", "GA", true, false},
        {"CA", "QC", true, true},
    };
    for (const auto& c : cases) {
        useCompanyCountry(c.companyCountry);
        ZKPCompanyInfo info;
        // A decoy: if this country were used, "NYC" would be valid and a missing state would be
        // complete, so the US rows would fail.
        info.setCountryCode("SG");  // never consulted
        auto company = address("CompanyAddr", "1 Main St");
        company->setState(c.state);
        info.setAddress(company);
        const std::string label = c.companyCountry.value_or("(none)") + "/" + c.state.value_or("(none)");
        EXPECT_EQ(info.companyAddressIsCompleteForDefaultTaxSetup(), c.complete) << label;
        EXPECT_EQ(info.companyAddressStateIsValidForCompanyCountry(), c.valid) << label;
    }
}

TEST_F(CompanyInfoTest, CountryIsAppliedForAGlobalConfigurationOnly) {
    ZKPCompanyInfo info;
    info.setAddress(address("CompanyAddr", "1 Main St"));
    info.setLegalAddress(address("LegalAddr", "2 Law St", "FR"));
    // Under US the call must leave the missing country alone. The same company can then be used
    // again for GB, where the gap is filled.
    useCompanyCountry("US");
    info.applyCompanyCountryToAddressesForTaxSetup();
    EXPECT_EQ(info.address()->country(), std::nullopt);
    useCompanyCountry("GB");
    info.applyCompanyCountryToAddressesForTaxSetup();
    EXPECT_EQ(info.address()->country(), "GB");
    // A country that is already present is kept, so only gaps are filled. The call does not create
    // a customer address either.
    EXPECT_EQ(info.getAddressWithType("LegalAddr")->country(), "FR");
    EXPECT_FALSE(info.getAddressWithType("CustomerCommunicationAddr"));
}

TEST_F(CompanyInfoTest, CopyAndFiscalYear) {
    ZKPCompanyInfo info;
    info.setCompanyName("Lee & Co");
    // This and the next two settings are left behind by copy(). They are given non-default values
    // so that their absence from the copy can be seen.
    info.setFlavorStratum("plus");
    info.setIsVexoEnabled(true);
    info.setShouldCopyCompanyToLegal(true);
    info.setFiscalYearStartMonth("january");
    info.setPhone("555-0100");
    info.setAddress(address("CompanyAddr", "1 Main St"));
    const auto copy = std::static_pointer_cast<ZKPCompanyInfo>(info.copy());
    EXPECT_EQ(copy->companyName(), "Lee & Co");
    EXPECT_FALSE(copy->isVexoEnabled());
    EXPECT_FALSE(copy->flavorStratum());
    EXPECT_FALSE(copy->shouldCopyCompanyToLegal());
    EXPECT_EQ(copy->phone(), "555-0100");
    // A different object with equal content: the address is cloned, so editing the copy does not
    // reach the original.
    EXPECT_NE(copy->address(), info.address());
    EXPECT_TRUE(copy->address()->isSameAddress(*info.address()));
    // The month is compared with regard to case, so "january" is not recognised and only "January"
    // counts.
    EXPECT_FALSE(info.isFiscalYearStartOnJanuary());
    info.setFiscalYearStartMonth("January");
    EXPECT_TRUE(info.isFiscalYearStartOnJanuary());
    // The two type names differ in more than case here, so they cannot be used in place of each
    // other.
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPCompanyInfo>(), "company");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPCompanyInfo>(), "CompanyInfo");
}
