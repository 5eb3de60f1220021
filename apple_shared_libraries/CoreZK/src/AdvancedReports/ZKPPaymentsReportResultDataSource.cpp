#include "AdvancedReports/ZKPPaymentsReportResultDataSource.h"

#include <algorithm>

#include "AdvancedReports/ZKPPaymentReportObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPaymentsReportResultDataSource, ZKPSalesTransactionReportDataSource>::lazy(
        "ZKPPaymentsReportResultDataSource", [](auto&) {});
}  // namespace

std::uint64_t ZKPPaymentsReportResultDataSource::countObjectsInSectionAtIndex(std::uint64_t) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCount_, 0));
}

base::Value ZKPPaymentsReportResultDataSource::fetchSectionAtIndex(std::uint64_t) {
    return base::Value(std::make_shared<base::Object>());
}

base::Value ZKPPaymentsReportResultDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) {
    return queryForObjectOfClass(ZKPPaymentReportObject::runtimeClass, indexPath, listTableName(), {0, countObjectsInSectionAtIndex(0)},
                                 &cache);
}

std::optional<base::IndexPath> ZKPPaymentsReportResultDataSource::indexPathOfObject(const base::Value& object) {
    const auto* row = dynamic_cast<const ZKPPaymentReportObject*>(object.objectPointer());
    if (!row) return std::nullopt;
    const auto rowid = firstRowidOfTxnId(listTableName(), row->txnId());
    if (!rowid) return std::nullopt;
    return base::IndexPath{0, static_cast<std::uint64_t>(*rowid - 1)};
}
