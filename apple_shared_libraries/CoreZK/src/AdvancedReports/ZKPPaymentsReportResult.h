#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// The received payments list as a grouped array over its data source.
class ZKPPaymentsReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPPaymentsReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override { return std::make_shared<ZKPPaymentsReportResult>(); }
};
