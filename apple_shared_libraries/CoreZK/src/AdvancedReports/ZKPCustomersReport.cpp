/*
 * Calculates the customer hierarchy, the customers' billing locations and seven customer lists,
 * each under its own result key. The two dictionaries are read in one step on the database queue,
 * while a list first requests the hierarchy and then runs its own database step. That step fills a
 * list table that the data source names, except that the flat lists use the searched-customers
 * table or, without a search, an array in memory. Each step leaves its answer in a shared holder,
 * from which a second callback copies it into the result object. Changes of the filter, the
 * hierarchy or stored entities expire the results they affect.
 */
#include "AdvancedReports/ZKPCustomersReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <tuple>

#include "AdvancedReports/ARUtilities.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"
#include "AdvancedReports/ZKPCustomerLocationObject.h"
#include "AdvancedReports/ZKPCustomerReportSection.h"
#include "AdvancedReports/ZKPCustomersReportAlphabeticalCustomersDataSource.h"
#include "AdvancedReports/ZKPCustomersReportDataSource.h"
#include "AdvancedReports/ZKPCustomersReportFilter.h"
#include "AdvancedReports/ZKPCustomersReportListResult.h"
#include "AdvancedReports/ZKPCustomersReportNearbyDataSource.h"
#include "AdvancedReports/ZKPCustomersReportOpenDataSource.h"
#include "AdvancedReports/ZKPCustomersReportOverdueDataSource.h"
#include "AdvancedReports/ZKPCustomersReportRecentDataSource.h"
#include "AdvancedReports/ZKPTopCustomersDataSource.h"
#include "base/BlockOperation.h"
#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArraySectionContainer.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReport, ZKPAdvancedReport>::lazy("ZKPCustomersReport", [](auto&) {});

// Inactive customers are read as well, unlike in kActiveByNameSQL, so a search can still look up a
// parent that is no longer active.
constexpr const char* kHierarchySQL = "SELECT id, name, parentId FROM customer_table_v3";
// A NULL coordinate drops out too, because its comparison with a number is not true in SQL.
// buildNearby repeats the same four conditions, so the two must change together.
constexpr const char* kLocationsSQL =
    "SELECT entityId, latitude, longitude FROM physicaladdress_table_v3 WHERE type = 'Billing' AND "
    "entityType = 'Customer' AND longitude != 10000 AND longitude != 1000 AND latitude != 10000 AND latitude != 1000";

// A list key has to be known here, in allResultKeys and in makeDataSource: this test decides
// whether a result object is made, and makeDataSource whether there is anything to put in it.
bool isListKey(std::string_view key) {
    return key == kCustomerFlatHierarchicallySortedListKey || key == kCustomerAlphabeticalListKey ||
           key == kCustomerOverdueListKey || key == kCustomerOpenListKey || key == kCustomerRecentListKey ||
           key == kCustomerNearbyListKey || key == kCustomerTopListKey;
}

// A result object of another class is left as it is, since the cast then gives null.
void storeHierarchy(ZKPAdvancedReportResult& value, std::shared_ptr<const ZKPHierarchy> dictionary) {
    if (auto* result = dynamic_cast<ZKPCustomerHierarchyResult*>(&value))
        result->setCustomerDictionary(std::move(dictionary));
}

void storeLocations(ZKPAdvancedReportResult& value,
                    std::shared_ptr<const ZKPCustomersReport::LocationsDictionary> dictionary) {
    if (auto* result = dynamic_cast<ZKPCustomerLocationsResult*>(&value))
        result->setCustomerLocationsDictionary(std::move(dictionary));
}

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPCustomersReport::allResultKeys() const {
    // Built once, on first use, and never deleted, so the returned reference stays valid even
    // while other statics are destroyed at exit.
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kSharedResultKey_CustomerHierarchy), std::string(kSharedResultKey_CustomerLocations),
        std::string(kCustomerFlatHierarchicallySortedListKey), std::string(kCustomerAlphabeticalListKey),
        std::string(kCustomerOverdueListKey), std::string(kCustomerOpenListKey), std::string(kCustomerRecentListKey),
        std::string(kCustomerNearbyListKey), std::string(kCustomerTopListKey)};
    return *keys;
}

// Gives the empty object that the store callbacks fill later. Its class must match the casts there
// (storeHierarchy, storeLocations and the list callback), or the calculated answer would be
// dropped. An absent or unknown key gives null.
std::shared_ptr<ZKPAdvancedReportResult> ZKPCustomersReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key) return nullptr;
    if (*key == kSharedResultKey_CustomerHierarchy) return std::make_shared<ZKPCustomerHierarchyResult>();
    if (*key == kSharedResultKey_CustomerLocations) return std::make_shared<ZKPCustomerLocationsResult>();
    if (isListKey(*key)) return std::make_shared<ZKPCustomersReportListResult>();
    return nullptr;
}

// Only the hierarchy is registered as upstream. The nearby list does not go through the locations
// result; buildNearby reads the address table itself.
void ZKPCustomersReport::setupUpstreamReports() {
    registerForGlobalSharedUpstreamResultKey(std::string(kSharedResultKey_CustomerHierarchy));
}

void ZKPCustomersReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&,
                                                       const std::string& key) {
    // The lists are calculated with the hierarchy at hand, so its expiry is passed on without a
    // key instead of for one list.
    if (key == kSharedResultKey_CustomerHierarchy) reportResultExpiredForKey(std::nullopt);
}

// The two shared dictionaries need nothing from other results and are queued at once. Any other
// key is treated as a list: it waits for the hierarchy and goes on in
// continueCalculationForResultWithKey.
void ZKPCustomersReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    if (key == kSharedResultKey_CustomerHierarchy) {
        queueStep<ZKPHierarchy>(key, &asyncGenerateHierarchyDictionary, &storeHierarchy);
        return;
    }
    if (key == kSharedResultKey_CustomerLocations) {
        queueStep<LocationsDictionary>(key, &asyncGenerateCustomerLocationsDictionary, &storeLocations);
        return;
    }
    // The origin is read from the filter now and travels with the request, so a location change
    // while the hierarchy is being fetched does not alter it. The search term is read later, when
    // the database step runs.
    const auto origin = originOfFilter(currentFilter());
    // The callback may come long after the request. A weak pointer keeps it from holding the
    // report alive, and the callback does nothing once the report is gone.
    std::weak_ptr<ZKPCustomersReport> weakSelf = std::static_pointer_cast<ZKPCustomersReport>(shared_from_this());
    requestUpstreamResultsWithKeys(
        {std::string(kSharedResultKey_CustomerHierarchy)}, key, true,
        [weakSelf, origin](const std::string& downstreamKey, const UpstreamResultRequestInfo::ResultsByKey& results) {
            auto self = weakSelf.lock();
            if (!self) return;
            // Stays null when the hierarchy result is missing or of another class. The list is
            // calculated all the same, and a search then works with an empty hierarchy.
            std::shared_ptr<const ZKPHierarchy> hierarchy;
            if (auto found = results.find(std::string(kSharedResultKey_CustomerHierarchy)); found != results.end())
                if (auto value = std::dynamic_pointer_cast<ZKPCustomerHierarchyResult>(found->second))
                    hierarchy = value->customerDictionary();
            self->continueCalculationForResultWithKey(downstreamKey, hierarchy, origin);
        });
}

