/*
 * Calculates the vendor lists, optionally narrowed by a search term.
 * beginCalculationForResultWithKey turns the current filter into a search query and a join text,
 * then queues asyncCalculate. That fills a temporary table with the matching vendor ids when there
 * is a search, picks the statement for the key and lets readList turn the rows into a sorted
 * grouped array, which is then put into the result. The query and the join belong together: the
 * join names the table that the query fills.
 */
#include "AdvancedReports/ZKPVendorsReport.h"

#include "AdvancedReports/ZKPSimpleVendorReportObject.h"
#include "AdvancedReports/ZKPVendorReportSection.h"
#include "AdvancedReports/ZKPVendorWithCompanyNameObject.h"
#include "AdvancedReports/ZKPVendorWithEmailPhoneBalance.h"
#include "AdvancedReports/ZKPVendorsReportResult.h"
#include "base/BlockOperation.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPVendorsReport, ZKPAdvancedReport>::lazy("ZKPVendorsReport", [](auto&) {});

// The V3 entity type of vendors, as purchases name their payee's type.
constexpr std::string_view kV3VendorType = "Vendor";
constexpr std::int64_t kTopVendorsCount = 5;
// The NULL test is needed because NULL != 1 is not true in SQL, so vendors with no deleted flag
// would drop out. The text opens the WHERE clause: joins go before it, further conditions follow
// with AND.
constexpr const char* kLiveActiveVendor =
    " WHERE vendor_table_v3.active = 1 AND (vendor_table_v3.deleted IS NULL OR vendor_table_v3.deleted != 1)";

// Holds the same keys as allResultKeys. A new key needs an entry in both and its own branch in
// asyncCalculate, where a key that matches no branch gets the top vendors statement.
bool isVendorKey(std::string_view key) {
    return key == kSimpleVendorsListKey || key == kVendorsWithCompanyNamesListKey ||
           key == kVendorsWithEmailPhoneBalanceListKey || key == kVendorsWithCompanyNamesFlatListKey ||
           key == kTopVendorsWithCompanyNamesFlatListKey;
}

// A row of another class or without a name sorts as an empty text.
std::string nameOf(const base::Value& row) {
    auto vendor = row.asObjectOf<ZKPSimpleVendorReportObject>();
    return vendor ? vendor->name().value_or("") : std::string();
}

std::int64_t titleIndexOf(const base::Value& section) {
    auto vendors = section.asObjectOf<ZKPVendorReportSection>();
    return vendors ? vendors->sectionTitleIndex() : 0;
}

// Reads the rows of `sql` into one new section of a new sorted array; `make` turns a row into its object.
// None when cancelled first. A failed query gives no rows.
template <class Make>
std::shared_ptr<TAVRSortedMutableGroupedArray> readList(ZKPDBManager& db, const std::string& sql,
                                                        std::vector<base::Value> args, const base::Operation& operation,
                                                        const char* lap, bool lapWithCount, Make make) {
    // Cancellation is looked at once, before the query; a read that has begun runs to its end.
    if (operation.isCancelled()) return nullptr;
    ZKPPerformanceTimer timer;
    // One section object serves all rows. It reaches the array only together with a row, so a
    // query without rows adds no section.
    const base::Value section(std::static_pointer_cast<base::Object>(std::make_shared<ZKPVendorReportSection>()));
    auto grouped = ZKPVendorsReport::emptyGroupedArrayWithSortComparators();
    int count = 0;
    if (auto rows = db.executeSQLQuery(sql, std::move(args))) {
        while (rows->next()) {
            grouped->addObject(base::Value(std::static_pointer_cast<base::Object>(make(*rows))), section);
            ++count;
        }
        rows->close();
    }
    // The lap text must hold a %i when lapWithCount is set; otherwise it is logged as it stands.
    timer.logLapWithDescription(lapWithCount ? base::format(lap, count) : std::string(lap));
    return grouped;
}

// Reads by position, so a statement using it must select id, name and company name first, in that
// order. Row is the company name class or one derived from it.
template <class Row>
std::shared_ptr<Row> companyNameRow(const sql::ResultSet& rows) {
    auto vendor = std::make_shared<Row>();
    vendor->setContactId(rows.stringForColumnIndex(0));
    vendor->setName(rows.stringForColumnIndex(1));
    vendor->setCompanyName(rows.stringForColumnIndex(2));
    return vendor;
}

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPVendorsReport::allResultKeys() const {
    // Built once and never freed, so the returned reference stays valid even while static objects
    // are being destroyed.
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kSimpleVendorsListKey), std::string(kVendorsWithCompanyNamesListKey),
        std::string(kVendorsWithEmailPhoneBalanceListKey), std::string(kVendorsWithCompanyNamesFlatListKey),
        std::string(kTopVendorsWithCompanyNamesFlatListKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPVendorsReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPVendorsReportResult>(); };
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPVendorsReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key || !isVendorKey(*key)) return nullptr;
    return std::make_shared<ZKPVendorsReportResult>();
}

