/*
 * Turns a result key, the current filter and an optional search into a data source backed by work
 * tables. The filter and search are captured as SQL text when the block is made; the block then
 * picks the data source type, builds the search table, builds the work tables from it, and reads
 * counts and sums. That order matters, because later statements join the earlier tables and the
 * summary's section depends on its count. Cancellation is tested between the steps and ends the
 * calculation with a null result, while a query that returns too few values leaves the data
 * source's figures as they were.
 */
#include "AdvancedReports/ZKPInvoicesReport.h"

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"
#include "AdvancedReports/ZKPInvoiceReportFilter.h"
#include "AdvancedReports/ZKPInvoiceReportListResultDataSource.h"
#include "AdvancedReports/ZKPInvoiceReportSummaryResultDataSource.h"
#include "AdvancedReports/ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource.h"
#include "AdvancedReports/ZKPInvoiceSummaryByCustomerReportObject.h"
#include "AdvancedReports/ZKPInvoiceSummaryByMonthReportObject.h"
#include "AdvancedReports/ZKPInvoicesReportCountAndBalanceResult.h"
#include "AdvancedReports/ZKPInvoicesReportResult.h"
#include "AdvancedReports/ZKPInvoicesReportSummaryResult.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPInvoicesReport, ZKPSalesTransactionReport>::lazy("ZKPInvoicesReport", [](auto&) {});

// Live invoices whose amounts read as decimals: a damaged row drops out of every result, with a log line,
// instead of failing the sums.
constexpr const char* kNotDeleted =
    "(invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted != 1) AND "
    "ZKP_is_decimal(invoice_table_v3.totalAmount, 'invoice', invoice_table_v3.id) AND "
    "ZKP_is_decimal(invoice_table_v3.balance, 'invoice', invoice_table_v3.id)";
// Lengths in seconds, added to or taken from today's noon. The forward limits are one day longer
// than the periods they close: an invoice due in 7 days lies below today plus 8 days, and one due
// in 30 days below today plus 31.
constexpr double kEightDays = 691200;
constexpr double kThirtyOneDays = 2678400;
constexpr double kSixtyDays = 5184000;
constexpr double kThirtyDays = 2592000;

using ListSource = ZKPInvoiceReportListResultDataSource;
using SummarySource = ZKPInvoiceReportSummaryResultDataSource;
using TotalsSource = ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource;

// Tells the five list keys from every other key; asyncGenerateResult() builds list tables for
// these alone.
bool isListKey(std::string_view key) {
    return key == kAllInvoicesListKey || key == kOpenInvoicesListKey || key == kOverdueInvoicesListKey ||
           key == kPaidInvoicesListKey || key == kOverdueAndOpenInvoicesListKey;
}

// The buckets of an aging query, three values a row (bucket, count, balance): `assign` takes each
// bucket number 1 to 3 with its count and balance.
template <class Assign>
void readBuckets(const std::vector<base::Decimal>& values, Assign assign) {
    // Takes complete triples and ignores a remainder: with 7 values it reads two rows and leaves
    // the last value out.
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        const std::int64_t bucket = values[i].toInt64();
        // Other bucket numbers are skipped, so `assign` can rely on 1, 2 or 3.
        if (bucket >= 1 && bucket <= 3) assign(bucket, values[i + 1].toInt64(), values[i + 2]);
    }
}

// The summary table's totals: the sum of the totals, of the open balances, and the row count.
void readSummaryTotals(ZKPDBManager& db, SummarySource& source, const std::string& table,
                       const base::Operation& operation) {
    // One row of three values in a fixed order, which the assignments below rely on.
    const auto values = db.queryForDecimalNumbersUsingSQL(
        "SELECT ZKP_financial_sum(" + table + ".totalAmount) AS totalAmount, ZKP_financial_sum(" + table +
        ".totalOpenBalance) AS totalOpenBalance, COUNT(*) AS itemCount FROM " + table);
    // A cancelled operation or an incomplete row leaves the totals and the item count untouched,
    // and with a count of 0 the summary has no section.
    if (operation.isCancelled() || values.size() <= 2) return;
    source.setTotalAmount(values[0]);
    source.setTotalOpenBalance(values[1]);
    source.setItemCount(values[2].toInt64());
}

}  // namespace

