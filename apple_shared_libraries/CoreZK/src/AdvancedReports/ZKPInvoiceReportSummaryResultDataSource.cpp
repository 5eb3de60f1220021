/*
 * Serves the rows of a summary table, by customer or by month, as a single section numbered 0. The
 * row class and table name are set first, then the item count and totals read from the table, and
 * only then can sections and rows be asked for, since both depend on the item count. Rows keep the
 * table's order, so a rowid and an index path differ by one. Customer rows are completed with
 * their customer from the hierarchy by a block run on each row.
 */
#include "AdvancedReports/ZKPInvoiceReportSummaryResultDataSource.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPInvoiceReportSection.h"
#include "AdvancedReports/ZKPInvoiceSummaryByCustomerReportObject.h"
#include "AdvancedReports/ZKPInvoiceSummaryByMonthReportObject.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoiceReportSummaryResultDataSource, ZKPInvoicesReportResultDataSource>(
        "ZKPInvoiceReportSummaryResultDataSource");

constexpr std::int64_t kSummaryWindow = 500;
}  // namespace

// Keeps a weak pointer to the source itself, which setItemKlass() later copies into its block; it
// therefore has to be in place before the row class is set.
void ZKPInvoiceReportSummaryResultDataSource::didMake(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& self) {
    self_ = self;
    setTotalNumRowsToReadFromDBTable(kSummaryWindow);
    setQueryProcessingBlock({});
}

// Choosing the row class also chooses the per-row step, so a change of class replaces the earlier
// block.
void ZKPInvoiceReportSummaryResultDataSource::setItemKlass(const base::Class* klass) {
    itemKlass_ = klass;
    // Month rows have no customer to look up, so they get an empty block.
    if (klass != &ZKPInvoiceSummaryByCustomerReportObject::runtimeClass) {
        setQueryProcessingBlock({});
        return;
    }
    // A customer row gets its customer from the hierarchy (no top-level customer).
    std::weak_ptr<ZKPInvoicesReportResultDataSource> weakSelf = self_;
    // The source holds this block, so a strong pointer captured here would form a cycle and keep
    // the source alive forever.
    setQueryProcessingBlock([weakSelf](const std::shared_ptr<base::Object>& object) {
        auto source = weakSelf.lock();
        auto row = std::dynamic_pointer_cast<ZKPInvoiceSummaryByCustomerReportObject>(object);
        // A row without a customer id, or a source without a hierarchy, is left as it was read.
        if (!source || !row || !row->customerId() || !source->customerHierarchy()) return;
        const auto& hierarchy = *source->customerHierarchy();
        if (auto found = hierarchy.find(*row->customerId()); found != hierarchy.end())
            row->setCustomer(std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(found->second));
    });
}

// An empty table gives no section at all rather than an empty one, so the item count has to be set
// before the sections are made.
std::vector<std::uint64_t> ZKPInvoiceReportSummaryResultDataSource::makeSectionTypes() const {
    if (itemCount_ > 0) return {0};
    return {};
}

std::uint64_t ZKPInvoiceReportSummaryResultDataSource::countObjectsInSectionAtIndex(std::uint64_t sectionIndex) {
    if (sectionIndex >= sectionTypes().size()) return 0;
    return itemCount_ > 0 ? static_cast<std::uint64_t>(itemCount_) : 0;
}

base::Value ZKPInvoiceReportSummaryResultDataSource::fetchSectionAtIndex(std::uint64_t sectionIndex) {
    const auto& types = sectionTypes();
    if (sectionIndex >= types.size()) return {};
    // The header shows the sum of the invoice totals, not the open balance.
    return base::Value(std::static_pointer_cast<base::Object>(ZKPInvoiceReportSection::make(
        types[sectionIndex], "INVOICE.LIST.ALL.SECTION.ALL.HEADER.UPPERCASE", "ALL", totalAmount_)));
}

base::Value ZKPInvoiceReportSummaryResultDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                           TAVRObjectFetchCache& cache) {
    const std::string table = tableName();
    // Without a row class or a table there is nothing to query, and the result is an empty value.
    if (!itemKlass_ || table.empty()) return {};
    return queryForObjectOfClass(*itemKlass_, indexPath, table,
                                 {0, itemCount_ > 0 ? static_cast<std::uint64_t>(itemCount_) : 0}, &cache);
}

// Looks the object up by its key instead of by identity, so a copy read earlier still finds its
// place.
std::optional<base::IndexPath> ZKPInvoiceReportSummaryResultDataSource::indexPathOfObject(const base::Value& object) {
    const std::string table = tableName();
    if (table.empty()) return std::nullopt;
    std::vector<std::int64_t> rowids;
    auto db = ZKPDBManager::sharedInstance();
    if (const auto* byCustomer = dynamic_cast<const ZKPInvoiceSummaryByCustomerReportObject*>(object.objectPointer())) {
        if (!byCustomer->customerId()) return std::nullopt;
        rowids = db->queryForLongsUsingSQL("SELECT MIN(rowid) FROM " + table + " WHERE customerId = ?",
                                           {base::Value(*byCustomer->customerId())});
    } else if (const auto* byMonth = dynamic_cast<const ZKPInvoiceSummaryByMonthReportObject*>(object.objectPointer())) {
        rowids = db->queryForLongsUsingSQL("SELECT MIN(rowid) FROM " + table + " WHERE monthNumber = ?",
                                           {base::Value(byMonth->monthNumber())});
    }
    // An object of another class leaves the list empty, and a rowid outside 1 to the item count is
    // no valid row.
    if (rowids.empty() || rowids.front() < 1 || rowids.front() > itemCount_) return std::nullopt;
    // Rowids start at 1 and rows at 0: rowid 5 becomes row 4 of section 0.
    return base::IndexPath{0, static_cast<std::uint64_t>(rowids.front() - 1)};
}