// Runs a step that answers with a dictionary and hands that dictionary to the store function. The
// two callbacks share one heap-allocated holder because this function has returned by the time
// they run; a local variable would be gone.
template <class Dictionary>
void ZKPCustomersReport::queueStep(const std::string& key,
                                   std::shared_ptr<const Dictionary> (*step)(const base::Operation&),
                                   void (*store)(ZKPAdvancedReportResult&, std::shared_ptr<const Dictionary>)) {
    // The step's answer; a failed query is no empty hierarchy: the key is not made valid.
    auto outcome = std::make_shared<std::shared_ptr<const Dictionary>>();
    calculateOnDatabaseQueue(
        key,
        [step, outcome](base::Operation& running) {
            *outcome = step(running);
            // A null answer, from a cancelled operation or a failed query, is reported as false.
            // An empty dictionary is a valid answer and gives true.
            return *outcome != nullptr;
        },
        [store, outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (value) store(*value, *outcome);
        });
}

void ZKPCustomersReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/false);
}

// A filter that is set again without a real difference keeps the calculated results.
void ZKPCustomersReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    if (!currentFilterDiffersFrom(previous)) return;
    reportResultExpiredForKey(std::nullopt);
}

// Maps changed entity types to the results that depend on them, from the widest effect to the
// narrowest. A notification without a list, or with an empty one, does not say what changed, so it
// is handled like a change of invoices, jobs or customers and expires without a key.
void ZKPCustomersReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    if (!list || list->checkEmpty() || list->containsEntityType("invoice") || list->containsEntityType("job") ||
        list->containsEntityType("customer")) {
        reportResultExpiredForKey(std::nullopt);
        return;
    }
    // Sales receipts are read by buildTop and buildRecent and by no other list. Returning here
    // loses nothing when estimates or payments changed as well, because the recent list, the only
    // one those affect, has already been expired.
    if (list->containsEntityType("sales_receipt")) {
        reportResultExpiredForKey(std::string(kCustomerRecentListKey));
        reportResultExpiredForKey(std::string(kCustomerTopListKey));
        return;
    }
    // One match is enough, since each of these types expires the same single list.
    for (const auto* type : {"estimate", "payment", "Purchase", "attachable"}) {
        if (list->containsEntityType(type)) {
            reportResultExpiredForKey(std::string(kCustomerRecentListKey));
            return;
        }
    }
}

// A filter of another class, no filter or a filter without a location gives a default Coordinate,
// so callers always get a value to pass on.
ZKPGeoLocation::Coordinate ZKPCustomersReport::originOfFilter(const std::shared_ptr<ZKPAdvancedReportFilter>& filter) {
    const auto customers = std::dynamic_pointer_cast<ZKPCustomersReportFilter>(filter);
    const auto location = customers ? customers->currentLocation() : nullptr;
    return location ? location->coordinate() : ZKPGeoLocation::Coordinate{};
}

// The second half of a list calculation, entered once the hierarchy request has answered. The
// first callback builds the data source on the database queue; the second copies it and its
// figures into the list result.
void ZKPCustomersReport::continueCalculationForResultWithKey(const std::string& key,
                                                             const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
                                                             ZKPGeoLocation::Coordinate origin) {
    std::weak_ptr<ZKPCustomersReport> weakSelf = std::static_pointer_cast<ZKPCustomersReport>(shared_from_this());
    auto outcome = std::make_shared<std::shared_ptr<ZKPCustomersReportDataSource>>();
    calculateOnDatabaseQueue(
        key,
        [weakSelf, key, customerHierarchy, origin, outcome](base::Operation& running) {
            // The report is locked only while the step runs. If it has gone by then, the step
            // answers false and no list is built.
            auto self = weakSelf.lock();
            if (!self) return false;
            const auto filter = self->currentFilter();
            const std::string term = filter ? filter->searchTerm().value_or("") : "";
            auto dataSource = asyncGenerateResult(key, term, customerHierarchy, running, origin.latitude,
                                                  origin.longitude, base::Clock::now());
            // The data source shares ownership of the hierarchy, so the dictionary lives as long
            // as the list that was built with it, even after the hierarchy result itself expires.
            if (dataSource) dataSource->setCustomerHierarchy(customerHierarchy);
            *outcome = std::move(dataSource);
            // Null means a cancelled operation or an unknown key. An empty list still has a data
            // source and counts as an answer.
            return *outcome != nullptr;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            auto list = std::dynamic_pointer_cast<ZKPCustomersReportListResult>(value);
            if (!list) return;
            list->populateResultValueFrom(*outcome);
            list->copyFiguresFrom(**outcome);
        });
}

namespace {

// The objects `make` builds from the rows of `sql`, by their contact id (a later row replaces an earlier
// one); null, with `failure` logged, when the statement cannot run or its rows end on an error.
template <class Dictionary, class Make>
std::shared_ptr<Dictionary> readByContactId(const char* sql, const char* failure, Make make) {
    // The rows are read on the calling thread. Each caller supplies only the SQL and the function
    // that turns one row into an object with a contactId.
    auto rows = ZKPDBManager::sharedInstance()->executeSQLQuery(sql);
    if (!rows) {
        ZKP_LOG_ERROR(failure);
        return nullptr;
    }
    auto dictionary = std::make_shared<Dictionary>();
    while (rows->next()) {
        auto object = make(*rows);
        const std::string id = object->contactId();
        dictionary->insert_or_assign(id, std::move(object));
    }
    rows->close();
    // next() ends the loop both after the last row and on an error. Without this check a half-read
    // dictionary would pass for a complete one.
    if (rows->lastError()) {
        ZKP_LOG_ERROR(failure);
        return nullptr;
    }
    return dictionary;
}

}  // namespace

