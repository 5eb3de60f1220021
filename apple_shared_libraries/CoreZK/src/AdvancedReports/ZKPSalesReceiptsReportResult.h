#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// The sales receipts list as a grouped array over its data source.
class ZKPSalesReceiptsReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPSalesReceiptsReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override { return std::make_shared<ZKPSalesReceiptsReportResult>(); }
};
