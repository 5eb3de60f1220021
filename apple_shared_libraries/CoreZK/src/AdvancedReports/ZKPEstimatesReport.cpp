/*
 * Builds the estimates lists, one for all estimates and one for each of four statuses. queryForKey
 * gathers the filter, status and search of a key into a Query, and asyncGenerateResult works from
 * that alone: it joins the search hits if there are any, writes the sorted ids and statuses to the
 * list table, counts them and returns the data source that reads the table. Cancellation is tested
 * before each database step and yields a null result.
 */
#include "AdvancedReports/ZKPEstimatesReport.h"

#include "AdvancedReports/ZKPEstimatesReportResult.h"
#include "AdvancedReports/ZKPEstimatesReportResultDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Operation.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPEstimate.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPEstimatesReport, ZKPSalesTransactionReport>::lazy(
    "ZKPEstimatesReport", [](auto&) {});

// The four status words in table order, then any other status (or none).
constexpr const char* kStatusRank =
    "CASE estimate_table_v3.status WHEN 'Accepted' THEN 0 WHEN 'Closed' THEN 1 WHEN 'Pending' THEN 2 WHEN 'Rejected' "
    "THEN 3 ELSE 4 END ASC";
}  // namespace

// The set is built at the first call and never deleted, so the returned reference stays valid
// until the process ends.
const ZKPAdvancedReport::ResultKeySet& ZKPEstimatesReport::allResultKeys() const {
    static const ResultKeySet* const keys =
        new ResultKeySet{std::string(kAllEstimatesListKey), std::string(kPendingEstimatesListKey),
                         std::string(kAcceptedEstimatesListKey), std::string(kClosedEstimatesListKey),
                         std::string(kRejectedEstimatesListKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPEstimatesReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPEstimatesReportResult>(); };
}

std::optional<std::string> ZKPEstimatesReport::statusForResultKey(std::string_view key) {
    if (key == kPendingEstimatesListKey) return std::string(kZKPBillableTransactionPendingStateKey);
    if (key == kAcceptedEstimatesListKey) return std::string(ZKPEstimate::kStatusAccepted);
    if (key == kClosedEstimatesListKey) return std::string(ZKPEstimate::kStatusClosed);
    if (key == kRejectedEstimatesListKey) return std::string(ZKPEstimate::kStatusRejected);
    // The key of the full list ends here, as does an unknown key; without a status the query adds
    // no status condition.
    return std::nullopt;
}

// The text is appended straight after a complete WHERE condition, so it must be empty or begin
// with its own AND.
std::string ZKPEstimatesReport::currentFilterSQL() const { return dateConditionForTable("estimate_table_v3"); }

// The term is not used in the text: the match expression travels separately in Query::match and is
// handed to joinSearchedIds beside this query.
std::string ZKPEstimatesReport::ftsSearchQueryForTerm(std::string_view) {
    return searchQueryForTables("estimate_table_v3", "estimate_fts_table_v3", "estimate_lineitemtable_v3");
}

ZKPEstimatesReport::Query ZKPEstimatesReport::queryForKey(const std::string& key) const {
    // Reads the report's filter state now, so the generating function, which has no report to ask,
    // is unaffected by later filter changes. The search query stays empty unless there is a match
    // expression.
    Query query{key, statusForResultKey(key), currentFilterSQL(), currentMatchExpression(), {}};
    if (query.match) query.searchQuery = ftsSearchQueryForTerm(*query.match);
    return query;
}

ZKPSalesTransactionReport::GenerateBlock ZKPEstimatesReport::blockToGenerateResultForKey(
    const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) {
    return generateBlock(queryForKey(key), customerHierarchy, &asyncGenerateResult);
}

std::shared_ptr<ZKPEstimatesReportResultDataSource> ZKPEstimatesReport::asyncGenerateResult(
    const Query& query, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const base::Operation& operation) {
    // A null result stands for a cancelled run. The test is repeated before each query so that a
    // cancelled run starts no further one; a cancel during the last query still returns the data
    // source.
    if (operation.isCancelled()) return nullptr;
    auto dataSource = newDataSource<ZKPEstimatesReportResultDataSource>(query.key, customerHierarchy);
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    // The hierarchy stays registered, and alive, while the queries run.
    const ZKPSQLObjectRegistry::Registration hierarchy =
        customerHierarchy ? ZKPSQLObjectRegistry::Registration(customerHierarchy) : ZKPSQLObjectRegistry::Registration();

    // Stays empty without a search, which leaves the main query unrestricted by ids.
    std::string searchJoin;
    if (!query.searchQuery.empty() && query.match) {
        if (operation.isCancelled()) return nullptr;
        searchJoin = joinSearchedIds(*dataSource, kSearchedEstimateIdsTable, query.searchQuery, *query.match,
                                     hierarchy.handle(), "estimate_table_v3");
        timer.logLapWithDescription("creating estimates search table done");
    }
    // The status is bound as an argument, not written into the SQL, so the placeholder and its
    // value must be added together.
    std::vector<base::Value> arguments;
    std::string statusCondition;
    if (query.status) {
        statusCondition = " AND estimate_table_v3.status = ?";
        arguments.emplace_back(*query.status);
    }
    if (operation.isCancelled()) return nullptr;
    // The inner join drops estimates whose customer is missing or inactive. The deleted test names
    // NULL because "!= 1" alone is not true for NULL and would lose those rows. Ordering by
    // kStatusRank first keeps each status in one contiguous run of the table, with other statuses
    // last.
    const std::string table = dataSource->listTableName();
    (void)db->createOrReplaceTableWithName(
        table,
        "SELECT estimate_table_v3.id AS txnId, estimate_table_v3.status AS estimateStatus FROM estimate_table_v3" +
            searchJoin +
            " INNER JOIN customer_table_v3 ON estimate_table_v3.customerId = customer_table_v3.id WHERE "
            "(estimate_table_v3.deleted IS NULL OR estimate_table_v3.deleted != 1) AND customer_table_v3.active = 1 " +
            query.filterSQL + statusCondition + " ORDER BY " + kStatusRank +
            ", estimate_table_v3.txnDate DESC, estimate_table_v3.totalAmount DESC, estimate_table_v3.estimateNumber "
            "DESC, customer_table_v3.name ASC",
        std::move(arguments));
    timer.logLapWithDescription("creating all estimates table done");

    if (operation.isCancelled()) return nullptr;
    // Counts the whole table, so it includes rows whose status is none of the four counted below.
    dataSource->setRowCount(db->intForSQLQuery("SELECT count(*) FROM " + table));
    if (operation.isCancelled()) return nullptr;
    const auto groups =
        db->queryForStringsUsingSQL("SELECT estimateStatus, count(*) FROM " + table + " GROUP BY estimateStatus");
    // The strings come as a flat run of status and count pairs: "Accepted", "4", "Pending", "2"
    // sets the accepted count to 4 at i = 0 and the pending count to 2 at i = 2. Testing i + 1
    // against the size also holds for an empty result, where size() - 1 would wrap around. A
    // status without rows has no pair, so its setter is not called.
    for (std::size_t i = 0; i + 1 < groups.size(); i += 2) {
        const std::int64_t count = std::stoll(groups[i + 1]);
        const std::string& status = groups[i];
        if (status == ZKPEstimate::kStatusAccepted) dataSource->setAcceptedCount(count);
        else if (status == ZKPEstimate::kStatusClosed) dataSource->setClosedCount(count);
        else if (status == kZKPBillableTransactionPendingStateKey) dataSource->setPendingCount(count);
        else if (status == ZKPEstimate::kStatusRejected) dataSource->setRejectedCount(count);
    }
    timer.logLapWithDescription("calculating count done");
    timer.logLapWithDescription("completed generating temp table and counting results");
    (void)dataSource->sectionTypes();  // built before the result is published
    return dataSource;
}

// Whichever upstream key expired, the expiry is reported without a key, since the estimates lists
// do not map to single upstream results.
void ZKPEstimatesReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&, const std::string&) {
    reportResultExpiredForKey(std::nullopt);
}
