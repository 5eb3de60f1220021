#include "model/accounting/ZKPAddress.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "dto/ZKPNvsTxnAddress.h"

using accountingtest::TestPlatformConfiguration;

namespace {

std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

struct Fields {
    std::optional<std::string> line1, line2, line3, line4, line5, city, state, zip, country;
};

ZKPAddress make(const Fields& f, std::optional<std::string> tag = "Billing") {
    ZKPAddress a;
    a.setType(std::move(tag));
    a.setLine1(f.line1);
    a.setLine2(f.line2);
    a.setLine3(f.line3);
    a.setLine4(f.line4);
    a.setLine5(f.line5);
    a.setCity(f.city);
    a.setState(f.state);
    a.setZip(f.zip);
    a.setCountry(f.country);
    return a;
}

class AddressTest : public ::testing::Test {
protected:
    void useCompanyCountry(std::optional<std::string> country) {
        ZKPAppConfig::sharedInstance()->configurationPath()->setCountry(std::move(country));
    }

    TestPlatformConfiguration configuration{base::Dictionary{{"addressValidator", "ZKPAddressValidator"}}};
};

}  // namespace

TEST_F(AddressTest, AnAddressWithOnlyLine4IsNotEmptyYetWritesNoStreetLine) {
    const ZKPAddress a = make({.line4 = "Building 4"});
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a.toV3Dictionary(), (base::Dictionary{{"Tag", "Billing"}}));
    EXPECT_TRUE(make({.line1 = ""}).isEmpty());
}

TEST_F(AddressTest, TheBodyHoldsTheSetMembers) {
    ZKPAddress a = make({.line1 = "1 Main St", .city = "Austin", .zip = "78701"});
    EXPECT_EQ(a.toV3Dictionary().keys(), (std::vector<std::string>{"Tag", "City", "Line1", "PostalCode"}));
    a.setGeoLocation(std::make_shared<ZKPGeoLocation>(12.5, -3.25));
    base::Dictionary body = a.toV3Dictionary();
    EXPECT_EQ(body["Lat"], base::Value("12.500000"));
    EXPECT_EQ(body["Long"], base::Value("-3.250000"));
    EXPECT_EQ(a.geoCode(), "LAT=12.500000,LNG=-3.250000");
    a.geoLocation()->setIsValid(false);
    body = a.toV3Dictionary();
    EXPECT_EQ(body["Lat"], base::Value("INVALID"));
    EXPECT_EQ(body["Long"], base::Value("INVALID"));
    EXPECT_EQ(a.geoCode(), "INVALID");
}

TEST_F(AddressTest, TheReferenceBodyNamesOnlyTheIdWhenThereIsOne) {
    ZKPAddress a = make({.line1 = "1 Main St"}, "Shipping");
    a.setInternalId(" ");
    EXPECT_EQ(a.toV3MapIdOnlyIfExists(), (base::Dictionary{{"Tag", "Shipping"}, {"Id", " "}, {"Line1", "1 Main St"}}));
    a.setInternalId("42");
    EXPECT_EQ(a.toV3MapIdOnlyIfExists(), (base::Dictionary{{"Tag", "Shipping"}, {"Id", "42"}}));
}

TEST_F(AddressTest, GeoCodeText) {
    ZKPAddress a;
    EXPECT_EQ(a.geoCode(), std::nullopt);
    a.setGeoCode("LAT=1,LNG=2");
    ASSERT_TRUE(a.geoLocation());
    EXPECT_EQ(a.geoLocation()->latitude(), 1);
    EXPECT_EQ(a.geoLocation()->longitude(), 2);
    // Copies share the location, and a new text changes it in place.
    const auto copy = std::static_pointer_cast<ZKPAddress>(a.copy());
    EXPECT_EQ(copy->geoLocation(), a.geoLocation());
    a.setGeoCode("LAT=x,LNG=-7.5");
    EXPECT_EQ(copy->geoLocation()->latitude(), 0);
    EXPECT_EQ(copy->geoLocation()->longitude(), -7.5);
    a.setGeoCode("INVALID");
    EXPECT_FALSE(copy->geoLocation()->isValid());
    a.setGeoCode("1,2");
    EXPECT_FALSE(a.geoLocation());
    a.setGeoCode("INVALID");
    ASSERT_TRUE(a.geoLocation());
    EXPECT_EQ(a.geoLocation()->latitude(), ZKPGeoLocation::kInvalidCoordinate);
    a.setGeoCode(std::nullopt);
    EXPECT_FALSE(a.geoLocation());
}

