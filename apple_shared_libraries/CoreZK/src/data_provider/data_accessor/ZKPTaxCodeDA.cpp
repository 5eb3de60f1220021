/*
 * Keeps tax codes in one table and links them to their rates through two association tables, one
 * for sales and one for purchases. updateOneEntity writes the code's row, deletes its old
 * associations and inserts those of the new record, in that order. entityFromResult answers from
 * the memory cache when it can; otherwise it builds the code and follows the associations to the
 * rates. Deleted codes stay in the table with a mark, which the name check and the count have to
 * filter out.
 */
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPSalesTax.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

// An integer id such as 12 becomes "12". Any other type gives no text, which
// deleteTaxRatesForTaxCode takes as nothing to delete.
std::optional<std::string> idText(const base::Value& value) {
    if (const auto* text = value.asString()) return *text;
    if (value.isInteger()) return std::to_string(*value.asInteger());
    return std::nullopt;
}

// Unlike idText, numbers are not converted: whatever is not text gives nothing.
std::optional<std::string> textOf(const base::Value& value) {
    const auto* text = value.asString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

void ZKPTaxCodeDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPSalesTaxCode::runtimeClass;
    metaData.tableName = "salestaxcode_table_v3";
    // updateOneEntity lists its ten values in this order.
    metaData.fieldNames = {"id",        "createTime", "lastUpdateTime", "syncToken", "name",
                           "descriptionText", "isTaxable", "isTaxGroup", "active",   "deleted"};
}

ZKPEntityPtr ZKPTaxCodeDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumn("id");
    // A cached code is returned as it is, without reading the other columns of the row.
    if (auto cached = memCache().getEntity(id)) return cached;
    if (!id) return nullptr;
    auto code = std::make_shared<ZKPSalesTaxCode>();
    // The id is moved away here; from now on it has to be read from the code.
    code->setInternalId(std::move(id));
    code->setCreateTime(timeStampForColumn(rs, "createTime"));
    code->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    code->setSyncToken(rs.stringForColumn("syncToken"));
    code->setName(rs.stringForColumn("name"));
    code->setDescriptionText(rs.stringForColumn("descriptionText"));
    code->setIsTaxable(rs.boolForColumn("isTaxable"));
    code->setIsTaxGroup(rs.boolForColumn("isTaxGroup"));
    code->setIsActive(rs.boolForColumn("active"));
    (void)readTaxRatesForTaxCode(*code);  // a code without usages is still a code
    // Added only after the usages are set, so that a later cache hit finds them in place.
    memCache().addEntity(code);
    return code;
}

bool ZKPTaxCodeDA::readTaxRatesForTaxCode(ZKPSalesTaxCode& code) {
    // Both kinds are looked up even if the first finds nothing. The result is true when at least
    // one of them has usages.
    code.setSalesTaxUsages(salesTaxUsagesForTaxCode(code, kSales));
    code.setPurchaseTaxUsages(salesTaxUsagesForTaxCode(code, kPurchase));
    return code.salesTaxUsages() || code.purchaseTaxUsages();
}

