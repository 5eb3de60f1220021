#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPInvoicesReportResult.h"
#include "base/SequenceChecker.h"

// A value of the invoice summaries: the grouped array and every summary row, read once by the calculation.
class ZKPInvoicesReportSummaryResult : public ZKPInvoicesReportResult {
public:
    std::string className() const override { return "ZKPInvoicesReportSummaryResult"; }

    std::vector<std::shared_ptr<base::Object>> allSummaries() const;
    void setAllSummaries(std::vector<std::shared_ptr<base::Object>> summaries);

    // The grouped array over the data source and, from a summary data source, its rows.
    void populateResultValueFrom(const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource) override;
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    mutable base::Mutex summariesMutex_;
    std::vector<std::shared_ptr<base::Object>> allSummaries_;
};