std::shared_ptr<const ZKPHierarchy> ZKPCustomersReport::asyncGenerateHierarchyDictionary(
    const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    ZKPPerformanceTimer timer;
    auto dictionary = readByContactId<ZKPHierarchy>(
        kHierarchySQL, "Unable to read the customer hierarchy", [](const sql::ResultSet& rows) {
            auto customer = std::make_shared<ZKPCustomerHierarchyObject>();
            // A NULL id or name becomes empty text, so a row without an id is filed under the
            // empty key. The parent id stays optional, which keeps a customer without a parent
            // apart from one with a parent.
            customer->setContactId(rows.stringForColumnIndex(0).value_or(""));
            customer->setName(rows.stringForColumnIndex(1).value_or(""));
            customer->setParentId(rows.stringForColumnIndex(2));
            return customer;
        });
    if (dictionary) timer.logLapWithDescription("ZKPCustomersReport hierarchy dictionary built");
    return dictionary;
}

// Works like the hierarchy step, with one location per customer: of several billing addresses, the
// row read last is the one kept.
std::shared_ptr<const ZKPCustomersReport::LocationsDictionary>
ZKPCustomersReport::asyncGenerateCustomerLocationsDictionary(const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    ZKPPerformanceTimer timer;
    auto dictionary = readByContactId<LocationsDictionary>(
        kLocationsSQL, "Unable to read the customer locations", [](const sql::ResultSet& rows) {
            auto location = std::make_shared<ZKPCustomerLocationObject>();
            location->setContactId(rows.stringForColumnIndex(0).value_or(""));
            location->setLatitude(rows.doubleForColumnIndex(1));
            location->setLongitude(rows.doubleForColumnIndex(2));
            return location;
        });
    if (dictionary) timer.logLapWithDescription("ZKPCustomersReport customer locations dictionary built");
    return dictionary;
}

// ---- The lists

namespace {

using Customer = std::shared_ptr<ZKPCustomerHierarchyObject>;

constexpr const char* kActiveCountSQL = "select count(*) from customer_table_v3 where active=1;";
constexpr const char* kActiveByNameSQL = "select id, parentId, name from customer_table_v3 WHERE active=1 ORDER BY name;";
// (an invoice whose balance is no decimal number drops out, with a log line)
constexpr const char* kOpenInvoice =
    "invoice_table_v3.balance > 0 AND (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted != 1) AND "
    "ZKP_is_decimal(invoice_table_v3.balance, 'invoice', invoice_table_v3.id)";
// NULL has to be named: for a NULL deleted column, "deleted != 1" alone is not true and would drop
// the row. The column has no table prefix, so the text suits only a statement in which one table
// has that column.
constexpr const char* kNotDeleted = "(deleted IS NULL OR deleted != 1)";

// The inner join to the searched-customers table on the customer column, or nothing without a search.
std::string searchJoin(const std::string& searchTable, std::string_view customerColumn) {
    // An empty table name means no search, and the query then runs over all its customers. The
    // column argument must name the customer id of the table being joined, which differs from list
    // to list.
    if (searchTable.empty()) return {};
    return " JOIN " + searchTable + " ON " + searchTable + ".contactId = " + std::string(customerColumn);
}

// Rounds to whole seconds and gives plain digits, so the text can be placed in SQL as a number;
// 1000.6 becomes 1001.
std::string secondsText(base::Date date) {
    return base::format("%lld", static_cast<long long>(std::llround(date.timeIntervalSince1970())));
}

std::int64_t tableRowCount(ZKPDBManager& db, const std::string& table) {
    // A list table that could not be created is counted as 0 rows instead of sending a query that
    // must fail.
    if (!db.tableExists(table)) return 0;
    return db.intForSQLQuery("SELECT count(*) FROM " + table);
}

// The lists do not calculate these report-wide sums and counts, so they are set to zero
// explicitly. The overdue pair is touched only for the overdue and nearby lists; the others leave
// it as the data source has it.
void setZeroFigures(ZKPCustomersReportDataSource& dataSource, bool withOverdue) {
    dataSource.setTotalSales(base::Decimal());
    dataSource.setOpenBalance(base::Decimal());
    dataSource.setTotalSalesCount(0);
    dataSource.setOpenBalanceCount(0);
    if (withOverdue) {
        dataSource.setOverdueBalance(base::Decimal());
        dataSource.setOverdueBalanceCount(0);
    }
}

// One row per customer with at least one overdue invoice. Invoices not yet due are filtered out
// before grouping, so they add nothing to the sum: with open balances of 100 due three days ago,
// 50 due five days ago and 70 due tomorrow, overdueBalance is 150 and minDueDate is five days ago.
// An invoice due exactly at the given moment is not overdue. The longest overdue customer comes
// first, and the name settles ties.
void buildOverdue(ZKPDBManager& db, ZKPCustomersReportDataSource& dataSource, const std::string& searchTable,
                  double today) {
    ZKPPerformanceTimer timer;
    const std::string table = dataSource.listTableName();
    const std::string query =
        "SELECT invoice_table_v3.customerId AS contactId, ZKP_financial_sum(invoice_table_v3.balance) "
        "AS overdueBalance, MIN(invoice_table_v3.dueDate) AS minDueDate FROM invoice_table_v3 JOIN customer_table_v3 "
        "ON customer_table_v3.id = invoice_table_v3.customerId AND customer_table_v3.active = 1" +
        searchJoin(searchTable, "invoice_table_v3.customerId") + " WHERE " + kOpenInvoice +
        " AND invoice_table_v3.dueDate < ? GROUP BY contactId ORDER BY minDueDate ASC, customer_table_v3.name ASC";
    (void)db.createOrReplaceTableWithName(table, query, {base::Value(today)});  // a failure leaves no rows
    dataSource.setRowCount(tableRowCount(db, table));
    timer.logLapWithDescription("Customer 'overdue' temp table created");
}

// One row per customer with an open invoice, whether overdue or not, ordered by the earliest due
// date. The bucket counts for the same customers are then calculated by a second query.
void buildOpen(ZKPDBManager& db, ZKPCustomersReportOpenDataSource& dataSource, const std::string& searchTable,
               double today, const base::Operation& operation) {
    ZKPPerformanceTimer timer;
    const std::string table = dataSource.listTableName();
    // Shared by the list table and the bucket query, so both select exactly the same customers
    // under the same search. A condition added to only one of them would make the counts disagree
    // with the rows.
    const std::string openCustomers =
        " FROM invoice_table_v3 JOIN customer_table_v3 ON customer_table_v3.id = invoice_table_v3.customerId AND "
        "customer_table_v3.active = 1" + searchJoin(searchTable, "invoice_table_v3.customerId") + " WHERE " +
        kOpenInvoice + " GROUP BY invoice_table_v3.customerId";
    (void)db.createOrReplaceTableWithName(
        table,
        "SELECT invoice_table_v3.customerId AS contactId, MIN(invoice_table_v3.dueDate) AS minDueDate" + openCustomers +
            " ORDER BY minDueDate ASC, customer_table_v3.name ASC",
        {});
    dataSource.setRowCount(tableRowCount(db, table));
    if (!operation.isCancelled()) {
        // GROUP BY returns no row for a bucket without customers, and a failed query returns none
        // at all. The zeros set here are what remains in those cases.
        dataSource.setOverdueCount(0);
        dataSource.setDueWithin7DaysCount(0);
        dataSource.setDueWithin30DaysCount(0);
        dataSource.setDueAfter30DaysCount(0);
        // Each customer is counted once, by the earliest due date. In whole days from today:
        // before today is bucket 0, days 0 to 7 are bucket 1, days 8 to 30 bucket 2 and day 31
        // onwards bucket 3. A due date 5 days ahead is today + 432000, within today + 604800, and
        // so lands in bucket 1. If none of the invoices has a due date, the minimum is NULL, no
        // comparison is true, and ELSE gives 3.
        const std::string buckets =
            "SELECT bucket, count(*) FROM (SELECT CASE WHEN mdd < ? THEN 0 WHEN mdd >= ? AND mdd <= ? THEN 1 "
            "WHEN mdd >= ? AND mdd <= ? THEN 2 ELSE 3 END AS bucket FROM (SELECT MIN(invoice_table_v3.dueDate) AS mdd" +
            openCustomers + ")) GROUP BY bucket";
        // The five values follow the order of the question marks: today for bucket 0, today and 7
        // days for bucket 1, then 8 and 30 days for bucket 2. Today appears twice because the
        // first two buckets meet there.
        auto rows = db.executeSQLQuery(buckets, {base::Value(today), base::Value(today), base::Value(today + 604800),
                                                 base::Value(today + 691200), base::Value(today + 2592000)});
        while (rows && rows->next()) {
            const std::int64_t count = rows->longLongIntForColumnIndex(1);
            switch (rows->longLongIntForColumnIndex(0)) {
                case 0: dataSource.setOverdueCount(count); break;
                case 1: dataSource.setDueWithin7DaysCount(count); break;
                case 2: dataSource.setDueWithin30DaysCount(count); break;
                default: dataSource.setDueAfter30DaysCount(count); break;
            }
        }
    }
    timer.logLapWithDescription("Customer 'open' temp table created");
}

}  // namespace

