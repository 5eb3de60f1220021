/*
 * Maps between section and row positions and the rowids of two tables. The section table holds one
 * row per section; the index table holds the purchases of all sections end to end. Row counts
 * locate a section in the index table, so they must be in section order and agree with its
 * contents.
 */
#include "AdvancedReports/ZKPPurchasesReportBySectionDataSource.h"

#include <algorithm>

#include "AdvancedReports/ZKPPurchaseReportSection.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportBySectionDataSource, ZKPPurchasesReportDataSource>::lazy(
        "ZKPPurchasesReportBySectionDataSource", [](auto&) {});
}

std::uint64_t ZKPPurchasesReportBySectionDataSource::countAllSections() {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(sectionCount_, 0));
}

std::uint64_t ZKPPurchasesReportBySectionDataSource::countObjectsInSectionAtIndex(std::uint64_t index) {
    // A section without a recorded count is treated as empty.
    if (index >= rowCounts_.size()) return 0;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCounts_[index], 0));
}

base::Value ZKPPurchasesReportBySectionDataSource::fetchSectionAtIndex(std::uint64_t index) {
    const std::string table = sectionTableName();
    const auto columns = sectionColumns();
    // A subclass that names no table or columns yields no section, and no malformed SQL is run.
    if (table.empty() || columns.empty() || index >= countAllSections()) return {};
    std::string select;
    for (const auto& column : columns) select += (select.empty() ? "" : ", ") + column;
    auto rows = ZKPDBManager::sharedInstance()->queryForProperties(
        sectionFields(), ZKPPurchaseReportSection::runtimeClass, "SELECT " + select + " FROM " + table + " WHERE rowid = ?",
        {base::Value(static_cast<std::int64_t>(index + 1))});
    if (!rows || rows->empty()) return {};
    return base::Value(rows->back());
}

base::Value ZKPPurchasesReportBySectionDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                         TAVRObjectFetchCache& cache) {
    const std::uint64_t section = indexPath.section();
    if (section >= rowCounts_.size()) return {};
    std::uint64_t location = 0;
    // The section starts after all rows of the sections before it: with counts 3, 2 and 4, section
    // 2 starts at offset 5 and spans 4 rows.
    for (std::uint64_t s = 0; s < section; ++s) location += countObjectsInSectionAtIndex(s);
    return readRow(indexPath, {location, countObjectsInSectionAtIndex(section)}, cache);
}

std::optional<base::IndexPath> ZKPPurchasesReportBySectionDataSource::indexPathOfObject(const base::Value& object) {
    const auto rowid = firstRowidOfObject(object);
    if (!rowid) return std::nullopt;
    const auto r = static_cast<std::uint64_t>(*rowid);
    std::uint64_t before = 0;
    for (std::uint64_t s = 0; s < rowCounts_.size(); ++s) {
        const std::uint64_t total = before + countObjectsInSectionAtIndex(s);
        // With counts 3, 2 and 4, rowid 6 passes the running totals 3 and 5 and stops at 9, giving
        // section 2, row 6 - 5 - 1 = 0. Empty sections are passed over because they don't raise
        // the total.
        if (total >= r) return base::IndexPath{s, r - before - 1};
        before = total;
    }
    // The rowid lies beyond the sum of the counts.
    return std::nullopt;
}
