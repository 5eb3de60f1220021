#pragma once

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// The value of the payees keys: a payee list as a grouped array.
class ZKPPayeesReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPPayeesReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override {
        return std::make_shared<ZKPPayeesReportResult>();
    }
};