namespace {

// The cut-off is today's noon UTC moved back 90 days in the UTC calendar: moved in the local calendar it
// would shift by an hour across a clock change and could drop the 90th day.
void buildTop(ZKPDBManager& db, ZKPCustomersReportDataSource& dataSource, const std::string& searchTable,
              base::Date today) {
    ZKPPerformanceTimer timer;
    const std::string table = dataSource.listTableName();
    // Lies 90 × 86400 = 7776000 seconds before today's noon, and the comparison in the branches
    // includes it, so a sale dated exactly at the cut-off still counts.
    const double cutOff = dateByAddingDaysUTC(today, -90).timeIntervalSince1970();
    // One half of the sales: the invoices or the sales receipts of active customers since the
    // cut-off, limited to the searched customers when there is a search. Amounts that are not
    // decimal numbers are left out before the sum sees them. Both halves must give the same two
    // columns in the same order for the union.
    const auto branch = [&](const char* source) {
        const std::string t(source);
        return "SELECT " + t + ".customerId AS customerId, " + t + ".totalAmount AS totalAmount FROM " + t +
               " JOIN customer_table_v3 ON customer_table_v3.id = " + t + ".customerId AND customer_table_v3.active = 1" +
               searchJoin(searchTable, t + ".customerId") + " WHERE (" + t + ".deleted IS NULL OR " + t +
               ".deleted != 1) AND " + t + ".txnDate >= ? AND ZKP_is_decimal(" + t + ".totalAmount, '" + t + "', " + t +
               ".id)";
    };
    // The exact sum, ordered by its value (the collation) rather than its characters.
    const std::string query =
        "SELECT customerId AS contactId, ZKP_financial_sum(totalAmount) COLLATE ZKP_decimal AS total FROM (" +
        branch("invoice_table_v3") + " UNION ALL " + branch("salesreceipt_table_v3") +
        ") GROUP BY customerId ORDER BY total DESC";
    // The cut-off is bound twice, once for each branch. The branches are joined with UNION ALL
    // because a plain UNION would merge equal rows: two sales of 50 to one customer would count as
    // 50 instead of 100.
    const bool created = db.createOrReplaceTableWithName(table, query, {base::Value(cutOff), base::Value(cutOff)});
    // The result of the creation is used here, so a failure gives 0 without looking at the table.
    dataSource.setRowCount(created ? tableRowCount(db, table) : 0);
    timer.logLapWithDescription("Customer 'top' temp table created");
}

void buildNearby(ZKPDBManager& db, ZKPCustomersReportDataSource& dataSource, const std::string& searchTable,
                 double latitude, double longitude, const base::Operation& operation) {
    ZKPPerformanceTimer timer;
    const std::string table = dataSource.listTableName();
    // The two question marks are the origin's latitude and longitude, in that order. The WHERE
    // clause uses the alias distance, which SQLite allows, so the 25 is in whatever unit
    // ZKP_geo_location_distance returns. The nearest customer comes first.
    const std::string query =
        "SELECT customer_table_v3.id AS contactId, ZKP_geo_location_distance(?, ?, physicaladdress_table_v3.latitude, "
        "physicaladdress_table_v3.longitude) AS distance FROM customer_table_v3" +
        searchJoin(searchTable, "customer_table_v3.id") +
        " JOIN physicaladdress_table_v3 ON physicaladdress_table_v3.entityId = customer_table_v3.id AND "
        "physicaladdress_table_v3.type = 'Billing' AND physicaladdress_table_v3.entityType = 'Customer' WHERE "
        "customer_table_v3.active = 1 AND physicaladdress_table_v3.longitude != 10000 AND "
        "physicaladdress_table_v3.longitude != 1000 AND physicaladdress_table_v3.latitude != 10000 AND "
        "physicaladdress_table_v3.latitude != 1000 AND distance <= 25 ORDER BY distance ASC";
    (void)db.createOrReplaceTableWithName(table, query, {base::Value(latitude), base::Value(longitude)});
    // A cancelled run leaves the row count as the data source had it, since nobody needs the extra
    // query.
    if (!operation.isCancelled()) dataSource.setRowCount(tableRowCount(db, table));
    timer.logLapWithDescription("Customer 'nearby' temp table created");
}

// Change times are moments, so the cut-off is local midnight 30 days back.
void buildRecent(ZKPDBManager& db, ZKPCustomersReportDataSource& dataSource, const std::string& searchTable,
                 base::Date now, const base::Operation& operation) {
    ZKPPerformanceTimer timer;
    const std::string table = dataSource.listTableName();
    // The cut-off goes into the SQL as digits instead of a bound value, because it appears once in
    // each of the seven sources and would otherwise have to be bound seven times.
    const std::string c = secondsText(dateFromPastDays(now, 30));
    // The newest change per customer in one transaction table that carries the customer id itself.
    // The extra condition is appended to the WHERE clause, so it must begin with " AND ".
    const auto latest = [&](const char* source, const char* extra) {
        const std::string t(source);
        return "SELECT " + t + ".customerId AS contactId, MAX(" + t + ".lastUpdateTime) AS t FROM " + t + " WHERE " +
               t + ".lastUpdateTime >= " + c + " AND (" + t + ".deleted IS NULL OR " + t + ".deleted != 1)" + extra +
               " GROUP BY " + t + ".customerId";
    };
    // Gathers changes from the customer record and from six kinds of related entries. Purchases
    // reach the customer through their line items and attachables through their associations,
    // hence the two written-out joins. A customer can appear once per source, and the outer query
    // reduces that to one row.
    const std::string changes =
        "SELECT id AS contactId, lastUpdateTime AS t FROM customer_table_v3 WHERE lastUpdateTime >= " + c + " AND " +
        kNotDeleted + " UNION ALL " + latest("invoice_table_v3", "") + " UNION ALL " +
        latest("salesreceipt_table_v3", " AND salesreceipt_table_v3.customerId IS NOT NULL") + " UNION ALL " +
        latest("estimate_table_v3", " AND estimate_table_v3.customerId IS NOT NULL") + " UNION ALL " +
        latest("received_payment_table_v3", "") +
        " UNION ALL SELECT purchase_lineitemtable_v3.customerId AS contactId, MAX(purchase_table_v3.lastUpdateTime) AS t "
        "FROM purchase_table_v3 JOIN purchase_lineitemtable_v3 ON purchase_lineitemtable_v3.transactionId = "
        "purchase_table_v3.id WHERE purchase_lineitemtable_v3.customerId IS NOT NULL AND "
        "purchase_table_v3.lastUpdateTime > " + c + " AND (purchase_table_v3.deleted IS NULL OR purchase_table_v3.deleted != 1) "
        "GROUP BY purchase_lineitemtable_v3.customerId"
        " UNION ALL SELECT attachable_association_table_v3.linkedEntityId AS contactId, MAX(attachable_table_v3.lastUpdateTime) "
        "AS t FROM attachable_table_v3 JOIN attachable_association_table_v3 ON attachable_association_table_v3.attachableId "
        "= attachable_table_v3.id WHERE attachable_association_table_v3.linkedEntityType = 'Customer' AND "
        "attachable_table_v3.lastUpdateTime > " + c + " GROUP BY attachable_association_table_v3.linkedEntityId";
    // Takes the newest of a customer's changes: with the record changed at 100, an invoice at 250
    // and an estimate at 180, updateTime is 250. The inner join drops inactive customers and ids
    // that match no customer, so the sources need not check for either.
    const std::string query = "SELECT changes.contactId AS contactId, MAX(changes.t) AS updateTime FROM (" + changes +
                              ") AS changes JOIN customer_table_v3 ON customer_table_v3.id = changes.contactId AND "
                              "customer_table_v3.active = 1" + searchJoin(searchTable, "changes.contactId") +
                              " GROUP BY changes.contactId ORDER BY updateTime DESC";
    (void)db.createOrReplaceTableWithName(table, query, {});
    if (!operation.isCancelled()) dataSource.setRowCount(tableRowCount(db, table));
    timer.logLapWithDescription("Customer 'recent' temp table created");
}

// Fixes the data source class for each key. asyncGenerateResult relies on this pairing when it
// casts to the alphabetical and open classes, so a changed class here needs a changed cast there.
std::shared_ptr<ZKPCustomersReportDataSource> makeDataSource(std::string_view key) {
    using DS = ZKPCustomersReportDataSource;
    if (key == kCustomerFlatHierarchicallySortedListKey || key == kCustomerAlphabeticalListKey)
        return DS::make<ZKPCustomersReportAlphabeticalCustomersDataSource>();
    if (key == kCustomerOverdueListKey) return DS::make<ZKPCustomersReportOverdueDataSource>();
    if (key == kCustomerOpenListKey) return DS::make<ZKPCustomersReportOpenDataSource>();
    if (key == kCustomerTopListKey) return DS::make<ZKPTopCustomersDataSource>();
    if (key == kCustomerNearbyListKey) return DS::make<ZKPCustomersReportNearbyDataSource>();
    if (key == kCustomerRecentListKey) return DS::make<ZKPCustomersReportRecentDataSource>();
    return nullptr;
}

// Node numbers by id, with open addressing: no allocation per entry. The keys view strings that outlive
// the table.
class NodesById {
public:
    // Marks an empty slot as well as an absent id, so it can never be used as a real node number.
    // composeFlatHierarchy limits its input to keep the numbers below it.
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The capacity is a power of two, which probe's mask requires, and at least twice the expected
    // count: 100 expected ids need 200 slots and get 256. The minimum is 16. Placeholders can push
    // the count higher, and then set() grows the table.
    explicit NodesById(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.resize(capacity);
    }
    // The id's node; none when absent.
    std::uint32_t find(std::string_view id) const {
        // probe stops either at the id's slot or at an empty one, whose node is kNone, so both
        // cases can be answered directly.
        const Slot& slot = slots_[probe(id)];
        return slot.node;
    }
    // Adds the id, or points an id already present at another node. The caller must keep the
    // viewed text alive, as the slot holds no copy.
    void set(std::string_view id, std::uint32_t node) {
        Slot& slot = slots_[probe(id)];
        if (slot.node == kNone) {
            slot.id = id;
            // Keeps the table at most half full: with 16 slots the ninth id makes 18 > 16 and
            // doubles it to 32. Replacing a node does not count as a new entry.
            if (++count_ * 2 > slots_.size()) {
                // Must come before grow(): that copies only slots with a node, so this entry would
                // be lost, and it replaces the storage that the slot reference points into.
                slot.node = node;
                grow();
                return;
            }
        }
        slot.node = node;
    }

private:
    struct Slot {
        std::string_view id;
        std::uint32_t node = kNone;
    };
    // Linear probing: starts at the hash and steps on until it meets the id or an empty slot. With
    // 16 slots the mask is 15, so after slot 15 the search wraps to 0. It ends because at least
    // half the slots are empty. Nothing is ever removed, so an empty slot proves the id absent.
    std::size_t probe(std::string_view id) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = std::hash<std::string_view>{}(id)&mask;
        while (slots_[i].node != kNone && slots_[i].id != id) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        // After the swap, slots_ is the empty table of double size and old holds the entries. Each
        // is probed again because the larger mask changes its place; count_ stays the same.
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.node != kNone) slots_[probe(slot.id)] = slot;
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

const base::CharacterSet& letters() {
    // Built once and never deleted, so the set is not made anew for each name.
    static const base::CharacterSet* const set = new base::CharacterSet(base::CharacterSet::letterCharacterSet());
    return *set;
}

}  // namespace