std::optional<ZKPSalesTaxCode::UsageList> ZKPTaxCodeDA::salesTaxUsagesForTaxCode(const ZKPSalesTaxCode& code,
                                                                                 std::string_view kind) {
    // `kind` is one of the two fixed kinds, never outside text.
    const bool known = kind == kSales || kind == kPurchase;
    // The kind becomes part of a table name, which SQL cannot take as a bound parameter. Limiting
    // it to the two constants keeps other text out of the statement.
    if (!known) return std::nullopt;
    // The ORDER BY sets the order of the returned usages. A code without an id binds NULL, which
    // equals nothing in SQL, so it finds no rows.
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("SELECT * FROM %@_tax_taxcode_association_table_v3 WHERE taxCodeId=? ORDER BY taxOrder, "
                     "taxOnTaxOrder",
                     std::string(kind)),
        {code.internalId() ? base::Value(*code.internalId()) : base::Value()});
    if (!resultSet) return std::nullopt;
    struct Row {
        std::optional<std::string> taxId;
        std::int64_t applicability, taxOrder, taxOnTaxOrder;
    };
    // The rows are copied out and the result set closed before the rates are looked up, so it is
    // not left open while getSummaryById does its own reading.
    std::vector<Row> rows;
    while (resultSet->next()) {
        rows.push_back({resultSet->stringForColumn("taxId"), resultSet->longLongIntForColumn("applicability"),
                        resultSet->longLongIntForColumn("taxOrder"), resultSet->longLongIntForColumn("taxOnTaxOrder")});
    }
    resultSet->close();
    auto rates = ZKPSalesTaxDA::accessor();
    ZKPSalesTaxCode::UsageList usages;
    for (const auto& row : rows) {
        // Without an accessor a result holding a null entity stands in, so the next line treats it
        // like a rate that was not found.
        auto found = rates ? rates->getSummaryById(row.taxId) : ZKPEntityResult(ZKPEntityPtr());
        auto rate = found ? std::dynamic_pointer_cast<ZKPSalesTax>(*found) : nullptr;
        // An association whose rate cannot be found is dropped, and the others keep their stored
        // order values. Of rows with taxOrder 1, 2 and 3, losing the second leaves usages with 1
        // and 3.
        if (!rate) continue;
        auto usage = std::make_shared<ZKPSalesTaxUsage>();
        usage->setSalesTax(std::move(rate));
        usage->setApplicability(row.applicability);
        usage->setTaxOrder(row.taxOrder);
        usage->setTaxOnTaxOrder(row.taxOnTaxOrder);
        usages.push_back(std::move(usage));
    }
    // No usable rate gives the same answer as a failed query, so a list that is returned has at
    // least one usage.
    if (usages.empty()) return std::nullopt;
    return usages;
}

bool ZKPTaxCodeDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    std::vector<base::Value> values{bindValue(*e, "Id"),          metaDataTime(*e, "CreateTime"),
                                    metaDataTime(*e, "LastUpdatedTime"), bindValue(*e, "SyncToken"),
                                    bindValue(*e, "Name"),        bindValue(*e, "Description"),
                                    bindValue(*e, "Taxable"),     bindValue(*e, "TaxGroup"),
                                    bindValue(*e, "Active"),      bindValue(*e, "Deleted")};
    if (!ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(getUpdateSQL(), std::move(values))) {
        ZKP_LOG_ERROR(base::format("Unable to update DB for: \u201c%@\u201d.", ZKPUtilities::shapeDescription(entity)));
        return false;
    }
    // The old associations must go first: the inserts are plain INSERTs, so writing the same code
    // again would otherwise add to the earlier set. If the delete fails, nothing is inserted.
    if (!deleteTaxRatesForTaxCode(idText(bindValue(*e, "Id")))) return false;
    return addTaxRatesForTaxCode(entity);
}

bool ZKPTaxCodeDA::deleteTaxRatesForTaxCode(const std::optional<std::string>& taxCodeId) {
    if (!taxCodeId) return true;
    auto manager = ZKPDBManager::sharedInstance();
    bool answer = true;
    // A failure for sales does not stop the purchase table from being cleared; it only turns the
    // answer to false.
    for (const auto kind : {kSales, kPurchase}) {
        if (manager->executeSQLUpdate(
                base::format("DELETE FROM %@_tax_taxcode_association_table_v3 WHERE taxCodeId=?", std::string(kind)),
                {base::Value(*taxCodeId)})) {
            continue;
        }
        ZKP_LOG_ERROR(base::format(
            "Unable to delete record for taxCodeID \u2018%@\u2019 from DB table \u2018%@_tax_taxcode_association_table_v3\u2019.",
            *taxCodeId, std::string(kind)));
        answer = false;
    }
    return answer;
}

