#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPPaymentMethod.h"

void ZKPPaymentMethodDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPPaymentMethod::runtimeClass;
    metaData.tableName = "payment_method_table_v3";
    metaData.fieldNames = {"id", "createTime", "lastUpdateTime", "syncToken", "name", "paymentType", "active", "deleted"};
}

ZKPEntityPtr ZKPPaymentMethodDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumn("id");
    if (!id) return nullptr;
    if (auto cached = memCache().getEntity(id)) return cached;
    auto method = std::make_shared<ZKPPaymentMethod>();
    method->setInternalId(id);
    method->setCreateTime(timeStampForColumn(rs, "createTime"));
    method->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    method->setSyncToken(rs.stringForColumn("syncToken"));
    method->setName(rs.stringForColumn("name"));
    method->setPaymentType(rs.stringForColumn("paymentType"));
    method->setIsActive(rs.boolForColumn("active"));
    memCache().addEntity(method);
    return method;
}

bool ZKPPaymentMethodDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    return ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
        getUpdateSQL(), {bindValue(*e, "Id"), metaDataTime(*e, "CreateTime"), metaDataTime(*e, "LastUpdatedTime"),
                         bindValue(*e, "SyncToken"), bindValue(*e, "Name"), bindValue(*e, "Type"),
                         bindValue(*e, "Active"), bindValue(*e, "Deleted")});
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPPaymentMethodDA, ZKPListEntitiesDA>::lazy("ZKPPaymentMethodDA", [](auto&) {});
    return true;
}();
}  // namespace