TEST_F(AddressTest, DisplayText) {
    struct Case {
        Fields fields;
        const char* text;
    };
    const Case cases[] = {
        {{.line1 = "1 Main St", .city = "Austin", .state = "TX", .zip = "78701", .country = "US"},
         "1 Main St\nAustin, TX 78701 US"},
        {{.city = "Paris"}, "Paris,"},
        {{.line1 = "", .line2 = "Unit 2", .city = "Oslo"}, "Unit 2\nOslo,"},
        {{.line1 = "", .zip = "0150", .country = "NO"}, "0150 NO"},
        {{.line1 = "1 Main St", .line2 = "Austin, TX", .city = "Austin", .state = "TX"}, "1 Main St\nAustin, TX"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(make(c.fields).formattedDescription(), c.text) << c.text;
}

TEST_F(AddressTest, SameAddressComparesTheNineTexts) {
    const ZKPAddress a = make({.line1 = "1 Main St"});
    ZKPAddress b = make({.line1 = "1 Main St", .zip = ""}, "Shipping");
    EXPECT_FALSE(a.isSameAddress(b));  // absent and empty differ
    b.setZip(std::nullopt);
    b.setInternalId("9");
    EXPECT_TRUE(a.isSameAddress(b));
    b.setLine1("1 main st");
    EXPECT_FALSE(a.isSameAddress(b));
    EXPECT_TRUE(make({}).isSameAddress(make({})));
}

TEST_F(AddressTest, ValidationOfTheFields) {
    struct Case {
        std::optional<std::string> tag;
        Fields fields;
        std::int64_t code;
    };
    const Case cases[] = {
        {"Billing", {}, 0},
        {"Primary", {.line1 = "", .city = "", .zip = ""}, 0},
        {std::nullopt, {}, 508},
        {"billing", {}, 508},
        {"Billing", {.line1 = std::string(42, 'x')}, 509},
        {"Billing", {.line2 = std::string(42, 'x')}, 510},
        {"Billing", {.line3 = std::string(42, 'x')}, 520},
        {"Billing", {.city = std::string(32, 'x')}, 511},
        {"Billing", {.state = std::string(22, 'x')}, 512},
        {"Billing", {.zip = std::string(14, '1')}, 513},
        {"Billing", {.zip = "SW1A 1AA"}, 0},
        {"Billing", {.zip = "(12)-34"}, 0},
        {"Billing", {.zip = "12345+6789"}, 515},
        {"Billing", {.zip = "1234.5"}, 515},
        {"Billing", {.zip = "12345", .country = std::string(32, 'x')}, 514},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeOf(make(c.fields, c.tag).validateAddress()), c.code) << c.tag.value_or("(none)");
    }
}

TEST_F(AddressTest, CompanyAddressesAreCompleteForTheConfiguredCountry) {
    struct Case {
        std::optional<std::string> companyCountry;
        const char* tag;
        Fields fields;
        std::int64_t code;
    };
    const Case cases[] = {
        {"SG", "CompanyAddr", {.line1 = "1 Raffles Pl", .zip = "048616"}, 0},
        {"sg", "CompanyAddr", {.line1 = "1 Raffles Pl"}, 308},
        {"SG", "LegalAddr", {.line1 = "  ", .zip = "048616"}, 315},
        {"US", "CompanyAddr", {.line1 = "1 Main St", .zip = "78701", .country = "SG"}, 308},
        {"US", "CustomerCommunicationAddr", {.line1 = "1 Main St", .city = "Austin", .zip = "78701"}, 313},
        {"US", "CompanyAddr", {.line1 = "1 Main St", .city = "Austin", .state = "TX", .zip = "78701"}, 0},
        {"DE", "CompanyAddr", {.line1 = "Hauptstr. 1"}, 0},
        {std::nullopt, "LegalAddr", {.line1 = "Hauptstr. 1"}, 0},
        {"DE", "CompanyAddr", {.city = "Berlin"}, 308},
    };
    for (const auto& c : cases) {
        useCompanyCountry(c.companyCountry);
        EXPECT_EQ(codeOf(make(c.fields, c.tag).validateAddress()), c.code)
            << c.companyCountry.value_or("(none)") << " " << c.tag;
    }
}

TEST_F(AddressTest, WithoutAConfiguredValidatorEveryTextIsTooLong) {
    TestPlatformConfiguration bare{base::Dictionary{}};
    EXPECT_EQ(codeOf(make({.line1 = "1"}).validateAddress()), 509);
    EXPECT_EQ(codeOf(make({}).validateAddress()), 0);
}

TEST_F(AddressTest, CountryFieldRules) {
    EXPECT_FALSE(ZKPAddress::usesCityFieldForCountry("sg"));
    EXPECT_FALSE(ZKPAddress::isCityFieldRequiredForCountry("SG"));
    EXPECT_TRUE(ZKPAddress::isZipFieldRequiredForCountry("sg"));
    EXPECT_TRUE(ZKPAddress::isStateFieldRequiredForCountry("gb"));
    EXPECT_FALSE(ZKPAddress::isStateFieldRequiredForCountry("DE"));
    EXPECT_TRUE(ZKPAddress::usesStateFieldForCountry(std::nullopt));
    EXPECT_FALSE(ZKPAddress::isZipFieldRequiredForCountry(std::nullopt));
    EXPECT_TRUE(ZKPAddress::countriesWithoutZips().empty());
}

TEST_F(AddressTest, ArchiveCopyAndTransferObject) {
    ZKPAddress a = make({.line1 = "1 Main St", .line5 = "c/o Ann", .city = "Austin", .state = "TX", .zip = "",
                         .country = "US"},
                        "Shipping");
    a.setInternalId("5");
    a.setGeoLocation(std::make_shared<ZKPGeoLocation>(30.2672219, -97.7431));
    auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPAddress>(a)));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPAddress>(*data);
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_TRUE((*read)->isSameAddress(a));
    EXPECT_EQ((*read)->type(), "Shipping");
    EXPECT_EQ((*read)->internalId(), "5");
    EXPECT_EQ((*read)->geoCode(), "LAT=30.267222,LNG=-97.743100");  // six decimals

    const auto copy = std::static_pointer_cast<ZKPAddress>(a.copy());
    EXPECT_EQ(copy->type(), "Shipping");
    EXPECT_TRUE(copy->isSameAddress(a));
    ZKPAddress target = make({.line1 = "x"}, "Billing");
    target.copyFromAddress(a);
    EXPECT_EQ(target.type(), "Billing");
    EXPECT_EQ(target.internalId(), "5");

    ZKPNvsTxnAddress dto;
    a.toNvsV2Dto(dto);
    EXPECT_EQ(dto.line1(), "1 Main St");
    EXPECT_EQ(dto.line5(), "c/o Ann");
    EXPECT_EQ(dto.countrySubDivisionCode(), "TX");
    EXPECT_EQ(dto.postalCode(), "");
    EXPECT_EQ(dto.country(), "US");
}
