/*
 * Turns the stored purchases into grouped lists: all of them, by vendor, customer, account,
 * category or date, and a ranking of top-level accounts. A request first fetches the account
 * hierarchy, and for lists the customer hierarchy too, then copies the current filter into a Query
 * and works on the database queue. List builders write an index table of purchase ids and, where
 * there are sections, a section table with totals and row counts in the same order; a data source
 * carries the table names and counts to the result. The top-level ranking loads its rows directly.
 * Filter, entity and upstream changes expire results.
 */
#include "AdvancedReports/ZKPPurchasesReport.h"

#include <algorithm>

#include "AdvancedReports/ARUtilities.h"
#include "AdvancedReports/ZKPAccountHierarchyResult.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"
#include "AdvancedReports/ZKPPurchaseReportSection.h"
#include "AdvancedReports/ZKPPurchasesReportAllPurchasesDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportByAccountDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportByCategoryDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportByContactDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportByDateDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportFilter.h"
#include "AdvancedReports/ZKPPurchasesReportResult.h"
#include "base/BlockOperation.h"
#include "base/Calendar.h"
#include "base/ClassBuilder.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReport, ZKPAdvancedReport>::lazy("ZKPPurchasesReport", [](auto&) {});

const std::string kCustomerHierarchyKey(kSharedResultKey_CustomerHierarchy);
const std::string kAccountHierarchyKey(kSharedResultKey_AccountHierarchy);

// Live purchases whose total reads as a decimal (a damaged row drops out, with a log line).
constexpr const char* kNotDeleted =
    "(purchase_table_v3.deleted IS NULL OR purchase_table_v3.deleted != 1) AND "
    "ZKP_is_decimal(purchase_table_v3.totalAmount, 'purchase', purchase_table_v3.id)";
// Lines whose amount reads as a decimal.
constexpr const char* kSoundLine =
    "ZKP_is_decimal(purchase_lineitemtable_v3.amount, 'line of purchase', purchase_lineitemtable_v3.transactionId)";
// A purchase's total, a credit's taken negative (exactly, whatever its digits).
constexpr const char* kSignedTotal =
    "CASE WHEN purchase_table_v3.isCredit = 1 THEN ZKP_negated(purchase_table_v3.totalAmount) ELSE "
    "purchase_table_v3.totalAmount END";
// A line's amount, negative on a credit purchase.
constexpr const char* kSignedLineAmountOfPurchase =
    "CASE WHEN purchase_table_v3.isCredit = 1 THEN ZKP_negated(purchase_lineitemtable_v3.amount) ELSE "
    "purchase_lineitemtable_v3.amount END";
// A line's amount, negative on a credit line.
constexpr const char* kSignedLineAmountOfLine =
    "CASE WHEN purchase_lineitemtable_v3.isCredit = 1 THEN ZKP_negated(purchase_lineitemtable_v3.amount) ELSE "
    "purchase_lineitemtable_v3.amount END";

// The keys that asyncGenerateResult can build. The category list and the top-level ranking are
// left out because each has a builder of its own, chosen in continueCalculationForResultWithKey.
bool isSparseKey(std::string_view key) {
    return key == kPurchasesReportAllPurchasesKey || key == kPurchasesReportByVendorKey ||
           key == kPurchasesReportByCustomerKey || key == kPurchasesReportByAccountKey || key == kPurchasesReportByDateKey;
}

// Unnumbered placeholders are filled by position. The arrangement's own values stand earlier in
// the SQL than the filter text, so they must come first here; swapping them would bind a hierarchy
// handle to a filter condition.
std::vector<base::Value> withFilter(std::vector<base::Value> own, const ZKPPurchasesReport::Query& query) {
    own.insert(own.end(), query.filterArguments.begin(), query.filterArguments.end());
    return own;
}

// This is an inner join, so it narrows the purchases to those found. It relies on the search table
// holding a purchase once, which the UNION in the search query provides; a repeated txnId would
// repeat the purchase in lists and totals.
std::string searchJoin(const std::string& searchTable) {
    if (searchTable.empty()) return {};
    return " JOIN " + searchTable + " ON " + searchTable + ".txnId = purchase_table_v3.id";
}

// Only the handle is bound, not the hierarchy itself, so it is of use only while its Registration
// lives. That is why the builders keep their registrations as locals until they return.
base::Value handleValue(const ZKPSQLObjectRegistry::Registration& registration) {
    return base::Value(registration.handle());
}

// A table name cannot be a bound value, so it is joined into the text. Callers pass names obtained
// from the data source.
std::int64_t tableRowCount(ZKPDBManager& db, const std::string& table) {
    return db.intForSQLQuery("SELECT COUNT(*) FROM " + table);
}

// The search table of the owner's calculation, built from the search query with its bound values; false
// when it is not built (its list queries then join a missing table and find nothing).
void createSearchTable(ZKPDBManager& db, const std::string& table, const ZKPPurchasesReport::Query& query,
                       std::vector<base::Value> handles) {
    // The term goes last, so its placeholder number depends on how many handles come before it: ?3
    // after the customer and account handles, ?2 after the account handle alone. The search
    // queries are written for exactly these numbers.
    handles.emplace_back(query.searchTerm);
    (void)db.createOrReplaceTableWithName(table, query.searchQuery, std::move(handles));
}

