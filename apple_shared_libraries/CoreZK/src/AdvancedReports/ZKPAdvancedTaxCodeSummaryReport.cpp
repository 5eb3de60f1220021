/*
 * Builds the tax code picker lists straight from the database, one SQL query for each key, chosen
 * by the company's tax model. A calculation runs generateResult on the database queue, parks the
 * list in a shared holder, and lets the completion move it into the result object. A changed tax
 * code expires all keys together. The select columns and the field names in generateResult are
 * matched by position, so they must be changed in step.
 */
#include "AdvancedReports/ZKPAdvancedTaxCodeSummaryReport.h"

#include "base/BlockOperation.h"
#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPSalesTaxCode.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKPAdvancedTaxCodeSummaryReport, ZKPAdvancedReport>::lazy(
    "ZKPAdvancedTaxCodeSummaryReport", [](auto&) {});

// The NULL test is needed because in SQL NULL != 1 is not true, so a row whose deleted flag was
// never set would drop out. The parentheses keep the OR together when codesQuery appends a further
// AND.
constexpr const char* kActiveCodes =
    "salestaxcode_table_v3.active = 1 AND (salestaxcode_table_v3.deleted IS NULL OR salestaxcode_table_v3.deleted != 1)";

// The condition lands directly after kActiveCodes, so it must be empty or start with " AND ".
std::string codesQuery(std::string_view condition) {
    return std::string("SELECT salestaxcode_table_v3.id, salestaxcode_table_v3.name, salestaxcode_table_v3.descriptionText "
                       "FROM salestaxcode_table_v3 WHERE ") +
           kActiveCodes + std::string(condition) + " ORDER BY salestaxcode_table_v3.name ASC";
}

// EXISTS rather than a join keeps one row for each code: a code with three association rows is
// still listed once. The table name is pasted into the SQL, so it must be a fixed identifier, as
// in queryForKey.
std::string linkedCodesQuery(std::string_view associationTable) {
    const std::string t(associationTable);
    return codesQuery(" AND EXISTS (SELECT 1 FROM " + t + " WHERE " + t + ".taxCodeId = salestaxcode_table_v3.id)");
}

// Every active code with the exact sum of its sales tax rates (each rate once per association row; 0 for a
// code without rates).
std::string usCodesQuery() {
    // The sum is a subquery tied to the outer code, so a code without rates keeps its row and no
    // grouping is needed. Rates of 6 and 1.25 give 7.25. ZKP_financial_sum is not a standard SQL
    // function, so the connection must provide it. aggregateRate has to stay the fourth column,
    // where generateResult names it.
    return std::string(
               "SELECT salestaxcode_table_v3.id, salestaxcode_table_v3.name, salestaxcode_table_v3.descriptionText, "
               "(SELECT ZKP_financial_sum(salestax_table_v3.taxRate) FROM sales_tax_taxcode_association_table_v3 "
               "JOIN salestax_table_v3 ON salestax_table_v3.id = sales_tax_taxcode_association_table_v3.taxId "
               "WHERE sales_tax_taxcode_association_table_v3.taxCodeId = salestaxcode_table_v3.id) AS aggregateRate "
               "FROM salestaxcode_table_v3 WHERE ") +
           kActiveCodes + " ORDER BY salestaxcode_table_v3.name ASC";
}

// No query is an ordinary answer here, and generateResult turns it into a null list.
std::optional<std::string> queryForKey(std::string_view key, bool global) {
    if (global) {
        if (key == kAllTaxCodeSummaryListKey) return codesQuery("");
        if (key == kAllSalesTaxCodeSummaryListKey) return linkedCodesQuery("sales_tax_taxcode_association_table_v3");
        if (key == kAllPurchaseTaxCodeSummaryListKey)
            return linkedCodesQuery("purchase_tax_taxcode_association_table_v3");
        return std::nullopt;
    }
    // On the US model the full list and the sales list come from the same query, so they hold the
    // same codes; the purchase key falls through to no query.
    if (key == kAllTaxCodeSummaryListKey || key == kAllSalesTaxCodeSummaryListKey) return usCodesQuery();
    return std::nullopt;
}

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPAdvancedTaxCodeSummaryReport::allResultKeys() const {
    // Built once on first use and deliberately not deleted, so the returned reference stays valid
    // even while other statics are destroyed at exit.
    static const ResultKeySet* const keys =
        new ResultKeySet{std::string(kAllTaxCodeSummaryListKey), std::string(kAllSalesTaxCodeSummaryListKey),
                         std::string(kAllPurchaseTaxCodeSummaryListKey)};
    return *keys;
}