// Decides by the first character alone which of the two sibling groups a customer joins: "Ann" and
// "Émile" are letter-named, "42nd Street" is not. An empty name counts as letter-named. Only names
// that begin outside ASCII pay for decoding and the set lookup.
bool ZKPCustomersReport::isLetterNamed(std::string_view name) {
    if (name.empty()) return true;
    // ASCII holds no marks and no letters but A-Z and a-z.
    if (const auto first = static_cast<unsigned char>(name.front()); first < 0x80)
        return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    return letters().characterIsMember(base::decodeUtf8(name, 0).value);
}

// Orders customers as a tree written flat: each parent directly before its subtree, letter-named
// siblings before the others, and input order within each group. Take "1st Shop", "Ann" (child of
// Bob), "Bob" and "Cy" (child of an id not in the input). Ann creates a placeholder that Bob takes
// over; Cy's is never taken over. The result is Bob at depth 0, Ann at 1 and 1st Shop at 0,
// without Cy. Customers whose parents form a loop are missing too, as no root leads to them.
std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>> ZKPCustomersReport::composeFlatHierarchy(
    std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>> nameOrdered, const base::Operation* operation) {
    // One pass: each customer joins the end of its parent's letter or non-letter children, kept as lists
    // linked through the nodes; a parent not read yet is a placeholder node (no customer) that the parent
    // takes over when its row comes.
    constexpr std::uint32_t kNone = NodesById::kNone;
    // The last node is kept so that adding at the end needs no walk along the list.
    struct Children {
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
    };
    struct Node {
        std::uint32_t customer = kNone;  // its index in nameOrdered; none for a placeholder
        std::uint32_t next = kNone;      // the next sibling, or root, in the list that holds the node
        Children letter;
        Children nonLetter;
    };
    // Each row adds at most two nodes, its own and a placeholder for its parent, so half the
    // number range is the limit. Larger input gives an empty list.
    if (nameOrdered.size() >= kNone / 2) return {};  // node numbers (placeholders too) fit 32 bits
    std::vector<Node> nodes;
    nodes.reserve(nameOrdered.size() + 16);
    // Relies on the node's next being unset and on each node being added to just one list; a
    // second call for the same node would tangle two lists.
    const auto append = [&nodes](Children& list, std::uint32_t node) {
        if (list.last == kNone)
            list.first = node;
        else
            nodes[list.last].next = node;
        list.last = node;
    };
    NodesById byId(nameOrdered.size());  // keys view the customers' ids and placeholderIds
    // A deque leaves its strings in place when it grows at the end. In a vector they would move,
    // and the views held by byId would point at freed memory.
    std::deque<std::string> placeholderIds;
    Children letterRoots, nonLetterRoots;
    for (std::uint32_t i = 0; i < nameOrdered.size(); ++i) {
        // Checked every 256 rows to keep the check cheap. The empty result looks the same as one
        // for no customers, so the caller has to ask the operation itself.
        if (operation && i % 256 == 0 && operation->isCancelled()) return {};
        const ZKPCustomerHierarchyObject& customer = *nameOrdered[i];
        const bool letter = isLetterNamed(customer.name());
        std::uint32_t self;
        // An id already present without a customer is a placeholder made by an earlier child.
        // Filling it in keeps the children gathered so far. If the id already has a customer, the
        // new row gets a node of its own, and children read later go to that one.
        if (const auto found = byId.find(customer.contactId());
            found != kNone && nodes[found].customer == kNone) {
            self = found;
            nodes[self].customer = i;
        } else {
            self = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back({i, kNone, {}, {}});
            byId.set(customer.contactId(), self);
        }
        const auto& parent = customer.storedParentId();
        // Both an absent and an empty parent id make a root.
        if (!parent || parent->empty()) {
            append(letter ? letterRoots : nonLetterRoots, self);
            continue;
        }
        std::uint32_t parentNode = byId.find(*parent);
        if (parentNode == kNone) {
            parentNode = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back({});
            byId.set(placeholderIds.emplace_back(*parent), parentNode);
        }
        // The node is looked up by index only after the push_back above, which may move the
        // vector. A reference to the parent's lists taken earlier would be left dangling.
        append(letter ? nodes[parentNode].letter : nodes[parentNode].nonLetter, self);
    }
    if (operation && operation->isCancelled()) return {};
    // Letter-named before the others: each letter list runs on into its non-letter list.
    const auto joined = [&nodes](const Children& letter, const Children& nonLetter) {
        if (letter.first == kNone) return nonLetter.first;
        nodes[letter.last].next = nonLetter.first;
        return letter.first;
    };
    // Done for every node before the walk, placeholders included, so that the walk follows just
    // two links per node: first child and next sibling.
    std::vector<std::uint32_t> firstChild(nodes.size(), kNone);
    for (std::uint32_t n = 0; n < nodes.size(); ++n)
        firstChild[n] = joined(nodes[n].letter, nodes[n].nonLetter);
    // One depth-first walk from the roots; placeholders are never reached, nor their subtrees.
    std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>> list;
    list.reserve(nameOrdered.size());
    // Takes the place of recursion, so a deep hierarchy cannot exhaust the call stack. A node is
    // pushed only if it has both children and a next sibling, which keeps at most one entry per
    // level.
    std::vector<std::pair<std::uint32_t, std::int64_t>> resume;  // where a walk goes on after a subtree
    std::uint32_t node = joined(letterRoots, nonLetterRoots);
    std::int64_t depth = 0;
    while (node != kNone) {
        if (operation && list.size() % 256 == 0 && operation->isCancelled()) return {};
        // The index is valid because a placeholder is in no sibling or root list and so never
        // becomes the current node.
        auto& customer = nameOrdered[nodes[node].customer];
        customer->setDepth(depth);
        list.push_back(std::move(customer));  // each node is reached once
        const std::uint32_t next = nodes[node].next;
        // Children come before siblings, so the sibling is put aside with its depth. In the
        // example above, Bob puts 1st Shop aside at depth 0 and goes down to Ann at depth 1; Ann
        // has neither child nor sibling, so the walk takes up 1st Shop at depth 0 again.
        if (firstChild[node] != kNone) {
            if (next != kNone) resume.emplace_back(next, depth);
            node = firstChild[node];
            ++depth;
        } else if (next != kNone) {
            node = next;
        } else if (!resume.empty()) {
            std::tie(node, depth) = resume.back();
            resume.pop_back();
        } else {
            node = kNone;
        }
    }
    return list;
}