std::shared_ptr<TAVRSortedMutableGroupedArray> ZKPVendorsReport::emptyGroupedArrayWithSortComparators() {
    auto grouped = TAVRSortedMutableGroupedArray::groupedArray();
    grouped->setSectionSortComparator(TAVRComparator([](const base::Value& a, const base::Value& b) {
        const std::int64_t first = titleIndexOf(a), second = titleIndexOf(b);
        return first < second ? std::weak_ordering::less
               : second < first ? std::weak_ordering::greater
                                : std::weak_ordering::equivalent;
    }));
    // The statements do not order by name; the order of the rows within a section comes from here.
    // This holds for the top vendors too, which are listed by name and not by number of purchases.
    grouped->setObjectSortComparator(TAVRComparator([](const base::Value& a, const base::Value& b) {
        return base::compareLocalizedCaseInsensitive(nameOf(a), nameOf(b));
    }));
    return grouped;
}

// Only tests the term for emptiness; the term itself is bound when the temporary table is filled.
// The spaces at both ends let the text stand between the FROM part and the WHERE clause.
std::string ZKPVendorsReport::searchJoinStr(std::string_view term) {
    if (term.empty()) return {};
    const std::string table(kTempSearchedVendorsIndexTableName);
    return " JOIN " + table + " ON " + table + ".vendorId = vendor_table_v3.id ";
}

// Finds active vendors whose own text, address or phone number matches; e-mail addresses are not
// searched. The IN test yields a vendor once even if both name and phone match, so joining the
// result does not double list rows.
std::string ZKPVendorsReport::ftsSearchQueryForTerm(std::string_view) {
    // ?1 is the one bound term, used by every MATCH.
    return "SELECT vendor_table_v3.id AS vendorId FROM vendor_table_v3 WHERE vendor_table_v3.active = 1 AND "
           "vendor_table_v3.id IN ("
           "SELECT vendor_table_v3.id FROM vendor_table_v3 JOIN vendor_fts_table_v3 ON vendor_fts_table_v3.docid = "
           "vendor_table_v3.rowid WHERE vendor_fts_table_v3 MATCH ?1 "
           "UNION SELECT physicaladdress_table_v3.entityId FROM physicaladdress_table_v3 JOIN "
           "physicaladdress_fts_table_v3 ON physicaladdress_fts_table_v3.docid = physicaladdress_table_v3.rowid WHERE "
           "physicaladdress_table_v3.entityType = 'Vendor' AND physicaladdress_fts_table_v3 MATCH ?1 "
           "UNION SELECT phonenumber_table_v3.entityId FROM phonenumber_table_v3 JOIN phonenumber_fts_table_v3 ON "
           "phonenumber_fts_table_v3.docid = phonenumber_table_v3.rowid WHERE phonenumber_table_v3.entityType = "
           "'Vendor' AND phonenumber_fts_table_v3 MATCH ?1)";
}

// The filter is read here, before queuing, and the block gets copies of the texts, so a later
// filter change does not alter a calculation already queued.
void ZKPVendorsReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    std::string term, searchQuery, join;
    if (const auto filter = currentFilter(); filter && filter->searchTerm() && !filter->searchTerm()->empty()) {
        term = convertToFTSSearchTerm(*filter->searchTerm());
        // A text of symbols only converts to nothing: no search.
        if (!term.empty()) {
            searchQuery = ftsSearchQueryForTerm(term);
            join = searchJoinStr(term);
        }
    }
    // A shared holder, because the two blocks are separate copies: the first writes the array into
    // it and the second reads it from there.
    auto outcome = std::make_shared<std::shared_ptr<TAVRSortedMutableGroupedArray>>();
    calculateOnDatabaseQueue(
        key,
        [key, searchQuery, term, join, outcome](base::Operation& running) {
            *outcome = asyncCalculate(key, searchQuery, term, join, running);
            // False when there is no array, which happens on cancellation or a key that is not a
            // vendor key. An empty list is still an array and counts as success.
            return *outcome != nullptr;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto result = std::dynamic_pointer_cast<ZKPVendorsReportResult>(value))
                result->setGroupedArray(*outcome);
        });
}

void ZKPVendorsReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/true);
}

void ZKPVendorsReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    if (!currentFilterDiffersFrom(previous)) return;
    // No single key is named, because the search term feeds the join of every list.
    reportResultExpiredForKey(std::nullopt);
}

void ZKPVendorsReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    // A notification without a list, or with an empty one, does not tell what changed, so it is
    // treated as touching vendors. Only a list that names other entity types alone is ignored.
    if (!list || list->checkEmpty() || list->containsEntityType(ZKPEntityBase::entityTypeOf<ZKPVendor>()))
        reportResultExpiredForKey(std::nullopt);
}

std::shared_ptr<TAVRSortedMutableGroupedArray> ZKPVendorsReport::asyncReadVendorWithCompanyNameDataAsFlatList(
    ZKPDBManager& db, std::string_view join, const base::Operation& operation) {
    const std::string sql = "SELECT vendor_table_v3.id AS contactId, vendor_table_v3.name, vendor_table_v3.companyName "
                            "FROM vendor_table_v3" + std::string(join) + kLiveActiveVendor;
    // No arguments to bind: the search term was already used up in filling the temporary table,
    // and the join refers only to that table.
    return readList(db, sql, {}, operation, "creating grouped array of %i flat vendors with company names done", true,
                    companyNameRow<ZKPVendorWithCompanyNameObject>);
}

