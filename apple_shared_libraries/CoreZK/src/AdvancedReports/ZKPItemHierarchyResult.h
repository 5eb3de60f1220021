#pragma once

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// The value of the item keys: the item list as a grouped array of ZKPItemHierarchyObjects.
class ZKPItemHierarchyResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPItemHierarchyResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override {
        return std::make_shared<ZKPItemHierarchyResult>();
    }
};
