#pragma once

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// The value of the vendor list keys: a sorted grouped array of vendor rows.
class ZKPVendorsReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPVendorsReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override {
        return std::make_shared<ZKPVendorsReportResult>();
    }
};
