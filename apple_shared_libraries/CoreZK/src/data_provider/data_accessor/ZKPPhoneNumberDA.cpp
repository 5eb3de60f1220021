/*
 * Stores owners' phone numbers and reads them back: detailKeys pairs a service key with the stored
 * type, updateOneDetail hands a number object on to updateOnePhoneNumber, and contactFromResult
 * rebuilds a ZKPPhoneNumber from a row.
 */
#include "data_provider/data_accessor/ZKPPhoneNumberDA.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPPhoneNumber.h"

void ZKPPhoneNumberDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPPhoneNumber::runtimeClass;
    metaData.tableName = "phonenumber_table_v3";
    metaData.fieldNames = {"entityId", "entityType", "type", "number"};
    // Comes last because the SQL is made from the metadata, whose table and field names must be
    // set by then.
    setContactInfoSQL(contactInfoSQLFor(metaData));
}

std::shared_ptr<ZKPContactInfo> ZKPPhoneNumberDA::contactFromResult(const sql::ResultSet& rs) {
    auto number = std::make_shared<ZKPPhoneNumber>();
    number->setType(rs.stringForColumn("type"));
    number->setNumber(rs.stringForColumn("number"));
    return number;
}

std::span<const ZKPContactInfoDA::DetailKey> ZKPPhoneNumberDA::detailKeys() const {
    // Static storage is needed: the returned span points at the array and does not own it.
    static constexpr DetailKey keys[] = {
        {"PrimaryPhone", "Business"}, {"Mobile", "Mobile"}, {"Fax", "Fax"}, {"AlternatePhone", "Other"}};
    return keys;
}

bool ZKPPhoneNumberDA::updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                                       const base::Value& ownerId, std::string_view ownerType) {
    return updateOnePhoneNumber(detail, storedType.value_or(""), ownerId, ownerType);
}

bool ZKPPhoneNumberDA::updateOnePhoneNumber(const base::Value& number, std::string_view type,
                                            const base::Value& entityId, std::string_view entityType) {
    if (number.isNull()) return true;
    // The values stand in the order of fieldNames (entityId, entityType, type, number), so a
    // change to one list needs the same change in the other.
    return writeRow({entityId, base::Value(std::string(entityType)), base::Value(std::string(type)),
                     detailValue(number, "FreeFormNumber")},
                    number, true);
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPPhoneNumberDA, ZKPContactInfoDA>::lazy("ZKPPhoneNumberDA", [](auto&) {});
    return true;
}();
}  // namespace
