#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// An estimates list as a grouped array over its data source.
class ZKPEstimatesReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPEstimatesReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override { return std::make_shared<ZKPEstimatesReportResult>(); }
};
