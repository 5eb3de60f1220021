/*
 * Writes owners' postal addresses as rows, rebuilds ZKPAddress objects from them and measures how
 * many customer billing addresses have coordinates. On the way in, updateOneDetail passes an
 * address object to updateOneAddress, which turns latitude and longitude into their stored form.
 * On the way out, contactFromResult reads by column index, so the slots offered by columnSlots
 * must be filled before a row is read. The geocoding check queries the table directly and depends
 * on the type names that detailKeys assigns.
 */
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPGeoLocation.h"

namespace {

// The coordinate of a "Lat" or "Long" value as stored.
base::Value coordinate(const base::Value& value) {
    // Text and numbers take the same route, so "37.5" and 37.5 are both converted from text. Any
    // other kind of value, null included, leaves the text unset, and geoCoordinateValueFromString
    // decides what is stored for it.
    std::optional<std::string> text;
    if (const auto* s = value.asString()) text = *s;
    else if (value.isNumber()) text = value.stringValue();
    return ZKPGeoLocation::geoCoordinateValueFromString(text);
}

}  // namespace

void ZKPPhysicalAddressDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPAddress::runtimeClass;
    metaData.tableName = "physicaladdress_table_v3";
    // These fifteen names fix the order of the values in updateOneAddress; contactInfoSQLFor
    // receives them below, so they must be set first.
    metaData.fieldNames = {"id",    "entityId",   "entityType",       "type",    "line1",
                           "line2", "line3",      "city",             "state",   "postalCode",
                           "postalCodeSuffix",    "country",          "countryCode", "latitude", "longitude"};
    setContactInfoSQL(contactInfoSQLFor(metaData));
}

ZKPDataAccessor::ColumnSlots ZKPPhysicalAddressDA::columnSlots() {
    // Pairs a slot name with the address of the member that holds the column's index. The pointers
    // lead into this accessor, so they are valid only as long as it lives. A column that
    // contactFromResult starts to read needs an entry here, or its index stays at -1.
    return {{"idIndex", &idIndex},         {"typeIndex", &typeIndex},   {"line1Index", &line1Index},
            {"line2Index", &line2Index},   {"line3Index", &line3Index}, {"cityIndex", &cityIndex},
            {"stateIndex", &stateIndex},   {"postalCodeIndex", &postalCodeIndex},
            {"countryIndex", &countryIndex}, {"latitudeIndex", &latitudeIndex}, {"longitudeIndex", &longitudeIndex}};
}

std::shared_ptr<ZKPContactInfo> ZKPPhysicalAddressDA::contactFromResult(const sql::ResultSet& rs) {
    auto address = std::make_shared<ZKPAddress>();
    address->setInternalId(rs.stringForColumnIndex(idIndex));
    address->setType(rs.stringForColumnIndex(typeIndex));
    address->setLine1(rs.stringForColumnIndex(line1Index));
    address->setLine2(rs.stringForColumnIndex(line2Index));
    address->setLine3(rs.stringForColumnIndex(line3Index));
    address->setCity(rs.stringForColumnIndex(cityIndex));
    address->setState(rs.stringForColumnIndex(stateIndex));
    address->setZip(rs.stringForColumnIndex(postalCodeIndex));
    address->setCountry(rs.stringForColumnIndex(countryIndex));
    const double latitude = rs.doubleForColumnIndex(latitudeIndex);
    const double longitude = rs.doubleForColumnIndex(longitudeIndex);
    // Marker values must not become a point on the map: a latitude of 10000, for instance, leaves
    // the address without a location.
    if (latitude != ZKPGeoLocation::kUndeterminedCoordinate && longitude != ZKPGeoLocation::kUndeterminedCoordinate &&
        latitude != ZKPGeoLocation::kInvalidCoordinate) {
        address->setGeoLocation(std::make_shared<ZKPGeoLocation>(latitude, longitude));
    }
    return address;
}

std::span<const ZKPContactInfoDA::DetailKey> ZKPPhysicalAddressDA::detailKeys() const {
    // The second text is what the type column holds. hasBeenBulkGeocoded looks for 'Billing'
    // literally, so renaming that type here would make its counts miss the rows written
    // afterwards.
    static constexpr DetailKey keys[] = {{"BillAddr", "Billing"},
                                         {"ShipAddr", "Shipping"},
                                         {"PrimaryAddr", "Primary"},
                                         {"CompanyAddr", "CompanyAddr"},
                                         {"LegalAddr", "LegalAddr"},
                                         {"CustomerCommunicationAddr", "CustomerCommunicationAddr"}};
    return keys;
}

bool ZKPPhysicalAddressDA::updateOneDetail(const base::Value& detail,
                                           const std::optional<std::string_view>& storedType,
                                           const base::Value& ownerId, std::string_view ownerType) {
    return updateOneAddress(detail, storedType.value_or(""), ownerId, ownerType);
}

bool ZKPPhysicalAddressDA::updateOneAddress(const base::Value& address, std::string_view type,
                                            const base::Value& entityId, std::string_view entityType) {
    // An owner without this address is no failure, so the answer is true and no row is written.
    if (address.isNull()) return true;
    // Fifteen values in the order of fieldNames. The state column is filled from
    // "CountrySubDivisionCode"; the other address columns have keys that match their names.
    return writeRow({detailValue(address, "Id"), entityId, base::Value(std::string(entityType)),
                     base::Value(std::string(type)), detailValue(address, "Line1"), detailValue(address, "Line2"),
                     detailValue(address, "Line3"), detailValue(address, "City"),
                     detailValue(address, "CountrySubDivisionCode"), detailValue(address, "PostalCode"),
                     detailValue(address, "PostalCodeSuffix"), detailValue(address, "Country"),
                     detailValue(address, "CountryCode"), coordinate(detailValue(address, "Lat")),
                     coordinate(detailValue(address, "Long"))},
                    address, true);
}

bool ZKPPhysicalAddressDA::hasBeenBulkGeocoded() {
    // A count without grouping yields a row even for an empty table, so two labelled rows are
    // expected. The filter leaves out latitude 10000 and also NULL, since comparing NULL with a
    // number is not true in SQL.
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(
        "SELECT 'Geocoded' AS category, count(*) AS count FROM physicaladdress_table_v3 "
        "WHERE entityType='Customer' AND type='Billing' AND latitude!=10000 "
        "UNION ALL SELECT 'All' AS category, count(*) AS count FROM physicaladdress_table_v3 "
        "WHERE entityType='Customer' AND type='Billing'");
    std::optional<long long> geocoded;
    std::optional<long long> all;
    if (resultSet) {
        while (resultSet->next()) {
            // Rows are told apart by their label, not by position, because the statement has no
            // ORDER BY.
            const auto category = resultSet->stringForColumn("category");
            if (category == "Geocoded") geocoded = resultSet->longLongIntForColumn("count");
            else if (category == "All") all = resultSet->longLongIntForColumn("count");
        }
        resultSet->close();
    }
    // Answers true when there is nothing to measure, which also keeps the division below from
    // having a zero divisor.
    if (!geocoded || !all || *all == 0) return true;
    // The float is widened before the comparison, which matters at the boundary: 7 of 10 gives
    // about 0.69999999 and answers false, while 8 of 10 answers true.
    const float ratio = static_cast<float>(*geocoded) / static_cast<float>(*all);
    return static_cast<double>(ratio) >= 0.7;
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPPhysicalAddressDA, ZKPContactInfoDA>::lazy("ZKPPhysicalAddressDA", [](auto&) {});
    return true;
}();
}  // namespace