// Absent means cancelled or failed, while an empty vector means there are no active customers. The
// cancellation checks stand between the slower steps so that a dropped request ends early.
std::optional<std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>>> ZKPCustomersReport::asyncGenerateHierarchicalArray(
    const base::Operation& operation) {
    ZKPPerformanceTimer timer(std::string("generateHierarchicalArrayInOperation:"), true);
    auto db = ZKPDBManager::sharedInstance();
    if (operation.isCancelled()) return std::nullopt;
    // Used only to reserve space, so a count that is out of date by the time the rows are read
    // does no harm.
    const auto count = db->intForSQLQuery(kActiveCountSQL);
    if (operation.isCancelled()) return std::nullopt;
    auto rows = db->executeSQLQuery(kActiveByNameSQL);
    if (!rows) return std::nullopt;
    std::vector<Customer> nameOrdered;
    // A negative count would turn into a huge unsigned number and make the reservation fail, hence
    // the lower bound of 0.
    nameOrdered.reserve(static_cast<std::size_t>(std::max(count, 0)));
    while (rows->next()) {
        if (operation.isCancelled()) return std::nullopt;
        // The query gives id, parentId, name, but the constructor takes id, name, parent id, which
        // is why column 2 is read before column 1.
        nameOrdered.push_back(std::make_shared<ZKPCustomerHierarchyObject>(
            std::string(rows->textForColumnIndex(0).value_or("")),
            std::string(rows->textForColumnIndex(2).value_or("")), rows->stringForColumnIndex(1)));
    }
    rows->close();
    // As in readByContactId, an error also ends the loop, and a partial customer list must not be
    // taken for the full one.
    if (rows->lastError()) return std::nullopt;
    timer.logLapWithDescription("generateHierarchicalArrayInOperation Executing customer query on DB");
    timer.logLapWithDescription("generateHierarchicalArrayInOperation walking result set");
    auto list = composeFlatHierarchy(std::move(nameOrdered), &operation);
    // composeFlatHierarchy answers a cancellation with an empty list, and this check turns it into
    // an absent one.
    if (operation.isCancelled()) return std::nullopt;
    // The text is formatted only when timing is being logged.
    if (timer.logPerformanceTiming())
        timer.logLapWithDescription(base::format("generateHierarchicalArrayInOperation building composed list of %lu items",
                                                 static_cast<unsigned long>(list.size())));
    return list;
}