bool ZKPTaxCodeDA::addTaxRatesForTaxCode(const base::Value& taxCode) {
    const auto* code = taxCode.asDictionary();
    if (!code) return true;
    auto manager = ZKPDBManager::sharedInstance();
    const base::Value id = bindValue(*code, "Id");
    bool answer = true;
    const std::pair<std::string_view, std::string_view> kinds[] = {{kSales, "SalesTaxRateList.TaxRateDetail"},
                                                                   {kPurchase, "PurchaseTaxRateList.TaxRateDetail"}};
    for (const auto& [kind, keyPath] : kinds) {
        // details points into this value, so it is kept in a local for the whole loop. A record
        // without the list has no rates of that kind, which is not an error.
        const base::Value list = base::valueForKeyPath(taxCode, keyPath);
        const auto* details = list.asArray();
        if (!details) continue;
        const std::string sql = base::format(
            "INSERT INTO %@_tax_taxcode_association_table_v3 (taxCodeId, taxId, applicability, taxOrder, "
            "taxOnTaxOrder) VALUES (?, ?, ?, ?, ?)",
            std::string(kind));
        for (const auto& detail : *details) {
            const auto* d = detail.asDictionary();
            // Stands in for an entry that is no dictionary, so the insert below can read its
            // fields without a null check. It is a named local because row only refers to it.
            const base::Dictionary empty;
            const base::Dictionary& row = d ? *d : empty;
            if (manager->executeSQLUpdate(
                    sql, {id, base::valueForKeyPath(detail, "TaxRateRef.value"),
                          base::Value(applicabilityFromType(textOf(bindValue(row, "TaxTypeApplicable")))),
                          bindValue(row, "TaxOrder"), bindValue(row, "TaxOnTaxOrder")})) {
                continue;
            }
            ZKP_LOG_ERROR(base::format(
                "Unable to insert record into DB table \u2018%@_tax_taxcode_association_table_v3\u2019 for JSON \u2018%@\u2019.",
                std::string(kind), ZKPUtilities::shapeDescription(detail)));
            answer = false;
            // Leaves only the inner loop. If the third of five sales rates fails, the first two
            // stay in the table, the last two are not tried, and the purchase rates still get
            // their turn.
            break;
        }
    }
    return answer;
}

// A missing type and any text other than these two, compared with exact letter case, give 0.
std::int64_t ZKPTaxCodeDA::applicabilityFromType(const std::optional<std::string>& type) {
    if (type == "TaxOnTax") return 1;
    if (type == "TaxOnAmountPlusTax") return 2;
    return 0;
}

bool ZKPTaxCodeDA::isDuplicateTaxCodeName(const ZKPSalesTaxCode& code) {
    ZKPQueryDescriptor descriptor;
    // NULL needs its own test, because deleted != 1 is not true for NULL and unmarked codes would
    // be left out.
    descriptor.setCondition("name=? AND (deleted IS NULL or deleted != 1)");
    auto found = getEntitiesWithDescriptor(descriptor, {code.name() ? base::Value(*code.name()) : base::Value()});
    // A failed query counts as no duplicate, the same as an empty result.
    if (!found || found->empty() || !found->front()) return false;
    // A code without an id cannot be the row that was found, so a match is a duplicate. With an
    // id, code 5 finding row 5 has only found itself, while finding row 8 is a duplicate.
    if (!code.internalId()) return true;
    return found->front()->internalId() != code.internalId();
}

bool ZKPTaxCodeDA::hasTaxCodes() {
    // Inactive codes do not count, so a table holding nothing but inactive or deleted codes gives
    // false.
    return ZKPDBManager::sharedInstance()->intForSQLQuery(
               "SELECT count(*) FROM salestaxcode_table_v3 WHERE active=1 AND (deleted IS NULL OR deleted!=1)") > 0;
}

std::optional<std::string> ZKPTaxCodeDA::tableName() const {
    ZKP_LOG_ERROR("Subclasses must implement the tableName method.");
    return std::nullopt;
}

namespace {
// Registers the class at static initialization with ZKPListEntitiesDA as its parent.
const auto registration = [] {
    base::ClassBuilder<ZKPTaxCodeDA, ZKPListEntitiesDA>::lazy("ZKPTaxCodeDA", [](auto&) {});
    return true;
}();
}  // namespace
