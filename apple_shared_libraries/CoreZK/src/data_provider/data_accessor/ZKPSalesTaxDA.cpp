/*
 * Turns the service's tax rate objects into rows of two tables, and those rows back into model
 * objects. On writing, updateOneEntity stores the rate itself and updateContainedEntities stores
 * its dated values in a child table keyed by taxRateId. On reading, entityFromResult builds the
 * rate, and readDependentsForEntity adds the dated values when the row has no fixed rate. Two
 * conversion tables translate the service's type names into the integers kept in the row, and the
 * component query depends on one of these integers. The column list, the row writer and the row
 * reader have to change together.
 */
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"

#include <array>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPEffectiveTaxRateInfo.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Conversion = std::array<std::pair<std::string_view, std::int64_t>, 4>;

// The numbers are stored in the specialTaxType column, so renumbering an entry would change the
// meaning of rows already written.
constexpr Conversion kSpecialTaxTypes{{{"ZERO_RATE", 1}, {"FOREIGN_TAX", 2}, {"REVERSE_CHARGE", 3},
                                       {"ADJUSTMENT_RATE", 4}}};
// getAllSalesTaxComponents selects on displayType=1, which is "ReadOnly" here; the number in that
// SQL text has to follow this table.
constexpr Conversion kDisplayTypes{{{"ReadOnly", 1}, {"HideInTransactionForms", 2}, {"HideInPrintedForms", 3},
                                    {"HideInAll", 4}}};

// The match is exact and case-sensitive: "HideInAll" gives 4 from the display table, while
// "hideInAll" falls through to 0. Missing and unknown text both give 0, so the stored number
// cannot tell them apart.
std::int64_t convert(const Conversion& table, const std::optional<std::string>& text) {
    if (!text) return 0;
    for (const auto& [name, code] : table)
        if (*text == name) return code;
    return 0;
}

// A value that is present but not a string counts as missing, so callers need no type check of
// their own.
std::optional<std::string> textAt(const base::Dictionary& entity, std::string_view key) {
    const auto* found = entity.find(key);
    const auto* text = found ? found->asString() : nullptr;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// A V3 transaction date ("yyyy-MM-dd", noon UTC of that day); null when missing.
base::Value txnDate(const base::Dictionary& entity, std::string_view key) {
    // Text that the parser rejects also ends up as null, so a malformed date does not stop the row
    // from being written.
    auto text = textAt(entity, key);
    auto date = text ? parseV3DataServicesTxnDate(*text, key) : std::nullopt;
    return date ? base::Value(*date) : base::Value();
}

}  // namespace

void ZKPSalesTaxDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPSalesTax::runtimeClass;
    metaData.tableName = "salestax_table_v3";
    // updateOneEntity passes its values by position in this same order, twelve names for twelve
    // values. A column added here needs its value at the same place there.
    metaData.fieldNames = {"id",      "createTime",      "lastUpdateTime", "syncToken",      "name",   "taxRate",
                           "descriptionText", "vendorId", "specialTaxType", "displayType", "active", "deleted"};
}

ZKPEntityPtr ZKPSalesTaxDA::entityFromResult(const sql::ResultSet& rs) {
    auto rate = std::make_shared<ZKPSalesTax>();
    rate->setInternalId(rs.stringForColumn("id"));
    rate->setCreateTime(timeStampForColumn(rs, "createTime"));
    rate->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    rate->setSyncToken(rs.stringForColumn("syncToken"));
    rate->setName(rs.stringForColumn("name"));
    rate->setTaxRate(decimalNumberForColumn(rs, "taxRate"));
    rate->setDescriptionText(rs.stringForColumn("descriptionText"));
    // The row holds just the agency's id, so the agency object carries nothing else. A NULL
    // vendorId leaves the rate without an agency instead of giving it one with no id.
    if (auto agencyId = rs.stringForColumn("vendorId")) {
        auto agency = std::make_shared<ZKPTaxAgency>();
        agency->setInternalId(std::move(agencyId));
        rate->setTaxAgency(std::move(agency));
    }
    rate->setSpecialTaxType(rs.longLongIntForColumn("specialTaxType"));
    rate->setTaxRateDisplayType(rs.longLongIntForColumn("displayType"));
    rate->setIsActive(rs.boolForColumn("active"));
    // The rate enters the cache before its dated values are read; those are added later by
    // readDependentsForEntity.
    memCache().addEntity(rate);
    return rate;
}

void ZKPSalesTaxDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto rate = std::dynamic_pointer_cast<ZKPSalesTax>(entity);
    // A fixed rate takes precedence: when the taxRate column gave a value, the dated table is not
    // queried. An entity of another type is ignored.
    if (!rate || rate->taxRate()) return;
    // A rate without an id binds null, and in SQL a comparison with NULL is never true, so such a
    // rate finds no dated rows.
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(
        "SELECT * FROM tax_rate_effective_dates_table_v3 WHERE taxRateId=? ORDER BY effectiveDate DESC",
        {rate->internalId() ? base::Value(*rate->internalId()) : base::Value()});
    if (!resultSet) return;
    std::vector<std::shared_ptr<ZKPEffectiveTaxRateInfo>> list;
    while (resultSet->next()) {
        auto info = std::make_shared<ZKPEffectiveTaxRateInfo>();
        info->setRateValue(decimalNumberForColumn(*resultSet, "rateValue"));
        info->setEffectiveDate(timeStampForColumn(*resultSet, "effectiveDate"));
        info->setEndDate(timeStampForColumn(*resultSet, "endDate"));
        list.push_back(std::move(info));
    }
    resultSet->close();
    // With no dated rows the setter is not called, and the rate's list stays as it was.
    if (!list.empty()) rate->setEffectiveRatesList(std::move(list));
}

// Works in two passes, deleting for the whole batch before inserting anything. Dated values that
// the service no longer sends therefore disappear, and a rate that arrives without an
// "EffectiveTaxRate" list ends up with no dated rows.
bool ZKPSalesTaxDA::updateContainedEntities(const ZKPV3Batch& entities) {
    auto manager = ZKPDBManager::sharedInstance();
    const base::Dictionary empty;
    std::vector<base::Value> ids;
    ids.reserve(entities.size());
    for (const auto& value : entities) {
        const auto* entity = value.asDictionary();
        // Every element adds one entry, even one that is not a dictionary, so the number of bound
        // values equals the number of placeholders.
        ids.push_back(bindValue(entity ? *entity : empty, "Id"));
    }
    // An empty batch would produce "IN ()", so the delete is skipped. Otherwise the statement text
    // depends on the batch size: three rates ask for three placeholders.
    if (!ids.empty()) {
        const std::string sql = "DELETE FROM tax_rate_effective_dates_table_v3 WHERE taxRateId IN (" +
                                placeholders(ids.size()) + ")";
        if (!manager->executeUncachedSQLUpdate(sql, std::move(ids))) return false;
    }
    for (const auto& value : entities) {
        const auto* entity = value.asDictionary();
        if (!entity) continue;
        const auto* list = entity->find("EffectiveTaxRate");
        const auto* elements = list ? list->asArray() : nullptr;
        if (!elements) continue;
        for (const auto& element : *elements) {
            const auto* dated = element.asDictionary();
            // A list element that is not a dictionary still produces a row for the rate, with both
            // dates null.
            const base::Dictionary& d = dated ? *dated : empty;
            if (!manager->executeSQLUpdate("INSERT INTO tax_rate_effective_dates_table_v3 (taxRateId, rateValue, "
                                           "effectiveDate, endDate) VALUES (?, ?, ?, ?)",
                                           {bindValue(*entity, "Id"), amountValue(bindValue(d, "RateValue")),
                                            txnDate(d, "EffectiveDate"), txnDate(d, "EndDate")})) {
                // The first failed insert ends the work. Nothing in this method undoes the delete
                // or the rows inserted before it.
                return false;
            }
        }
    }
    return true;
}

bool ZKPSalesTaxDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    // The order is that of fieldNames in fillQueryMetaData. The two type names are converted to
    // integers here, and the agency is reduced to the id inside its reference.
    std::vector<base::Value> values{bindValue(*e, "Id"),
                                    metaDataTime(*e, "CreateTime"),
                                    metaDataTime(*e, "LastUpdatedTime"),
                                    bindValue(*e, "SyncToken"),
                                    bindValue(*e, "Name"),
                                    bindValue(*e, "RateValue"),
                                    bindValue(*e, "Description"),
                                    base::valueForKeyPath(entity, "AgencyRef.value"),
                                    base::Value(specialTaxTypeFromString(textAt(*e, "SpecialTaxType"))),
                                    base::Value(taxRateDisplayTypeFromString(textAt(*e, "DisplayType"))),
                                    bindValue(*e, "Active"),
                                    bindValue(*e, "Deleted")};
    if (updateRow(std::move(values))) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

std::int64_t ZKPSalesTaxDA::specialTaxTypeFromString(const std::optional<std::string>& text) {
    return convert(kSpecialTaxTypes, text);
}

std::int64_t ZKPSalesTaxDA::taxRateDisplayTypeFromString(const std::optional<std::string>& text) {
    return convert(kDisplayTypes, text);
}

ZKPOptionalEntityList ZKPSalesTaxDA::getAllSalesTaxComponents() {
    ZKPQueryDescriptor descriptor;
    // A NULL deleted flag has to be tested separately, because deleted!=1 is not true for NULL and
    // would drop those rows.
    descriptor.setCondition("active=1 AND displayType=1 AND (deleted IS NULL OR deleted!=1)");
    descriptor.setSortDescriptors({{"name", true}});
    return getEntitiesWithDescriptor(descriptor, {});
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPSalesTaxDA, ZKPListEntitiesDA>::lazy("ZKPSalesTaxDA", [](auto&) {});
    return true;
}();
}  // namespace