// Sorts by the name of the top-level customer, ignoring case, so that sub-customers stay with
// their top-level customer. With Acme, its sub-customer Zoe, and Bolt, the order is Acme, Zoe,
// Bolt, although Zoe alone would come last. All levels below one top-level customer are sorted
// together by name.
void ZKPCustomersReport::asyncSortCustomerIdsByName(std::vector<std::string>& ids, const ZKPHierarchy& hierarchy) {
    struct Entry {
        std::string id;
        std::string name;
        std::optional<std::string> rootName;
    };
    std::vector<Entry> entries;
    entries.reserve(ids.size());
    for (auto& id : ids) {
        // The id is moved out, and ids is refilled at the end. An id missing from the hierarchy
        // keeps an empty name and so sorts to the front instead of being dropped.
        Entry entry{std::move(id), {}, std::nullopt};
        if (auto found = hierarchy.find(entry.id); found != hierarchy.end()) {
            if (auto customer = std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(found->second)) {
                entry.name = customer->name();
                // No root means that the customer is itself top-level; rootName then stays absent,
                // which the comparison uses to tell the two kinds apart.
                if (auto root = ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*customer, hierarchy))
                    entry.rootName = root->name();
            }
        }
        entries.push_back(std::move(entry));
    }
    // Names are gathered beforehand so that the comparison does no lookups. Being stable, the sort
    // leaves customers with equal names in the order they came in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const std::string_view aTop = a.rootName ? *a.rootName : a.name;
        const std::string_view bTop = b.rootName ? *b.rootName : b.name;
        const auto byTop = base::compareCaseInsensitive(aTop, bTop);
        if (byTop != 0) return byTop < 0;
        if (a.rootName && b.rootName) return base::compareCaseInsensitive(a.name, b.name) < 0;
        if (a.rootName) return false;  // a sub-customer after its top-level customer
        if (b.rootName) return true;
        return base::compareCaseInsensitive(a.name, b.name) < 0;
    });
    ids.clear();
    for (auto& entry : entries) ids.push_back(std::move(entry.id));
}

