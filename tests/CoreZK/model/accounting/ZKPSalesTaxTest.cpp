/*
 * Checks how a sales tax rate picks its percent for a given day and which of its fields survive
 * copying, archiving and XML output. A fixed percent is looked at first; without one, the list of
 * dated values decides, by the start day alone. The small builders make UTC dates, percents and
 * dated values, and the fixture keeps a global profile installed while a test runs. Date cases are
 * repeated in several time zones, because the answer must not depend on the local one.
 */
#include "model/accounting/ZKPSalesTax.h"

#include <gtest/gtest.h>

#include <chrono>

#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;

namespace {

// Turns a calendar day into seconds since 1970 without using the local time zone: utc(1970, 1, 2)
// is 1 × 86400 + 12 × 3600 = 129600. The default hour is noon, well away from either midnight.
base::Date utc(int y, unsigned m, unsigned d, int hh = 12, int mm = 0) {
    using namespace std::chrono;
    const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return base::Date(static_cast<double>(days) * 86400.0 + hh * 3600.0 + mm * 60.0);
}

base::Decimal percent(const char* text) { return base::Decimal::fromString(text); }

// Leaving out the last argument makes a value with no end day.
std::shared_ptr<ZKPEffectiveTaxRateInfo> dated(std::optional<base::Decimal> value, base::Date from,
                                               std::optional<base::Date> to = std::nullopt) {
    return std::make_shared<ZKPEffectiveTaxRateInfo>(std::move(value), from, to);
}

class SalesTaxTest : public ::testing::Test {
protected:
    TransactionModelHarness harness{TransactionModelHarness::Profile::Global};
};

}  // namespace

// The fixed 5 wins over the dated 9 before its start, long after it and when no day is given.
TEST_F(SalesTaxTest, AFixedRateAppliesOnEveryDate) {
    ZKPSalesTax rate;
    rate.setTaxRate(percent("5"));
    rate.setEffectiveRatesList({dated(percent("9"), utc(2024, 7, 1))});
    for (const auto& day : {std::optional<base::Date>(utc(2020, 1, 1)), std::optional<base::Date>(utc(2030, 1, 1)),
                            std::optional<base::Date>()})
        EXPECT_EQ(rate.taxRateForDate(day), percent("5"));
}

TEST_F(SalesTaxTest, TheNewestValueStartingOnOrBeforeTheDayApplies) {
    ZKPSalesTax rate;
    rate.setEffectiveRatesList({dated(percent("9"), utc(2024, 7, 1)),
                                dated(percent("8"), utc(2023, 1, 1), utc(2023, 6, 30))});  // ended long before
    struct Case {
        std::optional<base::Date> day;
        const char* expected;
    };
    // On 30 June 2024 the 9 has not started, so the 8 from January 2023 still applies, although
    // its end day passed a year earlier. Before the first start day the result is 0, and with no
    // day the newest value is taken.
    const Case cases[] = {
        {utc(2024, 6, 30), "8"},        // the end day plays no part
        {utc(2024, 7, 1), "9"},
        {utc(2024, 7, 1, 0, 0), "9"},   // any hour of the effective day
        {utc(2024, 7, 1, 23, 59), "9"},
        {utc(2022, 12, 31), "0"},
        {std::nullopt, "9"},
    };
    // In a zone west of UTC, 0:00 UTC on 1 July is still 30 June by the local clock, yet 9 is
    // expected: days are compared by their UTC date.
    for (std::string_view zone : TransactionModelHarness::dayModelZones()) {
        harness.useZone(zone);
        for (const auto& c : cases)
            EXPECT_EQ(rate.taxRateForDate(c.day), percent(c.expected))
                << zone << " " << (c.day ? c.day->timeIntervalSince1970() : -1);
    }
}

// The value is chosen first and its percent read afterwards. A newest value without a percent
// therefore gives 0 in February 2024 and does not fall back to the older 8, which applies only
// while it is the newest started. An empty list also gives 0.
TEST_F(SalesTaxTest, TheNewestQualifyingValueWithoutAPercentGivesZero) {
    ZKPSalesTax rate;
    EXPECT_EQ(rate.taxRateForDate(utc(2024, 1, 1)), base::Decimal());
    rate.setEffectiveRatesList({dated(std::nullopt, utc(2024, 1, 1)), dated(percent("8"), utc(2023, 1, 1))});
    EXPECT_EQ(rate.taxRateForDate(utc(2024, 2, 1)), base::Decimal());
    EXPECT_EQ(rate.taxRateForDate(utc(2023, 2, 1)), percent("8"));
}