// ---- Keys and engine hooks

const ZKPAdvancedReport::ResultKeySet& ZKPInvoicesReport::allResultKeys() const {
    // Built once on the first call and never deleted, so the returned reference stays valid for
    // the life of the process.
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kAllInvoicesListKey),          std::string(kOpenInvoicesListKey),
        std::string(kOverdueInvoicesListKey),      std::string(kPaidInvoicesListKey),
        std::string(kOverdueAndOpenInvoicesListKey), std::string(kInvoiceSummaryByCustomerKey),
        std::string(kInvoiceSummaryByMonthKey),    std::string(kInvoiceSummaryByOpenAndOverdueKey)};
    return *keys;
}

// The result class has to suit the data source that asyncGenerateResult() makes for the same key,
// so a new key needs a branch in both places.
ZKPAdvancedReportResultKlass ZKPInvoicesReport::reportResultKlassForKey(std::string_view key) const {
    if (key == kInvoiceSummaryByCustomerKey || key == kInvoiceSummaryByMonthKey)
        return [] { return std::make_shared<ZKPInvoicesReportSummaryResult>(); };
    if (key == kInvoiceSummaryByOpenAndOverdueKey)
        return [] { return std::make_shared<ZKPInvoicesReportCountAndBalanceResult>(); };
    // The list result also serves as the fallback for a key that is not known here.
    return [] { return std::make_shared<ZKPInvoicesReportResult>(); };
}

// Results use more than invoices: the customer summary and the paid list join the customer table,
// and the search text can reach an invoice through its items.
std::vector<std::string> ZKPInvoicesReport::staleEntityTypes() const { return {"invoice", "customer", "item"}; }

void ZKPInvoicesReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&,
                                                      const std::string& key) {
    // The data sources hold the hierarchy they were calculated with and searches resolve top-level
    // customers through it, so a new hierarchy outdates the results. No single key is named
    // because this concerns more than one of them.
    if (key == kSharedResultKey_CustomerHierarchy) reportResultExpiredForKey(std::nullopt);
}

// ---- Filter and search

std::string ZKPInvoicesReport::currentFilterSQL() const {
    // A filter of another class, or none, restricts nothing.
    const auto filter = std::dynamic_pointer_cast<ZKPInvoiceReportFilter>(currentFilter());
    if (!filter) return {};
    // Each fragment starts with AND, so the text can only follow an existing WHERE condition.
    std::string sql;
    const auto start = filter->startDateInclusive();
    const auto end = filter->endDateInclusive();
    // The range needs both ends; with just one of them no date condition is added. BETWEEN
    // includes both ends.
    if (start && end)
        sql += base::format(" AND (invoice_table_v3.txnDate BETWEEN %f AND %f) ", start->timeIntervalSince1970(),
                            end->timeIntervalSince1970());
    const auto dueStart = filter->dueStartDateInclusive();
    const auto dueEnd = filter->dueEndDateInclusive();
    // An invoice without a due date fails BETWEEN, so a due date range also leaves out undated
    // invoices.
    if (dueStart && dueEnd)
        sql += base::format(" AND (invoice_table_v3.dueDate BETWEEN %f AND %f) ", dueStart->timeIntervalSince1970(),
                            dueEnd->timeIntervalSince1970());
    if (filter->includeOnlyOpenInvoices()) sql += " AND (invoice_table_v3.balance>0)";
    return sql;
}

// Used by the summary by customer; the summary by month is ordered by its month number instead.
// The names are column aliases of the customer query.
std::string ZKPInvoicesReport::currentSummaryOrderByClause() const {
    const auto filter = std::dynamic_pointer_cast<ZKPInvoiceReportFilter>(currentFilter());
    return filter && filter->includeOnlyOpenInvoices() ? "ORDER BY totalOpenBalance DESC" : "ORDER BY totalAmount DESC";
}

