#include "AdvancedReports/ZKPSalesReceiptsReportResultDataSource.h"

#include <algorithm>

#include "AdvancedReports/ZKPSalesReceiptReportObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPSalesReceiptsReportResultDataSource, ZKPSalesTransactionReportDataSource>::lazy(
        "ZKPSalesReceiptsReportResultDataSource", [](auto&) {});
}  // namespace

std::uint64_t ZKPSalesReceiptsReportResultDataSource::countObjectsInSectionAtIndex(std::uint64_t) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCount_, 0));
}

base::Value ZKPSalesReceiptsReportResultDataSource::fetchSectionAtIndex(std::uint64_t) {
    return base::Value(std::make_shared<base::Object>());
}

base::Value ZKPSalesReceiptsReportResultDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) {
    return queryForObjectOfClass(ZKPSalesReceiptReportObject::runtimeClass, indexPath, listTableName(), {0, countObjectsInSectionAtIndex(0)},
                                 &cache);
}

std::optional<base::IndexPath> ZKPSalesReceiptsReportResultDataSource::indexPathOfObject(const base::Value& object) {
    const auto* row = dynamic_cast<const ZKPSalesReceiptReportObject*>(object.objectPointer());
    if (!row) return std::nullopt;
    const auto rowid = firstRowidOfTxnId(listTableName(), row->txnId());
    if (!rowid) return std::nullopt;
    return base::IndexPath{0, static_cast<std::uint64_t>(*rowid - 1)};
}