std::shared_ptr<TAVRSortedMutableGroupedArray> ZKPVendorsReport::asyncCalculate(std::string_view key,
                                                                                std::string_view searchQuery,
                                                                                std::string_view term,
                                                                                std::string_view join,
                                                                                const base::Operation& operation) {
    if (operation.isCancelled() || !isVendorKey(key)) return nullptr;
    auto db = ZKPDBManager::sharedInstance();
    // The table name is fixed, so each search replaces the ids of the one before. The table has to
    // be filled before the list statement that joins it runs.
    if (!searchQuery.empty()) {
        // A table not built leaves the lists empty: their queries join a missing table.
        (void)db->createOrReplaceTableWithName(kTempSearchedVendorsIndexTableName, searchQuery,
                                               {base::Value(std::string(term))});
    }
    // Checked again because filling the search table may have taken a while.
    if (operation.isCancelled()) return nullptr;
    const std::string joinText(join);
    if (key == kSimpleVendorsListKey) {
        return readList(*db,
                        "SELECT vendor_table_v3.id AS contactId, vendor_table_v3.name FROM vendor_table_v3" + joinText +
                            kLiveActiveVendor,
                        {}, operation, "creating simple grouped array of all vendors done", false,
                        [](const sql::ResultSet& rows) {
                            auto vendor = std::make_shared<ZKPSimpleVendorReportObject>();
                            vendor->setContactId(rows.stringForColumnIndex(0));
                            vendor->setName(rows.stringForColumnIndex(1));
                            return vendor;
                        });
    }
    // Both keys give the same rows in the same sorted array.
    if (key == kVendorsWithCompanyNamesListKey || key == kVendorsWithCompanyNamesFlatListKey)
        return asyncReadVendorWithCompanyNameDataAsFlatList(*db, join, operation);
    // The LEFT JOINs keep vendors without an e-mail address or business phone. A vendor with 2
    // addresses and 3 business phones gives 6 joined rows, which GROUP BY folds into one; which
    // address and phone it shows is not determined by the statement.
    if (key == kVendorsWithEmailPhoneBalanceListKey) {
        // E-mail rows are joined by owner id and type, so that another kind of entity with the same id
        // lends the vendor no address.
        const std::string sql =
            "SELECT vendor_table_v3.id AS contactId, vendor_table_v3.name, vendor_table_v3.companyName, "
            "vendor_table_v3.openBalance, emailaddress_table_v3.address, phonenumber_table_v3.number AS phoneNumber "
            "FROM vendor_table_v3 LEFT JOIN emailaddress_table_v3 ON emailaddress_table_v3.entityId = "
            "vendor_table_v3.id AND emailaddress_table_v3.entityType = 'Vendor' LEFT JOIN phonenumber_table_v3 ON "
            "phonenumber_table_v3.entityId = vendor_table_v3.id AND phonenumber_table_v3.entityType = 'Vendor' AND "
            "phonenumber_table_v3.type = 'Business'" +
            joinText + kLiveActiveVendor + " GROUP BY contactId";
        return readList(*db, sql, {}, operation,
                        "creating grouped array of %i email/phone/balance vendors with company names done", true,
                        [](const sql::ResultSet& rows) {
                            // Column numbers follow the SELECT above: 0 to 2 are shared with the
                            // company name rows, then come balance, address and phone. Changing
                            // one side means changing the other.
                            auto vendor = companyNameRow<ZKPVendorWithEmailPhoneBalance>(rows);
                            vendor->setOpenBalance(decimalNumberForColumnIndex(rows, 3));
                            vendor->setEmailAddress(rows.stringForColumnIndex(4));
                            vendor->setPhoneNumber(rows.stringForColumnIndex(5));
                            return vendor;
                        });
    }
    // The subquery ranks payees by their purchases that are not deleted and keeps the first five;
    // the active test and the search join apply to those five afterwards. If two of them are
    // inactive, the list has three rows.
    const std::string sql =
        "SELECT vendor_table_v3.id AS contactId, vendor_table_v3.name, vendor_table_v3.companyName FROM "
        "vendor_table_v3" + joinText + kLiveActiveVendor +
        " AND vendor_table_v3.id IN (SELECT entityRef FROM purchase_table_v3 WHERE entityType = ? AND (deleted IS "
        "NULL OR deleted != 1) GROUP BY entityRef ORDER BY count(*) DESC LIMIT ?)";
    // The arguments fill the two plain ? marks in order: first the payee type, then the limit.
    return readList(*db, sql, {base::Value(std::string(kV3VendorType)), base::Value(kTopVendorsCount)}, operation,
                    "creating grouped array of %i top vendors with company names done", true,
                    companyNameRow<ZKPVendorWithCompanyNameObject>);
}