// sectionCount and rowCounts from the section table.
void readCounts(ZKPDBManager& db, ZKPPurchasesReportBySectionDataSource& dataSource, const std::string& sectionTable) {
    // Both values must come from the same finished section table, so this runs only after that
    // table has been created.
    dataSource.setSectionCount(tableRowCount(db, sectionTable));
    // Sections were inserted in display order, so reading by rowid makes element i the row count
    // of section i. Without the ORDER BY the counts could be matched to the wrong sections.
    auto counts = db.queryForLongsUsingSQL("SELECT rowCount FROM " + sectionTable + " ORDER BY rowid");
    dataSource.setRowCounts(std::move(counts));
}

// Without both a start and an end date the span is unknown, and purchases are grouped by month.
// The clause names the purchase table exactly once, because asyncGenerateResult replaces only the
// first such prefix with its alias p.
std::string dateGroupingClause(const ZKPPurchasesReport::Query& query) {
    std::int64_t grouping = ZKPPurchasesReport::kDateGroupingMonth;
    if (query.startDate && query.endDate)
        grouping = ZKPPurchasesReport::dateGroupingFromDate(*query.startDate, *query.endDate);
    if (grouping == ZKPPurchasesReport::kDateGroupingDay)
        return "GROUP BY date(purchase_table_v3.txnDate, 'unixepoch')";
    // SQLite's %W counts weeks from Monday, so moving the date on by a day makes groups run from
    // Sunday to Saturday. Sunday 7 January 2024 becomes Monday the 8th and Saturday the 13th
    // becomes Sunday the 14th, both "02 2024". The year is part of the key, so a week across New
    // Year falls into two groups.
    if (grouping == ZKPPurchasesReport::kDateGroupingWeek)
        return "GROUP BY strftime('%W %Y', datetime(purchase_table_v3.txnDate, 'unixepoch', '+1 day'))";
    return "GROUP BY strftime('%m %Y', datetime(purchase_table_v3.txnDate, 'unixepoch'))";
}

}  // namespace

// ---- Keys and engine hooks

const ZKPAdvancedReport::ResultKeySet& ZKPPurchasesReport::allResultKeys() const {
    // Allocated once and never deleted, so the returned reference stays valid for callers that
    // still run while the process exits.
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kPurchasesReportAllPurchasesKey), std::string(kPurchasesReportByVendorKey),
        std::string(kPurchasesReportByCustomerKey),   std::string(kPurchasesReportByAccountKey),
        std::string(kPurchasesReportByCategoryKey),   std::string(kPurchasesReportTopLevelCategoriesKey),
        std::string(kPurchasesReportByDateKey)};
    return *keys;
}

// The function makes a new result object on each call, so two calculations do not share one.
ZKPAdvancedReportResultKlass ZKPPurchasesReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPPurchasesReportResult>(); };
}

// These are the two keys that beginCalculationForResultWithKey requests and
// upstreamResultExpiredOnReport listens for; the three places have to agree.
void ZKPPurchasesReport::setupUpstreamReports() {
    registerForGlobalSharedUpstreamResultKey(kCustomerHierarchyKey);
    registerForGlobalSharedUpstreamResultKey(kAccountHierarchyKey);
}

void ZKPPurchasesReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    if (!currentFilterDiffersFrom(previous)) return;
    // No single key is named, because the query of each arrangement carries the filter's SQL,
    // dates and search term.
    reportResultExpiredForKey(std::nullopt);
}

// Errs towards recalculating: a notification without an entity list, or with an empty one, counts
// as a change of unknown extent. Otherwise only the entity types listed below matter.
void ZKPPurchasesReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    bool expire = !list || list->checkEmpty();
    // A missing list has already set expire to true, and the || then skips the call on list, so
    // the null pointer is not followed.
    for (const auto* type : {"Purchase", "attachable", "account", "customer", "vendor"})
        expire = expire || list->containsEntityType(type);
    if (expire) reportResultExpiredForKey(std::nullopt);
}

// Mirrors what the calculations depend on. A change of customers leaves the top-level ranking
// standing, since that uses accounts alone, while a change of accounts expires all the keys. Other
// upstream keys are ignored.
void ZKPPurchasesReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&,
                                                       const std::string& key) {
    if (key != kCustomerHierarchyKey && key != kAccountHierarchyKey) return;
    for (const auto& each : allResultKeys())
        if (each != kPurchasesReportTopLevelCategoriesKey) reportResultExpiredForKey(each);
    if (key == kAccountHierarchyKey) reportResultExpiredForKey(std::string(kPurchasesReportTopLevelCategoriesKey));
}

void ZKPPurchasesReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    if (!allResultKeys().contains(key)) return;
    // The top-level ranking sums lines by account and has no use for customers, so it does not
    // wait for that hierarchy.
    const bool accountOnly = key == kPurchasesReportTopLevelCategoriesKey;
    std::vector<std::string> upstream;
    if (!accountOnly) upstream.push_back(kCustomerHierarchyKey);
    upstream.push_back(kAccountHierarchyKey);
    // The upstream results may arrive after the report has been released. A weak pointer lets the
    // callback notice this and stop instead of keeping the report alive.
    std::weak_ptr<ZKPPurchasesReport> weakSelf = std::static_pointer_cast<ZKPPurchasesReport>(shared_from_this());
    requestUpstreamResultsWithKeys(
        std::move(upstream), key, true,
        [weakSelf, accountOnly](const std::string& downstreamKey, const UpstreamResultRequestInfo::ResultsByKey& results) {
            auto self = weakSelf.lock();
            if (!self) return;
            // Both stay null when a result is missing or has another type. The calculation still
            // goes ahead, and the builders then bind the handle of an empty registration.
            std::shared_ptr<const ZKPHierarchy> customers;
            std::shared_ptr<const ZKPHierarchy> accounts;
            if (!accountOnly)
                if (auto found = results.find(kCustomerHierarchyKey); found != results.end())
                    if (auto value = std::dynamic_pointer_cast<ZKPCustomerHierarchyResult>(found->second))
                        customers = value->customerDictionary();
            if (auto found = results.find(kAccountHierarchyKey); found != results.end())
                if (auto value = std::dynamic_pointer_cast<ZKPAccountHierarchyResult>(found->second))
                    accounts = value->accountDictionary();
            self->continueCalculationForResultWithKey(downstreamKey, customers, accounts);
        });
}

void ZKPPurchasesReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/true);
}

// ---- Filter and search

std::string ZKPPurchasesReport::currentFilterSQL() const {
    // With no filter, or one of another class, the text is empty and the argument list below is
    // empty too. The two must always match, one value for each placeholder in the text, in order.
    const auto filter = std::dynamic_pointer_cast<ZKPPurchasesReportFilter>(currentFilter());
    return filter ? filter->filterSQL() : std::string();
}

std::vector<base::Value> ZKPPurchasesReport::currentFilterArguments() const {
    const auto filter = std::dynamic_pointer_cast<ZKPPurchasesReportFilter>(currentFilter());
    return filter ? filter->filterArguments() : std::vector<base::Value>{};
}

// Gathers everything the calculation needs from the filter into one value. The SQL conditions
// exist only on a purchases filter, while dates and search term are read from any filter.
ZKPPurchasesReport::Query ZKPPurchasesReport::queryForKey(std::string_view key) const {
    Query query;
    const auto filter = currentFilter();
    if (const auto purchases = std::dynamic_pointer_cast<ZKPPurchasesReportFilter>(filter)) {
        query.filterSQL = purchases->filterSQL();
        query.filterArguments = purchases->filterArguments();
    }
    if (filter) {
        query.startDate = filter->startDateInclusive();
        query.endDate = filter->endDateInclusive();
        const auto term = filter->searchTerm();
        // For a missing or empty term searchQuery stays empty, and the builders take that as the
        // sign to create no search table and add no join.
        if (term && !term->empty()) {
            query.searchTerm = convertToFTSSearchTerm(*term);
            // The ranking searches for lines, as it adds up line amounts; the lists search for
            // whole purchases. The two queries also number their placeholders differently.
            query.searchQuery = key == kPurchasesReportTopLevelCategoriesKey ? ftsByCategorySearchQueryForTerm(query.searchTerm)
                                                                              : ftsSearchQueryForTerm(query.searchTerm);
        }
    }
    return query;
}

// Finds purchases in five ways: by their own indexed text, by customer, by vendor, by the account
// paid from or to (accountRef), and by the account of a line. Customers and accounts also match
// through their root parent, so a term naming a parent finds purchases filed under its children.
// ?1 is the customer handle, ?2 the account handle.
std::string ZKPPurchasesReport::ftsSearchQueryForTerm(std::string_view) {
    // The term is never part of the text: every MATCH binds ?3.
    constexpr const char* kAccountsMatching =
        "SELECT account_table_v3.id FROM account_table_v3 WHERE account_table_v3.rowid IN (SELECT docid FROM "
        "account_fts_table_v3 WHERE account_fts_table_v3 MATCH ?3)";
    // Matches the name column only, and serves the lines. The query above matches any indexed
    // column of an account and serves the purchase's own accountRef.
    constexpr const char* kAccountsNamed =
        "SELECT account_table_v3.id FROM account_table_v3 WHERE account_table_v3.rowid IN (SELECT docid FROM "
        "account_fts_table_v3 WHERE account_fts_table_v3.name MATCH ?3)";
    constexpr const char* kCustomersNamed =
        "SELECT customer_table_v3.id FROM customer_table_v3 WHERE customer_table_v3.rowid IN (SELECT docid FROM "
        "customer_fts_table_v3 WHERE customer_fts_table_v3.name MATCH ?3)";
    // UNION, unlike UNION ALL, drops duplicates, so a purchase found by both its vendor and a line
    // comes out once. The unary plus before account_table_v3.id keeps SQLite from using an index
    // on that column for the join, without changing the comparison.
    return std::string(
               "SELECT purchase_table_v3.id AS txnId FROM purchase_table_v3 WHERE purchase_table_v3.rowid IN "
               "(SELECT docid FROM purchase_fts_table_v3 WHERE purchase_fts_table_v3 MATCH ?3)"
               " UNION SELECT purchase_table_v3.id AS txnId FROM purchase_table_v3 WHERE purchase_table_v3.entityType = "
               "'Customer' AND (purchase_table_v3.entityRef IN (") +
           kCustomersNamed + ") OR ZKP_get_root_parent(purchase_table_v3.entityRef, ?1) IN (" + kCustomersNamed +
           "))"
           " UNION SELECT purchase_table_v3.id AS txnId FROM purchase_table_v3 WHERE purchase_table_v3.entityType = "
           "'Vendor' AND purchase_table_v3.entityRef IN (SELECT vendor_table_v3.id FROM vendor_table_v3 WHERE "
           "vendor_table_v3.rowid IN (SELECT docid FROM vendor_fts_table_v3 WHERE vendor_fts_table_v3.name MATCH ?3))"
           " UNION SELECT purchase_table_v3.id AS txnId FROM purchase_table_v3 JOIN account_table_v3 ON "
           "+account_table_v3.id = purchase_table_v3.accountRef WHERE account_table_v3.id IN (" + kAccountsMatching +
           ") OR ZKP_get_root_parent(account_table_v3.id, ?2) IN (" + kAccountsMatching + ")"
           " UNION SELECT purchase_lineitemtable_v3.transactionId AS txnId FROM purchase_lineitemtable_v3 JOIN "
           "account_table_v3 ON account_table_v3.id = purchase_lineitemtable_v3.accountId WHERE account_table_v3.id IN (" +
           kAccountsNamed + ") OR ZKP_get_root_parent(account_table_v3.id, ?2) IN (" + kAccountsNamed + ")";
}