// The completion in beginCalculationForResultWithKey casts to this same class before it sets the
// list, so the two must agree.
ZKPAdvancedReportResultKlass ZKPAdvancedTaxCodeSummaryReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPAdvancedTaxCodeListSummaryResult>(); };
}

bool ZKPAdvancedTaxCodeSummaryReport::isGlobalTaxModel() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    // Without a configuration path the answer is false, which selects the US queries.
    return path && path->isGlobal();
}

std::shared_ptr<const ZKPAdvancedTaxCodeListSummaryResult::List> ZKPAdvancedTaxCodeSummaryReport::generateResult(
    std::string_view key) const {
    // Read once, so the query and the field list below follow the same model even if the
    // configuration changes meanwhile.
    const bool global = isGlobalTaxModel();
    const auto query = queryForKey(key, global);
    if (!query) return nullptr;
    std::vector<std::string> fields{"internalId", "name", "descriptionText"};
    // Only the US query selects a fourth column, so only then is a fourth name added.
    if (!global) fields.emplace_back("aggregateRate");
    auto rows = ZKPDBManager::sharedInstance()->queryForProperties(fields, ZKPAdvancedTaxCodeListReportSummary::runtimeClass,
                                                                   *query, {});
    // Null means the query failed, while a query that finds no codes gives an empty list; callers
    // can tell the two apart.
    if (!rows) return nullptr;
    auto list = std::make_shared<ZKPAdvancedTaxCodeListSummaryResult::List>();
    list->reserve(rows->size());
    // A null row or one of another class is skipped, so the list can be shorter than the rows but
    // holds no null entries.
    for (auto& row : *rows)
        if (auto summary = std::dynamic_pointer_cast<ZKPAdvancedTaxCodeListReportSummary>(row))
            list->push_back(std::move(summary));
    return list;
}

void ZKPAdvancedTaxCodeSummaryReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    if (!allResultKeys().contains(key)) return;
    using List = ZKPAdvancedTaxCodeListSummaryResult::List;
    // The captured pointer keeps the report alive until the queued work has run. shared_from_this
    // requires that the report is already owned by a shared_ptr.
    auto self = std::static_pointer_cast<ZKPAdvancedTaxCodeSummaryReport>(shared_from_this());
    // The list, handed from the DB queue to the completion (which runs after it, on the main queue).
    auto outcome = std::make_shared<std::shared_ptr<const List>>();
    calculateOnDatabaseQueue(
        key,
        [self, key, outcome](base::Operation&) {
            *outcome = self->generateResult(key);
            // Returned even when the list is null, so that a missing or failed query is told by
            // the result's absent list and not by this return value.
            return true;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto result = std::dynamic_pointer_cast<ZKPAdvancedTaxCodeListSummaryResult>(value))
                result->setList(*outcome);
        });
}

void ZKPAdvancedTaxCodeSummaryReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/false);
}

void ZKPAdvancedTaxCodeSummaryReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    // The order of the tests matters: the null check guards the two calls after it. An unknown or
    // empty change list is taken as touching everything, whereas one that names only other entity
    // types leaves the keys alone.
    if (!list || list->checkEmpty() || list->containsEntityType(ZKPEntityBase::entityTypeOf<ZKPSalesTaxCode>()))
        reportResultExpiredForKey(std::nullopt);
}
