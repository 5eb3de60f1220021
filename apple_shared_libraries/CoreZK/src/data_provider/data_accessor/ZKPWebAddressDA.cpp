/*
 * Maps web addresses between the cache table, ZKPWebAddress objects and the "WebAddr" detail of an
 * owner. The inherited contact-info code asks for the table's metadata and the detail keys, and
 * hands rows and details to the overrides here.
 */
#include "data_provider/data_accessor/ZKPWebAddressDA.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPWebAddress.h"

void ZKPWebAddressDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPWebAddress::runtimeClass;
    metaData.tableName = "webaddress_table_v3";
    metaData.fieldNames = {"entityId", "entityType", "type", "uri"};
    // Must follow the assignments above, because the SQL is built from the metadata they fill in.
    setContactInfoSQL(contactInfoSQLFor(metaData));
}

std::shared_ptr<ZKPContactInfo> ZKPWebAddressDA::contactFromResult(const sql::ResultSet& rs) {
    auto address = std::make_shared<ZKPWebAddress>();
    address->setUri(rs.stringForColumn("uri"));
    address->setType(rs.stringForColumn("type"));
    return address;
}

std::span<const ZKPContactInfoDA::DetailKey> ZKPWebAddressDA::detailKeys() const {
    // Static, so the returned span stays valid after the call. The key carries no stored type,
    // since the type is taken from the address's own tag.
    static constexpr DetailKey keys[] = {{"WebAddr", std::nullopt}};
    return keys;
}

bool ZKPWebAddressDA::updateOneDetail(const base::Value& detail, const std::optional<std::string_view>&,
                                      const base::Value& ownerId, std::string_view ownerType) {
    return updateOneWebAddress(detail, ownerId, ownerType);
}

bool ZKPWebAddressDA::updateOneWebAddress(const base::Value& address, const base::Value& entityId,
                                          std::string_view entityType) {
    if (address.isNull()) return true;
    base::Value tag = detailValue(address, "Tag");
    if (tag.isNull()) tag = base::Value("Business");
    // The values stand in the order of fieldNames: an address of a "Vendor" without a tag gives
    // entityId, "Vendor", "Business", uri.
    return writeRow({entityId, base::Value(std::string(entityType)), tag, detailValue(address, "URI")}, address, false);
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPWebAddressDA, ZKPContactInfoDA>::lazy("ZKPWebAddressDA", [](auto&) {});
    return true;
}();
}  // namespace
