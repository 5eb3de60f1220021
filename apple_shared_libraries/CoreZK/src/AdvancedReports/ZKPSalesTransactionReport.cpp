/*
 * Runs the calculation common to the sales transaction reports and builds the SQL pieces they
 * share. A calculation first requests the customer hierarchy; its arrival leads to a closure from
 * blockToGenerateResultForKey, which runs on the database queue and passes its data source to the
 * completion through a shared holder. A changed filter or changed entities expire the results. The
 * search text uses two numbered parameters, so searchQueryForTables and searchArguments have to
 * change together.
 */
#include "AdvancedReports/ZKPSalesTransactionReport.h"

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"
#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPSalesTransactionReport, ZKPAdvancedReport>::lazy(
    "ZKPSalesTransactionReport", [](auto&) {});

const std::string kCustomerHierarchyKey(kSharedResultKey_CustomerHierarchy);
}  // namespace

void ZKPSalesTransactionReport::setupUpstreamReports() { registerForGlobalSharedUpstreamResultKey(kCustomerHierarchyKey); }

void ZKPSalesTransactionReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    // Without a hierarchy registration there is nothing to wait on: such a report lists nothing.
    if (!cacheKey() || *cacheKey() == kCacheKey_SharedLookup) {
        // Processing was already reported as begun, so this path reports it finished as well, with
        // an empty value.
        reportProcessingDidFinishForKey(key, {});
        return;
    }
    // Held weakly so that a pending hierarchy request does not keep the report alive; if the
    // report is gone when the answer comes, the callback does nothing.
    std::weak_ptr<ZKPSalesTransactionReport> weakSelf =
        std::static_pointer_cast<ZKPSalesTransactionReport>(shared_from_this());
    requestUpstreamResultsWithKeys(
        {kCustomerHierarchyKey}, key, true,
        [weakSelf](const std::string& downstreamKey, const UpstreamResultRequestInfo::ResultsByKey& results) {
            auto self = weakSelf.lock();
            if (!self) return;
            std::shared_ptr<const ZKPHierarchy> customers;
            // A missing hierarchy, or a value of another class, leaves customers null, and the
            // calculation still goes ahead.
            if (auto found = results.find(kCustomerHierarchyKey); found != results.end())
                if (auto value = std::dynamic_pointer_cast<ZKPCustomerHierarchyResult>(found->second))
                    customers = value->customerDictionary();
            self->continueCalculationForResultWithKey(downstreamKey, customers);
        });
}

void ZKPSalesTransactionReport::continueCalculationForResultWithKey(
    const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) {
    // The closure is made before the work is queued, so what it captures of the filter dates from
    // this moment and not from when the operation runs.
    auto block = blockToGenerateResultForKey(key, customerHierarchy);
    // The closure's answer, handed from the DB queue to the completion, which runs after it.
    auto outcome = std::make_shared<std::shared_ptr<ZKPSalesTransactionReportDataSource>>();
    calculateOnDatabaseQueue(
        key,
        [block = std::move(block), outcome](base::Operation& running) {
            // An empty closure, or one that stopped early, leaves the outcome null; the step
            // answers true in both cases.
            if (block) *outcome = block(running);
            return true;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto grouped = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(value))
                grouped->populateResultValueFrom(*outcome);
        });
}

ZKPSalesTransactionReport::GenerateBlock ZKPSalesTransactionReport::blockToGenerateResultForKey(
    const std::string&, const std::shared_ptr<const ZKPHierarchy>&) {
    return {};
}

void ZKPSalesTransactionReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/true);
}

void ZKPSalesTransactionReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    if (!currentFilterDiffersFrom(previous)) return;
    reportResultExpiredForKey(std::nullopt);
}

void ZKPSalesTransactionReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    // A null list sets expire here, and the short-circuit in the loop below then keeps list from
    // being dereferenced. For sales receipts, a list naming only "customer" expires the results
    // too, since customers affect which receipts are listed.
    bool expire = !list || list->checkEmpty();
    for (const auto& type : staleEntityTypes()) expire = expire || list->containsEntityType(type);
    if (expire) reportResultExpiredForKey(std::nullopt);
}

