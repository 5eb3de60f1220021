#pragma once

#include "AdvancedReports/ZKPAdvancedReportResult.h"

// The value of the customer list keys.
class ZKPCustomersReportListResult : public ZKPAdvancedReportResult {
public:
    std::string className() const override { return "ZKPCustomersReportListResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override {
        return std::make_shared<ZKPCustomersReportListResult>();
    }
};
