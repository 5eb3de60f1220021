/*
 * Stores tax agency records as rows of one table and reads them back as agency objects. A batch
 * starts with startingBulkUpdateForEntities, then updateOneEntity writes a row per record, with
 * the nested reporting method and filing frequency first reduced to integers. The emptying has to
 * come first: it is what removes agencies that are gone, and run later it would wipe the new rows.
 */
#include "data_provider/data_accessor/ZKPTaxAgencyDA.h"

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

// "basisType" then "mName": accrual when it says so in any letter case or is missing.
std::int64_t reportingMethod(const base::Value& record) {
    // No value gives accrual, "ACCRUAL" gives accrual, and "Cash" gives other. A value that is
    // present but not text also gives other, not the default for a missing one.
    const base::Value name = base::valueForKeyPath(record, "basisType.mName");
    if (name.isNull()) return ZKPTaxAgency::kReportingMethodAccrual;
    const auto* text = name.asString();
    return text && base::asciiEqualsIgnoringCase(*text, "Accrual") ? ZKPTaxAgency::kReportingMethodAccrual
                                                                   : ZKPTaxAgency::kReportingMethodOther;
}

// "frequency" then "mId", as text.
std::int64_t filingFrequency(const base::Value& record) {
    const base::Value id = base::valueForKeyPath(record, "frequency.mId");
    // Stays unset when the id is neither text nor a number; the mapping then receives no text and
    // decides the result.
    std::optional<std::string> text;
    if (const auto* s = id.asString()) text = *s;
    else if (id.isNumber()) text = id.stringValue();
    return ZKPTaxAgency::frequencyIdToFilingFrequency(text);
}

}  // namespace

void ZKPTaxAgencyDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPTaxAgency::runtimeClass;
    metaData.tableName = "tax_agency_table_v3";
    // updateOneEntity lists its twelve values in this same order.
    metaData.fieldNames = {"id",       "createTime",     "lastUpdateTime",        "syncToken",
                           "name",     "taxRegistrationNumber", "reportingMethod", "filingFrequency",
                           "taxOnSale", "taxOnPurchase", "taxOnPurchaseReclaimable", "active"};
}

ZKPEntityPtr ZKPTaxAgencyDA::entityFromResult(const sql::ResultSet& rs) {
    // createTime and lastUpdateTime are not read, as updateOneEntity writes them empty.
    auto agency = std::make_shared<ZKPTaxAgency>();
    agency->setInternalId(rs.stringForColumn("id"));
    agency->setSyncToken(rs.stringForColumn("syncToken"));
    agency->setName(rs.stringForColumn("name"));
    agency->setTaxRegistrationNumber(rs.stringForColumn("taxRegistrationNumber"));
    agency->setReportingMethod(rs.longLongIntForColumn("reportingMethod"));
    agency->setFilingFrequency(rs.longLongIntForColumn("filingFrequency"));
    agency->setTaxTrackedOnSales(rs.boolForColumn("taxOnSale"));
    agency->setTaxTrackedOnPurchases(rs.boolForColumn("taxOnPurchase"));
    agency->setIsActive(rs.boolForColumn("active"));
    return agency;
}

bool ZKPTaxAgencyDA::startingBulkUpdateForEntities(const ZKPV3Batch&) {
    // The table name comes from the query metadata, which must be filled before a batch starts.
    return ZKPDBManager::sharedInstance()->executeSQLUpdate(
        base::format("DELETE FROM %@", queryMetaData_.tableName.value_or("")));
}

bool ZKPTaxAgencyDA::markEntityAsDeleted(const base::Value&) { return true; }

bool ZKPTaxAgencyDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    // Several source keys differ from their columns: editSequence goes to syncToken and
    // taxIdNumber to taxRegistrationNumber. The two empty values hold the places of createTime and
    // lastUpdateTime, and the closing 1 marks every written agency as active.
    std::vector<base::Value> values{bindValue(*e, "taxAgencyId"),
                                    base::Value(),
                                    base::Value(),
                                    bindValue(*e, "editSequence"),
                                    bindValue(*e, "taxAgencyName"),
                                    bindValue(*e, "taxIdNumber"),
                                    base::Value(reportingMethod(entity)),
                                    base::Value(filingFrequency(entity)),
                                    bindValue(*e, "taxOnSale"),
                                    bindValue(*e, "taxOnPurchase"),
                                    bindValue(*e, "taxOnPurchaseReclaimable"),
                                    base::Value(1)};
    if (ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(getUpdateSQL(), std::move(values))) return true;
    // The values were moved into the call above, so the message is built from the entity.
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPTaxAgencyDA, ZKPDataAccessor>::lazy("ZKPTaxAgencyDA", [](auto&) {});
    return true;
}();
}  // namespace
