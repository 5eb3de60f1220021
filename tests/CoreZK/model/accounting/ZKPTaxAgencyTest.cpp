/*
 * Checks the static look-ups of ZKPTaxAgency by country, state and frequency id, the set-up that
 * rewrites agencies in place, and what a copy, an archive and the XML text carry. The look-up
 * tests compare returned values directly, while the set-up tests pass shared agencies in a list
 * and then read the same objects again. Letter case matters differently from one function to the
 * next, so the cases mix lower and upper case on purpose. The fixture builds a harness with the
 * global profile for each test.
 */
#include "model/accounting/ZKPTaxAgency.h"

#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPTaxAgencyProvince.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;

namespace {

// The default name is a marker: an agency still called "As sent" after the set-up was not renamed
// by it.
std::shared_ptr<ZKPTaxAgency> agency(const char* code, const char* name = "As sent") {
    auto made = std::make_shared<ZKPTaxAgency>();
    made->setAgencyCode(std::string(code));
    made->setName(std::string(name));
    return made;
}

class TaxAgencyTest : public ::testing::Test {
protected:
    TransactionModelHarness harness{TransactionModelHarness::Profile::Global};
};

}  // namespace

TEST_F(TaxAgencyTest, NationalAgencyNames) {
    // The country matches in either case, and a country without an entry gives nullopt, as does no
    // country at all.
    EXPECT_EQ(ZKPTaxAgency::agencyNameForCountry("gb"), "HM Revenue & Customs (VAT)");
    EXPECT_EQ(ZKPTaxAgency::agencyNameForCountry("CA"), "Canada Revenue Agency");
    EXPECT_EQ(ZKPTaxAgency::agencyNameForCountry("my"), "Royal Malaysian Customs");
    EXPECT_EQ(ZKPTaxAgency::agencyNameForCountry("SG"), std::nullopt);
    EXPECT_EQ(ZKPTaxAgency::agencyNameForCountry("US"), std::nullopt);
    EXPECT_EQ(ZKPTaxAgency::agencyNameForCountry(std::nullopt), std::nullopt);
    // The set-up still names the Singapore agency.
    const auto iras = agency("IRAS");
    // The list is a temporary, but it holds the shared pointer, so the new name can be read from
    // iras itself.
    ZKPTaxAgency::setupAndLocalizeAgenciesForCountryState({iras}, "SG", std::nullopt);
    EXPECT_EQ(iras->name(), "Inland Revenue Authority of Singapore");
}

TEST_F(TaxAgencyTest, CanadianProvinces) {
    EXPECT_FALSE(ZKPTaxAgency::provincesForCountry("US"));
    const auto provinces = ZKPTaxAgency::provincesForCountry("ca");
    ASSERT_TRUE(provinces);
    // Fatal on a wrong size, because the checks below index the list up to 8.
    ASSERT_EQ(provinces->size(), 10u);
    EXPECT_EQ(provinces->front()->name(), "Alberta");
    EXPECT_EQ(provinces->back()->name(), "Saskatchewan");
    // The indices depend on the order of the list: Alberta is 0, Ontario 6, Québec 8 and
    // Saskatchewan 9.
    const auto& quebec = (*provinces)[8];
    EXPECT_EQ(quebec->name(), "Québec");
    EXPECT_EQ(quebec->taxAgency()->name(), "Revenu Québec");
    EXPECT_EQ(quebec->taxAgency()->abbreviatedAgencyName(), "QST");
    EXPECT_TRUE(quebec->requiresExtraInfo());
    const auto& ontario = (*provinces)[6];
    EXPECT_EQ(ontario->name(), "Ontario");
    ASSERT_TRUE(ontario->taxAgency());
    // Ontario has an agency object without a name, so a caller that finds an agency must still
    // check for its name.
    EXPECT_FALSE(ontario->taxAgency()->name());
    EXPECT_FALSE(ontario->taxAgency()->abbreviatedAgencyName());
    EXPECT_FALSE(ontario->requiresExtraInfo());
    EXPECT_EQ((*provinces)[1]->taxAgency()->abbreviatedAgencyName(), "PST");
    EXPECT_TRUE(ZKPTaxAgencyProvince::hintStringForCountry("ca")->starts_with("For provinces and territories"));
    EXPECT_FALSE(ZKPTaxAgencyProvince::hintStringForCountry("GB"));
    const auto empty = ZKPTaxAgencyProvince::emptyTaxAgencyProvince();
    ASSERT_TRUE(empty->taxAgency());
    // The empty province carries an agency that already holds the default frequency, not the 0 of
    // a plainly constructed one.
    EXPECT_EQ(empty->taxAgency()->filingFrequency(), 1000);
}