// Returns lines rather than purchases: those whose root account is active, has no parent and has a
// matching name. The line number is selected as well, so that the caller can join single lines and
// leave out the other lines of the same purchase. ?1 is the account handle, ?2 the term.
std::string ZKPPurchasesReport::ftsByCategorySearchQueryForTerm(std::string_view) {
    return "SELECT purchase_lineitemtable_v3.transactionId AS txnId, purchase_lineitemtable_v3.lineNumber AS lineNumber "
           "FROM purchase_lineitemtable_v3 WHERE purchase_lineitemtable_v3.accountId IS NOT NULL AND "
           "ZKP_get_root_parent(purchase_lineitemtable_v3.accountId, ?1) IN (SELECT account_table_v3.id FROM "
           "account_table_v3 WHERE account_table_v3.parentId IS NULL AND account_table_v3.active = 1 AND "
           "account_table_v3.rowid IN (SELECT docid FROM account_fts_table_v3 WHERE account_fts_table_v3.name MATCH ?2))";
}

// Chooses the group size from the number of whole months in the range: none gives days, one gives
// weeks, anything else gives months. 1 to 31 January is grouped by day, 1 January to 10 February
// by week, 1 January to 1 March by month.
std::int64_t ZKPPurchasesReport::dateGroupingFromDate(base::Date start, base::Date end) {
    // Held days: compared by their UTC dates.
    const base::Calendar calendar(base::TimeZone::utc(), base::Locale::currentLocale());
    // The dates are put in order first, so that the whole-month correction below works on a
    // forward span. The sign is restored afterwards, so a reversed range of one month counts as -1
    // and is grouped by month.
    const bool backwards = end.timeIntervalSince1970() < start.timeIntervalSince1970();
    const auto from = calendar.components(backwards ? end : start);
    const auto to = calendar.components(backwards ? start : end);
    std::int64_t months = (to.year.value_or(0) - from.year.value_or(0)) * 12 + to.month.value_or(0) - from.month.value_or(0);
    // Seconds into the month, counted from the same base for both dates, so only the comparison
    // means anything. From 15 January to 14 February the calendar difference is 1, but the 14th
    // lies before the 15th, so it drops to 0 and days are used.
    const auto timeOfMonth = [](const base::DateComponents& c) {
        return ((c.day.value_or(0) * 24 + c.hour.value_or(0)) * 60 + c.minute.value_or(0)) * 60 + c.second.value_or(0);
    };
    if (months > 0 && timeOfMonth(to) < timeOfMonth(from)) --months;  // whole months only
    if (backwards) months = -months;
    if (months == 0) return kDateGroupingDay;
    if (months == 1) return kDateGroupingWeek;
    return kDateGroupingMonth;
}

// ---- Calculation

void ZKPPurchasesReport::continueCalculationForResultWithKey(const std::string& key,
                                                            const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
                                                            const std::shared_ptr<const ZKPHierarchy>& accountHierarchy) {
    // The filter is read here, before the work is queued, and the blocks get a copy. A filter
    // changed during the calculation therefore cannot mix old SQL with new arguments.
    const Query query = queryForKey(key);
    // Only one of dataSource and groupedArray is filled, depending on the key. A builder that
    // stops early returns null, which leaves its field empty.
    struct Outcome {
        std::shared_ptr<ZKPPurchasesReportDataSource> dataSource;
        std::shared_ptr<TAVRGroupedArray> groupedArray;
        std::shared_ptr<const ZKPPurchasesReportResult::SectionLookup> sectionLookup;
    };
    // The work's answer, handed from the DB queue to the completion (which runs after it, on the main queue).
    auto outcome = std::make_shared<Outcome>();
    calculateOnDatabaseQueue(
        key,
        [key, customerHierarchy, accountHierarchy, query, outcome](base::Operation& running) {
            if (key == kPurchasesReportTopLevelCategoriesKey) {
                outcome->groupedArray = asyncGenerateTopLevelCategoriesResult(accountHierarchy, query, running);
            } else if (key == kPurchasesReportByCategoryKey) {
                auto dataSource = asyncGenerateByCategoryResult(customerHierarchy, accountHierarchy, query, running);
                // Taken here while the pointer still has its concrete type; the next line moves it
                // into a field of the base type.
                if (dataSource) outcome->sectionLookup = dataSource->sectionLookupDictionary();
                outcome->dataSource = std::move(dataSource);
            } else {
                outcome->dataSource = asyncGenerateResult(key, customerHierarchy, accountHierarchy, query, running);
            }
            return true;
        },
        [key, outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            // The result is filled only now, from what the queue left in outcome. For lists no
            // purchases have been loaded: the sparse array is given the data source, which stands
            // for the temporary tables and their counts.
            auto result = std::dynamic_pointer_cast<ZKPPurchasesReportResult>(value);
            if (!result) return;
            if (key == kPurchasesReportTopLevelCategoriesKey) {
                result->setGroupedArray(outcome->groupedArray);
                return;
            }
            if (outcome->dataSource)
                result->setGroupedArray(
                    TAVRSparseGroupedArray::groupedArrayWithDataSource(outcome->dataSource));
            if (key == kPurchasesReportByCategoryKey)
                result->setSectionLookupDictionary(outcome->sectionLookup);
        });
}