// Takes one snapshot of everything a calculation needs from the report, so that the calculation
// itself does not read the report's state.
ZKPInvoicesReport::Query ZKPInvoicesReport::currentQuery() const {
    Query query;
    query.filterSQL = currentFilterSQL();
    query.orderByClause = currentSummaryOrderByClause();
    // Without a search both search fields stay empty, and an empty search query is what later
    // means "no search".
    if (auto match = currentMatchExpression(); match && !match->empty()) {
        query.searchQuery = ftsSearchQueryForTerm(*match);
        // Moved out last, because the line before still reads the expression.
        query.searchTerm = std::move(*match);
    }
    return query;
}

namespace {
constexpr const char* kCustomersNamed =
    "SELECT customer_table_v3.id FROM customer_table_v3 WHERE customer_table_v3.rowid IN (SELECT docid FROM "
    "customer_fts_table_v3 WHERE customer_fts_table_v3.name MATCH ?2)";
}  // namespace

// The term is not written into the SQL; it is bound as a parameter when the search table is
// created.
std::string ZKPInvoicesReport::ftsSearchQueryForTerm(std::string_view) {
    return searchQueryForTables("invoice_table_v3", "invoice_fts_table_v3", "invoice_lineitemtable_v3");
}

// The same search with the id column named txnId, the name the work tables use.
std::string ZKPInvoicesReport::ftsSearchQueryForTermNew(std::string_view term) {
    return ftsSearchQueryForTermV3(term, "txnId");
}

// Finds invoices in three ways: by their own text, by the items on their lines, and by customer.
// Parameter ?2 is the search expression and ?1 is the handle through which ZKP_get_root_parent
// reaches the hierarchy.
std::string ZKPInvoicesReport::ftsSearchQueryForTermV3(std::string_view, std::string_view columnName) {
    // The column name comes from the calling code, never from outside.
    const std::string as = " AS " + std::string(columnName);
    // UNION removes duplicates, so an invoice matched both by its own text and by an item is
    // returned once. A query that joined these ids and summed would otherwise count its balance
    // twice. The last condition adds the invoices held by the top-level customer of a customer
    // whose name matches.
    return "SELECT invoice_table_v3.id" + as +
           " FROM invoice_table_v3 WHERE invoice_table_v3.rowid IN (SELECT docid FROM invoice_fts_table_v3 WHERE "
           "invoice_fts_table_v3 MATCH ?2) UNION SELECT invoice_lineitemtable_v3.transactionId" + as +
           " FROM invoice_lineitemtable_v3 WHERE invoice_lineitemtable_v3.itemId IN (SELECT item_table_v3.id FROM "
           "item_table_v3 WHERE item_table_v3.rowid IN (SELECT docid FROM item_fts_table_v3 WHERE item_fts_table_v3 "
           "MATCH ?2)) UNION SELECT invoice_table_v3.id" + as +
           " FROM invoice_table_v3 WHERE invoice_table_v3.customerId IN (" + kCustomersNamed +
           ") OR invoice_table_v3.customerId IN (SELECT ZKP_get_root_parent(customer_table_v3.id, ?1) FROM "
           "customer_table_v3 WHERE customer_table_v3.rowid IN (SELECT docid FROM customer_fts_table_v3 WHERE "
           "customer_fts_table_v3.name MATCH ?2))";
}

// ---- Calculation

ZKPSalesTransactionReport::GenerateBlock ZKPInvoicesReport::blockToGenerateResultForKey(
    const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) {
    // Captured now: later filter changes expire the result instead of reaching a running calculation.
    const Query query = currentQuery();
    // The block owns copies of the key, the query and the hierarchy pointer and does not hold the
    // report, so it can run after the report has changed or gone.
    return [key, customerHierarchy, query](base::Operation& operation)
               -> std::shared_ptr<ZKPSalesTransactionReportDataSource> {
        return asyncGenerateResult(key, customerHierarchy, query, operation);
    };
}