// Fills the data source's searched-customers table with the ids that match the term, together with
// related ones found through the hierarchy. False means an empty term, a cancelled operation or a
// table that was not built.
bool ZKPCustomersReport::asyncCreateSearchTempTableOptionallySorted(ZKPCustomersReportDataSource& dataSource,
                                                                     std::string_view searchTerm,
                                                                     const ZKPHierarchy& hierarchy,
                                                                     const base::Operation& operation, bool sorted) {
    if (searchTerm.empty() || operation.isCancelled()) return false;
    ZKPPerformanceTimer timer;
    auto db = ZKPDBManager::sharedInstance();
    const std::string term = convertToFTSSearchTerm(searchTerm);
    // The term is bound, once per full-text condition.
    constexpr const char* kMatching =
        "SELECT customer_table_v3.id FROM customer_table_v3 WHERE customer_table_v3.active = 1 AND ("
        "customer_table_v3.rowid IN (SELECT docid FROM customer_fts_table_v3 WHERE customer_fts_table_v3 MATCH ?) OR "
        "customer_table_v3.id IN (SELECT physicaladdress_table_v3.entityId FROM physicaladdress_table_v3 WHERE "
        "physicaladdress_table_v3.entityType = 'Customer' AND physicaladdress_table_v3.rowid IN (SELECT docid FROM "
        "physicaladdress_fts_table_v3 WHERE physicaladdress_fts_table_v3 MATCH ?)) OR "
        "customer_table_v3.id IN (SELECT phonenumber_table_v3.entityId FROM phonenumber_table_v3 WHERE "
        "phonenumber_table_v3.entityType = 'Customer' AND phonenumber_table_v3.rowid IN (SELECT docid FROM "
        "phonenumber_fts_table_v3 WHERE phonenumber_fts_table_v3 MATCH ?)))";
    // Three values, one each for the customer, address and phone number conditions, all with the
    // same converted term. A customer matching in several of them is still selected once, because
    // the conditions are joined by OR on one customer row.
    auto ids = ARUtilities_matchingIdsSetUsingSQL(*db, kMatching, {base::Value(term), base::Value(term), base::Value(term)});
    timer.logLapWithDescription("CREATED INTERMEDIATE RESULTS SET");
    if (operation.isCancelled()) return false;
    // Runs before the ids are ordered and written, so that whatever it adds takes part in both.
    ARUtilities_gatherDependentElements(hierarchy, ids);
    timer.logLapWithDescription("GATHERED DEPENDENT ELEMENTS");
    if (operation.isCancelled()) return false;
    std::vector<std::string> ordered(ids.begin(), ids.end());
    // Only the flat lists ask for sorting, because they take their rows from this table. The other
    // lists merely join it and order their rows in their own queries.
    if (sorted) asyncSortCustomerIdsByName(ordered, hierarchy);
    const bool built =
        ARUtilities_createIdsTable(*db, dataSource.searchedCustomersTableName(), "contactId", ordered, operation);
    timer.logLapWithDescription("DONE CREATING SEARCH RESULTS");
    return built;
}

// Builds one list from start to end on the calling thread. The search table has to be filled
// first, because the list queries join it by name. The data source decides the table names, so it
// is made before anything else.
std::shared_ptr<ZKPCustomersReportDataSource> ZKPCustomersReport::asyncGenerateResult(
    std::string_view key, std::string_view searchTerm, const std::shared_ptr<const ZKPHierarchy>& hierarchy,
    const base::Operation& operation, double originLatitude, double originLongitude, base::Date now) {
    if (operation.isCancelled()) return nullptr;
    auto dataSource = makeDataSource(key);
    if (!dataSource) return nullptr;
    auto db = ZKPDBManager::sharedInstance();
    const bool flat = key == kCustomerFlatHierarchicallySortedListKey || key == kCustomerAlphabeticalListKey;
    const bool searching = !searchTerm.empty();
    std::string searchTable;
    if (searching) {
        // Stands in for a missing hierarchy, so the search can still run on the matches
        // themselves.
        static const ZKPHierarchy kNoHierarchy;
        // A table not built leaves the list empty: its queries join a missing table.
        (void)asyncCreateSearchTempTableOptionallySorted(*dataSource, searchTerm, hierarchy ? *hierarchy : kNoHierarchy,
                                                         operation, flat);
        searchTable = dataSource->searchedCustomersTableName();
    }
    if (flat) {
        // The cast holds because makeDataSource gives the alphabetical class for both flat keys.
        auto& alphabetical = static_cast<ZKPCustomersReportAlphabeticalCustomersDataSource&>(*dataSource);
        if (searching) {
            alphabetical.setIsFilterApplied(true);
            // With a search, the searched-customers table is itself the list, already in order,
            // and no hierarchy array is built.
            alphabetical.setRowCount(tableRowCount(*db, searchTable));
        } else {
            auto list = asyncGenerateHierarchicalArray(operation);
            auto grouped = TAVRMutableGroupedArray::groupedArray();
            // An empty list gets no section at all, so the grouped array counts 0 objects.
            if (list && !list->empty()) {
                // One section holding the whole list, taken over at once.
                auto section = std::make_shared<ZKPCustomerReportSection>();
                section->setSectionName(std::string());
                base::Array objects;
                objects.reserve(list->size());
                // The customers are moved, not copied, as the list is not used again.
                for (auto& customer : *list) objects.emplace_back(std::move(customer));
                grouped->setSectionContainers({std::make_shared<TAVRMutableGroupedArraySectionContainer>(
                    base::Value(std::static_pointer_cast<base::Object>(section)), std::move(objects))});
            }
            alphabetical.setIsFilterApplied(false);
            alphabetical.setGroupedCustomerList(grouped);
            alphabetical.setRowCount(static_cast<std::int64_t>(grouped->countAllObjects()));
        }
        setZeroFigures(*dataSource, false);
        return dataSource;
    }
    // Overdue, open and top work with calendar days and take noon UTC. The recent list compares
    // moments and gets the unrounded time further down.
    const base::Date today = sameDayNoonUTC(now);
    const double todaySeconds = today.timeIntervalSince1970();
    if (key == kCustomerOverdueListKey) {
        // Each build function sets the row count, and the zero figures follow it without touching
        // that count.
        buildOverdue(*db, *dataSource, searchTable, todaySeconds);
        setZeroFigures(*dataSource, true);
    } else if (key == kCustomerOpenListKey) {
        buildOpen(*db, static_cast<ZKPCustomersReportOpenDataSource&>(*dataSource), searchTable, todaySeconds, operation);
        setZeroFigures(*dataSource, false);
    } else if (key == kCustomerTopListKey) {
        buildTop(*db, *dataSource, searchTable, today);
        setZeroFigures(*dataSource, false);
    } else if (key == kCustomerNearbyListKey) {
        buildNearby(*db, *dataSource, searchTable, originLatitude, originLongitude, operation);
        setZeroFigures(*dataSource, true);
    } else {
        // Only the recent key can arrive here: unknown keys ended at makeDataSource and the others
        // have their own branch. A new list key therefore needs a branch above, or it would be
        // built as a recent list.
        buildRecent(*db, *dataSource, searchTable, now, operation);
        setZeroFigures(*dataSource, false);
    }
    return dataSource;
}
