#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPContactInfoDA.h"

// The owners' postal addresses, table physicaladdress_table_v3: "BillAddr" ("Billing"), "ShipAddr"
// ("Shipping"), "PrimaryAddr" ("Primary") and the company's "CompanyAddr", "LegalAddr" and
// "CustomerCommunicationAddr" (under their own names). Coordinates are stored as
// ZKPGeoLocation::geoCoordinateValueFromString makes them; 10000 and 1000 read back as no location.
class ZKPPhysicalAddressDA : public ZKPContactInfoDA {
public:
    std::string className() const override { return "ZKPPhysicalAddressDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::shared_ptr<ZKPContactInfo> contactFromResult(const sql::ResultSet& resultSet) override;
    std::string contactPropertyName() const override { return "physicalAddresses"; }
    ColumnSlots columnSlots() override;

    // One row of the address object under the stored type; a missing or null object writes nothing (YES).
    bool updateOneAddress(const base::Value& address, std::string_view type, const base::Value& entityId,
                          std::string_view entityType);
    // YES when at least 70 % of the customers' billing addresses are geocoded (the ratio taken in single
    // precision), when there are none, or when a count is missing.
    bool hasBeenBulkGeocoded();

    std::int32_t idIndex = -1;
    std::int32_t typeIndex = -1;
    std::int32_t line1Index = -1;
    std::int32_t line2Index = -1;
    std::int32_t line3Index = -1;
    std::int32_t cityIndex = -1;
    std::int32_t stateIndex = -1;
    std::int32_t postalCodeIndex = -1;
    std::int32_t countryIndex = -1;
    std::int32_t latitudeIndex = -1;
    std::int32_t longitudeIndex = -1;

protected:
    std::span<const DetailKey> detailKeys() const override;
    bool updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                         const base::Value& ownerId, std::string_view ownerType) override;
};
