/*
 * Builds the list of received payments as a table of ordered ids plus a row count. The report
 * first copies its filter and search state into a Query, and the generated block hands that copy
 * to the static asyncGenerateResult, which never reads the report itself. The calculation
 * optionally prepares a search table, writes the list table and counts it, checking for
 * cancellation between steps. A cancelled run returns null.
 */
#include "AdvancedReports/ZKPPaymentsReport.h"

#include "AdvancedReports/ZKPPaymentsReportResult.h"
#include "AdvancedReports/ZKPPaymentsReportResultDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Operation.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPaymentsReport, ZKPSalesTransactionReport>::lazy("ZKPPaymentsReport", [](auto&) {});
}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPPaymentsReport::allResultKeys() const {
    // Allocated once and never freed, so the returned reference stays valid even during static
    // destruction at exit.
    static const ResultKeySet* const keys = new ResultKeySet{std::string(kPaymentsReportAllPaymentsKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPPaymentsReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPPaymentsReportResult>(); };
}

std::string ZKPPaymentsReport::currentFilterSQL() const { return dateConditionForTable("received_payment_table_v3"); }

// The term is ignored because the query text is the same for every search; the MATCH expression is
// bound when the query runs.
std::string ZKPPaymentsReport::ftsSearchQueryForTerm(std::string_view) {
    return searchQueryForTables("received_payment_table_v3", "received_payment_fts_table_v3", {});
}

// Leaves searchQuery empty when there is no match expression, which makes the calculation skip the
// search step.
ZKPPaymentsReport::Query ZKPPaymentsReport::queryForKey(const std::string& key) const {
    Query query{key, currentFilterSQL(), currentMatchExpression(), {}};
    if (query.match) query.searchQuery = ftsSearchQueryForTerm(*query.match);
    return query;
}

ZKPSalesTransactionReport::GenerateBlock ZKPPaymentsReport::blockToGenerateResultForKey(
    const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) {
    return generateBlock(queryForKey(key), customerHierarchy, &asyncGenerateResult);
}

std::shared_ptr<ZKPPaymentsReportResultDataSource> ZKPPaymentsReport::asyncGenerateResult(
    const Query& query, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    auto dataSource = newDataSource<ZKPPaymentsReportResultDataSource>(query.key, customerHierarchy);
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    // The hierarchy stays registered, and alive, while the queries run.
    const ZKPSQLObjectRegistry::Registration hierarchy =
        customerHierarchy ? ZKPSQLObjectRegistry::Registration(customerHierarchy) : ZKPSQLObjectRegistry::Registration();

    // Stays empty without a search, so the main query below then runs with no extra join.
    std::string searchJoin;
    if (!query.searchQuery.empty() && query.match) {
        if (operation.isCancelled()) return nullptr;
        // Passes the handle of the registered hierarchy to the search query, so the registration
        // has to be made before this call and outlive it.
        searchJoin = joinSearchedIds(*dataSource, kSearchedPaymentIdsTable, query.searchQuery, *query.match,
                                     hierarchy.handle(), "received_payment_table_v3");
        timer.logLapWithDescription("creating payments search table done");
    }
    if (operation.isCancelled()) return nullptr;
    const std::string table = dataSource->listTableName();
    // Sorting happens while the table is written, so the ids are stored in display order: of two
    // payments on one day, 80 precedes 50, and the customer name breaks remaining ties. The NULL
    // test is needed because NULL != 1 is not true in SQL and would drop those payments. The inner
    // join leaves out payments without an active customer. filterSQL follows a complete condition,
    // so it must be empty or begin with AND.
    timer.logLapWithDescription("Starting temp table query");
    (void)db->createOrReplaceTableWithName(
        table,
        "SELECT received_payment_table_v3.id AS txnId FROM received_payment_table_v3" + searchJoin +
            " INNER JOIN customer_table_v3 ON received_payment_table_v3.customerId = customer_table_v3.id WHERE "
            "(received_payment_table_v3.deleted IS NULL OR received_payment_table_v3.deleted != 1) AND "
            "customer_table_v3.active = 1 " +
            query.filterSQL +
            " ORDER BY received_payment_table_v3.txnDate DESC, received_payment_table_v3.totalAmount DESC, "
            "customer_table_v3.name ASC",
        {});
    timer.logLapWithDescription("temp table created");
    if (operation.isCancelled()) return nullptr;
    // Counting the finished table avoids repeating the joins and gives exactly the number of
    // stored ids.
    dataSource->setRowCount(db->intForSQLQuery("SELECT count(*) FROM " + table));
    timer.logLapWithDescription("main query done");
    return dataSource;
}

// There is a single result key, so any upstream expiry invalidates it, whichever report or key
// caused it.
void ZKPPaymentsReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&, const std::string&) {
    reportResultExpiredForKey(std::string(kPaymentsReportAllPaymentsKey));
}
