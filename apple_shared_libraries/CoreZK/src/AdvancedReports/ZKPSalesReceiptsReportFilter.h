#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPSalesTransactionReportFilter.h"

// The filter of the sales receipts report: the sales-transaction filter as it stands.
class ZKPSalesReceiptsReportFilter : public ZKPSalesTransactionReportFilter {
public:
    std::string className() const override { return "ZKPSalesReceiptsReportFilter"; }

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override { return std::make_shared<ZKPSalesReceiptsReportFilter>(); }
};