// Builds the five arrangements that need no line items: an optional search table, then an index
// table with one row for each purchase in display order, then, except for the plain list, a
// section table over the same rows. Returns null when cancelled or when given a key it does not
// handle.
std::shared_ptr<ZKPPurchasesReportDataSource> ZKPPurchasesReport::asyncGenerateResult(
    std::string_view key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
    const std::shared_ptr<const ZKPHierarchy>& accountHierarchy, const Query& query, const base::Operation& operation) {
    // The cancellation checks stand between the database steps, so they skip the next statement
    // but do not stop one already running.
    if (operation.isCancelled() || !isSparseKey(key)) return nullptr;
    using DS = ZKPPurchasesReportDataSource;
    std::shared_ptr<ZKPPurchasesReportDataSource> dataSource;
    const bool all = key == kPurchasesReportAllPurchasesKey;
    const bool byContact = key == kPurchasesReportByVendorKey || key == kPurchasesReportByCustomerKey;
    const bool byAccount = key == kPurchasesReportByAccountKey;
    // The starting texts belong to the date arrangement, and the other branches replace them. They
    // are used only as labels in the timing log.
    std::string method = "asyncGenerateByDateResult:", tables = "asyncCreateByDateIndexTables:";
    if (all) {
        dataSource = DS::make<ZKPPurchasesReportAllPurchasesDataSource>();
        method = "asyncGenerateAllPurchasesResult:";
        tables = "asyncCreateAllPurchasesIndexTable:";
    } else if (byContact) {
        auto contact = DS::make<ZKPPurchasesReportByContactDataSource>();
        contact->setEntityType(key == kPurchasesReportByVendorKey ? "Vendor" : "Customer");
        dataSource = contact;
        method = "asyncGenerateByContactResult:";
        tables = "asyncCreateByContactIndexTables:";
    } else if (byAccount) {
        dataSource = DS::make<ZKPPurchasesReportByAccountDataSource>();
        method = "asyncGenerateByAccountResult:";
        tables = "asyncCreateByAccountIndexTables:";
    } else {
        dataSource = DS::make<ZKPPurchasesReportByDateDataSource>();
    }
    dataSource->setCustomerHierarchy(customerHierarchy);
    dataSource->setAccountHierarchy(accountHierarchy);
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    // The hierarchies stay registered, and alive, while the queries run.
    const ZKPSQLObjectRegistry::Registration customers =
        customerHierarchy ? ZKPSQLObjectRegistry::Registration(customerHierarchy) : ZKPSQLObjectRegistry::Registration();
    const ZKPSQLObjectRegistry::Registration accounts =
        accountHierarchy ? ZKPSQLObjectRegistry::Registration(accountHierarchy) : ZKPSQLObjectRegistry::Registration();

    std::string search;
    // The search table has to exist before the index and section queries, as both join it. Both
    // handles are passed even if a hierarchy is null, which keeps the term at ?3.
    if (!query.searchQuery.empty()) {
        if (operation.isCancelled()) return nullptr;
        const std::string searchTable = dataSource->searchTableName();
        createSearchTable(*db, searchTable, query, {handleValue(customers), handleValue(accounts)});
        search = searchJoin(searchTable);
        timer.logLapWithDescription(method + "  finished search query");
    }
    const std::string filter = query.filterSQL;
    const std::string indexTable = dataSource->indexTableName();

    // The plain list has no sections, so one table and its row count complete it. ORDER BY follows
    // the filter text directly, so a filter that is not empty must end with a space.
    if (all) {
        if (operation.isCancelled()) return nullptr;
        timer.logLapWithDescription(tables + "  starting index temp table query");
        (void)db->createOrReplaceTableWithName(
            indexTable,
            "SELECT purchase_table_v3.id AS txnId FROM purchase_table_v3" + search + " WHERE " + kNotDeleted + " " +
                filter + "ORDER BY purchase_table_v3.txnDate DESC, purchase_table_v3.totalAmount DESC",
            withFilter({}, query));
        timer.logLapWithDescription(tables + "  index temp table created");
        if (operation.isCancelled()) return nullptr;
        static_cast<ZKPPurchasesReportAllPurchasesDataSource&>(*dataSource).setRowCount(tableRowCount(*db, indexTable));
        timer.logLapWithDescription(method + "  main query done");
        return dataSource;
    }

    // The arrangement's rows (as a derived table p with txnId, sectionId, sectionName, signedTotal, txnDate,
    // totalAmount and, by contact, entityType), the ordering of its sections, its section grouping and the
    // values its rows bind before the filter's. Rows and sections are ordered by the section's name and
    // then its id, so that two sections of one name keep their rows apart.
    std::string rows, sectionColumns, sectionOrder, rowOrderTail, grouping;
    // One value for each placeholder in rows, in the order in which they appear in the text.
    std::vector<base::Value> own;
    const std::string rowBase = std::string(" FROM purchase_table_v3") + search;
    const std::string common = std::string("purchase_table_v3.id AS txnId, ") + kSignedTotal +
                               " AS signedTotal, purchase_table_v3.txnDate AS txnDate, purchase_table_v3.totalAmount AS "
                               "totalAmount";
    // The left join keeps purchases whose vendor is not found, with a null name. Purchases without
    // an entity type are also let in, and because SQLite treats null as the smallest value,
    // entityType DESC puts them at the end.
    if (key == kPurchasesReportByVendorKey) {
        rows = "SELECT " + common + ", purchase_table_v3.entityType AS entityType, purchase_table_v3.entityRef AS sectionId, "
               "vendor_table_v3.name AS sectionName" + rowBase +
               " LEFT JOIN vendor_table_v3 ON vendor_table_v3.id = purchase_table_v3.entityRef WHERE " + kNotDeleted +
               " AND (purchase_table_v3.entityType = ? OR purchase_table_v3.entityType IS NULL) " + filter;
        own = {base::Value("Vendor")};
        sectionColumns = "p.sectionId AS contactId, p.sectionName AS contactName";
        sectionOrder = "p.entityType DESC, p.sectionName ASC, p.sectionId ASC";
    } else if (key == kPurchasesReportByCustomerKey) {
        // Purchases of a sub-customer are filed under its root customer, so the section id is the
        // root's and not entityRef. The handle is bound twice, once for the selected column and
        // once for the join, before the type.
        rows = "SELECT " + common + ", purchase_table_v3.entityType AS entityType, "
               "ZKP_get_root_parent(purchase_table_v3.entityRef, ?) AS sectionId, customer_table_v3.name AS sectionName" +
               rowBase +
               " LEFT JOIN customer_table_v3 ON purchase_table_v3.entityType = 'Customer' AND "
               "ZKP_get_root_parent(purchase_table_v3.entityRef, ?) = customer_table_v3.id WHERE " + kNotDeleted +
               " AND (purchase_table_v3.entityType = ? OR purchase_table_v3.entityType IS NULL) " + filter;
        own = {handleValue(customers), handleValue(customers), base::Value("Customer")};
        sectionColumns = "p.sectionId AS contactId, p.sectionName AS contactName";
        sectionOrder = "p.entityType DESC, p.sectionName ASC, p.sectionId ASC";
    } else if (byAccount) {
        // Unlike the contact lists this is an inner join, so a purchase whose root account is
        // inactive or not found is absent from both the rows and the totals.
        rows = "SELECT " + common + ", ZKP_get_root_parent(purchase_table_v3.accountRef, ?) AS sectionId, "
               "account_table_v3.name AS sectionName" + rowBase +
               " JOIN account_table_v3 ON ZKP_get_root_parent(purchase_table_v3.accountRef, ?) = account_table_v3.id AND "
               "account_table_v3.active = 1 WHERE " + kNotDeleted + " " + filter;
        own = {handleValue(accounts), handleValue(accounts)};
        sectionColumns = "p.sectionId AS rootAccountId, p.sectionName AS accountName";
        sectionOrder = "p.sectionName ASC, p.sectionId ASC";
    } else {
        // No section ordering is set here. Days, weeks and months do not overlap, so sorting by
        // date alone already keeps the purchases of one group together.
        rows = "SELECT " + common + ", purchase_table_v3.txnDate AS sectionId" + rowBase + " WHERE " + kNotDeleted + " " +
               filter;
        sectionColumns = "p.txnDate AS txnDateGroup";
        grouping = dateGroupingClause(query);
    }
    // Used for both tables, and this is what ties them together: sections and rows must follow the
    // same sequence for the row counts to mark out the right stretches of the index table.
    const std::string order = (sectionOrder.empty() ? "" : sectionOrder + ", ") + "p.txnDate DESC, p.totalAmount DESC";
    // The date clause was written for the purchase table, but the grouped query sees only the
    // derived table p, so its column prefix is exchanged.
    if (grouping.empty()) grouping = "GROUP BY p.sectionId";
    else grouping.replace(grouping.find("purchase_table_v3."), std::string("purchase_table_v3.").size(), "p.");
    // The index and section statements each contain rows once and add no placeholders of their
    // own, so the same values serve both.
    const auto args = withFilter(own, query);

    if (operation.isCancelled()) return nullptr;
    timer.logLapWithDescription(tables + "  starting index temp table query");
    (void)db->createOrReplaceTableWithName(indexTable, "SELECT p.txnId AS txnId FROM (" + rows + ") AS p ORDER BY " + order,
                                           args);
    timer.logLapWithDescription(tables + "  index temp table created");
    // Holds because the plain list has returned by now and the remaining keys create data sources
    // with sections.
    auto& sectioned = static_cast<ZKPPurchasesReportBySectionDataSource&>(*dataSource);
    const std::string sectionTable = sectioned.sectionTableName();
    if (operation.isCancelled()) return nullptr;
    timer.logLapWithDescription(tables + "  starting section temp table query");
    (void)db->createOrReplaceTableWithName(sectionTable,
                                           "SELECT " + sectionColumns +
                                               ", ZKP_financial_sum(p.signedTotal) AS total, count(*) AS rowCount FROM (" +
                                               rows + ") AS p " + grouping + " ORDER BY " + order,
                                           args);
    timer.logLapWithDescription(tables + "  sections temp table created");
    if (operation.isCancelled()) return nullptr;
    readCounts(*db, sectioned, sectionTable);
    timer.logLapWithDescription(method + "  main query done");
    return dataSource;
}