// Without a text of its own the rate composes one from name and percent, dropping trailing zeros,
// so 2.50 reads 2.5. A text that was set replaces the composed one entirely.
TEST_F(SalesTaxTest, DisplayTextAndReturnLines) {
    ZKPSalesTax rate;
    rate.setName("GST");
    rate.setTaxRate(percent("5"));
    EXPECT_EQ(rate.displayText(), "GST (5%)");
    rate.setTaxRate(percent("2.50"));
    EXPECT_EQ(rate.displayText(), "GST (2.5%)");
    rate.setDisplayText("GST on sales");
    EXPECT_EQ(rate.displayText(), "GST on sales");

    auto tax = std::make_shared<ZKPTaxReturnLine>();
    auto net = std::make_shared<ZKPTaxReturnLine>();
    rate.setTaxReturnLine(tax);
    rate.setNetReturnLine(net);
    // Changing the account type clears the tax return line only; the net return line must stay the
    // same object.
    rate.resetForAccountTypeChange();
    EXPECT_FALSE(rate.taxReturnLine());
    EXPECT_EQ(rate.netReturnLine(), net);
}

TEST_F(SalesTaxTest, CopyArchiveAndNames) {
    ZKPSalesTax rate;
    rate.setInternalId("12");
    rate.setName("VAT");
    rate.setTaxRateCode("S");
    rate.setDescriptionText("Standard");
    rate.setSpecialTaxType(3);
    rate.setTaxRateDisplayType(2);
    rate.setIsUserDefined(true);
    rate.setAccountType(600);
    auto agency = ZKPTaxAgency::emptyTaxAgency();
    agency->setName("HMRC");
    rate.setTaxAgency(agency);
    const auto value = dated(percent("20"), utc(2011, 1, 4));
    rate.setEffectiveRatesList({value});
    // The copy shares the dated value objects with the original but gets its own agency, so
    // editing the copy's agency leaves the original's alone. The tax rate code and the account
    // type are not carried over.
    const auto copy = std::static_pointer_cast<ZKPSalesTax>(rate.copy());
    EXPECT_EQ(copy->internalId(), "12");
    EXPECT_EQ(copy->descriptionText(), "Standard");
    EXPECT_EQ(copy->specialTaxType(), 3);
    EXPECT_TRUE(copy->isUserDefined());
    EXPECT_EQ(copy->effectiveRatesList().front(), value);
    EXPECT_NE(copy->taxAgency(), agency);
    EXPECT_EQ(copy->taxAgency()->name(), "HMRC");
    EXPECT_FALSE(copy->taxRateCode());
    EXPECT_EQ(copy->accountType(), 0);

    // The archiver is given a shared object, so the local rate is duplicated with its copy
    // constructor. Unlike copy(), this is expected to keep the display type as well.
    auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPSalesTax>(rate)));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPSalesTax>(*data);
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_EQ((*read)->taxRateDisplayType(), 2);
    ASSERT_EQ((*read)->effectiveRatesList().size(), 1u);
    EXPECT_EQ((*read)->effectiveRatesList().front()->rateValue(), percent("20"));
    EXPECT_EQ((*read)->taxAgency()->name(), "HMRC");
    // rfind with position 0 matches only at the start of the text, so the rest of the description,
    // after the rate value, is left open.
    EXPECT_EQ(value->description().rfind("#ZKPEffectiveTaxRateInfo: [rateValue=20; ", 0), 0u) << value->description();
    // The fixed percent is set only now, so the archive round trip above ran with dated values
    // alone, and the XML has a taxRate to write.
    rate.setTaxRate(percent("20"));
    const std::string xml = getXMLString(std::make_shared<ZKPSalesTax>(rate));
    EXPECT_NE(xml.find("taxRate=\"20\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("descriptionText=\"Standard\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<taxAgency"), std::string::npos) << xml;
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPSalesTax>(), "sales_tax");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPSalesTax>(), "TaxRate");
}
