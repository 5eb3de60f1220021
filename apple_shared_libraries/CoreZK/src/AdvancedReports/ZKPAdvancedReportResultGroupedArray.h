#pragma once

#include <memory>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArrayDataSource.h"

// A result value whose payload is a grouped array of rows (in practice a sparse one over a report data
// source). Copies share the array.
class ZKPAdvancedReportResultGroupedArray : public ZKPAdvancedReportResult {
public:
    std::string className() const override { return "ZKPAdvancedReportResultGroupedArray"; }
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;
    // A new sparse grouped array over the data source; none leaves the value as it is.
    virtual void populateResultValueFrom(const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource);

    const std::shared_ptr<TAVRGroupedArray>& groupedArray() const { return groupedArray_; }
    void setGroupedArray(std::shared_ptr<TAVRGroupedArray> groupedArray) { groupedArray_ = std::move(groupedArray); }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::shared_ptr<TAVRGroupedArray> groupedArray_;
};