// Works on line items, so one purchase can appear in several sections, once under each root
// account its lines belong to. Besides the tables and counts it builds a lookup from root account
// id to section index.
std::shared_ptr<ZKPPurchasesReportByCategoryDataSource> ZKPPurchasesReport::asyncGenerateByCategoryResult(
    const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
    const std::shared_ptr<const ZKPHierarchy>& accountHierarchy, const Query& query, const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    auto dataSource = ZKPPurchasesReportDataSource::make<ZKPPurchasesReportByCategoryDataSource>();
    dataSource->setCustomerHierarchy(customerHierarchy);
    dataSource->setAccountHierarchy(accountHierarchy);
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    const ZKPSQLObjectRegistry::Registration customers =
        customerHierarchy ? ZKPSQLObjectRegistry::Registration(customerHierarchy) : ZKPSQLObjectRegistry::Registration();
    const ZKPSQLObjectRegistry::Registration accounts =
        accountHierarchy ? ZKPSQLObjectRegistry::Registration(accountHierarchy) : ZKPSQLObjectRegistry::Registration();

    std::string search;
    if (!query.searchQuery.empty()) {
        if (operation.isCancelled()) return nullptr;
        const std::string searchTable = dataSource->searchTableName();
        // Uses the purchase search, so once a purchase matches, its lines in other categories are
        // listed and added up as well.
        createSearchTable(*db, searchTable, query, {handleValue(customers), handleValue(accounts)});
        search = searchJoin(searchTable);
        timer.logLapWithDescription("asyncGenerateByCategoryResult:  finished search query");
    }
    // The lines under an active top-level account, with their purchase's date and total.
    const std::string lines =
        std::string("SELECT purchase_table_v3.id AS txnId, ZKP_get_root_parent(purchase_lineitemtable_v3.accountId, ?) AS "
                    "lineRootAccountId, purchase_table_v3.txnDate AS txnDate, purchase_table_v3.totalAmount AS totalAmount, ") +
        kSignedLineAmountOfPurchase +
        " AS signedAmount FROM purchase_lineitemtable_v3 JOIN purchase_table_v3 ON purchase_table_v3.id = "
        "purchase_lineitemtable_v3.transactionId" + search + " WHERE purchase_lineitemtable_v3.accountId IS NOT NULL AND " +
        kNotDeleted + " AND " + kSoundLine + " " + query.filterSQL;
    // The text in lines has one placeholder of its own, for the account handle in the selected
    // column, ahead of those of the filter.
    const auto args = withFilter({handleValue(accounts)}, query);
    // Drops lines whose root account is inactive or not found. Both statements below must use this
    // same join and call their inner query c, or the sections would no longer fit the index.
    const std::string activeRoot =
        " JOIN account_table_v3 ON account_table_v3.id = c.lineRootAccountId AND account_table_v3.active = 1";
    // The index keeps distinct pairs of purchase and root account, and the section table counts
    // distinct purchases, so the two agree. A purchase with lines of 30 and 20 under Travel and 50
    // under Office gives two index rows; Travel has total 50 and row count 1, Office the same.
    const std::string indexTable = dataSource->indexTableName();
    const std::string sectionTable = dataSource->sectionTableName();

    if (operation.isCancelled()) return nullptr;
    timer.logLapWithDescription("asyncCreateByCategoryIndexTables:  starting temp table query for indices");
    (void)db->createOrReplaceTableWithName(
        indexTable,
        "SELECT c.txnId AS txnId, c.lineRootAccountId AS lineRootAccountId, account_table_v3.name AS accountName FROM "
        "(SELECT DISTINCT l.txnId AS txnId, l.lineRootAccountId AS lineRootAccountId, l.txnDate AS txnDate, "
        "l.totalAmount AS totalAmount FROM (" + lines + ") AS l) AS c" + activeRoot +
            " ORDER BY account_table_v3.name ASC, c.lineRootAccountId ASC, c.txnDate DESC, c.totalAmount DESC",
        args);
    timer.logLapWithDescription("asyncCreateByCategoryIndexTables:  temp table created for indices");
    if (operation.isCancelled()) return nullptr;
    timer.logLapWithDescription("asyncCreateByCategoryIndexTables:  starting temp table query for sections");
    (void)db->createOrReplaceTableWithName(
        sectionTable,
        "SELECT c.lineRootAccountId AS lineRootAccountId, account_table_v3.name AS accountName, "
        "ZKP_financial_sum(c.signedAmount) AS total, COUNT(DISTINCT c.txnId) AS rowCount FROM (" + lines + ") AS c" +
            activeRoot + " GROUP BY c.lineRootAccountId ORDER BY account_table_v3.name ASC, c.lineRootAccountId ASC, "
            "c.txnDate DESC, c.totalAmount DESC",
        args);
    timer.logLapWithDescription("asyncCreateByCategoryIndexTables:  temp table created for sections");
    timer.logLapWithDescription("asyncGenerateByCategoryResult:  finished indexing queries");
    if (operation.isCancelled()) return nullptr;
    dataSource->setSectionCount(tableRowCount(*db, sectionTable));
    timer.logLapWithDescription("asyncGenerateByCategoryResult:  finished sections query");
    if (operation.isCancelled()) return nullptr;
    dataSource->setRowCounts(db->queryForLongsUsingSQL("SELECT rowCount FROM " + sectionTable + " ORDER BY rowid"));
    timer.logLapWithDescription("asyncGenerateByCategoryResult:  finished row count query");
    // Section numbers start at 0 and follow the rowid order that was used for the row counts, so a
    // looked-up index fits the same section there. Grouping by root account makes the ids unique,
    // so emplace meets no duplicate.
    auto lookup = std::make_shared<ZKPPurchasesReportByCategoryDataSource::SectionLookup>();
    std::int64_t index = 0;
    for (auto& id : db->queryForStringsUsingSQL("SELECT lineRootAccountId FROM " + sectionTable + " ORDER BY rowid"))
        lookup->emplace(std::move(id), index++);
    dataSource->setSectionLookupDictionary(std::move(lookup));
    timer.logLapWithDescription("asyncGenerateByCategoryResult:  main query done");
    return dataSource;
}

