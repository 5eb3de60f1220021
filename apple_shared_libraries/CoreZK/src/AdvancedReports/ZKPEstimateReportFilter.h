#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPSalesTransactionReportFilter.h"

// The filter of the estimates report: the sales-transaction filter as it stands.
class ZKPEstimateReportFilter : public ZKPSalesTransactionReportFilter {
public:
    std::string className() const override { return "ZKPEstimateReportFilter"; }

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override { return std::make_shared<ZKPEstimateReportFilter>(); }
};