// Returns null when cancelled. Table creation results are not examined, so a table that fails
// shows up as missing rows and counts rather than as a null result.
std::shared_ptr<ZKPInvoicesReportResultDataSource> ZKPInvoicesReport::asyncGenerateResult(
    const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const Query& query,
    const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    using Base = ZKPInvoicesReportResultDataSource;
    std::shared_ptr<Base> dataSource;
    std::shared_ptr<SummarySource> summary;
    if (key == kInvoiceSummaryByCustomerKey || key == kInvoiceSummaryByMonthKey) {
        // Kept in `summary` with its own type as well, which is also how the code below recognizes
        // a summary key.
        summary = Base::make<SummarySource>();
        const bool byCustomer = key == kInvoiceSummaryByCustomerKey;
        summary->setTableBaseName(std::string(byCustomer ? kSummaryByCustomerTable : kSummaryByMonthTable));
        // Setting the row class installs the block that gives customer rows their customer, so it
        // comes before the rows are preloaded.
        summary->setItemKlass(byCustomer ? &ZKPInvoiceSummaryByCustomerReportObject::runtimeClass
                                         : &ZKPInvoiceSummaryByMonthReportObject::runtimeClass);
        dataSource = summary;
    } else if (key == kInvoiceSummaryByOpenAndOverdueKey) {
        dataSource = Base::make<TotalsSource>();
    } else {
        dataSource = Base::make<ListSource>();
    }
    // Needed before the rows are processed, because that block reads the hierarchy from the source
    // when it runs.
    dataSource->setCustomerHierarchy(customerHierarchy);
    dataSource->setResultKey(key);

    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    // The hierarchy stays registered, and alive, while the queries run.
    const ZKPSQLObjectRegistry::Registration hierarchy =
        customerHierarchy ? ZKPSQLObjectRegistry::Registration(customerHierarchy) : ZKPSQLObjectRegistry::Registration();

    // Stays empty without a search; otherwise an inner join that keeps just the invoices found. It
    // goes between FROM and WHERE in the statements below.
    std::string searchJoin;
    if (!query.searchQuery.empty()) {
        if (operation.isCancelled()) return nullptr;
        // The search runs once into its own table, and the later statements join that table
        // instead of repeating the search.
        const std::string searchTable = dataSource->tableNameForBaseName(kSearchedInvoiceIdsTable);
        // A table that fails to build finds nothing.
        (void)db->createOrReplaceTableWithName(searchTable, query.searchQuery,
                                               searchArguments(hierarchy.handle(), query.searchTerm));
        searchJoin = " INNER JOIN " + searchTable + " ON " + searchTable + ".txnId = invoice_table_v3.id";
        timer.logLapWithDescription("Creating search temp table");
    }

    if (operation.isCancelled()) return nullptr;
    // Days are compared as noon UTC instants. An invoice due today has exactly this value, so it
    // passes "dueDate >= today" and is not overdue.
    const double today = sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970();
    // Stored with the source so that rows read later count their days from the same today as the
    // buckets, even if midnight has passed since.
    dataSource->setNoonUTCTodaySecondsSinceEpoch(today);
    const std::string& filter = query.filterSQL;
    // The common condition for open invoices, shared by the totals, the open table and the aging
    // queries without a search, so that their figures agree.
    const std::string open = std::string("invoice_table_v3.balance > 0 AND ") + kNotDeleted + filter;

    // Both summaries follow the same steps: create the table, read its totals, load every row,
    // make the section.
    if (summary) {
        const bool byCustomer = key == kInvoiceSummaryByCustomerKey;
        const std::string lap = byCustomer ? "INVOICE SUMMARY BY CUSTOMER: " : "INVOICE SUMMARY BY MONTH: ";
        const std::string table = summary->tableName();
        if (operation.isCancelled()) return nullptr;
        // The customer query joins the customer table, so invoices without a customer record are
        // missing from it, while the month query counts them. The two summaries can therefore have
        // different totals for the same filter. The ORDER BY fixes the order in which rows enter
        // the table, and so the order in which they are shown.
        if (byCustomer) {
            (void)db->createOrReplaceTableWithName(
                table,
                // Exact sums, ordered by their values (the collation) rather than their characters.
                "SELECT customer_table_v3.id AS customerId, ZKP_financial_sum(invoice_table_v3.totalAmount) "
                "COLLATE ZKP_decimal AS totalAmount, ZKP_financial_sum(invoice_table_v3.balance) COLLATE ZKP_decimal "
                "AS totalOpenBalance FROM invoice_table_v3" + searchJoin +
                    " INNER JOIN customer_table_v3 ON invoice_table_v3.customerId = customer_table_v3.id WHERE " +
                    kNotDeleted + filter + " GROUP BY customer_table_v3.id " + query.orderByClause,
                {});
        } else {
            // A held day's month is that of its UTC date, the same in every zone.
            (void)db->createOrReplaceTableWithName(
                table,
                "SELECT 12 * (CAST(strftime('%Y', invoice_table_v3.txnDate, 'unixepoch') AS INTEGER) - 1970) + "
                "(CAST(strftime('%m', invoice_table_v3.txnDate, 'unixepoch') AS INTEGER) - 1) AS monthNumber, "
                "count(*) AS invoiceCount, ZKP_financial_sum(totalAmount) AS totalAmount, "
                "ZKP_financial_sum(balance) AS totalOpenBalance FROM invoice_table_v3" + searchJoin +
                    " WHERE " + kNotDeleted + filter + " GROUP BY monthNumber ORDER BY monthNumber ASC",
                {});
        }
        timer.logLapWithDescription(lap + "CREATED INVOICE SUMMARY TABLE");
        if (operation.isCancelled()) return nullptr;
        // Has to come after the table exists and before the sections are made, since the item
        // count decides whether there is a section.
        readSummaryTotals(*db, *summary, table, operation);
        timer.logLapWithDescription(lap + "CALCULATED SUMMARY TABLE SUMS");
        if (operation.isCancelled()) return nullptr;
        // Reads the whole table at once, unlike the windowed reads that serve the list on screen.
        auto rows = summary->queryAllObjectsOfClass(*summary->itemKlass(), table);
        // The block is empty for month rows and attaches the customer to customer rows.
        if (const auto& block = summary->queryProcessingBlock())
            for (const auto& row : rows) block(row);
        // The rows are moved away here, so any work on them has to come first.
        summary->setAllSummaries(std::move(rows));
        timer.logLapWithDescription(lap + "Preloaded all rows");
        (void)summary->sectionTypes();
        timer.logLapWithDescription(lap + "DONE GENERATING TEMP TABLES");
        return summary;
    }

    // Two queries with the same text, the second with one more condition, so the overdue invoices
    // are a subset of the open ones.
    if (auto totals = std::dynamic_pointer_cast<TotalsSource>(dataSource)) {
        // Over every invoice the filter keeps, whatever the search.
        const std::string sql = "SELECT count(*), ZKP_financial_sum(invoice_table_v3.balance) FROM invoice_table_v3 WHERE " + open;
        if (operation.isCancelled()) return nullptr;
        // Anything but one row of two values leaves the count and balance at zero.
        if (auto values = db->queryForDecimalNumbersUsingSQL(sql); values.size() == 2) {
            totals->setOpenIncludingOverdueCount(values[0].toInt64());
            totals->setOpenIncludingOverdueBalance(values[1]);
        }
        if (operation.isCancelled()) return nullptr;
        // A missing due date does not compare as less than today, so undated invoices count as
        // open but not as overdue.
        if (auto values = db->queryForDecimalNumbersUsingSQL(sql + " AND invoice_table_v3.dueDate < ?", {base::Value(today)});
            values.size() == 2) {
            totals->setOverdueCount(values[0].toInt64());
            totals->setOverdueBalance(values[1]);
        }
        timer.logLapWithDescription("INVOICE REPORT: CALCULATED OVERDUE AND OPEN COUNTS AND BALANCE");
        return totals;
    }

    // The two other data source types have returned by now, so this cast without a check is valid.
    auto list = std::static_pointer_cast<ListSource>(dataSource);
    // A key that is not a list key gets a list with no tables and no counts.
    if (!isListKey(key)) return list;
    // The all-invoices list needs both parts, the paid list just the paid part, and the open,
    // overdue and combined lists just the open part.
    const bool openSteps = key != kPaidInvoicesListKey;
    const bool paidSteps = key == kAllInvoicesListKey || key == kPaidInvoicesListKey;
    const std::string openTable = list->openTableName();

    // Due dates ascend, so each aging bucket is an unbroken run of rows, from longest overdue to
    // due last. With overdue buckets of 2, 1 and 4 invoices, the first invoice not overdue is the
    // eighth row. Changing this order would separate the bucket counts from the rows they
    // describe.
    if (openSteps) {
        if (operation.isCancelled()) return nullptr;
        // Undated invoices come after every dated one, with the invoices due after 30 days.
        (void)db->createOrReplaceTableWithName(
            openTable,
            "SELECT invoice_table_v3.id AS txnId FROM invoice_table_v3" + searchJoin + " WHERE " + open +
                " ORDER BY invoice_table_v3.dueDate IS NULL, invoice_table_v3.dueDate ASC, invoice_table_v3.txnDate DESC, "
                "invoice_table_v3.balance DESC",
            {});
        timer.logLapWithDescription("INVOICE REPORT: CREATED OPEN INVOICES TABLE");
    }
    // The paid list also requires an active customer, which the open list does not, so paid
    // invoices of inactive customers are left out. A filter for open invoices adds "balance>0",
    // which contradicts the condition here and leaves this table empty.
    if (paidSteps) {
        if (operation.isCancelled()) return nullptr;
        const std::string paidTable = list->paidTableName();
        (void)db->createOrReplaceTableWithName(
            paidTable,
            "SELECT invoice_table_v3.id AS txnId FROM invoice_table_v3" + searchJoin +
                " INNER JOIN customer_table_v3 ON invoice_table_v3.customerId = customer_table_v3.id WHERE "
                "invoice_table_v3.balance <= 0 AND " + kNotDeleted + " AND customer_table_v3.active = 1" + filter +
                " ORDER BY invoice_table_v3.txnDate DESC, invoice_table_v3.totalAmount DESC",
            {});
        if (operation.isCancelled()) return nullptr;
        // Counted from the table itself, so search, filter and customer conditions are already
        // applied. No balance is read for paid invoices.
        list->setPaidCount(db->intForSQLQuery("SELECT count(*) FROM " + paidTable));
        timer.logLapWithDescription("INVOICE REPORT: CREATED PAID INVOICES TABLE");
    }
    // Runs after the open table is built, because the form with a search joins it. Both forms end
    // in a WHERE condition so that the aging queries can append theirs with AND; "WHERE 1" serves
    // where the table has already been narrowed.
    if (openSteps) {
        // With a search the buckets count the open table's invoices; without, the same invoices straight
        // from the invoice table.
        const std::string from = searchJoin.empty()
                                     ? " FROM invoice_table_v3 WHERE " + open
                                     : " FROM " + openTable + " INNER JOIN invoice_table_v3 ON invoice_table_v3.id = " +
                                           openTable + ".txnId WHERE 1";
        if (operation.isCancelled()) return nullptr;
        // Open invoices not yet overdue, split by days ahead: one due in 5 days goes to bucket 1,
        // in 20 days to bucket 2, in 45 days to bucket 3. Undated invoices are put in bucket 3,
        // matching their place at the end of the open table.
        readBuckets(db->queryForDecimalNumbersUsingSQL(
                        "SELECT CASE WHEN invoice_table_v3.dueDate IS NULL THEN 3 ELSE "
                        "ZKP_partition_value_into_three_buckets(invoice_table_v3.dueDate, ?1, ?2, ?3) END AS bucket, "
                        "count(*), ZKP_financial_sum(invoice_table_v3.balance)" + from +
                            " AND (invoice_table_v3.dueDate >= ?1 OR invoice_table_v3.dueDate IS NULL) GROUP BY bucket "
                            "ORDER BY bucket",
                        {base::Value(today), base::Value(today + kEightDays), base::Value(today + kThirtyOneDays)}),
                    [&](std::int64_t bucket, std::int64_t count, const base::Decimal& balance) {
                        // GROUP BY returns no row for an empty bucket, so its setters are then not
                        // called.
                        if (bucket == 1) {
                            list->setWithinSevenCount(count);
                            list->setWithinSevenBalance(balance);
                        }
                        if (bucket == 2) {
                            list->setWithinThirtyCount(count);
                            list->setWithinThirtyBalance(balance);
                        }
                        if (bucket == 3) {
                            list->setAfterThirtyCount(count);
                            list->setAfterThirtyBalance(balance);
                        }
                    });
        // Added up from the buckets instead of queried again, so the total always equals its
        // parts: 3, 2 and 5 invoices give 10.
        list->setOpenNotOverdueCount(list->withinSevenCount() + list->withinThirtyCount() + list->afterThirtyCount());
        list->setOpenNotOverdueBalance(list->withinSevenBalance() + list->withinThirtyBalance() + list->afterThirtyBalance());
        timer.logLapWithDescription("INVOICE REPORT: CALCULATED OPEN COUNTS AND BALANCES");

        if (operation.isCancelled()) return nullptr;
        // The overdue invoices, split by days past due. The bounds run from the oldest date
        // forward, so bucket 1 holds the longest overdue: 75 days late falls in bucket 1, 45 days
        // in bucket 2 and 10 days in bucket 3. Undated invoices fail the comparison with today and
        // stay out.
        readBuckets(db->queryForDecimalNumbersUsingSQL(
                        "SELECT ZKP_partition_value_into_three_buckets(invoice_table_v3.dueDate, 0, ?2, ?3) AS bucket, "
                        "count(*), ZKP_financial_sum(invoice_table_v3.balance)" + from +
                            " AND invoice_table_v3.dueDate < ?1 GROUP BY bucket ORDER BY bucket",
                        {base::Value(today), base::Value(today - kSixtyDays), base::Value(today - kThirtyDays)}),
                    [&](std::int64_t bucket, std::int64_t count, const base::Decimal& balance) {
                        if (bucket == 1) {
                            list->setSixtyPlusCount(count);
                            list->setSixtyPlusBalance(balance);
                        }
                        if (bucket == 2) {
                            list->setThirtyOneToSixtyCount(count);
                            list->setThirtyOneToSixtyBalance(balance);
                        }
                        if (bucket == 3) {
                            list->setOneToThirtyCount(count);
                            list->setOneToThirtyBalance(balance);
                        }
                    });
        // As above, the overdue total is the sum of its three buckets, so this has to follow the
        // bucket query.
        list->setOverdueCount(list->sixtyPlusCount() + list->thirtyOneToSixtyCount() + list->oneToThirtyCount());
        list->setOverdueBalance(list->sixtyPlusBalance() + list->thirtyOneToSixtyBalance() + list->oneToThirtyBalance());
        timer.logLapWithDescription("INVOICE REPORT: CALCULATED OVERDUE COUNTS AND BALANCES");
    }
    // The section list is made before the data source is handed over.
    (void)list->sectionTypes();
    timer.logLapWithDescription("INVOICE REPORT: DONE GENERATING TEMP TABLES");
    return list;
}
