/*
 * Supplies the e-mail part of the contact info accessor: the table and its columns, the reading of
 * a row into an object, the entity keys that hold an address, and the write of one row.
 * updateOneDetail, the base class's hook, forwards to updateOneEmailAddress.
 */
#include "data_provider/data_accessor/ZKPEmailAddressDA.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPEmailAddress.h"

void ZKPEmailAddressDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPEmailAddress::runtimeClass;
    metaData.tableName = "emailaddress_table_v3";
    metaData.fieldNames = {"entityId", "entityType", "type", "address"};
    // Built from metaData, so it has to come after the table and field names are set.
    setContactInfoSQL(contactInfoSQLFor(metaData));
}

std::shared_ptr<ZKPContactInfo> ZKPEmailAddressDA::contactFromResult(const sql::ResultSet& rs) {
    auto address = std::make_shared<ZKPEmailAddress>();
    address->setType(rs.stringForColumn("type"));
    address->setAddress(rs.stringForColumn("address"));
    return address;
}

std::span<const ZKPContactInfoDA::DetailKey> ZKPEmailAddressDA::detailKeys() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr DetailKey keys[] = {{"PrimaryEmailAddr", "Business"}, {"Email", "Business"}};
    return keys;
}

bool ZKPEmailAddressDA::updateOneDetail(const base::Value& detail, const std::optional<std::string_view>& storedType,
                                        const base::Value& ownerId, std::string_view ownerType) {
    return updateOneEmailAddress(detail, storedType.value_or(""), ownerId, ownerType);
}

bool ZKPEmailAddressDA::updateOneEmailAddress(const base::Value& address, std::string_view type,
                                              const base::Value& entityId, std::string_view entityType) {
    if (address.isNull()) return true;
    // Values follow the order of fieldNames: for owner 12, an address under Business gives 12, the
    // owner's type, Business and the text of Address.
    return writeRow({entityId, base::Value(std::string(entityType)), base::Value(std::string(type)),
                     detailValue(address, "Address")},
                    address, false);
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPEmailAddressDA, ZKPContactInfoDA>::lazy("ZKPEmailAddressDA", [](auto&) {});
    return true;
}();
}  // namespace
