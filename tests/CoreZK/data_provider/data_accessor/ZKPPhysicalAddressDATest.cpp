/*
 * Feeds address JSON through ZKPPhysicalAddressDA and checks both the rows it leaves in
 * physicaladdress_table_v3 and the address objects built back from them. The path runs from
 * updateWithEntities to the table, then through contactInfoForEntity to addressOf, which picks one
 * address by type. The bulk geocoding test skips that path and inserts rows by SQL, so that it
 * controls the share of geocoded rows exactly.
 */
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "model/accounting/ZKPVendor.h"

using accessortest::batch;

namespace {

class PhysicalAddressDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>();
        ASSERT_TRUE(da);
    }
    // Looks the vendor up by id alone and returns the first row of the given type. The result is
    // null both when the vendor has no contact info and when no row matches, so callers assert it
    // before use.
    std::shared_ptr<ZKPAddress> addressOf(const std::string& vendorId, const std::string& type) {
        ZKPVendor owner;
        owner.setInternalId(vendorId);
        auto found = da->contactInfoForEntity(owner);
        if (!found) return nullptr;
        for (const auto& row : *found)
            if (row->type() == type) return std::dynamic_pointer_cast<ZKPAddress>(row);
        return nullptr;
    }
    std::shared_ptr<ZKPPhysicalAddressDA> da;
};

}  // namespace

TEST_F(PhysicalAddressDATest, ColumnPositionsComeFromTheFieldList) {
    EXPECT_EQ(da->idIndex, 0);
    EXPECT_EQ(da->typeIndex, 3);
    EXPECT_EQ(da->line1Index, 4);
    EXPECT_EQ(da->line3Index, 6);
    EXPECT_EQ(da->postalCodeIndex, 9);
    EXPECT_EQ(da->countryIndex, 11);
    EXPECT_EQ(da->latitudeIndex, 13);
    EXPECT_EQ(da->longitudeIndex, 14);
    EXPECT_EQ(da->contactPropertyName(), "physicalAddresses");
}

TEST_F(PhysicalAddressDATest, CoordinatesAreStoredAsParsedAndReadBackOnlyWhenGeocoded) {
    // A latitude that does not parse is stored as 1000.0, while absent coordinates are stored as
    // 10000.0. The null LegalAddr makes no row, so four members give three rows.
    ASSERT_TRUE(da->updateWithEntities(batch(R"([{"Id":"5",
        "BillAddr":{"Id":"88","Line1":"1 Main St","Line2":"Unit 2","City":"Reno","CountrySubDivisionCode":"NV",
                    "PostalCode":"89501","PostalCodeSuffix":"1234","Country":"USA","CountryCode":"US","Lat":"INVALID",
                    "Long":"-119.8"},
        "ShipAddr":{"Line1":"No coordinates"},
        "PrimaryAddr":{"Line1":"Geocoded","Lat":"39.5296","Long":"-119.8138"},
        "LegalAddr":null}])"), "Vendor"));
    EXPECT_EQ(rows("SELECT type, latitude, longitude FROM physicaladdress_table_v3 ORDER BY rowid"),
              (std::vector<std::string>{"Billing|1000.0|-119.8", "Shipping|10000.0|10000.0",
                                        "Primary|39.5296|-119.8138"}));

    auto billing = addressOf("5", "Billing");
    ASSERT_TRUE(billing);
    EXPECT_EQ(billing->internalId(), "88");
    EXPECT_EQ(billing->line1(), "1 Main St");
    EXPECT_EQ(billing->line2(), "Unit 2");
    EXPECT_EQ(billing->city(), "Reno");
    EXPECT_EQ(billing->state(), "NV");
    EXPECT_EQ(billing->zip(), "89501");
    EXPECT_EQ(billing->country(), "USA");
    // One bad coordinate is enough to withhold the location: the longitude -119.8 is good, the
    // latitude 1000.0 is not.
    EXPECT_FALSE(billing->geoLocation());

    auto shipping = addressOf("5", "Shipping");
    ASSERT_TRUE(shipping);
    EXPECT_FALSE(shipping->geoLocation());

    auto primary = addressOf("5", "Primary");
    ASSERT_TRUE(primary && primary->geoLocation());
    EXPECT_DOUBLE_EQ(primary->geoLocation()->latitude(), 39.5296);
    EXPECT_DOUBLE_EQ(primary->geoLocation()->longitude(), -119.8138);
}

TEST_F(PhysicalAddressDATest, BulkGeocodingNeedsSeventyPercentInSinglePrecision) {
    // With no rows in the table yet, the answer is true.
    EXPECT_TRUE(da->hasBeenBulkGeocoded());
    struct Case {
        int geocoded;
        bool answer;
    };
    // Seven of ten is refused: as a float 7/10 is about 0.69999999, just under the double 0.7.
    // Eight of ten passes.
    for (const auto& c : {Case{7, false}, Case{8, true}}) {
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM physicaladdress_table_v3"));
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(manager->executeSQLUpdate(
                "INSERT INTO physicaladdress_table_v3 (entityId, entityType, type, latitude, longitude) "
                "VALUES (?, 'Customer', 'Billing', ?, 0)",
                {base::Value(std::to_string(i)), base::Value(i < c.geocoded ? 1.0 : 10000.0)}));
        }
        // Other owners and types do not count.
        ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO physicaladdress_table_v3 (entityId, entityType, type, "
                                              "latitude) VALUES ('v', 'Vendor', 'Billing', 10000), "
                                              "('s', 'Customer', 'Shipping', 10000)"));
        // If the two extra rows counted, eight geocoded rows of twelve would be 67% and the second
        // case would fail.
        EXPECT_EQ(da->hasBeenBulkGeocoded(), c.answer) << c.geocoded;
    }
}
