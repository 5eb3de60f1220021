/*
 * Answers section, row and index-path questions for a customer list from one of two sources,
 * picked by isFilterApplied_. With the filter on, answers come from the row count and the list
 * table; otherwise they come from the in-memory grouped list, whose entries supply the contactIds
 * to query. The flag, the row count and the grouped list must therefore agree before the list is
 * read. Until a grouped list is set, the unfiltered mode reports no sections.
 */
#include "AdvancedReports/ZKPCustomersReportAlphabeticalCustomersDataSource.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomerReportAlphabeticalObject.h"
#include "AdvancedReports/ZKPCustomerReportSection.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReportAlphabeticalCustomersDataSource, ZKPCustomersReportDataSource>::lazy(
        "ZKPCustomersReportAlphabeticalCustomersDataSource", [](auto&) {});

std::string contactIdOf(const base::Value& value) {
    // The pointer form of dynamic_cast yields null instead of throwing, so a null or differently
    // typed object gives an empty id.
    if (const auto* customer = dynamic_cast<const ZKPCustomerHierarchyObject*>(value.objectPointer()))
        return customer->contactId();
    return {};
}
}  // namespace

const base::Class& ZKPCustomersReportAlphabeticalCustomersDataSource::rowClass() const {
    return ZKPCustomerReportAlphabeticalObject::runtimeClass;
}

std::uint64_t ZKPCustomersReportAlphabeticalCustomersDataSource::countAllSections() {
    if (isFilterApplied_) return rowCount() > 0 ? 1 : 0;
    return groupedCustomerList_ ? groupedCustomerList_->countAllSections() : 0;
}

std::uint64_t ZKPCustomersReportAlphabeticalCustomersDataSource::countObjectsInSectionAtIndex(std::uint64_t index) {
    // The count is signed, so it is clamped before the cast; -1 would otherwise become a huge
    // unsigned number.
    if (isFilterApplied_) return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCount(), 0));
    return groupedCustomerList_ ? groupedCustomerList_->countObjectsInSectionAtIndex(index) : 0;
}

base::Value ZKPCustomersReportAlphabeticalCustomersDataSource::fetchSectionAtIndex(std::uint64_t index) {
    if (isFilterApplied_) return base::Value(std::static_pointer_cast<base::Object>(std::make_shared<ZKPCustomerReportSection>()));
    if (!groupedCustomerList_ || index >= groupedCustomerList_->countAllSections()) return {};
    return groupedCustomerList_->sectionAtIndex(index);
}

base::Value ZKPCustomersReportAlphabeticalCustomersDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                                      TAVRObjectFetchCache& cache) {
    if (isFilterApplied_) return readRowFromTable(indexPath, {0, countObjectsInSectionAtIndex(0)}, cache);
    // Only the section is checked here, as the count on the next statement needs a valid one.
    if (!groupedCustomerList_ || indexPath.section() >= groupedCustomerList_->countAllSections()) return {};
    return queryForObjectOfClass(rowClass(), indexPath, *groupedCustomerList_,
                                 {0, groupedCustomerList_->countObjectsInSectionAtIndex(indexPath.section())}, &cache);
}

std::vector<base::Value> ZKPCustomersReportAlphabeticalCustomersDataSource::listOfIdsToQuery(
    std::uint64_t firstRow, std::uint64_t rowLimit, const base::Value& section) {
    std::vector<base::Value> ids;
    if (!groupedCustomerList_) return ids;
    const auto entries = groupedCustomerList_->objectsInSection(section);
    if (!entries) return ids;
    // Stops at the end of the section or of the page, whichever comes first: with 50 entries,
    // firstRow 40 and rowLimit 25 give rows 40 to 49. An entry that is no hierarchy object still
    // adds an empty id, which keeps ids in step with rows.
    for (std::uint64_t row = firstRow; row < entries->size() && row < firstRow + rowLimit; ++row)
        ids.emplace_back(contactIdOf((*entries)[row]));
    return ids;
}

std::optional<base::IndexPath> ZKPCustomersReportAlphabeticalCustomersDataSource::indexPathOfObject(
    const base::Value& object) {
    const std::string id = contactIdOf(object);
    if (isFilterApplied_) {
        const std::string table = listTableName();
        if (table.empty()) return std::nullopt;
        // The table name has to be joined into the text because SQL parameters cannot stand for
        // identifiers; the id is bound.
        auto rowids = ZKPDBManager::sharedInstance()->queryForLongsUsingSQL(
            "SELECT rowid FROM " + table + " WHERE contactId = ? LIMIT 1", {base::Value(id)});
        if (rowids.empty() || rowids.front() < 1) return std::nullopt;
        // Rowids start at 1 and rows at 0, so rowid 5 is row 4. This holds only while the table's
        // rowids run without gaps in list order.
        return base::IndexPath{0, static_cast<std::uint64_t>(rowids.front() - 1)};
    }
    if (!groupedCustomerList_) return std::nullopt;
    // Compares ids rather than pointers, so another instance of the same customer is found too.
    return groupedCustomerList_->indexPathOfObjectPassingTest(
        [&](const base::Value& entry, const base::IndexPath&, bool&) { return contactIdOf(entry) == id; });
}