std::string ZKPSalesTransactionReport::dateConditionForTable(std::string_view table) const {
    const auto filter = currentFilter();
    if (!filter) return {};
    const auto start = filter->startDateInclusive();
    const auto end = filter->endDateInclusive();
    if (!start || !end) return {};
    // Start 1000 and end 2000 on salesreceipt_table_v3 give "AND salesreceipt_table_v3.txnDate
    // BETWEEN 1000.000000 AND 2000.000000". The text begins with AND, so it can only follow
    // another condition, and as it holds no placeholders it leaves the numbering of ?1 and ?2
    // alone.
    return base::format("AND %@.txnDate BETWEEN %f AND %f", std::string(table), start->timeIntervalSince1970(),
                        end->timeIntervalSince1970());
}

std::optional<std::string> ZKPSalesTransactionReport::currentMatchExpression() const {
    const auto filter = currentFilter();
    const auto term = filter ? filter->searchTerm() : std::nullopt;
    if (!term || term->empty()) return std::nullopt;
    return convertToFTSSearchTerm(*term);
}

std::string ZKPSalesTransactionReport::searchQueryForTables(std::string_view table, std::string_view ftsTable,
                                                           std::string_view lineTable) {
    const std::string t(table), fts(ftsTable), lines(lineTable);
    // Used twice below, once for the transaction's own customer and once for the root parent. It
    // matches the name column alone, whereas the transaction and item searches match their whole
    // full-text row.
    constexpr const char* kCustomersNamed =
        "SELECT customer_table_v3.id FROM customer_table_v3 WHERE customer_table_v3.rowid IN (SELECT docid FROM "
        "customer_fts_table_v3 WHERE customer_fts_table_v3.name MATCH ?2)";
    std::string own = "SELECT " + t + ".id FROM " + t + " WHERE " + t + ".rowid IN (SELECT docid FROM " + fts +
                      " WHERE " + fts + " MATCH ?2)";
    // Items are found first and then the lines that use them; UNION adds those lines' transaction
    // ids to the direct matches.
    if (!lines.empty())
        own += " UNION SELECT " + lines + ".transactionId FROM " + lines + " WHERE " + lines +
               ".itemId IN (SELECT item_table_v3.id FROM item_table_v3 WHERE item_table_v3.rowid IN (SELECT docid "
               "FROM item_fts_table_v3 WHERE item_fts_table_v3 MATCH ?2))";
    // Selecting from the main table by id gives one row for a transaction that matches in several
    // ways, so a join on the result does not repeat it. The txnId alias is the column
    // joinSearchedIds joins on.
    return "SELECT " + t + ".id AS txnId FROM " + t + " WHERE " + t + ".id IN (" + own + ") OR " + t +
           ".customerId IN (" + kCustomersNamed + ") OR ZKP_get_root_parent(" + t + ".customerId, ?1) IN (" +
           kCustomersNamed + ")";
}

// The order is fixed by the placeholders: the handle is ?1 and the expression ?2. Being numbered,
// ?2 is bound once although the text can use it four times.
std::vector<base::Value> ZKPSalesTransactionReport::searchArguments(std::int64_t hierarchyHandle, const std::string& match) {
    return {base::Value(hierarchyHandle), base::Value(match)};
}

std::string ZKPSalesTransactionReport::joinSearchedIds(ZKPSalesTransactionReportDataSource& dataSource,
                                                       std::string_view baseName,
                                                       const std::string& searchQuery,
                                                       const std::string& match, std::int64_t hierarchyHandle,
                                                       std::string_view mainTable) {
    // The table is filled before the join text is returned, so the caller can run its own query
    // straight away. The leading space in that text lets it be appended directly after a table
    // name.
    const std::string searchTable = dataSource.tableNameForBaseName(baseName);
    (void)ZKPDBManager::sharedInstance()->createOrReplaceTableWithName(
        searchTable, searchQuery, searchArguments(hierarchyHandle, match));
    return " INNER JOIN " + searchTable + " ON " + searchTable + ".txnId = " + std::string(mainTable) + ".id";
}
