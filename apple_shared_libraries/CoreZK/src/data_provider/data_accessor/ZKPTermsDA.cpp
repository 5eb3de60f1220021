/*
 * Maps payment terms between their V3 form, their table and ZKPTerms objects. The column list in
 * the metadata pairs each column with its V3 key, while reading fetches columns by name. Writing
 * is left to the base accessor, with a log entry added on failure. At load time the class is
 * registered together with a reader that lets other queries turn a terms id column into a terms
 * object.
 */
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
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built on the first call and copied into the metadata on each one. A new column needs its V3
    // key here, and a setter in entityFromResult if the object is to carry it.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identity(),
         ZKPCacheColumnList{{"name", Key, "Name"}, {"type", Key, "Type"}, {"dueDays", Key, "DueDays"},
                            {"discountDays", Key, "DiscountDays"}, {"discountPercent", Key, "DiscountPercent"},
                            {"discountDayOfMonth", Key, "DiscountDayOfMonth"},
                            {"dayOfMonthDue", Key, "DayOfMonthDue"},
                            {"dueNextMonthDays", Key, "DueNextMonthDays"}, {"active", Key, "Active"}}});
    metaData.entityClass = &ZKPTerms::runtimeClass;
    metaData.tableName = "terms_table_v3";
    metaData.columns = columns;
    // Derived from the columns just assigned, so names and columns cannot drift apart in count or
    // order; this must stay after that assignment.
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

ZKPEntityPtr ZKPTermsDA::entityFromResult(const sql::ResultSet& rs) {
    // The lambda sets only the fields particular to terms; the identity columns are not its
    // concern.
    return cachedOrRead<ZKPTerms>(rs, [&](ZKPTerms& terms) {
        terms.setName(rs.stringForColumn("name"));
        terms.setDueDays(rs.longLongIntForColumn("dueDays"));
        terms.setDiscountDays(rs.longLongIntForColumn("discountDays"));
        // Read as a decimal number, unlike the whole-number day fields around it, so a discount
        // such as 2.5 keeps its fraction.
        terms.setDiscountPercent(decimalNumberForColumn(rs, "discountPercent"));
        terms.setDiscountDayOfMonth(rs.longLongIntForColumn("discountDayOfMonth"));
        terms.setDayOfMonthDue(rs.longLongIntForColumn("dayOfMonthDue"));
        terms.setDueNextMonthDays(rs.longLongIntForColumn("dueNextMonthDays"));
        terms.setIsActive(rs.boolForColumn("active"));
    });
}

bool ZKPTermsDA::updateOneEntity(const base::Value& entity) {
    if (ZKPDataAccessor::updateOneEntity(entity)) return true;
    // The log gets a description of the entity's shape, and the failure is still passed on to the
    // caller.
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
    // Other code finds the reader by this exact text, so renaming it here alone would break those
    // lookups.
    registerResultSetReader("termsForColumnIndex:", termsReader);
    return true;
}();

}  // namespace
