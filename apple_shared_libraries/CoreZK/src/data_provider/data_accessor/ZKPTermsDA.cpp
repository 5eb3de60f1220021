#include "data_provider/data_accessor/ZKPTermsDA.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ResultSet+ZKPDataAccessorExtensions.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

void ZKPTermsDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPTerms::runtimeClass;
    metaData.tableName = "terms_table_v3";
    metaData.fieldNames = {"id",   "createTime",   "lastUpdateTime",  "syncToken",          "name",
                           "type", "dueDays",      "discountDays",    "discountPercent",    "discountDayOfMonth",
                           "dayOfMonthDue", "dueNextMonthDays", "active"};
}

ZKPEntityPtr ZKPTermsDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumn("id");
    if (!id) return nullptr;
    if (auto cached = memCache().getEntity(id)) return cached;
    auto terms = std::make_shared<ZKPTerms>();
    terms->setInternalId(id);
    terms->setCreateTime(timeStampForColumn(rs, "createTime"));
    terms->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    terms->setSyncToken(rs.stringForColumn("syncToken"));
    terms->setName(rs.stringForColumn("name"));
    terms->setDueDays(rs.longLongIntForColumn("dueDays"));
    terms->setDiscountDays(rs.longLongIntForColumn("discountDays"));
    terms->setDiscountPercent(decimalNumberForColumn(rs, "discountPercent"));
    terms->setDiscountDayOfMonth(rs.longLongIntForColumn("discountDayOfMonth"));
    terms->setDayOfMonthDue(rs.longLongIntForColumn("dayOfMonthDue"));
    terms->setDueNextMonthDays(rs.longLongIntForColumn("dueNextMonthDays"));
    terms->setIsActive(rs.boolForColumn("active"));
    memCache().addEntity(terms);
    return terms;
}

bool ZKPTermsDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    std::vector<base::Value> values{bindValue(*e, "Id"),
                                    metaDataTime(*e, "CreateTime"),
                                    metaDataTime(*e, "LastUpdatedTime"),
                                    bindValue(*e, "SyncToken"),
                                    bindValue(*e, "Name"),
                                    bindValue(*e, "Type"),
                                    bindValue(*e, "DueDays"),
                                    bindValue(*e, "DiscountDays"),
                                    bindValue(*e, "DiscountPercent"),
                                    bindValue(*e, "DiscountDayOfMonth"),
                                    bindValue(*e, "DayOfMonthDue"),
                                    bindValue(*e, "DueNextMonthDays"),
                                    bindValue(*e, "Active")};
    if (updateRow(std::move(values))) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

namespace {

// The terms summary for the id in the column; none for NULL or an id without a row.
base::Value termsReader(const sql::ResultSet& rs, int index) {
    auto terms = termsForColumnIndex(rs, index);
    return terms ? base::Value(std::static_pointer_cast<base::Object>(terms)) : base::Value();
}

const auto registration = [] {
    base::ClassBuilder<ZKPTermsDA, ZKPListEntitiesDA>::lazy("ZKPTermsDA", [](auto&) {});
    registerResultSetReader("termsForColumnIndex:", termsReader);
    return true;
}();

}  // namespace