// Sums line amounts by root account and loads the rows at once, as there is one for each active
// top-level account and not one for each purchase. Returns null only when cancelled; with no
// matching lines the array is returned without a group.
std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchasesReport::asyncGenerateTopLevelCategoriesResult(
    const std::shared_ptr<const ZKPHierarchy>& accountHierarchy, const Query& query, const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    auto grouped = TAVRMutableGroupedArray::groupedArray();
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;
    const ZKPSQLObjectRegistry::Registration accounts =
        accountHierarchy ? ZKPSQLObjectRegistry::Registration(accountHierarchy) : ZKPSQLObjectRegistry::Registration();
    std::string search;
    if (!query.searchQuery.empty()) {
        if (operation.isCancelled()) return nullptr;
        const std::string searchTable = db->uniqueTableNameForObject(grouped, "purchasesreport_searchedpurchases");
        // Only the account handle is passed, so the term becomes ?2, as
        // ftsByCategorySearchQueryForTerm expects.
        createSearchTable(*db, searchTable, query, {handleValue(accounts)});
        // Joining on the transaction alone would bring in the other lines of a matching purchase
        // and raise the totals of categories that were not searched for.
        search = " JOIN " + searchTable + " ON " + searchTable + ".txnId = purchase_lineitemtable_v3.transactionId AND " +
                 searchTable + ".lineNumber = purchase_lineitemtable_v3.lineNumber";
        timer.logLapWithDescription("asyncGenerateTopLevelCategoriesResult:  search index query done");
    }
    if (operation.isCancelled()) return nullptr;
    // The collation on total lets the outer ORDER BY rank amounts by value; as plain text "90"
    // would come before "100" in descending order. GROUP BY follows the filter text directly, so
    // here too the filter must bring its own closing space.
    const std::string sql =
        std::string("SELECT t.lineRootAccountId, account_table_v3.name AS accountName, t.total FROM (SELECT "
                    "ZKP_get_root_parent(purchase_lineitemtable_v3.accountId, ?) AS lineRootAccountId, ZKP_financial_sum(") +
        kSignedLineAmountOfLine + ") COLLATE ZKP_decimal AS total FROM purchase_lineitemtable_v3" + search +
        " JOIN purchase_table_v3 ON purchase_table_v3.id = purchase_lineitemtable_v3.transactionId WHERE "
        "purchase_lineitemtable_v3.accountId IS NOT NULL AND " + kNotDeleted + " AND " + kSoundLine + " " +
        query.filterSQL +
        "GROUP BY lineRootAccountId) AS t JOIN account_table_v3 ON account_table_v3.id = t.lineRootAccountId AND "
        "account_table_v3.active = 1 ORDER BY t.total DESC, account_table_v3.name ASC";
    // Added up while the rows arrive, so it covers exactly the rows listed. Totals of 120.50 and
    // -20.50 give 100.
    base::Decimal grandTotal;
    base::Array rows;
    // The property names follow the order of the selected columns. The first column is called
    // lineRootAccountId in the SQL and fits accountId by its place, so the two lists must be
    // changed together.
    db->queryForPropertiesWithBlock(
        {"accountId", "accountName", "total"}, ZKPPurchaseReportSection::runtimeClass, sql,
        withFilter({handleValue(accounts)}, query), [&](const std::shared_ptr<base::Object>& row) {
            // A row without a total is still listed but adds nothing to the grand total.
            if (const auto* section = dynamic_cast<const ZKPPurchaseReportSection*>(row.get()))
                if (section->total()) grandTotal = grandTotal + *section->total();
            rows.emplace_back(row);
        });
    // All rows form a single group that carries the grand total. With no rows the group is left
    // out, so there is no empty group showing a total.
    if (!rows.empty()) grouped->addObjectsFromArray(rows, base::Value(grandTotal));
    timer.logLapWithDescription("asyncGenerateTopLevelCategoriesResult:  main query done");
    return grouped;
}