TEST_F(TaxAgencyTest, QuebecAsksForASecondNumber) {
    struct Case {
        const char *country, *state;
        bool exists;
    };
    // Country and state both match in either case here, whereas the set-up tested below tells "qc"
    // from "QC". The state counts only within Canada, so US/QC has no second number.
    for (const Case& c : {Case{"ca", "qc", true}, Case{"CA", "QC", true}, Case{"CA", "ON", false},
                          Case{"US", "QC", false}}) {
        EXPECT_EQ(ZKPTaxAgency::additionalTaxAgencyRegistrationNumberExistsForCountryState(std::string(c.country),
                                                                                           std::string(c.state)),
                  c.exists)
            << c.country << "/" << c.state;
        EXPECT_EQ(ZKPTaxAgency::additionalTaxAgencyRegistrationNumberPlaceholderTextForCountryState(
                      std::string(c.country), std::string(c.state)),
                  c.exists ? std::optional<std::string>("QST account number") : std::nullopt);
    }
}

TEST_F(TaxAgencyTest, SetupNamesTheServiceAgenciesAndSetsTheirDefaults) {
    struct Case {
        const char *country, *state, *code, *name;
    };
    // The first two rows differ only in the state's case, which changes the name for RG_GST_HST.
    // The QST_QC and PST_BC rows are named by their code although the state is ON. ATO is renamed
    // under "au" but not under GB, so a code counts only with its own country.
    const Case cases[] = {
        {"ca", "QC", "RG_GST_HST", "Revenu Québec"},
        {"ca", "qc", "RG_GST_HST", "Canada Revenue Agency"},  // the state keeps its case
        {"CA", "ON", "QST_QC", "Revenu Québec"},
        {"CA", "ON", "PST_BC", "Minister of Finance"},
        {"au", "", "ATO", "Australian Tax Office"},
        {"IN", "", "ST", "Service Tax"},
        {"MY", "", "RMC_SERVICE", "Royal Malaysian Customs - Service Tax"},
        {"GB", "", "hmrc", "As sent"},  // codes compare exactly
        {"GB", "", "ATO", "As sent"},
        {"FR", "", "DGFIP", "As sent"},
    };
    for (const auto& c : cases) {
        auto one = agency(c.code);
        // Starting from 1003 shows that the set-up overwrites a frequency already set. The rows
        // that keep the name "As sent" get the defaults too.
        one->setFilingFrequency(1003);
        ZKPTaxAgency::setupAndLocalizeAgenciesForCountryState({one}, std::string(c.country), std::string(c.state));
        EXPECT_EQ(one->name(), c.name) << c.country << "/" << c.state << "/" << c.code;
        EXPECT_EQ(one->filingFrequency(), 1000);
        EXPECT_EQ(one->reportingMethod(), 2000);
        EXPECT_EQ(one->reportingPeriod(), "1");
    }
}

