/*
 * Calculates the sales receipts list. The filter's date and search conditions are captured in a
 * Query, the ids of the matching receipts are written in sorted order to the data source's work
 * table, and their count is stored with the data source. The rows' other fields are read later,
 * through that table. The calculation is static and works from its arguments, so it does not read
 * the report object while it runs, and it checks for cancellation between its database steps.
 */
#include "AdvancedReports/ZKPSalesReceiptsReport.h"

#include "AdvancedReports/ZKPSalesReceiptsReportResult.h"
#include "AdvancedReports/ZKPSalesReceiptsReportResultDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Operation.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPSalesReceiptsReport, ZKPSalesTransactionReport>::lazy(
    "ZKPSalesReceiptsReport", [](auto&) {});
}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPSalesReceiptsReport::allResultKeys() const {
    // Built on first use and never freed, so the returned reference stays valid until the process
    // ends, static destruction included.
    static const ResultKeySet* const keys = new ResultKeySet{std::string(kAllSalesReceiptsListKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPSalesReceiptsReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPSalesReceiptsReportResult>(); };
}

std::string ZKPSalesReceiptsReport::currentFilterSQL() const { return dateConditionForTable("salesreceipt_table_v3"); }

// Date text and search term are both read here, so a filter change after this point does not alter
// a calculation already made.
ZKPSalesReceiptsReport::Query ZKPSalesReceiptsReport::queryForKey(const std::string& key) const {
    return Query{key, currentFilterSQL(), currentMatchExpression()};
}

ZKPSalesTransactionReport::GenerateBlock ZKPSalesReceiptsReport::blockToGenerateResultForKey(
    const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) {
    return generateBlock(queryForKey(key), customerHierarchy, &asyncGenerateResult);
}

std::shared_ptr<ZKPSalesReceiptsReportResultDataSource> ZKPSalesReceiptsReport::asyncGenerateResult(
    const Query& query, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    auto dataSource = newDataSource<ZKPSalesReceiptsReportResultDataSource>(query.key, customerHierarchy);
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    // The hierarchy stays registered, and alive, while the queries run.
    const ZKPSQLObjectRegistry::Registration hierarchy =
        customerHierarchy ? ZKPSQLObjectRegistry::Registration(customerHierarchy) : ZKPSQLObjectRegistry::Registration();

    // Without a search the condition is the constant 1, which keeps the "AND" parts that follow
    // valid. The statement then has no placeholders, since the dates are written in as literals,
    // and the argument list stays empty.
    std::string searchCondition = "1";
    std::vector<base::Value> arguments;
    if (query.match) {
        searchCondition = "salesreceipt_table_v3.id IN (" +
                          searchQueryForTables("salesreceipt_table_v3", "salesreceipt_fts_table_v3",
                                               "salesreceipt_lineitemtable_v3") +
                          ")";
        // The handle comes from the registration above, which must therefore outlive the statement
        // that passes it to ZKP_get_root_parent.
        arguments = searchArguments(hierarchy.handle(), *query.match);
    }
    if (operation.isCancelled()) return nullptr;
    // The sort matters beyond display: the data source turns rowid 1 into index 0, so the order in
    // which ids enter the table is the order of the list. The LEFT JOIN keeps receipts that have
    // no customer, while a customerId with no customer row is dropped, because its active column
    // is NULL and NULL = 1 is not true.
    const std::string table = dataSource->listTableName();
    (void)db->createOrReplaceTableWithName(
        table,
        "SELECT salesreceipt_table_v3.id AS txnId FROM salesreceipt_table_v3 LEFT JOIN customer_table_v3 ON "
        "salesreceipt_table_v3.customerId = customer_table_v3.id WHERE " +
            searchCondition +
            " AND (salesreceipt_table_v3.deleted IS NULL OR salesreceipt_table_v3.deleted != 1) AND "
            "(salesreceipt_table_v3.customerId IS NULL OR customer_table_v3.active = 1) " +
            query.filterSQL +
            " ORDER BY salesreceipt_table_v3.txnDate DESC, salesreceipt_table_v3.totalAmount DESC, "
            "salesreceipt_table_v3.salesReceiptNumber DESC, customer_table_v3.name ASC",
        std::move(arguments));
    timer.logLapWithDescription("creating all sales receipts table done");
    if (operation.isCancelled()) return nullptr;
    // This count decides the shape of the list: 12 ids give one section of 12 rows, 0 ids give no
    // section.
    dataSource->setRowCount(db->intForSQLQuery("SELECT count(*) FROM " + table));
    timer.logLapWithDescription("calculating count done");
    timer.logLapWithDescription("completed generating temp table and counting results");
    return dataSource;
}

void ZKPSalesReceiptsReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&, const std::string&) {
    reportResultExpiredForKey(std::string(kAllSalesReceiptsListKey));
}
