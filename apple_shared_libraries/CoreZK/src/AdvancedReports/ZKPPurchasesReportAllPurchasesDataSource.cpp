/*
 * Serves all purchases as one flat list: the whole index table is a single section, so a
 * purchase's place in the list follows directly from its rowid.
 */
#include "AdvancedReports/ZKPPurchasesReportAllPurchasesDataSource.h"

#include <algorithm>

#include "AdvancedReports/ZKPPurchaseReportSection.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportAllPurchasesDataSource, ZKPPurchasesReportDataSource>::lazy(
        "ZKPPurchasesReportAllPurchasesDataSource", [](auto&) {});
}

std::uint64_t ZKPPurchasesReportAllPurchasesDataSource::countObjectsInSectionAtIndex(std::uint64_t) {
    // Clamped first, because a negative count cast to unsigned would become a huge one.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCount_, 0));
}

base::Value ZKPPurchasesReportAllPurchasesDataSource::fetchSectionAtIndex(std::uint64_t) {
    return base::Value(std::static_pointer_cast<base::Object>(std::make_shared<ZKPPurchaseReportSection>()));
}

base::Value ZKPPurchasesReportAllPurchasesDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                            TAVRObjectFetchCache& cache) {
    // The range covers the whole table from offset 0, whatever section the path names.
    return readRow(indexPath, {0, countObjectsInSectionAtIndex(0)}, cache);
}

std::optional<base::IndexPath> ZKPPurchasesReportAllPurchasesDataSource::indexPathOfObject(const base::Value& object) {
    const auto rowid = firstRowidOfObject(object);
    if (!rowid) return std::nullopt;
    // Rowids start at 1 and rows at 0, so rowid 5 becomes row 4 of section 0. firstRowidOfObject
    // gives no value below 1, so the subtraction can't wrap.
    return base::IndexPath{0, static_cast<std::uint64_t>(*rowid - 1)};
}
