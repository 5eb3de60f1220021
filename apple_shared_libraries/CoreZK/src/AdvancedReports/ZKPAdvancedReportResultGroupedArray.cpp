/*
 * Gives the base result value a grouped array as payload, built from a data source or taken over
 * from another value.
 */
#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportResultGroupedArray::newInstance() const {
    return std::make_shared<ZKPAdvancedReportResultGroupedArray>();
}

void ZKPAdvancedReportResultGroupedArray::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    // A value of another class has no array to share, so groupedArray_ then stays as it was, null
    // in a fresh copy.
    if (auto grouped = dynamic_cast<const ZKPAdvancedReportResultGroupedArray*>(&other))
        groupedArray_ = grouped->groupedArray_;
}

void ZKPAdvancedReportResultGroupedArray::populateResultValueFrom(
    const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource) {
    if (dataSource) groupedArray_ = TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource);
}