TEST_F(TaxAgencyTest, FilingFrequenciesAndFactories) {
    struct Case {
        std::optional<std::string> id;
        std::int64_t code;
    };
    // Ids "1" to "4" map to 1000 to 1003. An id outside them, such as "5", and a missing id both
    // fall back to 1000.
    for (const Case& c : {Case{"1", 1000}, Case{"2", 1001}, Case{"3", 1002}, Case{"4", 1003}, Case{"5", 1000},
                          Case{std::nullopt, 1000}})
        EXPECT_EQ(ZKPTaxAgency::frequencyIdToFilingFrequency(c.id), c.code) << c.id.value_or("(none)");
    EXPECT_EQ(ZKPTaxAgency::filingFrequencyToFrequencyId(1002), "3");
    // The way back has the same fallback: 0 becomes "1", so converting 0 to an id and back yields
    // 1000.
    EXPECT_EQ(ZKPTaxAgency::filingFrequencyToFrequencyId(0), "1");
    EXPECT_EQ(ZKPTaxAgency::emptyTaxAgency()->filingFrequency(), 1000);
    EXPECT_EQ(ZKPTaxAgency::emptyTaxAgency()->reportingMethod(), 2000);
    // Without the factory both codes stay 0, which is not one of the frequency codes above.
    ZKPTaxAgency plain;
    EXPECT_EQ(plain.filingFrequency(), 0);
    EXPECT_EQ(plain.reportingMethod(), 0);
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPTaxAgency>(), "tax_agency");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPTaxAgency>(), "TaxAgency");  // derived from the class name
}

TEST_F(TaxAgencyTest, CopyAndArchive) {
    auto hmrc = agency("HMRC", "HMRC");
    hmrc->setTaxRegistrationNumber("GB123");
    hmrc->setAdditionalTaxRegistrationNumber("X1");
    hmrc->setTaxTrackedOnSales(true);
    hmrc->setTaxOnTax(true);
    hmrc->setFilingFrequency(1002);
    hmrc->setIsPurchaseTaxReclaimable(true);
    auto account = std::make_shared<ZKPListEntity>();
    account->setName("VAT Control");
    // The account is an object of its own behind a shared pointer, which lets the checks below
    // tell sharing from duplicating.
    hmrc->setTaxTrackedOnSalesAccount(account);
    const auto copy = std::static_pointer_cast<ZKPTaxAgency>(hmrc->copy());
    EXPECT_EQ(copy->name(), "HMRC");
    EXPECT_EQ(copy->taxRegistrationNumber(), "GB123");
    EXPECT_EQ(copy->filingFrequency(), 1002);
    EXPECT_EQ(copy->taxTrackedOnSalesAccount(), account);  // shared
    // Both fields were set on the source, the code by agency(), so their absence shows that copy()
    // leaves them out.
    EXPECT_FALSE(copy->agencyCode());
    EXPECT_FALSE(copy->isPurchaseTaxReclaimable());

    auto data = base::Archiver::archivedData(base::Value(hmrc));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPTaxAgency>(*data);
    // Reading can fail in two ways, no result or a null pointer in the result, and both are ruled
    // out before the dereferences below.
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_EQ((*read)->additionalTaxRegistrationNumber(), "X1");
    EXPECT_TRUE((*read)->taxTrackedOnSales());
    EXPECT_TRUE((*read)->taxOnTax());
    // The archive yields an account object of its own, so it is compared by name and not by
    // pointer as in the copy.
    EXPECT_EQ((*read)->taxTrackedOnSalesAccount()->name(), "VAT Control");
    const std::string xml = getXMLString(hmrc);
    EXPECT_NE(xml.find("taxRegistrationNumber=\"GB123\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("taxOnTax="), std::string::npos) << xml;
    // The description prints the frequency as its id, 3 for the code 1002, while reportingMethod
    // is 0 because neither the factory nor the set-up touched this agency. The text is matched
    // exactly, spacing included.
    EXPECT_NE(hmrc->debugDescription().find("filingFrequency=3; reportingMethod=0; taxTrackedOnPurchases=NO; "
                                            "taxTrackedOnSales=YES;taxTrackedOnPurchasesAccount=(null); "
                                            "taxTrackedOnSalesAccount=VAT Control]:#ZKPVendor"),
              std::string::npos)
        << hmrc->debugDescription();
}
