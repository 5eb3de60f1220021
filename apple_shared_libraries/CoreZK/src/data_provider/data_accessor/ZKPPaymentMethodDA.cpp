/*
 * Maps payment method rows to objects: one column list ties the table's columns to the service's
 * keys, and the row reader takes its values by those column names.
 */
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPPaymentMethod.h"

void ZKPPaymentMethodDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built once, on the first call, then copied into the metadata; the identity columns are
    // listed first and the four here follow, an order the field names take over.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identity(),
         ZKPCacheColumnList{{"name", Key, "Name"}, {"paymentType", Key, "Type"}, {"active", Key, "Active"},
                            {"deleted", Key, "Deleted"}}});
    metaData.entityClass = &ZKPPaymentMethod::runtimeClass;
    metaData.tableName = "payment_method_table_v3";
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

ZKPEntityPtr ZKPPaymentMethodDA::entityFromResult(const sql::ResultSet& rs) {
    return cachedOrRead<ZKPPaymentMethod>(rs, [&](ZKPPaymentMethod& method) {
        method.setName(rs.stringForColumn("name"));
        method.setPaymentType(rs.stringForColumn("paymentType"));
        method.setIsActive(rs.boolForColumn("active"));
    });
}

namespace {
// Runs during static initialization; the bool merely gives the lambda a variable to initialize.
const auto registration = [] {
    base::ClassBuilder<ZKPPaymentMethodDA, ZKPListEntitiesDA>::lazy("ZKPPaymentMethodDA", [](auto&) {});
    return true;
}();
}  // namespace
